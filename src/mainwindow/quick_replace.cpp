/*
 * Opens a borderless one-line field below the word or selection at the active editor's caret, then
 * replaces every match of that text with what was typed, or cancels. StartQuickReplace picks and
 * selects the range, records in the shared state whether matches must be whole words, and opens
 * the overlay through OpenPopupInput. HandleQuickReplaceEvent routes the field window's events to
 * ApplyQuickReplace, which reads the editor's selection as the search text, replaces, removes the
 * window shortcuts and closes the field. AskGoToLine asks for a line number through a modal
 * requester and jumps there.
 */
#include "mainwindow/quick_replace.h"

#include <algorithm>
#include <cmath>

#include "editor/documents.h"
#include "editor/editor_text.h"
#include "editor/find_replace.h"
#include "editor/jump_to_line.h"
#include "logic/find_replace_logic.h"
#include "logic/go_to_line.h"
#include "logic/ids.h"
#include "logic/menu_definition.h"
#include "logic/translations.h"
#include "mainwindow/menus.h"
#include "mainwindow/requesters.h"
#include "mainwindow/window_numbers.h"
#include "mainwindow/window_shortcuts.h"
#include "toolkit/shortcuts.h"
#include "toolkit/statusbar.h"
#include "toolkit/toolkit.h"
#include "toolkit/widget_extras.h"
#include "toolkit/widgets.h"
#include "toolkit/windows.h"

