#include "controls/controls_state.h"

namespace controls {

ControlsSubsystemState& ControlsSubsystem() {
    static ControlsSubsystemState state;
    return state;
}

}  // namespace controls
