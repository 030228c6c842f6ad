#include "platform/platform_roles.h"

namespace platform {

PlatformHooks& Hooks() {
    static PlatformHooks hooks;
    return hooks;
}

void ResetPlatformHooks() {
    Hooks() = PlatformHooks{};
}

PlatformRoles& Roles() {
    static PlatformRoles roles = BuildRoles();
    return roles;
}

void ResetRoles() {
    Roles() = BuildRoles();
}

}  // namespace platform
