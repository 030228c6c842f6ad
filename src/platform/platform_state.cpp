#include "platform/platform_state.h"

namespace platform {

PlatformSubsystemState& PlatformSubsystem() {
    static PlatformSubsystemState state;
    return state;
}

}  // namespace platform
