/*
 * Builds and runs a find and replace window owned by the main window: two framed rows of entries,
 * option boxes and buttons, plus an escapes box below them. CreateFindWindow makes the window
 * hidden and lays it out from measured widget sizes; ShowFindWindow and RunFindCommand do nothing
 * until it exists. Keys become menu commands through window shortcuts, and the Next and Previous
 * buttons post the same commands, so both reach HandleCommand through HandleFindWindowEvent;
 * Replace and Replace All call RunFindCommand directly. RunFindCommand reads the widgets into a
 * request for the active document. A small shared state records whether the window is shown and
 * whether it has been placed once.
 */
#include "mainwindow/find_window.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "core/settings.h"
#include "core/settings_changes.h"
#include "editor/documents.h"
#include "editor/find_replace.h"
#include "logic/find_replace_logic.h"
#include "logic/ids.h"
#include "logic/menu_definition.h"
#include "logic/translations.h"
#include "mainwindow/help_find.h"
#include "mainwindow/layout_desktops.h"
#include "mainwindow/menus.h"
#include "mainwindow/window_hooks.h"
#include "mainwindow/window_numbers.h"
#include "mainwindow/window_shortcuts.h"
#include "toolkit/shortcuts.h"
#include "toolkit/toolkit.h"
#include "toolkit/widget_extras.h"
#include "toolkit/widgets.h"
#include "toolkit/windows.h"

