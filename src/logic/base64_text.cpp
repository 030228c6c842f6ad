/*
 * Converts between bytes and standard Base64 text. Encoding packs each 3 bytes into four 6-bit
 * digits and pads the last partial group with "=". Decoding reads digits through a 256-entry
 * lookup table and rejects malformed input by returning "".
 */
#include "logic/base64_text.h"

#include <array>
#include <cstdint>

namespace core {
namespace {

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr char kPad = '=';
constexpr int kNotInAlphabet = -1;
constexpr int kBitsPerDigit = 6;
constexpr std::size_t kDigitsPerGroup = 4;
constexpr std::size_t kBytesPerGroup = 3;

// Built at compile time: every byte maps to -1 except the alphabet's characters, which map to
// their index. This means "=" is also -1, so a pad inside the digits is rejected.
constexpr std::array<int, 256> MakeDigitValues() {
    std::array<int, 256> values{};
    for (int& v : values) v = kNotInAlphabet;
    for (std::size_t i = 0; i < kAlphabet.size(); ++i)
        values[static_cast<unsigned char>(kAlphabet[i])] = static_cast<int>(i);
    return values;
}
constexpr std::array<int, 256> kDigitValues = MakeDigitValues();

}  // namespace

std::string EncodeBase64Text(std::string_view bytes) {
    std::string out;
    // Output length is ceil(n/3)*4, so 5 bytes reserve 8 characters.
    out.reserve((bytes.size() + kBytesPerGroup - 1) / kBytesPerGroup * kDigitsPerGroup);
    std::size_t i = 0;
    for (; i + kBytesPerGroup <= bytes.size(); i += kBytesPerGroup) {
        const std::uint32_t group = static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])) << 16 |
                                    static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i + 1]))
                                        << 8 |
                                    static_cast<unsigned char>(bytes[i + 2]);
        out += kAlphabet[(group >> 18) & 0x3F];
        out += kAlphabet[(group >> 12) & 0x3F];
        out += kAlphabet[(group >> 6) & 0x3F];
        out += kAlphabet[group & 0x3F];
    }
    // One leftover byte gives two digits plus "==", two leftover bytes give three digits plus "=";
    // one byte therefore encodes as 4 characters.
    const std::size_t rest = bytes.size() - i;
    if (rest > 0) {
        std::uint32_t group = static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])) << 16;
        if (rest == 2) group |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8;
        out += kAlphabet[(group >> 18) & 0x3F];
        out += kAlphabet[(group >> 12) & 0x3F];
        out += rest == 2 ? kAlphabet[(group >> 6) & 0x3F] : kPad;
        out += kPad;
    }
    return out;
}

std::string DecodeBase64Text(std::string_view text) {
    // Up to two "=" may end the text, and only where they complete its last group.
    std::size_t padding = 0;
    while (padding < text.size() && padding < 2 && text[text.size() - 1 - padding] == kPad) ++padding;
    // Padded text must have a length that is a multiple of 4; unpadded text may end mid-group.
    if (padding > 0 && text.size() % kDigitsPerGroup != 0) return {};
    const std::string_view digits = text.substr(0, text.size() - padding);
    // One leftover digit holds only 6 bits, too few for a byte, so such a length is rejected.
    if (digits.size() % kDigitsPerGroup == 1) return {};

    std::string out;
    out.reserve(digits.size() / kDigitsPerGroup * kBytesPerGroup + kBytesPerGroup);
    std::uint32_t accumulator = 0;
    int bits = 0;
    for (char c : digits) {
        const int value = kDigitValues[static_cast<unsigned char>(c)];
        if (value == kNotInAlphabet) return {};
        // Bits above the top 8 pending ones may shift out of the 32-bit accumulator unharmed,
        // since `bits` stays below 8 after each byte is emitted. Bits still pending at the end are
        // dropped: 3 digits hold 18 bits, which give 2 bytes with 2 bits discarded.
        accumulator = (accumulator << kBitsPerDigit) | static_cast<std::uint32_t>(value);
        bits += kBitsPerDigit;
        if (bits >= 8) {
            bits -= 8;
            out += static_cast<char>((accumulator >> bits) & 0xFF);
        }
    }
    return out;
}

}  // namespace core
