// Toolkit widgets that the main window stands on: menus, status bar, splitters,
// tabbed panels and the web view.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <vector>

#include "gui_helpers.h"
#include "toolkit/editor_messages.h"
#include "toolkit/editor_widget.h"
#include "toolkit/images.h"
#include "toolkit/menus.h"
#include "toolkit/scintilla_ids.h"
#include "toolkit/shortcuts.h"
#include "toolkit/simulate.h"
#include "toolkit/splitter.h"
#include "toolkit/statusbar.h"
#include "toolkit/toolkit.h"
#include "toolkit/webview.h"
#include "toolkit/widget_extras.h"
#include "toolkit/widgets.h"
#include "toolkit/windows.h"

namespace {

// Numbers the tests give to the window and menus, and the command values that menu items and
// shortcuts carry in their events.
constexpr int kWindow = 0;
constexpr int kMenuBar = 0;
constexpr int kPopup = 5;
constexpr int kUndoCommand = 66;
constexpr int kSaveCommand = 3;

// Each test gets a fresh 600 by 400 window numbered 0, pumped briefly before widgets are added;
// TearDown closes it again.
class ToolkitWidgets : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(tk::OpenWindow(kWindow, 40, 40, 600, 400, "widgets", tk::WindowNormalFlags), kWindow);
        testing_gui::PumpFor(50);
    }
    void TearDown() override { tk::CloseWindow(kWindow); }
};

TEST_F(ToolkitWidgets, MenusListTheirItemsWithShortcutTextsAndStates) {
    ASSERT_TRUE(tk::CreateMenuBar(kMenuBar, kWindow));
    tk::AddMenuTitle(kMenuBar, "&File");
    tk::AddMenuItem(kMenuBar, kSaveCommand, "&Save", "Ctrl+S");
    tk::AddMenuSeparator(kMenuBar);
    tk::OpenSubmenu(kMenuBar, "Recent");
    tk::AddMenuItem(kMenuBar, 18, "a.monkey");
    tk::CloseSubmenu(kMenuBar);
    tk::AddMenuTitle(kMenuBar, "&Edit");
    tk::AddMenuItem(kMenuBar, 87, "Show whitespace", "", -1, true);
    tk::SetMenuItemChecked(kMenuBar, 87, true);
    tk::DisableMenuItem(kMenuBar, kSaveCommand, true);

    // Seven entries in order: File, Save, the separator, the Recent submenu, its one item at depth
    // 2, Edit and the check item. The & markers are gone from the texts and the shortcut text is
    // kept apart.
    auto items = tk::GetMenuItems(kMenuBar);
    ASSERT_EQ(items.size(), 7u);
    EXPECT_EQ(items[0].text, "File");
    EXPECT_EQ(items[1].text, "Save");
    EXPECT_EQ(items[1].shortcutText, "Ctrl+S");
    EXPECT_TRUE(items[1].disabled);
    EXPECT_TRUE(items[2].separator);
    EXPECT_TRUE(items[3].submenu);
    EXPECT_EQ(items[4].depth, 2);
    EXPECT_EQ(items[4].command, 18);
    EXPECT_TRUE(items[6].checked);
    EXPECT_TRUE(tk::IsMenuItemChecked(kMenuBar, 87));
    EXPECT_GT(tk::MenuBarHeight(kWindow), 0);
    // Once hidden, the bar takes no height.
    tk::HideMenuBar(kWindow, true);
    EXPECT_EQ(tk::MenuBarHeight(kWindow), 0);

    ASSERT_TRUE(tk::CreatePopupMenu(kPopup));
    tk::AddMenuItem(kPopup, 174, "Copy");
    EXPECT_EQ(tk::GetMenuItemText(kPopup, 174), "Copy");
    // Popup menus are freed explicitly and are no longer menus afterwards.
    tk::FreeMenu(kPopup);
    EXPECT_FALSE(tk::IsMenu(kPopup));
}

