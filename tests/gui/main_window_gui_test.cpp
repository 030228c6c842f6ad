// The main window as the start-up sequence makes it: panels, menus, toolbar, layout.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/shutdown.h"
#include "app/startup.h"
#include "compile/build_state.h"
#include "controls/canvas_button.h"
#include "controls/tab_bar.h"
#include "core/settings.h"
#include "core/theme_state.h"
#include "core/themes_files.h"
#include "editor/clipboard_commands.h"
#include "editor/documents.h"
#include "editor/text_commands.h"
#include "gui_helpers.h"
#include "logic/ids.h"
#include "logic/menu_definition.h"
#include "mainwindow/appearance.h"
#include "mainwindow/layout.h"
#include "mainwindow/layout_rules.h"
#include "mainwindow/main_window.h"
#include "mainwindow/menus.h"
#include "mainwindow/sidebar_panels.h"
#include "mainwindow/sidebar_refresh.h"
#include "mainwindow/toolbar.h"
#include "toolkit/editor_messages.h"
#include "toolkit/editor_widget.h"
#include "toolkit/events.h"
#include "toolkit/menus.h"
#include "toolkit/scintilla_ids.h"
#include "toolkit/shortcuts.h"
#include "toolkit/simulate.h"
#include "toolkit/splitter.h"
#include "toolkit/statusbar.h"
#include "toolkit/widget_extras.h"
#include "toolkit/widgets.h"
#include "toolkit/windows.h"

namespace {

using namespace mainwindow;

// Milliseconds of event pumping that lets queued layout and resize work run before a test looks at
// sizes.
constexpr int kSettleMs = 300;

// Each test starts the whole program and ends it; tear-down also puts back default main-window
// hooks, so an override such as the full-screen test's settingsOpen does not reach the next test.
class MainWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(testing_gui::StartProgramWith(), app::kProgramReady);
        RegisterAppearanceHooks();
        testing_gui::PumpFor(kSettleMs);
    }
    void TearDown() override {
        Hooks() = MainWindowHooks{};
        app::ExitProgram(0);
    }

    // The document the program starts with, holding the text; its editor in editor_.
    void OpenStartDocument(const std::string& text) {
        // The document the program opened at start-up is used, so a failed start leaves no
        // document and the assertion stops the test.
        editor::EditorDocument* document = editor::ActiveDocument();
        ASSERT_NE(document, nullptr);
        editor_ = document->editor;
        tk::SendEditorMessageText(editor_, sci::SCI_SETTEXT, 0, text);
        // Emptying the undo buffer keeps the loaded text from being an undo step; the Ctrl+Z test
        // counts on undo going back to an empty editor.
        tk::SendEditorMessage(editor_, sci::SCI_EMPTYUNDOBUFFER);
        // Lays out the editor area again so the editor sits below the tab bar before its place is
        // checked.
        LayoutEditorArea();
    }

    int editor_ = -1;

    // A picture of the screen for looking at the result: ImageMagick's import when it
    // is installed, else the toolkit's own copy of the window.
    static bool Screenshot(const std::string& path) {
        // command -v exits with 0 only when import is found; its output is discarded.
        if (std::system("command -v import >/dev/null 2>&1") == 0)
            return std::system(("import -window root '" + path + "'").c_str()) == 0;
        return tk::SaveWindowScreenshot(kMainWindow, path);
    }

    // All top-level menu titles in brackets, used only as the failure message for HasTitle.
    static std::string Titles() {
        std::string all;
        for (const auto& item : tk::GetMenuItems(kMainMenu))
            if (item.depth == 0) all += "[" + item.text + "]";
        return all;
    }
    static bool HasTitle(const std::string& text) {
        for (const auto& item : tk::GetMenuItems(kMainMenu))
            if (item.depth == 0 && item.text == text) return true;
        return false;
    }
};

