#include "platform/macos/mac_state.h"

namespace macplat {

MacPlatformState& MacPlatform() {
    static MacPlatformState state;
    return state;
}

// The accessors the procedures declare for their shares of the record.
ShellHooks& Shell() {
    return MacPlatform().shell;
}

HandedFileState& HandedFiles() {
    return MacPlatform().handedFiles;
}

HelpNavigationHandler& HelpNavigation() {
    return MacPlatform().helpNavigation;
}

}  // namespace macplat
