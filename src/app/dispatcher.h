// The main window's dispatcher: the one place where command numbers are bound to
// operations and window-0 events are turned into them.
#pragma once

#include <cstdint>

#include "toolkit/events.h"

namespace app {

// What the dispatcher remembers between events.
struct DispatcherState {
    // The document under the mouse when the tab bar was last right-clicked or
    // middle-pressed (0: none); the tab commands act on it.
    std::int64_t tabMenuDocument = 0;
    // The log view last right-clicked (-1: none); the log commands act on it.
    int logMenuEditor = -1;
    // ElapsedMs of the last native close request of window 0 (0: none).
    std::int64_t closeRequestTime = 0;
};

inline constexpr int kCloseRequestWindowMs = 249;

DispatcherState& Dispatcher();
void ResetDispatcher();

void HandleMainWindowEvent(const tk::ToolkitEvent& event);
void RunCommand(int command);
// True when a row binds the command (for tests and menus).
bool IsCommandBound(int command);

// A document that goes away must not stay the target of a stale tab menu. (The log
// commands check that their view still exists when they run.)
void ForgetTabMenuDocument(std::int64_t document);

// Remembers the time of a native close request of window 0.
void NoteCloseRequest();

}  // namespace app
