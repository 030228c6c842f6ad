#include "compile/compile_state.h"

namespace compile {

CompileSubsystemState& CompileSubsystem() {
    static CompileSubsystemState state;
    return state;
}

// The accessors each part of the subsystem declares for its share of the record.
CompilerState& Compilers() {
    return CompileSubsystem().compilers;
}

BuildOutput& Output() {
    return CompileSubsystem().output;
}

BuildState& Builds() {
    return CompileSubsystem().builds;
}

}  // namespace compile
