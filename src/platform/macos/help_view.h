// The macOS wiring of the help web views: finding text in the shown page, and the
// navigation policy through which the program hears of each link followed in a help
// view (the application delegate is every help view's policy delegate).
#pragma once

#include <string>

#include "platform/macos/objc_runtime.h"

namespace macplat {

// Asks the web view to select and scroll to the next (or previous) match. True when it
// found one.
bool FindInHelpPage(macrt::Object webView, const std::string& text, bool forward, bool matchCase, bool wrap);

// Adds the navigation policy method to the application delegate's class (once). It asks
// the platform layer's followHelpNavigation hook (platform::Hooks()) whether the view
// follows an address (true) or the program handled it (false, such as a source file
// opened in the editor); while that is empty every navigation is followed.
bool InstallHelpNavigationPolicy();
// Makes the application delegate the policy delegate of the help web view.
void WatchHelpNavigation(macrt::Object webView);

}  // namespace macplat
