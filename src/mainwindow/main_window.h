// The main window (window 0): its creation, the layout of its
// panels and the bookkeeping of its place on the desktop.
#pragma once

#include "mainwindow/window_hooks.h"
#include "mainwindow/window_numbers.h"

namespace mainwindow {

enum CreateMainWindowResult : int {
    MainWindowFailed = 0,
    MainWindowCreated = 1,
};

inline constexpr const char* kVersionText = "Vostrel 1.95";

// Creates window 0 hidden, with every widget, menus, toolbar and status bar.
int CreateMainWindow();
// The status bar's three fields; the first shows the welcome text. 1 when it exists.
int BuildStatusBar();

}  // namespace mainwindow
