// What the main window asks of the settings window above it. The application fills every
// slot at start-up.
#pragma once

#include <functional>

#include "logic/hook_slots.h"

namespace mainwindow {

#define VOSTREL_MAIN_WINDOW_HOOKS(HOOK) \
    /* The settings window is shown. */ \
    HOOK(std::function<bool()>, settingsOpen)

struct MainWindowHooks {
    VOSTREL_MAIN_WINDOW_HOOKS(VOSTREL_DECLARE_SLOT)
};
MainWindowHooks& Hooks();

}  // namespace mainwindow
