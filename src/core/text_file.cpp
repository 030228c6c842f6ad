/*
 * Converts between the program's UTF-8 text and Windows-1252, UTF-16 or UTF-32 in either byte
 * order, and builds whole-file reading and writing and zero-ended memory blocks on top of that.
 * DetectByteOrderMark and ByteOrderMarkBytes find and produce the marks; EncodeText and DecodeText
 * convert whole texts, with DecodeWideUnits as the one wide decoder behind DecodeText,
 * DecodeWidePiece and FinishWideText. The piecewise decoder keeps its only state in the
 * WideTextDecoder's held bytes, so pieces must come in order and FinishWideText must close the
 * text. DecodeCharacter reads a single character by its own rules, apart from the whole-text path.
 */
#include "core/text_file.h"

#include <algorithm>
#include <array>

#include "logic/text_helpers.h"
#include "toolkit/file_io.h"

namespace core {

namespace {

constexpr char kAnsiSubstitute = '?';
constexpr std::uint32_t kHighSurrogateFirst = 0xD800;
constexpr std::uint32_t kLowSurrogateFirst = 0xDC00;
constexpr std::uint32_t kSurrogateLast = 0xDFFF;
constexpr std::uint32_t kFirstSupplementary = 0x10000;
// Two 2-byte UTF-16 units, the most bytes a high surrogate needs before it can be decoded.
constexpr std::size_t kSurrogatePairBytes = 4;

// Windows-1252 bytes 0x80..0x9F; the five bytes the code page leaves undefined map to
// the C1 control of the same number, so reading ANSI never loses a byte.
constexpr std::array<char16_t, 32> kWindows1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};
// Table index 0 is byte 0x80, so the table covers bytes 0x80 up to 0x9F.
constexpr std::uint8_t kWindows1252HighFirst = 0x80;

char32_t AnsiToCodePoint(std::uint8_t byte) {
    // Only bytes 0x80..0x9F go through the table; every other byte is the code point of the same
    // number, e.g. 0xE9 gives U+00E9.
    if (byte >= kWindows1252HighFirst && byte < kWindows1252HighFirst + kWindows1252High.size()) {
        return kWindows1252High[byte - kWindows1252HighFirst];
    }
    return byte;
}

char CodePointToAnsi(char32_t codePoint) {
    // Below 0x80 and from 0xA0 to 0xFF the code point is its own byte; anything else is searched
    // for in the table, giving 0x80 plus the index found, and a code point the table lacks becomes
    // '?'.
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF)) return static_cast<char>(codePoint);
    for (std::size_t i = 0; i < kWindows1252High.size(); ++i) {
        if (kWindows1252High[i] == codePoint) return static_cast<char>(kWindows1252HighFirst + i);
    }
    return kAnsiSubstitute;
}

bool IsUtf16(int encoding) {
    return encoding == kEncodingUtf16LE || encoding == kEncodingUtf16BE;
}
bool IsUtf32(int encoding) {
    return encoding == kEncodingUtf32LE || encoding == kEncodingUtf32BE;
}
bool IsBigEndian(int encoding) {
    return encoding == kEncodingUtf16BE || encoding == kEncodingUtf32BE;
}

// Writes the low `bytes` bytes of the unit, most significant first when bigEndian; e.g. 0xD83D
// with 2 bytes gives 3D D8 little-endian and D8 3D big-endian.
void AppendUnit(std::string& out, std::uint32_t unit, int bytes, bool bigEndian) {
    for (int i = 0; i < bytes; ++i) {
        const int shift = bigEndian ? 8 * (bytes - 1 - i) : 8 * i;
        out.push_back(static_cast<char>((unit >> shift) & 0xFF));
    }
}

// The inverse of AppendUnit; the caller must make sure `bytes` bytes are readable at `at`.
std::uint32_t ReadUnit(const std::uint8_t* at, int bytes, bool bigEndian) {
    std::uint32_t unit = 0;
    for (int i = 0; i < bytes; ++i) {
        const int shift = bigEndian ? 8 * (bytes - 1 - i) : 8 * i;
        unit |= static_cast<std::uint32_t>(at[i]) << shift;
    }
    return unit;
}

