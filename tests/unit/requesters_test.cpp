// Sizes and places of the requesters.
#include <gtest/gtest.h>

#include "mainwindow/requesters_layout.h"

namespace {

using namespace mainwindow;

// The expected heights fit 100 plus 60 times the natural log of the row count: one row gives ln 1
// = 0, so 100, and zero rows gives the same 100 rather than less.
TEST(RequesterSizes, ChoiceHeightGrowsWithTheRowCount) {
    EXPECT_EQ(DefaultChoiceHeight(1), 100);
    EXPECT_EQ(DefaultChoiceHeight(10), 238);  // ln 10 * 60 = 138.2
    EXPECT_EQ(DefaultChoiceHeight(0), 100);
}

TEST(RequesterSizes, ChoiceWidthFollowsTheAverageLine) {
    // Nineteen letters, the newline and twenty letters make the 40 characters spread over two
    // lines.
    const std::string twoLines = std::string(19, 'a') + "\n" + std::string(20, 'b');  // 40 characters
    // The expectations fit 190 plus 3 per character of the average line: 40 characters over two
    // lines average 20, so 190 + 60 = 250, and the three letters below give 190 + 9 = 199.
    EXPECT_EQ(DefaultChoiceWidth(twoLines), 250);
    EXPECT_EQ(DefaultChoiceWidth(""), 190);
    // Characters, not bytes: "äöü" is three.
    EXPECT_EQ(DefaultChoiceWidth("\xC3\xA4\xC3\xB6\xC3\xBC"), 199);
}

TEST(RequesterSizes, ChoiceLayoutPlacesButtonsAndList) {
    const ChoiceRequesterLayout l = LayoutChoiceRequester(300, 200, 13, 2, false);
    EXPECT_EQ(l.label.height, 33);
    EXPECT_EQ(l.ok.x, 60);
    EXPECT_EQ(l.cancel.x, 160);
    EXPECT_EQ(l.ok.y, 165);
    EXPECT_EQ(l.list.y, 38);
    EXPECT_EQ(l.list.height, 200 - 26 - 57);
    // With the last argument true the two buttons move to the edges: OK at 5 from the left and
    // Cancel at 215.
    const ChoiceRequesterLayout edges = LayoutChoiceRequester(300, 200, 13, 1, true);
    EXPECT_EQ(edges.ok.x, 5);
    EXPECT_EQ(edges.cancel.x, 215);
}

TEST(RequesterSizes, TextRequesterGrowsWithTallWidgets) {
    const TextRequesterLayout compact = LayoutTextRequester(20, 25);
    EXPECT_EQ(compact.width, 300);
    EXPECT_EQ(compact.height, 90);
    EXPECT_EQ(compact.ok.x, 50);
    EXPECT_EQ(compact.cancel.x, 170);
    EXPECT_EQ(compact.ok.y, 55);
    const TextRequesterLayout tall = LayoutTextRequester(34, 34);
    // The tall height is 90 plus the 14 and 9 by which 34 exceeds the compact 20 and 25.
    EXPECT_EQ(tall.height, 90 + 14 + 9);
    EXPECT_EQ(tall.entry.height, 34);
    EXPECT_EQ(tall.ok.y + tall.ok.height, tall.height - 10);
    EXPECT_GE(tall.ok.y, tall.entry.y + tall.entry.height);
}

TEST(RequesterSizes, WaitRequesterKeepsItsStopButtonInsideWhenItGrows) {
    for (int buttonHeight : {25, 40}) {
        const WaitRequesterLayout l = LayoutWaitRequester(buttonHeight);
        EXPECT_EQ(l.stop.height, buttonHeight);
        EXPECT_EQ(l.stop.x * 2 + l.stop.width, l.width);  // centred
        EXPECT_GE(l.stop.y, l.label.y + l.label.height);
        // The stop button keeps a bottom margin of 10 at both heights.
        EXPECT_EQ(l.stop.y + l.stop.height, l.height - 10);
    }
}

TEST(RequesterSizes, ShortcutDialog) {
    const ShortcutDialogLayout l = LayoutShortcutDialog(22, 25);
    EXPECT_EQ(l.width, 360);
    EXPECT_EQ(l.height, 120);
    EXPECT_EQ(l.field.x, 100);
    EXPECT_EQ(l.ok.x, 20);
    // The three buttons stand 110 apart, from 20 to 240.
    EXPECT_EQ(l.remove.x, 130);
    EXPECT_EQ(l.cancel.x, 240);
    EXPECT_EQ(l.ok.y, 75);
}

}  // namespace
