// The explorer's list used as a user uses it under a window manager: real double clicks,
// the two clicks of each reaching the program one after the other as a hand makes them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/event_loop.h"
#include "app/shutdown.h"
#include "controls/tree_list.h"
#include "core/settings_location.h"
#include "gui_helpers.h"
#include "logic/ids.h"
#include "mainwindow/explorer_panel.h"
#include "mainwindow/requesters.h"
#include "mainwindow/window_numbers.h"
#include "real_program.h"
#include "toolkit/dialogs.h"
#include "toolkit/events.h"
#include "toolkit/menus.h"
#include "toolkit/shortcuts.h"
#include "toolkit/simulate.h"
#include "toolkit/toolkit.h"
#include "toolkit/widgets.h"
#include "toolkit/windows.h"
#include "wm_helpers.h"

// Last: Xlib's macros (None, Status) must not reach the headers above.
#include "box_user.h"

namespace {

namespace fs = std::filesystem;
using mainwindow::Explorer;

constexpr int kLongDoubleClickMs = 60000;
// Longer than any refresh interval of the lists.
constexpr std::int64_t kPastEveryInterval = 3600000;
// F5, the Build command's key.
constexpr int kBuildKey = tk::KeyF1 + 4;

std::vector<std::string> RowTexts() {
    std::vector<std::string> texts;
    if (const auto* list = controls::FindTreeList(Explorer().list))
        for (const auto& row : list->rows) texts.push_back(row.text);
    return texts;
}

class ExplorerWm : public ::testing::Test {
  protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("vostrel-explorer-" + std::to_string(getpid()));
        real_program::WriteFile(root_ / "a.monkey", "Function Main()\nEnd\n");
        real_program::WriteFile(root_ / "sub" / "c.monkey", "\n");
        real_program::WriteFile(root_ / "sub" / "deeper" / "d.monkey", "\n");
        const fs::path settings = fs::path(std::getenv("XDG_CONFIG_HOME")) / "Vostrel" / "Vostrel.ini";
        real_program::WriteFile(settings, "[Window]\nSidebarPanel=3\n[Session]\nBrowserPath=" +
                                              (root_ / "sub" / "deeper").string() + "/\n");
        ASSERT_EQ(testing_gui::StartProgramWith(), app::kProgramReady);
        ASSERT_TRUE(wm_testing::RunLoopUntil([] { return !tk::IsWindowHidden(mainwindow::kMainWindow); }));
        ASSERT_TRUE(wm_testing::RunLoopUntil([] { return RowTexts().size() == 2; }));
        wm_testing::RunLoopFor(300);
    }
    void TearDown() override {
        tk::ScriptDialogs(true);
        tk::SetClockForTests(nullptr);
        app::ExitProgram(0);
        fs::remove_all(root_);
    }
    fs::path root_;
};

// The screen point on a row's text, right of its image; false when the row is not there.
bool RowScreenPoint(const std::string& text, int& px, int& py) {
    const auto* list = controls::FindTreeList(Explorer().list);
    if (!list) return false;
    for (const auto& row : list->rows) {
        if (row.text != text || row.visibleIndex < list->firstRow) continue;
        int x = 0, y = 0, width = 0, height = 0;
        if (!tk::GetWidgetScreenRect(list->canvas, x, y, width, height)) return false;
        const int indent = list->indentStep * (list->markColumns + row.level) - list->horizontal;
        px = x + indent + row.fullWidth - list->padding - 1;
        py = y + (row.visibleIndex - list->firstRow) * list->rowHeight + list->rowHeight / 2;
        return true;
    }
    return false;
}

// Double-clicks the parent row as a hand does: two real clicks, the second once the
// program has answered the first (drawn its pressed row and let it go).
void DoubleClickParentRow() {
    const auto* list = controls::FindTreeList(Explorer().list);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->rows[0].text, "..");
    int x = 0, y = 0, width = 0, height = 0;
    ASSERT_TRUE(tk::GetWidgetScreenRect(list->canvas, x, y, width, height));
    // On the row's text, right of its image.
    const int indent = list->indentStep * (list->markColumns + list->rows[0].level) - list->horizontal;
    const int px = x + indent + list->rows[0].fullWidth - list->padding - 1;
    const int py = y + list->rowHeight / 2;
    const std::int64_t passes = list->paintPasses;
    ASSERT_TRUE(tk::SimulateClickAt(px, py, tk::SimulateLeftButton));
    ASSERT_TRUE(wm_testing::RunLoopUntil([&] { return list->paintPasses >= passes + 2; }));
    ASSERT_TRUE(tk::SimulateClickAt(px, py, tk::SimulateLeftButton));
}

