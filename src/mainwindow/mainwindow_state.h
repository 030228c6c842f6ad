// The main window's run-time state, all in one record: the layout, the menus and the
// toolbar, the appearance, each sidebar panel, the help views, the find windows, the
// log views' buffers, the requesters and the hooks the program gives the window. Its
// files reach their part through the part's accessor; no other subsystem sees it.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <unordered_map>

#include "controls/tree_list.h"
#include "editor/document_records.h"
#include "mainwindow/appearance_state.h"
#include "mainwindow/explorer_panel.h"
#include "mainwindow/help_find.h"
#include "mainwindow/help_view.h"
#include "mainwindow/layout.h"
#include "mainwindow/menus.h"
#include "mainwindow/outline_panel.h"
#include "mainwindow/projects_panel.h"
#include "mainwindow/requesters.h"
#include "mainwindow/shortcut_dialog.h"
#include "mainwindow/sidebar_refresh.h"
#include "mainwindow/toolbar.h"
#include "mainwindow/window_hooks.h"

namespace mainwindow {

// document_chrome.cpp
struct ChromeState {
    // The document whose editor was last placed below the tab bar (kNoDocument: none).
    editor::DocumentId placed = editor::kNoDocument;
    bool topmostApplied = false;
};

// find_window.cpp
struct FindWindowState {
    bool shown = false;
    bool placedOnce = false;
};

// layout.cpp
struct SplitterBindings {
    int sidebar = 0;
    int log = 0;
};

// The window's inner size the main area was last laid out for, and whether a layout for
// a new size waits for the window system to finish its own.
struct AreaLayout {
    int width = -1;
    int height = -1;
    bool pending = false;
};

// output_views.cpp
struct AppendBuffers {
    std::string text;
    std::string styles;
};

// quick_replace.cpp
struct QuickReplaceState {
    bool wholeWord = false;  // the range was exactly the word at its start
};

struct MainWindowSubsystemState {
    MainWindowHooks hooks;
    LayoutState layout;
    SplitterBindings splitterBindings;
    AreaLayout laidOutArea;
    MenuSources menuSources;
    MenusState menus;
    ToolbarState toolbar;
    AppearanceState appearance;
    ChromeState chrome;
    SidebarRefreshState sidebarRefresh;
    ExplorerPanelState explorer;
    ProjectsPanelState projects;
    OutlinePanelState outline;
    std::unordered_map<editor::DocumentId, controls::TreeListId> outlineLists;
    HelpViewState helpView;
    FindInHelpState findInHelp;
    FindWindowState findWindow;
    QuickReplaceState quickReplace;
    // Per log view: the room made for its text (clearing the view forgets it).
    std::map<int, std::size_t> logRooms;
    AppendBuffers appending;
    RequesterState requesters;
    ShortcutDialogCaptions shortcutCaptions;
};

MainWindowSubsystemState& MainWindowSubsystem();

}  // namespace mainwindow
