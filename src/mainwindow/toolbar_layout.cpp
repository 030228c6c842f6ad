/*
 * Holds the toolbar's button table (tooltip key, gap flag, large and small image, command) and
 * computes positions from it without the toolkit. Buttons run left to right from a margin; from
 * row 10 on they are placed at the right edge, and the boxes start where the left group ended.
 * DebugBoxX and CompilerBoxX chain each box after the previous one's width.
 */
#include "mainwindow/toolbar_layout.h"

#include <algorithm>

namespace mainwindow {

namespace {

constexpr int kButtonPadding = 4;   // icon to button
constexpr int kToolbarPadding = 8;  // icon to toolbar height
constexpr int kMinimumToolbarHeight = 26;
constexpr int kToolbarMargin = 2;
constexpr int kFirstRightAlignedRow = 10;
constexpr int kTargetBoxGap = 4;
constexpr int kDebugBoxGap = 9;
constexpr int kCompilerBoxGap = 10;

const ToolbarTableRows kToolbarTable = {{
    {"File.New", false, core::SWI_ToolNew, core::SWI_New, core::SWM_New},
    {"File.Open", false, core::SWI_ToolOpen, core::SWI_Open, core::SWM_Open},
    {"File.Save", true, core::SWI_ToolSave, core::SWI_Save, core::SWM_Save},
    {"Edit.Cut", false, core::SWI_ToolCut, core::SWI_Cut, core::SWM_Cut},
    {"Edit.Copy", false, core::SWI_ToolCopy, core::SWI_Copy, core::SWM_Copy},
    {"Edit.Paste", false, core::SWI_ToolPaste, core::SWI_Paste, core::SWM_Paste},
    {"Edit.FindReplace", false, core::SWI_ToolFind, core::SWI_Find, core::SWM_Find},
    {"File.Preferences", true, core::SWI_ToolPrefs, core::SWI_Prefs, core::SWM_Preferences},
    {"Compiler.Build", false, core::SWI_ToolBuild, core::SWI_Build, kBuildButtonAction},
    {"Compiler.BuildLaunch", false, core::SWI_ToolLaunch, core::SWI_Launch, kBuildLaunchButtonAction},
    {"Preferences.LightTheme", false, core::SWI_ToolLightOn, core::SWI_LightOn, core::SWM_LightOn},
    {"Preferences.DarkTheme", false, core::SWI_ToolLightOff, core::SWI_LightOff, core::SWM_LightOff},
}};

}  // namespace

const ToolbarTableRows& ToolbarTable() {
    return kToolbarTable;
}

ToolbarGeometry ComputeToolbarGeometry(bool largeIcons, int innerWidth) {
    ToolbarGeometry g;
    // The button is the icon plus 4 and the toolbar the icon plus 8, but at least 26: with a
    // 16-pixel icon the button is 20, the height 26 and the buttons' y 3.
    g.iconSize = largeIcons ? kLargeToolbarIcon : kSmallToolbarIcon;
    g.buttonSize = g.iconSize + kButtonPadding;
    g.height = std::max(kMinimumToolbarHeight, g.iconSize + kToolbarPadding);
    const int b = g.buttonSize;
    int x = kToolbarMargin;
    int remembered = x;
    const int y = (g.height - b) / 2;
    for (int row = 0; row < kToolbarButtonCount; ++row) {
        // At row 10 the left group's end is remembered for the boxes, and x jumps so that rows 10
        // and 11 end 2 from the right edge: width 800 and button 20 give x 758, so the buttons sit
        // at 758 and 778.
        if (row == kFirstRightAlignedRow) {
            remembered = x;
            x = innerWidth - 2 * b - kToolbarMargin;
        }
        g.buttons[static_cast<std::size_t>(row)] = ToolbarRect{x, y, b, b};
        // A row with gapAfter adds half a button of space: with a 20-pixel button, 30 follows Save
        // and Preferences.
        x += kToolbarTable[static_cast<std::size_t>(row)].gapAfter ? b + b / 2 : b;
    }
    // The x after row 9, its step included; the target box starts 4 beyond it.
    x = remembered;
    g.boxY = (g.height - kToolbarBoxHeight) / 2;
    g.targetBoxX = x + kTargetBoxGap;
    return g;
}

int DebugBoxX(int targetBoxX, int targetBoxWidth) {
    // Taking the target gap off again leaves the debug box 5 past the target box's right edge.
    return targetBoxX - kTargetBoxGap + targetBoxWidth + kDebugBoxGap;
}

int CompilerBoxX(int debugBoxX, int debugBoxWidth) {
    // The compiler box starts 10 past the debug box's right edge.
    return debugBoxX + debugBoxWidth + kCompilerBoxGap;
}

}  // namespace mainwindow
