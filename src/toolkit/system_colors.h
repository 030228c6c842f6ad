// System colours and metrics the owner-drawn controls follow. Colours are 0xAABBGGRR
// with alpha 0xFF. Without a display (unit tests) fixed values stand in for the system's.
#pragma once

#include <cstdint>

namespace tk {

enum SystemColorKind : int {
    ColorButtonFace = 1,
    ColorButtonShadow = 2,
    ColorButtonText = 3,
    ColorWindowText = 4,
    ColorWindowBackground = 5,
    ColorHighlight = 6,
    ColorHighlightText = 7,
};
std::uint32_t SystemColor(int kind);

enum SystemMetricKind : int {
    MetricScrollBarWidth = 1,   // width of a vertical scroll bar (height of a horizontal one)
    MetricEdgeWidth = 2,        // width of a 3D border edge
    MetricDoubleClickTime = 3,  // milliseconds between two presses of a double click
};
int SystemMetric(int kind);

// Asks the desktop theme for its dark variant for the program's windows (menus,
// toolbar, panels: the window chrome), or gives back what was asked before the first
// call. The system colours follow, and the windows are told that they changed.
void SetDarkWindowChrome(bool dark);
bool IsDarkWindowChrome();

// Replaces the system's answers (tests); an empty function restores them.
void SetSystemColorForTests(int kind, std::int64_t colour);  // -1 restores

}  // namespace tk
