// Fonts and colours of the main window's own widgets: the tab bar, the sidebar lists,
// the toolbar and sidebar buttons; re-applied when the system colours or the theme
// change, optionally choosing the light or dark theme to match the system.
#pragma once

#include <cstdint>
#include <string>

namespace mainwindow {

struct InterfaceFont {
    int font = 0;  // loaded font, 0 = the widget's default
};

struct AppearanceState {
    InterfaceFont tabFont, outlineFont, projectsFont, explorerFont;
    // The tab font's name and size at its last load.
    std::string loadedTabFontName;
    int loadedTabFontSize = -1;
    bool appearanceChanged = false;
};
AppearanceState& Appearance();
void ResetAppearanceState();

int GetButtonFaceColor();
// The colour of a ThemeTable row.
int GetThemeRowColor(int row);
// A sidebar list's colours and font (a font of 0: the list's default).
void StyleSidebarList(std::int64_t list, int back, int text, int highlight, int font);
int GetContentColor();
// `document` 0: every list and the tab bar; otherwise that outline list only.
void ApplyFonts(std::int64_t outline = 0);
void ApplyToolbarColors(bool toolbarOnly);
void ApplyTabBarColors();
void ApplyAppearance();
void AutoSelectTheme(int color);
// Idle task (force false); the start-up calls it once with force true.
void ReapplySystemColors(bool force);
// Raised when the system colours or theme changed; consumed by ReapplySystemColors.
void NoteAppearanceChanged();
// Fills the theme hooks (apply appearance, freeze the main window).
void RegisterAppearanceHooks();

}  // namespace mainwindow
