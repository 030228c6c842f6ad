// The clipboard history: every text seen on the clipboard while the history is on,
// newest first, each once, so an older one can be pasted again; the texts its menu
// shows; and the texts the two paste commands put into a document. The clipboard is
// read by the caller (an idle task); these procedures only keep and shape the texts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "logic/ids.h"
#include "logic/text_edits.h"

namespace editor {

// The history is bounded: the oldest texts go first when either limit is passed, and
// a single text larger than the byte limit is not kept.
inline constexpr std::size_t kMaxClipboardHistoryEntries = 100;
inline constexpr std::size_t kMaxClipboardHistoryBytes = 16u * 1024u * 1024u;
// The clipboard is looked at no more often than this while polling.
inline constexpr std::int64_t kClipboardPollIntervalMs = 250;
// The paste commands SWM_ClipboardFirst..SWM_ClipboardLast index the menu's snapshot.
inline constexpr int kClipboardMenuEntries = core::SWM_ClipboardLast - core::SWM_ClipboardFirst + 1;
// The longest menu text, in characters, before the ellipsis.
inline constexpr int kClipboardMenuTextLength = 40;
inline constexpr std::string_view kMenuEllipsis = "\xE2\x80\xA6";  // U+2026

struct ClipboardHistory {
    std::deque<std::string> entries;  // newest first; none empty, no two equal
    std::size_t totalBytes = 0;       // of all entries
    bool polling = false;             // the ClipboardHistory setting
    bool paused = false;              // while the submenu is built from the entries
    std::int64_t lastPollMs = 0;      // clock of the caller's choice, in milliseconds
    std::string lastSeen;             // the clipboard text of the last poll
};

// Switches polling on or off; off also empties the history and forgets the last poll.
void EnableClipboardHistory(ClipboardHistory& history, bool on);
// Empties the list (the last text seen stays, so it is not added again at once).
void EmptyClipboardHistory(ClipboardHistory& history);

// True when a poll is due at `nowMs` (polling on, not paused, the interval passed);
// then the poll time is taken as now.
bool StartClipboardPoll(ClipboardHistory& history, std::int64_t nowMs);
// The text the clipboard held at a poll. A text other than the last one seen becomes
// the newest entry (an equal older entry is removed first); an empty text adds nothing
// but is remembered, so the next copy of the previous text counts as new.
void NoteClipboardText(ClipboardHistory& history, const std::string& text);

// Entry n (0 = newest); "" for an index outside the list.
std::string GetClipboardHistoryItem(const ClipboardHistory& history, int n);
// The text entry n shows in the menu: its first line that is not blank, trimmed (CR
// and tabs read as LF and blank), cut to `maxLength` characters and trimmed again
// with the ellipsis after it; a line that fits gets the ellipsis when more lines
// follow. An entry of blank lines shows as it is. "" for an index outside the list.
// The text is plain: the menu escapes it like any text from data.
std::string GetClipboardMenuText(const ClipboardHistory& history, int n,
                                 int maxLength = kClipboardMenuTextLength,
                                 std::string_view ellipsis = kMenuEllipsis);
// The entries the submenu lists (at most kClipboardMenuEntries, newest first); the
// paste commands index this copy, which later polls do not change.
std::vector<std::string> TakeClipboardMenuSnapshot(const ClipboardHistory& history);
// The menu texts of the snapshot's entries, in its order.
std::vector<std::string> GetClipboardMenuTexts(const ClipboardHistory& history, int maxEntries);

// Snapshot entry n in place of the selection, with its line ends made the document's;
// the pasted text is selected with the caret at its start. Nothing (no change) for an
// index outside the snapshot.
TextEdit PasteClipboardHistoryItem(const std::vector<std::string>& snapshot, int n, int selectionStart,
                                   int selectionEnd, std::string_view lineEnd);

// The clipboard text as comment lines: each line gets the comment prefix, the text
// starts on a line of its own (a line end goes first unless the caret stands at its
// line's indentation) and ends with a line end; every line end is the document's.
// "" for an empty clipboard text.
std::string MakeCommentPaste(std::string_view clipboardText, int tabWidth, bool caretAtIndentation,
                             std::string_view lineEnd);
// That text in place of the selection, the caret after it; no change when it is "".
TextEdit PasteClipboardAsComment(std::string_view clipboardText, int tabWidth, bool caretAtIndentation,
                                 std::string_view lineEnd, int selectionStart, int selectionEnd);

}  // namespace editor
