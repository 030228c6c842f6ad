// The explorer's list used as a user uses it under a window manager: real double clicks,
// the two clicks of each reaching the program one after the other as a hand makes them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/shutdown.h"
#include "controls/tree_list.h"
#include "gui_helpers.h"
#include "mainwindow/explorer_panel.h"
#include "mainwindow/window_numbers.h"
#include "real_program.h"
#include "toolkit/simulate.h"
#include "toolkit/widgets.h"
#include "toolkit/windows.h"
#include "wm_helpers.h"

namespace {

namespace fs = std::filesystem;
using mainwindow::Explorer;

constexpr int kLongDoubleClickMs = 60000;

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
        app::ExitProgram(0);
        fs::remove_all(root_);
    }
    fs::path root_;
};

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

}  // namespace
