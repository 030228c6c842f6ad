/*
 * Puts every part of the main window's run-time state back to its start by calling each part's own
 * reset in turn: window hooks first, then layout, menus, toolbar, appearance, document chrome, the
 * sidebar panels, help, find and replace, output views, requesters and the shortcut dialog's
 * captions.
 */
#include "mainwindow/mainwindow_state.h"

#include "mainwindow/appearance_state.h"
#include "mainwindow/document_chrome.h"
#include "mainwindow/explorer_panel.h"
#include "mainwindow/find_window.h"
#include "mainwindow/help_find.h"
#include "mainwindow/help_view.h"
#include "mainwindow/layout.h"
#include "mainwindow/menus.h"
#include "mainwindow/outline_panel.h"
#include "mainwindow/output_views.h"
#include "mainwindow/projects_panel.h"
#include "mainwindow/quick_replace.h"
#include "mainwindow/requesters.h"
#include "mainwindow/shortcut_dialog.h"
#include "mainwindow/sidebar_refresh.h"
#include "mainwindow/toolbar.h"
#include "mainwindow/window_hooks.h"

namespace mainwindow {

void ResetMainWindowState() {
    ResetWindowHooks();
    ResetLayoutState();
    ResetMenuSources();
    ResetMenusState();
    ResetToolbarState();
    ResetAppearanceState();
    ResetDocumentChrome();
    ResetSidebarRefresh();
    ResetExplorerPanel();
    ResetProjectsPanel();
    ResetOutlinePanel();
    ResetHelpView();
    ResetFindInHelp();
    ResetFindWindowState();
    ResetQuickReplaceState();
    ResetOutputViewsState();
    ResetRequesters();
    ResetShortcutDialogCaptions();
}

}  // namespace mainwindow
