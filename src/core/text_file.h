// Whole text files in a chosen encoding with byte-order marks, texts turned into memory
// blocks in an encoding (for system calls that take zero-separated lists), and single
// characters decoded from memory.
//
// Inside the program text is UTF-8. Reading and writing UTF-8 keeps the bytes as they
// are (NUL bytes and invalid sequences survive a round trip). Converting to or from
// another encoding is deterministic: an invalid UTF-8 stretch and a lone UTF-16
// surrogate each become U+FFFD, and a character ANSI cannot hold becomes "?".
// "ANSI" is Windows-1252.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace core {

// Encoding codes, shared by every caller.
inline constexpr int kEncodingDefault = -1;
inline constexpr int kEncodingUtf8 = 2;
inline constexpr int kEncodingUtf16BE = 4;
inline constexpr int kEncodingUtf32LE = 5;
inline constexpr int kEncodingUtf32BE = 6;
inline constexpr int kEncodingAnsi = 24;
inline constexpr int kEncodingUtf16LE = 25;

// The encoding a byte-order mark at the start of the bytes names (four-byte marks are
// tested first) and its length; ANSI with length 0 when there is no mark.
struct ByteOrderMark {
    int encoding = kEncodingAnsi;
    std::size_t length = 0;
};
ByteOrderMark DetectByteOrderMark(const std::uint8_t* data, std::size_t size);
// The mark's bytes for an encoding ("" for ANSI and unknown codes).
std::string ByteOrderMarkBytes(int encoding);

// The whole file as text. The byte-order mark is always consumed. Encodings 2, 24 and
// 25 read the rest in that encoding whatever the mark said; -1 reads by the mark
// (UTF-8 mark or none: UTF-8; UTF-16 LE mark: UTF-16 LE; any other mark: nothing).
// A file that cannot be read, an unsupported encoding or mark give "" and set *ok to
// false; otherwise *ok is true.
std::string ReadTextFile(const std::string& path, int encoding = kEncodingDefault, bool* ok = nullptr);
// Writes the text in encoding 2, 24 or 25 (-1 means 2) through the checked writer;
// the mark is written for 25 always and for UTF-8 when `writeMark` is set; no line end
// is added. False for another encoding or when the file could not be written.
bool WriteTextFile(const std::string& path, std::string_view text, int encoding = kEncodingDefault,
                   bool writeMark = false);

// The text in encoding 2, 5, 24 or 25 (-1 means 25) followed by `extraZeros` zero
// units of the encoding's unit size (a value below 0 counts as 1). Nothing for another
// encoding or for an empty text with no zeros asked.
std::optional<std::vector<std::uint8_t>> StringToBuffer(std::string_view text, int encoding, int extraZeros);

// The text converted from UTF-8 to an encoding (2, 4, 5, 6, 24, 25), and back.
std::string EncodeText(std::string_view text, int encoding);
std::string DecodeText(const std::uint8_t* data, std::size_t size, int encoding);

// UTF-16 or UTF-32, either byte order.
bool IsWideEncoding(int encoding);

// Wide text (UTF-16 or UTF-32, either byte order) decoded as it comes in pieces of any
// size: a unit or a surrogate pair cut by the border between two pieces waits for the
// next one. All pieces, then FinishWideText, give what DecodeText gives for the
// bytes at once.
struct WideTextDecoder {
    static constexpr std::size_t kMaxHeld = 3;  // a surrogate pair less its last byte, at most
    int encoding = kEncodingUtf16LE;
    std::array<std::uint8_t, kMaxHeld> held{};
    std::size_t heldCount = 0;
};
// Appends the text of the whole units in the piece (and in the bytes held before it).
void DecodeWidePiece(WideTextDecoder& decoder, const std::uint8_t* data, std::size_t size, std::string& out);
// Appends what the held bytes give at the end of the text (U+FFFD for a unit cut short).
void FinishWideText(WideTextDecoder& decoder, std::string& out);

// Bytes per unit: 1 for 2 and 24, 2 for 4, 25 and -1, 4 for 5 and 6, else 0.
int GetCharSize(int encoding);

inline constexpr int kDecodeFailed = -1;
// Reads one character at `at`, never at or past `end`. Encoding -1 and 0 count as 25.
// The next position is `at` plus the bytes consumed (`at` itself at the end of the
// buffer, where the result is 0), nullptr when the result is negative (an encoding
// other than 2, 5, 24, 25). A unit cut short by `end` gives U+FFFD and consumes what is
// left. UTF-8 as the toolkit reads it: overlong forms are not rejected; a missing
// continuation byte gives U+FFFD with the bytes before it consumed; 0xF8..0xFF come
// back as themselves.
std::int32_t DecodeCharacter(const std::uint8_t* at, const std::uint8_t* end, int encoding,
                             const std::uint8_t** next);

bool IsUtf8Lead(std::uint8_t byte);            // 110xxxxx, 1110xxxx, 11110xxx
int CountUtf8Continuation(std::uint8_t byte);  // 1, 2, 3 for those leads, else 0
bool IsUtf8Continuation(std::uint8_t byte);    // 10xxxxxx
bool IsHighSurrogate(std::uint32_t unit);      // 0xD800..0xDBFF
bool IsLowSurrogate(std::uint32_t unit);       // 0xDC00..0xDFFF

}  // namespace core
