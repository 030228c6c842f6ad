// What the started program shows lit under the pointer: a box or a menu that takes the
// pointer from a row or a button, with the pointer going elsewhere while it is up, leaves
// nothing lit; so the periodic refresh of the lists, which waits while a row is lit, goes
// on. Real pointer moves and clicks, real boxes and menus.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "app/event_loop.h"
#include "controls/canvas_button.h"
#include "controls/tab_bar.h"
#include "controls/tree_list.h"
#include "core/settings_location.h"
#include "logic/ids.h"
#include "logic/translations.h"
#include "mainwindow/explorer_panel.h"
#include "mainwindow/window_numbers.h"
#include "sidebar_gui_fixture.h"
#include "toolkit/dialogs.h"
#include "toolkit/menus.h"
#include "toolkit/shortcuts.h"
#include "toolkit/simulate.h"
#include "toolkit/toolkit.h"
#include "toolkit/windows.h"

// Last: Xlib's macros (None, Status) must not reach the headers above.
#include "box_user.h"

namespace {

using namespace sidebar_test;
using namespace mainwindow;
using box_user::BoxUser;
using box_user::ScreenPoint;

// The centre of a widget on the screen.
bool WidgetCentre(int widget, ScreenPoint& centre) {
    int left = 0, top = 0, width = 0, height = 0;
    if (!tk::GetWidgetScreenRect(widget, left, top, width, height)) return false;
    centre = ScreenPoint{left + width / 2, top + height / 2};
    return true;
}

// The explorer on a folder of its own, refreshed every so often by a clock the test
// moves; the pointer comes to rest on the rows and goes to the editor's area.
class PointerHoverTest : public SidebarTest {
  protected:
    static constexpr std::int64_t kIntervalMs = 600000;

    void StartInExplorer(const std::vector<std::string>& files) {
        browsed_ = folder_ + "/browsed/";
        for (const std::string& name : files) testfixture::WriteText(browsed_ + name, name + "\n");
        const std::string every = std::to_string(kIntervalMs);
        WriteSettings("[Window]\nSidebarPanel=3\n[Projects]\nUpdateTime1=" + every + "\nUpdateTime2=" +
                      every + "\n[Session]\nRememberFiles=0\nBrowserPath=" + browsed_ + "\n");
        ASSERT_NO_FATAL_FAILURE(Start());
        ASSERT_TRUE(RunUntil([&] { return FindRow(Explorer().list, files.back()) >= 0; }));
        ASSERT_TRUE(WidgetCentre(kEditorArea, away_));
        int x = 0, y = 0, width = 0, height = 0;
        ASSERT_TRUE(
            tk::GetWidgetScreenRect(controls::FindTreeList(Explorer().list)->canvas, x, y, width, height));
        ASSERT_FALSE(away_.x >= x && away_.x < x + width && away_.y >= y && away_.y < y + height);
        testing_gui::RunClockAhead(added_);
    }
    void TearDown() override {
        tk::SetClockForTests(nullptr);
        tk::ScriptDialogs(true);
        SidebarTest::TearDown();
    }

    // The refresh interval passes; true when the next refresh lists the file made now.
    bool NextRefreshLists(const std::string& name) {
        testfixture::WriteText(browsed_ + name, "new\n");
        added_ += kIntervalMs;
        const long passes = app::IdlePassCount();
        EXPECT_TRUE(RunUntil([&] { return app::IdlePassCount() >= passes + 3; }));
        return FindRow(Explorer().list, name) >= 0;
    }

