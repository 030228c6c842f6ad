// What the find/replace window and quick replace decide, apart from the windows and the
// editing component: escape sequences in the find and replace texts, the histories, one
// find or replace step in either direction with one wrap, the matches Replace All
// replaces, the messages that report the outcome, and the range quick replace works on.
// Texts are the document's raw UTF-8 bytes; positions are byte offsets.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "logic/search_text.h"
#include "logic/text_edits.h"

namespace editor {

// --- Escape sequences: \n \r \t \\ and \xH to \xHHHH ---

enum class FindEscapeError {
    None,
    InvalidHex,        // no hex digit after \x, or a code that is no character (0, a surrogate)
    UnfinishedEscape,  // a backslash ends the text
    InvalidEscape,     // a backslash before any other character
};

struct DecodedFindText {
    std::string text;  // the decoded text; the input unchanged when there was an error
    FindEscapeError error = FindEscapeError::None;
    std::string errorCharacter;  // for InvalidEscape: the character after the backslash
};

// Decodes the escapes. After \x, one to four hex digits give the character (more digits
// are plain text). An unfinished or unknown escape ends the scan; a bad \x is reported
// and the scan goes on after the "x"; the last error found is the one reported.
DecodedFindText DecodeFindEscapes(std::string_view text);
// The translation key of the error's message ("" for none); InvalidEscape's text takes
// CHAR = errorCharacter.
std::string_view FindEscapeErrorKey(FindEscapeError error);

// --- Histories: newest first, no duplicates, no empty entries ---

void PushHistoryEntry(std::vector<std::string>& history, std::string_view text);
// The entry to show after Up (down false, newer) or Down (older) in a field showing
// `shown`: the newest when `shown` is not in the list; nothing at either end or for an
// empty list.
std::optional<std::string> StepFindHistory(const std::vector<std::string>& history, std::string_view shown,
                                           bool down);

// The find text a selection offers: the selection cut at its first CR, then at its
// first LF.
std::string FirstLineForFind(std::string_view selection);

// --- One find (Find Next, Find Previous) or Replace step ---

// The selection [start, end); start == end is no selection, with the caret there.
struct FindSelection {
    std::size_t start = 0;
    std::size_t end = 0;
};

struct FindStepPlan {
    // Replace: the selection is a match and is replaced by the replacement text first.
    bool replaceSelection = false;
    // Where the search starts, in the text as it is after that replacement.
    std::size_t searchFrom = 0;
};

// A forward search from a selection starts one character into it, so overlapping
// matches are found; a backward one at its start. After a replacement a forward search
// goes on after the replacement, never inside it.
FindStepPlan PlanFindStep(std::string_view text, FindSelection selection, const SearchPattern& pattern,
                          bool replace, std::size_t replacementLength, int direction);

struct FoundMatch {
    TextMatch match;
    bool wrapped = false;  // found only after going round the end (or start) of the text
};

// The next match from `from` in the direction (kSearchForward: at or after it,
// kSearchBackward: before it), going round the text once when there is none that way.
std::optional<FoundMatch> FindNextMatch(std::string_view text, const SearchPattern& pattern, std::size_t from,
                                        int direction);

// --- Replace All ---

struct ReplaceAllPlan {
    // Every match in the range, in order, in the text as it is: a match never overlaps
    // the one before it, so no replacement is searched again.
    std::vector<TextMatch> matches;
    // The last replacement as it lies in the changed text (selected afterwards).
    std::size_t selectStart = 0;
    std::size_t selectEnd = 0;
};

// The matches inside [rangeStart, rangeEnd); none for an empty range or find text. The
// count of replacements is the number of matches.
ReplaceAllPlan PlanReplaceAll(std::string_view text, std::size_t rangeStart, std::size_t rangeEnd,
                              const SearchPattern& pattern, std::size_t replacementLength);
// The plan of a long text made a part at a time (so the window can answer between
// parts): where the search goes on.
struct ReplaceAllSearch {
    std::size_t from = 0;   // the next part starts here
    std::size_t limit = 0;  // the range's end
    bool done = false;
};
ReplaceAllSearch StartReplaceAllSearch(std::size_t rangeStart, std::size_t rangeEnd);
// Appends the matches that end within the next `bytes` of the range (a match cut off at
// the part's end is found by the next part) to `matches`; the parts together give
// PlanReplaceAll's matches.
void ContinueReplaceAllSearch(std::string_view text, const SearchPattern& pattern, ReplaceAllSearch& search,
                              std::size_t bytes, std::vector<TextMatch>& matches);
// The text with every planned match replaced.
std::string ApplyReplaceAll(std::string_view text, const ReplaceAllPlan& plan, std::string_view replacement);

// Replace All made a span at a time, in slices: the editing component is changed once
// per span of the text that holds matches, and a slice can stop after any span. A span
// reaches over a line end only where the line after it keeps nothing of its own: the
// component removes the lines a change reaches over and puts new ones in their place,
// which would lose a marker or a folded block. `kept` are the lines that must stay:
// ranges of line starts, sorted and apart, in positions of the text as it was; with
// `overLineEnds` false no span reaches over a line end.
struct KeptLines {
    std::size_t firstStart = 0;  // the start of the first line kept
    std::size_t lastStart = 0;   // the start of the last
};
struct SpanRules {
    std::span<const KeptLines> kept;
    bool overLineEnds = true;
};
struct SpanReplacement {
    TextReplacement range;    // positions in the text as it is
    std::size_t matches = 0;  // how many of the plan's matches it replaces
};
// A span joins the next match while the text between them is at most so long and the
// span stays at most so long (unless its one match is longer): each change of the
// component, whose report carries its text, stays short, and text far from any match is
// not changed at all.
inline constexpr std::size_t kMostSpanGapBytes = 1024;
inline constexpr std::size_t kMostSpanBytes = 16 * 1024;
// The end of the last match from `first` on that the lengths let one span join, in the
// plan's positions: the text a span's replacement may read reaches no further.
std::size_t FindSpanReach(const std::vector<TextMatch>& matches, std::size_t first);
// The replacement of the matches from `first` on that the lengths and the rules let one
// span join, in `text`, the text as it is after the matches before `first` were
// replaced; `shift` is how far that moved the text after them (the plan's positions are
// those of the text as it was). `text` may be a piece of the text, from the first match
// to its reach: `shift` then also takes away where the piece starts. Nothing when
// `first` is past the last.
SpanReplacement ReplaceMatchesOfSpan(std::string_view text, const std::vector<TextMatch>& matches,
                                     std::size_t first, std::ptrdiff_t shift, std::string_view replacement,
                                     const SpanRules& rules);

// --- Messages ---

struct FindMessage {
    std::string_view key;      // translation key
    int variant = 0;           // text variant (Find.Replaced: 0 one occurrence, 1 several)
    int count = 0;             // N of Find.Replaced
    std::string_view noteKey;  // added after a blank line ("" for none)
    bool warning = false;      // a warning box; else an information box
};

// "Search text not found." with the note on the options that are on.
FindMessage ChooseMissMessage(const FindOptions& options);
// Replace All's report: the count, or the miss message when nothing was replaced.
FindMessage ChooseReplaceAllMessage(int count, const FindOptions& options);

// --- Quick replace ---

struct QuickReplaceTarget {
    std::size_t start = 0;
    std::size_t end = 0;
    bool selectWord = false;  // there was no selection: the word becomes the selection
    bool wholeWord = false;   // the range is exactly the word at its start
};

// The range quick replace renames, from the selection: nothing unless a word (of word
// characters) is at the selection's start; without a selection that word.
std::optional<QuickReplaceTarget> ChooseQuickReplaceTarget(std::string_view text, FindSelection selection);
// Quick replace ignores letter case and keeps to whole words as the target decided.
FindOptions QuickReplaceOptions(const QuickReplaceTarget& target);

}  // namespace editor
