#include "compile/compile_state.h"

namespace compile {

CompileSubsystemState& CompileSubsystem() {
    static CompileSubsystemState state;
    return state;
}

}  // namespace compile
