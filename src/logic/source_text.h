// Small byte-level helpers shared by the lexer, the outline parser, completion and
// case correction. Text is the document's raw UTF-8; positions are byte offsets.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace editor {

inline constexpr char kBlank = ' ';
inline constexpr char kTab = '\t';
inline constexpr char kCR = '\r';
inline constexpr char kLF = '\n';

constexpr bool IsAsciiLetter(unsigned char c) {
    return (c | 0x20) >= 'a' && (c | 0x20) <= 'z';
}
constexpr bool IsAsciiDigit(unsigned char c) {
    return c >= '0' && c <= '9';
}
constexpr bool IsAsciiWordChar(unsigned char c) {
    return IsAsciiLetter(c) || IsAsciiDigit(c) || c == '_';
}
constexpr bool IsLineEnd(unsigned char c) {
    return c == kCR || c == kLF;
}
constexpr unsigned char LowerAscii(unsigned char c) {
    return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c;
}
constexpr unsigned char UpperAscii(unsigned char c) {
    return (c >= 'a' && c <= 'z') ? c - ('a' - 'A') : c;
}

// Letter case is compared and folded with the core helpers (core::EqualsNoCase,
// core::ToLowerText). This prefix test is their composition for the parser's markers.
bool StartsWithNoCase(std::string_view text, std::string_view prefix);
// Order ignoring letter case, folding ASCII to upper case as the editing component's
// auto-completion search does, so a list sorted by it is found by that search. (The
// core comparison folds to lower case, which puts "_" before the letters instead of
// after them: a list in that order would not be found by the component's search.)
int CompareIgnoringCase(std::string_view a, std::string_view b);
inline bool LessIgnoringCase(std::string_view a, std::string_view b) {
    return CompareIgnoringCase(a, b) < 0;
}

// Word characters of the editing component's word boundaries: ASCII letters, digits,
// "_" and the letters and digits beyond ASCII. Symbols, punctuation, spaces and
// emoji beyond ASCII are not word characters.
bool IsWordCodePoint(char32_t cp);
// Decodes the code point starting at `pos` (core::DecodeUtf8); `length` receives its
// byte length. An invalid byte reads as itself with length 1, as the editing component
// counts it as one word character.
char32_t DecodeUtf8At(std::string_view text, std::size_t pos, int* length);
// The code point ending just before `pos` and its byte length.
char32_t DecodeUtf8Before(std::string_view text, std::size_t pos, int* length);
inline bool IsUtf8Continuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}
// Bytes of a code point in UTF-8.
constexpr int Utf8Length(char32_t cp) {
    return cp < 0x80 ? 1 : cp < 0x800 ? 2 : cp < 0x10000 ? 3 : 4;
}

// Word boundaries as the editing component gives them for "only word characters":
// the start of the run of word characters that ends at `pos`, and the end of the run
// that starts at `pos`.
int WordStartPosition(std::string_view text, int pos);
int WordEndPosition(std::string_view text, int pos);
// The word around `pos` ("" when none), as the editor's word accessor returns it.
std::string_view WordAround(std::string_view text, int pos);

// Lookups keyed by std::string that accept a string_view without allocating.
struct TransparentStringHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};

}  // namespace editor
