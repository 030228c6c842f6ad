// The event core with a live native loop: order of native and posted events, timers,
// idle tasks and the end of the loop.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "app/dispatcher.h"
#include "app/event_loop.h"
#include "app/startup.h"
#include "core/deferred_jobs.h"
#include "core/lifecycle.h"
#include "editor/editor_text.h"
#include "gui_helpers.h"
#include "logic/ids.h"
#include "toolkit/dialogs.h"
#include "toolkit/editor_messages.h"
#include "toolkit/editor_widget.h"
#include "toolkit/scintilla_ids.h"
#include "toolkit/simulate.h"
#include "toolkit/widget_extras.h"
#include "toolkit/widgets.h"
#include "toolkit/windows.h"

namespace {

constexpr int kWindow = 3;
constexpr int kOtherWindow = 999;  // never opened: waiting for it only pumps the native loop
constexpr int kTimer = 7;

tk::ToolkitEvent Posted(int payload) {
    return tk::ToolkitEvent{tk::FirstProgramEvent, kWindow, 0, 0, payload};
}

// Runs the native loop (queueing what it delivers) without taking any event.
void PumpWithoutTaking(int ms) {
    const auto start = tk::ElapsedMs();
    while (tk::ElapsedMs() - start < ms) tk::EventWait(5, kOtherWindow);
}

class EventCore : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(tk::OpenWindow(kWindow, 0, 0, 200, 100, "events", tk::WindowNormalFlags), kWindow);
        testing_gui::PumpFor(100);  // the window's own start-up events
    }
    void TearDown() override { tk::CloseWindow(kWindow); }
};

TEST_F(EventCore, NativeAndPostedEventsKeepTheirOrder) {
    tk::EventPost(Posted(1));
    tk::AddWindowTimer(kWindow, kTimer, 10);
    const auto start = tk::ElapsedMs();
    while (tk::PendingEventCount() < 2 && tk::ElapsedMs() - start < 5000) tk::EventWait(5, kOtherWindow);
    tk::EventPost(Posted(2));
    std::vector<int> kinds;
    for (int i = 0; i < 3; ++i) kinds.push_back(tk::EventWait(1000, kWindow).kind);
    EXPECT_EQ(kinds[0], tk::FirstProgramEvent);
    EXPECT_EQ(kinds[1], tk::TimerTickEvent);
    EXPECT_EQ(kinds[2], tk::FirstProgramEvent);
    tk::RemoveWindowTimer(kWindow, kTimer);
}

TEST_F(EventCore, ATimerHasAtMostOneTickWaiting) {
    tk::AddWindowTimer(kWindow, kTimer, 5);
    // Many intervals pass while nobody takes the tick.
    PumpWithoutTaking(200);
    EXPECT_EQ(tk::PendingEventCount(), 1u);
    tk::ToolkitEvent tick = tk::EventWait(0, kWindow);
    EXPECT_EQ(tick.kind, tk::TimerTickEvent);
    EXPECT_EQ(tick.object, kTimer);
    // Once taken, the next tick may come.
    EXPECT_EQ(tk::EventWait(5000, kWindow).kind, tk::TimerTickEvent);
    PumpWithoutTaking(50);
    tk::RemoveWindowTimer(kWindow, kTimer);
    EXPECT_EQ(tk::PendingEventCount(), 0u);  // a removed timer's waiting tick goes with it
}

TEST_F(EventCore, AddingARunningTimerRestartsItWithTheNewInterval) {
    tk::AddWindowTimer(kWindow, kTimer, 600000);
    EXPECT_TRUE(tk::IsWindowTimerRunning(kWindow, kTimer));
    tk::AddWindowTimer(kWindow, kTimer, 10);
    EXPECT_EQ(tk::EventWait(5000, kWindow).kind, tk::TimerTickEvent);
    tk::RemoveWindowTimer(kWindow, kTimer);
    EXPECT_FALSE(tk::IsWindowTimerRunning(kWindow, kTimer));
}

TEST_F(EventCore, WindowBindingsRunWhenTheNativeEventHappens) {
    int ticksSeen = 0;
    int binding =
        tk::BindWindowEvent(kWindow, tk::TimerTickEvent, [&](const tk::ToolkitEvent&) { ++ticksSeen; });
    tk::AddWindowTimer(kWindow, kTimer, 5);
    // The binding runs while the tick is still waiting in the queue.
    ASSERT_TRUE(testing_gui::PumpUntil([&] { return ticksSeen > 0; }, 5000) || ticksSeen > 0);
    tk::RemoveWindowTimer(kWindow, kTimer);
    tk::Unbind(binding);
}

