// Layout decisions of the main window: splitter arrangements, positions, sidebar tab
// steps, theme-button room, stored panel sizes, desktops, appearance rules.
#include <gtest/gtest.h>

#include <vector>

#include "logic/colors.h"
#include "logic/ids.h"
#include "mainwindow/appearance_rules.h"
#include "mainwindow/layout_desktops.h"
#include "mainwindow/layout_rules.h"
#include "mainwindow/main_window.h"
#include "mainwindow/sidebar_panels.h"

namespace {

using namespace mainwindow;

// Each row gives the expected plan for one log position and sidebar side. The log splitter always
// holds the log panel second, with logFirst as its partner. The sidebar splitter holds
// sidebarFirst and sidebarSecond, and outer is the splitter at the top. For LogFullWidth the log
// splitter is outer and holds the whole sidebar splitter above the log. For the other two
// positions the sidebar splitter is outer and the log splitter is nested in it.
TEST(MainWindowSplitters, EachArrangementPutsThePanesWhereTheyBelong) {
    struct Case {
        int logPosition;
        bool left;
        int logFirst, sidebarFirst, sidebarSecond, outer;
        bool logBeforeSidebar;
    };
    const Case cases[] = {
        {LogUnderSidebar, false, kSidebar, kEditorArea, kLogSplitter, kSidebarSplitter, false},
        {LogUnderSidebar, true, kSidebar, kLogSplitter, kEditorArea, kSidebarSplitter, false},
        {LogUnderEditor, false, kEditorArea, kLogSplitter, kSidebar, kSidebarSplitter, false},
        {LogUnderEditor, true, kEditorArea, kSidebar, kLogSplitter, kSidebarSplitter, false},
        {LogFullWidth, false, kSidebarSplitter, kEditorArea, kSidebar, kLogSplitter, true},
        {LogFullWidth, true, kSidebarSplitter, kSidebar, kEditorArea, kLogSplitter, true},
    };
    // Streaming logPosition and left into the failure message names the row that broke, since
    // every row runs through the same checks.
    for (const Case& c : cases) {
        const SplitterPlan plan = PlanSplitters(c.logPosition, c.left);
        EXPECT_EQ(plan.logFirst, c.logFirst) << c.logPosition << c.left;
        EXPECT_EQ(plan.logSecond, kLogPanel);
        EXPECT_EQ(plan.sidebarFirst, c.sidebarFirst) << c.logPosition << c.left;
        EXPECT_EQ(plan.sidebarSecond, c.sidebarSecond) << c.logPosition << c.left;
        EXPECT_EQ(plan.outer, c.outer);
        // The sidebar comes first exactly when it sits on the left, so this flag copies the second
        // argument in every row.
        EXPECT_EQ(plan.sidebarIsFirst, c.left);
        // Only a full-width log puts the log splitter before the sidebar, as the table's last two
        // rows show.
        EXPECT_EQ(plan.logBeforeSidebar, c.logBeforeSidebar);
    }
}

// The value is clamped into 0..total, and from the far side it is total minus that. Examples: 150
// from the end of 500 gives 350. A negative 20 clamps to 0, so from the end it gives 500. A
// position of 900 clamps to 500, so from the end it gives 0. A negative total leaves only 0.
TEST(MainWindowSplitters, PositionsAreClampedAndMeasuredFromEitherSide) {
    EXPECT_EQ(SplitterValueFor(500, 150, false), 150);
    EXPECT_EQ(SplitterValueFor(500, 150, true), 350);
    EXPECT_EQ(SplitterValueFor(500, -20, false), 0);
    EXPECT_EQ(SplitterValueFor(500, -20, true), 500);
    EXPECT_EQ(SplitterValueFor(500, 900, true), 0);
    EXPECT_EQ(SplitterValueFor(-5, 10, false), 0);
}

// The walks find a panel by its tab, command, button or list; a row out of place or two
// panels claiming one number would send a click or a command to the wrong panel.
TEST(MainWindowSidebar, EachPanelSitsAtItsTabAndOwnsItsNumbersAlone) {
    const auto panels = SidebarPanels();
    // The panel list and the count must agree, or the index loop below would read past the list or
    // skip panels.
    ASSERT_EQ(static_cast<int>(panels.size()), SidebarPanelCount());
    // Later tests name tabs up to the explorer's, so the table must reach at least that far.
    ASSERT_GE(SidebarPanelCount(), kSidebarExplorerTab + 1);
    for (int i = 0; i < SidebarPanelCount(); ++i) {
        const SidebarPanel& panel = *panels[static_cast<std::size_t>(i)];
        SCOPED_TRACE(panel.tabTextKey);
        EXPECT_EQ(panel.tab, i);
        // The lookup by tab must hand back this very panel object, not an equal one, so pointers
        // are compared.
        EXPECT_EQ(SidebarPanelOfTab(i), &panel);
        EXPECT_NE(panel.tabTextKey, nullptr);
        // A panel has a command handler exactly when its command range is non-empty (first <=
        // last); a panel with no commands must keep an empty range. The same pairing holds for
        // buttons.
        EXPECT_EQ(panel.runCommand != nullptr, panel.firstCommand <= panel.lastCommand);
        EXPECT_EQ(panel.pressButton != nullptr, panel.firstButton <= panel.lastButton);
        // Handlers that only make sense together must be both set or both null: owning a list with
        // handling its events, and showing elsewhere with returning to the sidebar.
        EXPECT_EQ(panel.ownsList != nullptr, panel.handleListEvent != nullptr);
        EXPECT_EQ(panel.showsElsewhere != nullptr, panel.returnToSidebar != nullptr);
        // Each pair is checked once. Disjoint means one range ends before the other starts, so
        // even an empty range must lie wholly outside every other panel's range.
        for (int j = i + 1; j < SidebarPanelCount(); ++j) {
            const SidebarPanel& other = *panels[static_cast<std::size_t>(j)];
            EXPECT_TRUE(panel.lastCommand < other.firstCommand || other.lastCommand < panel.firstCommand)
                << other.tabTextKey;
            EXPECT_TRUE(panel.lastButton < other.firstButton || other.lastButton < panel.firstButton)
                << other.tabTextKey;
        }
    }
    // Tabs just outside the table, on either side, find no panel rather than a neighbour.
    EXPECT_EQ(SidebarPanelOfTab(-1), nullptr);
    EXPECT_EQ(SidebarPanelOfTab(SidebarPanelCount()), nullptr);
}

// Both ends of each owned range must be claimed. Numbers just outside, like the first toolbar
// button or the explorer's path bar, must fall through to the window.
TEST(MainWindowSidebar, CommandsAndButtonsReachThePanelThatOwnsThem) {
    struct Case {
        int number;
        bool command;  // else a button
        bool owned;
    };
    const Case cases[] = {
        {core::SWM_BroMenuFirst, true, true}, {core::SWM_BroMenuLast, true, true},
        {core::SWM_HelpHome, true, true},     {core::SWM_TreeClasses, true, true},
        {core::SWM_TreeRegions, true, true},  {core::SWM_ProjectsLast, true, true},
        {core::SWM_ContextHelp, true, false}, {core::SWM_New, true, false},
        {kHelpFirstButton, false, true},      {kHelpLastButton, false, true},
        {kExplorerUpButton, false, true},     {kExplorerRefreshButton, false, true},
        {kFirstToolbarButton, false, false},  {kExplorerPathBar, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        // The command flag picks which of the two ownership checks the number is put through.
        EXPECT_EQ(c.command ? IsSidebarPanelCommand(c.number) : IsSidebarPanelButton(c.number), c.owned);
    }
}

TEST(MainWindowSidebar, PanelStepsSkipTheHelpTabAndWrap) {
    // The flags of the program's own table: the help's tab shows only on request.
    std::vector<bool> tabs;
    // The flags are collected in tab order, so index i of the vector describes tab i.
    for (const SidebarPanel* panel : SidebarPanels()) tabs.push_back(panel->shownOnRequest);
    ASSERT_GE(static_cast<int>(tabs.size()), kSidebarExplorerTab + 1);
    const int last = static_cast<int>(tabs.size()) - 1;
    // Stepping forward from the last tab wraps round to the code tab, and stepping back from the
    // code tab wraps to the last.
    EXPECT_EQ(StepSidebarTab(last, 1, 2, tabs), kSidebarCodeTab);
    EXPECT_EQ(StepSidebarTab(kSidebarCodeTab, -1, 2, tabs), last);
    EXPECT_EQ(StepSidebarTab(kSidebarCodeTab, 1, 3, tabs), kSidebarProjectsTab);
    // Starting on the help tab still steps away from it: forward to the projects tab, back to the
    // explorer tab.
    EXPECT_EQ(StepSidebarTab(kSidebarHelpTab, 1, kSidebarProjectsTab, tabs), kSidebarProjectsTab);
    EXPECT_EQ(StepSidebarTab(kSidebarHelpTab, -1, kSidebarExplorerTab, tabs), kSidebarExplorerTab);
    // One more panel's tab is stepped onto before the steps wrap.
    std::vector<bool> more = tabs;
    // The appended tab has no on-request flag, so it must be stepped onto in both directions
    // before the wrap.
    more.push_back(false);
    const int added = static_cast<int>(tabs.size());
    EXPECT_EQ(StepSidebarTab(last, 1, 2, more), added);
    EXPECT_EQ(StepSidebarTab(kSidebarCodeTab, -1, 2, more), added);
}

// The two theme buttons take twice the button size plus a 2-pixel margin from the right edge. They
// fit while what is left still reaches the given right-hand limit: 650 leaves exactly 600, 649
// leaves 599. The dark button sits at the far right and the light one a button's width left of it.
TEST(MainWindowToolbarRoom, ThemeButtonsNeedRoomRightOfTheCompilerBox) {
    EXPECT_TRUE(ThemeButtonsFit(1000, 24, 600));
    EXPECT_TRUE(ThemeButtonsFit(650, 24, 600));  // 650 - 48 - 2 = 600
    EXPECT_FALSE(ThemeButtonsFit(649, 24, 600));
    EXPECT_EQ(ThemeButtonX(kLightThemeButton, 1000, 24), 1000 - 48 - 2);
    EXPECT_EQ(ThemeButtonX(kDarkThemeButton, 1000, 24), 1000 - 24 - 2);
}

// A pending time of 0 means nothing waits. Otherwise sizes are stored once now minus the pending
// time reaches 1200: 5000 - 3800 passes, 5000 - 3801 does not.
TEST(MainWindowPanelSizes, StoredOnlyAfterTheDelay) {
    // Nothing pending, or too early: nothing stored.
    EXPECT_FALSE(DecidePanelSizes(5000, 0, 200, 180, 250).store);
    EXPECT_FALSE(DecidePanelSizes(5000, 3801, 200, 180, 250).store);
    PanelSizeDecision d = DecidePanelSizes(5000, 3800, 200, 180, 250);
    EXPECT_TRUE(d.store);
    EXPECT_FALSE(d.hideLog);
    EXPECT_EQ(d.logHeight, 200);
    EXPECT_EQ(d.sidebarWidth, 250);
    // A collapsed log panel is hidden and keeps its stored height.
    d = DecidePanelSizes(5000, 3800, 11, 180, 250);
    EXPECT_TRUE(d.hideLog);
    EXPECT_EQ(d.logHeight, 180);
    // A sidebar squeezed below 12 pixels stores at least 12.
    EXPECT_EQ(DecidePanelSizes(5000, 3800, 200, 180, 5).sidebarWidth, 12);
}

TEST(MainWindowToolbarSpace, TopOffsetAndVerticalSpace) {
    // With the toolbar shown, the offset is the toolbar height (28) and the vertical space adds
    // the other two amounts: 28 + 20 + 25 = 73. Hidden, only 20 + 25 = 45 remain. The second flag
    // drops the 25 as well, leaving 20.
    ToolbarSpace shown = ComputeToolbarSpace(true, false, 28, 20, 25);
    EXPECT_EQ(shown.topOffset, 28);
    EXPECT_EQ(shown.verticalSpace, 73);
    ToolbarSpace hidden = ComputeToolbarSpace(false, false, 28, 20, 25);
    EXPECT_EQ(hidden.topOffset, 0);
    EXPECT_EQ(hidden.verticalSpace, 45);
    EXPECT_EQ(ComputeToolbarSpace(false, true, 28, 20, 25).verticalSpace, 20);
}

TEST(MainWindowDesktops, PointsAndWindowsFindTheirDesktop) {
    const DesktopList desktops = {{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}};
    // Desktops are given as left, top, width, height. A point belongs to the rectangle containing
    // it. A point on no desktop falls back to index 0, not -1.
    EXPECT_EQ(FindDesktopAt(desktops, 100, 100), 0);
    EXPECT_EQ(FindDesktopAt(desktops, 2000, 100), 1);
    EXPECT_EQ(FindDesktopAt(desktops, -50, -50), 0);  // none: the first
    // Judged by its left plus half its width: mostly on the second desktop.
    EXPECT_EQ(FindWindowDesktop(desktops, 1800, 100, 400, 300), 1);
    EXPECT_EQ(FindWindowDesktop(desktops, 1600, 100, 400, 300), 0);
    // A desktop whose width and height both match gives its index. With no match the last argument
    // comes back unchanged: -1, or 7 for a zero width.
    EXPECT_EQ(FindDesktopOfSize(desktops, 1280, 1024, -1), 1);
    EXPECT_EQ(FindDesktopOfSize(desktops, 800, 600, -1), -1);
    EXPECT_EQ(FindDesktopOfSize(desktops, 0, 600, 7), 7);
    EXPECT_TRUE(IsDesktopSize(desktops, 0, 1920, 1080));
    // An index with no desktop, or a zero size, never counts as a match.
    EXPECT_FALSE(IsDesktopSize(desktops, 2, 1920, 1080));
    EXPECT_FALSE(IsDesktopSize(desktops, 0, 0, 0));
}

TEST(MainWindowAppearance, TabHeightComesFromTheTabFont) {
    // Without a tab font the height is 25. A font height of 20 raises it to 27, but a small font
    // never brings it below 25.
    EXPECT_EQ(ComputeTabHeight(false, 0), 25);
    EXPECT_EQ(ComputeTabHeight(true, 20), 27);
    EXPECT_EQ(ComputeTabHeight(true, 10), 25);
}

TEST(MainWindowAppearance, ListsShareTheOutlineHighlightOnlyWithItsBackground) {
    // A list takes the outline's highlight colour only when both backgrounds are equal. Any
    // difference falls back to the system highlight.
    EXPECT_EQ(ListHighlightColor(0xFFFFFF, 0xFFFFFF, 0x3399FF), 0x3399FF);
    EXPECT_EQ(ListHighlightColor(0xEEEEEE, 0xFFFFFF, 0x3399FF), kSystemHighlight);
}

TEST(MainWindowAppearance, BrightnessPicksTheTheme) {
    EXPECT_FALSE(WantsDarkTheme(0xFFFFFF));                 // L = 255
    EXPECT_TRUE(WantsDarkTheme(0x646464));                  // RGB 100,100,100: L = 100
    // Red is weighted 0.3 and read from the low byte, so 0x0000FF gives 0.3 * 255 and not the blue
    // weight.
    EXPECT_DOUBLE_EQ(ColorLuminance(0x0000FF), 0.3 * 255);  // red is the low byte
    // The dark theme is chosen only for luminance strictly below 128. Grey 128 stays light, while
    // grey 100 turns dark.
    EXPECT_FALSE(WantsDarkTheme(0x808080));                 // L = 128 keeps light
}

TEST(MainWindowAppearance, ButtonColoursBlendTowardsTheBorder) {
    // Hover and pressed mix the normal colour towards the border colour by 0.15 and 0.35. From
    // white towards black, pressed is therefore the darker and numerically smaller value.
    const ButtonColors c = ComputeButtonColors(0xFFFFFF, 0x000000);
    EXPECT_EQ(c.normal, 0xFFFFFF);
    EXPECT_EQ(c.border, 0);
    EXPECT_EQ(c.hover, core::BlendColors(0xFFFFFF, 0, 0.15));
    EXPECT_EQ(c.pressed, core::BlendColors(0xFFFFFF, 0, 0.35));
    EXPECT_LT(c.pressed, c.hover);
}

}  // namespace
