// Menu items and shortcuts whose command has no operation behind it yet: shown disabled,
// their keys doing nothing. The dispatcher's own table decides which those are.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/dispatcher.h"
#include "logic/ids.h"
#include "logic/menu_definition.h"
#include "mainwindow/menus.h"
#include "program_gui_fixture.h"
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
    // The main window's keys: each runs a command with an operation, or nothing.
    for (const auto& [code, command] : tk::GetWindowShortcuts(kMainWindow)) {
        if (command != kInertCommand) {
            EXPECT_TRUE(app::IsCommandBound(command)) << NameOf(command);
        }
    }
    // Every command the definition names, wherever the main menu shows it.
    for (const MenuEntry& entry : definition_->entries) {
        if (app::IsCommandBound(entry.command)) continue;
        const auto items = tk::GetMenuItems(kMainMenu);
        for (const tk::MenuItemInfo& item : items)
            if (item.command == entry.command) {
                EXPECT_TRUE(item.disabled) << entry.mmid;
            }
    }
}

// A command that loses its operation (as the dispatcher's table would leave it out):
// once the menus are built again its item is disabled and its keys do nothing, while the
// keys of the commands around it still work.
TEST_F(MenuCommands, TheItemAndKeysOfACommandWithoutOperationAreDisabled) {
    auto& handled = Sources().commandHandled;
    const auto table = handled;
    handled = [table](int command) { return command != core::SWM_New && table(command); };
    ASSERT_TRUE(RebuildMenus());
    EXPECT_TRUE(tk::IsMenuItemDisabled(kMainMenu, core::SWM_New));
    EXPECT_FALSE(tk::IsMenuItemDisabled(kMainMenu, core::SWM_NewAlt));

    SetText("unchanged\n");
    const int view = Editor();
    tk::SetActiveWindow(kMainWindow);
    tk::SetWidgetFocus(view);
    ASSERT_TRUE(tk::SimulateMouseOverWidget(view));
    ASSERT_TRUE(testing_gui::RunProgramUntil([&] { return tk::FocusedWidget() == view; }));
    const int documents = editor::DocumentCount();
    tk::TakeShownDialogs();
    ASSERT_TRUE(tk::SimulateShortcut(tk::kShortcutCtrl | 'N'));
    RunQueued();
    EXPECT_EQ(editor::DocumentCount(), documents);
    EXPECT_EQ(Text(), "unchanged\n");
    EXPECT_TRUE(tk::TakeShownDialogs().empty());
    // The second key of the same operation, still handled, opens a document.
    ASSERT_TRUE(tk::SimulateShortcut(tk::kShortcutCtrl | 'T'));
    EXPECT_TRUE(testing_gui::RunProgramUntil([&] { return editor::DocumentCount() == documents + 1; }));
    handled = table;
}

}  // namespace