    std::string browsed_;
    ScreenPoint away_;  // the centre of the editor's area
    std::int64_t added_ = 0;
};

// The pointer rests on a file's row of the explorer; something opens that takes the
// pointer, the pointer goes to the editor meanwhile, and it closes: no row is lit, and
// the next refresh lists a file made since. The program's own requester runs its own
// loop over the disabled main window; a message box and a menu hold the pointer. When
// the pointer stays on the row, the row is lit again once it closes and the refresh
// still waits.
TEST_F(PointerHoverTest, ABoxOrAMenuOverALitRowLetsTheNextRefreshGoOn) {
    struct Case {
        const char* what;
        const char* row;
        std::function<void(const std::string& path, std::optional<ScreenPoint> moveTo)> openAndClose;
    };
    const Case cases[] = {
        {"the rename requester, cancelled", "a.txt",
         [](const std::string& path, std::optional<ScreenPoint> moveTo) {
             BoxUser user(core::Translate("Sidebar.Rename"), moveTo);
             Explorer().menuPath = path;
             tk::PostMenuChoice(kMainWindow, core::SWM_BroRename);
             ASSERT_TRUE(RunUntil([&] { return user.closedTheBox(); }));
         }},
        {"the question before a delete, closed", "b.txt",
         [](const std::string& path, std::optional<ScreenPoint> moveTo) {
             tk::ScriptDialogs(false);
             BoxUser user(core::kProductName, moveTo);
             Explorer().menuPath = path;
             tk::PostMenuChoice(kMainWindow, core::SWM_BroDelete);
             ASSERT_TRUE(RunUntil([&] { return user.closedTheBox(); }));
             tk::ScriptDialogs(true);
             EXPECT_TRUE(fs::exists(path));
         }},
        {"the row's menu, closed with Escape", "c.txt",
         [](const std::string&, std::optional<ScreenPoint> moveTo) {
             int x = 0, y = 0;
             const controls::TreeListId list = Explorer().list;
             ASSERT_TRUE(FindRowPoint(list, controls::GetTreeListHoveredRow(list), false, x, y));
             int left = 0, top = 0, width = 0, height = 0;
             ASSERT_TRUE(
                 tk::GetWidgetScreenRect(controls::FindTreeList(list)->canvas, left, top, width, height));
             ASSERT_TRUE(tk::SimulateClickAt(left + x, top + y, tk::SimulateRightButton));
             ASSERT_TRUE(RunUntil([] { return tk::ShownPopupMenu() == kExplorerPopup; }));
             if (moveTo) {
                 ASSERT_TRUE(tk::SimulateMouseOverWidget(kEditorArea));
             }
             ASSERT_TRUE(tk::SimulateShortcut(tk::KeyEscape));
             ASSERT_TRUE(RunUntil([] { return tk::ShownPopupMenu() < 0; }));
         }},
    };
    ASSERT_NO_FATAL_FAILURE(StartInExplorer({"a.txt", "b.txt", "c.txt"}));
    const controls::TreeListId list = Explorer().list;
    int made = 0;
    for (const Case& c : cases) {
        for (const bool away : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (away ? ", the pointer gone" : ", the pointer still there"));
            const int row = FindRow(list, c.row);
            ASSERT_NE(HoverRowTooltip(list, row), kPointerNotOnRow);
            ASSERT_NO_FATAL_FAILURE(
                c.openAndClose(browsed_ + c.row, away ? std::optional(away_) : std::nullopt));
            RunQueued();
            const std::string name = "made" + std::to_string(++made) + ".txt";
            EXPECT_EQ(controls::GetTreeListHoveredRow(list), away ? -1 : row);
            EXPECT_EQ(NextRefreshLists(name), away);
        }
    }
}

// The pointer rests on a file tab or a toolbar button; a right click opens its menu, the
// pointer goes to the editor meanwhile, and Escape closes the menu: the tab or the
// button is no longer lit.
TEST_F(PointerHoverTest, AMenuOverALitTabOrButtonLeavesItUnlit) {
    constexpr int kOnFirstTab = 30;
    struct Case {
        const char* what;
        int widget;
        int menu;
        std::function<bool()> lit;
    };
    const Case cases[] = {
        {"a file tab", kFileTabBar, kTabPopup,
         [] { return controls::FindTabBar(kFileTabBar)->hovered != 0; }},
        {"a toolbar button", kNewButton, kToolbarPopup,
         [] { return (controls::FindCanvasButton(kNewButton)->state & controls::ButtonHovered) != 0; }},
    };
    ASSERT_NO_FATAL_FAILURE(StartInExplorer({"a.txt"}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int left = 0, top = 0, width = 0, height = 0;
        ASSERT_TRUE(tk::GetWidgetScreenRect(c.widget, left, top, width, height));
        const int x = std::min(kOnFirstTab, width / 2), y = height / 2;
        ASSERT_TRUE(tk::SimulateMouseOverWidgetAt(c.widget, 0, 0));
        ASSERT_TRUE(tk::SimulateMouseOverWidgetAt(c.widget, x, y));
        ASSERT_TRUE(RunUntil(c.lit));
        ASSERT_TRUE(tk::SimulateClickAt(left + x, top + y, tk::SimulateRightButton));
        ASSERT_TRUE(RunUntil([&] { return tk::ShownPopupMenu() == c.menu; }));
        ASSERT_TRUE(tk::SimulateMouseOverWidget(kEditorArea));
        ASSERT_TRUE(tk::SimulateShortcut(tk::KeyEscape));
        ASSERT_TRUE(RunUntil([] { return tk::ShownPopupMenu() < 0; }));
        RunQueued();
        EXPECT_FALSE(c.lit());
    }
}

}  // namespace
