/*
 * Keeps the clipboard history and shapes the texts taken from it. StartClipboardPoll decides when
 * the caller should read the clipboard, and NoteClipboardText folds each read into the
 * newest-first deque, keeping totalBytes equal to the sum of the entry sizes. The menu works on a
 * copy taken by TakeClipboardMenuSnapshot, and that copy is what the paste procedure indexes, so
 * polls made after the menu is built cannot shift the item numbers. The paste helpers return a
 * TextEdit for the caller to apply.
 */
#include "logic/clipboard_history.h"

#include <algorithm>

#include "logic/line_comments.h"
#include "logic/source_text.h"
#include "logic/text_helpers.h"

namespace editor {

namespace {

constexpr std::string_view kLineFeedText = "\n";

// The back of the deque is the oldest entry. The size is subtracted before pop_back, while the
// entry still exists. It is called only while a limit is passed, which the newly added entry alone
// never passes, so the deque is never empty here.
void DropOldest(ClipboardHistory& history) {
    history.totalBytes -= history.entries.back().size();
    history.entries.pop_back();
}

// The first `count` code points of the text.
std::string_view FirstCodePoints(std::string_view text, int count) {
    std::size_t at = 0;
    // Each DecodeUtf8 call moves `at` past one code point, so a multi-byte character is never cut:
    // for "héllo" and a count of 2, `at` ends at 3.
    for (int i = 0; i < count && at < text.size(); ++i) core::DecodeUtf8(text, at);
    return text.substr(0, at);
}

// No change: the selection stays as it is.
TextEdit LeaveSelection(int selectionStart, int selectionEnd) {
    TextEdit edit;
    // An empty range with no text, and anchor and caret set back to the old selection in its old
    // direction.
    edit.start = edit.end = selectionStart;
    edit.anchor = selectionStart;
    edit.caret = selectionEnd;
    return edit;
}

TextEdit ReplaceSelection(std::string text, int selectionStart, int selectionEnd) {
    TextEdit edit;
    // A selection made backwards is normalized: a start of 10 and an end of 4 replace [4, 10).
    edit.start = std::min(selectionStart, selectionEnd);
    edit.end = std::max(selectionStart, selectionEnd);
    edit.text = std::move(text);
    return edit;
}

}  // namespace

void EnableClipboardHistory(ClipboardHistory& history, bool on) {
    history.polling = on;
    if (on) return;
    // Clearing lastSeen here means that after polling is switched on again, the clipboard's
    // current text counts as new at the first poll.
    EmptyClipboardHistory(history);
    history.lastPollMs = 0;
    history.lastSeen.clear();
}

void EmptyClipboardHistory(ClipboardHistory& history) {
    history.entries.clear();
    history.totalBytes = 0;
}

bool StartClipboardPoll(ClipboardHistory& history, std::int64_t nowMs) {
    if (!history.polling || history.paused) return false;
    // A clock that went back (a new clock in a test, a reset) counts as time passed.
    if (nowMs >= history.lastPollMs && nowMs - history.lastPollMs < kClipboardPollIntervalMs) return false;
    history.lastPollMs = nowMs;
    return true;
}

void NoteClipboardText(ClipboardHistory& history, const std::string& text) {
    // An unchanged clipboard adds nothing at each poll, and a text still on the clipboard is not
    // added back after EmptyClipboardHistory.
    if (text == history.lastSeen) return;
    if (!text.empty()) {
        // An equal older entry is removed first, so the text moves to the front and no two entries
        // are equal.
        const auto equal = std::find(history.entries.begin(), history.entries.end(), text);
        if (equal != history.entries.end()) {
            history.totalBytes -= equal->size();
            history.entries.erase(equal);
        }
        // A text over the byte limit is not stored, but it still becomes lastSeen below, and its
        // equal older entry has already been removed.
        if (text.size() <= kMaxClipboardHistoryBytes) {
            history.entries.push_front(text);
            history.totalBytes += text.size();
            while (history.entries.size() > kMaxClipboardHistoryEntries ||
                   history.totalBytes > kMaxClipboardHistoryBytes)
                DropOldest(history);
        }
    }
    // An empty text is recorded too, so copying the previous text again after it counts as new.
    history.lastSeen = text;
}

std::string GetClipboardHistoryItem(const ClipboardHistory& history, int n) {
    if (n < 0 || static_cast<std::size_t>(n) >= history.entries.size()) return {};
    return history.entries[static_cast<std::size_t>(n)];
}

std::string GetClipboardMenuText(const ClipboardHistory& history, int n, int maxLength,
                                 std::string_view ellipsis) {
    std::string text = GetClipboardHistoryItem(history, n);
    if (text.empty()) return text;
    // Turning CR into LF lets CRLF split into a line plus an empty line, and the blank-line check
    // below skips the empty one.
    std::replace(text.begin(), text.end(), kCR, kLF);
    std::replace(text.begin(), text.end(), kTab, kBlank);
    const std::vector<std::string> lines = core::SplitText(text, kLF);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = core::TrimBlanks(lines[i]);
        if (line.empty()) continue;
        // A negative maxLength counts as 0. With 40, a 45-character line shows its first 40
        // characters, trimmed, followed by the ellipsis.
        if (core::CountCodePoints(line) > static_cast<std::size_t>(std::max(maxLength, 0)))
            return std::string(core::TrimBlanks(FirstCodePoints(line, maxLength))) + std::string(ellipsis);
        std::string shown(line);
        // The ellipsis is added whenever any later line exists, even a blank one.
        if (i + 1 < lines.size()) shown += ellipsis;
        return shown;
    }
    // Here every line is blank, and the text keeps its CR and tab replacements.
    return text;
}

