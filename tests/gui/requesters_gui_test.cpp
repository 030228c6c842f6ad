// The program's own requesters answered by events, over a main window whose events
// must survive the requester.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "controls/tab_bar.h"
#include "gui_helpers.h"
#include "logic/ids.h"
#include "mainwindow/requesters.h"
#include "mainwindow/shortcut_dialog.h"
#include "toolkit/events.h"
#include "toolkit/key_capture.h"
#include "toolkit/shortcuts.h"
#include "toolkit/widget_extras.h"
#include "toolkit/widgets.h"
#include "toolkit/windows.h"

namespace {

using namespace mainwindow;

constexpr int kParent = 0;

// Posts a left click on a widget into the event queue rather than handling it at once, so the open
// requester reads it from its own loop after the hook that posted it has returned.
void Click(int window, int widget) {
    tk::EventPost(tk::ToolkitEvent{tk::WidgetEvent, window, widget, tk::WidgetLeftClick, 0});
}
// Posts a menu choice for the window; the tests use command 0 for Return and 1 for Escape, as
// their comments say.
void Key(int window, int command) {
    tk::PostMenuChoice(window, command);
}

class RequesterTest : public ::testing::Test {
  protected:
    // Opens the parent window every requester is asked over, then pumps for 50 ms so that it is
    // shown before a requester opens on top of it.
    void SetUp() override {
        ASSERT_GE(tk::OpenWindow(kParent, 0, 0, 600, 400, "parent", tk::WindowNormalFlags), 0);
        testing_gui::PumpFor(50);
    }
    void TearDown() override {
        // Clears the hook so that an answer left by one test cannot reply to a requester in a
        // later test.
        Requesters().onShown = nullptr;
        tk::CloseWindow(kParent);
    }
    // Answers the next requester with `answer` once it is shown.
    void AnswerWith(std::function<void(const OpenRequester&)> answer) {
        // The hook runs while the requester is shown. Events it posts are read only after it
        // returns, in the order they were posted.
        Requesters().onShown = std::move(answer);
    }
};

TEST_F(RequesterTest, TextAcceptedByOkAndACommandPostedMeanwhileIsStillCarriedOut) {
    AnswerWith([](const OpenRequester& r) {
        // A command for the main window arrives while the requester is open.
        tk::PostMenuChoice(kParent, core::SWM_FullScreen);
        // While the requester is open, its parent stays disabled.
        EXPECT_TRUE(tk::IsWindowDisabled(kParent));
        tk::SetWidgetText(r.entry, "42");
        Click(r.window, r.ok);
    });
    // A result of 1 means the text was accepted, and RequesterText() then holds the text from the
    // entry.
    EXPECT_EQ(AskForText("Go to", "Line:", "1", 0, kParent), 1);
    EXPECT_EQ(RequesterText(), "42");
    EXPECT_FALSE(tk::IsWindowDisabled(kParent));
    bool carriedOut = false;
    // Each event delivered after the requester has closed passes through this callback. The
    // SWM_FullScreen choice posted during the requester has to show up here, not be lost.
    testing_gui::PumpFor(100, [&](const tk::ToolkitEvent& e) {
        carriedOut |=
            e.kind == tk::MenuChoiceEvent && e.window == kParent && e.object == core::SWM_FullScreen;
    });
    EXPECT_TRUE(carriedOut);
}

TEST_F(RequesterTest, TextReturnAcceptsEscapeAndCloseCancel) {
    AnswerWith([](const OpenRequester& r) { Key(r.window, 0); });  // Return
    EXPECT_EQ(AskForText("t", "m", "kept", 0, kParent), 1);
    // Return accepts the initial text "kept" unchanged.
    EXPECT_EQ(RequesterText(), "kept");
    AnswerWith([](const OpenRequester& r) {
        tk::SetWidgetText(r.entry, "dropped");
        Key(r.window, 1);  // Escape
    });
    EXPECT_EQ(AskForText("t", "m", "x", 0, kParent), 0);
    // A cancelled requester leaves RequesterText() at the last accepted value, so "dropped" never
    // appears.
    EXPECT_EQ(RequesterText(), "kept");
    AnswerWith([](const OpenRequester& r) {
        tk::EventPost(tk::ToolkitEvent{tk::CloseRequestEvent, r.window, -1, 0, 0});
    });
    // With -1 as parent, the requester has no parent window, and a close request on its own window
    // cancels it.
    EXPECT_EQ(AskForText("t", "m", "x", 0, -1), 0);
    // A close request of another window is not the requester's: it waits for the loop.
    AnswerWith([](const OpenRequester& r) {
        tk::EventPost(tk::ToolkitEvent{tk::CloseRequestEvent, kParent, -1, 0, 0});
        Click(r.window, r.ok);
    });
    EXPECT_EQ(AskForText("t", "m", "y", 0, kParent), 1);
    // The close request aimed at kParent was left in the queue, and the main loop delivers it
    // after the requester has returned.
    EXPECT_TRUE(testing_gui::PumpUntil([] { return tk::CurrentEvent().kind == tk::CloseRequestEvent; }, 500));
}

// Every requester reads only its own window: whatever reaches another window while it
// waits (a posted command, a tab-bar event, the single-instance hand-over, a timer tick,
// a close request) is handled by the main loop afterwards, in the order it came.
TEST_F(RequesterTest, OtherWindowsEventsWaitForTheLoopInTheirOrder) {
    constexpr int kHandOverEvent = tk::FirstProgramEvent + 7;
    constexpr int kInstanceTimer = 4;
    // Five events of different kinds, all for kParent. The pump below matches them only by kind
    // and object, then checks their subtype and payload in order.
    const std::vector<tk::ToolkitEvent> posted = {
        {tk::MenuChoiceEvent, kParent, core::SWM_FullScreen, 0, 0},
        {tk::WidgetEvent, kParent, 0, controls::TabEventSelect, 1},
        {kHandOverEvent, kParent, -1, 0, 0},
        {tk::TimerTickEvent, kParent, kInstanceTimer, 0, 0},
        {tk::CloseRequestEvent, kParent, -1, 0, 0},
    };
    auto postAll = [&] {
        for (const tk::ToolkitEvent& e : posted) tk::EventPost(e);
    };
    std::vector<ChoiceEntry> rows = {{"one", 0, -1, false}, {"two", 0, -1, false}};
    struct Case {
        const char* name;
        std::function<void(const OpenRequester&)> answer;
        std::function<bool()> ask;  // true when the requester gave the expected answer
    } cases[] = {
        {"text", [](const OpenRequester& r) { Click(r.window, r.ok); },
         [] { return AskForText("t", "m", "x", 0, kParent) == 1; }},
        {"choice", [](const OpenRequester& r) { Click(r.window, r.ok); },
         [&] { return AskForChoice("t", "m", rows, 0, 1, kParent, 0, 0) == 1; }},
        {"shortcut", [](const OpenRequester& r) { Click(r.window, r.remove); },
         [] { return AskForShortcut("t", "m", 5, -1, kParent) == 0; }},
    };
    for (const Case& c : cases) {
        // c is captured by reference. That works because the hook runs inside c.ask() in the same
        // loop pass.
        AnswerWith([&](const OpenRequester& r) {
            postAll();
            c.answer(r);
        });
        EXPECT_TRUE(c.ask()) << c.name;
        std::vector<tk::ToolkitEvent> delivered;
        testing_gui::PumpFor(150, [&](const tk::ToolkitEvent& e) {
            // Events of other windows are ignored, so only what was posted for the parent is
            // collected.
            if (e.window != kParent) return;
            for (const tk::ToolkitEvent& p : posted)
                if (e.kind == p.kind && e.object == p.object) delivered.push_back(e);
        });
        // ASSERT stops here on a count mismatch, so the loop below never indexes past delivered.
        ASSERT_EQ(delivered.size(), posted.size()) << c.name;
        for (std::size_t i = 0; i < posted.size(); ++i) {
            EXPECT_EQ(delivered[i].kind, posted[i].kind) << c.name << " " << i;
            EXPECT_EQ(delivered[i].subtype, posted[i].subtype) << c.name << " " << i;
            EXPECT_EQ(delivered[i].payload, posted[i].payload) << c.name << " " << i;
        }
    }
}

TEST_F(RequesterTest, ChoiceSingleModeSkipsDisabledRows) {
    std::vector<ChoiceEntry> rows = {{"one", 10, -1, false}, {"two", 20, -1, true}, {"three", 30, -1, false}};
    int step = 0;
    AnswerWith([&](const OpenRequester& r) {
        // Selects the disabled row and then posts a double click on it. Because the queue keeps
        // its order, the double click is handled before the program event whose bound handler
        // picks row 2 and clicks OK.
        tk::SelectChoiceRow(r.entry, 1);
        // A double click on the disabled row keeps the dialog open; OK then takes row 2.
        tk::EventPost(tk::ToolkitEvent{tk::WidgetEvent, r.window, r.entry, tk::WidgetLeftDoubleClick, 1});
        tk::EventPost(tk::ToolkitEvent{tk::FirstProgramEvent + 1, r.window, -1, 0, 0});
        // Set inside the hook, and checked after the call to prove the hook actually ran.
        step = 1;
        tk::BindWindowEvent(r.window, tk::FirstProgramEvent + 1, [r](const tk::ToolkitEvent&) {
            tk::SelectChoiceRow(r.entry, 2);
            Click(r.window, r.ok);
        });
    });
    // ChoiceReturnValue makes the result the chosen row's value rather than its index: row 2,
    // "three", gives 30.
    EXPECT_EQ(AskForChoice("Pick", "Which one?", rows, ChoiceReturnValue, 0, kParent, 0, 0), 30);
    EXPECT_EQ(step, 1);
}

TEST_F(RequesterTest, ChoiceCheckModeCountsCheckedEnabledRows) {
    std::vector<ChoiceEntry> rows = {{"a", 0, -1, false}, {"b", 1, -1, true}, {"c", 0, -1, false}};
    // Nothing checked: OK does nothing; Ctrl+A checks every row; disabled ones do not count.
    AnswerWith([](const OpenRequester& r) {
        Click(r.window, r.ok);
        // The first OK, with nothing checked, leaves the dialog open. After Ctrl+A, the values
        // read 1, 0, 1: disabled row b loses its 1, and the count returned is 2.
        Key(r.window, 4);
        Click(r.window, r.ok);
    });
    EXPECT_EQ(AskForChoice("t", "m", rows, ChoiceCheckMode, 0, kParent, 0, 0), 2);
    EXPECT_EQ(rows[0].value, 1);
    EXPECT_EQ(rows[1].value, 0);
    EXPECT_EQ(rows[2].value, 1);
    // With flag 8 no checked row is accepted.
    std::vector<ChoiceEntry> none = {{"a", 0, -1, false}};
    AnswerWith([](const OpenRequester& r) { Click(r.window, r.ok); });
    // Adding ChoiceAllowNone lets OK through with nothing checked, and the result is a count of 0.
    EXPECT_EQ(
        AskForChoice("t", "m", none, ChoiceCheckMode | ChoiceAllowNone | ChoiceListBox, 0, kParent, 0, 0), 0);
    std::vector<ChoiceEntry> empty;
    // An empty row list returns kChoiceCancelled.
    EXPECT_EQ(AskForChoice("t", "m", empty, 0, 0, kParent, 0, 0), kChoiceCancelled);
    AnswerWith([](const OpenRequester& r) { Key(r.window, 2); });
    std::vector<ChoiceEntry> tree = {{"root", 0, -1, false}, {"leaf", 1, -1, false}};
    // Command 2 posted to the tree-mode requester ends it with kChoiceCancelled.
    EXPECT_EQ(AskForChoice("t", "m", tree, ChoiceTree | ChoiceTreeLevels, 1, kParent, 0, 0),
              kChoiceCancelled);
}

TEST_F(RequesterTest, ShortcutCaptureReturnEscapeAndRemove) {
    // A shortcut value is the modifier flag ORed with the key: Ctrl together with 'B'.
    constexpr int kCtrlB = tk::kShortcutCtrl | 'B';
    AnswerWith([](const OpenRequester& r) {
        tk::FeedKeyCapture(r.entry, kCtrlB);
        tk::FeedKeyCapture(r.entry, tk::KeyReturn);
    });
    // A key captured and then followed by Return is returned as it was captured.
    EXPECT_EQ(AskForShortcut("Shortcut", "Press a key", 0, -1, kParent), kCtrlB);
    AnswerWith([](const OpenRequester& r) {
        tk::FeedKeyCapture(r.entry, kCtrlB);
        tk::FeedKeyCapture(r.entry, tk::KeyEscape);
    });
    // Escape returns -1 and drops both the captured Ctrl+B and the current shortcut 5.
    EXPECT_EQ(AskForShortcut("Shortcut", "Press a key", 5, -1, kParent), -1);
    AnswerWith([](const OpenRequester& r) { Click(r.window, r.remove); });
    // The remove button returns 0, whatever the current shortcut was.
    EXPECT_EQ(AskForShortcut("Shortcut", "Press a key", 5, -1, kParent), 0);
    AnswerWith([](const OpenRequester& r) {
        tk::FeedKeyCapture(r.entry, tk::kShortcutAlt | (tk::KeyF1 + 4));
        Click(r.window, r.ok);
    });
    // OK accepts the captured key just as Return does; here the key is F1 + 4 with Alt.
    EXPECT_EQ(AskForShortcut("Shortcut", "Press a key", 5, -1, kParent), tk::kShortcutAlt | (tk::KeyF1 + 4));
    // Once the last requester has closed, the parent is enabled again.
    EXPECT_FALSE(tk::IsWindowDisabled(kParent));
}

}  // namespace
