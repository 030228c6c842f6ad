#include "logic/indentation.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Indentation, TheWidthWithTheMostVotesWins) {
    struct Case {
        std::string text;
        int defaultWidth;
        int width;
    } cases[] = {
        // 4, 4 and 8 blanks: width 4 has 5 votes, widths 1 and 2 have 3, width 8 has 2.
        {"a\n    b\n    c\n        d\n", 2, 4},
        // 2 and 3 blanks: widths 1, 2 and 3 have 2 votes each; the larger wins.
        {"  x\n   y\n", 4, 3},
        {"no indentation\nat all\n", 7, 7},
        {"", 3, 3},
        {"\tx\n\ty\n", 5, 5},                   // tab-indented lines do not vote
        {"  \tx\n \t y\n    z\n", 2, 4},        // a tab anywhere in the indentation disqualifies
        {"x\n   \n   \ny\n", 2, 3},             // lines of blanks only vote too
        {"x\r\n  y\r  z\r\n      w", 8, 2},     // CR LF, CR and LF all end lines
        {"            deep\n", 4, 6},           // 12 blanks vote for 1, 2, 3, 4 and 6
        {"                      far\n", 3, 2},  // 22 blanks vote for 1 and 2; 2 wins the tie
    };
    for (const auto& c : cases)
        EXPECT_EQ(editor::DetectIndentWidth(c.text, c.defaultWidth), c.width)
            << testing::PrintToString(c.text);
}

}  // namespace
