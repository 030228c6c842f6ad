// How often the document editor paints for a user's input: once per key and per wheel
// step, and no animation when the pointer comes in over it (scroll bars that fade in
// over the text repainted it all, frame after frame, and a scroll bar's range set step
// by step laid the window out again after a key). Paints are counted by the
// component's own after-paint notification; the passes in which the main window drew
// anything (the status bar's caret text a frame after the text was one more) by the
// window system's paint passes.
#include <functional>
#include <string>

#include "editor/notifications.h"
#include "logic/ids.h"
#include "program_gui_fixture.h"
#include "toolkit/simulate.h"
#include "toolkit/statusbar.h"

namespace {

using program_test::ProgramTest;

constexpr int kLines = 400;
constexpr int kLongestLine = 200;
// Long enough for any fading scroll bar and any delayed second paint to have come.
constexpr int kSettleMs = 1500;
constexpr int kWatchMs = 800;

class EditorRepaint : public ProgramTest {
  protected:
    void StartWithText() {
        Start();
        if (!Active()) Command(core::SWM_New);
        ASSERT_TRUE(Active());
        // The first line is the longest, as in most sources the typing is not on the
        // longest line (making the longest line longer widens the horizontal scroll
        // range, for which the component redraws all of its text once more).
        std::string text = "' " + std::string(kLongestLine, '-') + "\n";
        for (int line = 0; line < kLines; ++line) text += "Local value" + std::to_string(line) + ":Int = 1\n";
        SetText(text);
        const int editor = Editor();
        // The caret's blinking paints on its own clock; it is not what is counted.
        tk::SendEditorMessage(editor, sci::SCI_SETCARETPERIOD, 0);
        tk::SetEditorNotifyCallback(editor, [this](int widget, const tk::EditorNotification& n) {
            if (n.code == sci::SCN_PAINTED) ++paints_;
            editor::HandleEditorNotification(widget, n);
        });
        ASSERT_TRUE(tk::SimulateClickWidget(editor));
        Settle();
    }

    // Runs the program until whatever came before has been painted; counting starts anew.
    void Settle() {
        RunFor(kSettleMs);
        paints_ = 0;
    }

    static void RunFor(int ms) {
        const auto start = tk::ElapsedMs();
        while (tk::ElapsedMs() - start < ms) app::RunEventLoopPass(app::kWatchedPassWaitMs);
    }

    int paints_ = 0;
};

TEST_F(EditorRepaint, AKeyAndAWheelStepPaintOnceAndThePointerComingInDoesNotAnimate) {
    ASSERT_NO_FATAL_FAILURE(StartWithText());
    const int editor = Editor();
    const struct {
        const char* input;
        std::function<bool()> prepare;  // not counted
        std::function<bool()> give;
        std::function<bool()> done;
        int least;
        int most;
    } cases[] = {
        {"a key", [] { return true; }, [] { return tk::SimulateText("x"); },
         [] { return Text().find('x') != std::string::npos; }, 1, 1},
        {"a wheel step towards the user", [] { return true; },
         [editor] { return tk::SimulateWheelOverWidget(editor, -1); },
         [editor] { return editor::GetEditorFirstVisibleLine(editor) > 0; }, 1, 1},
        {"the pointer coming in",
         [] {
             const bool moved = tk::SimulateMouseOverWidget(mainwindow::kFileTabBar);
             RunFor(kSettleMs);
             return moved;
         },
         // Without a window manager the keyboard focus follows the pointer: the caret's
         // line may be redrawn once.
         [editor] { return tk::SimulateMouseOverWidget(editor); }, [] { return true; }, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        ASSERT_TRUE(c.prepare());
        paints_ = 0;
        ASSERT_TRUE(c.give());
        EXPECT_TRUE(testing_gui::RunProgramUntil(c.done));
        RunFor(kWatchMs);
        EXPECT_GE(paints_, c.least);
        EXPECT_LE(paints_, c.most);
        Settle();
    }
}

TEST_F(EditorRepaint, ATypedCharacterAndItsCaretTextAreDrawnInOnePass) {
    ASSERT_NO_FATAL_FAILURE(StartWithText());
    // The first key marks the document changed (its tab and title); not counted.
    ASSERT_TRUE(tk::SimulateText("x"));
    EXPECT_TRUE(testing_gui::RunProgramUntil([] { return Text().find('x') != std::string::npos; }));
    Settle();
    const auto caretText = [] {
        return tk::GetStatusText(mainwindow::kMainWindow, mainwindow::kCaretStatusField);
    };
    const std::string before = caretText();
    const long passes = tk::CountWindowPaintPasses(mainwindow::kMainWindow);
    ASSERT_TRUE(tk::SimulateText("y"));
    EXPECT_TRUE(testing_gui::RunProgramUntil([] { return Text().find("xy") != std::string::npos; }));
    RunFor(kWatchMs);
    EXPECT_NE(caretText(), before);
    EXPECT_EQ(paints_, 1);
    EXPECT_EQ(tk::CountWindowPaintPasses(mainwindow::kMainWindow) - passes, 1);
}

}  // namespace
