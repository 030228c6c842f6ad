// The toolbar's table and its geometry for small and large icons.
#include <gtest/gtest.h>

#include <set>

#include "logic/ids.h"
#include "mainwindow/toolbar_layout.h"

namespace {

using namespace mainwindow;

// With small icons the buttons are 24 pixels apart from x=2, so Save sits at 2+24+24=50, and Cut
// follows at 50+24+12=86.
TEST(ToolbarGeometry, SmallIcons) {
    const ToolbarGeometry g = ComputeToolbarGeometry(false, 1000);
    EXPECT_EQ(g.height, 28);
    EXPECT_EQ(g.buttonSize, 24);
    EXPECT_EQ(g.buttons[0].x, 2);  // File.New
    EXPECT_EQ(g.buttons[0].y, 2);
    EXPECT_EQ(g.buttons[2].x, 50);  // File.Save
    EXPECT_EQ(g.buttons[3].x, 86);  // a 12-pixel gap before Edit.Cut
    EXPECT_EQ(g.buttons[0].width, 24);
    // The theme buttons stand at the right edge.
    EXPECT_EQ(g.buttons[10].x, 1000 - 48 - 2);
    // On a 1000-pixel bar the last button ends 2 pixels from the right edge, and the one before it
    // ends where the last begins.
    EXPECT_EQ(g.buttons[11].x, 1000 - 24 - 2);
    EXPECT_EQ(g.boxY, 1);
    // The boxes start after the build-and-launch button.
    EXPECT_EQ(g.targetBoxX, g.buttons[9].x + 24 + 4);
}

TEST(ToolbarGeometry, LargeIcons) {
    const ToolbarGeometry g = ComputeToolbarGeometry(true, 1000);
    EXPECT_EQ(g.height, 40);
    EXPECT_EQ(g.buttonSize, 36);
    EXPECT_EQ(g.buttons[0].y, 2);
    EXPECT_EQ(g.boxY, 7);
    // The gap before Cut is half a button in both sizes: 12 for 24-pixel buttons, 18 for 36-pixel
    // ones.
    EXPECT_EQ(g.buttons[3].x, 2 + 36 + 36 + 36 + 18);
}

TEST(ToolbarGeometry, BoxesFollowEachOther) {
    const int debugX = DebugBoxX(300, kTargetBoxWidth);
    // With the target box 120 wide and at x=300, the debug box starts at 300-4+120+9=425.
    EXPECT_EQ(debugX, 300 - 4 + 120 + 9);
    // For a debug box 70 wide, the compiler box starts 80 pixels to its right.
    EXPECT_EQ(CompilerBoxX(debugX, 70), debugX + 80);
}

TEST(ToolbarTable, RowsPostTheirCommandsOrStartBuilds) {
    const auto& table = ToolbarTable();
    std::set<int> commands;
    for (const auto& row : table) commands.insert(row.command);
    // A set as large as the table means no two rows share a command, the two build actions
    // included.
    EXPECT_EQ(commands.size(), table.size());
    EXPECT_EQ(table[0].command, core::SWM_New);
    EXPECT_EQ(table[6].command, core::SWM_Find);
    EXPECT_EQ(table[8].command, kBuildButtonAction);
    EXPECT_EQ(table[9].command, kBuildLaunchButtonAction);
    EXPECT_EQ(table[11].command, core::SWM_LightOff);
    EXPECT_EQ(table[7].largeImage, core::SWI_ToolPrefs);
    EXPECT_EQ(table[7].smallImage, core::SWI_Prefs);
    EXPECT_TRUE(table[2].gapAfter);
    EXPECT_TRUE(table[7].gapAfter);
}

}  // namespace
