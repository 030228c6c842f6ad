#include "platform/linux/linux_roles.h"

#include "platform/linux/editing_component.h"

namespace platform {

namespace {

void Nothing() {}
void NothingForWindows(std::uint64_t, std::uint64_t) {}
void NothingForWidget(std::uint64_t) {}
void NothingForLists(StartupOpenLists&) {}
void NothingForFocus(bool) {}
// The toolkit reports appearance changes itself.
bool NoAppearanceChange() {
    return false;
}

// The desktop hands files over through the command line and the single-instance
// hand-over; the toolkit filters keys and paints the containers; and the language test
// servers, found by their window titles on Windows, are not looked for among other
// programs' windows here.
constexpr PlatformRoles kLinuxRoles = {
    .prepareProcess = Nothing,
    .loadEditingComponent = LoadEditingComponent,
    .mainWindowCreated = NothingForWindows,
    .entryCreated = NothingForWidget,
    .editorCreated = NothingForWidget,
    .takeEarlyOpenRequests = NothingForLists,
    .programReady = Nothing,
    .widgetEventArrived = NothingForFocus,
    .takeAppearanceChanged = NoAppearanceChange,
    .beforeFileRequester = Nothing,
    .programEnding = Nothing,
    .windowsClosed = Nothing,
};

}  // namespace

const PlatformRoles& LinuxRoles() {
    return kLinuxRoles;
}

}  // namespace platform
