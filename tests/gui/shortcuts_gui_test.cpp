// Window shortcuts installed from the menu definition: keypad aliases, the records
// that let a window's shortcuts be removed again, and the secondary windows' sets.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/startup.h"
#include "core/packed/packed_data.h"
#include "core/packed/packed_resources.h"
#include "logic/ids.h"
#include "logic/menu_definition.h"
#include "logic/shortcut_codes.h"
#include "mainwindow/window_shortcuts.h"
#include "toolkit/shortcuts.h"
#include "toolkit/windows.h"

namespace {

using namespace mainwindow;

// Short alias so the expected maps below stay readable.
constexpr int kCtrl = kShortcutCtrl;
constexpr int kTestWindow = 7;
constexpr int kOtherWindow = 8;
// Any command number works for the tests that only check bookkeeping.
constexpr int kCommand = core::SWM_ZoomDefault;

class WindowShortcutsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        app::CreateGlobalTables();
        // Generated menu numbers are reset both here and in TearDown so each test parses its
        // definition from the same starting numbers.
        ResetGeneratedMenuNumbers();
        // An empty JSON object yields a definition with no entries, enough for tests that install
        // shortcuts by hand.
        definition = ParseMenuDefinition("{}", core::kWindowsRules);
        ASSERT_TRUE(definition);
    }
    void TearDown() override {
        // Only windows opened through Open are closed, so a test that never opens one leaves
        // nothing to close.
        for (int w : opened) tk::CloseWindow(w);
        ResetGeneratedMenuNumbers();
    }
    void Open(int window) {
        ASSERT_EQ(tk::OpenWindow(window, 40, 40, 300, 200, "shortcuts", tk::WindowNormalFlags), window);
        opened.push_back(window);
    }
    MenuDefinitionPtr definition;
    std::vector<int> opened;
};

TEST_F(WindowShortcutsTest, DigitShortcutAlsoBindsTheKeypadKeyAndRemovingRemovesBoth) {
    Open(kTestWindow);
    // One install of Ctrl+5 puts two entries in the window's table, the digit and kKeyPad0 + 5,
    // but only one record, holding the code as given; removal by that record clears both entries.
    InstallShortcut(*definition, kTestWindow, kCtrl | '5', kCommand);
    EXPECT_EQ(tk::GetWindowShortcuts(kTestWindow),
              (std::map<int, int>{{kCtrl | '5', kCommand}, {kCtrl | (kKeyPad0 + 5), kCommand}}));
    ASSERT_EQ(definition->installedShortcuts.size(), 1u);
    EXPECT_EQ(definition->installedShortcuts[0].window, kTestWindow);
    EXPECT_EQ(definition->installedShortcuts[0].code, kCtrl | '5');

    RemoveWindowShortcuts(*definition, kTestWindow, kAllShortcuts);
    EXPECT_TRUE(tk::GetWindowShortcuts(kTestWindow).empty());
    EXPECT_TRUE(definition->installedShortcuts.empty());
}

TEST_F(WindowShortcutsTest, PlusAndMinusAliasTheKeypadKeys) {
    Open(kTestWindow);
    InstallShortcut(*definition, kTestWindow, kCtrl | kKeyPlus, core::SWM_ZoomIn);
    // The Shift modifier is carried over to the keypad alias as well, while Ctrl+K gets no second
    // entry.
    InstallShortcut(*definition, kTestWindow, kCtrl | kShortcutShift | kKeyMinus, core::SWM_ZoomOut);
    InstallShortcut(*definition, kTestWindow, kCtrl | 'K', core::SWM_Comment);  // no keypad key
    EXPECT_EQ(tk::GetWindowShortcuts(kTestWindow),
              (std::map<int, int>{
                  {kCtrl | kKeyPlus, core::SWM_ZoomIn},
                  {kCtrl | kKeyPadPlus, core::SWM_ZoomIn},
                  {kCtrl | kShortcutShift | kKeyMinus, core::SWM_ZoomOut},
                  {kCtrl | kShortcutShift | kKeyPadMinus, core::SWM_ZoomOut},
                  {kCtrl | 'K', core::SWM_Comment},
              }));
}

TEST_F(WindowShortcutsTest, NothingIsRecordedForAWindowThatDoesNotExist) {
    // The window is not open yet: the install leaves no record, so there is nothing to remove
    // later.
    InstallShortcut(*definition, kTestWindow, kCtrl | '5', kCommand);
    EXPECT_TRUE(definition->installedShortcuts.empty());
    Open(kTestWindow);
    // A code of 0 means no shortcut and adds no table entry.
    InstallShortcut(*definition, kTestWindow, 0, kCommand);  // no shortcut
    EXPECT_TRUE(tk::GetWindowShortcuts(kTestWindow).empty());
}

