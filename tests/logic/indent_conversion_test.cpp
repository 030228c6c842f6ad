// Converting indentation between blanks and tabs: the converted text, the count the
// messages report, and the selection carried along.
#include "logic/indentation.h"

#include <gtest/gtest.h>

#include <string>

#include "text_edit_fixture.h"

namespace {

struct Case {
    bool toTabs;
    int width;
    const char* before;  // "@" caret, "^" anchor (without marks only the text counts)
    const char* after;
    int count;
};

std::string Convert(bool toTabs, int width, const std::string& marked, int* count) {
    const test::MarkedDocument document = test::ParseMarked(marked);
    const editor::IndentConversion result =
        editor::ConvertIndentation(document.text, toTabs, width, document.anchor, document.caret);
    *count = result.count;
    EXPECT_EQ(result.edit.replacements.empty(), result.count == 0) << marked;
    const std::string after = test::ApplyEdit(document.text, result.edit);
    // Without marks only the text is compared.
    return marked.find(test::kCaretMark) == std::string::npos ? test::ParseMarked(after).text : after;
}

TEST(IndentConversion, ConvertsBothWays) {
    const Case cases[] = {
        // Blanks to tabs: runs of exactly the width in the indentation.
        {true, 4, "    a\n        b\n    c", "\ta\n\t\tb\n\tc", 4},
        {true, 2, "  a\n   b", "\ta\n\t b", 2},  // a blank left over stays
        {true, 4, "      x", "\t  x", 1},
        {true, 4, "  \t    x", "  \t\tx", 1},  // a tab starts a new run
        {true, 2, "x    y", "x    y", 0},      // only the indentation
        {true, 2, "  'a  \n  b", "\t'a  \n\tb", 2},
        {true, 4, "    a\r    b\r\n    c", "\ta\r\tb\r\n\tc", 3},
        {true, 2, "    \n", "\t\t\n", 2},  // lines of blanks count too
        {true, 1, " a", "\ta", 1},
        {true, 3, "", "", 0},
        // Tabs to blanks: every tab, anywhere.
        {false, 2, "\ta\tb", "  a  b", 2},
        {false, 4, "\t\tx\n\"\t\"", "        x\n\"    \"", 3},
        {false, 3, "abc", "abc", 0},
        {false, 1, "\t", " ", 1},
        // Selections move with the text around them.
        {true, 4, "    @x", "\t@x", 1},
        {true, 4, "  @  x", "@\tx", 1},  // inside replaced blanks: before the tab
        {true, 4, "^a\n    b@", "^a\n\tb@", 1},
        {true, 2, "@  a^", "@\ta^", 1},
        {false, 4, "\t^x\t@", "    ^x    @", 2},
        {false, 2, "a@\tb", "a@  b", 1},  // before a tab: stays in front
    };
    for (const auto& c : cases) {
        int count = -1;
        EXPECT_EQ(Convert(c.toTabs, c.width, c.before, &count), c.after)
            << (c.toTabs ? "to tabs " : "to spaces ") << c.width << ": " << c.before;
        EXPECT_EQ(count, c.count) << c.before;
    }
}

// Each changed line is replaced on its own, only its changed stretch: the lines between
// (and their folds and markers) are left alone.
TEST(IndentConversion, EachChangedLineIsItsOwnReplacement) {
    const std::string text = "Strict\n\nFunction Main()\n    a()\n\t  x\t y\t\nEnd\n        b()\n";
    const editor::IndentConversion tabs = editor::ConvertIndentation(text, true, 4, 0, 0);
    EXPECT_EQ(tabs.count, 3);
    ASSERT_EQ(tabs.edit.replacements.size(), 2u);
    EXPECT_EQ(tabs.edit.replacements[0].start, static_cast<int>(text.find("    a")));
    EXPECT_EQ(tabs.edit.replacements[0].end, static_cast<int>(text.find("a()")));
    EXPECT_EQ(tabs.edit.replacements[0].text, "\t");
    EXPECT_EQ(tabs.edit.replacements[1].start, static_cast<int>(text.find("        b")));
    EXPECT_EQ(tabs.edit.replacements[1].text, "\t\t");

    const editor::IndentConversion blanks = editor::ConvertIndentation(text, false, 2, 0, 0);
    EXPECT_EQ(blanks.count, 3);
    ASSERT_EQ(blanks.edit.replacements.size(), 1u);  // the tabs of one line: first to last
    EXPECT_EQ(blanks.edit.replacements[0].start, static_cast<int>(text.find("\t  x")));
    EXPECT_EQ(blanks.edit.replacements[0].end, static_cast<int>(text.find("\nEnd")));
    EXPECT_EQ(blanks.edit.replacements[0].text, "    x   y  ");
}

TEST(IndentConversion, SpacesAndBackGiveTheTabsBack) {
    const std::string text = "Class A\n\tMethod m()\n\t\tIf x Then y\n\r\n\tEnd\nEnd";
    for (int width = 1; width <= 8; ++width) {
        const editor::IndentConversion spaced = editor::ConvertIndentation(text, false, width, 0, 0);
        const std::string blanks = editor::ApplyReplacements(text, spaced.edit);
        const editor::IndentConversion tabbed = editor::ConvertIndentation(blanks, true, width, 0, 0);
        const std::string back = editor::ApplyReplacements(blanks, tabbed.edit);
        EXPECT_EQ(back, text) << "width " << width;
        EXPECT_EQ(spaced.count, tabbed.count) << "width " << width;
    }
}

TEST(IndentConversion, MessagesTellTheDirectionAndWhetherAnythingChanged) {
    EXPECT_STREQ(editor::IndentationStatusKey(true), "Messages.ConvertingSpaces");
    EXPECT_STREQ(editor::IndentationStatusKey(false), "Messages.ConvertingTabs");
    EXPECT_STREQ(editor::IndentationResultKey(true, 0), "Messages.NoTabsCreated");
    EXPECT_STREQ(editor::IndentationResultKey(false, 0), "Messages.NoTabsFound");
    EXPECT_STREQ(editor::IndentationResultKey(true, 1), "Messages.ConvertedSpaces");
    EXPECT_STREQ(editor::IndentationResultKey(false, 7), "Messages.ConvertedTabs");
}

}  // namespace
