// The compile subsystem's run-time state, all in one record: the compiler
// installations, the build and tool runs under way, and the output record the main
// window fills. Its files reach it through CompileSubsystem() and the accessors built on
// it (Compilers(), Builds(), Output()).
#pragma once

#include "compile/build_output.h"
#include "compile/build_state.h"
#include "compile/compilers.h"

namespace compile {

struct CompileSubsystemState {
    CompilerState compilers;
    BuildOutput output;
    BuildState builds;
};

CompileSubsystemState& CompileSubsystem();

}  // namespace compile