TEST_F(WindowShortcutsTest, RemovingByWindowOrByCode) {
    Open(kTestWindow);
    Open(kOtherWindow);
    for (int w : {kTestWindow, kOtherWindow}) {
        InstallShortcut(*definition, w, kCtrl | '1', core::SWM_Switch1);
        InstallShortcut(*definition, w, kCtrl | 'K', core::SWM_Comment);
    }
    // Added straight to the toolkit, this binding has no record in the definition, so the removals
    // below leave it alone.
    tk::AddWindowShortcut(kTestWindow, kKeyReturn, core::SWM_Enter);  // not from the definition

    // kAllWindows with a code removes that code from every window holding a record of it.
    RemoveWindowShortcuts(*definition, kAllWindows, kCtrl | '1');
    EXPECT_EQ(tk::GetWindowShortcuts(kTestWindow),
              (std::map<int, int>{{kKeyReturn, core::SWM_Enter}, {kCtrl | 'K', core::SWM_Comment}}));
    EXPECT_EQ(tk::GetWindowShortcuts(kOtherWindow), (std::map<int, int>{{kCtrl | 'K', core::SWM_Comment}}));

    RemoveWindowShortcuts(*definition, kOtherWindow, kAllShortcuts);
    EXPECT_TRUE(tk::GetWindowShortcuts(kOtherWindow).empty());
    EXPECT_EQ(tk::GetWindowShortcuts(kTestWindow).size(), 2u);
    // Of the four records installed, only Ctrl+K on kTestWindow remains; the Return binding was
    // never recorded, which is why the table still holds two entries while the record list holds
    // one.
    ASSERT_EQ(definition->installedShortcuts.size(), 1u);
    EXPECT_EQ(definition->installedShortcuts[0].window, kTestWindow);
}

TEST_F(WindowShortcutsTest, AddCommandShortcutUsesTheCurrentShortcut) {
    definition = ParseMenuDefinition(
        R"({"items":[{"mmid":"Edit.GoToLine","value":"SWM_GoTo","winShortcut":"Cmd-G"},{"mmid":"Edit.None","value":"SWM_ToggleOT"}]})",
        core::kWindowsRules);
    ASSERT_TRUE(definition);
    Open(kTestWindow);
    // The entry's shortcut is changed after parsing, so the check below shows AddCommandShortcut
    // reading the current value, Ctrl+L, rather than the definition's Cmd-G.
    FindMenuEntry(definition.get(), "Edit.GoToLine")->shortcut = kCtrl | 'L';
    AddCommandShortcut(*definition, kTestWindow, "Edit.GoToLine");
    // An entry without a shortcut and a name absent from the definition both add nothing to the
    // table.
    AddCommandShortcut(*definition, kTestWindow, "Edit.None");
    AddCommandShortcut(*definition, kTestWindow, "Edit.Missing");
    EXPECT_EQ(tk::GetWindowShortcuts(kTestWindow), (std::map<int, int>{{kCtrl | 'L', core::SWM_GoTo}}));
}

TEST_F(WindowShortcutsTest, SecondaryWindowsGetTheirSets) {
    // The program's own packed menu definition, so the expected sets below are those of the
    // shipped menus.
    const auto json = core::UnpackBlob(core::MenuDefinitionBlob());
    ASSERT_TRUE(json);
    definition = ParseMenuDefinition(std::string(json->begin(), json->end()), core::kWindowsRules);
    ASSERT_TRUE(definition);
    Open(kFindReplaceWindow);
    Open(kHelpWindow);
    Open(kToolEditorWindow);
    tk::AddWindowShortcut(kHelpWindow, kKeyEscape, core::SWM_Escape);  // the window's own binding stays

    InstallWindowShortcuts(*definition, kAllWindows);
    // Installing twice must not duplicate: the records from the first pass are removed before the
    // second adds its own, which the count below confirms.
    InstallWindowShortcuts(*definition, kAllWindows);  // again: the old bindings go first

    const int quit = kCtrl | 'Q';
    const int prefs = kCtrl | kKeyComma;
    EXPECT_EQ(tk::GetWindowShortcuts(kFindReplaceWindow),
              (std::map<int, int>{{quit, core::SWM_Quit},
                                  {prefs, core::SWM_Preferences},
                                  {kCtrl | 'F', core::SWM_Find},
                                  {kCtrl | 'H', core::SWM_Replace},
                                  {kKeyF1 + 2, core::SWM_FindNext},
                                  {kShortcutShift | (kKeyF1 + 2), core::SWM_FindPrev}}));
    EXPECT_EQ(tk::GetWindowShortcuts(kHelpWindow),
              (std::map<int, int>{{kKeyEscape, core::SWM_Escape},
                                  {quit, core::SWM_Quit},
                                  {kCtrl | 'W', core::SWM_Close},
                                  {prefs, core::SWM_Preferences},
                                  {kCtrl | 'F', core::SWM_Find},
                                  {kKeyF1, core::SWM_ContextHelp},
                                  {kShortcutShift | kKeyF1, core::SWM_ContextHelpExt},
                                  {kShortcutAlt | kKeyHome, core::SWM_HelpHome},
                                  {kCtrl | kShortcutShift | 'O', core::SWM_HelpOpen},
                                  {kShortcutAlt | kKeyLeft, core::SWM_HelpBack},
                                  {kShortcutAlt | kKeyRight, core::SWM_HelpForward}}));
    EXPECT_EQ(tk::GetWindowShortcuts(kToolEditorWindow), (std::map<int, int>{{quit, core::SWM_Quit}}));
    // Six records for Find/Replace, ten for Help (its eleven entries less its own Escape, which
    // has no record) and one for the tool editor; none of these keys has a keypad alias.
    EXPECT_EQ(definition->installedShortcuts.size(), 6u + 10u + 1u);

    // One window alone: the others keep theirs.
    InstallWindowShortcuts(*definition, kToolEditorWindow);
    EXPECT_EQ(definition->installedShortcuts.size(), 6u + 10u + 1u);
    EXPECT_EQ(tk::GetWindowShortcuts(kFindReplaceWindow).size(), 6u);
}

}  // namespace
