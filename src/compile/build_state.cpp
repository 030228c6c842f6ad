/*
 * Keeps the one build record in a static created on the first call to Builds; a reset closes the
 * processes the record holds before replacing it.
 */
#include "compile/build_state.h"

#include <utility>

namespace compile {

void ResetBuildState(bool keepHooks) {
    BuildState& state = Builds();
    if (state.job.process != tk::kNoChild) tk::CloseChildProcess(state.job.process);
    for (const ToolRun& run : state.toolRuns) tk::CloseChildProcess(run.process);
    // Moved out before the record is replaced, since the assignment would otherwise drop them.
    BuildHooks hooks = keepHooks ? std::move(state.hooks) : BuildHooks{};
    state = BuildState{};
    state.hooks = std::move(hooks);
}

int GetBuildState() {
    return Builds().job.state;
}

BuildState& Builds() {
    static BuildState state;
    return state;
}

}  // namespace compile
