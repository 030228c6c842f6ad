#include "platform/platform_state.h"

#if defined(_WIN32)
#include "platform/windows/windows_roles.h"
#elif defined(__APPLE__)
#include "platform/macos/mac_roles.h"
#else
#include "platform/linux/linux_roles.h"
#endif

namespace platform {

PlatformSubsystemState& PlatformSubsystem() {
    static PlatformSubsystemState state;
    return state;
}

// The accessors the layer's parts declare for their shares of the record.
PlatformHooks& Hooks() {
    return PlatformSubsystem().hooks;
}

PlatformRoles& Roles() {
    return PlatformSubsystem().roles;
}

#if !defined(_WIN32) && !defined(__APPLE__)
DesktopShellHooks& DesktopShell() {
    return PlatformSubsystem().desktopShell;
}
#endif

// The roles the record starts with: those of the system the build is for.
const PlatformRoles& BuildRoles() {
#if defined(_WIN32)
    return winplat::Roles();
#elif defined(__APPLE__)
    return macplat::Roles();
#else
    return LinuxRoles();
#endif
}

}  // namespace platform
