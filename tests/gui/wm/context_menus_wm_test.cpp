// The context menus of the editor, the two log views and the file tabs, used as a user
// uses them under a window manager: a real right click (the button pressed and
// released) opens the menu, it stays open, and a click on an item runs its command.
// Pictures of each open menu are left for people to look at, in both themes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "app/dispatcher.h"
#include "app/shutdown.h"
#include "editor/documents.h"
#include "editor/editor_text.h"
#include "gui_helpers.h"
#include "logic/ids.h"
#include "mainwindow/main_window.h"
#include "mainwindow/menus.h"
#include "real_program.h"
#include "toolkit/clipboard.h"
#include "toolkit/editor_messages.h"
#include "toolkit/editor_widget.h"
#include "toolkit/menus.h"
#include "toolkit/scintilla_ids.h"
#include "toolkit/shortcuts.h"
#include "toolkit/simulate.h"
#include "toolkit/widgets.h"
#include "toolkit/windows.h"
#include "wm_helpers.h"

namespace {

using namespace mainwindow;

// Long enough for a menu that closes on the release (or soon after) to be gone.
constexpr int kStaysOpenMs = 400;
// From the left edge of the file tab bar to a point on its first tab.
constexpr int kFirstTabOffset = 30;

class ContextMenus : public ::testing::Test {
  protected:
    void SetUp() override {
        file_ = std::filesystem::temp_directory_path() / ("vostrel-menus-" + std::to_string(getpid()));
        std::filesystem::create_directories(file_);
        file_ /= "first.monkey";
        real_program::WriteFile(file_, "Strict\n");
        ASSERT_EQ(testing_gui::StartProgramWith({file_.string()}), app::kProgramReady);
        ASSERT_TRUE(wm_testing::RunLoopUntil([] { return !tk::IsWindowHidden(kMainWindow); }));
        wm_testing::RunLoopFor(300);
    }
    void TearDown() override {
        app::ExitProgram(0);
        std::filesystem::remove_all(file_.parent_path());
    }

    // A real right click at a point of the screen; true when `menu` opened and stayed open.
    bool RightClickOpens(int x, int y, int menu) {
        EXPECT_TRUE(tk::SimulateClickAt(x, y, tk::SimulateRightButton));
        if (!wm_testing::RunLoopUntil([&] { return tk::ShownPopupMenu() == menu; })) return false;
        wm_testing::RunLoopFor(kStaysOpenMs);
        return tk::ShownPopupMenu() == menu;
    }

    bool RightClickOpensOverWidget(int widget, int menu) {
        int x = 0, y = 0, width = 0, height = 0;
        if (!tk::GetWidgetScreenRect(widget, x, y, width, height)) return false;
        return RightClickOpens(x + width / 2, y + height / 2, menu);
    }

    // A right click on a character of an editor (one outside the selection would move the
    // caret there first, as in any editor).
    bool RightClickOpensAtPosition(int view, int position, int menu) {
        int x = 0, y = 0, width = 0, height = 0;
        if (!tk::GetWidgetScreenRect(view, x, y, width, height)) return false;
        const auto px = tk::SendEditorMessage(view, sci::SCI_POINTXFROMPOSITION, 0, position);
        const auto py = tk::SendEditorMessage(view, sci::SCI_POINTYFROMPOSITION, 0, position);
        const auto lineHeight = tk::SendEditorMessage(view, sci::SCI_TEXTHEIGHT, 0);
        return RightClickOpens(x + static_cast<int>(px) + 2, y + static_cast<int>(py + lineHeight / 2), menu);
    }

    static bool ClickCentre(const tk::Rect& r, tk::SimulatedButton button) {
        return tk::SimulateClickAt(r.x + r.width / 2, r.y + r.height / 2, button);
    }

    // Clicks an item of the open menu (opening its submenu first); true when the menu
    // then closed.
    bool ChooseItem(int menu, int command) {
        tk::Rect item;
        if (!tk::GetMenuItemScreenRect(menu, command, item)) {
            tk::Rect entry;
            if (!tk::GetSubmenuEntryScreenRect(menu, command, entry)) return false;
            EXPECT_TRUE(ClickCentre(entry, tk::SimulateLeftButton));
            if (!wm_testing::RunLoopUntil([&] { return tk::GetMenuItemScreenRect(menu, command, item); }))
                return false;
        }
        EXPECT_TRUE(ClickCentre(item, tk::SimulateLeftButton));
        return wm_testing::RunLoopUntil([] { return tk::ShownPopupMenu() < 0; });
    }

    // Escape closes a menu as a user would.
    bool CloseMenu() {
        tk::SimulateShortcut(tk::KeyEscape);
        return wm_testing::RunLoopUntil([] { return tk::ShownPopupMenu() < 0; });
    }

