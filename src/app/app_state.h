// The application's run-time state, all in one record: the dispatcher's memory between
// events, the event loop's idle bookkeeping and the shut-down's. The application's
// files reach it through AppSubsystem(); no other subsystem sees it.
#pragma once

#include <chrono>
#include <optional>

#include "app/dispatcher.h"
#include "app/shutdown.h"

namespace app {

struct IdleLoopState {
    long idlePasses = 0;
    // Events were handled (or the native loop woke) since the idle tasks last ran; among
    // them other events than timer ticks.
    bool idleTasksDue = true;
    bool afterInput = false;
    // An idle task left work for the next pass (a large document's fold levels): the next
    // quiet wait is kept short so the work goes on at once while input still comes first.
    bool idleWorkLeft = false;
    // The start-up's freed memory has not gone back to the system yet.
    bool startupMemoryHeld = true;
    std::optional<std::chrono::steady_clock::time_point> startupTrimDue;
};

struct AppSubsystemState {
    DispatcherState dispatcher;
    IdleLoopState idleLoop;
    RestartLauncher restartLauncher;  // empty: the toolkit's detached start
    bool exitStarted = false;
};

AppSubsystemState& AppSubsystem();

}  // namespace app
