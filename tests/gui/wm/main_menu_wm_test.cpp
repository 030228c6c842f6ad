// The main menu bar as a user opens it under a window manager: its menus show the
// program's own shortcut texts, the check mark of the active document's line ending
// and the lock item's text for the active document. Pictures of the open menus are left
// for people to look at.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/dispatcher.h"
#include "app/shutdown.h"
#include "core/ids.h"
#include "editor/documents.h"
#include "gui_helpers.h"
#include "mainwindow/main_window.h"
#include "mainwindow/menus.h"
#include "real_program.h"
#include "toolkit/menus.h"
#include "toolkit/shortcuts.h"
#include "toolkit/simulate.h"
#include "toolkit/widgets.h"
#include "toolkit/windows.h"
#include "wm_helpers.h"

namespace {

using namespace mainwindow;

constexpr int kFileTitle = 0;
constexpr int kCompilerTitle = 2;
constexpr int kToolsTitle = 3;

class MainMenu : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() / ("vostrel-main-menu-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder_);
        // A file with CR LF line ends.
        real_program::WriteFile(folder_ / "windows.monkey", "Strict\r\nFunction Main()\r\nEnd\r\n");
        ASSERT_EQ(testing_gui::StartProgramWith({(folder_ / "windows.monkey").string()}), app::kProgramReady);
        ASSERT_TRUE(wm_testing::RunLoopUntil([] { return !tk::IsWindowHidden(kMainWindow); }));
        wm_testing::RunLoopFor(300);
    }
    void TearDown() override {
        app::ExitProgram(0);
        std::filesystem::remove_all(folder_);
    }

    static bool ClickCentre(const tk::Rect& r) {
        return tk::SimulateClickAt(r.x + r.width / 2, r.y + r.height / 2, tk::SimulateLeftButton);
    }

    // A real click on a title of the menu bar; true when its menu then shows `command`.
    bool OpenTitle(int title, int command) {
        tk::Rect r;
        if (!tk::GetMenuTitleScreenRect(kMainMenu, title, r) || !ClickCentre(r)) return false;
        return wm_testing::RunLoopUntil([&] { return tk::GetMenuItemScreenRect(kMainMenu, command, r); });
    }

    // Escape, as often as it takes, until the menu that holds `command` is closed.
    bool CloseMenu(int command) {
        constexpr int kMostLevels = 3;
        tk::Rect r;
        for (int i = 0; i < kMostLevels && tk::GetMenuItemScreenRect(kMainMenu, command, r); ++i) {
            tk::SimulateShortcut(tk::KeyEscape);
            wm_testing::RunLoopUntil([&] { return !tk::GetMenuItemScreenRect(kMainMenu, command, r); }, 1000);
        }
        return !tk::GetMenuItemScreenRect(kMainMenu, command, r);
    }

    static tk::MenuItemInfo Item(int command) {
        for (const tk::MenuItemInfo& info : tk::GetMenuItems(kMainMenu))
            if (info.command == command) return info;
        return {};
    }

    std::filesystem::path folder_;
};

TEST_F(MainMenu, ShortcutsReadAsTheProgramWritesThem) {
    // GTK once drew its own words in its own order: "Shift+Ctrl+S".
    ASSERT_TRUE(OpenTitle(kFileTitle, core::SWM_SaveAs));
    EXPECT_TRUE(wm_testing::SaveScreenshot("menu-bar-file"));
    EXPECT_EQ(Item(core::SWM_SaveAs).shortcutText, "Ctrl+Shift+S");
    EXPECT_EQ(Item(core::SWM_CloseAll).shortcutText, "Ctrl+Shift+W");
    EXPECT_EQ(Item(core::SWM_Save).shortcutText, "Ctrl+S");
    EXPECT_EQ(Item(core::SWM_SaveAll).shortcutText, "");
    // Escape closes the open menu; the window's own Escape (which toggles the log panel)
    // does not take it.
    const bool logShown = !tk::IsWidgetHidden(kLogPanel);
    EXPECT_TRUE(CloseMenu(core::SWM_SaveAs));
    EXPECT_EQ(!tk::IsWidgetHidden(kLogPanel), logShown);
}

