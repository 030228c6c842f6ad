/*
 * Turns the main window's layout choices into plain numbers: which widget fills each splitter pane
 * for a log position and sidebar side, where a splitter sits, which sidebar tab a step reaches,
 * where the theme buttons go, when a dragged panel size is stored and how much height the bars
 * take. Each function reads only its arguments and the layout and window-number constants, so
 * every result can be worked out by hand.
 */
#include "mainwindow/layout_rules.h"

#include <algorithm>

#include "mainwindow/window_numbers.h"

namespace mainwindow {

SplitterPlan PlanSplitters(int logPosition, bool sidebarOnLeft) {
    SplitterPlan plan;
    plan.sidebarIsFirst = sidebarOnLeft;
    // Puts the sidebar's pane first only when the sidebar is on the left; for example
    // LogUnderEditor with sidebarOnLeft false gives sidebarFirst = kLogSplitter and sidebarSecond
    // = kSidebar.
    auto sideBySide = [&](int sidebarPane, int otherPane) {
        plan.sidebarFirst = sidebarOnLeft ? sidebarPane : otherPane;
        plan.sidebarSecond = sidebarOnLeft ? otherPane : sidebarPane;
    };
    switch (logPosition) {
        case LogUnderEditor:
            plan.logFirst = kEditorArea;
            plan.logSecond = kLogPanel;
            sideBySide(kSidebar, kLogSplitter);
            plan.outer = kSidebarSplitter;
            break;
        case LogFullWidth:
            plan.logFirst = kSidebarSplitter;
            plan.logSecond = kLogPanel;
            sideBySide(kSidebar, kEditorArea);
            plan.outer = kLogSplitter;
            plan.logBeforeSidebar = true;
            break;
        // Any value other than the two named positions, LogUnderSidebar included, stacks the log
        // under the sidebar, so the log splitter sits beside the editor area.
        default:  // under the sidebar
            plan.logFirst = kSidebar;
            plan.logSecond = kLogPanel;
            sideBySide(kLogSplitter, kEditorArea);
            plan.outer = kSidebarSplitter;
            break;
    }
    return plan;
}

int SplitterValueFor(int total, int size, bool fromSecond) {
    // A negative total counts as 0 so that std::clamp never gets a low bound above its high bound;
    // e.g. total 500, size 600, fromSecond gives 500 - 500 = 0.
    total = std::max(0, total);
    size = std::clamp(size, 0, total);
    return fromSecond ? total - size : size;
}

int StepSidebarTab(int current, int step, int lastOtherTab, const std::vector<bool>& onRequest) {
    const int tabCount = static_cast<int>(onRequest.size());
    const auto shownOnRequest = [&](int tab) {
        return tab >= 0 && tab < tabCount && onRequest[static_cast<std::size_t>(tab)];
    };
    if (shownOnRequest(current)) return lastOtherTab;
    int tab = current;
    // At most tabCount steps, wrapping at both ends; e.g. flags {false, true, false, false},
    // current 0, step +1 passes tab 1 and returns 2. An empty list returns current unchanged.
    for (int left = tabCount; left > 0; --left) {
        tab += step;
        if (tab >= tabCount) tab = 0;
        if (tab < 0) tab = tabCount - 1;
        if (!shownOnRequest(tab)) return tab;
    }
    return current;
}

bool ThemeButtonsFit(int innerWidth, int buttonWidth, int compilerBoxRight) {
    return innerWidth - 2 * buttonWidth - 2 >= compilerBoxRight;
}

int ThemeButtonX(int widget, int innerWidth, int buttonWidth) {
    // The dark theme button is rightmost and each lower widget number sits one button further
    // left; e.g. widget kDarkThemeButton, width 24, inner width 800 gives 800 - 24 - 2 = 774.
    return innerWidth - (kDarkThemeButton + 1 - widget) * buttonWidth - 2;
}

PanelSizeDecision DecidePanelSizes(std::int64_t now, std::int64_t pendingSince, int logPanelHeight,
                                   int storedLogHeight, int sidebarWidth) {
    PanelSizeDecision d;
    d.logHeight = storedLogHeight;
    d.sidebarWidth = sidebarWidth;
    // Before the delay has passed, or with no move pending (pendingSince 0), the stored log height
    // and the given sidebar width come back with store false.
    if (pendingSince == 0 || now - pendingSince < kPanelSizeStoreDelayMs) return d;
    d.store = true;
    if (logPanelHeight < kCollapsedPanelSize)
        d.hideLog = true;
    else
        d.logHeight = logPanelHeight;
    d.sidebarWidth = std::max(kCollapsedPanelSize, sidebarWidth);
    return d;
}

ToolbarSpace ComputeToolbarSpace(bool shown, bool fullScreen, int toolbarHeight, int statusBarHeight,
                                 int menuBarHeight) {
    ToolbarSpace space;
    if (shown) {
        space.topOffset = toolbarHeight;
        space.verticalSpace = toolbarHeight + statusBarHeight + menuBarHeight;
    } else {
        space.verticalSpace = statusBarHeight + (fullScreen ? 0 : menuBarHeight);
    }
    return space;
}

}  // namespace mainwindow
