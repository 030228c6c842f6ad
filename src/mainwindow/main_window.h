// The main window (window 0): its creation, the layout of its
// panels and the bookkeeping of its place on the desktop.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "mainwindow/window_numbers.h"

namespace mainwindow {

enum CreateMainWindowResult : int {
    MainWindowFailed = 0,
    MainWindowCreated = 1,
};

inline constexpr const char* kVersionText = "Vostrel 1.95";

// What the main window needs from the subsystems above and beside it. Each is filled by
// its owner at start-up; an empty hook means "nothing there yet".
struct MainWindowHooks {
    std::function<int()> activeEditor;              // editor widget of the active document, -1
    std::function<std::int64_t()> projectsList;     // the projects tree list, 0
    std::function<std::int64_t()> explorerList;     // the explorer tree list, 0
    std::function<int()> buildState;                // 0 idle
    std::function<bool()> settingsOpen;             // the settings window is shown
    std::function<bool()> helpPoppedOut;            // the help shows in its own window
    std::function<void()> toggleHelpPopout;
    std::function<void()> requestSidebarRefresh;    // projects and explorer lists
    // Set-up of the sidebar panels by their owners (help, projects, explorer); each is
    // called when the window's creation reaches it.
    std::function<void(int webView)> setupHelpView;
    std::function<void(int page)> createProjectsList;   // sidebar page 2
    std::function<void(int page)> createExplorerList;   // sidebar page 3
    // Appearance of the documents (editor styles, margins) when the look changes.
    std::function<void()> restyleDocuments;
    // The examples scan before the menus are built.
    std::function<void()> scanExamples;
    // Starts the single-instance watch on window 0; ends the program at once when
    // another instance took over.
    std::function<void()> startSingleInstance;
};
MainWindowHooks& Hooks();

// Creates window 0 hidden, with every widget, menus, toolbar and status bar.
int CreateMainWindow();
// The status bar's three fields; the first shows the welcome text. 1 when it exists.
int BuildStatusBar();

// Puts the tab bar across the top of the editor area and the active editor below it.
void LayoutEditorArea();
// Height of the file tab bar in pixels.
int TabHeight();

}  // namespace mainwindow
