// How document files are read: byte-order marks, conversion of marked wide text only,
// bytes kept as they are otherwise, and the line-ending mode of a text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/text_file.h"
#include "editor/document_files.h"
#include "editor/editor_setup.h"
#include "logic/ids.h"
#include "mainwindow/document_chrome.h"

namespace {

// Passes the string's bytes with their explicit size, so embedded zero bytes reach the decoder.
editor::DecodedDocument Decode(const std::string& bytes) {
    return editor::DecodeDocumentBytes(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

TEST(DocumentFiles, KeepsUnmarkedAndUtf8BytesAsTheyAre) {
    // The explicit length of 9 keeps the zero byte and everything after it. The two bytes that
    // open a little-endian wide text sit mid-string here, so they must not be read as a mark.
    const std::string raw("a\0b\xff\xfe\xc3(\r\n", 9);
    auto plain = Decode(raw);
    EXPECT_FALSE(plain.converted);
    EXPECT_EQ(plain.markLength, 0u);
    EXPECT_EQ(plain.encoding, core::kEncodingUtf8);
    // With the three-byte mark in front, the mark's length is reported but the bytes still are not
    // converted.
    auto marked = Decode("\xEF\xBB\xBF" + raw);
    EXPECT_FALSE(marked.converted);
    EXPECT_EQ(marked.markLength, 3u);
}

TEST(DocumentFiles, ConvertsMarkedWideText) {
    struct Case {
        std::string bytes;
        int encoding;
    };
    // The same text is encoded into every wide form below, so comparing the decoded result with it
    // checks a full round trip.
    const std::string text = "Hi \xC3\xA9\xF0\x9F\x98\x80\n";
    // The first two bytes of the four-byte little-endian mark equal the two-byte little-endian
    // mark. The expected encodings show the decoder must check for the longer mark.
    const Case cases[] = {
        {"\xFF\xFE" + core::EncodeText(text, core::kEncodingUtf16LE), core::kEncodingUtf16LE},
        {std::string("\xFE\xFF") + core::EncodeText(text, core::kEncodingUtf16BE), core::kEncodingUtf16BE},
        {std::string("\xFF\xFE\0\0", 4) + core::EncodeText(text, core::kEncodingUtf32LE),
         core::kEncodingUtf32LE},
        {std::string("\0\0\xFE\xFF", 4) + core::EncodeText(text, core::kEncodingUtf32BE),
         core::kEncodingUtf32BE},
    };
    // Streaming the encoding number into each failure names the case that broke.
    for (const auto& c : cases) {
        auto decoded = Decode(c.bytes);
        EXPECT_TRUE(decoded.converted) << c.encoding;
        EXPECT_EQ(decoded.encoding, c.encoding);
        EXPECT_EQ(decoded.text, text) << c.encoding;
    }
}

TEST(DocumentFiles, DetectsTheFirstLineEnding) {
    struct Case {
        std::string text;
        int expected;
    };
    // Only the first line end decides the mode: "a\nb\r\n" gives LF and "a\rb\r\n" gives CR. A
    // text with no line end falls back to LF, and a zero byte does not stop the scan.
    const Case cases[] = {
        {"", editor::LineEndingLF},
        {"no end", editor::LineEndingLF},
        {"a\nb\r\n", editor::LineEndingLF},
        {"a\r\nb\n", editor::LineEndingCRLF},
        {"a\rb\r\n", editor::LineEndingCR},
        {"a\r", editor::LineEndingCR},
        {std::string("a\0b\r\n", 5), editor::LineEndingCRLF},
    };
    for (const auto& c : cases) EXPECT_EQ(editor::DetectLineEnding(c.text), c.expected) << c.text;
    // The table is indexed by mode and gives that mode's character sequence.
    EXPECT_STREQ(editor::LineEndingTable()[editor::LineEndingCRLF].sequence, "\r\n");
}

TEST(DocumentFiles, OnlyATextWhoseEveryLineEndIsTheModesNeedsNoConversion) {
    struct Case {
        std::string text;
        bool lf, crlf, cr;
    };
    // A text with no line end passes for every mode. Any mix of endings fails all three modes,
    // even when the odd one out is the last character.
    const Case cases[] = {
        {"", true, true, true},
        {"no end", true, true, true},
        {"a\nb\n", true, false, false},
        {"a\r\nb\r\n", false, true, false},
        {"a\rb\r", false, false, true},
        {"a\r\nb\n", false, false, false},  // one bare LF among CR LF ends
        {"a\r\nb\r", false, false, false},  // a bare CR at the very end
        {"a\r\r\nb", false, false, false},  // a CR before a CR LF
        {"a\n\r\nb", false, false, false},  // an LF before a CR LF
        {std::string("a\0\r\n", 4), false, true, false},
    };
    for (const auto& c : cases) {
        // SCOPED_TRACE attaches the printed text, with control characters escaped, to every
        // failure in this iteration.
        SCOPED_TRACE(testing::PrintToString(c.text));
        EXPECT_EQ(editor::HasOnlyLineEnding(c.text, editor::LineEndingLF), c.lf);
        EXPECT_EQ(editor::HasOnlyLineEnding(c.text, editor::LineEndingCRLF), c.crlf);
        EXPECT_EQ(editor::HasOnlyLineEnding(c.text, editor::LineEndingCR), c.cr);
    }
    EXPECT_EQ(editor::LineEndingTable()[editor::LineEndingCR].length, 1);
}

TEST(DocumentFiles, TabImagesShowReadOnlyBeforeModifiedAndThePinnedForms) {
    struct Case {
        bool readOnly;
        bool modified;
        bool pinned;
        int image;
    };
    // The row {true, true, false} yields the locked image, not the dirty one, so read-only
    // outranks modified.
    const Case cases[] = {
        {false, false, false, core::SWI_CleanPage}, {false, false, true, core::SWI_CleanPinned},
        {false, true, false, core::SWI_DirtyPage},  {false, true, true, core::SWI_DirtyPinned},
        {true, true, false, core::SWI_Locked},      {true, false, true, core::SWI_LockedPinned},
    };
    for (const auto& c : cases)
        EXPECT_EQ(mainwindow::ChooseTabImage(c.readOnly, c.modified, c.pinned), c.image)
            << c.readOnly << c.modified << c.pinned;
}

TEST(DocumentFiles, MarginDigitsAndIdentifierStyling) {
    EXPECT_EQ(editor::CountMarginDigits(1), 2);
    EXPECT_EQ(editor::CountMarginDigits(99), 2);
    EXPECT_EQ(editor::CountMarginDigits(100), 3);
    EXPECT_EQ(editor::CountMarginDigits(123456), 6);
    // A value-initialized table has every field zero, so no identifier styling is needed. Either a
    // style on the class entry or a colour on the const entry switches it on.
    core::ThemeTable table{};
    EXPECT_FALSE(editor::ComputeIdentifierStyling(table));
    table[core::ThemeIdentifierClass].style = 0x100;
    EXPECT_TRUE(editor::ComputeIdentifierStyling(table));
    table[core::ThemeIdentifierClass].style = 0;
    table[core::ThemeIdentifierConst].color = 0x123456;
    EXPECT_TRUE(editor::ComputeIdentifierStyling(table));
}

}  // namespace
