// The macOS build's part at the program's start-up, events and shut-down: the Touch Bar
// default, the appearance observer, the safe string-from-UTF-8 method and the help
// views' navigation policy before the settings are read, the files the system asks to
// open (waiting until the editor is ready), the editing components' scroll views and
// their backgrounds, a regular application before a file requester, the appearance flag
// taken in idle time, the Trash, and the program folder of a translocated copy.
#pragma once

#include "platform/platform_roles.h"

namespace macplat {

const platform::PlatformRoles& Roles();

}  // namespace macplat