// Decodes the whole UTF-16 or UTF-32 units at the start of the bytes and returns how
// many bytes it took. Unless `final`, it stops before a unit cut short by the end of
// the bytes and before a high surrogate whose next unit is not all there yet: both
// wait for more bytes. With `final` everything is taken, a unit cut short as U+FFFD.
std::size_t DecodeWideUnits(const std::uint8_t* data, std::size_t size, std::size_t unitBytes, bool bigEndian,
                            bool final, std::string& out) {
    std::size_t at = 0;
    // Only whole units are read in the loop; a tail shorter than a unit is handled after it.
    while (at + unitBytes <= size) {
        const std::uint32_t unit = ReadUnit(data + at, static_cast<int>(unitBytes), bigEndian);
        // Surrogates pair up only in UTF-16; a UTF-32 value in the surrogate range goes straight
        // to AppendUtf8.
        if (unitBytes == 2 && IsHighSurrogate(unit)) {
            if (at + kSurrogatePairBytes <= size) {
                const std::uint32_t low = ReadUnit(data + at + 2, 2, bigEndian);
                // A high surrogate followed by a unit that is not a low one is emitted alone
                // below, and that next unit is read on its own in the following pass.
                if (IsLowSurrogate(low)) {
                    // E.g. 0xD83D then 0xDE00: 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
                    AppendUtf8(out, kFirstSupplementary + ((unit - kHighSurrogateFirst) << 10) +
                                        (low - kLowSurrogateFirst));
                    at += kSurrogatePairBytes;
                    continue;
                }
            } else if (!final) {
                // Returning `at` leaves the high surrogate and the bytes after it for the caller
                // to join with the next piece.
                return at;
            }
        }
        // A lone surrogate becomes U+FFFD (AppendUtf8 replaces surrogates).
        AppendUtf8(out, unit);
        at += unitBytes;
    }
    // Without final, up to unitBytes - 1 trailing bytes are left unconsumed for the caller to
    // hold.
    if (!final) return at;
    if (at < size) AppendUtf8(out, kReplacementCharacter);  // a unit cut short
    return size;
}

// Any code that is not UTF-32 counts as 2-byte units.
std::size_t WideUnitBytes(int encoding) {
    return IsUtf32(encoding) ? 4 : 2;
}

std::string DecodeAnsi(const std::uint8_t* data, std::size_t size) {
    std::string out;
    // Each byte gives at least one UTF-8 byte, so size is the least the result needs.
    out.reserve(size);
    for (std::size_t i = 0; i < size; ++i) AppendUtf8(out, AnsiToCodePoint(data[i]));
    return out;
}

}  // namespace

ByteOrderMark DetectByteOrderMark(const std::uint8_t* data, std::size_t size) {
    const auto startsWith = [&](std::initializer_list<std::uint8_t> mark) {
        if (size < mark.size()) return false;
        std::size_t i = 0;
        for (std::uint8_t byte : mark) {
            if (data[i++] != byte) return false;
        }
        return true;
    };
    // The UTF-32 LE mark begins with the UTF-16 LE mark FF FE, so the four-byte marks must be
    // tested first; otherwise a UTF-32 LE file would be taken as UTF-16 LE followed by two zero
    // bytes.
    if (startsWith({0xFF, 0xFE, 0x00, 0x00})) return {kEncodingUtf32LE, 4};
    if (startsWith({0x00, 0x00, 0xFE, 0xFF})) return {kEncodingUtf32BE, 4};
    if (startsWith({0xEF, 0xBB, 0xBF})) return {kEncodingUtf8, 3};
    if (startsWith({0xFF, 0xFE})) return {kEncodingUtf16LE, 2};
    if (startsWith({0xFE, 0xFF})) return {kEncodingUtf16BE, 2};
    // No mark gives length 0, so callers skip nothing.
    return {kEncodingAnsi, 0};
}

std::string ByteOrderMarkBytes(int encoding) {
    switch (encoding) {
        case kEncodingUtf8:
            return "\xEF\xBB\xBF";
        case kEncodingUtf16LE:
            return std::string("\xFF\xFE", 2);
        case kEncodingUtf16BE:
            return std::string("\xFE\xFF", 2);
        case kEncodingUtf32LE:
            // The explicit length keeps the embedded zero bytes, where the C-string constructor
            // would stop; the UTF-8 mark has none and needs no length.
            return std::string("\xFF\xFE\x00\x00", 4);
        case kEncodingUtf32BE:
            return std::string("\x00\x00\xFE\xFF", 4);
        default:
            return {};
    }
}

