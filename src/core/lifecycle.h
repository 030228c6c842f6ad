// Process-wide flags and counters of start-up and exit. Lower subsystems set them
// (closing all documents in quit mode requests the quit; workers count themselves);
// the application layer reads them.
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

LifecycleState& Lifecycle();
void ResetLifecycle();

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
