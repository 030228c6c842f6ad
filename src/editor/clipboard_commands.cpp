/*
 * Ties the clipboard-history logic to the toolkit's clipboard watch and to the editor. The shared
 * state holds the history and menuSnapshot, the entries the Clipboard submenu last showed;
 * TakeClipboardMenuTexts must run when the submenu is built so that PasteClipboardHistoryItem's
 * index means the entry the user saw, even if the history changes afterwards. Disabling or
 * emptying the history also drops the snapshot.
 */
#include "editor/clipboard_commands.h"

#include "core/settings.h"
#include "editor/editor_text.h"
#include "editor/text_commands.h"
#include "toolkit/clipboard.h"
#include "toolkit/editor_widget.h"
#include "toolkit/toolkit.h"

namespace editor {

void ResetClipboardHistoryState() {
    tk::WatchClipboard(false);
    ProgramClipboardHistory() = ClipboardHistoryState{};
}

void EnableClipboardHistory(bool on) {
    ClipboardHistoryState& state = ProgramClipboardHistory();
    EnableClipboardHistory(state.history, on);
    if (!on) state.menuSnapshot.clear();
    tk::WatchClipboard(on);
}

void EmptyClipboardHistory() {
    ClipboardHistoryState& state = ProgramClipboardHistory();
    EmptyClipboardHistory(state.history);
    state.menuSnapshot.clear();
}

void PollClipboardHistory() {
    ClipboardHistory& history = ProgramClipboardHistory().history;
    // Nothing is read unless StartClipboardPoll, given the elapsed time, allows a poll now.
    if (!StartClipboardPoll(history, tk::ElapsedMs())) return;
    std::string text;
    if (tk::TakeClipboardChange(text)) NoteClipboardText(history, text);
}

std::vector<std::string> TakeClipboardMenuTexts(int maxEntries) {
    ClipboardHistoryState& state = ProgramClipboardHistory();
    state.menuSnapshot = TakeClipboardMenuSnapshot(state.history);
    // A negative maxEntries keeps the whole snapshot; with 12 entries and a maximum of 10, the
    // snapshot and the texts are cut to 10.
    if (maxEntries >= 0 && state.menuSnapshot.size() > static_cast<std::size_t>(maxEntries))
        state.menuSnapshot.resize(static_cast<std::size_t>(maxEntries));
    return GetClipboardMenuTexts(state.history, static_cast<int>(state.menuSnapshot.size()));
}

void PauseClipboardHistory(bool paused) {
    ProgramClipboardHistory().history.paused = paused;
}

void PasteClipboardHistoryItem(EditorDocument* document, int n) {
    if (!document || !tk::IsEditorWidget(document->editor)) return;
    const std::vector<std::string>& snapshot = ProgramClipboardHistory().menuSnapshot;
    // An index outside the snapshot is ignored, e.g. after turning the history off has emptied it.
    if (n < 0 || static_cast<std::size_t>(n) >= snapshot.size()) return;
    int start = 0, end = 0;
    GetEditorSelection(document->editor, &start, &end);
    ApplyEditorEdit(document->editor,
                    PasteClipboardHistoryItem(snapshot, n, start, end, DocumentLineEnd(*document)));
}

void PasteClipboardAsComment(EditorDocument* document) {
    if (!document || !tk::IsEditorWidget(document->editor)) return;
    const std::string text = tk::GetClipboardText();
    if (text.empty()) return;
    const int editor = document->editor;
    const int caret = GetEditorCaret(editor);
    // True when the caret sits exactly at the end of its line's indentation; the comment builder
    // gets this with the tab width to lay out the comment lines.
    const bool atIndentation =
        caret == GetEditorLineIndentPosition(editor, GetEditorLineOfPosition(editor, caret));
    int start = 0, end = 0;
    GetEditorSelection(editor, &start, &end);
    ApplyEditorEdit(editor, PasteClipboardAsComment(text, core::CurrentSettings().TabWidth, atIndentation,
                                                    DocumentLineEnd(*document), start, end));
}

ClipboardHistoryState& ProgramClipboardHistory() {
    static ClipboardHistoryState state;
    return state;
}

}  // namespace editor
