// The settings window (window 1): built once, when first opened, with a list of 16
// pages, the pages' widgets and OK, Cancel and Apply. Opening loads every widget from
// the settings; applying (settings_apply.h) takes them back.
#pragma once

#include <array>
#include <map>
#include <string>

#include "core/settings.h"
#include "toolkit/events.h"

namespace settingswindow {

struct CompilerPathWarning {
    std::string text;
    bool shown = false;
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
    bool iconRestartPending = false;
    bool toolsChanged = false;
    std::string diagnosticTitle;
    std::map<int, int> fieldPages;  // mapped widget -> the page it sits on
};

SettingsWindowState& SettingsWindow();
// True while the window is shown.
bool IsSettingsOpen();

// Gives the theme code the window's swatches and fills the procedures applying runs.
void RegisterSettingsWindowHooks();
// Builds window 1 hidden (OpenSettings does, the first time); false when the window
// cannot be opened.
bool CreateSettingsWindow();
// Shows page 0..15 (others are ignored).
void ShowSettingsPage(int page);
// Opens the window at a page (-1: the page shown last). Returns 0.
int OpenSettings(int page);
// Closes the window, applying first when `apply` (a refused apply keeps it open). Returns 0.
int CloseSettings(bool apply);
// The event handler of window 1.
int HandleSettingsEvent(const tk::ToolkitEvent& event);
// The page a mapped widget sits on, or -1.
int PageOfField(int widget);
// The text broken into two lines at the blank nearest its middle (unchanged without a
// blank): for a caption wider than the room it has.
std::string BreakNearMiddle(const std::string& text);
// Loads every mapped widget from the current settings.
void LoadSettingsFields();

// The time of the desktop's double click, and the rule of two clicks on an option.
int DoubleClickTimeMs();
bool IsOptionDoubleClick(std::int64_t lastClickMs, std::int64_t nowMs, int doubleClickMs);

}  // namespace settingswindow
