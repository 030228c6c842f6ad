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

// What the main window asks of the subsystems above it (or, in tests, of stand-ins).
// Each is filled by its owner at start-up; an empty hook means "nothing there yet".
struct MainWindowHooks {
    std::function<int()> activeEditor;              // editor widget of the active document, -1
    std::function<int()> buildState;                // 0 idle
    std::function<bool()> settingsOpen;             // the settings window is shown
    // Appearance of the documents (editor styles, margins) when the look changes.
    std::function<void()> restyleDocuments;
};
MainWindowHooks& Hooks();

// Creates window 0 hidden, with every widget, menus, toolbar and status bar.
int CreateMainWindow();
// The status bar's three fields; the first shows the welcome text. 1 when it exists.
int BuildStatusBar();

// Puts the tab bar across the top of the editor area and the active editor below it.
void LayoutEditorArea();
// Height of the file tab bar in pixels.
int TabHeight();

}  // namespace mainwindow