// The parent row stays under the pointer as the folders change: going up two folders is
// two double clicks on the same place, the second soon after the first. The desktop's
// double-click time is made long enough that no busy machine parts the two clicks of a
// pair, so the second pair comes within the time GTK takes a third press for a triple
// click.
TEST_F(ExplorerWm, TwoDoubleClicksOnTheParentRowGoUpTwoFolders) {
    tk::SimulateDesktopDoubleClickTime(kLongDoubleClickMs);
    ASSERT_EQ(RowTexts(), (std::vector<std::string>{"..", "d.monkey"}));
    ASSERT_NO_FATAL_FAILURE(DoubleClickParentRow());
    ASSERT_TRUE(wm_testing::RunLoopUntil([&] { return Explorer().folder == (root_ / "sub").string() + "/"; }))
        << Explorer().folder;
    ASSERT_EQ(RowTexts(), (std::vector<std::string>{"..", "deeper", "c.monkey"}));
    ASSERT_NO_FATAL_FAILURE(DoubleClickParentRow());
    EXPECT_TRUE(wm_testing::RunLoopUntil([&] { return Explorer().folder == root_.string() + "/"; }))
        << Explorer().folder;
    EXPECT_EQ(RowTexts(), (std::vector<std::string>{"..", "sub", "a.monkey"}));
}