std::vector<std::string> TakeClipboardMenuSnapshot(const ClipboardHistory& history) {
    const std::size_t count =
        std::min(history.entries.size(), static_cast<std::size_t>(kClipboardMenuEntries));
    return std::vector<std::string>(history.entries.begin(),
                                    history.entries.begin() + static_cast<long>(count));
}

std::vector<std::string> GetClipboardMenuTexts(const ClipboardHistory& history, int maxEntries) {
    // A maxEntries of zero or less gives no texts. The texts come from the live entries, by the
    // same indices as the snapshot.
    const int count = std::min({maxEntries, kClipboardMenuEntries, static_cast<int>(history.entries.size())});
    std::vector<std::string> texts;
    for (int n = 0; n < count; ++n) texts.push_back(GetClipboardMenuText(history, n));
    return texts;
}

TextEdit PasteClipboardHistoryItem(const std::vector<std::string>& snapshot, int n, int selectionStart,
                                   int selectionEnd, std::string_view lineEnd) {
    if (n < 0 || static_cast<std::size_t>(n) >= snapshot.size()) {
        return LeaveSelection(selectionStart, selectionEnd);
    }
    TextEdit edit = ReplaceSelection(ConvertLineEnds(snapshot[static_cast<std::size_t>(n)], lineEnd),
                                     selectionStart, selectionEnd);
    // The pasted text is selected backwards: replacing 4..10 with 6 bytes gives caret 4 and anchor
    // 10.
    edit.caret = edit.start;
    edit.anchor = edit.start + static_cast<int>(edit.text.size());
    return edit;
}

std::string MakeCommentPaste(std::string_view clipboardText, int tabWidth, bool caretAtIndentation,
                             std::string_view lineEnd) {
    if (clipboardText.empty()) return {};
    const std::string prefix = MakeCommentPrefix(tabWidth);
    // LF only, so the loop below has a single line-end character to look for.
    const std::string lines = ConvertLineEnds(clipboardText, kLineFeedText);
    std::string out;
    out.reserve(lines.size() + prefix.size() * 4);
    // Unless the caret stands at its line's indentation, a line end first moves the comment onto a
    // line of its own.
    if (!caretAtIndentation) out.push_back(kLF);
    out += prefix;
    for (char c : lines) {
        out.push_back(c);
        // A prefix follows every LF, including a final one: "a\n" becomes prefix+"a", LF, prefix,
        // and then LF from the check below.
        if (c == kLF) out += prefix;
    }
    if (out.back() != kLF) out.push_back(kLF);
    // The document's line ends are applied only after the prefixes are in place.
    return ConvertLineEnds(out, lineEnd);
}

TextEdit PasteClipboardAsComment(std::string_view clipboardText, int tabWidth, bool caretAtIndentation,
                                 std::string_view lineEnd, int selectionStart, int selectionEnd) {
    std::string text = MakeCommentPaste(clipboardText, tabWidth, caretAtIndentation, lineEnd);
    if (text.empty()) {
        return LeaveSelection(selectionStart, selectionEnd);
    }
    TextEdit edit = ReplaceSelection(std::move(text), selectionStart, selectionEnd);
    // Anchor and caret both go after the inserted text, so nothing is selected.
    edit.anchor = edit.caret = edit.start + static_cast<int>(edit.text.size());
    return edit;
}

}  // namespace editor