// A closing window frees its menu bar: the bar's record goes with it, so a window opened
// again under the number starts with no bar, and a new bar is built and used safely.
TEST_F(ToolkitWidgets, AClosedWindowsMenuBarIsForgotten) {
    ASSERT_TRUE(tk::CreateMenuBar(kMenuBar, kWindow));
    tk::AddMenuTitle(kMenuBar, "&File");
    tk::AddMenuItem(kMenuBar, kSaveCommand, "&Save");
    ASSERT_TRUE(tk::CreatePopupMenu(kPopup));
    tk::AddMenuItem(kPopup, 174, "Copy");
    tk::CloseWindow(kWindow);
    testing_gui::PumpFor(50);
    EXPECT_FALSE(tk::IsMenu(kMenuBar));
    EXPECT_TRUE(tk::IsMenu(kPopup));  // popups are the program's, not the window's
    // Calls on the freed bar's number are ignored: the item does not read back as disabled.
    tk::DisableMenuItem(kMenuBar, kSaveCommand, true);
    EXPECT_FALSE(tk::IsMenuItemDisabled(kMenuBar, kSaveCommand));

    // Reopened under the same number, the window has no bar until one is built again, and the new
    // bar keeps its item's state.
    ASSERT_EQ(tk::OpenWindow(kWindow, 40, 40, 600, 400, "again", tk::WindowNormalFlags), kWindow);
    EXPECT_FALSE(tk::IsMenu(kMenuBar));
    ASSERT_TRUE(tk::CreateMenuBar(kMenuBar, kWindow));
    tk::AddMenuTitle(kMenuBar, "&File");
    tk::AddMenuItem(kMenuBar, kSaveCommand, "&Save");
    tk::DisableMenuItem(kMenuBar, kSaveCommand, true);
    EXPECT_TRUE(tk::IsMenuItemDisabled(kMenuBar, kSaveCommand));
    // The popup outlived the first window, so it is freed here.
    tk::FreeMenu(kPopup);
}

TEST_F(ToolkitWidgets, AShortcutShownInAMenuIsNotBoundByIt) {
    constexpr int kEditor = 2;
    ASSERT_TRUE(tk::CreateMenuBar(kMenuBar, kWindow));
    tk::AddMenuTitle(kMenuBar, "&Edit");
    // The Undo item shows Ctrl+Z as text only; with the editor focused, pressing it must raise no
    // menu choice event.
    tk::AddMenuItem(kMenuBar, kUndoCommand, "&Undo", "Ctrl+Z");
    ASSERT_EQ(tk::CreateEditorWidget(kEditor, tk::WidgetParent{kWindow}, tk::Rect{0, 0, 600, 300}), kEditor);
    tk::SetActiveWindow(kWindow);
    tk::SetWidgetFocus(kEditor);
    // The keys are simulated only once the editor really has the focus, so they reach it.
    ASSERT_TRUE(tk::SimulateMouseOverWidget(kEditor));
    ASSERT_TRUE(testing_gui::PumpUntil([] { return tk::FocusedWidget() == kEditor; }));
    tk::SimulateText("ab");
    std::vector<int> commands;
    tk::SimulateShortcut(tk::kShortcutCtrl | 'Z');
    // Collects the command of every menu choice event seen while pumping.
    testing_gui::PumpFor(200, [&](const tk::ToolkitEvent& e) {
        if (e.kind == tk::MenuChoiceEvent) commands.push_back(static_cast<int>(e.object));
    });
    EXPECT_TRUE(commands.empty());
    // The editing component handled Ctrl+Z itself: the typing was undone.
    EXPECT_EQ(tk::SendEditorMessage(kEditor, sci::SCI_GETLENGTH), 0);
}

// An image combo box as low as a toolbar row shows its text uncut: with GTK's own
// padding it needs more height, and the cut-off bottom hid underscores.
TEST_F(ToolkitWidgets, AnImageComboBoxFitsItsTextIntoTheHeightItIsGiven) {
    constexpr int kBox = 50;
    constexpr int kRowHeight = 26;
    constexpr int kImageSize = 16;
    ASSERT_EQ(tk::CreateImageComboBox(kBox, tk::WidgetParent{kWindow}, tk::Rect{10, 10, 160, kRowHeight}),
              kBox);
    // A 16 by 16 image under any free number, shown beside the box's first item.
    const int image = tk::CreateImage(tk::AnyNumber, kImageSize, kImageSize, 0xFF2040C0);
    tk::AddWidgetItem(kBox, -1, "transcc_linux");
    tk::SetComboItemImage(kBox, 0, image);
    // Selects item 0 so its text and image are the ones shown.
    tk::SetWidgetState(kBox, 0);
    testing_gui::PumpFor(50);
    EXPECT_EQ(tk::GetWidgetItemText(kBox, 0), "transcc_linux");
    // The box's preferred height must fit the 26-pixel row it was given.
    EXPECT_LE(tk::WidgetBestHeight(kBox), kRowHeight);
    tk::FreeImage(image);
}

