// The toolbar's table and geometry as plain data: the twelve buttons with their
// tooltips, icons and commands, and where each button and box goes for small or large
// icons in a window of a given width.
#pragma once

#include <array>

#include "logic/ids.h"

namespace mainwindow {

inline constexpr int kToolbarButtonCount = 12;
inline constexpr int kSmallToolbarIcon = 20;
inline constexpr int kLargeToolbarIcon = 32;
inline constexpr int kToolbarBoxHeight = 26;
inline constexpr int kTargetBoxWidth = 120;
inline constexpr int kCompilerBoxWidth = 160;
// The command of a button that starts a build itself instead of posting a command.
inline constexpr int kBuildButtonAction = -1;
inline constexpr int kBuildLaunchButtonAction = -2;

struct ToolbarButtonEntry {
    const char* key;  // translation key of the tooltip
    bool gapAfter;
    int largeImage;
    int smallImage;
    int command;  // posted on a click, or a build action
};
using ToolbarTableRows = std::array<ToolbarButtonEntry, kToolbarButtonCount>;
const ToolbarTableRows& ToolbarTable();

struct ToolbarRect {
    int x = 0, y = 0, width = 0, height = 0;
};
struct ToolbarGeometry {
    int iconSize = 0;
    int buttonSize = 0;
    int height = 0;
    std::array<ToolbarRect, kToolbarButtonCount> buttons{};
    int boxY = 0;
    int targetBoxX = 0;  // the boxes start here (after the last left-aligned button)
};
ToolbarGeometry ComputeToolbarGeometry(bool largeIcons, int innerWidth);
// Where the debug check box and the compiler box go, given the target box's left edge
// and width and the check box's width.
int DebugBoxX(int targetBoxX, int targetBoxWidth);
int CompilerBoxX(int debugBoxX, int debugBoxWidth);

}  // namespace mainwindow