TEST_F(MainWindowTest, ShowsEveryPanelMenuAndToolbar) {
    for (int widget : {kFileTabBar,       kLogPanel,         kBuildLog,
                       kProgramOutput,    kSidebarSplitter,  kLogSplitter,
                       kSidebar,          kHelpBackButton,   kHelpForwardButton,
                       kHelpHomeButton,   kHelpOpenButton,   kHelpBookmarksButton,
                       kHelpPopOutButton, kExplorerUpButton, kExplorerBrowseButton,
                       kExplorerPathBar,  kEditorArea,       kTargetBox,
                       kDebugBox,         kCompilerBox})
        EXPECT_TRUE(tk::IsWidget(widget)) << widget;
    // Toolbar buttons are canvas buttons and are looked up through the controls layer, not as
    // toolkit widgets.
    for (int widget = kFirstToolbarButton; widget <= kLastToolbarButton; ++widget)
        EXPECT_TRUE(controls::FindCanvasButton(widget)) << widget;
    // The placeholders used while building the window are gone once start-up ends.
    for (int placeholder : {kOuterPlaceholder, kOuterPlaceholder2, kInnerPlaceholder, kInnerPlaceholder2})
        EXPECT_FALSE(tk::IsWidget(placeholder));
    EXPECT_EQ(tk::CountWidgetItems(kSidebar), SidebarPanelCount());
    // The log panel holds two items.
    EXPECT_EQ(tk::CountWidgetItems(kLogPanel), 2);
    EXPECT_EQ(tk::GetStatusText(kMainWindow, kStatusVersionField), kVersionText);
    // The log views are read-only.
    EXPECT_EQ(tk::SendEditorMessage(kBuildLog, sci::SCI_GETREADONLY), 1);
    // Translated titles with their mnemonics, items with their shortcut texts.
    EXPECT_TRUE(HasTitle("File")) << Titles();
    EXPECT_TRUE(HasTitle("Help")) << Titles();
    EXPECT_FALSE(HasTitle("Hidden"));
    bool sawSaveShortcut = false;
    for (const auto& item : tk::GetMenuItems(kMainMenu))
        if (item.command == core::SWM_Save) sawSaveShortcut = item.shortcutText == "Ctrl+S";
    EXPECT_TRUE(sawSaveShortcut);
    for (int popup : {kTabPopup, kToolbarPopup, kOutlinePopup, kLogPopup}) EXPECT_TRUE(tk::IsMenu(popup));
    // A second call returns false, since the popups already exist.
    EXPECT_FALSE(CreatePopupMenus());  // a second call changes nothing
    // The tab bar lies across the top of the editor area.
    EXPECT_EQ(tk::WidgetY(kFileTabBar), 0);
    // The tab bar spans the editor area's full width at its tab height.
    EXPECT_EQ(tk::WidgetWidth(kFileTabBar), tk::WidgetWidth(kEditorArea));
    EXPECT_EQ(tk::WidgetHeight(kFileTabBar), TabHeight());

    OpenStartDocument("Strict\n\nFunction Main:Int()\n\tPrint \"Hello\"\n\tReturn 0\nEnd\n");
    testing_gui::PumpFor(kSettleMs);
    // The editor starts right under the tab bar and takes the rest of the area's height.
    EXPECT_EQ(tk::WidgetY(editor_), TabHeight());
    EXPECT_EQ(tk::WidgetHeight(editor_), tk::WidgetHeight(kEditorArea) - TabHeight());
    // Screenshots are taken only when the variable names a folder: the window is set to 1280 by
    // 740, both theme defaults are switched on, and the light and then the dark theme is shown.
    if (const char* folder = std::getenv("VOSTREL_SCREENSHOT_DIR")) {
        tk::ResizeWindow(kMainWindow, 0, 0, 1280, 740);
        core::EditableSettings().LightThemeDefault = true;
        core::EditableSettings().DarkThemeDefault = true;
        ReapplySystemColors(true);
        core::SwitchTheme(false);
        testing_gui::PumpFor(kSettleMs);
        EXPECT_TRUE(Screenshot(std::string(folder) + "/main_window_light.png"));
        core::SwitchTheme(true);
        testing_gui::PumpFor(kSettleMs);
        // After the switch to dark, the editor's default style background equals the editor
        // background in the current theme table.
        EXPECT_EQ(tk::SendEditorMessage(editor_, sci::SCI_STYLEGETBACK, sci::STYLE_DEFAULT),
                  core::CurrentThemeTable()[core::ThemeEditorBackground].color);
        EXPECT_TRUE(Screenshot(std::string(folder) + "/main_window_dark.png"));
    }
}

