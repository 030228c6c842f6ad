#include "platform/macos/mac_state.h"

namespace macplat {

MacPlatformState& MacPlatform() {
    static MacPlatformState state;
    return state;
}

}  // namespace macplat
