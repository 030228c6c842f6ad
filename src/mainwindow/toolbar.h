// The toolbar row of window 0: twelve canvas buttons, the target box, the debug check
// box and the compiler box.
#pragma once

#include "mainwindow/toolbar_layout.h"

namespace mainwindow {

struct ToolbarState {
    int height = 28;
    int buttonSize = 24;
    bool boxesCreated = false;
};
ToolbarState& Toolbar();
void ResetToolbarState();

void BuildToolbar();
void ShowToolbarButtons();
void SetToolbarVisible(bool shown);
// Command 152.
void ToggleToolbarVisibility();
// Command 153: the new LargeIcons value (unchanged while a build runs).
bool ToggleLargeIcons();
// A click result of toolbar button `widget`: posts its command or starts a build
// through `startBuild` (0 build, 1 build and launch). True when the widget is a
// toolbar button.
bool HandleToolbarClick(int widget, void (*startBuild)(int launch));

}  // namespace mainwindow
