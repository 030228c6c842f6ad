/*
 * Keeps one target state, built on first use and reset by replacing it with a fresh one.
 */
#include "compile/target_state.h"

namespace compile {

TargetState& EditableTargets() {
    static TargetState state = FreshTargetState();
    return state;
}

const TargetState& Targets() {
    return EditableTargets();
}

void ResetTargetState() {
    EditableTargets() = FreshTargetState();
}

}  // namespace compile
