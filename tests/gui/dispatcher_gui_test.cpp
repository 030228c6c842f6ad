// The main window's dispatcher in the started program: commands and timer ticks of
// window 0 reach the documents they are meant for.
#include <gtest/gtest.h>

#include "app/dispatcher.h"
#include "app/event_loop.h"
#include "app/shutdown.h"
#include "app/startup.h"
#include "controls/tab_bar.h"
#include "editor/document_open.h"
#include "editor/documents.h"
#include "gui_helpers.h"
#include "logic/ids.h"
#include "mainwindow/window_numbers.h"
#include "toolkit/editor_messages.h"
#include "toolkit/editor_widget.h"
#include "toolkit/events.h"
#include "toolkit/scintilla_ids.h"
#include "toolkit/toolkit.h"

namespace {

using mainwindow::kLineSelectTimer;

// Every test starts the whole program and ends it again, so each one begins from the single
// untitled document that SetUp checks for and can take ActiveDocument as its first document.
class MainWindowCommands : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(testing_gui::StartProgramWith(), app::kProgramReady);
        ASSERT_EQ(editor::DocumentCount(), 1);
    }
    // Ending the program after each test keeps documents, timers and dispatcher state from one
    // test out of the next test's fresh start.
    void TearDown() override { app::ExitProgram(0); }
};

TEST_F(MainWindowCommands, TheTabMenuLockActsOnItsOwnDocument) {
    editor::EditorDocument* first = editor::ActiveDocument();
    editor::EditorDocument* second = editor::NewUntitledDocument();
    ASSERT_TRUE(second);
    ASSERT_EQ(editor::ActiveDocument(), second);
    // The tab menu is pointed at the first document while the second stays active, as if that menu
    // had been opened on the first tab. The first TabPin must then pin the menu's document, and
    // the second must unpin it.
    app::Dispatcher().tabMenuDocument = first->id;
    app::RunCommand(core::SWM_TabPin);
    EXPECT_EQ(editor::MainBuildDocument(), first);
    app::RunCommand(core::SWM_TabPin);
    EXPECT_EQ(editor::MainBuildDocument(), nullptr);
}

TEST_F(MainWindowCommands, AClosedTabMenuDocumentLocksNothingElse) {
    editor::EditorDocument* first = editor::ActiveDocument();
    editor::EditorDocument* second = editor::NewUntitledDocument();
    ASSERT_TRUE(second);
    app::Dispatcher().tabMenuDocument = second->id;
    ASSERT_EQ(editor::CloseDocument(second, false), 7);
    // Closing the document the tab menu names resets the menu's target to 0, and closing leaves
    // the first document active.
    EXPECT_EQ(app::Dispatcher().tabMenuDocument, 0);
    // The stale menu's commands must not fall back to the active document.
    ASSERT_EQ(editor::ActiveDocument(), first);
    // With the target reset, TabPin, TabCloseOthers and TabClose act on nothing, so no build
    // document is set and the single remaining document survives.
    app::RunCommand(core::SWM_TabPin);
    EXPECT_EQ(editor::MainBuildDocument(), nullptr);
    app::RunCommand(core::SWM_TabCloseOthers);
    app::RunCommand(core::SWM_TabClose);
    EXPECT_EQ(editor::DocumentCount(), 1);
    EXPECT_EQ(editor::ActiveDocument(), first);
}

// "Strict\n" takes positions 0–6, so the selection 7..23 spans "Function Main()" and its line end.
// When the timer fires, the selection collapses onto position 23, its end, and the timer stops, so
// it does not fire a second time.
TEST_F(MainWindowCommands, TheLineSelectTimerCollapsesTheSelectionOnce) {
    const int editor = editor::ActiveDocument()->editor;
    tk::SendEditorMessageText(editor, sci::SCI_SETTEXT, 0, "Strict\nFunction Main()\n");
    tk::SendEditorMessage(editor, sci::SCI_SETSEL, 7, 23);
    ASSERT_TRUE(tk::AddWindowTimer(0, kLineSelectTimer, 400));
    // The tick goes straight to the main window's handler as window 0's event carrying the timer's
    // id, just as the timer would deliver it.
    app::HandleMainWindowEvent(tk::ToolkitEvent{tk::TimerTickEvent, 0, kLineSelectTimer, 0, 0});
    EXPECT_EQ(tk::SendEditorMessage(editor, sci::SCI_GETANCHOR), 23);
    EXPECT_EQ(tk::SendEditorMessage(editor, sci::SCI_GETCURRENTPOS), 23);
    EXPECT_FALSE(tk::IsWindowTimerRunning(0, kLineSelectTimer));
}

TEST_F(MainWindowCommands, DraggedTabsGiveTheDocumentsTheirOrder) {
    using mainwindow::kFileTabBar;
    using mainwindow::kMainWindow;
    editor::EditorDocument* first = editor::ActiveDocument();
    editor::EditorDocument* second = editor::NewUntitledDocument();
    editor::EditorDocument* third = editor::NewUntitledDocument();
    ASSERT_TRUE(first && second && third);
    // Events are pumped first so that the tab bar holds a tab for each of the three documents
    // before their positions are read.
    testing_gui::PumpFor(100, app::DispatchEvent);
    const controls::TabBarGadget* bar = controls::FindTabBar(kFileTabBar);
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->tabs.size(), 3u);
    // The first tab is dragged past the end of the last, as the mouse does it.
    auto deliver = [](int subtype, int x, unsigned buttons) {
        tk::InputSnapshot in;
        in.mouseX = x;
        in.mouseY = tk::WidgetHeight(kFileTabBar) / 2;
        in.buttons = buttons;
        tk::DeliverEventWithInput(tk::ToolkitEvent{tk::WidgetEvent, kMainWindow, kFileTabBar, subtype, 0},
                                  in);
    };
    // The press lands in the middle of the first tab. The release lands one first-tab length past
    // the last tab's end, so the dragged tab is carried beyond every other tab.
    const int start = bar->tabs[0].position + bar->tabs[0].length / 2;
    const int end = bar->tabs[2].position + bar->tabs[2].length + bar->tabs[0].length;
    deliver(tk::CanvasLeftDown, start, tk::InputLeftButton);
    testing_gui::PumpFor(50, app::DispatchEvent);  // the press selects the first tab
    // The moves go in 10-pixel steps, so the bar sees a continuous drag rather than a jump.
    for (int x = start; x <= end; x += 10) deliver(tk::CanvasMouseMove, x, tk::InputLeftButton);
    deliver(tk::CanvasLeftUp, end, 0);
    testing_gui::PumpFor(100, app::DispatchEvent);

    // The documents follow the tabs: what steps through them and what saves them in order.
    ASSERT_EQ(controls::GetTabUserData(kFileTabBar, 2), first->id);
    // The documents must take the order the tabs now have: second, third, then first, with the
    // dragged first document still active.
    EXPECT_EQ(editor::GetTabDocument(0), second);
    EXPECT_EQ(editor::GetTabDocument(1), third);
    EXPECT_EQ(editor::GetTabDocument(2), first);
    EXPECT_EQ(editor::ActiveDocument(), first);
    EXPECT_EQ(editor::SwitchTab(1), second);  // from the last tab round to the first
    EXPECT_EQ(controls::GetSelectedTabIndex(kFileTabBar), 0);
}

}  // namespace
