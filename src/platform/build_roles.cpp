#include "platform/platform_roles.h"

#if defined(_WIN32)
#include "platform/windows/windows_roles.h"
#elif defined(__APPLE__)
#include "platform/macos/mac_roles.h"
#else
#include "platform/linux/linux_roles.h"
#endif

namespace platform {

// The roles the program starts with: those of the system the build is for.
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
