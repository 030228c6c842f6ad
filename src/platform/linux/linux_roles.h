// The Linux build's part at the program's start-up, events and shut-down: the toolkit
// and the desktop do nearly everything themselves here.
#pragma once

#include "platform/platform_roles.h"

namespace platform {

const PlatformRoles& LinuxRoles();

}  // namespace platform
