/*
 * Parses and writes colour texts and keeps the list of recent colours. Parsing first strips
 * blanks, then chooses by the leading characters: "#" gives red-first digits that are swapped into
 * memory order, "$" and "0x" give digits already in memory order, and "rgb(" gives three decimal
 * channels. SwapRedBlue exchanges the lowest and third bytes and undoes itself, which lets
 * FormatColor write red first. The style words map to and from the kStyle bits.
 */
#include "logic/colors.h"

#include <cstdint>

namespace core {
namespace {

constexpr int kRedShift = 0;
constexpr int kGreenShift = 8;
constexpr int kBlueShift = 16;
constexpr int kChannelMax = 255;
constexpr std::size_t kLongHexDigits = 6;
constexpr std::size_t kShortHexDigits = 3;

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

char Lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string WithoutBlanks(std::string_view text) {
    std::string out;
    for (char c : text)
        if (c != ' ' && c != '\t') out += c;
    return out;
}

// The whole text as a hexadecimal number of at most six digits, or kNoColor.
int ParseHexValue(std::string_view digits) {
    // With six digits at most, the value stays within 0xFFFFFF, so it cannot overflow and is never
    // negative. A bare "$" is empty here and gives kNoColor.
    if (digits.empty() || digits.size() > kLongHexDigits) return kNoColor;
    int value = 0;
    for (char c : digits) {
        int d = HexDigit(c);
        if (d < 0) return kNoColor;
        value = value * 16 + d;
    }
    return value;
}

// One decimal channel 0..255, or -1.
int ParseChannel(std::string_view digits) {
    // Three digits at most keep the value at or below 999 before the range check: "256" gives -1
    // and "007" gives 7.
    if (digits.empty() || digits.size() > 3) return -1;
    int value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return -1;
        value = value * 10 + (c - '0');
    }
    return value <= kChannelMax ? value : -1;
}

int MakeColor(int red, int green, int blue) {
    // Red lands in the lowest byte: (255, 128, 0) gives 0x0080FF.
    return (red << kRedShift) | (green << kGreenShift) | (blue << kBlueShift);
}

int ParseRgbFunction(std::string_view inner) {
    int channels[3];
    for (int i = 0; i < 3; ++i) {
        std::size_t comma = inner.find(',');
        // The first two channels must be followed by a comma and the last must not. "1,2" fails at
        // i = 1, and "1,2,3,4" fails at i = 2.
        if ((i < 2) != (comma != std::string_view::npos)) return kNoColor;
        std::string_view part = i < 2 ? inner.substr(0, comma) : inner;
        channels[i] = ParseChannel(part);
        if (channels[i] < 0) return kNoColor;
        if (i < 2) inner.remove_prefix(comma + 1);
    }
    return MakeColor(channels[0], channels[1], channels[2]);
}

int ParseHashColor(std::string_view digits) {
    if (digits.size() == kShortHexDigits) {
        int d[3];
        for (int i = 0; i < 3; ++i) {
            d[i] = HexDigit(digits[i]);
            if (d[i] < 0) return kNoColor;
        }
        // Each short digit is doubled by multiplying by 17: "#F80" gives red FF, green 88 and blue
        // 00.
        return MakeColor(d[0] * 17, d[1] * 17, d[2] * 17);
    }
    if (digits.size() != kLongHexDigits) return kNoColor;
    int rgb = ParseHexValue(digits);
    // The six digits are read as 0xRRGGBB and then swapped: "#FF8000" gives 0x0080FF.
    return rgb < 0 ? kNoColor : SwapRedBlue(rgb);
}

}  // namespace

int ParseColor(std::string_view text) {
    const std::string t = WithoutBlanks(text);
    std::string_view v = t;
    if (v.empty()) return kNoColor;
    if (v[0] == '#') return ParseHashColor(v.substr(1));
    if (v[0] == '$') return ParseHexValue(v.substr(1));
    // "0x" with no digits after it falls through and yields kNoColor.
    if (v.size() > 2 && v[0] == '0' && Lower(v[1]) == 'x') return ParseHexValue(v.substr(2));
    std::string lower;
    for (char c : v) lower += Lower(c);
    // Lower-casing accepts "RGB(", and the substring drops "rgb(" and the closing ")".
    if (lower.rfind("rgb(", 0) == 0 && lower.back() == ')')
        return ParseRgbFunction(std::string_view(lower).substr(4, lower.size() - 5));
    return kNoColor;
}

