// Process-wide flags and counters of start-up and exit. Other parts read the record and
// change it only through the procedures below (closing all documents in quit mode
// requests the quit; workers count themselves).
#pragma once

#include <atomic>

namespace core {

inline constexpr int kNoRestart = -1;
inline constexpr int kRestartDelayMs = 1000;

struct LifecycleState {
    std::atomic<bool> quitRequested{false};
    // Worker threads that still work on shared state. A worker is counted before it is
    // spawned and uncounts itself as its last step.
    std::atomic<int> activeWorkerCount{0};
    int restartDelay = kNoRestart;
    bool skipSettingsWrite = false;
    bool eventLoopRunning = false;
};

const LifecycleState& Lifecycle();
void ResetLifecycle();

// The event loop ends after the pass it is in.
void RequestQuit();
// The exit writes no settings (a second instance that handed its files over).
void SkipSettingsWrite();
// The event loop has started: from now on a change may redraw what is on screen.
void NoteEventLoopRunning();
// The exit starts the program again, which waits `delayMs` before it reads the settings
// (kNoRestart: the exit does not).
void ScheduleRestart(int delayMs);
// Counts a worker before it is spawned; the worker calls UncountWorker as its last step.
// Both may be called from any thread.
void CountWorker();
void UncountWorker();

}  // namespace core

#include <string>
#include <vector>

namespace core {

inline constexpr int kWorkerWaitLimitMs = 10000;
inline constexpr int kWorkerWaitStepMs = 50;

// Waits in steps until no worker is counted or the limit has passed (measured with the
// toolkit's clock). True when every worker ended in time.
bool WaitForWorkers(int limitMs = kWorkerWaitLimitMs, int stepMs = kWorkerWaitStepMs);

// The parameters a restarted instance gets: it waits `delayMs` before reading the
// settings (so this process has written them) and comes to the front once.
std::vector<std::string> RestartArguments(int delayMs);

}  // namespace core
