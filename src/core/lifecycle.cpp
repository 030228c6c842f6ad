#include "core/lifecycle.h"

namespace core {

LifecycleState& Lifecycle() {
    static LifecycleState state;
    return state;
}

void ResetLifecycle() {
    auto& s = Lifecycle();
    s.quitRequested = false;
    s.activeWorkerCount = 0;
    s.restartDelay = kNoRestart;
    s.skipSettingsWrite = false;
    s.eventLoopRunning = false;
}

}  // namespace core

#include "toolkit/toolkit.h"

namespace core {

bool WaitForWorkers(int limitMs, int stepMs) {
    auto& s = Lifecycle();
    if (s.activeWorkerCount.load() <= 0) return true;
    const auto started = tk::ElapsedMs();
    while (s.activeWorkerCount.load() > 0) {
        if (tk::ElapsedMs() - started > limitMs) return false;
        tk::SleepMs(stepMs);
    }
    return true;
}

std::vector<std::string> RestartArguments(int delayMs) {
    return {"--restarted", "--delay", std::to_string(delayMs)};
}

}  // namespace core
