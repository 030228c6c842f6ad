#include "platform/linux/linux_roles.h"

#include "logic/paths.h"
#include "platform/linux/editing_component.h"
#include "toolkit/toolkit.h"

namespace platform {

namespace {

void Nothing() {}
void NothingForWindows(std::uint64_t, std::uint64_t) {}
void NothingForWidget(std::uint64_t) {}
void NothingForLists(StartupOpenLists&) {}
void NothingForFocus(bool) {}
void NothingForBackground(std::uint64_t, int) {}
void NothingForPaths(const std::string&) {}
// The toolkit's entries, help views and the explorer's own delete serve here.
bool ToolkitInserts(std::uint64_t, const std::string&) {
    return false;
}
bool ToolkitReportsNavigation(std::uint64_t) {
    return false;
}
std::optional<bool> ProgramDeletes(const std::string&) {
    return std::nullopt;
}
std::string ProgramFileFolder() {
    return core::PathFolder(tk::ProgramPath());
}
// The toolkit reports appearance changes itself.
bool NoAppearanceChange() {
    return false;
}

// The desktop hands files over through the command line and the single-instance
// hand-over; the toolkit filters keys, paints the containers and reports the help
// views' navigations; the Trash is the explorer's own (through GIO); and the language
// test servers, found by their window titles on Windows, are not looked for among other
// programs' windows here.
constexpr PlatformRoles kLinuxRoles = {
    .prepareProcess = Nothing,
    .loadEditingComponent = LoadEditingComponent,
    .mainWindowCreated = NothingForWindows,
    .entryCreated = NothingForWidget,
    .insertAtCaret = ToolkitInserts,
    .editorCreated = NothingForWidget,
    .editorBackgroundSet = NothingForBackground,
    .helpViewCreated = ToolkitReportsNavigation,
    .filesHandedOver = NothingForPaths,
    .takeEarlyOpenRequests = NothingForLists,
    .programReady = Nothing,
    .widgetEventArrived = NothingForFocus,
    .takeAppearanceChanged = NoAppearanceChange,
    .beforeFileRequester = Nothing,
    .deleteToRecycleBin = ProgramDeletes,
    .programFolder = ProgramFileFolder,
    .programEnding = Nothing,
    .windowsClosed = Nothing,
};

}  // namespace

const PlatformRoles& LinuxRoles() {
    return kLinuxRoles;
}

}  // namespace platform
