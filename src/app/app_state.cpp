#include "app/app_state.h"

namespace app {

AppSubsystemState& AppSubsystem() {
    static AppSubsystemState state;
    return state;
}

}  // namespace app
