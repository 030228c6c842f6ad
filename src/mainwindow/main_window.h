// The main window (window 0).
#pragma once

namespace mainwindow {

inline constexpr int kMainWindow = 0;

enum CreateMainWindowResult : int {
    MainWindowFailed = 0,
    MainWindowCreated = 1,
};

// Creates window 0 hidden, with its keyboard shortcuts and file drop.
int CreateMainWindow();

}  // namespace mainwindow
