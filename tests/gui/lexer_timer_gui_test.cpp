// The lexer timer runs only while typed text waits for its parse: at rest nothing ticks.
#include <gtest/gtest.h>

#include "editor/documents.h"
#include "editor/editor_language.h"
#include "logic/fold_levels.h"
#include "logic/ids.h"
#include "mainwindow/window_numbers.h"
#include "program_gui_fixture.h"
#include "toolkit/events.h"
#include "toolkit/simulate.h"
#include "toolkit/widgets.h"

namespace {

class LexerTimer : public program_test::ProgramTest {
  protected:
    static bool TimerRuns() {
        return tk::IsWindowTimerRunning(mainwindow::kMainWindow, mainwindow::kLexerTimer);
    }
};

TEST_F(LexerTimer, StopsOnceTheTypedTextIsParsedAndStartsAgainWithTheNextKey) {
    Start();
    Command(core::SWM_New);
    tk::SetWidgetFocus(Editor());
    RunQueued();
    // The timer the main window starts with stops after its first tick: nothing waits.
    ASSERT_TRUE(testing_gui::RunProgramUntil([] { return !TimerRuns(); }));

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(tk::SimulateText("Function F()\n"));
        ASSERT_TRUE(testing_gui::RunProgramUntil([] { return Text().find("F()") != std::string::npos; }));
        EXPECT_TRUE(TimerRuns());
        ASSERT_TRUE(testing_gui::RunProgramUntil(
            [] { return !editor::HasPendingParse(Active()->pendingParse) && !TimerRuns(); }));
        EXPECT_FALSE(editor::HasPendingParses());
    }
}

}  // namespace
