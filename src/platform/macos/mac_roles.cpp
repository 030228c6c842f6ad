#include "platform/macos/mac_roles.h"

#include <cstdint>

#include "platform/macos/appearance.h"
#include "platform/macos/handed_files.h"
#include "platform/macos/system_adjustments.h"

namespace macplat {

namespace {

// The toolkit's native numbers of widgets are their views.
macrt::Object ViewOf(std::uint64_t native) {
    return reinterpret_cast<macrt::Object>(static_cast<std::uintptr_t>(native));
}

void PrepareProcess() {
    const platform::PlatformHooks& hooks = platform::Hooks();
    HandedFiles().hooks = {hooks.openFiles, hooks.isSettingsOpen, hooks.isFindReplaceShown,
                           hooks.bringToFront, hooks.pumpEvents};
    // Files asked for from here on wait for the start-up lists.
    SetEditorReady(false);
    SetFunctionBarDefault(true);
    InstallAppearanceObserver();
    InstallSafeStringFromUtf8();
}

void FixEditor(std::uint64_t editor) {
    if (editor != 0) FixEditorScrollView(ViewOf(editor));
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
    .editorCreated = FixEditor,
    .takeEarlyOpenRequests = OpenPendingFiles,
    .programReady = ReadyForFiles,
    .widgetEventArrived = NothingForFocus,
    .takeAppearanceChanged = TakeAppearanceChanged,
    .beforeFileRequester = ActivateRegularApp,
    .programEnding = NotReadyForFiles,
    // The language test servers are Windows programs.
    .windowsClosed = Nothing,
};

}  // namespace

const platform::PlatformRoles& Roles() {
    return kMacRoles;
}

}  // namespace macplat
