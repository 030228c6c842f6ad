// The main window (window 0).
#pragma once

namespace mainwindow {

inline constexpr int kMainWindow = 0;

enum CreateMainWindowResult : int {
    MainWindowFailed = 0,
    MainWindowCreated = 1,
};

inline constexpr int kStatusMessageField = 0;
inline constexpr int kStatusVersionField = 2;
inline constexpr const char* kVersionText = "Vostrel 1.95";

// Creates window 0 hidden, with its status bar, keyboard shortcuts and file drop.
int CreateMainWindow();
// The status bar's three fields; the first shows the welcome text. 1 when it exists.
int BuildStatusBar();

}  // namespace mainwindow
