#include "logic/text_helpers.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstdint>
#include <cstring>

namespace core {

namespace {

constexpr char32_t kSurrogateFirst = 0xD800;
constexpr char32_t kSurrogateLast = 0xDFFF;
constexpr std::size_t kMostUtf8Bytes = 4;
constexpr unsigned char kFirstNonAscii = 0x80;

std::uint8_t ByteAt(std::string_view text, std::size_t pos) {
    return static_cast<std::uint8_t>(text[pos]);
}

bool IsContinuationByte(std::uint8_t byte) {
    return (byte & 0xC0) == 0x80;
}

// Upper-case ranges where the lower-case letter follows at a fixed distance.
struct CaseRange {
    char32_t first;
    char32_t last;
    char32_t offset;
};
constexpr CaseRange kOffsetRanges[] = {
    {0x0041, 0x005A, 0x20},                          // Basic Latin
    {0x00C0, 0x00D6, 0x20},                          // Latin-1 (U+00D7 is the multiplication sign)
    {0x00D8, 0x00DE, 0x20}, {0x0388, 0x038A, 0x25},  // Greek with tonos
    {0x038E, 0x038F, 0x3F}, {0x0391, 0x03A1, 0x20},  // Greek (U+03A2 is unassigned)
    {0x03A3, 0x03AB, 0x20}, {0x0400, 0x040F, 0x50},  // Cyrillic
    {0x0410, 0x042F, 0x20}, {0x0531, 0x0556, 0x30},  // Armenian
    {0xFF21, 0xFF3A, 0x20},                          // full-width Latin
};

// Ranges where upper and lower case alternate, the upper one on `parity`.
struct AlternatingRange {
    char32_t first;
    char32_t last;
    char32_t parity;
};
constexpr AlternatingRange kAlternatingRanges[] = {
    {0x0100, 0x012F, 0},  // Latin Extended-A (U+0130..0131 are the dotted/dotless i)
    {0x0132, 0x0137, 0}, {0x0139, 0x0148, 1}, {0x014A, 0x0177, 0},
    {0x0179, 0x017E, 1}, {0x0460, 0x0481, 0},  // Cyrillic extensions
    {0x048A, 0x04BF, 0}, {0x1E00, 0x1E95, 0},  // Latin Extended Additional
    {0x1EA0, 0x1EFF, 0},
};

// Writes the code point in UTF-8 (surrogates and values above U+10FFFF as U+FFFD) and
// returns its byte length.
std::size_t EncodeUtf8(char32_t codePoint, char (&bytes)[kMostUtf8Bytes]) {
    if (codePoint > kMaxCodePoint || (codePoint >= kSurrogateFirst && codePoint <= kSurrogateLast)) {
        codePoint = kReplacementCharacter;
    }
    if (codePoint < 0x80) {
        bytes[0] = static_cast<char>(codePoint);
        return 1;
    }
    if (codePoint < 0x800) {
        bytes[0] = static_cast<char>(0xC0 | (codePoint >> 6));
        bytes[1] = static_cast<char>(0x80 | (codePoint & 0x3F));
        return 2;
    }
    if (codePoint < 0x10000) {
        bytes[0] = static_cast<char>(0xE0 | (codePoint >> 12));
        bytes[1] = static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        bytes[2] = static_cast<char>(0x80 | (codePoint & 0x3F));
        return 3;
    }
    bytes[0] = static_cast<char>(0xF0 | (codePoint >> 18));
    bytes[1] = static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
    bytes[2] = static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    bytes[3] = static_cast<char>(0x80 | (codePoint & 0x3F));
    return 4;
}

}  // namespace

void AppendUtf8(std::string& text, char32_t codePoint) {
    char bytes[kMostUtf8Bytes];
    text.append(bytes, EncodeUtf8(codePoint, bytes));
}

char32_t DecodeUtf8(std::string_view text, std::size_t& pos) {
    if (pos >= text.size()) return 0;
    const std::uint8_t lead = ByteAt(text, pos);
    if (lead < 0x80) {
        ++pos;
        return lead;
    }
    // Well-formed sequences: the lead decides the length and the allowed range of the
    // second byte (which rules out overlong forms, surrogates and values past U+10FFFF).
    int length = 0;
    std::uint8_t secondLow = 0x80;
    std::uint8_t secondHigh = 0xBF;
    char32_t value = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0F;
        if (lead == 0xE0) secondLow = 0xA0;
        if (lead == 0xED) secondHigh = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07;
        if (lead == 0xF0) secondLow = 0x90;
        if (lead == 0xF4) secondHigh = 0x8F;
    } else {
        ++pos;
        return kReplacementCharacter;
    }
    std::size_t at = pos + 1;
    for (int i = 1; i < length; ++i, ++at) {
        const bool present = at < text.size();
        const std::uint8_t byte = present ? ByteAt(text, at) : 0;
        const bool fits =
            present && (i == 1 ? (byte >= secondLow && byte <= secondHigh) : IsContinuationByte(byte));
        if (!fits) {
            pos = at;  // the lead and the valid bytes after it make one bad character
            return kReplacementCharacter;
        }
        value = (value << 6) | (byte & 0x3F);
    }
    pos = at;
    return value;
}

