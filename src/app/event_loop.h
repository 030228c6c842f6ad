// The program's event loop: every event goes to the handler of its window; when the
// queue is empty the idle tasks run in a fixed order; at rest it sleeps.
#pragma once

#include "toolkit/events.h"

namespace app {

// After input the idle tasks wait for a quiet moment, so that a burst of input and what
// the window system answers to it come first; after a timer's tick alone they run at
// once (at rest a tick wakes the loop once, not twice).
inline constexpr int kQuietWaitMs = 10;
// The wait while an idle task has work left; not 0, so native input and painting are
// still handled between the steps.
inline constexpr int kIdleWorkWaitMs = 1;

// The longest wait of a pass for callers that watch a condition of their own between
// passes (a test waiting for a result): they look again at least this often.
inline constexpr int kWatchedPassWaitMs = 10;

// Runs until a quit is requested.
void RunEventLoop();
// One pass: wait, then hand the event on or run the idle tasks. The idle tasks run once
// the queue is empty (and quiet) after events were handled or the native loop woke up, and again
// while one of them has work left; with nothing of that the pass sleeps until an event,
// a timer or a wake-up comes, or at most `longestWaitMs` (tests bound it; the program
// sleeps as long as nothing happens). Returns the kind of the event handled (NoEvent
// when the idle tasks ran or the wait ended empty).
int RunEventLoopPass(int longestWaitMs = tk::kWaitForever);
void DispatchEvent(const tk::ToolkitEvent& event);
void RunIdleTasks();
void RunDeferredJobs();

// Counts idle passes (a seam for tests that need to know the idle tasks ran).
long IdlePassCount();
// The idle tasks ran after the last event the loop handled and have no work left (a seam
// for tests that wait until the program is at rest).
bool IdleTasksAtRest();

}  // namespace app
