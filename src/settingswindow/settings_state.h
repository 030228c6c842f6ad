// The settings window's state and its page switch, for the window and its pages alike:
// the pages and applying read and set it without reaching up to the window's own module.
#pragma once

#include <array>
#include <map>
#include <string>

#include "logic/themes.h"

namespace settingswindow {

struct CompilerPathWarning {
    std::string text;
    bool shown = false;
};

// The colours page's widgets of one theme row; 0 until the page is built, and for a
// style the row does not allow.
struct ColorRowWidgets {
    int swatch = 0;
    int boldBox = 0;
    int italicBox = 0;
    int underlineBox = 0;
};

struct SettingsWindowState {
    bool created = false;
    bool open = false;             // SettingsOpen: the window is shown
    bool firstOpening = true;      // the first opening centres the window on the main window
    bool deleteKeysBound = false;  // Delete / Shift+Delete bound (shortcut and tool pages)
    int page = 0;                  // the page shown
    std::array<int, 16> pageContainers{};
    std::array<CompilerPathWarning, 2> compilerWarnings;
    bool unsavedColors = false;  // the window's working copy of UnsavedColors
    std::array<ColorRowWidgets, core::kThemeRowCount> colorRows{};
    std::map<int, int> fieldPages;  // mapped widget -> the page it sits on
};

SettingsWindowState& SettingsWindow();
// The colours page's widgets of theme row `row` (0..kThemeRowCount-1).
ColorRowWidgets& ColorRow(int row);
// True while the window is shown.
bool IsSettingsOpen();
// Shows page 0..15 (others, and a window not yet made, are ignored), without bringing
// the preview up to date (ShowSettingsPage does).
void SwitchSettingsPage(int page);
// The page a mapped widget sits on, or -1.
int PageOfField(int widget);
// The text broken into two lines at the blank nearest its middle (unchanged without a
// blank): for a caption wider than the room it has.
std::string BreakNearMiddle(const std::string& text);

}  // namespace settingswindow
