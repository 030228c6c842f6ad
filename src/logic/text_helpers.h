// Shared text helpers: the one case-insensitive comparison the whole program uses,
// lower-casing, UTF-8 code points, and searches that ignore letter case.
//
// Text is UTF-8. Letter case is folded for ASCII and for the common letters of the
// Latin, Greek, Cyrillic and Armenian alphabets and the full-width Latin letters; the
// folding never changes a character's byte length, so a position found in the
// lower-cased text is the same position in the original. Bytes that are not valid
// UTF-8 are left as they are.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace core {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;
inline constexpr char32_t kMaxCodePoint = 0x10FFFF;

// --- UTF-8 code points ---

// Appends the code point in UTF-8; surrogates and values above U+10FFFF are written
// as U+FFFD.
void AppendUtf8(std::string& text, char32_t codePoint);
// Decodes one well-formed UTF-8 character at `pos` and advances `pos` past it. A byte
// that cannot start a character, or a sequence cut short (also an overlong form, an
// encoded surrogate or a value above U+10FFFF), gives U+FFFD and advances past the
// longest valid beginning of it, at least one byte. At the end of the text: 0, `pos`
// unchanged.
char32_t DecodeUtf8(std::string_view text, std::size_t& pos);
// Number of code points; each invalid stretch counts as one (as DecodeUtf8 reads it).
std::size_t CountCodePoints(std::string_view text);

// --- Letter case ---

// Lower case of one code point (unchanged when it has none we fold).
char32_t LowerCodePoint(char32_t codePoint);
// The text lower-cased; same byte length as the input.
std::string ToLowerText(std::string_view text);
// The order of ToLowerText(a) and ToLowerText(b) byte by byte (< 0, 0 or > 0), found
// without making them. For valid UTF-8 it is CompareTextNoCase's order.
int CompareLowerCased(std::string_view a, std::string_view b);
// Whether ToLowerText(text) starts with ToLowerText(prefix), found without making them.
bool LowerCasedStartsWith(std::string_view text, std::string_view prefix);
// Compares ignoring letter case: < 0, 0 or > 0, ordered by lower-cased code points.
int CompareTextNoCase(std::string_view a, std::string_view b);
bool EqualsNoCase(std::string_view a, std::string_view b);
// Byte offset of the first occurrence of `part` at or after `from`, ignoring letter
// case; std::string::npos when there is none. An empty part is found at `from`.
std::size_t FindTextNoCase(std::string_view text, std::string_view part, std::size_t from = 0);

// --- Searches ---

// 1-based byte position of the n-th occurrence of part in text, ignoring case, the
// search going on after each found part (occurrences never overlap); n below 0 gives
// the last occurrence; 0 when there are fewer occurrences, for n = 0 and for an empty
// part.
std::size_t FindNthOccurrence(std::string_view text, std::string_view part, int n);
// The text between the first start marker and the next end marker after it, searched
// ignoring case and cut from the text as given. An empty start marker starts at the
// beginning, an empty end marker takes the rest; a marker that is not found gives "".
std::string GetTextBetween(std::string_view text, std::string_view startMarker, std::string_view endMarker);

// The text without blanks and tabs at both ends.
std::string_view TrimBlanks(std::string_view text);

// The value when 0 <= value < count, else the default.
constexpr int ClampIndex(int value, int count, int defaultValue) {
    return (value >= 0 && value < count) ? value : defaultValue;
}
constexpr int GetMax(int a, int b) {
    return a > b ? a : b;
}

// The parts of the text between separators, empty parts included ("a||b" gives three).
std::vector<std::string> SplitText(std::string_view text, char separator);

}  // namespace core
