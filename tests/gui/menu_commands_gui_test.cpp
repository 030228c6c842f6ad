// Menu items and shortcuts whose command has no operation behind it yet: shown disabled,
// their keys doing nothing. The dispatcher's own table decides which those are.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/dispatcher.h"
#include "core/lifecycle.h"
#include "logic/menu_definition.h"
#include "mainwindow/menus.h"
#include "program_gui_fixture.h"
#include "real_program.h"
#include "toolkit/menus.h"
#include "toolkit/shortcuts.h"
#include "toolkit/simulate.h"
#include "toolkit/widgets.h"

namespace {

using namespace mainwindow;

class MenuCommands : public program_test::ProgramTest {
  protected:
    void SetUp() override {
        ProgramTest::SetUp();
        // The user gave keys to the help menu's two web pages, which have no operation
        // behind them yet (while so, the keys must do nothing).
        real_program::WriteFile(
            real_program::SettingsFolder() / "Vostrel.ini",
            "[Shortcuts]\nHelp_LanguageWebsite=Ctrl+Alt+F9\nHelp_LanguageForums=Ctrl+Alt+F10\n");
        Start();
        definition_ = ProgramMenuDefinition();
        ASSERT_NE(definition_, nullptr);
        // The editor's menu as a right click builds it.
        ASSERT_TRUE(CreatePopupFromLayout(*definition_, "ContextMenu", kMainWindow, kEditorPopup));
    }

    // The definition's name of a command, for the messages.
    std::string NameOf(int command) const {
        for (const MenuEntry& entry : definition_->entries)
            if (entry.command == command) return entry.mmid;
        return std::to_string(command);
    }

    MenuDefinition* definition_ = nullptr;
};

TEST_F(MenuCommands, EveryEnabledItemHasAnOperationAndEveryOtherIsDisabled) {
    for (int menu : {kMainMenu, kEditorPopup, kTabPopup, kToolbarPopup, kOutlinePopup, kLogPopup}) {
        for (const tk::MenuItemInfo& item : tk::GetMenuItems(menu)) {
            if (item.command < 0) continue;
            if (!app::IsCommandBound(item.command)) {
                EXPECT_TRUE(item.disabled) << "menu " << menu << ": " << NameOf(item.command);
            }
        }
    }
    // Every command the definition names, wherever the main menu shows it.
    for (const MenuEntry& entry : definition_->entries) {
        if (entry.command == 0 || app::IsCommandBound(entry.command)) continue;
        const auto items = tk::GetMenuItems(kMainMenu);
        for (const tk::MenuItemInfo& item : items)
            if (item.command == entry.command) {
                EXPECT_TRUE(item.disabled) << entry.mmid;
            }
    }
}

TEST_F(MenuCommands, TheShortcutOfACommandWithoutOperationDoesNothing) {
    std::vector<std::pair<int, int>> inert;  // shortcut, command
    for (const auto& [code, command] : tk::GetWindowShortcuts(kMainWindow))
        if (!app::IsCommandBound(command)) inert.emplace_back(code, command);
    if (inert.empty()) GTEST_SKIP() << "every shortcut of the main window has an operation";
    SetText("unchanged\n");
    const int view = Editor();
    tk::SetActiveWindow(kMainWindow);
    tk::SetWidgetFocus(view);
    ASSERT_TRUE(tk::SimulateMouseOverWidget(view));
    ASSERT_TRUE(testing_gui::RunProgramUntil([&] { return tk::FocusedWidget() == view; }));
    const int documents = editor::DocumentCount();
    tk::TakeShownDialogs();
    int pressed = 0;
    for (const auto& [code, command] : inert) {
        SCOPED_TRACE(NameOf(command));
        EXPECT_TRUE(tk::IsMenuItemDisabled(kMainMenu, command) ||
                    tk::GetMenuItemText(kMainMenu, command).empty());
        // Keys the simulator cannot type (none of the program's defaults) are left out.
        if (!tk::SimulateShortcut(code)) continue;
        ++pressed;
        RunQueued();
        EXPECT_EQ(Text(), "unchanged\n");
        EXPECT_EQ(editor::DocumentCount(), documents);
        EXPECT_TRUE(tk::TakeShownDialogs().empty());
        EXPECT_FALSE(core::Lifecycle().quitRequested.load());
    }
    EXPECT_GT(pressed, 0);
}

}  // namespace
