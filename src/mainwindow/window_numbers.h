// The fixed numbers of the program's windows and of everything the main window holds:
// its widgets, timers, menus, status-bar fields and panel tabs. Each list is the one
// source of its numbers: it declares the constants the code uses (kMainWindow,
// kFileTabBar, ...) and fills the runtime name table under a prefix per list
// ("#SWW_MainWindow", "#SWG_FileTabBar", ...), as logic/ids.h does for the command and
// image ids. Several names share a value where a range has a first and a last member.
//
// Only the main window and the layers above it use these numbers: the documents and the
// build tell what happens to them, and the main window decides where it shows.
#pragma once

// Top-level windows; each event is handed to the handler of its window.
#define VOSTREL_WINDOWS(X)   \
    X(MainWindow, 0)         \
    X(SettingsWindow, 1)     \
    X(FindReplaceWindow, 2)  \
    X(QuickReplaceWindow, 3) \
    X(HelpWindow, 4)         \
    X(FindInHelpWindow, 5)   \
    X(ToolEditorWindow, 6)

// Widgets of the main window.
#define VOSTREL_MAIN_WIDGETS(X)  \
    X(FileTabBar, 0)             \
    X(LogPanel, 1)               \
    X(BuildLog, 2)               \
    X(ProgramOutput, 3)          \
    X(SidebarSplitter, 4)        \
    X(OuterPlaceholder, 5)       \
    X(OuterPlaceholder2, 6)      \
    X(LogSplitter, 7)            \
    X(InnerPlaceholder, 8)       \
    X(InnerPlaceholder2, 9)      \
    X(Sidebar, 10)               \
    X(HelpView, 11)              \
    X(HelpBackButton, 12)        \
    X(HelpFirstButton, 12)       \
    X(HelpForwardButton, 13)     \
    X(HelpHomeButton, 14)        \
    X(HelpOpenButton, 15)        \
    X(HelpBookmarksButton, 16)   \
    X(HelpFindButton, 17)        \
    X(HelpPopOutButton, 18)      \
    X(HelpLastButton, 18)        \
    X(ExplorerUpButton, 28)      \
    X(ExplorerBrowseButton, 29)  \
    X(ExplorerRefreshButton, 30) \
    X(ExplorerPathBar, 31)       \
    X(EditorArea, 35)            \
    X(FirstToolbarButton, 36)    \
    X(NewButton, 36)             \
    X(OpenButton, 37)            \
    X(SaveButton, 38)            \
    X(CutButton, 39)             \
    X(CopyButton, 40)            \
    X(PasteButton, 41)           \
    X(FindButton, 42)            \
    X(PreferencesButton, 43)     \
    X(BuildButton, 44)           \
    X(LaunchButton, 45)          \
    X(LightThemeButton, 46)      \
    X(DarkThemeButton, 47)       \
    X(LastToolbarButton, 47)     \
    X(TargetBox, 48)             \
    X(DebugBox, 49)              \
    X(CompilerBox, 50)

// Widgets of other windows: those the main window keeps in step with its own, the
// find/replace window's and the quick-replace field's.
#define VOSTREL_OTHER_WIDGETS(X)     \
    X(HelpWindowView, 19)            \
    X(HelpWindowFirstButton, 20)     \
    X(HelpWindowBackButton, 20)      \
    X(HelpWindowForwardButton, 21)   \
    X(HelpWindowHomeButton, 22)      \
    X(HelpWindowOpenButton, 23)      \
    X(HelpWindowBookmarksButton, 24) \
    X(HelpWindowFindButton, 25)      \
    X(HelpWindowPopInButton, 26)     \
    X(HelpWindowLastButton, 26)      \
    X(SettingsToolbarBox, 75)        \
    X(SettingsLargeIconsBox, 78)     \
    X(FindTextEntry, 195)            \
    X(FindNextButton, 196)           \
    X(FindPreviousButton, 197)       \
    X(MatchCaseBox, 198)             \
    X(WholeWordBox, 199)             \
    X(ReplaceTextEntry, 200)         \
    X(ReplaceButton, 201)            \
    X(ReplaceAllButton, 202)         \
    X(InSelectionBox, 203)           \
    X(EscapeCharsBox, 204)           \
    X(QuickReplaceEntry, 205)

// Timers of the main window (repeating; some are removed at their first tick).
#define VOSTREL_MAIN_TIMERS(X) \
    X(BuildPollTimer, 0)       \
    X(LineSelectTimer, 1)      \
    X(LexerTimer, 2)           \
    X(ExplorerRefreshTimer, 3) \
    X(InstancePollTimer, 4)    \
    X(TabFocusTimer, 5)        \
    X(EditorFocusTimer, 6)

// Menus: the main window's menu bar and the popup menus.
#define VOSTREL_MENUS(X) \
    X(MainMenu, 0)       \
    X(TabPopup, 1)       \
    X(EditorPopup, 2)    \
    X(ToolbarPopup, 3)   \
    X(OutlinePopup, 4)   \
    X(LogPopup, 5)       \
    X(ExplorerPopup, 6)  \
    X(BookmarksPopup, 7) \
    X(ProjectsPopup, 8)  \
    X(ToolParametersPopup, 9)

// Fields of the main window's status bar.
#define VOSTREL_STATUS_FIELDS(X) \
    X(StatusMessageField, 0)     \
    X(CaretStatusField, 1)       \
    X(StatusVersionField, 2)

// Tabs of the sidebar and of the log panel.
#define VOSTREL_PANEL_TABS(X) \
    X(SidebarHelpTab, 0)      \
    X(SidebarCodeTab, 1)      \
    X(SidebarProjectsTab, 2)  \
    X(SidebarExplorerTab, 3)  \
    X(BuildLogTab, 0)         \
    X(ProgramOutputTab, 1)

namespace mainwindow {

#define VOSTREL_DECLARE_NUMBER(name, value) inline constexpr int k##name = value;
VOSTREL_WINDOWS(VOSTREL_DECLARE_NUMBER)
VOSTREL_MAIN_WIDGETS(VOSTREL_DECLARE_NUMBER)
VOSTREL_OTHER_WIDGETS(VOSTREL_DECLARE_NUMBER)
VOSTREL_MAIN_TIMERS(VOSTREL_DECLARE_NUMBER)
VOSTREL_MENUS(VOSTREL_DECLARE_NUMBER)
VOSTREL_STATUS_FIELDS(VOSTREL_DECLARE_NUMBER)
VOSTREL_PANEL_TABS(VOSTREL_DECLARE_NUMBER)
#undef VOSTREL_DECLARE_NUMBER

// Registers every number above in the runtime name table under its list's prefix.
void RegisterWindowNumberNames();

}  // namespace mainwindow
