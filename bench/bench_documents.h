// What the document benchmarks share: the generated source and a window 0
// with the editor area and file tab bar, as the main window lays them out, and the
// language's keyword tables.
#pragma once

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>

#include "controls/tab_bar.h"
#include "core/settings.h"
#include "core/settings_hooks.h"
#include "editor/documents.h"
#include "editor/editor_language.h"
#include "editor/sessions.h"
#include "logic/themes.h"
#include "mainwindow/document_chrome.h"
#include "mainwindow/layout.h"
#include "mainwindow/outline_panel.h"
#include "mainwindow/window_numbers.h"
#include "toolkit/dialogs.h"
#include "toolkit/toolkit.h"
#include "toolkit/widgets.h"
#include "toolkit/windows.h"

#include "bench_process.h"
#include "bench_source.h"

namespace bench {

inline constexpr int kWindowWidth = 1000;
inline constexpr int kWindowHeight = 700;
inline constexpr int kTabBarHeight = 28;

// Starts the toolkit once and makes what window 0 still lacks of the tab bar and the
// editor area (another benchmark may have made the window for something else). Every
// document a benchmark before left open is freed without a question, and message boxes
// take scripted answers: nothing a benchmark leaves behind reaches the next, and no
// benchmark ever waits on a box.
inline bool PrepareDocumentWindow() {
    if (!StartBenchToolkit()) return false;
    tk::ScriptDialogs(true);
    tk::ResetDialogScript();
    if (!tk::IsWindow(mainwindow::kMainWindow) &&
        tk::OpenWindow(mainwindow::kMainWindow, 0, 0, kWindowWidth, kWindowHeight, "bench",
                       tk::WindowNormalFlags) < 0)
        return false;
    static bool chromeInstalled = false;
    if (!controls::FindTabBar(mainwindow::kFileTabBar))
        controls::CreateTabBar(mainwindow::kFileTabBar, 0, 0, kWindowWidth, kTabBarHeight, 0,
                               mainwindow::kMainWindow);
    if (!tk::IsWidget(mainwindow::kEditorArea) &&
        tk::CreateContainer(mainwindow::kEditorArea, tk::WidgetParent{mainwindow::kMainWindow},
                            tk::Rect{0, 0, kWindowWidth, kWindowHeight}) < 0)
        return false;
    if (!chromeInstalled) {
        mainwindow::Layout().tabHeight = kTabBarHeight;
        mainwindow::InstallDocumentChrome();
        editor::BuildKeywordMaps();
        chromeInstalled = true;
    }
    editor::DropSessionRestore();
    for (editor::DocumentId id : editor::DocumentIds()) editor::FreeDocument(editor::FindDocument(id));
    return true;
}

// The idle steps that follow an opening, each timed in this thread's processor time: the
// fold levels taken from the parse, and the outline's fill steps.
struct IdleStepTimes {
    double foldMs = 0, fillMs = 0, longestFillMs = 0;
    int fillSteps = 0;
};

// Runs the idle steps until the document's fold levels and outline rows are all made,
// waiting for a worker's parse when nothing else is left to do.
inline IdleStepTimes RunIdleStepsAfterOpening(editor::DocumentId id) {
    IdleStepTimes times;
    for (bool more = true; more;) {
        const double foldStart = ThreadMs();
        const bool foldsLeft = editor::ApplyPendingFoldLevels();
        times.foldMs += ThreadMs() - foldStart;
        const bool filling = mainwindow::IsOutlineFilling(id);
        if (filling) {
            const double stepStart = ThreadMs();
            mainwindow::StepOutlineFills();
            const double step = ThreadMs() - stepStart;
            times.fillMs += step;
            times.longestFillMs = std::max(times.longestFillMs, step);
            ++times.fillSteps;
        }
        const bool parsing = editor::IsAnyDocumentParsingInBackground();
        if (parsing && !foldsLeft && !filling) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        more = foldsLeft || parsing || mainwindow::IsOutlineFilling(id);
    }
    return times;
}

}  // namespace bench
