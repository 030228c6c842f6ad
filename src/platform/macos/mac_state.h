// The macOS procedures' run-time state, all in one record: the system adjustments made,
// the appearance observer, the files handed over, the shell's hooks and the help view's
// navigation handler. Their files reach it through MacPlatform().
#pragma once

#include <map>

#include "platform/macos/handed_files.h"
#include "platform/macos/help_view.h"
#include "platform/macos/objc_runtime.h"
#include "platform/macos/shell_mac.h"

namespace macplat {

struct AdjustmentState {
    // Each handled scroll view class and the tile implementation it ran before (its own
    // or the one it inherited).
    std::map<macrt::Object, macrt::Implementation> originalTiles;
    macrt::Implementation previousStringFromUtf8 = nullptr;
};

struct AppearanceState {
    bool changed = false;
    bool observing = false;
    macrt::Object changeNewKey = nullptr;
    macrt::Object observer = nullptr;
};

struct MacPlatformState {
    AdjustmentState adjustments;
    AppearanceState appearance;
    HandedFileState handedFiles;
    ShellHooks shell;
    HelpNavigationHandler helpNavigation;
};

MacPlatformState& MacPlatform();

}  // namespace macplat
