// The line and position helpers the editing commands share.
#include "logic/text_edits.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text_edit_fixture.h"

namespace {

// Each expected row is one line. CR LF counts as a single two-byte line end, while LF followed by
// CR counts as two. Text that ends in a line end gets a final empty line with all three offsets at
// the text size. Empty text still has one line, {0, 0, 0}. Trace "a\r\nb\rc\n": "a" runs 0..1 and
// the next line starts at 3, "b" runs 3..4 with next 5, "c" runs 5..6 with next 7, and the empty
// line sits at 7.
TEST(TextEdits, SplitsLinesAtEveryKindOfLineEnd) {
    struct Case {
        const char* text;
        std::vector<std::vector<int>> spans;  // start, content end, next
    } cases[] = {
        {"", {{0, 0, 0}}},
        {"ab", {{0, 2, 2}}},
        {"a\nb", {{0, 1, 2}, {2, 3, 3}}},
        {"a\r\nb\rc\n", {{0, 1, 3}, {3, 4, 5}, {5, 6, 7}, {7, 7, 7}}},
        {"\n\r\n\r", {{0, 0, 1}, {1, 1, 3}, {3, 3, 4}, {4, 4, 4}}},
        {"a\n\r", {{0, 1, 2}, {2, 2, 3}, {3, 3, 3}}},  // LF then CR: two line ends
    };
    for (const auto& c : cases) {
        std::vector<std::vector<int>> spans;
        for (const editor::LineSpan& line : editor::SplitLineSpans(c.text))
            spans.push_back({line.start, line.contentEnd, line.next});
        EXPECT_EQ(spans, c.spans) << c.text;
    }
}

// Anchor and caret may come in either order. The block starts at the first selected line's start
// and ends at the last selected line's content end, so its line end is excluded. Trace
// "a\nb^c\nd@e\nf": the text is "a\nbc\nde\nf" with anchor 3 and caret 6. The lines "bc" (2..4)
// and "de" (5..7) give the block 2..7.
TEST(TextEdits, FindsTheWholeLinesOfASelection) {
    struct Case {
        const char* marked;
        int start;
        int end;
    } cases[] = {
        {"ab@c\nd", 0, 3},
        {"a\nb^c\nd@e\nf", 2, 7},
        {"a\n^b\n@c", 2, 5},      // ending at a line start takes that line
        {"a\r\n@b^\r\nc", 3, 4},  // anchor after the caret
        {"a\n@", 2, 2},           // the empty last line
        {"@", 0, 0},
    };
    for (const auto& c : cases) {
        // The marks are removed first, so anchor and caret are offsets into the unmarked text.
        const test::MarkedDocument document = test::ParseMarked(c.marked);
        const editor::LineBlockRange block =
            editor::FindSelectedLines(document.text, document.anchor, document.caret);
        EXPECT_EQ(block.start, c.start) << c.marked;
        EXPECT_EQ(block.end, c.end) << c.marked;
    }
    // Positions outside the text are clamped into it.
    const editor::LineBlockRange clamped = editor::FindSelectedLines("ab\ncd", -5, 99);
    // -5 becomes 0 and 99 becomes 5, the text's size, so the block covers both "ab" and "cd".
    EXPECT_EQ(clamped.start, 0);
    EXPECT_EQ(clamped.end, 5);
}

// The offset is limited to 0 through the line's size. An offset inside a multi-byte character
// moves back to that character's first byte. In the euro case the sign occupies bytes 1..3, so
// offsets 2 and 3 give 1, while 4 (just past it, at "b") and 5 (the end) stay as they are.
TEST(TextEdits, ClampsOffsetsToTheLineAndToCharacters) {
    const std::string euro =
        "a\xE2\x82\xAC"
        "b";  // a, three-byte euro sign, b
    struct Case {
        std::string line;
        int offset;
        int clamped;
    } cases[] = {
        {"abc", 2, 2}, {"abc", 3, 3}, {"abc", 7, 3}, {"abc", -1, 0}, {"", 2, 0},
        {euro, 1, 1},  {euro, 2, 1},  {euro, 3, 1},  {euro, 4, 4},   {euro, 5, 5},
    };
    for (const auto& c : cases)
        EXPECT_EQ(editor::ClampToLineContent(c.line, c.offset), c.clamped) << c.line << " at " << c.offset;
}

// Every CR LF, lone CR and lone LF becomes the given line end. "\n\r\r\n\n" therefore reads as LF,
// CR, CR LF, LF: four line ends, giving four "\r\n".
TEST(TextEdits, ConvertsLineEndsToTheDocumentsOwn) {
    struct Case {
        const char* text;
        const char* lineEnd;
        const char* converted;
    } cases[] = {
        {"a\r\nb\rc\nd", "\n", "a\nb\nc\nd"},
        {"a\r\nb\rc\nd", "\r\n", "a\r\nb\r\nc\r\nd"},
        {"a\r\nb\rc\nd", "\r", "a\rb\rc\rd"},
        {"\n\r\r\n\n", "\r\n", "\r\n\r\n\r\n\r\n"},  // LF CR is two line ends
        {"no line end", "\r\n", "no line end"},
        {"", "\n", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(editor::ConvertLineEnds(c.text, c.lineEnd), c.converted) << c.text;
}

TEST(TextEdits, NarrowEditReplacesOnlyWhatDiffers) {
    struct Case {
        const char* before;
        const char* after;
        int start;
        int end;
        const char* text;
    } cases[] = {
        {"abcdef", "abXYef", 12, 14, "XY"},
        {"abc", "abc", 13, 13, ""},
        {"aaa", "aaaa", 13, 13, "a"},  // the common parts never overlap
        {"abc", "", 10, 13, ""},
        {"", "xy", 10, 10, "xy"},
    };
    for (const auto& c : cases) {
        // The third argument offsets the range, and the last two pass straight into anchor and
        // caret. Start is 10 plus the common prefix length, and end is 10 plus before's length
        // minus the common suffix length. Trace "abcdef" to "abXYef": prefix "ab" and suffix "ef"
        // give 12..14 with text "XY". For "aaa" to "aaaa", the prefix takes all three bytes and
        // leaves no suffix, giving 13..13 with text "a".
        const editor::TextEdit edit = editor::MakeNarrowEdit(c.before, c.after, 10, 1, 2);
        EXPECT_EQ(edit.start, c.start) << c.before;
        EXPECT_EQ(edit.end, c.end) << c.before;
        EXPECT_EQ(edit.text, c.text) << c.before;
        EXPECT_EQ(edit.anchor, 1);
        EXPECT_EQ(edit.caret, 2);
        // An edit is expected to change nothing exactly when before equals after. An example is
        // "abc" to "abc", whose edit is the empty range 13..13 with empty text.
        EXPECT_EQ(editor::ChangesText(edit), std::string(c.before) != c.after) << c.before;
    }
}

}  // namespace
