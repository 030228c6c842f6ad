#include "platform/macos/mac_roles.h"

#include <cstdint>

#include "platform/macos/appearance.h"
#include "platform/macos/handed_files.h"
#include "platform/macos/help_view.h"
#include "platform/macos/system_adjustments.h"

namespace macplat {

namespace {

// The toolkit's native numbers of widgets are their views.
macrt::Object ViewOf(std::uint64_t native) {
    return reinterpret_cast<macrt::Object>(static_cast<std::uintptr_t>(native));
}

void PrepareProcess() {
    // Files asked for from here on wait for the start-up lists.
    SetEditorReady(false);
    SetFunctionBarDefault(true);
    InstallAppearanceObserver();
    InstallSafeStringFromUtf8();
    InstallHelpNavigationPolicy();
}

void FixEditor(std::uint64_t editor) {
    if (editor != 0) FixEditorScrollView(ViewOf(editor));
}

void ColorScrollView(std::uint64_t editor, int color) {
    if (editor != 0) SetScrollViewBackground(ViewOf(editor), color);
}

// The application delegate's policy reports the view's navigations.
bool WatchHelpView(std::uint64_t view) {
    if (view == 0) return false;
    WatchHelpNavigation(ViewOf(view));
    return true;
}

// The toolkit's entry inserts through the window's field editor.
bool ToolkitInserts(std::uint64_t, const std::string&) {
    return false;
}

std::optional<bool> DeleteToTrash(const std::string& path) {
    return DeleteToRecycleBin(path);
}

void ReadyForFiles() {
    SetEditorReady(true);
}

void NotReadyForFiles() {
    SetEditorReady(false);
}

void NothingForWindows(std::uint64_t, std::uint64_t) {}
void NothingForWidget(std::uint64_t) {}
void NothingForFocus(bool) {}
void Nothing() {}

constexpr platform::PlatformRoles kMacRoles = {
    .prepareProcess = PrepareProcess,
    .loadEditingComponent = LoadEditingComponent,
    .mainWindowCreated = NothingForWindows,
    .entryCreated = NothingForWidget,
    .insertAtCaret = ToolkitInserts,
    .editorCreated = FixEditor,
    .editorBackgroundSet = ColorScrollView,
    .helpViewCreated = WatchHelpView,
    .filesHandedOver = HandleOpenFiles,
    .takeEarlyOpenRequests = OpenPendingFiles,
    .programReady = ReadyForFiles,
    .widgetEventArrived = NothingForFocus,
    .takeAppearanceChanged = TakeAppearanceChanged,
    .beforeFileRequester = ActivateRegularApp,
    .deleteToRecycleBin = DeleteToTrash,
    .programFolder = GetProgramFolder,
    .programEnding = NotReadyForFiles,
    // The language test servers are Windows programs.
    .windowsClosed = Nothing,
};

}  // namespace

const platform::PlatformRoles& Roles() {
    return kMacRoles;
}

}  // namespace macplat
