// The main window (window 0): its numbered widgets, its creation, the layout of its
// panels and the bookkeeping of its place on the desktop.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace mainwindow {

inline constexpr int kMainWindow = 0;

enum CreateMainWindowResult : int {
    MainWindowFailed = 0,
    MainWindowCreated = 1,
    MainWindowHandedOver = 2,  // another instance runs and took this start's files
};

inline constexpr int kStatusMessageField = 0;
inline constexpr int kStatusVersionField = 2;
inline constexpr const char* kVersionText = "Vostrel 1.95";

// Widget numbers of window 0; other subsystems address the widgets by them.
inline constexpr int kFileTabBar = 0;
inline constexpr int kLogPanel = 1;
inline constexpr int kBuildLog = 2;
inline constexpr int kProgramOutput = 3;
inline constexpr int kSidebarSplitter = 4;
inline constexpr int kOuterPlaceholder = 5;   // temporary labels while the splitters
inline constexpr int kOuterPlaceholder2 = 6;  // are rebuilt
inline constexpr int kLogSplitter = 7;
inline constexpr int kInnerPlaceholder = 8;
inline constexpr int kInnerPlaceholder2 = 9;
inline constexpr int kSidebar = 10;
inline constexpr int kHelpView = 11;
inline constexpr int kHelpBackButton = 12;
inline constexpr int kHelpForwardButton = 13;
inline constexpr int kHelpHomeButton = 14;
inline constexpr int kHelpOpenButton = 15;
inline constexpr int kHelpBookmarksButton = 16;
inline constexpr int kHelpFindButton = 17;  // handled, never created
inline constexpr int kHelpPopOutButton = 18;
inline constexpr int kExplorerUpButton = 28;
inline constexpr int kExplorerBrowseButton = 29;
inline constexpr int kExplorerRefreshButton = 30;  // handled, never created
inline constexpr int kExplorerPathBar = 31;
inline constexpr int kEditorArea = 35;
inline constexpr int kFirstToolbarButton = 36;
inline constexpr int kLightThemeButton = 46;
inline constexpr int kDarkThemeButton = 47;
inline constexpr int kLastToolbarButton = 47;
inline constexpr int kTargetBox = 48;
inline constexpr int kDebugBox = 49;
inline constexpr int kCompilerBox = 50;

// Sidebar tabs.
inline constexpr int kSidebarHelpTab = 0;
inline constexpr int kSidebarCodeTab = 1;
inline constexpr int kSidebarProjectsTab = 2;
inline constexpr int kSidebarExplorerTab = 3;

// Log panel tabs.
inline constexpr int kBuildLogTab = 0;
inline constexpr int kProgramOutputTab = 1;

// What the main window needs from the subsystems above and beside it. Each is filled by
// its owner at start-up; an empty hook means "nothing there yet".
struct MainWindowHooks {
    std::function<int()> activeEditor;              // editor widget of the active document, -1
    std::function<std::int64_t()> activeOutline;    // tree list of the active document, 0
    std::function<std::int64_t()> projectsList;     // the projects tree list, 0
    std::function<std::int64_t()> explorerList;     // the explorer tree list, 0
    std::function<int()> buildState;                // 0 idle
    std::function<bool()> settingsOpen;             // the settings window is shown
    std::function<bool()> helpPoppedOut;            // the help shows in its own window
    std::function<void()> toggleHelpPopout;
    std::function<void()> requestSidebarRefresh;    // projects and explorer lists
    // Set-up of the sidebar panels and log views by their owners (help, projects,
    // explorer, output views); each is called when the window's creation reaches it.
    std::function<void(int webView)> setupHelpView;
    std::function<void(int page)> createProjectsList;   // sidebar page 2
    std::function<void(int page)> createExplorerList;   // sidebar page 3
    std::function<void(int view)> setupOutputView;      // build log 2, program output 3
    std::function<void()> styleOutputViews;
    // Appearance of the documents (editor styles, margins, outlines) when the look
    // changes, and the outline list of a document.
    std::function<void()> restyleDocuments;
    std::function<std::vector<std::int64_t>()> documentOutlines;  // outline list of every document
    // The examples scan before the menus are built.
    std::function<void()> scanExamples;
    // Starts the single-instance watch on window 0; false when another instance took
    // this start's files over and the program is to end at once.
    std::function<bool()> startSingleInstance;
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
