/*
 * Keeps the single BuildOutput record and starts or stops its poll tick, with the build state's
 * pollIntervalMs (0 meaning stopped) skipping any call that would change nothing.
 */
#include "compile/build_output.h"

#include "compile/build_state.h"
#include "toolkit/toolkit.h"

namespace compile {

namespace {
constexpr int kWaitSliceMs = 10;
}

// Ignores the text and sleeps in kWaitSliceMs slices until ended holds; it offers no stop, so it
// always returns true.
bool WaitWithoutWindow(const std::string&, const std::function<bool()>& ended) {
    while (!ended()) tk::SleepMs(kWaitSliceMs);
    return true;
}

void ResetBuildOutput() {
    Output() = BuildOutput{};
}

void PollAt(int intervalMs) {
    BuildState& state = Builds();
    if (state.pollIntervalMs == intervalMs) return;
    state.pollIntervalMs = intervalMs;
    Output().startPolling(intervalMs);
}

void StopPolling() {
    BuildState& state = Builds();
    if (state.pollIntervalMs == 0) return;
    state.pollIntervalMs = 0;
    Output().stopPolling();
}

BuildOutput& Output() {
    static BuildOutput state;
    return state;
}

}  // namespace compile