class MainLoop : public ::testing::Test {
  protected:
    void SetUp() override {
        core::ResetLifecycle();
        app::ResetDispatcher();
        app::CreateGlobalTables();
        ASSERT_EQ(tk::OpenWindow(0, 0, 0, 300, 200, "", tk::WindowNormalFlags), 0);
        while (tk::EventWait(30).kind != tk::NoEvent) {
        }
    }
    void TearDown() override { tk::CloseWindow(0); }
};

TEST_F(MainLoop, IdleTasksRunOnceTheQueueIsEmpty) {
    const long before = app::IdlePassCount();
    tk::EventPost(tk::ToolkitEvent{tk::FirstProgramEvent, 0, 0, 0, 0});
    EXPECT_EQ(app::RunEventLoopPass(), tk::FirstProgramEvent);
    EXPECT_EQ(app::IdlePassCount(), before);
    EXPECT_EQ(app::RunEventLoopPass(), tk::NoEvent);
    EXPECT_EQ(app::IdlePassCount(), before + 1);
}

// At rest the loop sleeps: only a timer's tick wakes it, and a wake-up from another
// thread ends the sleep at once so that the idle tasks see what the thread left.
TEST_F(MainLoop, AtRestOnlyTheTimersWakeTheLoop) {
    constexpr int kIntervalMs = 100;
    constexpr int kSettleMs = 300;
    constexpr int kSettleRounds = 20;
    constexpr int kWatchMs = 1500;
    int ticks = 0;
    const int binding = tk::BindWindowEvent(0, tk::TimerTickEvent, [&](const tk::ToolkitEvent&) { ++ticks; });
    tk::AddWindowTimer(0, kTimer, kIntervalMs);
    auto runFor = [](int ms) {
        const auto start = tk::ElapsedMs();
        while (tk::ElapsedMs() - start < ms) app::RunEventLoopPass(tk::kWaitForever);
    };
    // The window's own start-up activity (accessibility bus, first exposes) ends first:
    // on a loaded machine it can go on well past a fixed pause, so wait for a stretch in
    // which nothing but the timer woke the loop.
    for (int round = 0; round < kSettleRounds; ++round) {
        ticks = 0;
        const std::uint64_t sleeps = tk::EventWaitSleepCount();
        runFor(kSettleMs);
        if (static_cast<int>(tk::EventWaitSleepCount() - sleeps) <= ticks + 1) break;
    }
    ticks = 0;
    const std::uint64_t sleepsBefore = tk::EventWaitSleepCount();
    const long idleBefore = app::IdlePassCount();
    runFor(kWatchMs);
    const auto sleeps = static_cast<int>(tk::EventWaitSleepCount() - sleepsBefore);
    const auto idlePasses = static_cast<int>(app::IdlePassCount() - idleBefore);
    EXPECT_GE(ticks, 1);
    // One sleep per tick (the watch may start or end inside one).
    EXPECT_LE(sleeps, ticks + 1);
    EXPECT_LE(idlePasses, ticks + 1);
    tk::RemoveWindowTimer(0, kTimer);
    tk::Unbind(binding);
}

// A wake-up from a thread ends the loop's sleep and the idle tasks run, whenever it
// comes: while the loop sleeps, or just before, while the loop still looks for ready
// native work (which takes the native wake-up signal with it).
TEST_F(MainLoop, AWakeUpEndsTheSleepEvenWhenItComesBeforeTheWait) {
    constexpr int kGuardTickMs = 20000;  // ends a sleep that the wake-up failed to end
    constexpr int kRaces = 40;
    tk::AddWindowTimer(0, kTimer, kGuardTickMs);
    auto wakeEndsTheSleep = [](const auto& wake) {
        app::RunEventLoopPass(0);  // the idle tasks are no longer due
        const long idleAtRest = app::IdlePassCount();
        wake();
        const int kind = app::RunEventLoopPass(tk::kWaitForever);
        return kind == tk::NoEvent && app::IdlePassCount() == idleAtRest + 1;
    };
    EXPECT_TRUE(wakeEndsTheSleep([] { tk::WakeEventWait(); })) << "a wake-up just before the wait";
    for (int race = 0; race < kRaces; ++race) {
        std::thread waker;
        const bool ended = wakeEndsTheSleep([&] { waker = std::thread([] { tk::WakeEventWait(); }); });
        waker.join();
        ASSERT_TRUE(ended) << "a wake-up from a thread, race " << race;
    }
    tk::RemoveWindowTimer(0, kTimer);
}