std::size_t CountCodePoints(std::string_view text) {
    std::size_t count = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        DecodeUtf8(text, pos);
        ++count;
    }
    return count;
}

char32_t LowerCodePoint(char32_t codePoint) {
    if (codePoint < 0x80) {
        return (codePoint >= 'A' && codePoint <= 'Z') ? codePoint + 0x20 : codePoint;
    }
    for (const auto& range : kOffsetRanges) {
        if (codePoint >= range.first && codePoint <= range.last) return codePoint + range.offset;
    }
    for (const auto& range : kAlternatingRanges) {
        if (codePoint >= range.first && codePoint <= range.last) {
            return (codePoint % 2 == range.parity) ? codePoint + 1 : codePoint;
        }
    }
    switch (codePoint) {
        case 0x0178:
            return 0x00FF;  // Y with diaeresis
        case 0x0386:
            return 0x03AC;  // Greek Alpha with tonos
        case 0x038C:
            return 0x03CC;  // Greek Omicron with tonos
        default:
            return codePoint;
    }
}

namespace {

char LowerAsciiByte(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c;
}

// The character at `pos` (not ASCII) lower-cased into `bytes`, `pos` past it; returns
// the byte length, the same as the character's. A character without a lower case we
// fold keeps its bytes exactly, bad ones too.
std::size_t LowerCharacter(std::string_view text, std::size_t& pos, char (&bytes)[kMostUtf8Bytes]) {
    const std::size_t start = pos;
    const char32_t codePoint = DecodeUtf8(text, pos);
    const char32_t lower = LowerCodePoint(codePoint);  // U+FFFD (also for bad bytes) stays
    if (lower != codePoint) return EncodeUtf8(lower, bytes);
    text.copy(bytes, pos - start, start);
    return pos - start;
}

// The bytes of a text lower-cased (as ToLowerText makes it) one at a time, without
// making a copy.
struct LowerCasedBytes {
    std::string_view text;
    std::size_t pos = 0;  // in `text`, after the character `pending` holds
    char pending[kMostUtf8Bytes] = {};
    std::size_t pendingAt = 0;
    std::size_t pendingEnd = 0;
};
constexpr int kEndOfBytes = -1;

// The next byte, kEndOfBytes after the last one.
int NextLowerCasedByte(LowerCasedBytes& bytes) {
    if (bytes.pendingAt < bytes.pendingEnd)
        return static_cast<unsigned char>(bytes.pending[bytes.pendingAt++]);
    if (bytes.pos == bytes.text.size()) return kEndOfBytes;
    const auto byte = ByteAt(bytes.text, bytes.pos);
    if (byte < kFirstNonAscii) {
        ++bytes.pos;
        return static_cast<unsigned char>(LowerAsciiByte(static_cast<char>(byte)));
    }
    bytes.pendingEnd = LowerCharacter(bytes.text, bytes.pos, bytes.pending);
    bytes.pendingAt = 1;
    return static_cast<unsigned char>(bytes.pending[0]);
}

// Eight bytes of ASCII at a time: each byte from "A" to "Z" gets the bit of lower case.
// No byte carries into the next, as none has its top bit set.
constexpr std::uint64_t kEachByte = 0x0101010101010101ull;
constexpr std::uint64_t kTopBits = kEachByte * kFirstNonAscii;
constexpr int kTopBitToCaseBit = 2;  // 0x80 >> 2 is 'a' - 'A'
static_assert((kFirstNonAscii >> kTopBitToCaseBit) == 'a' - 'A');
std::uint64_t LowerAsciiWord(std::uint64_t word) {
    const std::uint64_t fromA = word + kEachByte * (kFirstNonAscii - 'A');
    const std::uint64_t pastZ = word + kEachByte * (kFirstNonAscii - 'Z' - 1);
    const std::uint64_t upper = fromA & ~pastZ & kTopBits;
    return word | (upper >> kTopBitToCaseBit);
}

// Compares the first `most` bytes of `a` and `b` lower-cased from `from` on, where
// both start a character and all before is equal.
int CompareLowerCasedCharacters(std::string_view a, std::string_view b, std::size_t from, std::size_t most) {
    LowerCasedBytes ca{a, from};
    LowerCasedBytes cb{b, from};
    for (std::size_t i = from; i < most; ++i) {
        const int byteA = NextLowerCasedByte(ca);
        const int byteB = NextLowerCasedByte(cb);
        if (byteA != byteB) return byteA < byteB ? -1 : 1;
        if (byteA == kEndOfBytes) break;
    }
    return 0;
}

// Compares the first `most` bytes of `a` and `b` lower-cased. Plain ASCII, the usual
// case, goes eight bytes and then one byte at a time; from the first other byte on
// (where both texts start a character, as all before it are single bytes) it goes
// through the lower-cased characters.
int CompareLowerCasedBytes(std::string_view a, std::string_view b, std::size_t most) {
    const std::size_t common = std::min({a.size(), b.size(), most});
    std::size_t i = 0;
    if constexpr (std::endian::native == std::endian::little) {
        for (; i + sizeof(std::uint64_t) <= common; i += sizeof(std::uint64_t)) {
            std::uint64_t wa = 0;
            std::uint64_t wb = 0;
            std::memcpy(&wa, a.data() + i, sizeof wa);
            std::memcpy(&wb, b.data() + i, sizeof wb);
            if (((wa | wb) & kTopBits) != 0) break;
            const std::uint64_t differ = LowerAsciiWord(wa) ^ LowerAsciiWord(wb);
            if (differ != 0) {
                i += static_cast<std::size_t>(std::countr_zero(differ)) / CHAR_BIT;
                break;
            }
        }
    }
    for (; i < common; ++i) {
        const char ca = a[i];
        const char cb = b[i];
        if (static_cast<unsigned char>(ca | cb) >= kFirstNonAscii)
            return CompareLowerCasedCharacters(a, b, i, most);
        const auto la = static_cast<unsigned char>(LowerAsciiByte(ca));
        const auto lb = static_cast<unsigned char>(LowerAsciiByte(cb));
        if (la != lb) return la < lb ? -1 : 1;
    }
    // Equal as far as both go; lower-casing keeps the lengths.
    if (i == most) return 0;
    return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

}  // namespace

std::string ToLowerText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        // ASCII, most of any text, byte by byte (what LowerCodePoint does for it).
        if (const auto byte = ByteAt(text, pos); byte < kFirstNonAscii) {
            out += static_cast<char>(LowerCodePoint(byte));
            ++pos;
            continue;
        }
        char bytes[kMostUtf8Bytes];
        out.append(bytes, LowerCharacter(text, pos, bytes));
    }
    return out;
}

