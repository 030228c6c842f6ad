/*
 * Runs a modal dialog that captures one key combination. AskForShortcut opens an invisible window,
 * builds the label, the key-capture field and three buttons at the compact layout, then lays them
 * out again at the theme's measured heights before showing it. The parent stays disabled for the
 * dialog's life and is enabled and activated again at the end. Only this window's events are read,
 * until a button, Return, Escape or the close box ends the loop. The captions come from one shared
 * record that SetShortcutDialogCaptions replaces as a whole.
 */
#include "mainwindow/shortcut_dialog.h"

#include "logic/shortcut_codes.h"
#include "mainwindow/layout_desktops.h"
#include "mainwindow/requesters.h"
#include "mainwindow/requesters_layout.h"
#include "toolkit/events.h"
#include "toolkit/key_capture.h"
#include "toolkit/toolkit.h"
#include "toolkit/widget_extras.h"
#include "toolkit/widgets.h"
#include "toolkit/windows.h"

namespace mainwindow {
namespace {

// Copies the layout rectangle field by field into the toolkit's own rectangle type.
tk::Rect ToRect(const RequesterRect& r) {
    return tk::Rect{r.x, r.y, r.width, r.height};
}

}  // namespace

ShortcutDialogCaptions& ShortcutCaptions() {
    // Created on first use and shared by every dialog; it holds the struct's default captions
    // until SetShortcutDialogCaptions replaces them.
    static ShortcutDialogCaptions state;
    return state;
}

void SetShortcutDialogCaptions(const std::string& ok, const std::string& remove, const std::string& cancel) {
    ShortcutCaptions() = ShortcutDialogCaptions{ok, remove, cancel};
}

int AskForShortcut(const std::string& title, const std::string& text, int current, int cancelResult,
                   int parentWindow) {
    int result = cancelResult;
    // A parent counts only when the number is non-negative and still names a window; otherwise the
    // dialog centres on the screen and disables nothing.
    const bool hasParent = parentWindow >= 0 && tk::IsWindow(parentWindow);
    // Opened invisible so the resizing below is done before the user sees the window.
    unsigned flags = tk::WindowTitleBar | tk::WindowSystemMenu | tk::WindowDialog | tk::WindowInvisible;
    flags |= hasParent ? tk::WindowParentCentered : tk::WindowScreenCentered;
    ShortcutDialogLayout l = LayoutShortcutDialog(0, 0);
    const int window =
        tk::OpenWindow(tk::AnyNumber, 0, 0, l.width, l.height, title, flags, hasParent ? parentWindow : -1);
    // The parent is not disabled yet at this point, so there is nothing to undo on a failed open.
    if (window < 0) return cancelResult;
    if (hasParent) tk::DisableWindow(parentWindow, true);
    const tk::WidgetParent parent{window, -1, -1};
    const auto& captions = ShortcutCaptions();
    OpenRequester open;
    open.window = window;
    tk::CreateCenteredLabel(tk::AnyNumber, parent, ToRect(l.label), text);
    open.entry = tk::CreateKeyCapture(tk::AnyNumber, parent, ToRect(l.field), current,
                                      [](int code) { return FormatShortcut(code, ShortcutStyleSpaced); });
    open.ok = tk::CreateButton(tk::AnyNumber, parent, ToRect(l.ok), captions.ok, true);
    open.remove = tk::CreateButton(tk::AnyNumber, parent, ToRect(l.remove), captions.remove);
    open.cancel = tk::CreateButton(tk::AnyNumber, parent, ToRect(l.cancel), captions.cancel);
    // Taller widgets of the desktop's theme push the rows down.
    l = LayoutShortcutDialog(tk::WidgetBestHeight(open.entry), tk::WidgetBestHeight(open.ok));
    tk::ResizeWindow(window, -1, -1, l.width, l.height);
    const std::pair<int, RequesterRect> places[] = {
        {open.entry, l.field}, {open.ok, l.ok}, {open.remove, l.remove}, {open.cancel, l.cancel}};
    for (const auto& [widget, r] : places) tk::ResizeWidget(widget, r.x, r.y, r.width, r.height);
    // Centred again because the window was first centred at its compact size.
    if (hasParent) CenterWindowOn(window, parentWindow);
    tk::HideWindow(window, false);
    tk::SetActiveWindow(window);
    tk::SetWidgetFocus(open.entry);
    // The test seam receives the widget numbers once, after the window shows and the field has
    // focus.
    if (Requesters().onShown) Requesters().onShown(open);

    bool ok = false;
    // The code the field holds, starting from `current`, so OK with no key pressed returns
    // `current`.
    int last = current;
    for (bool done = false; !done;) {
        const ToolkitEventView e = WaitRequesterEvent(window);
        // The close box leaves the result at `cancelResult`.
        if (e.kind == tk::CloseRequestEvent) break;
        if (e.kind == tk::WidgetEvent && e.subtype == tk::WidgetLeftClick) {
            if (e.object == open.ok) {
                ok = done = true;
            } else if (e.object == open.remove) {
                // Remove gives 0 whatever keys were captured.
                result = 0;
                done = true;
            } else if (e.object == open.cancel) {
                done = true;
            }
        }
        if (done) break;
        // Each captured key is judged in turn, by the code its event carries.
        // (only a captured key changes the field's value).
        const bool captured =
            e.kind == tk::WidgetEvent && e.object == open.entry && e.subtype == tk::WidgetChanged;
        if (!captured) continue;
        const int value = static_cast<int>(e.payload);
        // Return and Escape reach the loop as captured codes, not as key events of their own:
        // Return answers with the code held before it, and Escape leaves `cancelResult`.
        if (value == kKeyReturn) {
            // Return confirms what was pressed before it.
            result = last;
            break;
        }
        if (value == kKeyEscape) break;
        last = value;
    }
    tk::HideWindow(window, true);
    // Only OK takes the captured code here; Return set its result inside the loop.
    if (ok) result = last;
    tk::CloseWindow(window);
    if (hasParent) {
        tk::DisableWindow(parentWindow, false);
        tk::SetActiveWindow(parentWindow);
    }
    return result;
}

}  // namespace mainwindow
