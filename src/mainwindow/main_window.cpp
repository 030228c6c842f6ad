#include "mainwindow/main_window.h"

#include "core/clipboard_text.h"
#include "core/ids.h"
#include "core/translations.h"
#include "toolkit/statusbar.h"
#include "toolkit/shortcuts.h"
#include "toolkit/windows.h"

namespace mainwindow {
namespace {

constexpr int kDefaultWidth = 1024;
constexpr int kDefaultHeight = 700;
constexpr int kMinimumWidth = 320;
constexpr int kMinimumHeight = 240;
// The message field takes what the other two leave.
constexpr int kStatusFieldWidths[] = {-1, 160, 140};

}  // namespace

int BuildStatusBar() {
    if (!tk::CreateStatusBar(kMainWindow, {std::begin(kStatusFieldWidths), std::end(kStatusFieldWidths)})) return 0;
    tk::SetStatusText(kMainWindow, kStatusMessageField, core::Translate("Misc.Welcome", true));
    tk::SetStatusText(kMainWindow, kStatusVersionField, kVersionText, true);
    // Messages of the core helpers (clipboard copies and the like) go to the first field.
    core::SetStatusTextHook([](const std::string& text) { tk::SetStatusText(kMainWindow, kStatusMessageField, text); });
    return 1;
}

int CreateMainWindow() {
    unsigned flags = tk::WindowNormalFlags | tk::WindowInvisible | tk::WindowScreenCentered;
    if (tk::OpenWindow(kMainWindow, 0, 0, kDefaultWidth, kDefaultHeight, "", flags) < 0) return MainWindowFailed;
    tk::SetWindowMinSize(kMainWindow, kMinimumWidth, kMinimumHeight);
    if (!BuildStatusBar()) return MainWindowFailed;
    // Return and Escape are the window's own commands before the focused editor sees them.
    tk::AddWindowShortcut(kMainWindow, tk::KeyReturn, core::SWM_Enter);
    tk::AddWindowShortcut(kMainWindow, tk::KeyEscape, core::SWM_Escape);
    tk::EnableWindowFileDrop(kMainWindow, true);
    return MainWindowCreated;
}

}  // namespace mainwindow