int CompareLowerCased(std::string_view a, std::string_view b) {
    return CompareLowerCasedBytes(a, b, std::string_view::npos);
}

bool LowerCasedStartsWith(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && CompareLowerCasedBytes(text, prefix, prefix.size()) == 0;
}

int CompareTextNoCase(std::string_view a, std::string_view b) {
    std::size_t posA = 0;
    std::size_t posB = 0;
    while (posA < a.size() && posB < b.size()) {
        const std::size_t startA = posA;
        const std::size_t startB = posB;
        const char32_t ca = LowerCodePoint(DecodeUtf8(a, posA));
        const char32_t cb = LowerCodePoint(DecodeUtf8(b, posB));
        if (ca != cb) return ca < cb ? -1 : 1;
        // Two different invalid stretches both read as U+FFFD: order them by their bytes
        // so that only equal texts compare equal.
        const int raw = a.substr(startA, posA - startA).compare(b.substr(startB, posB - startB));
        if (ca == kReplacementCharacter && raw != 0) return raw < 0 ? -1 : 1;
    }
    if (posA < a.size()) return 1;
    if (posB < b.size()) return -1;
    return 0;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && CompareTextNoCase(a, b) == 0;
}

namespace {

bool IsAsciiText(std::string_view text) {
    for (char c : text)
        if (static_cast<unsigned char>(c) >= kFirstNonAscii) return false;
    return true;
}

// Folding keeps every ASCII byte ASCII and every other byte non-ASCII, at the same
// offset: an ASCII part matches where the text's bytes fold to it one by one, so the
// text is searched in place, without a folded copy (build output runs through here).
std::size_t FindAsciiNoCase(std::string_view text, std::string_view part, std::size_t from) {
    if (part.empty()) return from;
    if (text.size() < part.size()) return std::string::npos;
    const char first = LowerAsciiByte(part.front());
    const std::size_t last = text.size() - part.size();
    for (std::size_t at = from; at <= last; ++at) {
        if (LowerAsciiByte(text[at]) != first) continue;
        std::size_t i = 1;
        while (i < part.size() && LowerAsciiByte(text[at + i]) == LowerAsciiByte(part[i])) ++i;
        if (i == part.size()) return at;
    }
    return std::string::npos;
}

}  // namespace

