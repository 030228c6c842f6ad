#include "compile/build_output.h"

#include "compile/compile_state.h"
#include "toolkit/toolkit.h"

namespace compile {

namespace {
constexpr int kWaitSliceMs = 10;
}

bool WaitWithoutWindow(const std::string&, const std::function<bool()>& ended) {
    while (!ended()) tk::SleepMs(kWaitSliceMs);
    return true;
}

BuildOutput& Output() {
    return CompileSubsystem().output;
}

void ResetBuildOutput() {
    Output() = BuildOutput{};
}

}  // namespace compile
