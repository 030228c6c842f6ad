/*
 * Holds the process-wide hook record and a changeable copy of the build's roles.
 */
#include "platform/platform_roles.h"

namespace platform {

PlatformHooks& Hooks() {
    static PlatformHooks hooks;
    return hooks;
}

PlatformRoles& Roles() {
    static PlatformRoles roles = BuildRoles();
    return roles;
}

}  // namespace platform
