/*
 * Builds the program's modal requesters: a wait window with a stop button, a text prompt and a
 * choice list. Each opens an invisible dialog through OpenRequesterWindow, sizes it from layout
 * functions fed with measured widget heights, disables the parent, shows it through ShowRequester,
 * which also calls the onShown hook, and then runs its own event loop on that window alone until
 * it is answered or closed. Afterwards the window is closed and the parent is enabled and made
 * active again. The text accepted in AskForText is kept in the shared state and read through
 * RequesterText.
 */
#include "mainwindow/requesters.h"

#include "mainwindow/layout_desktops.h"
#include "mainwindow/requesters_layout.h"
#include "toolkit/events.h"
#include "toolkit/shortcuts.h"
#include "toolkit/toolkit.h"
#include "toolkit/widget_extras.h"
#include "toolkit/widgets.h"
#include "toolkit/windows.h"

namespace mainwindow {
namespace {

// Length of each wait in WaitRequesterEvent; between slices it checks whether the window still
// exists.
constexpr int kWaitSliceMs = 100;
// How often a wait asks whether what it waits for has ended.
constexpr int kEndCheckMs = 20;
// Window shortcuts of the requesters deliver these as menu-choice commands.
constexpr int kTextAccept = 0;
constexpr int kTextCancel = 1;
constexpr int kChoiceAccept = 1;
constexpr int kChoiceCancel = 2;
constexpr int kChoiceCheckAll = 4;
// Escape's command in the wait requester.
constexpr int kWaitStop = 1;

tk::Rect ToRect(const RequesterRect& r) {
    return tk::Rect{r.x, r.y, r.width, r.height};
}

// Opens invisible so the caller can size and fill it before showing it; centred on the parent when
// that is a live window, else on the screen. A negative result means no window was made.
int OpenRequesterWindow(const std::string& title, int width, int height, int parent, bool onTop) {
    const bool hasParent = parent >= 0 && tk::IsWindow(parent);
    unsigned flags = tk::WindowTitleBar | tk::WindowSystemMenu | tk::WindowDialog | tk::WindowInvisible;
    flags |= hasParent ? tk::WindowParentCentered : tk::WindowScreenCentered;
    const int window =
        tk::OpenWindow(tk::AnyNumber, 0, 0, width, height, title, flags, hasParent ? parent : -1);
    if (window >= 0 && onTop) tk::SetWindowStayOnTop(window, true);
    return window;
}

// Ignores a negative or closed parent, so callers can pass their parentWindow through unchecked.
void DisableParent(int parent, bool disable) {
    if (parent >= 0 && tk::IsWindow(parent)) tk::DisableWindow(parent, disable);
}

// Takes the wait requester's events until none is left and the native loop has had its
// turn; true when one of them stops the wait. A queued event is handed out before the
// native loop runs, so taking one event per turn would leave the windows (and the window
// manager's pings) unanswered for as long as events stay queued, a piece of work each.
bool TakeWaitEvents(int window, int stopButton, int checkMs) {
    for (;;) {
        const tk::ToolkitEvent e = tk::EventWait(checkMs, window);
        // No event within checkMs ends the turn; a window that was closed meanwhile counts as a
        // stop.
        if (e.kind == tk::NoEvent) return !tk::IsWindow(window);
        if (e.kind == tk::CloseRequestEvent || (e.kind == tk::MenuChoiceEvent && e.object == kWaitStop) ||
            (e.kind == tk::WidgetEvent && e.subtype == tk::WidgetLeftClick && e.object == stopButton))
            return true;
    }
}

// onShown, when set, receives the numbers of the requester's window and widgets.
void ShowRequester(int window, int focus, const OpenRequester& open) {
    tk::HideWindow(window, false);
    tk::SetActiveWindow(window);
    tk::SetWidgetFocus(focus);
    if (Requesters().onShown) Requesters().onShown(open);
}

// The height a widget of this kind wants, measured with a throw-away one.
int NaturalHeight(int window, bool button) {
    const tk::WidgetParent parent{window, -1, -1};
    const int probe = button ? tk::CreateButton(tk::AnyNumber, parent, tk::Rect{0, 0, 10, 10}, "Ag")
                             : tk::CreateEntry(tk::AnyNumber, parent, tk::Rect{0, 0, 10, 10}, "Ag");
    if (probe < 0) return 0;
    const int height = tk::WidgetBestHeight(probe);
    tk::FreeWidget(probe);
    return height;
}

}  // namespace

// A function-local static, made on first use and kept for the whole run.
RequesterState& Requesters() {
    static RequesterState state;
    return state;
}

const std::string& RequesterText() {
    return Requesters().requesterText;
}

// Never returns NoEvent: a window that has gone during the wait is reported as a close request, so
// the callers' loops end.
ToolkitEventView WaitRequesterEvent(int window) {
    for (;;) {
        const tk::ToolkitEvent e = tk::EventWait(kWaitSliceMs, window);
        if (e.kind != tk::NoEvent) return ToolkitEventView{e.kind, e.object, e.subtype, e.payload};
        if (!tk::IsWindow(window)) return ToolkitEventView{tk::CloseRequestEvent, -1, 0, 0};
    }
}

// Returns true when `ended` reports the work done and false when the user stopped the wait.
// Without progress, work that has already ended opens no window at all.
bool WaitWithStop(const std::string& title, const std::string& text, const std::string& stopCaption,
                  const std::function<bool()>& ended, int parentWindow,
                  const std::function<std::string()>& progress) {
    if (!progress && ended()) return true;
    const int window = OpenRequesterWindow(title, 300, 80, parentWindow, false);
    if (window < 0) {
        // Without a window the wait still ends; it only cannot be stopped.
        while (!ended()) tk::SleepMs(kEndCheckMs);
        return true;
    }
    // Sized from the button's natural height; the window is centred on the parent again after the
    // resize.
    const WaitRequesterLayout l = LayoutWaitRequester(NaturalHeight(window, true));
    tk::ResizeWindow(window, -1, -1, l.width, l.height);
    if (parentWindow >= 0 && tk::IsWindow(parentWindow)) CenterWindowOn(window, parentWindow);
    const tk::WidgetParent parent{window, -1, -1};
    // With progress, its text replaces `text` and is written to the label only when it changes.
    std::string shown = progress ? progress() : text;
    const int label = tk::CreateCenteredLabel(tk::AnyNumber, parent, ToRect(l.label), shown);
    OpenRequester open;
    open.window = window;
    open.label = label;
    open.cancel = tk::CreateButton(tk::AnyNumber, parent, ToRect(l.stop), stopCaption, true);
    tk::AddWindowShortcut(window, tk::KeyEscape, kWaitStop);
    DisableParent(parentWindow, true);
    ShowRequester(window, open.cancel, open);

    // Work done in the `ended` calls runs as soon as the windows have had their turn
    // (all the native loop has ready, without sleeping).
    const int checkMs = progress ? tk::kWaitReady : kEndCheckMs;
    // The window is drawn and answers before the next slice.
    bool stopped = progress && TakeWaitEvents(window, open.cancel, checkMs);
    // `ended` is called once per turn; with progress, events are taken first, so the window
    // answers before the first call runs work.
    while (!stopped && !ended()) {
        if (progress) {
            if (std::string now = progress(); now != shown) {
                shown = std::move(now);
                tk::SetWidgetText(label, shown);
            }
        }
        stopped = TakeWaitEvents(window, open.cancel, checkMs);
    }
    // The window may already be gone when the user closed it, so only a live window is hidden and
    // closed.
    if (tk::IsWindow(window)) {
        tk::HideWindow(window, true);
        tk::CloseWindow(window);
    }
    DisableParent(parentWindow, false);
    if (parentWindow >= 0 && tk::IsWindow(parentWindow)) tk::SetActiveWindow(parentWindow);
    return !stopped;
}

// Returns 1 when accepted with OK or Return, and 0 on cancel, on close or when no window can be
// made. Only an accepted entry overwrites the shared text, so after a cancel RequesterText still
// holds the previous answer.
int AskForText(const std::string& title, const std::string& message, const std::string& defaultText,
               unsigned entryFlags, int parentWindow) {
    // The window starts at the compact size and grows to the theme's widget heights.
    int window = OpenRequesterWindow(title, 300, 90, parentWindow, false);
    if (window < 0) return 0;
    const TextRequesterLayout l =
        LayoutTextRequester(NaturalHeight(window, false), NaturalHeight(window, true));
    tk::ResizeWindow(window, -1, -1, l.width, l.height);
    if (parentWindow >= 0 && tk::IsWindow(parentWindow)) CenterWindowOn(window, parentWindow);
    const tk::WidgetParent parent{window, -1, -1};
    tk::CreateCenteredLabel(tk::AnyNumber, parent, ToRect(l.label), message);
    OpenRequester open;
    open.window = window;
    open.entry = tk::CreateEntry(tk::AnyNumber, parent, ToRect(l.entry), defaultText);
    tk::SetEntryFlags(open.entry, entryFlags);
    tk::SelectEntryText(open.entry);
    open.ok = tk::CreateButton(tk::AnyNumber, parent, ToRect(l.ok), "OK", true);
    open.cancel = tk::CreateButton(tk::AnyNumber, parent, ToRect(l.cancel), "Cancel");
    tk::AddWindowShortcut(window, tk::KeyReturn, kTextAccept);
    tk::AddWindowShortcut(window, tk::KeyEscape, kTextCancel);
    DisableParent(parentWindow, true);
    ShowRequester(window, open.entry, open);

    bool accepted = false;
    for (bool done = false; !done;) {
        const ToolkitEventView e = WaitRequesterEvent(window);
        if (e.kind == tk::CloseRequestEvent) {
            done = true;
        } else if (e.kind == tk::WidgetEvent && e.subtype == tk::WidgetLeftClick) {
            if (e.object == open.ok)
                done = accepted = true;
            else if (e.object == open.cancel)
                done = true;
        } else if (e.kind == tk::MenuChoiceEvent) {
            // Return gives kTextAccept and Escape kTextCancel; any other menu choice also ends the
            // requester as a cancel.
            accepted = e.object == kTextAccept;
            done = true;
        }
    }
    // The text is read before the window is closed, while the entry still exists.
    tk::HideWindow(window, true);
    if (accepted) Requesters().requesterText = tk::GetWidgetText(open.entry);
    tk::CloseWindow(window);
    DisableParent(parentWindow, false);
    if (parentWindow >= 0 && tk::IsWindow(parentWindow)) tk::SetActiveWindow(parentWindow);
    return accepted ? 1 : 0;
}

// Empty rows return kChoiceCancelled without a window, and a failed window returns
// kChoiceWindowFailed. Otherwise the result is the number of checked rows in check mode, else the
// selected row's index, or its value with ChoiceReturnValue; cancel and close keep
// kChoiceCancelled.
int AskForChoice(const std::string& title, const std::string& message, std::vector<ChoiceEntry>& rows,
                 unsigned flags, int defaultRow, int parentWindow, int width, int height) {
    if (rows.empty()) return kChoiceCancelled;
    // Zero or negative sizes fall back to defaults taken from the message and the row count.
    if (width <= 0) width = DefaultChoiceWidth(message);
    if (height <= 0) height = DefaultChoiceHeight(static_cast<int>(rows.size()));
    const bool checkMode = flags & ChoiceCheckMode;
    // The parent is disabled before the window opens, so a failed open has to enable it again.
    DisableParent(parentWindow, true);
    const int window = OpenRequesterWindow(title, width, height, parentWindow, flags & ChoiceStayOnTop);
    if (window < 0) {
        DisableParent(parentWindow, false);
        return kChoiceWindowFailed;
    }
    const ChoiceRequesterLayout l = LayoutChoiceRequester(width, height, GetDialogTextHeight(),
                                                          CountMessageLines(message), flags & ChoiceOkLeft);
    const tk::WidgetParent parent{window, -1, -1};
    tk::CreateCenteredLabel(tk::AnyNumber, parent, ToRect(l.label), message);
    OpenRequester open;
    open.window = window;
    open.ok = tk::CreateButton(tk::AnyNumber, parent, ToRect(l.ok), "OK", true);
    open.cancel = tk::CreateButton(tk::AnyNumber, parent, ToRect(l.cancel), "Cancel");
    // ChoiceTree wins over ChoiceListBox, and without either the list has columns; row values act
    // as tree levels only for a tree with ChoiceTreeLevels.
    const int kind = (flags & ChoiceTree)      ? tk::ChoiceTree
                     : (flags & ChoiceListBox) ? tk::ChoiceListBox
                                               : tk::ChoiceColumnList;
    const bool levels = kind == tk::ChoiceTree && (flags & ChoiceTreeLevels);
    open.entry = tk::CreateChoiceList(tk::AnyNumber, parent, ToRect(l.list), kind, checkMode, levels);
    for (const ChoiceEntry& row : rows) {
        const int index = tk::AddChoiceRow(open.entry, row.text, row.image, levels ? row.value : 0);
        // In check mode a row's value sets its first check: any nonzero value checks it.
        if (checkMode) tk::SetChoiceRowChecked(open.entry, index, row.value != 0);
    }
    tk::AddWindowShortcut(window, tk::KeyReturn, kChoiceAccept);
    tk::AddWindowShortcut(window, tk::KeyEscape, kChoiceCancel);
    tk::AddWindowShortcut(window, tk::kShortcutCtrl | 'A', kChoiceCheckAll);
    // The default row is selected only outside check mode and only when it is in range.
    if (!checkMode && defaultRow >= 0 && defaultRow < static_cast<int>(rows.size()))
        tk::SelectChoiceRow(open.entry, defaultRow);
    ShowRequester(window, open.entry, open);

    int result = kChoiceCancelled;
    // Refusing keeps the requester open. In check mode each row's value is written back as 1 or 0,
    // disabled rows counting as unchecked, and a count of 0 is accepted only with ChoiceAllowNone;
    // e.g. three checked rows, one of them disabled, give 2. Otherwise a missing, out-of-range or
    // disabled selection is refused.
    auto tryAccept = [&]() -> bool {
        if (checkMode) {
            int count = 0;
            for (std::size_t i = 0; i < rows.size(); ++i) {
                const bool on = tk::IsChoiceRowChecked(open.entry, static_cast<int>(i)) && !rows[i].disabled;
                rows[i].value = on ? 1 : 0;
                count += on ? 1 : 0;
            }
            if (count == 0 && !(flags & ChoiceAllowNone)) return false;
            result = count;
            return true;
        }
        const int selected = tk::SelectedChoiceRow(open.entry);
        if (selected < 0 || selected >= static_cast<int>(rows.size()) ||
            rows[static_cast<std::size_t>(selected)].disabled)
            return false;
        result = (flags & ChoiceReturnValue) ? rows[static_cast<std::size_t>(selected)].value : selected;
        return true;
    };
    for (bool done = false; !done;) {
        const ToolkitEventView e = WaitRequesterEvent(window);
        if (e.kind == tk::CloseRequestEvent) {
            done = true;
        } else if (e.kind == tk::WidgetEvent) {
            if (e.object == open.ok && e.subtype == tk::WidgetLeftClick)
                done = tryAccept();
            else if (e.object == open.cancel && e.subtype == tk::WidgetLeftClick)
                done = true;
            else if (e.object == open.entry && e.subtype == tk::WidgetLeftDoubleClick)
                done = tryAccept();
        } else if (e.kind == tk::MenuChoiceEvent) {
            if (e.object == kChoiceAccept) {
                done = tryAccept();
            } else if (e.object == kChoiceCancel) {
                done = true;
            } else if (e.object == kChoiceCheckAll && checkMode) {
                for (std::size_t i = 0; i < rows.size(); ++i)
                    tk::SetChoiceRowChecked(open.entry, static_cast<int>(i), true);
            }
        }
    }
    tk::CloseWindow(window);
    // The parent is enabled and made active again however the loop ended.
    DisableParent(parentWindow, false);
    if (parentWindow >= 0 && tk::IsWindow(parentWindow)) tk::SetActiveWindow(parentWindow);
    return result;
}

}  // namespace mainwindow