    // Pictures of the open menu in the light theme and, opened again, in the dark one;
    // open again in the light theme after.
    void PictureInBothThemes(const std::function<bool()>& open, const std::string& name) {
        EXPECT_TRUE(wm_testing::SaveScreenshot(name + "-light"));
        ASSERT_TRUE(CloseMenu());
        app::RunCommand(core::SWM_LightOff);
        wm_testing::RunLoopFor(300);
        ASSERT_TRUE(open());
        EXPECT_TRUE(wm_testing::SaveScreenshot(name + "-dark"));
        ASSERT_TRUE(CloseMenu());
        app::RunCommand(core::SWM_LightOn);
        wm_testing::RunLoopFor(300);
        ASSERT_TRUE(open());
    }

    std::filesystem::path file_;
};

TEST_F(ContextMenus, EditorMenuStaysOpenAndCutsTheSelection) {
    editor::EditorDocument* document = editor::ActiveDocument();
    ASSERT_NE(document, nullptr);
    const int view = document->editor;
    tk::SendEditorMessageText(view, sci::SCI_SETTEXT, 0, "Strict\nFunction Main()\nEnd\n");
    tk::SendEditorMessage(view, sci::SCI_SETSEL, 7, 22);
    auto open = [&] { return RightClickOpensAtPosition(view, 10, kEditorPopup); };
    ASSERT_TRUE(open());
    PictureInBothThemes(open, "menu-editor");
    ASSERT_TRUE(ChooseItem(kEditorPopup, core::SWM_Cut));
    EXPECT_TRUE(wm_testing::RunLoopUntil([&] { return editor::GetEditorText(view) == "Strict\n\nEnd\n"; }))
        << editor::GetEditorText(view);
    EXPECT_EQ(tk::GetClipboardText(), "Function Main()");
}

TEST_F(ContextMenus, EachLogViewsMenuStaysOpenAndClearsThatView) {
    struct Case {
        int view;
        int tab;
        const char* picture;
    };
    for (const Case c : {Case{kBuildLog, kBuildLogTab, "menu-build-log"},
                         Case{kProgramOutput, kProgramOutputTab, "menu-program-output"}}) {
        SCOPED_TRACE(c.picture);
        tk::SetWidgetState(kLogPanel, c.tab);
        wm_testing::RunLoopFor(200);
        tk::SendEditorMessage(c.view, sci::SCI_SETREADONLY, 0);
        tk::SendEditorMessageText(c.view, sci::SCI_SETTEXT, 0, "a line of output\n");
        tk::SendEditorMessage(c.view, sci::SCI_SETREADONLY, 1);
        auto open = [&] { return RightClickOpensOverWidget(c.view, kLogPopup); };
        ASSERT_TRUE(open());
        EXPECT_EQ(app::Dispatcher().logMenuEditor, c.view);
        PictureInBothThemes(open, c.picture);
        ASSERT_TRUE(ChooseItem(kLogPopup, core::SWM_LogClear));
        EXPECT_TRUE(wm_testing::RunLoopUntil([&] { return editor::GetEditorText(c.view).empty(); }));
        EXPECT_EQ(tk::SendEditorMessage(c.view, sci::SCI_GETREADONLY), 1);
    }
}

TEST_F(ContextMenus, FileTabMenuOpensOnItsTabAndActsOnThatDocument) {
    editor::EditorDocument* first = editor::ActiveDocument();
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first->path, file_.string());
    ASSERT_NE(editor::NewUntitledDocument(), nullptr);
    ASSERT_EQ(editor::DocumentCount(), 2);
    wm_testing::RunLoopFor(200);
    int x = 0, y = 0, width = 0, height = 0;
    ASSERT_TRUE(tk::GetWidgetScreenRect(kFileTabBar, x, y, width, height));
    auto open = [&] { return RightClickOpens(x + kFirstTabOffset, y + height / 2, kTabPopup); };

    ASSERT_TRUE(open());
    PictureInBothThemes(open, "menu-file-tab");
    ASSERT_TRUE(ChooseItem(kTabPopup, core::SWM_TabCopyFull));
    EXPECT_TRUE(wm_testing::RunLoopUntil([&] { return tk::GetClipboardText() == file_.string(); }));

    ASSERT_TRUE(open());
    EXPECT_EQ(tk::GetMenuItemText(kTabPopup, core::SWM_TabPin), "Lock Build File");
    ASSERT_TRUE(ChooseItem(kTabPopup, core::SWM_TabPin));
    EXPECT_TRUE(wm_testing::RunLoopUntil([&] { return editor::MainBuildDocument() == first; }));

    // Locked, the same item offers the other action.
    ASSERT_TRUE(open());
    EXPECT_EQ(tk::GetMenuItemText(kTabPopup, core::SWM_TabPin), "Unlock Build File");
    ASSERT_TRUE(ChooseItem(kTabPopup, core::SWM_TabCloseOthers));
    EXPECT_TRUE(wm_testing::RunLoopUntil([] { return editor::DocumentCount() == 1; }));
    EXPECT_EQ(editor::ActiveDocument(), first);
}

}  // namespace
