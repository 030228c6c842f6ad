#include "platform/windows/windows_roles.h"

#include "logic/paths.h"
#include "platform/windows/editing_component.h"
#include "platform/windows/win_desktop_os.h"
#include "platform/windows/windows_integration.h"
#include "toolkit/toolkit.h"

namespace winplat {

namespace {

// The toolkit's native numbers of windows are their handles.
winos::Handle HandleOf(std::uint64_t native) {
    return reinterpret_cast<winos::Handle>(static_cast<std::uintptr_t>(native));
}

void PrepareProcess() {
    SetBrowserEmulation(kHelpViewBrowserVersion);
    winos::TurnOffCriticalErrorBoxes();
}

bool LoadComponent() {
    return LoadCarriedEditingComponent(SystemComponentLoader(),
                                       winos::ReadProgramResource(kCarriedComponentResource));
}

void FilterMainWindow(std::uint64_t window, std::uint64_t editorArea) {
    if (window != 0) winos::FilterWindowMessages(HandleOf(window), HandleMainWindowMessage);
    if (editorArea != 0) InstallFlickerFreeContainer(HandleOf(editorArea));
}

void FilterEntry(std::uint64_t entry) {
    if (entry != 0) InstallEditKeys(HandleOf(entry));
}

bool InsertIntoEntry(std::uint64_t entry, const std::string& text) {
    if (entry == 0) return false;
    InsertAtCaret(HandleOf(entry), text);
    return true;
}

std::string ProgramFolder() {
    return core::PathFolder(tk::ProgramPath(), core::kWindowsRules);
}

// The hook is there only while a help view has the focus: everywhere else the keys are
// the program's and its fields'.
void FollowHelpViewFocus(bool helpViewFocused) {
    const bool installed = Integration().helpKeyFilterInstalled;
    if (helpViewFocused && !installed) InstallHelpKeyFilter();
    if (!helpViewFocused && installed) RemoveHelpKeyFilter();
}

void EndHelpKeyFilter() {
    if (Integration().helpKeyFilterInstalled) RemoveHelpKeyFilter();
}

void CloseServers() {
    compile::CloseTestServers(TestServerFinder());
}

void Nothing() {}
void NothingForWidget(std::uint64_t) {}
void NothingForLists(platform::StartupOpenLists&) {}
// The editor's scroll view has no background of its own here.
void NothingForBackground(std::uint64_t, int) {}
// Files come through the command line and the single-instance hand-over.
void NothingForPaths(const std::string&) {}
// The toolkit's navigation callback reports the help view's navigations.
bool ToolkitReportsNavigation(std::uint64_t) {
    return false;
}
// The explorer's own delete puts the file into the recycle bin.
std::optional<bool> ProgramDeletes(const std::string&) {
    return std::nullopt;
}
// The main window's raw messages report appearance changes as they come.
bool NoAppearanceChange() {
    return false;
}

constexpr platform::PlatformRoles kWindowsRoles = {
    .prepareProcess = PrepareProcess,
    .loadEditingComponent = LoadComponent,
    .mainWindowCreated = FilterMainWindow,
    .entryCreated = FilterEntry,
    .insertAtCaret = InsertIntoEntry,
    .editorCreated = NothingForWidget,
    .editorBackgroundSet = NothingForBackground,
    .helpViewCreated = ToolkitReportsNavigation,
    .filesHandedOver = NothingForPaths,
    .takeEarlyOpenRequests = NothingForLists,
    .programReady = Nothing,
    .widgetEventArrived = FollowHelpViewFocus,
    .takeAppearanceChanged = NoAppearanceChange,
    .beforeFileRequester = Nothing,
    .deleteToRecycleBin = ProgramDeletes,
    .programFolder = ProgramFolder,
    .programEnding = EndHelpKeyFilter,
    .windowsClosed = CloseServers,
};

}  // namespace

const platform::PlatformRoles& Roles() {
    return kWindowsRoles;
}

compile::WindowFinder TestServerFinder() {
    compile::WindowFinder finder;
    finder.findTopLevelWindow = [](const std::string& title) -> std::uint64_t {
        for (const winos::TopLevelWindow& window : winos::ListTopLevelWindows())
            if (window.window && window.title == title)
                return reinterpret_cast<std::uintptr_t>(window.window);
        return 0;
    };
    finder.requestClose = [](std::uint64_t window) { winos::PostCloseRequest(HandleOf(window)); };
    return finder;
}

}  // namespace winplat
