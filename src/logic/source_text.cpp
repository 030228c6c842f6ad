/*
 * Byte-offset word and case helpers for raw UTF-8 text. The decoders turn any byte they cannot
 * read as UTF-8 into a one-byte code point equal to that byte. Word boundaries step over whole
 * code points in either direction until IsWordCodePoint refuses one. WordAround joins the two
 * boundary searches around one position.
 */
#include "logic/source_text.h"

#include "logic/text_helpers.h"

namespace editor {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && core::EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

// Folds only ASCII to upper case, so "_" (above every upper-case letter) sorts after the letters:
// "_a" against "B" gives 1. When one text is a prefix of the other, the shorter comes first: "ab"
// is before "abc".
int CompareIgnoringCase(std::string_view a, std::string_view b) {
    std::size_t n = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < n; ++i) {
        int ca = UpperAscii(static_cast<unsigned char>(a[i]));
        int cb = UpperAscii(static_cast<unsigned char>(b[i]));
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

bool IsWordCodePoint(char32_t cp) {
    if (cp < 0x80) return IsAsciiWordChar(static_cast<unsigned char>(cp));
    // Latin-1 punctuation and symbols, the multiplication and division signs.
    if (cp < 0xC0) return cp == 0xAA || cp == 0xB5 || cp == 0xBA;
    // These two signs sit among the Latin-1 letters but are not letters.
    if (cp == 0xD7 || cp == 0xF7) return false;
    // General punctuation, symbols, arrows, box drawing, dingbats.
    if (cp >= 0x2000 && cp <= 0x2BFF) return false;
    // CJK punctuation, full-width ASCII punctuation.
    if (cp >= 0x3000 && cp <= 0x303F) return false;
    if (cp >= 0xFF00 && cp <= 0xFF0F) return false;
    // Variation selectors, specials.
    if ((cp >= 0xFE00 && cp <= 0xFE0F) || (cp >= 0xFFF0 && cp <= 0xFFFF)) return false;
    // Emoji and pictographs.
    if (cp >= 0x1F000 && cp <= 0x1FAFF) return false;
    // Anything not ruled out above counts as a word character, including scripts without their own
    // case here.
    return true;
}

char32_t DecodeUtf8At(std::string_view text, std::size_t pos, int* length) {
    const unsigned char lead = static_cast<unsigned char>(text[pos]);
    std::size_t next = pos;
    const char32_t cp = core::DecodeUtf8(text, next);
    // The core decoder reads a bad stretch as U+FFFD; here it is one byte read as itself.
    const bool encodedReplacement = next - pos == 3 && lead == 0xEF;
    // A genuine U+FFFD in the text is three bytes led by 0xEF, so only that case keeps the decoded
    // replacement character.
    if (cp == core::kReplacementCharacter && !encodedReplacement) {
        *length = 1;
        return lead;
    }
    *length = static_cast<int>(next - pos);
    return cp;
}

// Needs pos > 0. It backs up over at most three continuation bytes to find a lead byte, then
// decodes forward from there.
char32_t DecodeUtf8Before(std::string_view text, std::size_t pos, int* length) {
    std::size_t start = pos - 1;
    // At most three continuation bytes precede the lead byte.
    while (start > 0 && pos - start < 4 && IsUtf8Continuation(static_cast<unsigned char>(text[start])))
        --start;
    int decoded = 0;
    char32_t cp = DecodeUtf8At(text, start, &decoded);
    // Stray continuation bytes, or a sequence that does not end exactly at pos, fall back to the
    // single byte before pos.
    if (start + decoded != pos) {
        *length = 1;
        return static_cast<unsigned char>(text[pos - 1]);
    }
    *length = decoded;
    return cp;
}

// A pos past the end is clamped to the size. A negative pos skips the loop and gives 0.
int WordStartPosition(std::string_view text, int pos) {
    if (pos > static_cast<int>(text.size())) pos = static_cast<int>(text.size());
    while (pos > 0) {
        int length = 0;
        char32_t cp = DecodeUtf8Before(text, static_cast<std::size_t>(pos), &length);
        if (!IsWordCodePoint(cp)) break;
        pos -= length;
    }
    return pos < 0 ? 0 : pos;
}

int WordEndPosition(std::string_view text, int pos) {
    if (pos < 0) pos = 0;
    int size = static_cast<int>(text.size());
    while (pos < size) {
        int length = 0;
        char32_t cp = DecodeUtf8At(text, static_cast<std::size_t>(pos), &length);
        if (!IsWordCodePoint(cp)) break;
        pos += length;
    }
    return pos;
}

// For "ab cd" at 2, the start walks back to 0 and the end stays at 2 (a blank), giving "ab".
// Between two non-word characters, start equals end and the result is empty.
std::string_view WordAround(std::string_view text, int pos) {
    if (pos < 0 || pos > static_cast<int>(text.size())) return {};
    int start = WordStartPosition(text, pos);
    int end = WordEndPosition(text, pos);
    if (start >= end) return {};
    return text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start));
}

}  // namespace editor