TEST_F(MainWindowTest, AShortcutTypedInTheWindowDeliversItsCommand) {
    OpenStartDocument("text");
    tk::SetActiveWindow(kMainWindow);
    tk::SetWidgetFocus(editor_);
    // Focus is set and then waited for, since it arrives through the event loop.
    ASSERT_TRUE(tk::SimulateMouseOverWidget(editor_));
    ASSERT_TRUE(testing_gui::PumpUntil([&] { return tk::FocusedWidget() == editor_; }));
    std::vector<int> commands;
    ASSERT_TRUE(tk::SimulateShortcut(tk::kShortcutCtrl | 'N'));
    // Only menu choices for the main window are recorded, with the command held in the event's
    // object field.
    testing_gui::PumpFor(200, [&](const tk::ToolkitEvent& e) {
        if (e.kind == tk::MenuChoiceEvent && e.window == kMainWindow)
            commands.push_back(static_cast<int>(e.object));
    });
    // Exactly one New command: the shortcut is delivered once and not also handled elsewhere.
    EXPECT_EQ(commands, std::vector<int>{core::SWM_New});
}

TEST_F(MainWindowTest, CtrlZStillReachesAFocusedEditor) {
    // Undo is the editor's own key: it is shown in the menu but not bound to the window.
    EXPECT_EQ(tk::GetWindowShortcuts(kMainWindow).count(tk::kShortcutCtrl | 'Z'), 0u);
    // An empty editor with an empty undo buffer, so undo can only remove the three typed
    // characters, taking the length from 3 to 0.
    OpenStartDocument("");
    tk::SetActiveWindow(kMainWindow);
    tk::SetWidgetFocus(editor_);
    ASSERT_TRUE(tk::SimulateMouseOverWidget(editor_));
    ASSERT_TRUE(testing_gui::PumpUntil([&] { return tk::FocusedWidget() == editor_; }));
    ASSERT_TRUE(tk::SimulateText("abc"));
    ASSERT_TRUE(
        testing_gui::PumpUntil([&] { return tk::SendEditorMessage(editor_, sci::SCI_GETLENGTH) == 3; }));
    ASSERT_TRUE(tk::SimulateShortcut(tk::kShortcutCtrl | 'Z'));
    EXPECT_TRUE(
        testing_gui::PumpUntil([&] { return tk::SendEditorMessage(editor_, sci::SCI_GETLENGTH) == 0; }));
}

TEST_F(MainWindowTest, SwitchingTheLogPositionKeepsTheWidgetsAndTheirSizes) {
    auto& s = core::EditableSettings();
    s.LogHeight = 150;
    s.SidebarWidth = 260;
    // Rebuild for the sizes above, then move the log across the full width and back.
    const int positions[] = {LogUnderEditor, LogFullWidth, LogUnderSidebar};
    for (bool left : {false, true}) {
        for (int position : positions) {
            s.LogPosition = position;
            s.SidebarOnLeft = left;
            ArrangeMainSplitters();
            testing_gui::PumpFor(50);
            EXPECT_EQ(GetLogPanelHeight(), 150) << position << left;
            EXPECT_EQ(GetSidebarWidth(), 260) << position << left;
            EXPECT_TRUE(tk::IsWidget(kEditorArea) && tk::IsWidget(kSidebar) && tk::IsWidget(kLogPanel));
            EXPECT_TRUE(tk::IsWidget(kBuildLog) && tk::IsWidget(kFileTabBar));
            // With the log across the full width the log splitter is the outermost one; otherwise
            // the sidebar splitter is, and the outer one always spans the window's inner width.
            const int outer = position == LogFullWidth ? kLogSplitter : kSidebarSplitter;
            EXPECT_EQ(tk::WidgetWidth(outer), tk::WindowInnerWidth(kMainWindow));
            // The sidebar is on the side asked for.
            const int sidebarX = tk::WidgetX(position == LogUnderSidebar ? kLogSplitter : kSidebar);
            if (left)
                EXPECT_EQ(sidebarX, 0);
            else
                EXPECT_GT(sidebarX, 0);
            for (int label : {kOuterPlaceholder, kOuterPlaceholder2, kInnerPlaceholder, kInnerPlaceholder2})
                EXPECT_FALSE(tk::IsWidget(label));
        }
    }
}