// A blinking caret wakes the loop and asks for a paint: the paint belongs to the same
// wake, and the idle tasks run once for it, not once for the tick and again for the paint.
TEST_F(MainLoop, ABlinkingCaretCostsOneIdlePassPerWake) {
    constexpr int kEditor = 0x210;
    constexpr int kBlinkMs = 40;
    constexpr int kGuardTickMs = 500;  // wakes the loop should the caret not blink
    constexpr int kWatchMs = 1200;
    ASSERT_EQ(tk::CreateEditorWidget(kEditor, tk::WidgetParent{0}, tk::Rect{0, 0, 300, 200}), kEditor);
    tk::SendEditorMessageText(kEditor, sci::SCI_SETTEXT, 0, "Local x:Int = 1");
    tk::SendEditorMessage(kEditor, sci::SCI_SETCARETPERIOD, kBlinkMs);
    int paints = 0;
    tk::SetEditorNotifyCallback(kEditor, [&](int, const tk::EditorNotification& n) {
        if (n.code == sci::SCN_PAINTED) ++paints;
    });
    int ticks = 0;
    const int binding = tk::BindWindowEvent(0, tk::TimerTickEvent, [&](const tk::ToolkitEvent&) { ++ticks; });
    tk::SetWidgetFocus(kEditor);
    EXPECT_TRUE(tk::SimulateMouseOverWidget(kEditor));
    ASSERT_TRUE(testing_gui::PumpUntil([&] { return tk::FocusedWidget() == kEditor; }));
    tk::AddWindowTimer(0, kTimer, kGuardTickMs);
    auto runFor = [](int ms) {
        const auto start = tk::ElapsedMs();
        while (tk::ElapsedMs() - start < ms) app::RunEventLoopPass(tk::kWaitForever);
    };
    runFor(kGuardTickMs);  // the focus change's own paints and layout
    paints = 0;
    ticks = 0;
    const std::uint64_t sleepsBefore = tk::EventWaitSleepCount();
    const long idleBefore = app::IdlePassCount();
    runFor(kWatchMs);
    const auto sleeps = static_cast<long>(tk::EventWaitSleepCount() - sleepsBefore);
    const long idlePasses = app::IdlePassCount() - idleBefore;
    tk::RemoveWindowTimer(0, kTimer);
    tk::Unbind(binding);
    EXPECT_GE(paints, kWatchMs / kBlinkMs / 2) << "the caret did not blink";
    // A guard's tick is an event of its own: its pass and the idle pass after it may
    // share a wake with a blink.
    EXPECT_LE(idlePasses, sleeps + ticks + 1) << paints << " paints";
}

// A task queued for after the native event from another thread ends the loop's sleep
// and runs in that pass, not when something else happens to wake the loop.
TEST_F(MainLoop, ATaskQueuedFromAnotherThreadEndsTheSleep) {
    constexpr int kGuardTickMs = 3000;  // ends the sleep should the task not
    app::RunEventLoopPass(0);           // the idle tasks are no longer due
    std::atomic<bool> ran = false;
    tk::AddWindowTimer(0, kTimer, kGuardTickMs);
    std::thread queuer([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        tk::RunAfterNativeEvent([&] { ran = true; });
    });
    // Other native activity may end a sleep first: the guard's tick is what must not.
    int kind = tk::NoEvent;
    while (!ran && kind != tk::TimerTickEvent) kind = app::RunEventLoopPass(tk::kWaitForever);
    queuer.join();
    tk::RemoveWindowTimer(0, kTimer);
    EXPECT_TRUE(ran);
}

TEST_F(MainLoop, AQuitEndsTheLoopAfterThePassThatRequestedIt) {
    const long before = app::IdlePassCount();
    tk::PostMenuChoice(0, core::SWM_Quit);
    tk::EventPost(tk::ToolkitEvent{tk::FirstProgramEvent, 0, 0, 0, 0});
    app::RunEventLoop();
    EXPECT_TRUE(core::Lifecycle().quitRequested);
    EXPECT_EQ(app::IdlePassCount(), before);  // the pass handled an event: no idle tasks
    EXPECT_EQ(tk::PendingEventCount(), 1u);   // the event after the quit was not taken
}

