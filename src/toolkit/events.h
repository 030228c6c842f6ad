// The one event queue: native events of every window and events posted by the
// program (from any thread) are read in first-in first-out order by EventWait.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tk {

enum EventKind : int {
    NoEvent = 0,
    WidgetEvent = 1,
    MenuChoiceEvent = 2,
    TimerTickEvent = 3,
    CloseRequestEvent = 4,
    WindowActivateEvent = 5,
    WindowDeactivateEvent = 6,
    WindowMoveEvent = 7,
    WindowResizeEvent = 8,
    WidgetDropEvent = 9,
    WindowMinimizeEvent = 10,
    WindowMaximizeEvent = 11,
    WindowRestoreEvent = 12,
    // The program's own event kinds are above 65535.
    FirstProgramEvent = 65536,
};

// Subtypes of WidgetEvent reported by the toolkit's own widgets. Owner-drawn controls
// post their own subtypes from 0x40000 on.
enum WidgetSubtype : int {
    WidgetLeftClick = 1,
    WidgetRightClick = 2,
    WidgetLeftDoubleClick = 3,
    WidgetRightDoubleClick = 4,
    WidgetChanged = 5,
    WidgetFocus = 6,
    WidgetLostFocus = 7,
    WidgetReturnKey = 8,
    CanvasMouseEnter = 16,
    CanvasMouseLeave = 17,
    CanvasMouseMove = 18,
    CanvasLeftDown = 19,
    CanvasLeftUp = 20,
    CanvasRightDown = 21,
    CanvasRightUp = 22,
    CanvasMiddleDown = 23,
    CanvasMiddleUp = 24,
    CanvasWheel = 25,
    CanvasKeyDown = 26,
    CanvasKeyUp = 27,
    CanvasInput = 28,
    CanvasResize = 29,
    CanvasLeftDoubleClick = 30,
    CanvasRightDoubleClick = 31,
    CanvasFocus = 32,
    CanvasLostFocus = 33,
    // The canvas came on the screen again holding no picture: its owner draws the whole
    // of it now (in a binding, so that it is drawn before it is seen).
    CanvasShown = 34,
    FirstControlSubtype = 0x40000,
};

struct ToolkitEvent {
    int kind = NoEvent;
    int window = -1;
    std::int64_t object = -1;  // widget number, command id or timer number
    int subtype = 0;
    std::int64_t payload = 0;
};

// Waits at most `timeoutMs` for the next event, pumping the native loop meanwhile.
// Returns an event of kind NoEvent when none arrived in time. With `onlyWindow` set,
// only that window's events are taken; the others stay queued in order (modal loops).
// kWaitForever sleeps until the native loop has something (an input, a paint, a timer,
// a wake-up) and returns NoEvent when that queued no event.
inline constexpr int kWaitForever = -1;
// kWaitReady never sleeps: it gives the native loop every round it has ready (a paint,
// the inputs the paint held back), within a bounded turn, then returns NoEvent. Work
// done between waits takes this turn so that the windows keep answering.
inline constexpr int kWaitReady = -2;
ToolkitEvent EventWait(int timeoutMs, int onlyWindow = -1);
// Safe from any thread: a waiting EventWait returns (NoEvent when nothing was queued),
// so that work a thread left for the idle tasks is seen.
void WakeEventWait();
// How many times EventWait went to sleep in the native loop (for tests and benchmarks:
// at rest, only the timers should end a sleep).
std::uint64_t EventWaitSleepCount();
// Queues an event; safe from any thread; wakes a waiting EventWait.
void EventPost(const ToolkitEvent& event);
// Convenience: a menu-choice event with the command to the window.
void PostMenuChoice(int window, int command);

// The event EventWait returned last, as window handlers read it.
const ToolkitEvent& CurrentEvent();
int EventWindowNumber();
std::int64_t EventObjectNumber();
int EventSubtype();
std::int64_t EventPayload();
// Files of the current WidgetDropEvent (empty for other events).
const std::vector<std::string>& EventDroppedFiles();
// Number of queued events (for tests).
std::size_t PendingEventCount();

// Callbacks run synchronously when the native event happens (also inside modal
// loops), before the event is queued. A window binding sees every event of its window
// with that kind (kind -1: every kind); it cannot stop the event.
using EventCallback = std::function<void(const ToolkitEvent&)>;
int BindWindowEvent(int window, int kind, EventCallback callback);
// A widget binding runs before the window's handler sees the event and may consume it
// (return true): the event is then not queued.
using WidgetCallback = std::function<bool(const ToolkitEvent&)>;
int BindWidgetEvent(std::int64_t object, WidgetCallback callback);
void Unbind(int binding);

// Timers: repeating, per window and number. Adding a running timer restarts it; at
// most one tick of a timer is waiting in the queue at any time.
bool AddWindowTimer(int window, int timer, int intervalMs);
void RemoveWindowTimer(int window, int timer);
bool IsWindowTimerRunning(int window, int timer);

// Mouse, wheel, key and modifier state of one canvas event, taken when the event
// happened and kept with it in the queue, so that a handler reads the state of the event
// it handles, not the state of the moment it runs.
enum InputButton : unsigned {
    InputLeftButton = 1u << 0,
    InputRightButton = 1u << 1,
    InputMiddleButton = 1u << 2,
};
enum InputModifier : unsigned {
    InputShift = 1u << 0,
    InputAlt = 1u << 1,
    InputControl = 1u << 2,
    InputCommand = 1u << 3,
};
struct InputSnapshot {
    int mouseX = 0;
    int mouseY = 0;
    unsigned buttons = 0;    // InputButton bits held after the event
    int wheel = 0;           // whole notches, positive away from the user
    unsigned modifiers = 0;  // InputModifier bits
    int key = 0;             // program key code (CanvasKeyDown/Up) or code point (CanvasInput)
};
// Runs the bindings of a native event with its input snapshot, then queues both.
void DeliverEventWithInput(const ToolkitEvent& event, const InputSnapshot& input);
// The snapshot of the event being handled: inside a binding the event being delivered,
// otherwise the event EventWait returned last (all zero for events without one).
const InputSnapshot& EventInput();

// Native-side entry used by the toolkit's own sources: runs the bindings and queues.
void DeliverEvent(const ToolkitEvent& event, std::vector<std::string> droppedFiles = {});

}  // namespace tk