TEST_F(ToolkitWidgets, StatusFieldsKeepTheirTexts) {
    // Three fields; field 3 does not exist, so setting it is ignored and it reads back empty.
    ASSERT_TRUE(tk::CreateStatusBar(kWindow, {-1, 160, 140}));
    tk::SetStatusText(kWindow, 0, "Ready");
    tk::SetStatusText(kWindow, 2, "Vostrel 1.95", true);
    tk::SetStatusText(kWindow, 3, "no such field");
    EXPECT_EQ(tk::GetStatusText(kWindow, 0), "Ready");
    EXPECT_EQ(tk::GetStatusText(kWindow, 2), "Vostrel 1.95");
    EXPECT_EQ(tk::GetStatusText(kWindow, 3), "");
    EXPECT_GT(tk::StatusBarHeight(kWindow), 0);
}

TEST_F(ToolkitWidgets, SplittersHoldTheirPanesAndLetThemGoAlive) {
    const int a = tk::CreateContainer(tk::AnyNumber, tk::WidgetParent{kWindow}, {0, 0, 10, 10});
    const int b = tk::CreateContainer(tk::AnyNumber, tk::WidgetParent{kWindow}, {0, 0, 10, 10});
    const int split = tk::CreateSplitter(7, tk::WidgetParent{kWindow}, {0, 0, 406, 300}, a, b, true, true);
    ASSERT_EQ(split, 7);
    // The usable length is the 300-pixel height minus the sash.
    EXPECT_EQ(tk::GetSplitterTotal(split), 300 - tk::kSplitterSashSize);
    tk::SetSplitterPosition(split, 200);
    // Position 200 gives the first pane 200 pixels and the second what remains after the sash.
    EXPECT_EQ(tk::WidgetHeight(a), 200);
    EXPECT_EQ(tk::WidgetHeight(b), 300 - tk::kSplitterSashSize - 200);
    // A position past the end is clamped to the total; with a first-pane minimum of 120, a
    // position of 10 becomes 120.
    tk::SetSplitterPosition(split, 5000);
    EXPECT_EQ(tk::GetSplitterPosition(split), tk::GetSplitterTotal(split));
    tk::SetSplitterMinimums(split, 120, 0);
    tk::SetSplitterPosition(split, 10);
    EXPECT_EQ(tk::GetSplitterPosition(split), 120);

    // The second pane keeps its height when the splitter grows.
    tk::SetSplitterPosition(split, 150);
    // The second pane's height is taken before the splitter grows from 300 to 380 and must be the
    // same afterwards.
    const int secondHeight = tk::WidgetHeight(b);
    tk::ResizeWidget(split, -1, -1, -1, 380);
    testing_gui::PumpFor(30);
    EXPECT_EQ(tk::WidgetHeight(b), secondHeight);
    EXPECT_EQ(tk::GetSplitterPane(split, 0), a);
    EXPECT_EQ(tk::GetSplitterPane(split, 1), b);

    // Panes taken out survive the splitter.
    const int placeholderA = tk::CreateLabel(tk::AnyNumber, tk::WidgetParent{kWindow}, {0, 0, 1, 1}, "");
    const int placeholderB = tk::CreateLabel(tk::AnyNumber, tk::WidgetParent{kWindow}, {0, 0, 1, 1}, "");
    tk::SetSplitterPanes(split, placeholderA, placeholderB);
    tk::FreeWidget(split);
    testing_gui::PumpFor(30);
    EXPECT_TRUE(tk::IsWidget(a));
    EXPECT_TRUE(tk::IsWidget(b));
    EXPECT_FALSE(tk::IsWidget(placeholderA));
}