TEST_F(MainLoop, OnlyAFreshNativeCloseRequestQuits) {
    std::int64_t now = 100000;
    tk::SetClockForTests([&] { return now; });
    tk::EventPost(tk::ToolkitEvent{tk::CloseRequestEvent, 0, -1, 0, 0});  // no native request behind it
    app::RunEventLoopPass();
    EXPECT_FALSE(core::Lifecycle().quitRequested);

    app::NoteCloseRequest();
    now += app::kCloseRequestWindowMs + 1;
    tk::EventPost(tk::ToolkitEvent{tk::CloseRequestEvent, 0, -1, 0, 0});
    app::RunEventLoopPass();
    EXPECT_FALSE(core::Lifecycle().quitRequested);

    app::NoteCloseRequest();
    now += app::kCloseRequestWindowMs;
    tk::EventPost(tk::ToolkitEvent{tk::CloseRequestEvent, 0, -1, 0, 0});
    app::RunEventLoopPass();
    EXPECT_TRUE(core::Lifecycle().quitRequested);
    tk::SetClockForTests(nullptr);
}

class DeferredJobs : public ::testing::Test {
  protected:
    static constexpr int kEditor = 0x200;
    void SetUp() override {
        core::ResetDeferredJobs();
        tk::ResetDialogScript();
        ASSERT_EQ(tk::OpenWindow(kWindow, 0, 0, 300, 200, "jobs", tk::WindowNormalFlags), kWindow);
        ASSERT_EQ(tk::CreateEditorWidget(kEditor, tk::WidgetParent{kWindow}, tk::Rect{0, 0, 300, 200}),
                  kEditor);
        tk::SendEditorMessageText(kEditor, sci::SCI_SETTEXT, 0, "print x\nend");
        tk::SendEditorMessage(kEditor, sci::SCI_SETSEL, 2, 4);
    }
    void TearDown() override { tk::CloseWindow(kWindow); }
    std::string Text() { return editor::GetEditorRange(kEditor, 0, editor::GetEditorLength(kEditor)); }
};

TEST_F(DeferredJobs, ACaseCorrectionReplacesTheWordAndKeepsTheSelection) {
    core::QueueCaseCorrection({kEditor, 0, 5, "print", "Print"});
    app::RunDeferredJobs();
    EXPECT_EQ(Text(), "Print x\nend");
    EXPECT_EQ(tk::SendEditorMessage(kEditor, sci::SCI_GETANCHOR), 2);
    EXPECT_EQ(tk::SendEditorMessage(kEditor, sci::SCI_GETCURRENTPOS), 4);
    // One undo step takes the whole correction back.
    tk::SendEditorMessage(kEditor, sci::SCI_UNDO);
    EXPECT_EQ(Text(), "print x\nend");
}

TEST_F(DeferredJobs, AWordRetypedInAnotherCaseIsStillCorrected) {
    core::QueueCaseCorrection({kEditor, 0, 5, "PRINT", "Print"});
    app::RunDeferredJobs();
    EXPECT_EQ(Text(), "Print x\nend");
}

TEST_F(DeferredJobs, ACorrectionWhoseWordChangedOrWhoseEditorWentIsDropped) {
    core::QueueCaseCorrection({kEditor, 0, 5, "prin", "Prin"});   // the range holds another word
    core::QueueCaseCorrection({kEditor, 8, 40, "end", "End"});    // the range runs past the text
    core::QueueCaseCorrection({0x7777, 0, 5, "print", "Print"});  // no such editor
    app::RunDeferredJobs();
    EXPECT_EQ(Text(), "print x\nend");
    EXPECT_TRUE(core::PendingDeferredJobs().caseCorrections.empty());
}

TEST_F(DeferredJobs, EveryQueuedWarningIsShownOnce) {
    core::QueueDeferredWarning("first");
    core::QueueDeferredWarning("second");
    app::RunDeferredJobs();
    auto shown = tk::TakeShownDialogs();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].text, "first");
    EXPECT_EQ(shown[1].text, "second");
    EXPECT_EQ(shown[0].title, "Vostrel");
    app::RunDeferredJobs();
    EXPECT_TRUE(tk::TakeShownDialogs().empty());
}

}  // namespace