std::string EncodeText(std::string_view text, int encoding) {
    // UTF-8 to UTF-8 copies the bytes unchanged, invalid sequences included.
    if (encoding == kEncodingUtf8) return std::string(text);
    std::string out;
    // One unit per input byte; GetCharSize gives 0 for an unknown code, which is raised to 1.
    out.reserve(text.size() *
                static_cast<std::size_t>(GetCharSize(encoding) > 0 ? GetCharSize(encoding) : 1));
    const bool bigEndian = IsBigEndian(encoding);
    std::size_t pos = 0;
    while (pos < text.size()) {
        const char32_t codePoint = DecodeUtf8(text, pos);
        if (encoding == kEncodingAnsi) {
            out.push_back(CodePointToAnsi(codePoint));
        } else if (IsUtf16(encoding)) {
            // Characters above U+FFFF become a surrogate pair; e.g. U+1F600 has offset 0xF600,
            // giving 0xD800 + 0x3D = 0xD83D and 0xDC00 + 0x200 = 0xDE00.
            if (codePoint >= kFirstSupplementary) {
                const std::uint32_t offset = codePoint - kFirstSupplementary;
                AppendUnit(out, kHighSurrogateFirst + (offset >> 10), 2, bigEndian);
                AppendUnit(out, kLowSurrogateFirst + (offset & 0x3FF), 2, bigEndian);
            } else {
                AppendUnit(out, codePoint, 2, bigEndian);
            }
        } else if (IsUtf32(encoding)) {
            AppendUnit(out, codePoint, 4, bigEndian);
        } else {
            // A code no branch takes gives an empty string, dropping anything already encoded; an
            // empty text gives an empty string for any code.
            return {};
        }
    }
    return out;
}

std::string DecodeText(const std::uint8_t* data, std::size_t size, int encoding) {
    // Empty input returns before the encoding is checked, so any code is accepted then.
    if (size == 0) return {};
    switch (encoding) {
        case kEncodingUtf8:
            return std::string(reinterpret_cast<const char*>(data), size);
        case kEncodingAnsi:
            return DecodeAnsi(data, size);
        case kEncodingUtf16LE:
        case kEncodingUtf16BE:
        case kEncodingUtf32LE:
        case kEncodingUtf32BE: {
            std::string out;
            out.reserve(size);
            // With final set a cut-short tail becomes U+FFFD instead of being held.
            DecodeWideUnits(data, size, WideUnitBytes(encoding), IsBigEndian(encoding), true, out);
            return out;
        }
        default:
            return {};
    }
}

bool IsWideEncoding(int encoding) {
    return IsUtf16(encoding) || IsUtf32(encoding);
}

// The held bytes are decoded first, joined in a small buffer with up to kSurrogatePairBytes bytes
// of this piece; the rest of the piece is then decoded in place, and whatever stays unconsumed
// becomes the new held bytes.
void DecodeWidePiece(WideTextDecoder& decoder, const std::uint8_t* data, std::size_t size, std::string& out) {
    const std::size_t unitBytes = WideUnitBytes(decoder.encoding);
    const bool bigEndian = IsBigEndian(decoder.encoding);
    std::size_t from = 0;
    if (decoder.heldCount > 0) {
        // The held bytes and the start of this piece: with a whole pair after them,
        // decoding never stops within the held bytes unless the piece ends first.
        std::array<std::uint8_t, WideTextDecoder::kMaxHeld + kSurrogatePairBytes> joint{};
        std::copy_n(decoder.held.begin(), decoder.heldCount, joint.begin());
        // E.g. 2 held bytes and a 10-byte piece: 7 - 2 = 5 bytes are copied in, so the joint holds
        // 7.
        const std::size_t added = std::min(size, joint.size() - decoder.heldCount);
        std::copy_n(data, added, joint.begin() + static_cast<std::ptrdiff_t>(decoder.heldCount));
        const std::size_t jointSize = decoder.heldCount + added;
        const std::size_t taken = DecodeWideUnits(joint.data(), jointSize, unitBytes, bigEndian, false, out);
        // taken below heldCount means decoding stopped inside the held bytes, which happens only
        // when the piece was too short to complete them.
        if (taken < decoder.heldCount) {
            // The whole piece is in the joint: what is left of it waits for the next one.
            decoder.heldCount = jointSize - taken;
            std::copy_n(joint.begin() + static_cast<std::ptrdiff_t>(taken), decoder.heldCount,
                        decoder.held.begin());
            return;
        }
        // from counts the piece's bytes already decoded through the joint; e.g. 1 held byte and
        // taken 4 means the piece's first 3 bytes are done.
        from = taken - decoder.heldCount;
        decoder.heldCount = 0;
    }
    from += DecodeWideUnits(data + from, size - from, unitBytes, bigEndian, false, out);
    // What is left is at most unitBytes - 1, or 3 for a high surrogate with one byte of its
    // partner, which fits the kMaxHeld array.
    decoder.heldCount = size - from;
    std::copy_n(data + from, decoder.heldCount, decoder.held.begin());
}

