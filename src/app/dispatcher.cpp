#include "app/dispatcher.h"

#include <span>

#include "core/clipboard_text.h"
#include "core/ids.h"
#include "core/lifecycle.h"
#include "core/themes.h"
#include "mainwindow/main_window.h"
#include "toolkit/toolkit.h"
#include "toolkit/windows.h"

namespace app {
namespace {

DispatcherState state;

// Asks the program to end. Closing the documents (which may be refused) comes first
// once documents exist; with none open, nothing can refuse.
void RequestQuit() { core::Lifecycle().quitRequested = true; }

constexpr int kSettingsWindow = 1;

// The light and dark theme buttons: while the settings window is open it is the place
// where colours change, so it comes to the front instead.
void SwitchThemeCommand(int command) {
    if (tk::IsWindow(kSettingsWindow) && !tk::IsWindowHidden(kSettingsWindow)) {
        tk::SetActiveWindow(kSettingsWindow);
        return;
    }
    core::SwitchTheme(command == core::SWM_LightOff);
}

struct CommandRow {
    int first;
    int last;
    void (*run)(int command);
};

// Command numbers and the operations they run. A command without a row does nothing.
constexpr CommandRow kCommandRows[] = {
    {core::SWM_Quit, core::SWM_Quit, [](int) { RequestQuit(); }},
    {core::SWM_ClearClipboard, core::SWM_ClearClipboard, [](int) { core::CopyToClipboard(""); }},
    {core::SWM_LightOn, core::SWM_LightOff, SwitchThemeCommand},
};

const CommandRow* FindCommandRow(int command) {
    for (const auto& row : kCommandRows)
        if (command >= row.first && command <= row.last) return &row;
    return nullptr;
}

void HandleCloseRequest() {
    // Only a close request that the window system just delivered quits; a stale one
    // (posted long after, or without any native request) is ignored.
    if (state.closeRequestTime == 0) return;
    if (tk::ElapsedMs() - state.closeRequestTime <= kCloseRequestWindowMs) RequestQuit();
}

}  // namespace

DispatcherState& Dispatcher() { return state; }
void ResetDispatcher() { state = DispatcherState{}; }

void NoteCloseRequest() {
    state.closeRequestTime = tk::ElapsedMs();
    // A clock that starts at 0 (tests) must not look like "no request".
    if (state.closeRequestTime == 0) state.closeRequestTime = 1;
}

void ForgetDispatcherTarget(std::int64_t documentOrEditor) {
    if (state.tabMenuDocument == documentOrEditor) state.tabMenuDocument = 0;
    if (state.logMenuEditor == documentOrEditor) state.logMenuEditor = -1;
}

bool IsCommandBound(int command) { return FindCommandRow(command) != nullptr; }

void RunCommand(int command) {
    if (const auto* row = FindCommandRow(command)) row->run(command);
}

void HandleMainWindowEvent(const tk::ToolkitEvent& event) {
    switch (event.kind) {
        case tk::MenuChoiceEvent: RunCommand(static_cast<int>(event.object)); break;
        case tk::CloseRequestEvent: HandleCloseRequest(); break;
        default: break;
    }
}

}  // namespace app
