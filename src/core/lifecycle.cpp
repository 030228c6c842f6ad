/*
 * Keeps one process-wide LifecycleState behind a private accessor, so other code gets only a const
 * view and changes it through the setters here. The worker count and quit flag are atomics any
 * thread may change, and WaitForWorkers polls that count at exit.
 */
#include "core/lifecycle.h"

namespace core {
namespace {

LifecycleState& EditableLifecycle() {
    static LifecycleState state;
    return state;
}

}  // namespace

const LifecycleState& Lifecycle() {
    return EditableLifecycle();
}

void ResetLifecycle() {
    // Reset field by field, because the atomic members make LifecycleState non-assignable.
    auto& s = EditableLifecycle();
    s.quitRequested = false;
    s.activeWorkerCount = 0;
    s.restartDelay = kNoRestart;
    s.skipSettingsWrite = false;
    s.eventLoopRunning = false;
}

void RequestQuit() {
    EditableLifecycle().quitRequested = true;
}

void SkipSettingsWrite() {
    EditableLifecycle().skipSettingsWrite = true;
}

void NoteEventLoopRunning() {
    EditableLifecycle().eventLoopRunning = true;
}

void ScheduleRestart(int delayMs) {
    EditableLifecycle().restartDelay = delayMs;
}

void CountWorker() {
    ++EditableLifecycle().activeWorkerCount;
}

void UncountWorker() {
    --EditableLifecycle().activeWorkerCount;
}

}  // namespace core

#include "toolkit/toolkit.h"

namespace core {

bool WaitForWorkers(int limitMs, int stepMs) {
    auto& s = Lifecycle();
    // Returns at once without reading the clock; with the defaults it otherwise polls every 50 ms
    // and gives up after just over 10000 ms.
    if (s.activeWorkerCount.load() <= 0) return true;
    const auto started = tk::ElapsedMs();
    while (s.activeWorkerCount.load() > 0) {
        if (tk::ElapsedMs() - started > limitMs) return false;
        tk::SleepMs(stepMs);
    }
    return true;
}

std::vector<std::string> RestartArguments(int delayMs) {
    // E.g. a delay of 1000 gives "--restarted", "--delay", "1000".
    return {"--restarted", "--delay", std::to_string(delayMs)};
}

}  // namespace core
