/*
 * Builds the main window and its widgets in one fixed order, reading the current settings
 * throughout. The window opens hidden at its saved place or centred, then gets menus, popups,
 * minimum size, status bar, toolbar, the log panel, the sidebar, the editor area with its document
 * chrome and build output, the splitters and the file tab bar, and last its shortcuts, file drop,
 * timer and event callbacks. Panels start at a placeholder size and take their real sizes from
 * their resize callbacks and the closing geometry update.
 */
#include "mainwindow/main_window.h"

#include "controls/canvas_button.h"
#include "controls/path_bar.h"
#include "controls/tab_bar.h"
#include "core/clipboard_text.h"
#include "core/icon_sets.h"
#include "core/settings.h"
#include "logic/ids.h"
#include "logic/translations.h"
#include "mainwindow/appearance.h"
#include "mainwindow/build_view.h"
#include "mainwindow/document_chrome.h"
#include "mainwindow/layout.h"
#include "mainwindow/menus.h"
#include "mainwindow/outline_panel.h"
#include "mainwindow/output_views.h"
#include "mainwindow/sidebar_panels.h"
#include "mainwindow/sidebar_refresh.h"
#include "mainwindow/toolbar.h"
#include "toolkit/editor_widget.h"
#include "toolkit/events.h"
#include "toolkit/shortcuts.h"
#include "toolkit/statusbar.h"
#include "toolkit/widget_extras.h"
#include "toolkit/widgets.h"
#include "toolkit/windows.h"

