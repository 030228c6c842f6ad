// The platform layer's run-time state in this build, all in one record: the hooks the
// program gives it, the roles of the build's operating system and, on Linux, the
// desktop shell's hooks. Its files reach it through PlatformSubsystem() and the
// accessors built on it (Hooks(), Roles(), DesktopShell()).
#pragma once

#include "platform/platform_roles.h"
#if !defined(_WIN32) && !defined(__APPLE__)
#include "platform/linux/desktop_shell.h"
#endif

namespace platform {

struct PlatformSubsystemState {
    PlatformHooks hooks;
    PlatformRoles roles = BuildRoles();
#if !defined(_WIN32) && !defined(__APPLE__)
    DesktopShellHooks desktopShell;
#endif
};

PlatformSubsystemState& PlatformSubsystem();

}  // namespace platform
