// The interface fonts the appearance loaded and the colours the window's own widgets take
// from the system and the theme: what the panels, the toolbar and the document chrome
// read when they style their widgets.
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

int GetButtonFaceColor();
// The colour of a ThemeTable row.
int GetThemeRowColor(int row);
// A sidebar list's colours and font (a font of 0: the list's default).
void StyleSidebarList(std::int64_t list, int back, int text, int highlight, int font);
// A document's outline list in the outline font and colours.
void StyleOutlineList(std::int64_t list);
int GetContentColor();
void ApplyToolbarColors(bool toolbarOnly);
void ApplyTabBarColors();
// Raised when the system colours or theme changed; consumed by ReapplySystemColors.
void NoteAppearanceChanged();

}  // namespace mainwindow
