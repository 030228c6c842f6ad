/*
 * Checks the text-encoding layer in core: byte order mark detection, reading a file in a chosen
 * encoding into UTF-8 text, writing UTF-8 text back out with or without a mark, turning text into
 * zero-terminated buffers, decoding one character at a time, and decoding wide text handed over in
 * pieces. The TextFile fixture gives each test a fresh folder made with mkdtemp and removed
 * afterwards. Its Put and Get move raw bytes in and out of that folder, so the code under test
 * sees exactly the bytes a case lists. Most tests are case tables run in a loop, with each failure
 * tagged by the case name or its bytes. Encodings are plain ints: the case names pair 2 with
 * UTF-8, 24 with ANSI, 25 with UTF-16 LE, 4 and 6 with the big-endian forms and 5 with UTF-32,
 * while -1 asks for each function's own default.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/text_file.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Copies the string's chars into unsigned bytes, embedded NULs included, for the functions that
// take uint8_t pointers.
Bytes ToBytes(const std::string& text) {
    return Bytes(text.begin(), text.end());
}
// Builds test data from byte values, so NULs and high bytes can sit next to letters without hex
// escapes swallowing the following characters.
std::string B(std::initializer_list<int> bytes) {
    std::string out;
    for (int b : bytes) out.push_back(static_cast<char>(b));
    return out;
}

// Each test gets its own temporary folder, so cases that reuse one file name only ever overwrite
// their own earlier output.
class TextFile : public ::testing::Test {
  protected:
    // mkdtemp replaces the XXXXXX in place inside pattern's buffer, so pattern then holds the
    // created folder's path. The ASSERT ends the test when the folder cannot be made. The trailing
    // slash lets file names be appended directly.
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "vostrel-textfile-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern + "/";
    }
    // The error_code overload keeps a failed cleanup from throwing out of TearDown.
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
    // Binary mode stops newline translation, so CRLF cases reach the file unchanged. The unnamed
    // ofstream is closed at the end of the statement, before the path is returned and read by the
    // code under test.
    std::string Put(const std::string& bytes, const std::string& name = "file.txt") {
        std::ofstream(folder + name, std::ios::binary) << bytes;
        return folder + name;
    }
    // Reads the whole file back byte for byte; an unopenable path gives an empty string.
    std::string Get(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::string folder;
};

// The UTF-32 LE mark starts with the UTF-16 LE mark, so detection has to try the four-byte marks
// before the two-byte ones. A cut-short UTF-8 mark, plain text and empty input all give ANSI with
// a mark length of 0.
TEST(TextEncoding, DetectsByteOrderMarksLongestFirst) {
    struct Case {
        std::string bytes;
        int encoding;
        std::size_t length;
    } cases[] = {
        {B({0xEF, 0xBB, 0xBF, 'a'}), core::kEncodingUtf8, 3},
        {B({0xFF, 0xFE, 'a', 0}), core::kEncodingUtf16LE, 2},
        {B({0xFE, 0xFF, 0, 'a'}), core::kEncodingUtf16BE, 2},
        {B({0xFF, 0xFE, 0, 0}), core::kEncodingUtf32LE, 4},  // not UTF-16
        {B({0, 0, 0xFE, 0xFF}), core::kEncodingUtf32BE, 4},
        {B({0xEF, 0xBB}), core::kEncodingAnsi, 0},
        {"plain", core::kEncodingAnsi, 0},
        {"", core::kEncodingAnsi, 0},
    };
    for (const auto& c : cases) {
        const Bytes bytes = ToBytes(c.bytes);
        // For the empty case the vector's data() may be null; the size of 0 is what must keep the
        // function from reading.
        const core::ByteOrderMark mark = core::DetectByteOrderMark(bytes.data(), bytes.size());
        EXPECT_EQ(mark.encoding, c.encoding) << testing::PrintToString(c.bytes);
        EXPECT_EQ(mark.length, c.length) << testing::PrintToString(c.bytes);
    }
}

// With the default of -1, a UTF-16 LE mark is decoded and UTF-8 is read with or without its mark,
// while big-endian and UTF-32 marks give empty text and failure. An explicit encoding wins over
// the mark, but a recognised mark is still dropped: UTF-8 over FF FE yields just 'a' and NUL.
// UTF-8 is passed through byte for byte, bad bytes included. ANSI maps 0x80 to the euro sign and
// the undefined 0x81 to U+0081. Broken UTF-16 becomes U+FFFD, one per lone surrogate or odd last
// byte.
TEST_F(TextFile, ReadsByEncodingAndMark) {
    const std::string bom8 = B({0xEF, 0xBB, 0xBF});
    const std::string bom16 = B({0xFF, 0xFE});
    struct Case {
        const char* name;
        std::string bytes;
        int encoding;
        std::string text;
        bool ok;
    } cases[] = {
        {"default, UTF-16 LE mark", bom16 + B({'a', 0, 0xAC, 0x20}), -1, "a\xE2\x82\xAC", true},
        {"default, UTF-16 BE mark", B({0xFE, 0xFF, 0, 'a'}), -1, "", false},
        {"default, UTF-32 LE mark", B({0xFF, 0xFE, 0, 0, 'a', 0, 0, 0}), -1, "", false},
        {"default, UTF-32 BE mark", B({0, 0, 0xFE, 0xFF, 0, 0, 0, 'a'}), -1, "", false},
        {"default, no mark reads UTF-8", "h\xC3\xA9\r\nx", -1, "h\xC3\xA9\r\nx", true},
        {"default, UTF-8 mark", bom8 + "abc", -1, "abc", true},
        {"UTF-8 drops the mark", bom8 + "abc", 2, "abc", true},
        {"UTF-8 keeps bad bytes and NULs", B({'a', 0xFF, 0, 'b', 0xE2, 0x82}), 2,
         B({'a', 0xFF, 0, 'b', 0xE2, 0x82}), true},
        {"UTF-8 over a UTF-16 mark", bom16 + B({'a', 0}), 2, B({'a', 0}), true},
        {"ANSI is Windows-1252", B({0x80, 0xE9, 0x81, 'z'}), 24, "\xE2\x82\xAC\xC3\xA9\xC2\x81z", true},
        {"ANSI after a UTF-8 mark", bom8 + B({0xE9}), 24, "\xC3\xA9", true},
        {"UTF-16 LE without mark", B({'a', 0, 'b', 0}), 25, "ab", true},
        {"UTF-16 LE pair", bom16 + B({0x3D, 0xD8, 0x00, 0xDE}), 25, "\xF0\x9F\x98\x80", true},
        {"UTF-16 LE lone high surrogate", bom16 + B({0x00, 0xD8, 'a', 0}), 25,
         "\xEF\xBF\xBD"
         "a",
         true},
        {"UTF-16 LE lone low surrogate", bom16 + B({0x00, 0xDC}), 25, "\xEF\xBF\xBD", true},
        {"UTF-16 LE high surrogate at the end", bom16 + B({'a', 0, 0x00, 0xD8}), 25, "a\xEF\xBF\xBD", true},
        {"UTF-16 LE odd last byte", bom16 + B({'a', 0, 'b'}), 25, "a\xEF\xBF\xBD", true},
        {"UTF-16 BE is not read", B({0, 'a'}), 4, "", false},
        {"UTF-32 is not read", B({'a', 0, 0, 0}), 5, "", false},
        {"empty file", "", -1, "", true},
    };
    // Every case writes the same file.txt, so each read sees only that case's bytes.
    for (const auto& c : cases) {
        const std::string path = Put(c.bytes);
        // Seeding ok with the opposite of the expected value proves ReadTextFile sets it, rather
        // than leaving it as it was.
        bool ok = !c.ok;
        EXPECT_EQ(core::ReadTextFile(path, c.encoding, &ok), c.text) << c.name;
        EXPECT_EQ(ok, c.ok) << c.name;
    }
}

// A missing file and a folder both give empty text with ok set false. The last call passes only a
// path, so the encoding and ok arguments can be left out.
TEST_F(TextFile, MissingFileGivesEmptyTextAndFailure) {
    bool ok = true;
    EXPECT_EQ(core::ReadTextFile(folder + "missing.txt", -1, &ok), "");
    EXPECT_FALSE(ok);
    EXPECT_EQ(core::ReadTextFile(folder, 2, &ok), "");  // a folder is no text file
    EXPECT_FALSE(ok);
    EXPECT_EQ(core::ReadTextFile(""), "");
}

// UTF-16 LE output always begins with FF FE, whatever mark asks for. Each bad UTF-8 byte becomes
// U+FFFD, so the three-byte encoded surrogate yields three of them. ANSI never writes a mark. For
// ANSI, é and the euro sign map to E9 and 80, and each character it cannot hold becomes one '?'.
// U+0081 and U+009D go back to the single bytes 81 and 9D, matching how they are read.
TEST_F(TextFile, WritesInEncodingWithMarks) {
    struct Case {
        const char* name;
        std::string text;
        int encoding;
        bool mark;
        std::string bytes;
    } cases[] = {
        {"UTF-16 LE always has its mark", "a\xE2\x82\xAC", 25, false, B({0xFF, 0xFE, 'a', 0, 0xAC, 0x20})},
        {"UTF-16 LE pair", "\xF0\x9F\x98\x80", 25, false, B({0xFF, 0xFE, 0x3D, 0xD8, 0x00, 0xDE})},
        {"UTF-16 LE bad UTF-8", "a\xFF", 25, false, B({0xFF, 0xFE, 'a', 0, 0xFD, 0xFF})},
        // Each byte of an encoded surrogate is a bad stretch of its own.
        {"UTF-16 LE encoded surrogate", "\xED\xA0\x80", 25, false,
         B({0xFF, 0xFE, 0xFD, 0xFF, 0xFD, 0xFF, 0xFD, 0xFF})},
        {"UTF-8 without mark", "a\r\n", 2, false, "a\r\n"},
        {"UTF-8 with mark", "a", 2, true, B({0xEF, 0xBB, 0xBF, 'a'})},
        {"default is UTF-8", "a", -1, true, B({0xEF, 0xBB, 0xBF, 'a'})},
        {"UTF-8 keeps bad bytes and NULs", B({'a', 0xFF, 0}), 2, false, B({'a', 0xFF, 0})},
        {"ANSI has no mark; unknown characters become ?", "\xC3\xA9\xE2\x82\xAC\xCE\xA9\xFF", 24, true,
         B({0xE9, 0x80, '?', '?'})},
        {"ANSI keeps the undefined bytes", "\xC2\x81\xC2\x9D", 24, false, B({0x81, 0x9D})},
        {"empty text", "", 2, false, ""},
    };
    // All cases write out.txt, so each write must fully replace the previous case's content for
    // the comparison to hold.
    for (const auto& c : cases) {
        const std::string path = folder + "out.txt";
        EXPECT_TRUE(core::WriteTextFile(path, c.text, c.encoding, c.mark)) << c.name;
        EXPECT_EQ(Get(path), c.bytes) << c.name;
    }
}

// None of the refused encodings leaves a file behind. A missing parent folder is not created.
// Overwriting a longer file truncates it rather than leaving its tail.
TEST_F(TextFile, RefusesOtherEncodingsAndUnwritablePaths) {
    for (int encoding : {4, 5, 6, 0, 99}) {
        EXPECT_FALSE(core::WriteTextFile(folder + "no.txt", "a", encoding)) << encoding;
    }
    EXPECT_FALSE(fs::exists(folder + "no.txt"));
    EXPECT_FALSE(core::WriteTextFile(folder + "missing/x.txt", "a", 2));

    const std::string path = Put("old content that is longer");
    EXPECT_TRUE(core::WriteTextFile(path, "new", 2));
    EXPECT_EQ(Get(path), "new");
}

// Every writable encoding, with and without a mark, reads back to the same text when its encoding
// is given. The default read is skipped for ANSI: that output has no mark, so -1 would take it as
// UTF-8 and hand back the raw E9 and 80 bytes instead of the text.
TEST_F(TextFile, RoundTripsEachWritableEncoding) {
    // Mixes é, the euro sign, CRLF and a bare LF, so line endings are shown to pass through each
    // encoding unchanged.
    const std::string text = "Caf\xC3\xA9 \xE2\x82\xAC 1\r\n2\n";
    for (int encoding : {2, 24, 25}) {
        for (bool mark : {false, true}) {
            const std::string path = folder + "round.txt";
            ASSERT_TRUE(core::WriteTextFile(path, text, encoding, mark));
            bool ok = false;
            EXPECT_EQ(core::ReadTextFile(path, encoding, &ok), text) << encoding << " " << mark;
            EXPECT_TRUE(ok);
            if (encoding != 24) {
                EXPECT_EQ(core::ReadTextFile(path, -1), text) << encoding << " " << mark;
            }
        }
    }
}

// The zeros argument appends that many zero units of the target's unit size: 2 for UTF-16 gives
// four zero bytes after "ab". A negative count gives one zero when there is text, but with empty
// text it gives no buffer, as does a count of 0. The default here is UTF-16 with no terminator.
// UTF-32 writes each code point in little-endian order, so U+1F600 becomes 00 F6 01 00. The
// big-endian encodings give no buffer.
TEST(TextEncoding, TurnsTextIntoBuffers) {
    struct Case {
        const char* name;
        std::string text;
        int encoding;
        int zeros;
        bool made;
        std::string bytes;
    } cases[] = {
        {"UTF-16 path list", "ab", 25, 2, true, B({'a', 0, 'b', 0, 0, 0, 0, 0})},
        {"default is UTF-16, no terminator", "ab", -1, 0, true, B({'a', 0, 'b', 0})},
        {"negative zeros count as one", "ab", 2, -3, true, B({'a', 'b', 0})},
        {"UTF-32 code points", "a\xF0\x9F\x98\x80", 5, 1, true,
         B({'a', 0, 0, 0, 0x00, 0xF6, 0x01, 0x00, 0, 0, 0, 0})},
        {"UTF-32 bad UTF-8", "a\xFF", 5, 0, true, B({'a', 0, 0, 0, 0xFD, 0xFF, 0, 0})},
        {"ANSI", "\xC3\xA9", 24, 1, true, B({0xE9, 0})},
        {"only zeros", "", 2, 1, true, B({0})},
        {"empty text, no zeros", "", 25, 0, false, ""},
        {"empty text, negative zeros", "", 25, -1, false, ""},
        {"UTF-16 BE is not offered", "x", 4, 1, false, ""},
        {"UTF-32 BE is not offered", "x", 6, 1, false, ""},
    };
    for (const auto& c : cases) {
        const auto block = core::StringToBuffer(c.text, c.encoding, c.zeros);
        ASSERT_EQ(block.has_value(), c.made) << c.name;
        if (block) {
            EXPECT_EQ(std::string(block->begin(), block->end()), c.bytes) << c.name;
        }
    }
}

// Unit sizes are 1 for UTF-8 and ANSI, 2 for both UTF-16 forms and for -1, 4 for both UTF-32
// forms, and 0 for unknown values. Note that 0 has size 0 here, though DecodeCharacter below reads
// 0 as UTF-16.
TEST(TextEncoding, KnowsUnitSizes) {
    const std::pair<int, int> cases[] = {{2, 1}, {24, 1}, {4, 2}, {25, 2}, {-1, 2},
                                         {5, 4}, {6, 4},  {0, 0}, {7, 0}};
    for (const auto& [encoding, size] : cases) EXPECT_EQ(core::GetCharSize(encoding), size) << encoding;
}

// DecodeCharacter returns one code point and sets *next just past the bytes it used, never beyond
// the end pointer. Broken UTF-8 gives U+FFFD and uses only the bytes read so far: E2 41 uses 1, so
// the 41 is decoded next. Overlong forms are decoded: C1 81 gives (0x01 << 6) | 0x01 = 0x41. A NUL
// gives 0 using one byte, and an empty buffer gives 0 with next left at start. Big-endian
// encodings give -1 with next set to null.
TEST(TextEncoding, DecodesSingleCharactersWithinTheBuffer) {
    struct Case {
        const char* name;
        std::string bytes;
        int encoding;
        std::int32_t codePoint;
        int consumed;  // -1: no next position
    } cases[] = {
        {"UTF-8 euro", B({0xE2, 0x82, 0xAC}), 2, 0x20AC, 3},
        {"UTF-8 missing continuation", B({0xE2, 0x41}), 2, 0xFFFD, 1},
        {"UTF-8 second continuation missing", B({0xE2, 0x82, 0x41}), 2, 0xFFFD, 2},
        {"UTF-8 cut by the buffer end", B({0xE2, 0x82}), 2, 0xFFFD, 2},
        {"UTF-8 lone continuation", B({0x82}), 2, 0xFFFD, 1},
        {"UTF-8 overlong is not rejected", B({0xC1, 0x81}), 2, 0x41, 2},
        {"UTF-8 0xF8 is itself", B({0xF8, 0x80}), 2, 0xF8, 1},
        {"UTF-8 four bytes", B({0xF0, 0x9F, 0x98, 0x80}), 2, 0x1F600, 4},
        {"UTF-8 zero", B({0, 'a'}), 2, 0, 1},
        {"ANSI byte", B({0x80}), 24, 0x80, 1},
        {"UTF-16", B({'a', 0}), 25, 'a', 2},
        {"UTF-16 pair", B({0x3D, 0xD8, 0x00, 0xDE}), 25, 0x1F600, 4},
        {"UTF-16 high without low", B({0x3D, 0xD8, 'a', 0}), 25, 0xFFFD, 2},
        {"UTF-16 high at the end", B({0x3D, 0xD8}), 25, 0xFFFD, 2},
        {"UTF-16 lone low", B({0x00, 0xDC}), 25, 0xFFFD, 2},
        {"UTF-16 half a unit", B({'a'}), 25, 0xFFFD, 1},
        {"-1 is UTF-16", B({'b', 0}), -1, 'b', 2},
        {"0 is UTF-16", B({'c', 0}), 0, 'c', 2},
        {"UTF-32", B({0x00, 0xF6, 0x01, 0x00}), 5, 0x1F600, 4},
        {"UTF-32 too large for a result", B({0xFF, 0xFF, 0xFF, 0xFF}), 5, 0xFFFD, 4},
        {"UTF-32 cut short", B({'a', 0}), 5, 0xFFFD, 2},
        {"UTF-16 BE not decoded", B({0, 'a'}), 4, -1, -1},
        {"UTF-32 BE not decoded", B({0, 0, 0, 'a'}), 6, -1, -1},
        {"empty buffer", "", 2, 0, 0},
    };
    for (const auto& c : cases) {
        // An exact-size copy, so reading past the end would be reading past the block.
        const Bytes bytes = ToBytes(c.bytes);
        const std::uint8_t* start = bytes.data();
        // Seeding next with an address outside the buffer shows the call always writes it, null
        // included.
        const std::uint8_t* next = reinterpret_cast<const std::uint8_t*>(&c);
        EXPECT_EQ(core::DecodeCharacter(start, start + bytes.size(), c.encoding, &next), c.codePoint)
            << c.name;
        if (c.consumed < 0) {
            EXPECT_EQ(next, nullptr) << c.name;
        } else {
            EXPECT_EQ(next, start + c.consumed) << c.name;
        }
    }
}

// The bytes decode as 'a' (1 byte), é (2 bytes), a replacement for E2 cut off by 41 (1 byte), 'A',
// and a replacement for the four-byte lead cut off by the buffer end (3 bytes). The next call then
// starts at end and returns 0, ending the loop.
TEST(TextEncoding, WalksAWholeBufferWithoutPassingItsEnd) {
    const Bytes bytes = ToBytes("a\xC3\xA9\xE2\x41\xF0\x9F\x98");
    std::vector<std::int32_t> decoded;
    const std::uint8_t* at = bytes.data();
    const std::uint8_t* end = bytes.data() + bytes.size();
    while (true) {
        const std::uint8_t* next = nullptr;
        const std::int32_t c = core::DecodeCharacter(at, end, 2, &next);
        // Stopping on any result of 0 or below covers both the 0 of an empty buffer and the -1 of
        // an unsupported encoding; the data holds no NUL that could stop it early.
        if (c <= 0) break;
        decoded.push_back(c);
        // The ASSERT halts before at moves past end, so a next pointer past the end can never feed
        // an out-of-range read on the following turn.
        ASSERT_LE(next, end);
        at = next;
    }
    EXPECT_EQ(decoded, (std::vector<std::int32_t>{'a', 0xE9, 0xFFFD, 'A', 0xFFFD}));
    EXPECT_EQ(at, end);
}

// Wide text handed over in pieces, every way of cutting it, against the whole.
std::string DecodeInPieces(const Bytes& bytes, int encoding, const std::vector<std::size_t>& cuts) {
    // One decoder lives across every piece. A unit or surrogate pair split by a cut has to be
    // carried in it to the next call for the result to match the one-shot decode.
    core::WideTextDecoder decoder{.encoding = encoding};
    std::string out;
    std::size_t from = 0;
    for (std::size_t cut : cuts) {
        // Cuts are ascending positions. Equal cuts, or a first cut at 0, hand over zero-length
        // pieces, which must be accepted.
        core::DecodeWidePiece(decoder, bytes.data() + from, cut - from, out);
        from = cut;
    }
    // The last piece runs from the final cut to the end and is empty when that cut equals the
    // size.
    core::DecodeWidePiece(decoder, bytes.data() + from, bytes.size() - from, out);
    // Finishing turns whatever is still held, such as a trailing high surrogate or a part unit,
    // into replacements, as the "high at the end" and "odd last byte" cases require.
    core::FinishWideText(decoder, out);
    return out;
}

// EncodeText makes the reference bytes for all four wide encodings. In "two highs then a low" only
// the first high is replaced, because the second pairs with the low. In "high then a stray byte"
// the unpaired high and the odd byte each give a replacement. NUL units stay in the text as
// characters.
TEST(TextEncoding, DecodesWideTextInPiecesAsAtOnce) {
    const std::string text = "a\xC3\xA9\xF0\x9F\x98\x80z\r\n";
    const std::string replacement = "\xEF\xBF\xBD";
    struct Case {
        const char* name;
        int encoding;
        std::string bytes;
        std::string expected;
    };
    const Case cases[] = {
        {"utf16le", core::kEncodingUtf16LE, core::EncodeText(text, core::kEncodingUtf16LE), text},
        {"utf16be", core::kEncodingUtf16BE, core::EncodeText(text, core::kEncodingUtf16BE), text},
        {"utf32le", core::kEncodingUtf32LE, core::EncodeText(text, core::kEncodingUtf32LE), text},
        {"utf32be", core::kEncodingUtf32BE, core::EncodeText(text, core::kEncodingUtf32BE), text},
        {"lone high then a unit", core::kEncodingUtf16LE, B({0x3D, 0xD8, 0x41, 0}), replacement + "A"},
        {"lone low", core::kEncodingUtf16BE, B({0xDE, 0x00, 0, 0x41}), replacement + "A"},
        {"two highs then a low", core::kEncodingUtf16LE, B({0x3D, 0xD8, 0x3D, 0xD8, 0x00, 0xDE}),
         replacement + "\xF0\x9F\x98\x80"},
        {"high at the end", core::kEncodingUtf16LE, B({0x41, 0, 0x3D, 0xD8}), "A" + replacement},
        {"high then a stray byte", core::kEncodingUtf16LE, B({0x41, 0, 0x3D, 0xD8, 0x42}),
         "A" + replacement + replacement},
        {"odd last byte", core::kEncodingUtf16BE, B({0, 0x41, 0x42}), "A" + replacement},
        {"utf32 cut short", core::kEncodingUtf32LE, B({0x41, 0, 0, 0, 0x42, 0x43}), "A" + replacement},
        {"nul kept", core::kEncodingUtf16LE, B({0, 0, 0x41, 0}), std::string("\0A", 2)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes bytes = ToBytes(c.bytes);
        // The one-shot decode is the reference that every piecewise cutting must reproduce.
        const std::string whole = core::DecodeText(bytes.data(), bytes.size(), c.encoding);
        EXPECT_EQ(whole, c.expected);
        // Cut once at every place, twice at every pair of places, and in even pieces
        // of every size (one byte at a time included).
        for (std::size_t first = 0; first <= bytes.size(); ++first) {
            // second starts at first, so the pairs include equal cuts that leave an empty middle
            // piece.
            for (std::size_t second = first; second <= bytes.size(); ++second)
                EXPECT_EQ(DecodeInPieces(bytes, c.encoding, {first, second}), whole)
                    << first << " " << second;
        }
        // For each size, cuts fall at multiples of it below the byte count; size 1 feeds one byte
        // at a time, and a size equal to the count makes no cut at all.
        for (std::size_t size = 1; size <= bytes.size(); ++size) {
            std::vector<std::size_t> cuts;
            for (std::size_t at = size; at < bytes.size(); at += size) cuts.push_back(at);
            EXPECT_EQ(DecodeInPieces(bytes, c.encoding, cuts), whole) << size;
        }
    }
}

// Leads are C0 through F7, with the continuation count taken from the top bits: 1 up to DF, 2 up
// to EF, 3 up to F7. C0 and C1 count as leads, which fits the overlong decoding above. 80 through
// BF are continuations. F8 through FF are neither and count 0. Surrogate ranges are checked at
// both edges and one step past them.
TEST(TextEncoding, ClassifiesUtf8BytesAndSurrogates) {
    struct Case {
        std::uint8_t byte;
        bool lead;
        int continuationCount;
        bool continuation;
    } cases[] = {
        {0x41, false, 0, false}, {0x80, false, 0, true},  {0xBF, false, 0, true},  {0xC0, true, 1, false},
        {0xDF, true, 1, false},  {0xE0, true, 2, false},  {0xEF, true, 2, false},  {0xF0, true, 3, false},
        {0xF7, true, 3, false},  {0xF8, false, 0, false}, {0xFF, false, 0, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(core::IsUtf8Lead(c.byte), c.lead) << int(c.byte);
        EXPECT_EQ(core::CountUtf8Continuation(c.byte), c.continuationCount) << int(c.byte);
        EXPECT_EQ(core::IsUtf8Continuation(c.byte), c.continuation) << int(c.byte);
    }
    EXPECT_TRUE(core::IsHighSurrogate(0xD800));
    EXPECT_TRUE(core::IsHighSurrogate(0xDBFF));
    EXPECT_FALSE(core::IsHighSurrogate(0xDC00));
    EXPECT_TRUE(core::IsLowSurrogate(0xDC00));
    EXPECT_TRUE(core::IsLowSurrogate(0xDFFF));
    EXPECT_FALSE(core::IsLowSurrogate(0xE000));
    EXPECT_FALSE(core::IsLowSurrogate(0xDBFF));
}

}  // namespace
