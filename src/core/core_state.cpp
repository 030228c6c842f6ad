#include "core/core_state.h"

namespace core {

CoreSubsystemState& CoreSubsystem() {
    static CoreSubsystemState state;
    return state;
}

}  // namespace core