TEST_F(MainMenu, TheActiveLineEndingIsCheckedInTheToolsMenu) {
    ASSERT_TRUE(OpenTitle(kToolsTitle, core::SWM_ConvertToSpaces));
    tk::Rect entry, item;
    ASSERT_TRUE(tk::GetSubmenuEntryScreenRect(kMainMenu, core::SWM_ConvertToCRLF, entry));
    ASSERT_TRUE(ClickCentre(entry));
    ASSERT_TRUE(wm_testing::RunLoopUntil(
        [&] { return tk::GetMenuItemScreenRect(kMainMenu, core::SWM_ConvertToCRLF, item); }));
    EXPECT_TRUE(wm_testing::SaveScreenshot("menu-bar-line-endings"));
    EXPECT_FALSE(Item(core::SWM_ConvertToLF).checked);
    EXPECT_TRUE(Item(core::SWM_ConvertToCRLF).checked);
    EXPECT_FALSE(Item(core::SWM_ConvertToCR).checked);
    // Converting checks the new one.
    ASSERT_TRUE(tk::GetMenuItemScreenRect(kMainMenu, core::SWM_ConvertToLF, item));
    ASSERT_TRUE(ClickCentre(item));
    ASSERT_TRUE(wm_testing::RunLoopUntil([] { return editor::ActiveDocument()->lineEnding == 0; }));
    EXPECT_TRUE(Item(core::SWM_ConvertToLF).checked);
    EXPECT_FALSE(Item(core::SWM_ConvertToCRLF).checked);
}

TEST_F(MainMenu, TheLockItemOffersToUnlockTheLockedFile) {
    ASSERT_TRUE(OpenTitle(kCompilerTitle, core::SWM_Pin));
    EXPECT_EQ(tk::GetMenuItemText(kMainMenu, core::SWM_Pin), "Lock Build File");
    tk::Rect item;
    ASSERT_TRUE(tk::GetMenuItemScreenRect(kMainMenu, core::SWM_Pin, item));
    ASSERT_TRUE(ClickCentre(item));
    ASSERT_TRUE(
        wm_testing::RunLoopUntil([] { return editor::MainBuildDocument() == editor::ActiveDocument(); }));

    ASSERT_TRUE(OpenTitle(kCompilerTitle, core::SWM_Pin));
    EXPECT_EQ(tk::GetMenuItemText(kMainMenu, core::SWM_Pin), "Unlock Build File");
    EXPECT_TRUE(wm_testing::SaveScreenshot("menu-bar-compiler-locked"));
    ASSERT_TRUE(tk::GetMenuItemScreenRect(kMainMenu, core::SWM_Pin, item));
    ASSERT_TRUE(ClickCentre(item));
    ASSERT_TRUE(wm_testing::RunLoopUntil([] { return editor::MainBuildDocument() == nullptr; }));

    // Another document active: the item locks that one.
    ASSERT_NE(editor::NewUntitledDocument(), nullptr);
    app::RunCommand(core::SWM_Pin);
    ASSERT_NE(editor::MainBuildDocument(), nullptr);
    ASSERT_TRUE(OpenTitle(kCompilerTitle, core::SWM_Pin));
    EXPECT_EQ(tk::GetMenuItemText(kMainMenu, core::SWM_Pin), "Unlock Build File");
    EXPECT_TRUE(CloseMenu(core::SWM_Pin));
    app::RunCommand(core::SWM_PrevTab);
    ASSERT_TRUE(
        wm_testing::RunLoopUntil([] { return editor::MainBuildDocument() != editor::ActiveDocument(); }));
    ASSERT_TRUE(OpenTitle(kCompilerTitle, core::SWM_Pin));
    EXPECT_EQ(tk::GetMenuItemText(kMainMenu, core::SWM_Pin), "Lock Build File");
    EXPECT_TRUE(CloseMenu(core::SWM_Pin));
}

}  // namespace
