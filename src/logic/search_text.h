// Searching a document's text: the matches of a find text with the find window's
// options, forwards and backwards, over the raw UTF-8 bytes of the text (the editing
// component's own buffer can be searched in place). Matches begin and end on character
// boundaries as the editing component counts them, so a match is always a selection it
// accepts.
//
// Letter case is ignored the way the rest of the program ignores it (core's folding,
// which keeps every character's byte length, so a position in the folded text is the
// same position in the text): the text is folded a block at a time and the folded
// pattern looked for in it, so a search costs time in proportion to the text, not to
// the text times the pattern. A whole-word match begins and ends where
// the character class changes (word characters, punctuation, blanks, line ends), as the
// component's own whole-word search decides.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace editor {

inline constexpr int kSearchForward = 1;
inline constexpr int kSearchBackward = -1;

struct FindOptions {
    bool matchCase = false;
    bool wholeWord = false;
    friend bool operator==(const FindOptions&, const FindOptions&) = default;
};

// A match [start, end) in byte positions.
struct TextMatch {
    std::size_t start = 0;
    std::size_t end = 0;
    friend bool operator==(const TextMatch&, const TextMatch&) = default;
};

// The find text ready for searching (lower-cased once when case is ignored).
struct SearchPattern {
    std::string text;
    FindOptions options;
};
SearchPattern PrepareSearchPattern(std::string_view findText, const FindOptions& options);

// Whether the editing component counts `pos` as the start of a character (the end of
// the text is one; a byte of a broken sequence is a character of its own).
bool IsCharacterStart(std::string_view text, std::size_t pos);
// The start of the character after the one at `pos` (the text's size at its end).
std::size_t NextCharacterStart(std::string_view text, std::size_t pos);
// Whether [start, end) begins and ends at a change of character class.
bool IsWholeWordMatch(std::string_view text, std::size_t start, std::size_t end);

// The end of the match that begins at `start`, when one does and ends at or before
// `limit`.
std::optional<std::size_t> MatchPatternAt(std::string_view text, std::size_t start,
                                          const SearchPattern& pattern, std::size_t limit);
// How much of the text a search folds at a time when case is ignored (a block after the
// first starts a pattern's length early, so no match is lost at a block's end).
inline constexpr std::size_t kSearchBlockBytes = 64 * 1024;

// Hands the matches that begin at or after `from` and end at or before `limit` to
// `visit` in order; `visit` returns where the search goes on (a match's end for matches
// that may not overlap, its start + 1 for all of them), or std::string_view::npos to stop.
void ForEachMatchForward(std::string_view text, const SearchPattern& pattern, std::size_t from,
                         std::size_t limit, const std::function<std::size_t(TextMatch)>& visit);
// Every match in [from, limit), none overlapping the one before it (Replace All's).
std::vector<TextMatch> FindAllMatches(std::string_view text, const SearchPattern& pattern, std::size_t from,
                                      std::size_t limit);
// The first match that begins at or after `from` and ends at or before `limit`.
std::optional<TextMatch> FindMatchForward(std::string_view text, const SearchPattern& pattern,
                                          std::size_t from, std::size_t limit);
// The last match that begins before `before` (it may reach beyond it).
std::optional<TextMatch> FindMatchBackward(std::string_view text, const SearchPattern& pattern,
                                           std::size_t before);

}  // namespace editor