TEST_F(ToolkitWidgets, TabbedPanelsHavePagesToHoldWidgets) {
    const int panel = tk::CreateTabbedPanel(10, tk::WidgetParent{kWindow}, {0, 0, 300, 300});
    ASSERT_EQ(panel, 10);
    // AddWidgetItem returns the new page's index, 0 and then 1.
    EXPECT_EQ(tk::AddWidgetItem(panel, -1, "Help"), 0);
    EXPECT_EQ(tk::AddWidgetItem(panel, -1, "Code"), 1);
    // A WidgetParent naming the panel and a page places the label on page 1; page 5 does not
    // exist, so that creation returns -1.
    const int inPage =
        tk::CreateLabel(tk::AnyNumber, tk::WidgetParent{kWindow, panel, 1}, {0, 0, 50, 20}, "x");
    EXPECT_GE(inPage, 0);
    EXPECT_EQ(tk::CreateLabel(tk::AnyNumber, tk::WidgetParent{kWindow, panel, 5}, {0, 0, 5, 5}, "x"), -1);
    testing_gui::PumpFor(50);
    // After pumping, the page area has a size and is no taller than the 300-pixel panel.
    EXPECT_GT(tk::TabPanelPageWidth(panel), 0);
    EXPECT_GT(tk::TabPanelPageHeight(panel), 0);
    EXPECT_LE(tk::TabPanelPageHeight(panel), 300);
    // The panel's state is its selected page.
    tk::SetWidgetState(panel, 1);
    EXPECT_EQ(tk::GetWidgetState(panel), 1);
    EXPECT_EQ(tk::GetWidgetItemText(panel, 1), "Code");
}

TEST_F(ToolkitWidgets, TheWebViewAsksBeforeEachNavigationOfThePage) {
    const int view = tk::CreateWebView(11, tk::WidgetParent{kWindow}, {0, 0, 400, 300});
    // Without a view the test fails, with the module's error text when there is one, otherwise
    // with the install message.
    if (view < 0) {
        ASSERT_EQ(tk::WebViewModuleError(), "");
        GTEST_FAIL()
            << "the web view has no engine here: install libwxgtk-webview3.2-dev (scripts/packages.txt)";
    }
    // A folder of this run's own: parallel runs must not rewrite each other's pages.
    char folderTemplate[] = "/tmp/vostrel-webview-XXXXXX";
    ASSERT_NE(mkdtemp(folderTemplate), nullptr);
    const std::string folder = folderTemplate;
    const std::string start = folder + "/start.html", refused = folder + "/refused.html",
                      allowed = folder + "/allowed.html";
    std::ofstream(start) << "<html><body><a id='no' href='file://" << refused << "'>no</a>"
                         << "<a id='yes' href='file://" << allowed << "'>yes</a></body></html>";
    std::ofstream(refused) << "<html><body>refused</body></html>";
    std::ofstream(allowed) << "<html><body>allowed</body></html>";
    std::vector<std::string> asked;
    // Every navigation URL is recorded; only those containing refused are turned down by returning
    // false.
    tk::SetWebViewNavigationCallback(view, [&](int, const std::string& url) {
        asked.push_back(url);
        return url.find("refused") == std::string::npos;
    });
    auto showing = [&](const char* name) {
        return tk::WebViewCurrentUrl(view).find(name) != std::string::npos;
    };
    auto askedAbout = [&](const char* name) {
        for (const auto& url : asked)
            if (url.find(name) != std::string::npos) return true;
        return false;
    };
    bool loaded = false;
    // A changed event from the view marks a finished load.
    auto watchLoad = [&](const tk::ToolkitEvent& e) {
        if (e.kind == tk::WidgetEvent && e.object == view && e.subtype == tk::WidgetChanged) loaded = true;
    };
    tk::WebViewLoadUrl(view, "file://" + start);
    // Waits, with 20000 as the limit, for a finished load that shows the start page.
    ASSERT_TRUE(testing_gui::PumpUntil([&] { return loaded && showing("start"); }, 20000, watchLoad));
    EXPECT_TRUE(askedAbout("start"));  // the program's own loads are asked about too
    tk::WebViewRunScript(view, "document.getElementById('no').click();");
    // The refused link must be asked about; after more pumping the view still shows the start
    // page, so the refusal kept it there.
    ASSERT_TRUE(testing_gui::PumpUntil([&] { return askedAbout("refused"); }, 20000));
    testing_gui::PumpFor(500);
    EXPECT_TRUE(showing("start"));
    // Cleared so that only the load after the allowed click counts.
    loaded = false;
    tk::WebViewRunScript(view, "document.getElementById('yes').click();");
    EXPECT_TRUE(testing_gui::PumpUntil([&] { return loaded && showing("allowed"); }, 20000, watchLoad));
    std::filesystem::remove_all(folder);
}

}  // namespace