void FinishWideText(WideTextDecoder& decoder, std::string& out) {
    // With final set the held bytes give U+FFFD for a cut-short unit or a lone high surrogate;
    // heldCount is reset so the decoder can begin a new text.
    DecodeWideUnits(decoder.held.data(), decoder.heldCount, WideUnitBytes(decoder.encoding),
                    IsBigEndian(decoder.encoding), true, out);
    decoder.heldCount = 0;
}

std::string ReadTextFile(const std::string& path, int encoding, bool* ok) {
    // ok is cleared first so every early return below leaves it false.
    if (ok) *ok = false;
    const std::optional<tk::ByteBuffer> bytes = tk::ReadWholeFile(path);
    if (!bytes) return {};
    // The mark is detected whatever encoding was asked for, and its bytes are always skipped.
    const ByteOrderMark mark = DetectByteOrderMark(bytes->data(), bytes->size());

    int readAs = encoding;
    if (encoding == kEncodingDefault) {
        switch (mark.encoding) {
            case kEncodingUtf8:
            case kEncodingAnsi:
                // A file with no mark is read as UTF-8, not as ANSI.
                readAs = kEncodingUtf8;
                break;
            case kEncodingUtf16LE:
                readAs = kEncodingUtf16LE;
                break;
            default:
                return {};  // a mark this reader does not take
        }
    } else if (encoding != kEncodingUtf8 && encoding != kEncodingAnsi && encoding != kEncodingUtf16LE) {
        return {};
    }
    if (ok) *ok = true;
    return DecodeText(bytes->data() + mark.length, bytes->size() - mark.length, readAs);
}

bool WriteTextFile(const std::string& path, std::string_view text, int encoding, bool writeMark) {
    if (encoding == kEncodingDefault) encoding = kEncodingUtf8;
    if (encoding != kEncodingUtf8 && encoding != kEncodingAnsi && encoding != kEncodingUtf16LE) return false;
    std::string bytes;
    // UTF-16 LE always gets its mark; for ANSI the mark bytes are empty, so writeMark changes
    // nothing.
    if (encoding == kEncodingUtf16LE || writeMark) bytes = ByteOrderMarkBytes(encoding);
    bytes += EncodeText(text, encoding);
    return tk::WriteFileAtomically(path, bytes);
}

std::optional<std::vector<std::uint8_t>> StringToBuffer(std::string_view text, int encoding, int extraZeros) {
    // Tested before the encoding, so an empty text with no zeros gives nothing even for an unknown
    // code.
    if (text.empty() && extraZeros <= 0) return std::nullopt;
    if (encoding == kEncodingDefault) encoding = kEncodingUtf16LE;
    if (encoding != kEncodingUtf8 && encoding != kEncodingUtf32LE && encoding != kEncodingAnsi &&
        encoding != kEncodingUtf16LE) {
        return std::nullopt;
    }
    // A negative count means one zero unit, e.g. "ab" in UTF-16 LE with -1 gives 4 text bytes plus
    // 2 zero bytes.
    if (extraZeros < 0) extraZeros = 1;
    const std::string encoded = EncodeText(text, encoding);
    std::vector<std::uint8_t> block(encoded.begin(), encoded.end());
    // Zeros are counted in units, so two extra zeros in UTF-32 LE add 8 bytes.
    block.resize(
        block.size() + static_cast<std::size_t>(extraZeros) * static_cast<std::size_t>(GetCharSize(encoding)),
        0);
    return block;
}

int GetCharSize(int encoding) {
    switch (encoding) {
        case kEncodingUtf8:
        case kEncodingAnsi:
            return 1;
        case kEncodingUtf16BE:
        case kEncodingUtf16LE:
        // -1 counts as UTF-16 LE here, as it does in StringToBuffer and DecodeCharacter.
        case kEncodingDefault:
            return 2;
        case kEncodingUtf32LE:
        case kEncodingUtf32BE:
            return 4;
        default:
            return 0;
    }
}

