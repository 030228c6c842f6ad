// A window's shortcut table sees a key before the focused editing component does;
// keys that are not in the table still reach the editor.
#include <gtest/gtest.h>

#include "gui_helpers.h"
#include "logic/ids.h"
#include "toolkit/editor_messages.h"
#include "toolkit/editor_widget.h"
#include "toolkit/scintilla_ids.h"
#include "toolkit/shortcuts.h"
#include "toolkit/simulate.h"
#include "toolkit/widgets.h"
#include "toolkit/windows.h"

namespace {

// Both ids are checked in SetUp: OpenWindow and CreateEditorWidget must hand back exactly these
// numbers, or the fixture stops.
constexpr int kWindow = 0;
constexpr int kEditor = 35;

std::string EditorText(int editor) {
    // Scintilla's SCI_GETTEXT writes at most wParam-1 characters and then a terminating NUL, so
    // the buffer gets one extra byte and is trimmed back to the reported length afterwards.
    int length = static_cast<int>(tk::SendEditorMessage(editor, sci::SCI_GETLENGTH));
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    tk::SendEditorMessage(editor, sci::SCI_GETTEXT, text.size(),
                          reinterpret_cast<std::intptr_t>(text.data()));
    text.resize(static_cast<std::size_t>(length));
    return text;
}

class ShortcutBeforeEditor : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(tk::OpenWindow(kWindow, 50, 50, 400, 300, "shortcuts", tk::WindowNormalFlags), kWindow);
        ASSERT_EQ(tk::CreateEditorWidget(kEditor, tk::WidgetParent{kWindow}, tk::Rect{0, 0, 400, 300}),
                  kEditor);
        // Return and Escape plain and Ctrl+K: the three keys the first test expects the window to
        // take before the editor.
        tk::AddWindowShortcut(kWindow, tk::KeyReturn, core::SWM_Enter);
        tk::AddWindowShortcut(kWindow, tk::KeyEscape, core::SWM_Escape);
        tk::AddWindowShortcut(kWindow, tk::kShortcutCtrl | 'K', core::SWM_Comment);
        tk::SetActiveWindow(kWindow);
        tk::SetWidgetFocus(kEditor);
        // The pointer over the editor plus a pump until it holds focus ensures simulated keys go
        // to the editor, not elsewhere; the extra 50 ms lets pending events drain before a test
        // starts.
        ASSERT_TRUE(tk::SimulateMouseOverWidget(kEditor));
        ASSERT_TRUE(testing_gui::PumpUntil([] { return tk::FocusedWidget() == kEditor; }));
        testing_gui::PumpFor(50);
    }
    void TearDown() override { tk::CloseWindow(kWindow); }

    // Presses the key and collects the menu commands it delivered.
    std::vector<int> Press(int shortcut) {
        std::vector<int> commands;
        EXPECT_TRUE(tk::SimulateShortcut(shortcut));
        // Only menu choices aimed at kWindow count, so an empty result means the shortcut table
        // did not claim the key during the 150 ms window.
        testing_gui::PumpFor(150, [&](const tk::ToolkitEvent& e) {
            if (e.kind == tk::MenuChoiceEvent && e.window == kWindow)
                commands.push_back(static_cast<int>(e.object));
        });
        return commands;
    }
};

TEST_F(ShortcutBeforeEditor, ReturnAndEscapeAreWindowCommandsNotEditorKeys) {
    EXPECT_EQ(Press(tk::KeyReturn), std::vector<int>{core::SWM_Enter});
    EXPECT_EQ(Press(tk::KeyEscape), std::vector<int>{core::SWM_Escape});
    EXPECT_EQ(Press(tk::kShortcutCtrl | 'K'), std::vector<int>{core::SWM_Comment});
    EXPECT_EQ(EditorText(kEditor), "");  // the editor never saw a line break
}

TEST_F(ShortcutBeforeEditor, KeysOutsideTheTableReachTheEditor) {
    // Plain 'A' and 'B' without Shift reach the editor as lower-case letters, hence "ab".
    EXPECT_TRUE(Press('A').empty());
    EXPECT_TRUE(Press('B').empty());
    EXPECT_EQ(EditorText(kEditor), "ab");
    // Once Return leaves the table the same key press falls through to the editor and inserts a
    // line break.
    tk::RemoveWindowShortcut(kWindow, tk::KeyReturn);
    EXPECT_TRUE(Press(tk::KeyReturn).empty());
    EXPECT_EQ(EditorText(kEditor), "ab\n");
}

}  // namespace