std::string FormatColor(int color) {
    static const char kDigits[] = "0123456789ABCDEF";
    // The mask keeps 24 bits, so kNoColor (-1) is written as "#FFFFFF".
    const std::uint32_t rgb = static_cast<std::uint32_t>(SwapRedBlue(color)) & kColorMask;
    std::string out = "#";
    for (int shift = 20; shift >= 0; shift -= 4) out += kDigits[(rgb >> shift) & 0xF];
    return out;
}

int SwapRedBlue(int color) {
    const std::uint32_t c = static_cast<std::uint32_t>(color);
    const std::uint32_t swapped =
        (c & 0xFF00FF00u) | ((c & 0xFFu) << kBlueShift) | ((c >> kBlueShift) & 0xFFu);
    return static_cast<int>(swapped);
}

int BlendColors(int a, int b, double factor) {
    int out = 0;
    for (int shift : {kRedShift, kGreenShift, kBlueShift}) {
        const int ca = (a >> shift) & 0xFF;
        const int cb = (b >> shift) & 0xFF;
        // The cast truncates toward zero: with factor 0.5, a channel going from 0 to 255 gives
        // 127.
        const int mixed = ca + static_cast<int>((cb - ca) * factor);
        out |= (mixed & 0xFF) << shift;
    }
    return out;
}

int ParseStyleWords(std::string_view text) {
    // The commas pad the text, and the search matches substrings, so "under" and "underline" both
    // set the underline bit and "normal" sets none.
    std::string t = ",";
    for (char c : WithoutBlanks(text)) t += Lower(c);
    t += ",";
    int bits = 0;
    if (t.find("bold") != std::string::npos) bits |= kStyleBold;
    if (t.find("italic") != std::string::npos) bits |= kStyleItalic;
    if (t.find("under") != std::string::npos) bits |= kStyleUnderline;
    if (t.find("strike") != std::string::npos) bits |= kStyleStrikeout;
    return bits;
}

std::string FormatStyleWords(int bits) {
    struct Word {
        int bit;
        const char* text;
    };
    static constexpr Word kWords[] = {{kStyleBold, "bold"},
                                      {kStyleItalic, "italic"},
                                      {kStyleUnderline, "underline"},
                                      {kStyleStrikeout, "strikeout"}};
    std::string out;
    for (const Word& w : kWords) {
        if (!(bits & w.bit)) continue;
        if (!out.empty()) out += ',';
        out += w.text;
    }
    // An empty result is written as "normal", which ParseStyleWords reads back as no bits.
    return out.empty() ? "normal" : out;
}

void EnsureRecentColors(std::span<int> slots) {
    constexpr int kGreyStep = 0x11;
    if (slots.empty() || slots[0] != kNoColor) return;
    for (std::size_t k = 0; k < slots.size(); ++k) {
        // Slot 3 becomes 0x333333. Past slot 15 the grey wraps: slot 16 gives 0x10.
        const int grey = (static_cast<int>(k) * kGreyStep) & kChannelMax;
        slots[k] = grey << kRedShift | grey << kGreenShift | grey << kBlueShift;
    }
}

void RememberRecentColor(std::span<int> slots, int color, bool keepPlace) {
    if (slots.empty()) return;
    std::size_t place = 0;
    while (place < slots.size() && slots[place] != color) ++place;
    // A colour already in slot 0, or any colour already in the list when keepPlace is set, changes
    // nothing.
    if (place < slots.size() && (place == 0 || keepPlace)) return;
    // An absent colour pushes out the last slot: for [A,B,C,D], E gives [E,A,B,C], and moving C up
    // gives [C,A,B,D].
    if (place == slots.size()) place = slots.size() - 1;
    for (std::size_t k = place; k > 0; --k) slots[k] = slots[k - 1];
    slots[0] = color;
}

}  // namespace core