// Rename from the row's menu, as a user does it: a right click on the row, a click on
// Rename, the new name typed into the requester, its OK; then the box that tells how it
// went. A name that differs only in letter case names another entry here (the file
// system tells letter case apart): the rename is refused and nothing on disk changes,
// also where that entry is a link to the renamed one, what the renamed link points to,
// or another hard link of the same file.
TEST_F(ExplorerWm, RenamingToANameInOtherLettersIsRefusedWhereAnotherEntryHasIt) {
    struct Entry {
        const char* name;
        const char* linkTo;     // a symbolic link to this; "" for a file of its own (its name as text)
        bool hardLink = false;  // a second name of the file `linkTo`
        bool folder = false;
    };
    struct Case {
        const char* what;
        std::vector<Entry> entries;
        const char* row;
        const char* newName;
        const char* message;
        std::vector<std::string> rowsAfter;
    } cases[] = {
        {"a link onto the file it points to",
         {{"README.txt", ""}, {"readme.txt", "README.txt"}},
         "readme.txt",
         "README.txt",
         "'README.txt' already exists in this folder.",
         {"..", "README.txt", "readme.txt"}},
        {"a file onto a link to it",
         {{"a.txt", ""}, {"A.txt", "a.txt"}},
         "a.txt",
         "A.txt",
         "'A.txt' already exists in this folder.",
         {"..", "A.txt", "a.txt"}},
        {"a hard link onto another name of its file",
         {{"x", ""}, {"X", "x", true}},
         "x",
         "X",
         "'X' already exists in this folder.",
         {"..", "X", "x"}},
        {"a folder onto a link to it",
         {{"lib", "", false, true}, {"Lib", "lib"}},
         "lib",
         "Lib",
         "'Lib' already exists in this folder.",
         {"..", "Lib", "lib"}},
        {"a file to a name in other letters that nothing has",
         {{"b.txt", ""}},
         "b.txt",
         "B.txt",
         "File renamed.",
         {"..", "B.txt"}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path folder = root_ / ("case" + std::to_string(++n));
        fs::create_directories(folder);
        for (const Entry& e : c.entries) {
            const fs::path at = folder / e.name;
            if (e.folder)
                fs::create_directories(at / "inside");
            else if (e.hardLink)
                fs::create_hard_link(folder / e.linkTo, at);
            else if (*e.linkTo)
                fs::create_symlink(e.linkTo, at);
            else
                real_program::WriteFile(at, e.name);
        }
        mainwindow::ChangeExplorerFolder(folder.string());
        ASSERT_TRUE(wm_testing::RunLoopUntil([&] { return RowTexts().size() == c.entries.size() + 1; }));
        wm_testing::RunLoopFor(300);

        int x = 0, y = 0;
        ASSERT_TRUE(RowScreenPoint(c.row, x, y));
        ASSERT_TRUE(tk::SimulateClickAt(x, y, tk::SimulateRightButton));
        ASSERT_TRUE(
            wm_testing::RunLoopUntil([] { return tk::ShownPopupMenu() == mainwindow::kExplorerPopup; }));
        tk::Rect item;
        ASSERT_TRUE(wm_testing::RunLoopUntil([&] {
            return tk::GetMenuItemScreenRect(mainwindow::kExplorerPopup, core::SWM_BroRename, item);
        }));
        const std::string typed = c.newName;
        mainwindow::Requesters().onShown = [typed](const mainwindow::OpenRequester& r) {
            tk::SetWidgetText(r.entry, typed);
            tk::EventPost(tk::ToolkitEvent{tk::WidgetEvent, r.window, r.ok, tk::WidgetLeftClick, 0});
        };
        tk::ScriptedAnswer ok;
        ok.kind = tk::DialogMessage;
        ok.answer = tk::AnswerOk;
        tk::PushDialogAnswer(ok);
        tk::TakeShownDialogs();
        ASSERT_TRUE(
            tk::SimulateClickAt(item.x + item.width / 2, item.y + item.height / 2, tk::SimulateLeftButton));
        std::vector<tk::ShownDialog> shown;
        ASSERT_TRUE(wm_testing::RunLoopUntil([&] {
            for (auto& d : tk::TakeShownDialogs()) shown.push_back(d);
            return !shown.empty();
        }));
        mainwindow::Requesters().onShown = nullptr;
        EXPECT_EQ(shown.back().text, c.message);
        ASSERT_TRUE(wm_testing::RunLoopUntil([&] { return RowTexts() == c.rowsAfter; }))
            << testing::PrintToString(RowTexts());

        const bool renamed = std::string(c.message) == "File renamed.";
        for (const Entry& e : c.entries) {
            const fs::path at = folder / (renamed ? c.newName : e.name);
            EXPECT_EQ(fs::is_symlink(at), *e.linkTo && !e.hardLink) << e.name;
            if (e.folder) {
                EXPECT_TRUE(fs::is_directory(at / "inside")) << e.name;
            } else if (!*e.linkTo || e.hardLink) {
                EXPECT_EQ(real_program::ReadFile(at), *e.linkTo ? e.linkTo : e.name) << e.name;
            }
        }
        if (renamed) {
            EXPECT_FALSE(fs::exists(fs::symlink_status(folder / c.row)));
        }
    }
}

// Build (F5) pressed with the pointer resting on a file's row, nothing there to build:
// the pointer goes to the editor while the box that says so is up, and the box is
// closed. No row is lit, and once the refresh interval has passed the next refresh lists
// a file made meanwhile.
TEST_F(ExplorerWm, AfterABoxTheNextRefreshListsANewFile) {
    const fs::path folder = root_ / "sub" / "deeper";
    ASSERT_EQ(RowTexts(), (std::vector<std::string>{"..", "d.monkey"}));
    int x = 0, y = 0;
    ASSERT_TRUE(RowScreenPoint("d.monkey", x, y));
    const auto* list = controls::FindTreeList(Explorer().list);
    int left = 0, top = 0, width = 0, height = 0;
    ASSERT_TRUE(tk::GetWidgetScreenRect(list->canvas, left, top, width, height));
    ASSERT_TRUE(tk::SimulateMouseOverWidgetAt(list->canvas, x - left, y - top));
    ASSERT_TRUE(
        wm_testing::RunLoopUntil([&] { return controls::GetTreeListHoveredRow(Explorer().list) == 1; }));
    ASSERT_TRUE(tk::GetWidgetScreenRect(mainwindow::kEditorArea, left, top, width, height));
    tk::ScriptDialogs(false);
    {
        box_user::BoxUser user(core::kProductName, box_user::ScreenPoint{left + width / 2, top + height / 2});
        ASSERT_TRUE(tk::SimulateShortcut(kBuildKey));
        ASSERT_TRUE(wm_testing::RunLoopUntil([&] { return user.closedTheBox(); }));
    }
    tk::ScriptDialogs(true);
    wm_testing::RunLoopUntil([] { return tk::PendingEventCount() == 0; });
    EXPECT_EQ(controls::GetTreeListHoveredRow(Explorer().list), -1);

    real_program::WriteFile(folder / "made.txt", "new\n");
    const std::int64_t ahead = kPastEveryInterval;
    testing_gui::RunClockAhead(ahead);
    const long passes = app::IdlePassCount();
    ASSERT_TRUE(wm_testing::RunLoopUntil([&] { return app::IdlePassCount() >= passes + 3; }));
    EXPECT_EQ(RowTexts(), (std::vector<std::string>{"..", "d.monkey", "made.txt"}));
    tk::SetClockForTests(nullptr);
}

}  // namespace
