/*
 * Guesses a document's indent width from its blank-indented lines, and converts indentation
 * between blanks and tabs, including the message keys for that. The two converters walk the text
 * once and append the new text to one output string. As they go, they report each changed byte
 * range to a ChangeLog, in text order. NoteChange joins the changes of one line into one
 * replacement and moves the selection ends past them. MakeResult closes the last replacement and
 * turns the log into an IndentConversion whose replacements are cut from the output string.
 */
#include "logic/indentation.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "logic/source_text.h"

namespace editor {

int DetectIndentWidth(std::string_view text, int defaultWidth) {
    // Lines indented by the same number of blanks vote alike: count them per depth.
    std::array<std::int64_t, kMaxIndentWidth + 1> votes{};
    std::array<std::int64_t, kMaxIndentWidth + 1> linesOfDepth{};  // depths 1..10 exactly
    // Counts lines deeper than ten blanks, per width that divides their depth exactly; a line of
    // 12 blanks adds one to widths 1, 2, 3, 4 and 6.
    std::array<std::int64_t, kMaxIndentWidth + 1> deeperDivisible{};
    // Becomes true once any line has at least one blank and no tab in its indentation; when no
    // line qualifies, the result is defaultWidth.
    bool anyVote = false;

    const std::size_t size = text.size();
    std::size_t pos = 0;
    while (pos < size) {
        std::size_t blanks = 0;
        bool tabbed = false;
        // Leading blanks and tabs are counted together, and a single tab among them keeps the line
        // from voting.
        while (pos < size && (text[pos] == kBlank || text[pos] == kTab)) {
            if (text[pos] == kTab) tabbed = true;
            ++blanks;
            ++pos;
        }
        if (!tabbed && blanks > 0) {
            anyVote = true;
            if (blanks <= kMaxIndentWidth) {
                ++linesOfDepth[blanks];
            } else {
                for (int w = kMinIndentWidth; w <= kMaxIndentWidth; ++w)
                    if (blanks % static_cast<std::size_t>(w) == 0) ++deeperDivisible[w];
            }
        }
        while (pos < size && !IsLineEnd(static_cast<unsigned char>(text[pos]))) ++pos;
        // A CR, an LF or a CR followed by an LF ends the line; each is consumed so the next pass
        // starts at the next line's first byte.
        if (pos < size && text[pos] == kCR) ++pos;
        if (pos < size && text[pos] == kLF) ++pos;
    }
    if (!anyVote) return defaultWidth;

    // One line of 4 blanks and one of 8 give 2 votes to width 1, 2 to width 2, 3 to width 4 (once
    // for 8, twice for 4) and 2 to width 8, so 4 wins.
    for (int w = kMinIndentWidth; w <= kMaxIndentWidth; ++w) {
        votes[w] = deeperDivisible[w] + linesOfDepth[w];  // the depth equal to the width votes twice
        for (int depth = w; depth <= kMaxIndentWidth; depth += w) votes[w] += linesOfDepth[depth];
    }
    int best = kMinIndentWidth;
    // With >= a later, larger width takes a tie; a width with no votes cannot beat one that has
    // some.
    for (int w = kMinIndentWidth; w <= kMaxIndentWidth; ++w)
        if (votes[w] >= votes[best]) best = w;
    return best;
}

namespace {

// Floor for the width passed to ConvertIndentation: a zero or negative width becomes 1, so a blank
// run can complete and a tab expands to at least one blank.
constexpr int kMinWidth = 1;
constexpr const char* kNoTabsCreatedKey = "Messages.NoTabsCreated";
constexpr const char* kNoTabsFoundKey = "Messages.NoTabsFound";
constexpr const char* kConvertedSpacesKey = "Messages.ConvertedSpaces";
constexpr const char* kConvertedTabsKey = "Messages.ConvertedTabs";

// A selection end carried through the changes, which come in text order.
struct TrackedPosition {
    // Position in the text before the changes, clamped to its length by ConvertIndentation.
    int original = 0;
    // Position in the new text; valid only once `placed` is set.
    int moved = 0;
    bool placed = false;
};

// The changes made so far. Changes on one line are joined into one replacement, which
// never reaches over a line end.
struct ChangeLog {
    std::string_view text;  // the text as it was
    // The output being built; CloseReplacement cuts replacement text from it, so it must stay
    // alive while the log is used.
    const std::string* converted = nullptr;
    // Counts single changes (tabs created or tabs replaced), not replacements.
    int count = 0;
    bool open = false;  // `current` is a replacement still growing
    TextReplacement current;
    // Together with currentNewEnd, the span of `current` in the converted text; it includes
    // unchanged bytes lying between two changes on the same line.
    int currentNewStart = 0;
    int currentNewEnd = 0;
    std::vector<TextReplacement> replacements;
    TrackedPosition anchor;
    TrackedPosition caret;
};

// Because changes arrive in text order, delta is the total shift from all earlier changes. A
// position at or before this change's start moves by delta and is final. A position inside the
// change goes to the change's new start. A position past its end waits for later changes or for
// Finish.
void Track(TrackedPosition& position, int start, int end, int delta) {
    if (position.placed) return;
    if (position.original <= start) {
        position.moved = position.original + delta;
        position.placed = true;
    } else if (position.original < end) {
        position.moved = start + delta;
        position.placed = true;
    }
}

// Scans the original text between the open replacement's end and the next change's start; true
// means the next change lies on a later line.
bool HasLineEndBetween(std::string_view text, int from, int to) {
    for (int i = from; i < to; ++i)
        if (IsLineEnd(static_cast<unsigned char>(text[static_cast<std::size_t>(i)]))) return true;
    return false;
}

void CloseReplacement(ChangeLog& log) {
    if (!log.open) return;
    // Taking the whole converted span carries unchanged bytes between changes on one line into the
    // replacement as they are.
    log.current.text =
        log.converted->substr(static_cast<std::size_t>(log.currentNewStart),
                              static_cast<std::size_t>(log.currentNewEnd - log.currentNewStart));
    log.replacements.push_back(std::move(log.current));
    log.current = TextReplacement{};
    log.open = false;
}

// Records that the bytes [start, end) became `replacement` bytes ending at `newEnd`.
void NoteChange(ChangeLog& log, int start, int end, int newEnd, int replacement) {
    // A tab at byte 3 turned into 4 blanks, with the output now 9 bytes long, gives newStart 5 and
    // delta 2, meaning earlier changes added 2 bytes.
    const int newStart = newEnd - replacement;
    const int delta = newStart - start;
    Track(log.anchor, start, end, delta);
    Track(log.caret, start, end, delta);
    // A replacement must not span lines, so the open one is closed before a change on a later line
    // starts a new one.
    if (log.open && HasLineEndBetween(log.text, log.current.end, start)) CloseReplacement(log);
    if (!log.open) {
        log.open = true;
        log.current.start = start;
        log.currentNewStart = newStart;
    }
    log.current.end = end;
    log.currentNewEnd = newEnd;
    ++log.count;
}

int Finish(const TrackedPosition& position, int delta) {
    // A position after every change moves by the total growth. For text "\tx" at width 4 with
    // caret 1, the change covers [0,1) and the caret is neither before nor inside it, so the caret
    // becomes 1 + 3 = 4, just after the blanks.
    return position.placed ? position.moved : position.original + delta;
}

IndentConversion MakeResult(std::string_view text, const std::string& converted, ChangeLog& log) {
    // The last open replacement must be closed before the list is moved into the result.
    CloseReplacement(log);
    IndentConversion result;
    result.count = log.count;
    const int delta = static_cast<int>(converted.size()) - static_cast<int>(text.size());
    result.edit.anchor = Finish(log.anchor, delta);
    result.edit.caret = Finish(log.caret, delta);
    result.edit.replacements = std::move(log.replacements);
    return result;
}

void ConvertBlanksToTabs(std::string_view text, int width, std::string& out, ChangeLog& log) {
    const std::size_t size = text.size();
    std::size_t i = 0;
    while (i < size) {
        // The line's indentation.
        int run = 0;
        for (; i < size; ++i) {
            const char c = text[i];
            if (c == kBlank) {
                out.push_back(kBlank);
                // Blanks are pushed first and taken back only when the run reaches width, so a
                // shorter leftover run stays as written.
                if (++run < width) continue;
                run = 0;
                // With width 4 and six blanks before "x", the fourth blank turns four blanks into
                // one tab and the last two stay: a tab, two blanks, then "x".
                out.resize(out.size() - static_cast<std::size_t>(width));
                out.push_back(kTab);
                const int end = static_cast<int>(i) + 1;
                // The change covers the width blanks of the original ending after this one; they
                // become one byte at the output's end.
                NoteChange(log, end - width, end, static_cast<int>(out.size()), 1);
            } else if (c == kTab) {
                // A tab in the indentation is kept and restarts the run, so blanks on either side
                // of it never join into one tab.
                run = 0;
                out.push_back(kTab);
            } else {
                break;
            }
        }
        // The rest of the line with its line end.
        const std::size_t from = i;
        while (i < size && !IsLineEnd(static_cast<unsigned char>(text[i]))) ++i;
        while (i < size && text[i] == kCR) ++i;
        // A run of CRs and then one LF are copied with the rest of the line, so they never reach
        // the indentation loop.
        if (i < size && text[i] == kLF) ++i;
        out.append(text.substr(from, i - from));
    }
}

void ConvertTabsToBlanks(std::string_view text, int width, std::string& out, ChangeLog& log) {
    const std::size_t size = text.size();
    std::size_t i = 0;
    while (i < size) {
        // memchr jumps to the next tab and the bytes before it are copied as they are, so tabs are
        // replaced anywhere in a line, not only in its indentation.
        const void* found = std::memchr(text.data() + i, kTab, size - i);
        const std::size_t tab =
            found ? static_cast<std::size_t>(static_cast<const char*>(found) - text.data()) : size;
        out.append(text.substr(i, tab - i));
        if (tab == size) break;
        out.append(static_cast<std::size_t>(width), kBlank);
        // Each tab is one change: the byte [tab, tab+1) becomes width blanks ending at the
        // output's end.
        NoteChange(log, static_cast<int>(tab), static_cast<int>(tab) + 1, static_cast<int>(out.size()),
                   width);
        i = tab + 1;
    }
}

}  // namespace

IndentConversion ConvertIndentation(std::string_view text, bool toTabs, int width, int anchor, int caret) {
    width = std::max(width, kMinWidth);
    const int size = static_cast<int>(text.size());
    std::string converted;
    ChangeLog log;
    log.text = text;
    log.converted = &converted;
    // Selection ends outside the text are clamped to it before tracking.
    log.anchor.original = std::clamp(anchor, 0, size);
    log.caret.original = std::clamp(caret, 0, size);
    // This is only a capacity hint; the string still grows when tabs expand to more than that.
    converted.reserve(text.size() + (toTabs ? 0 : text.size() / 8));
    if (toTabs)
        ConvertBlanksToTabs(text, width, converted, log);
    else
        ConvertTabsToBlanks(text, width, converted, log);
    return MakeResult(text, converted, log);
}

const char* IndentationStatusKey(bool toTabs) {
    return toTabs ? kConvertingSpacesKey : kConvertingTabsKey;
}

const char* IndentationResultKey(bool toTabs, int count) {
    // A count of 0 or below picks the nothing-done messages.
    if (count <= 0) return toTabs ? kNoTabsCreatedKey : kNoTabsFoundKey;
    return toTabs ? kConvertedSpacesKey : kConvertedTabsKey;
}

}  // namespace editor