std::size_t FindTextNoCase(std::string_view text, std::string_view part, std::size_t from) {
    if (from > text.size()) return std::string::npos;
    if (IsAsciiText(part)) return FindAsciiNoCase(text, part, from);
    return ToLowerText(text).find(ToLowerText(part), from);
}

std::size_t FindNthOccurrence(std::string_view text, std::string_view part, int n) {
    if (n == 0 || part.empty()) return 0;
    const std::string lowerText = ToLowerText(text);
    const std::string lowerPart = ToLowerText(part);
    std::size_t found = 0;  // 1-based position of the latest occurrence
    int count = 0;
    std::size_t from = 0;
    while (true) {
        const std::size_t at = lowerText.find(lowerPart, from);
        if (at == std::string::npos) break;
        found = at + 1;
        if (++count == n) return found;
        from = at + lowerPart.size();
    }
    return n < 0 ? found : 0;
}

std::string GetTextBetween(std::string_view text, std::string_view startMarker, std::string_view endMarker) {
    const std::string lowerText = ToLowerText(text);
    std::size_t start = 0;
    if (!startMarker.empty()) {
        const std::size_t at = lowerText.find(ToLowerText(startMarker));
        if (at == std::string::npos) return {};
        start = at + startMarker.size();
    }
    if (endMarker.empty()) return std::string(text.substr(start));
    const std::size_t end = lowerText.find(ToLowerText(endMarker), start);
    if (end == std::string::npos) return {};
    return std::string(text.substr(start, end - start));
}

std::string_view TrimBlanks(std::string_view text) {
    const auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return text;
}

std::vector<std::string> SplitText(std::string_view text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        std::size_t end = text.find(separator, start);
        parts.emplace_back(
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) return parts;
        start = end + 1;
    }
}

}  // namespace core
