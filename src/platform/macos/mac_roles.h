// The macOS build's part at the program's start-up, events and shut-down: the Touch Bar
// default, the appearance observer and the safe string-from-UTF-8 method before the
// settings are read, the files the system asks to open (waiting until the editor is
// ready), the editing components' scroll views, a regular application before a file
// requester, and the appearance flag taken in idle time.
#pragma once

#include "platform/platform_roles.h"

namespace macplat {

const platform::PlatformRoles& Roles();

}  // namespace macplat
