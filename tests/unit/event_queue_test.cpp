// The event queue without a display: only posted events exist here.
#include <gtest/gtest.h>

#include <thread>

#include "core/lifecycle.h"
#include "toolkit/events.h"
#include "toolkit/toolkit.h"

namespace {

// Builds an event of kind FirstProgramEvent for the given window and payload. The two zeros fill
// the fields that the widget events below use for widget 77 and the subtype.
tk::ToolkitEvent Event(int window, int payload) {
    return tk::ToolkitEvent{tk::FirstProgramEvent, window, 0, 0, payload};
}

// The queue outlives each test. Taking events with a zero timeout until NoEvent comes back empties
// it, so events left over from an earlier test cannot shift the payloads a test expects.
void Drain() {
    while (tk::EventWait(0).kind != tk::NoEvent) {
    }
}

TEST(EventQueue, PostedEventsComeOutInOrder) {
    Drain();
    for (int i = 0; i < 5; ++i) tk::EventPost(Event(0, i));
    for (int i = 0; i < 5; ++i) EXPECT_EQ(tk::EventWait(0).payload, i);
    // With a zero timeout, an empty queue gives NoEvent at once instead of blocking.
    EXPECT_EQ(tk::EventWait(0).kind, tk::NoEvent);
}

TEST(EventQueue, AWaitForOneWindowLeavesTheOthersQueuedInOrder) {
    Drain();
    tk::EventPost(Event(1, 10));
    tk::EventPost(Event(2, 20));
    tk::EventPost(Event(1, 11));
    tk::EventPost(Event(2, 21));
    // The second argument limits the wait to window 2: 20 and 21 are taken past 10 and 11. The
    // third wait finds nothing for window 2 even though window 1's events are still queued, and
    // those come out in their posted order.
    EXPECT_EQ(tk::EventWait(0, 2).payload, 20);
    EXPECT_EQ(tk::EventWait(0, 2).payload, 21);
    EXPECT_EQ(tk::EventWait(0, 2).kind, tk::NoEvent);
    EXPECT_EQ(tk::EventWait(0).payload, 10);
    EXPECT_EQ(tk::EventWait(0).payload, 11);
}

TEST(EventQueue, APostFromAWorkerWakesTheWait) {
    Drain();
    std::thread worker([] {
        tk::SleepMs(30);
        tk::EventPost(Event(4, 99));
    });
    // The long timeout only bounds the test. The wait returns when the worker's post arrives about
    // 30 ms later, and the worker is joined after that.
    tk::ToolkitEvent e = tk::EventWait(60000);
    worker.join();
    EXPECT_EQ(e.window, 4);
    EXPECT_EQ(e.payload, 99);
    // CurrentEvent and EventPayload report the event that was taken last.
    EXPECT_EQ(tk::CurrentEvent().payload, 99);
    EXPECT_EQ(tk::EventPayload(), 99);
}

TEST(EventQueue, AWidgetBindingOfAPostedEventRunsWhenTakenAndMayConsumeIt) {
    Drain();
    int seen = 0;
    int binding = tk::BindWidgetEvent(77, [&](const tk::ToolkitEvent& e) {
        ++seen;
        return e.subtype == 1;  // consume subtype 1 only
    });
    tk::EventPost(tk::ToolkitEvent{tk::WidgetEvent, 0, 77, 1, 0});
    tk::EventPost(tk::ToolkitEvent{tk::WidgetEvent, 0, 77, 2, 0});
    EXPECT_EQ(seen, 0);  // nothing runs on the posting side
    // A single wait runs the binding for both queued events. Subtype 1 is consumed and dropped, so
    // this wait returns subtype 2 and seen is 2.
    tk::ToolkitEvent e = tk::EventWait(0);
    EXPECT_EQ(seen, 2);
    EXPECT_EQ(e.subtype, 2);
    EXPECT_EQ(tk::EventWait(0).kind, tk::NoEvent);
    // Unbinding keeps this handler from running for events in later tests.
    tk::Unbind(binding);
}

TEST(Lifecycle, TheWorkerWaitEndsWhenTheWorkersDo) {
    core::ResetLifecycle();
    core::CountWorker();
    std::thread worker([] {
        tk::SleepMs(40);
        core::UncountWorker();
    });
    // The worker counted here uncounts itself after about 40 ms, which lets the wait end with true
    // well before its 60000 ms limit.
    EXPECT_TRUE(core::WaitForWorkers(60000, 5));
    worker.join();
}

TEST(Lifecycle, TheWorkerWaitGivesUpAfterItsLimit) {
    core::ResetLifecycle();
    core::CountWorker();
    std::int64_t now = 0;
    // The fake clock moves one second forward each time it is read. The wait must give up just
    // past kWorkerWaitLimitMs, within five extra readings, while the worker count stays at one.
    tk::SetClockForTests([&] { return now += 1000; });  // each look at the clock: one second later
    EXPECT_FALSE(core::WaitForWorkers(core::kWorkerWaitLimitMs, 0));
    EXPECT_GT(now, core::kWorkerWaitLimitMs);
    EXPECT_LT(now, core::kWorkerWaitLimitMs + 5000);
    // Restores the real clock and clears the lifecycle count, so later tests neither see the fake
    // time nor the worker counted here.
    tk::SetClockForTests(nullptr);
    core::ResetLifecycle();
}

TEST(Lifecycle, ARestartPassesExactlyItsOwnOptions) {
    EXPECT_EQ(core::RestartArguments(core::kRestartDelayMs),
              (std::vector<std::string>{"--restarted", "--delay", "1000"}));
}

}  // namespace
