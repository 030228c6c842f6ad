// The program's clipboard history: the list the idle loop keeps from the clipboard while
// the ClipboardHistory setting is on, the copy of its first entries the Clipboard
// submenu shows, and the two paste commands. The clipboard is followed through the
// toolkit's watch, which never reads it synchronously from the idle loop.
#pragma once

#include <string>
#include <vector>

#include "editor/document_records.h"
#include "logic/clipboard_history.h"

namespace editor {

struct ClipboardHistoryState {
    ClipboardHistory history;
    // The entries the submenu was last built from; the paste commands index it.
    std::vector<std::string> menuSnapshot;
};
ClipboardHistoryState& ProgramClipboardHistory();
// Stops following the clipboard and forgets the history and the snapshot.
void ResetClipboardHistoryState();

// Switches the history on or off (off empties it) and follows the clipboard meanwhile.
void EnableClipboardHistory(bool on);
void EmptyClipboardHistory();
// The idle task: takes the text the clipboard got since the last poll into the history.
void PollClipboardHistory();

// For the submenu: the menu texts of the first entries (at most `maxEntries`), keeping
// them as the snapshot the paste commands use; and the pause that keeps the history
// unchanged while the submenu is built.
std::vector<std::string> TakeClipboardMenuTexts(int maxEntries);
void PauseClipboardHistory(bool paused);

// Snapshot entry n in place of the selection, line ends made the document's; the pasted
// text ends up selected with the caret at its start. One undo step.
void PasteClipboardHistoryItem(EditorDocument* document, int n);
// The clipboard's text as comment lines of their own at the caret. One undo step.
void PasteClipboardAsComment(EditorDocument* document);

}  // namespace editor