TEST_F(MainWindowTest, ADraggedLogPanelCollapsesAndKeepsItsStoredHeight) {
    auto& s = core::EditableSettings();
    const int stored = s.LogHeight;
    // The user drags the log panel down to 8 pixels.
    tk::SetSplitterPosition(kLogSplitter, tk::GetSplitterTotal(kLogSplitter) - 8);
    // Posts the change event the splitter itself would send after a drag.
    tk::EventPost(tk::ToolkitEvent{tk::WidgetEvent, kMainWindow, kLogSplitter, tk::WidgetChanged, 0});
    testing_gui::PumpFor(50);
    EXPECT_TRUE(tk::IsWidgetHidden(kLogPanel));
    // From here the clock moves only by hand, counted from the moment of the drag, so a
    // slow machine cannot let the delay pass early.
    const std::int64_t moved = Layout().splitterMovedAt;
    // The clock lambda reads now by reference, so changing now below moves the program's clock.
    std::int64_t now = moved;
    tk::SetClockForTests([&] { return now; });
    now = moved + 1000;
    // A second after the drag the move is still pending, so splitterMovedAt stays set.
    StorePanelSizes();
    EXPECT_NE(Layout().splitterMovedAt, 0);
    now = moved + 1300;
    // At 1300 ms the pending move is settled and cleared, yet the stored height stays as it was
    // before the collapse.
    StorePanelSizes();
    EXPECT_EQ(Layout().splitterMovedAt, 0);
    EXPECT_EQ(s.LogHeight, stored);
    // Gives the program its real clock back before the panel is shown.
    tk::SetClockForTests(nullptr);
    // Shown again, it takes its stored height.
    ToggleLogPanel();
    EXPECT_FALSE(tk::IsWidgetHidden(kLogPanel));
    // The panel comes back at the height stored before the drag.
    EXPECT_EQ(GetLogPanelHeight(), stored);
}

TEST_F(MainWindowTest, TheSidebarKeepsItsMinimumWidthWhenDragged) {
    auto& s = core::EditableSettings();
    s.SidebarOnLeft = true;
    ArrangeMainSplitters();
    tk::SetSplitterPosition(kSidebarSplitter, 30);
    // A drag to 30 pixels still leaves the sidebar its minimum of 120.
    EXPECT_EQ(GetSidebarWidth(), 120);
}

TEST_F(MainWindowTest, PanelCommandsStepThroughTheSidebarTabsSkippingHelp) {
    const int last = SidebarPanelCount() - 1;
    ShowSidebarTab(last);
    // Stepping past the last tab wraps round to the code tab, and stepping back returns to the
    // last.
    NextPanel();
    EXPECT_EQ(tk::GetWidgetState(kSidebar), kSidebarCodeTab);
    PrevPanel();
    EXPECT_EQ(tk::GetWidgetState(kSidebar), last);
    ShowSidebarTab(kSidebarHelpTab);
    NextPanel();
    EXPECT_EQ(tk::GetWidgetState(kSidebar), last);  // the last other tab
}

