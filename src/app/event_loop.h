// The program's event loop: every event goes to the handler of its window; after a
// quiet wait the idle tasks run in a fixed order.
#pragma once

#include "toolkit/events.h"

namespace app {

inline constexpr int kEventWaitMs = 10;
// The wait while an idle task has work left; not 0, so native input and painting are
// still handled between the steps.
inline constexpr int kIdleWorkWaitMs = 1;

// Runs until a quit is requested.
void RunEventLoop();
// One pass: wait, then hand the event on or run the idle tasks. Returns the kind of
// the event handled (NoEvent when the idle tasks ran).
int RunEventLoopPass();
void DispatchEvent(const tk::ToolkitEvent& event);
void RunIdleTasks();
void RunDeferredJobs();

// Counts idle passes (a seam for tests that need to know the idle tasks ran).
long IdlePassCount();

}  // namespace app