namespace mainwindow {
namespace {

constexpr int kMinimumWidth = 320;
constexpr int kMinimumHeight = 240;
// The message field takes what the other two leave.
constexpr int kStatusFieldWidths[] = {-1, 160, 140};
constexpr int kInitialTabBarHeight = 25;
constexpr int kInitialPanelSize = 100;

// Maps an image slot through the shared image table; a slot out of range, or a table value of 0 or
// less, gives -1.
int Image(int id) {
    if (id < 0 || id >= core::kImageSlotCount) return -1;
    const int image = core::ImageTable()[static_cast<std::size_t>(id)];
    return image > 0 ? image : -1;
}

bool OpenMainWindow() {
    const auto& s = core::CurrentSettings();
    unsigned flags = tk::WindowNormalFlags | tk::WindowInvisible;
    int x = s.x, y = s.y;
    // Either coordinate missing makes the toolkit centre the window, and 0, 0 are passed as the
    // place.
    if (x == core::kNoSavedPlace || y == core::kNoSavedPlace) {
        flags |= tk::WindowScreenCentered;
        x = y = 0;
    }
    if (s.Maximized) flags |= tk::WindowMaximized;
    if (tk::OpenWindow(kMainWindow, x, y, s.Width, s.Height, "", flags) < 0) return false;
    // The place recorded is what the toolkit reports after opening rather than x and y, so a
    // centred window records where it actually landed.
    NoteRestoredPlace(tk::WindowX(kMainWindow), tk::WindowY(kMainWindow), s.Maximized);
    return true;
}

void AddTab(int panel, const char* key, int image) {
    // The tab's image goes through Image, so an unknown slot passes -1 to the toolkit.
    const int index = tk::AddWidgetItem(panel, -1, core::TranslatePlain(key));
    tk::SetWidgetItemImage(panel, index, Image(image));
}

void CreateLogPanel() {
    const tk::Rect start{0, 0, kInitialPanelSize, kInitialPanelSize};
    tk::CreateTabbedPanel(kLogPanel, tk::WidgetParent{kMainWindow, -1, -1}, start);
    AddTab(kLogPanel, "Logs.BuildLog", core::SWI_Build);
    AddTab(kLogPanel, "Logs.AppOutput", core::SWI_Launch);
    const int views[] = {kBuildLog, kProgramOutput};
    // Tab 0 holds the build log and tab 1 the program output, in the order the tabs were added;
    // each editor starts at the page size and ResizeLogEditors runs on every later resize of the
    // panel.
    for (int tab = 0; tab < 2; ++tab) {
        const int view = views[tab];
        tk::CreateEditorWidget(
            view, tk::WidgetParent{kMainWindow, kLogPanel, tab},
            tk::Rect{0, 0, tk::TabPanelPageWidth(kLogPanel), tk::TabPanelPageHeight(kLogPanel)});
        SetupOutputView(view);
    }
    tk::SetWidgetResizeCallback(kLogPanel, [](int) { ResizeLogEditors(); });
}

void CreateSidebar() {
    const tk::Rect start{0, 0, kInitialPanelSize, kInitialPanelSize};
    tk::CreateTabbedPanel(kSidebar, tk::WidgetParent{kMainWindow, -1, -1}, start);
    for (const SidebarPanel* panel : SidebarPanels()) AddTab(kSidebar, panel->tabTextKey, panel->tabImage);
    CreateSidebarPanels();
    WatchEditingForSidebarRefresh();
    // A saved tab with no sidebar panel falls back to the code tab, and only a tab that has a
    // panel is remembered as the last one.
    const int panel = core::CurrentSettings().SidebarPanel;
    const bool known = SidebarPanelOfTab(panel) != nullptr;
    tk::SetWidgetState(kSidebar, known ? panel : kSidebarCodeTab);
    if (known) RememberSidebarTab(panel);
    tk::SetWidgetResizeCallback(kSidebar, [](int) { LayoutSidebar(); });
}

void CreateFileTabBar() {
    const auto& s = core::CurrentSettings();
    ApplyTabBarColors();
    // The bottom line is always set; close buttons are added only when the settings ask for them.
    std::uint32_t attributes = controls::TabBarBottomLine;
    if (s.CloseButtons) attributes |= controls::TabBarCloseButtons;
    controls::CreateTabBar(kFileTabBar, 0, 0, tk::WidgetWidth(kEditorArea), kInitialTabBarHeight, attributes,
                           kMainWindow);
    // The bar's canvas lives in the editor area, above the active document's editor.
    tk::MoveWidgetToParent(kFileTabBar, tk::WidgetParent{kMainWindow, kEditorArea, -1});
    controls::SetTabBarDefault(controls::TabDefaultMiddleClickCloses, 0);
    controls::SetTabBarDefault(controls::TabDefaultWheelAction, s.TabScrollAction);
    // The invert setting maps to a wheel direction of 1, otherwise -1.
    controls::SetTabBarDefault(controls::TabDefaultWheelDirection, s.TabScrollInvert ? 1 : -1);
    LayoutEditorArea();
}

void InstallMainShortcuts() {
    // Tab reaches the editor; Return and Escape are the window's own commands before
    // the focused editor sees them.
    tk::RemoveWindowShortcut(kMainWindow, tk::KeyTab);
    tk::RemoveWindowShortcut(kMainWindow, tk::KeyTab | tk::kShortcutShift);
    tk::AddWindowShortcut(kMainWindow, tk::KeyReturn, core::SWM_Enter);
    tk::AddWindowShortcut(kMainWindow, tk::KeyEscape, core::SWM_Escape);
}

}  // namespace

// Returns 0 when the toolkit cannot create the bar, before any field text or status hook is set.
int BuildStatusBar() {
    if (!tk::CreateStatusBar(kMainWindow, {std::begin(kStatusFieldWidths), std::end(kStatusFieldWidths)}))
        return 0;
    tk::SetStatusText(kMainWindow, kStatusMessageField, core::Translate("Misc.Welcome", true));
    tk::SetStatusText(kMainWindow, kStatusVersionField, kVersionText, true);
    // Messages of the core helpers (clipboard copies and the like) go to the first field.
    core::SetStatusTextHook(
        [](const std::string& text) { tk::SetStatusText(kMainWindow, kStatusMessageField, text); });
    return 1;
}

// Stops with MainWindowFailed at the first step that fails; the state resets run first so that a
// repeated creation starts from the start values.
int CreateMainWindow() {
    const auto& s = core::CurrentSettings();
    ResetLayoutState();
    ResetToolbarState();
    ResetSidebarPanels();
    if (!OpenMainWindow()) return MainWindowFailed;
    if (!RebuildMenus() || !CreatePopupMenus()) return MainWindowFailed;
    ToggleOutlineCategories(0);
    tk::SetWindowMinSize(kMainWindow, kMinimumWidth, kMinimumHeight);
    if (!BuildStatusBar()) return MainWindowFailed;
    // The menu bar and status bar took their room from the inner area; give the window
    // its stored inner size back, or it would shrink by them at every start. A window
    // to be maximised needs it too: it is still hidden, and this is the size it is
    // restored to.
    tk::ResizeWindow(kMainWindow, -1, -1, s.Width, s.Height);
    BuildToolbar();
    // The toolbar's room is set from the setting before the panels exist, while its visibility is
    // set only after the splitters and tab bar are made.
    SetToolbarSpace(s.ShowToolbar);
    CreateLogPanel();
    CreateSidebar();
    tk::CreateContainer(kEditorArea, tk::WidgetParent{kMainWindow, -1, -1},
                        tk::Rect{0, 0, kInitialPanelSize, kInitialPanelSize});
    tk::SetWidgetResizeCallback(kEditorArea, [](int) { LayoutEditorArea(); });
    InstallDocumentChrome();
    InstallBuildOutput();
    // Runs only once the log panel, sidebar and editor area all exist, since these are the panes
    // the splitter plan places.
    ArrangeMainSplitters();
    CreateFileTabBar();
    InstallMainShortcuts();
    tk::EnableWindowFileDrop(kMainWindow, true);
    SetToolbarVisible(s.ShowToolbar);
    ApplyToolbarColors(false);
    // A lexer update time of 0 or less adds no timer.
    if (s.LexerUpdateTime > 0) tk::AddWindowTimer(kMainWindow, kLexerTimer, s.LexerUpdateTime);
    // Every later resize re-runs the geometry update, which the last step also runs once at
    // creation.
    tk::BindWindowEvent(kMainWindow, tk::WindowResizeEvent,
                        [](const tk::ToolkitEvent&) { UpdateMainWindowGeometry(true); });
    tk::SetSystemColorsChangedCallback(kMainWindow, [] { NoteAppearanceChanged(); });
    ApplyFonts();
    UpdateMainWindowGeometry(true);
    return MainWindowCreated;
}

}  // namespace mainwindow