namespace mainwindow {
namespace {

// Height the field window and entry are opened with, before OpenPopupInput resizes both to the
// entry's natural height.
constexpr int kPopupHeight = 30;
constexpr int kPopupMinWidth = 100;
// The field is made this much wider than its measured text, so a longer replacement fits; text
// measuring 80 pixels gives 120, while 40 gives 60 and the 100 minimum is used instead.
constexpr double kPopupWidthFactor = 1.5;
// The field's offset from the word's first character: just right of it, just below it.
constexpr int kPopupOffsetX = 1;
constexpr int kPopupOffsetY = 2;

// Shared between StartQuickReplace, which sets wholeWord, and ApplyQuickReplace, which passes it
// to the replace as the whole-word option.
struct QuickReplaceState {
    bool wholeWord = false;  // the range was exactly the word at its start
};

// A function-local static, made on first use and kept for the whole run.
QuickReplaceState& State() {
    static QuickReplaceState state;
    return state;
}

// Gives the keyboard back to the active document's editor; does nothing when no document is open.
void FocusActiveEditor() {
    if (editor::EditorDocument* active = editor::ActiveDocument()) tk::SetWidgetFocus(active->editor);
}

void ShowStatus(const std::string& text) {
    tk::SetStatusText(kMainWindow, kStatusMessageField, text);
}

}  // namespace

// Measures with a throw-away label in the entry's window holding the entry's text, freed again
// afterwards; returns 0 when the label cannot be made. E.g. a label 50 wide and 16 high, in an
// entry whose natural height is 24, gives 50 + 8 = 58.
int MeasureFieldText(int entry) {
    const int window = tk::GetWidgetWindow(entry);
    const int label = tk::CreateLabel(tk::AnyNumber, tk::WidgetParent{window, -1, -1}, tk::Rect{0, 0, 1, 1},
                                      tk::GetWidgetText(entry));
    if (label < 0) return 0;
    const int textWidth = tk::WidgetBestWidth(label);
    // The entry's own room around its text: as much on each side as above and below.
    const int padding = std::max(tk::WidgetBestHeight(entry) - tk::WidgetBestHeight(label), 0);
    tk::FreeWidget(label);
    return textWidth + padding;
}

// The window and entry numbers must be free: any other number handed back counts as failure, and a
// failed entry closes the window again so no empty overlay is left.
bool OpenPopupInput(int window, int x, int y, int minWidth, int parentWindow, int entry,
                    const std::string& text) {
    if (tk::OpenOverlayWindow(window, parentWindow, x, y, minWidth, kPopupHeight) != window) return false;
    if (tk::CreateEntry(entry, tk::WidgetParent{window, -1, -1}, tk::Rect{0, 0, minWidth, kPopupHeight},
                        text) != entry) {
        tk::CloseWindow(window);
        return false;
    }
    const int width =
        std::max(minWidth, static_cast<int>(std::lround(kPopupWidthFactor * MeasureFieldText(entry))));
    // At least 1 high even when the entry reports no natural height.
    const int height = std::max(tk::WidgetBestHeight(entry), 1);
    // A child of the parent is cut at its edge: the field moves left to stay whole.
    const int room = tk::WindowInnerWidth(parentWindow) - width;
    tk::ResizeWidget(entry, 0, 0, width, height);
    // The left edge is held at or left of room and never below 0; e.g. a parent 800 wide and a
    // field 150 wide give room 650, so x 700 becomes 650, and a field wider than the parent starts
    // at 0.
    tk::ResizeWindow(window, std::max(std::min(x, room), 0), y, width, height);
    // Return and Escape arrive as menu-choice events, which HandleQuickReplaceEvent turns into
    // apply and cancel.
    tk::AddWindowShortcut(window, tk::KeyReturn, core::SWM_Enter);
    tk::AddWindowShortcut(window, tk::KeyEscape, core::SWM_Escape);
    tk::SetWidgetFocus(entry);
    tk::HideWindow(window, false);
    tk::SelectEntryText(entry);
    tk::SetWidgetFocus(entry);
    tk::SetActiveWindow(window);
    return true;
}

// Does nothing without an active document, when the main window is not the active one, or while
// the field is already open, so at most one field exists.
void StartQuickReplace() {
    editor::EditorDocument* document = editor::ActiveDocument();
    if (!document || tk::GetActiveWindow() != kMainWindow || tk::IsWindow(kQuickReplaceWindow)) return;
    const int editorWidget = document->editor;
    int start = 0, end = 0;
    editor::GetEditorSelection(editorWidget, &start, &end);
    // ChooseQuickReplaceTarget decides from the editor text and the current selection which range
    // to use and whether it is a whole word; an empty result means there is nothing to replace.
    const auto target = editor::ChooseQuickReplaceTarget(
        editor::PeekEditorText(editorWidget),
        editor::FindSelection{static_cast<std::size_t>(start), static_cast<std::size_t>(end)});
    if (!target) return;
    const int rangeStart = static_cast<int>(target->start);
    const int rangeEnd = static_cast<int>(target->end);
    // The range must be the selection, because ApplyQuickReplace reads the selection as the text
    // to find.
    if (target->selectWord) editor::SetEditorSelection(editorWidget, rangeStart, rangeEnd);
    const std::string text = editor::GetEditorRange(editorWidget, rangeStart, rangeEnd);
    // Returns before the shared state is touched when the range holds no text.
    if (text.empty()) return;
    State().wholeWord = target->wholeWord;

    int pointX = 0, pointY = 0, editorX = 0, editorY = 0;
    editor::GetEditorPointOfPosition(editorWidget, rangeStart, &pointX, &pointY);
    tk::GetWidgetWindowPosition(editorWidget, &editorX, &editorY);
    // Window coordinates of the range's first character, moved one text line down so the field
    // sits under the word; e.g. point (40, 20), editor at (0, 30) and line height 16 give x 41 and
    // y 68.
    const int x = pointX + editorX + kPopupOffsetX;
    const int y = pointY + editor::GetEditorTextHeight(editorWidget) + editorY + kPopupOffsetY;
    if (!OpenPopupInput(kQuickReplaceWindow, x, y, kPopupMinWidth, kMainWindow, kQuickReplaceEntry, text))
        return;
    // The program's menu shortcuts are also installed on the field's window; ApplyQuickReplace
    // removes them when the field closes.
    if (MenuDefinition* definition = ProgramMenuDefinition())
        InstallWindowShortcuts(*definition, kQuickReplaceWindow);
    // Clears the status field, so a count left by an earlier replace does not stay shown.
    ShowStatus("");
}

// Returns at once when the field is not open, so a second call after closing does nothing.
void ApplyQuickReplace(bool apply) {
    if (!tk::IsWindow(kQuickReplaceWindow)) return;
    editor::EditorDocument* document = editor::ActiveDocument();
    if (apply && document) {
        const std::string findText = editor::GetEditorSelectionText(document->editor);
        const std::string replacement = tk::GetWidgetText(kQuickReplaceEntry);
        // The last argument of FindOptions is the whole-word flag recorded by StartQuickReplace;
        // count is the number of replacements made.
        const int count = editor::ReplaceAllMatches(*document, findText, replacement,
                                                    editor::FindOptions{false, State().wholeWord}, false);
        // Variant 0 for exactly one replacement and 1 for more, with N set to the count; no
        // replacement clears the status instead.
        ShowStatus(count > 0 ? core::TranslateVariantWithValues("Find.Replaced", count == 1 ? 0 : 1,
                                                                {{"N", std::to_string(count)}})
                             : std::string());
    }
    // Whether applied or not, the shortcuts are removed, the field closes and the main window and
    // its editor get activation and focus back.
    if (MenuDefinition* definition = ProgramMenuDefinition())
        RemoveWindowShortcuts(*definition, kQuickReplaceWindow, kAllShortcuts);
    tk::CloseWindow(kQuickReplaceWindow);
    tk::SetActiveWindow(kMainWindow);
    FocusActiveEditor();
}

// Closing or leaving the field cancels, as does Escape; Quit cancels first and then posts the quit
// to the main window so it is handled there.
void HandleQuickReplaceEvent(const tk::ToolkitEvent& event) {
    switch (event.kind) {
        case tk::CloseRequestEvent:
        case tk::WindowDeactivateEvent:
            ApplyQuickReplace(false);
            break;
        case tk::MenuChoiceEvent:
            switch (event.object) {
                case core::SWM_Enter:
                    ApplyQuickReplace(true);
                    break;
                case core::SWM_Escape:
                    ApplyQuickReplace(false);
                    break;
                case core::SWM_Quit:
                    ApplyQuickReplace(false);
                    tk::PostMenuChoice(kMainWindow, core::SWM_Quit);
                    break;
                default:
                    break;
            }
            break;
        default:
            break;
    }
}

// The requester opens with the caret's line, counted from 1, and a message naming the document's
// line count; its entry takes digits only.
void AskGoToLine() {
    editor::EditorDocument* document = editor::ActiveDocument();
    if (!document) return;
    const editor::DocumentId id = document->id;
    const int editorWidget = document->editor;
    const int lines = editor::GetEditorLineCount(editorWidget);
    const int caretLine =
        editor::GetEditorLineOfPosition(editorWidget, editor::GetEditorCaret(editorWidget)) + 1;
    const std::string message = core::TranslateWithValue("N", std::to_string(lines), "Editor.EnterLine");
    const bool accepted = AskForText(core::TranslatePlain("Editor.GoToLine"), message,
                                     std::to_string(caretLine), tk::EntryDigitsOnly, kMainWindow) != 0;
    // The requester waits for the user: the document may have gone meanwhile.
    if (!editor::FindDocument(id)) return;
    if (accepted) {
        // ParseGoToLine reads the typed text with the line count and yields nothing for text it
        // rejects; then no jump happens, but focus still returns to the editor.
        if (const auto line = editor::ParseGoToLine(RequesterText(), lines))
            editor::JumpToLine(editorWidget, *line, true, true);
    }
    tk::SetWidgetFocus(editorWidget);
}

}  // namespace mainwindow
