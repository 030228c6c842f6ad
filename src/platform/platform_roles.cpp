#include "platform/platform_roles.h"

#include "platform/platform_state.h"

#if defined(_WIN32)
#include "platform/windows/windows_roles.h"
#elif defined(__APPLE__)
#include "platform/macos/mac_roles.h"
#else
#include "platform/linux/linux_roles.h"
#endif

namespace platform {

PlatformHooks& Hooks() {
    return PlatformSubsystem().hooks;
}

const PlatformRoles& BuildRoles() {
#if defined(_WIN32)
    return winplat::Roles();
#elif defined(__APPLE__)
    return macplat::Roles();
#else
    return LinuxRoles();
#endif
}

PlatformRoles& Roles() {
    return PlatformSubsystem().roles;
}

}  // namespace platform
