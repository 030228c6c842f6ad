#include "app/shutdown.h"

#include <utility>

#include "compile/build_run.h"
#include "compile/tool_run.h"
#include "controls/canvas_button.h"
#include "controls/path_bar.h"
#include "controls/tab_bar.h"
#include "core/icon_sets.h"
#include "core/lifecycle.h"
#include "core/settings_file.h"
#include "core/single_instance.h"
#include "core/update_check.h"
#include "logic/menu_definition.h"
#include "logic/translations.h"
#include "mainwindow/explorer_panel.h"
#include "mainwindow/layout.h"
#include "mainwindow/layout_rules.h"
#include "mainwindow/main_window.h"
#include "mainwindow/menus.h"
#include "mainwindow/sidebar_panels.h"
#include "platform/platform_roles.h"
#include "toolkit/process.h"
#include "toolkit/toolkit.h"
#include "toolkit/windows.h"

namespace app {
namespace {

struct ShutdownState {
    RestartLauncher restartLauncher;  // empty: the toolkit's detached start
    bool exitStarted = false;
};

ShutdownState& State() {
    static ShutdownState state;
    return state;
}

using namespace mainwindow;  // the windows' numbers

// Windows are hidden in this order, then closed in the second order.
constexpr int kHideOrder[] = {kFindInHelpWindow,   kHelpWindow,       kSettingsWindow, kFindReplaceWindow,
                              kQuickReplaceWindow, kToolEditorWindow, kMainWindow};
constexpr int kCloseOrder[] = {kFindInHelpWindow, kHelpWindow,     kFindReplaceWindow, kQuickReplaceWindow,
                               kToolEditorWindow, kSettingsWindow, kMainWindow};

// The canvas buttons freed before the windows close: toolbar and pop-out help window,
// each range first to last, then the sidebar panels' own.
struct WidgetRange {
    int first;
    int last;
};
constexpr WidgetRange kCanvasButtonRanges[] = {{kFirstToolbarButton, kLastToolbarButton},
                                               {kHelpWindowFirstButton, kHelpWindowLastButton}};

}  // namespace

void HideWindowsForExit() {
    const int mainWindow = mainwindow::kMainWindow;
    // A minimised window has no panel sizes to give.
    const bool storeSizes =
        tk::IsWindow(mainWindow) && tk::GetWindowState(mainWindow) != tk::WindowStateMinimized;
    for (int window : kHideOrder)
        if (tk::IsWindow(window)) tk::HideWindow(window, true);
    if (storeSizes) mainwindow::StorePanelSizesNow();
}

void FreeResourcesForExit() {
    compile::StopBuildForExit();
    core::StopUpdateCheck();
    controls::FreeTabBar(mainwindow::kFileTabBar);
    for (const auto& range : kCanvasButtonRanges)
        for (int widget = range.first; widget <= range.last; ++widget) controls::FreeCanvasButton(widget);
    for (const mainwindow::SidebarPanel* panel : mainwindow::SidebarPanels())
        for (int widget = panel->firstButton; widget <= panel->lastButton; ++widget)
            controls::FreeCanvasButton(widget);
    mainwindow::FreeFileIcons();
    mainwindow::FreeSidebarPanels();
    mainwindow::FreeProgramMenuDefinition();
    core::FreeIconSet();
    controls::StopTabBarAutoRepeat();
    core::StopSingleInstance();
    for (int window : kCloseOrder)
        if (tk::IsWindow(window)) tk::CloseWindow(window);
    // Where the system lets us, the language's test servers are asked to close.
    platform::Roles().windowsClosed();
}

void SetRestartLauncher(RestartLauncher launcher) {
    State().restartLauncher = std::move(launcher);
}

int ExitProgram(int exitCode) {
    if (State().exitStarted) return exitCode;
    State().exitStarted = true;
    platform::Roles().programEnding();
    HideWindowsForExit();
    core::WriteSettings();  // does nothing for a second instance that handed over
    FreeResourcesForExit();
    compile::ReleaseToolsForExit();  // tools the user started run on
    tk::CloseAllChildProcesses();
    core::WaitForWorkers();
    core::FreeLanguageDocuments();
    const int restartDelay = core::Lifecycle().restartDelay;
    if (restartDelay >= 0) {
        const auto& launch =
            State().restartLauncher ? State().restartLauncher : RestartLauncher(tk::StartDetachedProcess);
        launch(tk::ProgramPath(), core::RestartArguments(restartDelay), tk::CurrentFolder());
    }
    tk::StopToolkit();
    return exitCode;
}

}  // namespace app
