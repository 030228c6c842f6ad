// The main window's layout decisions as plain functions of numbers, so they are checked
// without a display: which widgets the two splitters hold for each log position and
// sidebar side, splitter positions measured from either side, the sidebar tab order,
// the room for the theme buttons and when dragged panel sizes are stored.
#pragma once

#include <cstdint>
#include <vector>

namespace mainwindow {

// A pane smaller than this is hidden; its stored size is then kept.
inline constexpr int kCollapsedPanelSize = 12;
inline constexpr int kSidebarMinimumWidth = 120;
inline constexpr int kPanelSizeStoreDelayMs = 1200;
// The explorer's path bar: right of its two buttons, to the page's right edge.
inline constexpr int kPathBarX = 44;
inline constexpr int kPathBarY = 3;
inline constexpr int kPathBarHeight = 21;

enum LogPositionValue : int { LogUnderSidebar = 0, LogUnderEditor = 1, LogFullWidth = 2 };

// The widgets of the two splitters for one arrangement.
struct SplitterPlan {
    int logFirst = -1, logSecond = -1;          // splitter 7, stacked
    int sidebarFirst = -1, sidebarSecond = -1;  // splitter 4, side by side
    int outer = -1;                             // the splitter that fills the window
    bool sidebarIsFirst = false;                // the sidebar pane of splitter 4 is the first
    bool logBeforeSidebar = false;              // the log splitter's position is set first
};
SplitterPlan PlanSplitters(int logPosition, bool sidebarOnLeft);

// The value a splitter gets for a pane size measured from the first or second side:
// the size is clamped to 0..total.
int SplitterValueFor(int total, int size, bool fromSecond);

// The tab after `current` for step +1 or -1 through the sidebar's tabs, one flag per tab:
// tabs whose panel shows only on request are skipped, and from such a tab the step goes
// back to the last other tab.
int StepSidebarTab(int current, int step, int lastOtherTab, const std::vector<bool>& onRequest);

// The theme buttons fit when the window's inner width less both buttons and a margin
// reaches the right edge of the compiler box.
bool ThemeButtonsFit(int innerWidth, int buttonWidth, int compilerBoxRight);
// Left edge of theme button 46 or 47.
int ThemeButtonX(int widget, int innerWidth, int buttonWidth);

// What StorePanelSizes does with a pending splitter move.
struct PanelSizeDecision {
    bool store = false;    // the delay has passed
    bool hideLog = false;  // the log panel collapsed: hide it, keep LogHeight
    int logHeight = 0;     // the new LogHeight (unchanged when hiding)
    int sidebarWidth = 0;  // the new SidebarWidth
};
PanelSizeDecision DecidePanelSizes(std::int64_t now, std::int64_t pendingSince, int logPanelHeight,
                                   int storedLogHeight, int sidebarWidth);

// Vertical room the window's toolbar, status bar and menu bar take.
struct ToolbarSpace {
    int topOffset = 0;
    int verticalSpace = 0;
};
ToolbarSpace ComputeToolbarSpace(bool shown, bool fullScreen, int toolbarHeight, int statusBarHeight,
                                 int menuBarHeight);

}  // namespace mainwindow
