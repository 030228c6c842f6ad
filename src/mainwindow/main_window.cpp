#include "mainwindow/main_window.h"

#include "core/ids.h"
#include "toolkit/shortcuts.h"
#include "toolkit/windows.h"

namespace mainwindow {
namespace {

constexpr int kDefaultWidth = 1024;
constexpr int kDefaultHeight = 700;

}  // namespace

int CreateMainWindow() {
    unsigned flags = tk::WindowNormalFlags | tk::WindowInvisible | tk::WindowScreenCentered;
    if (tk::OpenWindow(kMainWindow, 0, 0, kDefaultWidth, kDefaultHeight, "", flags) < 0) return MainWindowFailed;
    // Return and Escape are the window's own commands before the focused editor sees them.
    tk::AddWindowShortcut(kMainWindow, tk::KeyReturn, core::SWM_Enter);
    tk::AddWindowShortcut(kMainWindow, tk::KeyEscape, core::SWM_Escape);
    tk::EnableWindowFileDrop(kMainWindow, true);
    return MainWindowCreated;
}

}  // namespace mainwindow