namespace {

// Number of the overlay window.
constexpr int kOverlay = 3;

// The commands the windows' shortcuts gave, by window.
std::map<int, std::vector<std::int64_t>> TakeCommands() {
    // Pumps for 100 and groups each menu choice event's command by the window it came from, so a
    // test sees which window's shortcut fired.
    std::map<int, std::vector<std::int64_t>> commands;
    testing_gui::PumpFor(100, [&](const tk::ToolkitEvent& e) {
        if (e.kind == tk::MenuChoiceEvent) commands[e.window].push_back(e.object);
    });
    return commands;
}

// Keys typed into an overlay go to its own shortcuts, then to its widgets; never to the
// shortcuts of the window it lies on.
TEST_F(ToolkitWidgets, AnOverlayWindowTakesItsKeysAndLeavesWithItsFocus) {
    const int field =
        tk::CreateEntry(tk::AnyNumber, tk::WidgetParent{kWindow}, tk::Rect{10, 10, 200, 30}, "");
    // The main window binds Ctrl+A and Return, the overlay only Return, so any command listed
    // under window 0 would show a key reaching the main window's bindings.
    tk::AddWindowShortcut(kWindow, tk::kShortcutCtrl | 'A', kUndoCommand);
    tk::AddWindowShortcut(kWindow, tk::KeyReturn, kSaveCommand);
    ASSERT_EQ(tk::OpenOverlayWindow(kOverlay, kWindow, 50, 60, 120, 30), kOverlay);
    const int entry =
        tk::CreateEntry(tk::AnyNumber, tk::WidgetParent{kOverlay}, tk::Rect{0, 0, 120, 30}, "word");
    tk::AddWindowShortcut(kOverlay, tk::KeyReturn, kSaveCommand);
    // The overlay opens hidden and is then shown at 50, 60 on the main window.
    EXPECT_TRUE(tk::IsWindowHidden(kOverlay));
    tk::HideWindow(kOverlay, false);
    tk::SetActiveWindow(kWindow);
    // Focusing the overlay's entry, though the main window was just made active, makes the overlay
    // the active window.
    tk::SetWidgetFocus(entry);
    testing_gui::PumpFor(50);
    EXPECT_EQ(tk::WindowX(kOverlay), 50);
    EXPECT_EQ(tk::WindowY(kOverlay), 60);
    ASSERT_EQ(tk::GetActiveWindow(), kOverlay);

    ASSERT_TRUE(tk::SimulateShortcut(tk::kShortcutCtrl | 'A'));  // the entry's select-all
    ASSERT_TRUE(tk::SimulateText("new"));
    ASSERT_TRUE(tk::SimulateShortcut(tk::KeyReturn));
    // One command only, kSaveCommand from the overlay; Ctrl+A selected the entry's text and the
    // typing replaced it, so word became new.
    EXPECT_EQ(TakeCommands(), (std::map<int, std::vector<std::int64_t>>{{kOverlay, {kSaveCommand}}}));
    EXPECT_EQ(tk::GetWidgetText(entry), "new");

    // Moving the focus out of it is its deactivation; it closes with its window.
    tk::SetWidgetFocus(field);
    // Watches for the overlay's deactivate event while the focus moves to the main window's field.
    bool left = false;
    testing_gui::PumpFor(100, [&](const tk::ToolkitEvent& e) {
        left = left || (e.window == kOverlay && e.kind == tk::WindowDeactivateEvent);
    });
    EXPECT_TRUE(left);
    // Closing the main window takes the overlay and its entry with it.
    tk::CloseWindow(kWindow);
    EXPECT_FALSE(tk::IsWindow(kOverlay));
    EXPECT_FALSE(tk::IsWidget(entry));
    // Reopened so that TearDown has a window to close.
    ASSERT_EQ(tk::OpenWindow(kWindow, 40, 40, 600, 400, "widgets", tk::WindowNormalFlags), kWindow);
}

}  // namespace
