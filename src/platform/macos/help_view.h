// The macOS wiring of the help web views: finding text in the shown page, and the
// navigation policy through which the program hears of each link followed in a help
// view (the application delegate is every help view's policy delegate).
#pragma once

#include <functional>
#include <string>

#include "platform/macos/objc_runtime.h"

namespace macplat {

// Asks the web view to select and scroll to the next (or previous) match. True when it
// found one.
bool FindInHelpPage(macrt::Object webView, const std::string& text, bool forward, bool matchCase, bool wrap);

// Decides a help view's navigation: true lets the view follow the address, false means
// the program handled it (such as a source file opened in the editor).
using HelpNavigationHandler = std::function<bool(const std::string& address)>;
// The handler the installed policy routes to (empty: every navigation is followed).
HelpNavigationHandler& HelpNavigation();

// Adds the navigation policy method to the application delegate's class (once) and
// routes its decisions to the handler.
bool InstallHelpNavigationPolicy(HelpNavigationHandler handler);
// Makes the application delegate the policy delegate of the help web view.
void WatchHelpNavigation(macrt::Object webView);

}  // namespace macplat