std::int32_t DecodeCharacter(const std::uint8_t* at, const std::uint8_t* end, int encoding,
                             const std::uint8_t** next) {
    const auto fail = [&]() {
        if (next) *next = nullptr;
        return kDecodeFailed;
    };
    const auto done = [&](std::int32_t value, const std::uint8_t* after) {
        if (next) *next = after;
        return value;
    };
    if (encoding == kEncodingDefault || encoding == 0) encoding = kEncodingUtf16LE;
    if (encoding != kEncodingAnsi && encoding != kEncodingUtf16LE && encoding != kEncodingUtf32LE &&
        encoding != kEncodingUtf8) {
        return fail();
    }
    // Both null is an empty block: the result is 0 and *next is null; only one of them null fails.
    if (!at || !end) return at == end ? done(0, at) : fail();  // an empty block may have no address
    if (at >= end) return done(0, at);
    const std::size_t left = static_cast<std::size_t>(end - at);
    constexpr std::int32_t kReplacement = static_cast<std::int32_t>(kReplacementCharacter);

    switch (encoding) {
        case kEncodingAnsi:
            // The byte value itself, without the Windows-1252 table DecodeAnsi uses; e.g. byte
            // 0x80 gives 128.
            return done(at[0], at + 1);
        case kEncodingUtf16LE: {
            // A single trailing byte gives U+FFFD, and next is end.
            if (left < 2) return done(kReplacement, end);
            const std::uint32_t unit = ReadUnit(at, 2, false);
            if (IsHighSurrogate(unit)) {
                if (left >= 4) {
                    const std::uint32_t low = ReadUnit(at + 2, 2, false);
                    if (IsLowSurrogate(low)) {
                        return done(static_cast<std::int32_t>(kFirstSupplementary +
                                                              ((unit - kHighSurrogateFirst) << 10) +
                                                              (low - kLowSurrogateFirst)),
                                    at + 4);
                    }
                }
                // A high surrogate without a low one after it consumes only its own two bytes, so
                // the following unit is read by the next call.
                return done(kReplacement, at + 2);
            }
            if (IsLowSurrogate(unit)) return done(kReplacement, at + 2);
            return done(static_cast<std::int32_t>(unit), at + 2);
        }
        case kEncodingUtf32LE: {
            if (left < 4) return done(kReplacement, end);
            const std::uint32_t value = ReadUnit(at, 4, false);
            // Values that do not fit a positive result would read as a failure.
            if (value > 0x7FFFFFFF) return done(kReplacement, at + 4);
            return done(static_cast<std::int32_t>(value), at + 4);
        }
        default:
            break;  // UTF-8 below
    }

    const std::uint8_t lead = at[0];
    if (lead < 0x80) return done(lead, at + 1);
    // A stray continuation byte gives U+FFFD and consumes one byte.
    if (IsUtf8Continuation(lead)) return done(kReplacement, at + 1);
    if (!IsUtf8Lead(lead)) return done(lead, at + 1);  // 0xF8..0xFF come back as themselves
    const int continuation = CountUtf8Continuation(lead);
    // Indexed by the continuation count 1..3, guaranteed by the IsUtf8Lead test above; index 0 is
    // never used.
    constexpr std::uint8_t kLeadMasks[] = {0, 0x1F, 0x0F, 0x07};
    std::int32_t value = lead & kLeadMasks[continuation];
    // E.g. E2 82 AC: 0xE2 & 0x0F = 2, then (2 << 6) | 0x02 = 0x82, then (0x82 << 6) | 0x2C =
    // 0x20AC, and next is at + 3.
    for (int i = 1; i <= continuation; ++i) {
        // E.g. E2 82 at the end of the block: i = 2 reaches left, so U+FFFD with next at at + 2.
        if (static_cast<std::size_t>(i) >= left || !IsUtf8Continuation(at[i]))
            return done(kReplacement, at + i);
        value = (value << 6) | (at[i] & 0x3F);
    }
    return done(value, at + continuation + 1);
}

bool IsUtf8Lead(std::uint8_t byte) {
    // 0xC0 and 0xC1 pass, so overlong two-byte forms are decoded, not rejected.
    return (byte & 0xE0) == 0xC0 || (byte & 0xF0) == 0xE0 || (byte & 0xF8) == 0xF0;
}

int CountUtf8Continuation(std::uint8_t byte) {
    if ((byte & 0xE0) == 0xC0) return 1;
    if ((byte & 0xF0) == 0xE0) return 2;
    if ((byte & 0xF8) == 0xF0) return 3;
    // 0 for ASCII, continuation bytes and 0xF8..0xFF.
    return 0;
}

bool IsUtf8Continuation(std::uint8_t byte) {
    return (byte & 0xC0) == 0x80;
}

bool IsHighSurrogate(std::uint32_t unit) {
    return unit >= kHighSurrogateFirst && unit < kLowSurrogateFirst;
}

bool IsLowSurrogate(std::uint32_t unit) {
    return unit >= kLowSurrogateFirst && unit <= kSurrogateLast;
}

}  // namespace core