namespace mainwindow {
namespace {

// The window's layout at the compact widget height; rows grow to the height the
// desktop's theme wants for entries and buttons.
constexpr int kWindowWidth = 400;
// This is the compact row height; CreateFindWindow uses the largest of it and the preferred
// heights of an entry, a button and a check box.
constexpr int kRowHeight = 22;
constexpr int kMargin = 8;           // the frames' distance from the window's edges
constexpr int kFrameCaption = 20;    // from a frame's top to its first row
constexpr int kRowGap = 3;           // between the two rows of a frame
constexpr int kFrameBottom = 13;     // below a frame's second row
constexpr int kFrameGap = 10;        // between the two frames
constexpr int kCheckBelowFrame = 5;  // from the second frame to the escapes box
constexpr int kWindowBottom = 10;    // below the escapes box
constexpr int kEntryX = 16;
constexpr int kEntryRightRoom = 142;   // window width minus the entries' width (with 100-pixel buttons)
constexpr int kButtonRightRoom = 116;  // from a button's left edge to the window's right
constexpr int kButtonWidth = 100;
constexpr int kCheckX = 68;
constexpr int kCheckGap = 10;  // between the two option boxes of a row
// Where the widgets are made, before they are placed.
constexpr tk::Rect kMadeRect{0, 0, kButtonWidth, kRowHeight};

// shown follows ShowFindWindow and HideFindWindow. placedOnce makes the first showing centre on
// the main window and later ones on its display.
struct FindWindowState {
    bool shown = false;
    bool placedOnce = false;
};

FindWindowState& State() {
    static FindWindowState state;
    return state;
}

bool IsFocused(int widget) {
    return tk::FocusedWidget() == widget;
}

void FocusEntry(int entry) {
    tk::SelectEntryText(entry);
    tk::SetWidgetFocus(entry);
}

int FittedWidth(int widget) {
    // Never below 1, so a widget measured at 0 still gets a width.
    return std::max(tk::WidgetBestWidth(widget), 1);
}

// The Within Selection box counts only while the editor has a selection.
void ShowSelectionPresent() {
    tk::DisableWidget(kInSelectionBox, !editor::FindReplace().selectionPresent);
}

editor::FindRequest ReadRequest() {
    // A check box counts as ticked for any nonzero state.
    editor::FindRequest request;
    request.findText = tk::GetWidgetText(kFindTextEntry);
    request.replaceText = tk::GetWidgetText(kReplaceTextEntry);
    request.matchCase = tk::GetWidgetState(kMatchCaseBox) != 0;
    request.wholeWord = tk::GetWidgetState(kWholeWordBox) != 0;
    request.inSelection = tk::GetWidgetState(kInSelectionBox) != 0;
    request.escapes = tk::GetWidgetState(kEscapeCharsBox) != 0;
    return request;
}

void StepHistory(int entry, const std::vector<std::string>& history, bool down) {
    // When there is no step in that direction, the entry and its focus stay as they are.
    const std::optional<std::string> next = editor::StepFindHistory(history, tk::GetWidgetText(entry), down);
    if (!next) return;
    tk::SetWidgetText(entry, *next);
    FocusEntry(entry);
}

// Return and Shift+Return: the search (or the replace) of the entry that has the focus;
// from the replace buttons on to the replace entry, from anywhere else to the find entry.
void HandleReturn(int direction) {
    if (IsFocused(kFindTextEntry)) {
        RunFindCommand(false, direction, false);
    } else if (IsFocused(kReplaceTextEntry)) {
        RunFindCommand(true, direction, false);
    } else if (IsFocused(kReplaceButton) || IsFocused(kReplaceAllButton)) {
        FocusEntry(kReplaceTextEntry);
    } else {
        FocusEntry(kFindTextEntry);
    }
}

void HandleHistoryKey(bool down) {
    // Up and Down act only in the two entries, each stepping through its own history; elsewhere
    // they do nothing.
    const auto& find = editor::FindReplace();
    if (IsFocused(kFindTextEntry))
        StepHistory(kFindTextEntry, find.findHistory, down);
    else if (IsFocused(kReplaceTextEntry))
        StepHistory(kReplaceTextEntry, find.replaceHistory, down);
}

void HandleCommand(int command) {
    switch (command) {
        case core::SWM_Enter:
            HandleReturn(editor::kSearchForward);
            break;
        case core::SWM_ShiftEnter:
            HandleReturn(editor::kSearchBackward);
            break;
        case core::SWM_Escape:
            HideFindWindow();
            break;
        case core::SWM_Up:
            // Up steps with down set to false, Down with true.
            HandleHistoryKey(false);
            break;
        case core::SWM_Down:
            HandleHistoryKey(true);
            break;
        case core::SWM_Quit:
            // Quit and Preferences belong to the main window, so they are posted there;
            // Preferences hides this window first.
            tk::PostMenuChoice(kMainWindow, core::SWM_Quit);
            break;
        case core::SWM_Find:
            ShowFindWindow(false);
            break;
        case core::SWM_Replace:
            ShowFindWindow(true);
            break;
        case core::SWM_FindNext:
            RunFindCommand(false, editor::kSearchForward, false);
            break;
        case core::SWM_FindPrev:
            RunFindCommand(false, editor::kSearchBackward, false);
            break;
        case core::SWM_Preferences:
            HideFindWindow();
            tk::PostMenuChoice(kMainWindow, core::SWM_Preferences);
            break;
        default:
            break;
    }
}

void HandleWidget(const tk::ToolkitEvent& event) {
    const auto widget = event.object;
    // The escapes box saves its new state into the settings at once and hands the focus back to
    // the find entry; every other widget acts only on a left click.
    if (widget == kEscapeCharsBox && event.subtype == tk::WidgetChanged) {
        core::SetFindEscapeChars(tk::GetWidgetState(kEscapeCharsBox) != 0);
        FocusEntry(kFindTextEntry);
        return;
    }
    if (event.subtype != tk::WidgetLeftClick) return;
    switch (widget) {
        case kFindNextButton:
            // Next and Previous are posted as menu choices to this window, so they come back
            // through HandleCommand and run the same code as their shortcuts.
            tk::PostMenuChoice(kFindReplaceWindow, core::SWM_FindNext);
            break;
        case kFindPreviousButton:
            tk::PostMenuChoice(kFindReplaceWindow, core::SWM_FindPrev);
            break;
        case kReplaceButton:
            RunFindCommand(true, editor::kSearchForward, false);
            break;
        case kReplaceAllButton:
            RunFindCommand(true, editor::kSearchForward, true);
            break;
        default:
            break;
    }
}

void InstallFindShortcuts() {
    const int window = kFindReplaceWindow;
    tk::AddWindowShortcut(window, tk::KeyReturn, core::SWM_Enter);
    tk::AddWindowShortcut(window, tk::kShortcutShift | tk::KeyReturn, core::SWM_ShiftEnter);
    tk::AddWindowShortcut(window, tk::KeyEscape, core::SWM_Escape);
    tk::AddWindowShortcut(window, tk::KeyUp, core::SWM_Up);
    tk::AddWindowShortcut(window, tk::KeyDown, core::SWM_Down);
    // The program menu's own shortcuts work here too; their commands arrive as menu choices, and
    // HandleCommand acts only on those it knows.
    if (MenuDefinition* definition = ProgramMenuDefinition()) InstallWindowShortcuts(*definition, window);
}

}  // namespace

void ResetFindWindowState() {
    State() = FindWindowState{};
}

bool CreateFindWindow() {
    // The window opens invisible and one row high; it is sized after its widgets are placed.
    const int window = tk::OpenWindow(
        kFindReplaceWindow, 0, 0, kWindowWidth, kRowHeight, core::TranslatePlain("Find.WindowTitle"),
        tk::WindowTitleBar | tk::WindowSystemMenu | tk::WindowInvisible, kMainWindow);
    if (window != kFindReplaceWindow) return false;
    // A newly made window starts over, with shown and placedOnce back at false.
    ResetFindWindowState();
    const tk::WidgetParent parent{window, -1, -1};
    // Made first: the frames are drawn below the widgets made after them.
    const int findFrame =
        tk::CreateFrame(tk::AnyNumber, parent, kMadeRect, core::TranslatePlain("Find.FindText"));
    const int replaceFrame =
        tk::CreateFrame(tk::AnyNumber, parent, kMadeRect, core::TranslatePlain("Find.ReplaceWith"));
    // Creation stops at the first widget that fails, and the window is then closed again.
    const bool made =
        findFrame >= 0 && replaceFrame >= 0 && tk::CreateEntry(kFindTextEntry, parent, kMadeRect, "") >= 0 &&
        tk::CreateCheckBox(kMatchCaseBox, parent, kMadeRect, core::TranslatePlain("Find.MatchCase")) >= 0 &&
        tk::CreateCheckBox(kWholeWordBox, parent, kMadeRect, core::TranslatePlain("Find.WholeWord")) >= 0 &&
        tk::CreateButton(kFindNextButton, parent, kMadeRect, core::TranslatePlain("Find.Next"), true) >= 0 &&
        tk::CreateButton(kFindPreviousButton, parent, kMadeRect, core::TranslatePlain("Find.Previous")) >=
            0 &&
        tk::CreateEntry(kReplaceTextEntry, parent, kMadeRect, "") >= 0 &&
        tk::CreateCheckBox(kInSelectionBox, parent, kMadeRect, core::TranslatePlain("Find.InSelection")) >=
            0 &&
        tk::CreateButton(kReplaceButton, parent, kMadeRect, core::TranslatePlain("Find.Replace")) >= 0 &&
        tk::CreateButton(kReplaceAllButton, parent, kMadeRect, core::TranslatePlain("Find.ReplaceAll")) >=
            0 &&
        tk::CreateCheckBox(kEscapeCharsBox, parent, kMadeRect, core::Translate("Find.EscapeChars")) >= 0;
    if (!made) {
        tk::CloseWindow(window);
        return false;
    }
    // Rows take the tallest preferred height of an entry, a button and a check box, and are never
    // less than 22.
    const int row = std::max({kRowHeight, tk::WidgetBestHeight(kFindTextEntry),
                              tk::WidgetBestHeight(kFindNextButton), tk::WidgetBestHeight(kMatchCaseBox)});
    // The option boxes take the width their texts need; the buttons stay right of them,
    // so the window grows where the texts are longer than the layout's.
    const int matchCaseWidth = FittedWidth(kMatchCaseBox);
    const int wholeWordX = kCheckX + matchCaseWidth + kCheckGap;
    const int optionsEnd = wholeWordX + std::max(FittedWidth(kWholeWordBox), FittedWidth(kInSelectionBox));
    const int buttonWidth =
        std::max({kButtonWidth, FittedWidth(kFindNextButton), FittedWidth(kFindPreviousButton),
                  FittedWidth(kReplaceButton), FittedWidth(kReplaceAllButton)});
    const int buttonRoom = kButtonRightRoom - kButtonWidth + buttonWidth;
    // Example: Match case fits at 90, Within Selection at 110 and the buttons at 100. Then
    // wholeWordX is 68+90+10 = 168, optionsEnd is 168+110 = 278 and buttonRoom is 116, so w is
    // 278+10+116 = 404 unless the escapes box needs more, and the window grows from 400 to 404.
    const int w = std::max({kWindowWidth, optionsEnd + kCheckGap + buttonRoom,
                            kCheckX + FittedWidth(kEscapeCharsBox) + kMargin});
    // With 22-pixel rows a frame is 20+22+3+22+13 = 80 high, the replace frame starts at 8+80+10 =
    // 98, and the escapes box at 98+80+5 = 183.
    const int frameHeight = kFrameCaption + row + kRowGap + row + kFrameBottom;
    const int findTop = kMargin;
    const int replaceTop = findTop + frameHeight + kFrameGap;
    const int escapesTop = replaceTop + frameHeight + kCheckBelowFrame;
    // Entries fill the room left of the buttons: at w 404 with 100-pixel buttons they are 404-142
    // = 262 wide, and each extra pixel of button width takes one pixel from them.
    const int entryWidth = w - kEntryRightRoom - buttonWidth + kButtonWidth;
    // Buttons keep buttonRoom to the right edge, e.g. x = 404-116 = 288.
    const int buttonX = w - buttonRoom;
    for (const auto& [frame, top] : {std::pair{findFrame, findTop}, std::pair{replaceFrame, replaceTop}})
        tk::ResizeWidget(frame, kMargin, top, w - 2 * kMargin, frameHeight);
    const int findRow1 = findTop + kFrameCaption, findRow2 = findRow1 + row + kRowGap;
    const int replaceRow1 = replaceTop + kFrameCaption, replaceRow2 = replaceRow1 + row + kRowGap;
    tk::ResizeWidget(kFindTextEntry, kEntryX, findRow1, entryWidth, row);
    tk::ResizeWidget(kReplaceTextEntry, kEntryX, replaceRow1, entryWidth, row);
    tk::ResizeWidget(kFindNextButton, buttonX, findRow1, buttonWidth, row);
    tk::ResizeWidget(kFindPreviousButton, buttonX, findRow2, buttonWidth, row);
    tk::ResizeWidget(kReplaceButton, buttonX, replaceRow1, buttonWidth, row);
    tk::ResizeWidget(kReplaceAllButton, buttonX, replaceRow2, buttonWidth, row);
    tk::ResizeWidget(kMatchCaseBox, kCheckX, findRow2, matchCaseWidth, row);
    tk::ResizeWidget(kWholeWordBox, wholeWordX, findRow2, FittedWidth(kWholeWordBox), row);
    // Within Selection stands below Match whole word.
    tk::ResizeWidget(kInSelectionBox, wholeWordX, replaceRow2, FittedWidth(kInSelectionBox), row);
    tk::ResizeWidget(kEscapeCharsBox, kCheckX, escapesTop, FittedWidth(kEscapeCharsBox), row);
    // The window ends 10 pixels below the escapes box: 183+22+10 = 215 high with 22-pixel rows.
    tk::ResizeWindow(window, -1, -1, w, escapesTop + row + kWindowBottom);

    tk::SetWidgetState(kEscapeCharsBox, core::CurrentSettings().FindEscapeChars ? 1 : 0);
    // Within Selection starts disabled; ShowSelectionPresent enables it once the editor reports a
    // selection.
    tk::DisableWidget(kInSelectionBox, true);
    InstallFindShortcuts();
    return true;
}

bool IsFindWindowShown() {
    return State().shown && tk::IsWindow(kFindReplaceWindow);
}

void ShowFindWindow(bool replace) {
    if (!tk::IsWindow(kFindReplaceWindow)) return;
    // The window stays hidden while the settings hook reports the settings as open.
    if (Hooks().settingsOpen && Hooks().settingsOpen()) return;
    // A visible help find window is closed first, so only one find window is showing.
    if (tk::IsWindow(kFindInHelpWindow) && !tk::IsWindowHidden(kFindInHelpWindow)) CloseHelpFindWindow();
    const bool wasShown = IsFindWindowShown();
    if (!wasShown) {
        // The first showing centres on the main window, and later ones centre on the main window's
        // display.
        if (!State().placedOnce)
            CenterWindowOn(kFindReplaceWindow, kMainWindow);
        else
            CenterOnParentDisplay(kFindReplaceWindow, kMainWindow);
        State().placedOnce = true;
        // Only when the window was hidden does the editor's selection fill the find entry and
        // empty the replace entry; an empty selection leaves both entries as they were.
        const std::string selected = editor::TakeSelectionForFind();
        if (!selected.empty()) {
            tk::SetWidgetText(kFindTextEntry, selected);
            tk::SetWidgetText(kReplaceTextEntry, "");
        }
        ShowSelectionPresent();
        tk::HideWindow(kFindReplaceWindow, false);
    }
    // Replace focuses the replace entry only when there is already something to find or the window
    // was already open; when it opens empty for a replace, the find entry takes the focus.
    const bool toReplace = replace && (!tk::GetWidgetText(kFindTextEntry).empty() || wasShown);
    FocusEntry(toReplace ? kReplaceTextEntry : kFindTextEntry);
    tk::SetActiveWindow(kFindReplaceWindow);
    FocusEntry(toReplace ? kReplaceTextEntry : kFindTextEntry);
    State().shown = true;
}

void HideFindWindow() {
    // Hiding a window that is not shown does nothing.
    if (!IsFindWindowShown()) return;
    tk::HideWindow(kFindReplaceWindow, true);
    State().shown = false;
    tk::SetActiveWindow(kMainWindow);
    // The active document's editor takes the focus back when there is a document.
    if (editor::EditorDocument* active = editor::ActiveDocument()) tk::SetWidgetFocus(active->editor);
}

void RunFindCommand(bool replace, int direction, bool all) {
    if (!tk::IsWindow(kFindReplaceWindow)) return;
    const editor::FindResult result =
        editor::RunFindReplace(editor::ActiveDocument(), ReadRequest(), replace, direction, all);
    // An invalid find or replace text puts the focus on the entry that holds it; other results
    // leave the focus where it is.
    if (result == editor::FindResult::FindTextError)
        FocusEntry(kFindTextEntry);
    else if (result == editor::FindResult::ReplaceTextError)
        FocusEntry(kReplaceTextEntry);
    // The box is updated after every run, since a search or replace can change the selection.
    ShowSelectionPresent();
}

void HandleFindWindowEvent(const tk::ToolkitEvent& event) {
    switch (event.kind) {
        case tk::CloseRequestEvent:
            HideFindWindow();
            break;
        case tk::WindowActivateEvent:
            // The returned text is dropped here; ShowSelectionPresent then reads the selection
            // flag from the editor's find state.
            editor::TakeSelectionForFind();
            ShowSelectionPresent();
            break;
        case tk::WidgetEvent:
            HandleWidget(event);
            break;
        case tk::MenuChoiceEvent:
            // The event's object carries the command number.
            HandleCommand(static_cast<int>(event.object));
            break;
        default:
            break;
    }
}

}  // namespace mainwindow
