// Fonts and colours of the main window's own widgets: the tab bar, the sidebar lists,
// the toolbar and sidebar buttons; re-applied when the system colours or the theme
// change, optionally choosing the light or dark theme to match the system.
#pragma once

#include "mainwindow/appearance_state.h"

namespace mainwindow {

// Loads the interface fonts and gives them to the tab bar and every sidebar list.
void ApplyFonts();
void ApplyAppearance();
void AutoSelectTheme(int color);
// Idle task (force false); the start-up calls it once with force true.
void ReapplySystemColors(bool force);
// Fills the theme hooks (apply appearance, freeze the main window).
void RegisterAppearanceHooks();

}  // namespace mainwindow
