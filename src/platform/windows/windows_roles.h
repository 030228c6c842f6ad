// The Windows build's part at the program's start-up, events and shut-down: the help
// view's browser emulation and no system boxes for missing media before the settings are
// read, the carried editing component, the main window's raw messages and the filters
// of the editor area and the one-line entries, text put at an entry's caret, the help
// view's key filter while it has the focus, and the language test servers asked to
// close at the end.
#pragma once

#include <string_view>

#include "logic/test_servers.h"
#include "platform/platform_roles.h"

namespace winplat {

// The browser version the help web view renders as.
inline constexpr int kHelpViewBrowserVersion = 10;

const platform::PlatformRoles& Roles();

// Finds the test servers among the desktop's top-level windows by their exact titles
// and asks them to close by a posted message.
compile::WindowFinder TestServerFinder();

}  // namespace winplat
