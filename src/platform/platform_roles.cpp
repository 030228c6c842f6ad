#include "platform/platform_roles.h"

#if defined(_WIN32)
#include "platform/windows/windows_roles.h"
#elif defined(__APPLE__)
#include "platform/macos/mac_roles.h"
#else
#include "platform/linux/linux_roles.h"
#endif

namespace platform {

namespace {

PlatformHooks hooks;

}  // namespace

PlatformHooks& Hooks() {
    return hooks;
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
    static PlatformRoles roles = BuildRoles();
    return roles;
}

}  // namespace platform
