// The main window (window 0): its creation, the layout of its
// panels and the bookkeeping of its place on the desktop.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "mainwindow/window_numbers.h"

namespace mainwindow {

enum CreateMainWindowResult : int {
    MainWindowFailed = 0,
    MainWindowCreated = 1,
};

inline constexpr const char* kVersionText = "Vostrel 1.95";

// What the main window asks of the settings window above it, filled by its owner; an
// empty hook means "nothing there yet".
struct MainWindowHooks {
    std::function<bool()> settingsOpen;  // the settings window is shown
};
MainWindowHooks& Hooks();

// The sidebar panels' state back to the start (the lists read from the settings stay).
void ResetSidebarPanels();
// Creates window 0 hidden, with every widget, menus, toolbar and status bar.
int CreateMainWindow();
// The status bar's three fields; the first shows the welcome text. 1 when it exists.
int BuildStatusBar();

// Puts the tab bar across the top of the editor area and the active editor below it.
void LayoutEditorArea();
// Height of the file tab bar in pixels.
int TabHeight();

}  // namespace mainwindow
