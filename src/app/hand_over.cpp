/*
 * Connects the single-instance hand-over to the program: StartHandOverWatch decides at start-up
 * whether this process goes on, and ReceiveHandOver answers each hand-over event by raising the
 * main window and opening the files it was given.
 */
#include "app/hand_over.h"

#include "core/lifecycle.h"
#include "core/settings.h"
#include "core/settings_hooks.h"
#include "core/settings_location.h"
#include "core/single_instance.h"
#include "editor/document_open.h"
#include "logic/text_helpers.h"
#include "mainwindow/window_numbers.h"
#include "toolkit/file_system.h"
#include "toolkit/windows.h"

namespace app {

bool StartHandOverWatch() {
    if (!core::SettingsStartup().singleInstanceAtStart) return true;
    const auto role = core::StartSingleInstance(mainwindow::kMainWindow, core::kProductName,
                                                core::kHandOverEvent, mainwindow::kInstancePollTimer);
    // Any role but HandedOver keeps this process running; a process that handed over skips the
    // settings write before it reports that it must end.
    if (role != core::InstanceRole::HandedOver) return true;
    core::SkipSettingsWrite();
    return false;
}

void ReceiveHandOver() {
    const auto parameters = core::TakeHandOverParameters();
    if (!parameters) return;
    const int main = mainwindow::kMainWindow;
    const auto& settings = core::CurrentSettings();
    if (tk::GetWindowState(main) == tk::WindowStateMinimized)
        tk::SetWindowState(main, settings.Maximized ? tk::WindowStateMaximized : tk::WindowStateNormal);
    // Stay-on-top is forced on only while the window is activated and the files open, then set
    // back to the AlwaysOnTop setting.
    tk::SetWindowStayOnTop(main, true);
    tk::SetActiveWindow(main);
    // Each path is opened alone, and paths that are not regular files are skipped.
    for (const auto& path : *parameters)
        if (tk::ReadFileStamp(path).regular) editor::OpenDocumentFiles({path}, false);
    tk::SetWindowStayOnTop(main, settings.AlwaysOnTop);
}

}  // namespace app