// Arriving at the projects or the explorer tab reads their lists from the disk again at
// the next idle pass; the code tab asks for nothing.
TEST_F(MainWindowTest, PanelStepsOntoAListTabRefreshTheLists) {
    // One row per step: the tab to start from, the step, the tab expected after it, and whether a
    // list refresh should be wanted.
    struct Case {
        int from;
        void (*step)();
        int to;
        bool refresh;
    } cases[] = {
        {SidebarPanelCount() - 1, NextPanel, kSidebarCodeTab, false},
        {kSidebarCodeTab, NextPanel, kSidebarProjectsTab, true},
        {kSidebarProjectsTab, NextPanel, kSidebarExplorerTab, true},
        {kSidebarExplorerTab, PrevPanel, kSidebarProjectsTab, true},
        {kSidebarProjectsTab, PrevPanel, kSidebarCodeTab, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
        ShowSidebarTab(c.from);
        // Clears the refresh request before each step, so each row sees only what its own step
        // asked for.
        NoteSidebarListsRefreshed();
        c.step();
        EXPECT_EQ(tk::GetWidgetState(kSidebar), c.to);
        EXPECT_EQ(SidebarRefresh().refreshWanted, c.refresh);
    }
}

TEST_F(MainWindowTest, RebuildingTheToolbarKeepsTheBoxesAndTheirSelections) {
    tk::AddWidgetItem(kTargetBox, -1, "Html5 Game");
    tk::AddWidgetItem(kTargetBox, -1, "Desktop Game");
    // Selects the second of the two entries added above.
    tk::SetWidgetState(kTargetBox, 1);
    const bool large = core::CurrentSettings().LargeIcons;
    // The toggle returns the new icon size, so it differs from the one before.
    EXPECT_NE(ToggleLargeIcons(), large);
    EXPECT_EQ(tk::GetWidgetState(kTargetBox), 1);
    // After switching to small icons the toolbar is 28 high with the box at y 1 and 24-pixel
    // buttons; after switching to large it is 40, 7 and 36.
    EXPECT_EQ(Toolbar().height, large ? 28 : 40);
    EXPECT_EQ(tk::WidgetY(kTargetBox), large ? 1 : 7);
    EXPECT_EQ(tk::WidgetWidth(kFirstToolbarButton), large ? 24 : 36);
    // During a build the icons stay.
    compile::Builds().job.state = compile::BuildBuilding;
    // With a build running, the toggle changes nothing and still returns the size set by the first
    // toggle.
    EXPECT_EQ(ToggleLargeIcons(), !large);
    // Back to idle so later tests are not held by a running build.
    compile::Builds().job.state = compile::BuildIdle;
}

TEST_F(MainWindowTest, ThemeButtonsShowOnlyWhenWantedAndThereIsRoom) {
    auto& s = core::EditableSettings();
    s.ShowToolbar = true;
    s.ShowThemeIcons = true;
    tk::ResizeWindow(kMainWindow, -1, -1, 1000, 600);
    // Waits for the window system to apply the new width before the layout is done again.
    testing_gui::PumpUntil([] { return tk::WindowInnerWidth(kMainWindow) == 1000; });
    UpdateMainWindowGeometry(true);
    EXPECT_FALSE(tk::IsWidgetHidden(kLightThemeButton));
    // The dark theme button ends two pixels short of the window's right edge.
    EXPECT_EQ(tk::WidgetX(kDarkThemeButton) + tk::WidgetWidth(kDarkThemeButton), 1000 - 2);
    s.ShowThemeIcons = false;
    UpdateMainWindowGeometry(true);
    EXPECT_TRUE(tk::IsWidgetHidden(kLightThemeButton));
    EXPECT_TRUE(tk::IsWidgetHidden(kDarkThemeButton));
    s.ShowThemeIcons = true;
    // At 500 pixels there is no room, so the buttons stay hidden although the setting asks for
    // them.
    tk::ResizeWindow(kMainWindow, -1, -1, 500, 600);
    testing_gui::PumpUntil([] { return tk::WindowInnerWidth(kMainWindow) == 500; });
    UpdateMainWindowGeometry(true);
    EXPECT_TRUE(tk::IsWidgetHidden(kLightThemeButton));
}

TEST_F(MainWindowTest, HidingTheToolbarGivesItsRoomToThePanels) {
    auto& s = core::EditableSettings();
    SetToolbarVisible(true);
    const int outer = s.LogPosition == LogFullWidth ? kLogSplitter : kSidebarSplitter;
    // With the toolbar shown, the outer splitter starts just below it.
    EXPECT_EQ(tk::WidgetY(outer), Toolbar().height);
    ToggleToolbarVisibility();
    EXPECT_FALSE(s.ShowToolbar);
    EXPECT_EQ(tk::WidgetY(outer), 0);
    // Hidden, the toolbar leaves the outer splitter the window's whole inner height from the top.
    EXPECT_EQ(tk::WidgetHeight(outer), tk::WindowInnerHeight(kMainWindow));
    EXPECT_TRUE(tk::IsWidgetHidden(kFirstToolbarButton));
    EXPECT_TRUE(tk::IsWidgetHidden(kCompilerBox));
}

TEST_F(MainWindowTest, FullScreenHidesBarsAndAnEarlyResizeDoesNotEndIt) {
    auto& s = core::EditableSettings();
    s.ShowToolbar = true;
    // While the hook reports the settings window open, the full-screen toggle does nothing.
    Hooks().settingsOpen = [] { return true; };
    ToggleFullScreen();
    EXPECT_FALSE(IsFullScreen());  // not while the settings window is open
    Hooks().settingsOpen = [] { return false; };
    ToggleFullScreen();
    EXPECT_TRUE(IsFullScreen());
    EXPECT_FALSE(s.ShowToolbar);
    // Full screen hides the toolbar setting and the menu bar.
    EXPECT_EQ(tk::MenuBarHeight(kMainWindow), 0);
    // The window manager maximises later; resizes on the way keep full screen.
    UpdateMainWindowGeometry(true);
    // Redoes the geometry on each resize of the main window, as the program does, while the window
    // manager's later resizes arrive.
    testing_gui::PumpFor(kSettleMs, [](const tk::ToolkitEvent& e) {
        if (e.kind == tk::WindowResizeEvent && e.window == kMainWindow) UpdateMainWindowGeometry(true);
    });
    EXPECT_TRUE(IsFullScreen());
    // Toggling the toolbar in full screen leaves it with the toolbar shown.
    ToggleToolbarVisibility();
    // Showing the toolbar ends full screen and keeps the toolbar shown.
    EXPECT_FALSE(IsFullScreen());
    EXPECT_TRUE(s.ShowToolbar);
    // The menu bar comes back once the window system has laid it out again.
    EXPECT_TRUE(testing_gui::PumpUntil([] { return tk::MenuBarHeight(kMainWindow) > 0; }));
}

TEST_F(MainWindowTest, TheTabMenuEscapesNamesFromData) {
    TabMenuDocument document;
    document.displayName = "R&D.monkey";
    document.path = "/work/R&D/R&D.monkey";
    FillTabContextMenu(document);
    // The name from data keeps its ampersands in the menu item, not taken as mnemonics.
    EXPECT_EQ(tk::GetMenuItemText(kTabPopup, core::SWM_TabCopyFull), "/work/R&D/R&D.monkey");
    EXPECT_FALSE(tk::IsMenuItemDisabled(kTabPopup, core::SWM_TabCopyFile));
    // A document with an empty path has no full path to copy, so that item is disabled.
    FillTabContextMenu(TabMenuDocument{"Untitled1", "", false});
    EXPECT_TRUE(tk::IsMenuItemDisabled(kTabPopup, core::SWM_TabCopyFull));
}

// The toolbar's menu and the Settings menu name the state the toggles lead to; the
// line-ending items carry their fixed texts.
TEST_F(MainWindowTest, MenuTextsFollowTheToolbarAndIconToggles) {
    auto& s = core::EditableSettings();
    // The main-menu item with the toolbar toggle command, or an empty string if none is found.
    auto settingsItemText = [] {
        for (const auto& item : tk::GetMenuItems(kMainMenu))
            if (item.command == core::SWM_ToggleToolbar) return item.text;
        return std::string();
    };
    SetToolbarVisible(true);
    EXPECT_EQ(tk::GetMenuItemText(kToolbarPopup, core::SWM_ToggleToolbar), "Hide Toolbar");
    EXPECT_EQ(settingsItemText(), "Hide Toolbar");
    ToggleToolbarVisibility();
    EXPECT_FALSE(s.ShowToolbar);
    EXPECT_EQ(tk::GetMenuItemText(kToolbarPopup, core::SWM_ToggleToolbar), "Show Toolbar");
    EXPECT_EQ(settingsItemText(), "Show Toolbar");
    // Shows the toolbar again for the icon checks below.
    ToggleToolbarVisibility();

    const bool large = s.LargeIcons;
    const std::string towardsLarge = "Use Large Icons", towardsSmall = "Use Small Icons";
    // The item names the size the toggle would switch to, so it depends on the size in use now.
    EXPECT_EQ(tk::GetMenuItemText(kToolbarPopup, core::SWM_ToggleLargeIcons),
              large ? towardsSmall : towardsLarge);
    ToggleLargeIcons();
    EXPECT_EQ(tk::GetMenuItemText(kToolbarPopup, core::SWM_ToggleLargeIcons),
              large ? towardsLarge : towardsSmall);

    // These items keep fixed texts, with LF marked as the default.
    EXPECT_EQ(tk::GetMenuItemText(kMainMenu, core::SWM_ConvertToLF), "LF (default)");
    EXPECT_EQ(tk::GetMenuItemText(kMainMenu, core::SWM_ConvertToCRLF), "CRLF");
    EXPECT_EQ(tk::GetMenuItemText(kMainMenu, core::SWM_ConvertToCR), "CR");
}

// The context menu's run-time submenus: imports grouped as listed, the clipboard history
// cut at fifteen entries, and names from data shown as written.
TEST_F(MainWindowTest, ContextMenuSubmenusListImportsAndClipboardEntries) {
    auto& s = core::EditableSettings();
    // The compiler's modules as the scan lists them, below the modules folder.
    editor::ImportModuleStore() = {{1500, "mojo.app", "mojo/app.monkey"},
                                   {1501, "mojo.graphics", "mojo/graphics.monkey"},
                                   {1502, "brl.R&D", "brl/R&D.monkey"},
                                   {1503, "mojo.input", "mojo/input.monkey"},
                                   {1504, "os", "os.monkey"}};
    // Twenty copies, "copy 0" the newest: more than the menu lists.
    editor::ClipboardHistory& history = editor::ProgramClipboardHistory().history;
    // Added from "copy 19" down to "copy 0", so "copy 0" is the newest of the twenty.
    for (int i = 19; i >= 0; --i) editor::NoteClipboardText(history, "copy " + std::to_string(i));
    MenuDefinition& definition = *ProgramMenuDefinition();
    auto build = [&] {
        // The popup is built again from the "ContextMenu" layout on every call, so changed
        // settings and lists show at once.
        EXPECT_TRUE(CreatePopupFromLayout(definition, "ContextMenu", kMainWindow, kEditorPopup));
        return tk::GetMenuItems(kEditorPopup);
    };
    // A trace of the items: depth, then a submenu's text or an item's command and text.
    auto trace = [](const std::vector<tk::MenuItemInfo>& items, int firstCommand, int lastCommand) {
        std::vector<std::string> out;
        for (const auto& item : items) {
            const std::string indent(static_cast<std::size_t>(item.depth), '>');
            if (item.submenu)
                out.push_back(indent + "[" + item.text + "]");
            else if (item.command >= firstCommand && item.command <= lastCommand)
                out.push_back(indent + std::to_string(item.command) + " " + item.text +
                              (item.disabled ? " (off)" : ""));
        }
        return out;
    };

    s.ClipboardHistory = true;
    auto items = build();
    // Neighbouring modules with the same prefix share a submenu: the two mojo modules before brl
    // form one group and the one after it another, while "os", with no prefix, sits directly in
    // Import.
    EXPECT_EQ(trace(items, 1500, 1599),
              (std::vector<std::string>{"[Clipboard History]", "[Import]", ">[mojo]", ">>1500 app",
                                        ">>1501 graphics", ">[brl]", ">>1502 R&D", ">[mojo]", ">>1503 input",
                                        ">1504 os"}));
    // The newest entries first, each with its command counted up from SWM_ClipboardFirst, up to
    // the menu's limit.
    std::vector<std::string> clipboard = {"[Clipboard History]"};
    for (int i = 0; i < kMaxClipboardMenuEntries; ++i)
        clipboard.push_back(">" + std::to_string(core::SWM_ClipboardFirst + i) + " copy " +
                            std::to_string(i));
    clipboard.insert(clipboard.end(), {">46 Clear History", ">45 Disable Clipboard History", "[Import]",
                                       ">[mojo]", ">[brl]", ">[mojo]"});
    EXPECT_EQ(trace(items, core::SWM_ClipboardFirst, core::SWM_ClearClipboardHistory), clipboard);

    editor::EmptyClipboardHistory(history);
    // An empty history leaves a single disabled placeholder entry in its submenu.
    EXPECT_EQ(trace(build(), core::SWM_ClipboardFirst, core::SWM_ClipboardLast),
              (std::vector<std::string>{"[Clipboard History]", ">30 -------- (off)", "[Import]", ">[mojo]",
                                        ">[brl]", ">[mojo]"}));
    s.ClipboardHistory = false;
    editor::ResetImportModules();
    // With the history off and no modules, only the item that turns the history on is left, and no
    // submenu is built.
    EXPECT_EQ(trace(build(), core::SWM_ClipboardFirst, core::SWM_ClearClipboardHistory),
              (std::vector<std::string>{"45 Enable Clipboard History"}));
    // Puts back the shared clipboard state so later tests start without this history.
    editor::ResetClipboardHistoryState();
}

// The first start without settings: a window of the default size, not maximised, the
// sidebar on the right with the log panel under it.
TEST(MainWindowFirstStart, SidebarOnTheRightWithTheLogUnderIt) {
    // Removes the program's folder under XDG_CONFIG_HOME, so the program starts without stored
    // settings.
    std::filesystem::remove_all(std::filesystem::path(std::getenv("XDG_CONFIG_HOME")) / "Vostrel");
    ASSERT_EQ(testing_gui::StartProgramWith(), app::kProgramReady);
    testing_gui::PumpFor(kSettleMs);
    const auto& s = core::CurrentSettings();
    EXPECT_FALSE(s.Maximized);
    EXPECT_EQ(tk::GetWindowState(kMainWindow), tk::WindowStateNormal);
    // The inner width is the default width from the settings.
    EXPECT_EQ(tk::WindowInnerWidth(kMainWindow), s.Width);
    EXPECT_FALSE(s.SidebarOnLeft);
    EXPECT_EQ(s.LogPosition, LogUnderSidebar);
    // Splitter 4 holds the editor area on the left and the sidebar column on the right;
    // in that column the log panel lies under the sidebar.
    EXPECT_EQ(tk::GetSplitterPane(kSidebarSplitter, 0), kEditorArea);
    EXPECT_EQ(tk::GetSplitterPane(kSidebarSplitter, 1), kLogSplitter);
    EXPECT_EQ(tk::GetSplitterPane(kLogSplitter, 0), kSidebar);
    EXPECT_EQ(tk::GetSplitterPane(kLogSplitter, 1), kLogPanel);
    // The sidebar column lies to the right of the editor area, with the log panel below the
    // sidebar.
    EXPECT_GT(tk::WidgetX(kLogSplitter), tk::WidgetX(kEditorArea));
    EXPECT_GT(tk::WidgetY(kLogPanel), tk::WidgetY(kSidebar));
    EXPECT_FALSE(tk::IsWidgetHidden(kLogPanel));
    // This test has no fixture, so it ends the program itself.
    app::ExitProgram(0);
}

}  // namespace
