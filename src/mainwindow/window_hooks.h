// What the main window asks of the settings window above it. The application fills every
// slot at start-up.
#pragma once

#include <functional>

namespace mainwindow {

struct MainWindowHooks {
    std::function<bool()> settingsOpen;  // the settings window is shown
};
MainWindowHooks& Hooks();
void ResetWindowHooks();

}  // namespace mainwindow
