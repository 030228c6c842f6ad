#include "toolkit/toolkit_state.h"

namespace tk {

ToolkitSubsystemState& ToolkitSubsystem() {
    // Never destroyed: a reader thread of a child nobody closed, or the web engine's
    // loading thread, may still be at work when static destruction runs at exit.
    static auto* state = new ToolkitSubsystemState;
    return *state;
}

}  // namespace tk
