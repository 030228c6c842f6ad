// The toolbar row of window 0: twelve canvas buttons, the target box, the debug check
// box and the compiler box.
#pragma once

#include "mainwindow/toolbar_layout.h"

namespace mainwindow {

struct ToolbarState {
    int height = 28;
    int buttonSize = 24;
    bool boxesCreated = false;
    bool themeButtonsFit = true;  // the window is wide enough for the theme buttons
};
ToolbarState& Toolbar();
void ResetToolbarState();
// Whether the window is wide enough for the theme buttons, as its layout found.
void NoteThemeButtonsFit(bool fit);

void BuildToolbar();
void ShowToolbarButtons();
// The toolbar's menu texts, its setting and (storeInSettingsBox) the settings window's
// box follow its shown state; the window's layout (SetToolbarVisible) makes the room.
void ShowToolbarState(bool shown, bool storeInSettingsBox);
// A click result of toolbar button `widget`: posts its command or starts a build
// through `startBuild` (0 build, 1 build and launch). True when the widget is a
// toolbar button.
bool HandleToolbarClick(int widget, void (*startBuild)(int launch));

}  // namespace mainwindow
