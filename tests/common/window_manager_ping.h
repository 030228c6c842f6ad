// The window manager's "are you still there?" (_NET_WM_PING), sent to a window from a
// connection of one's own, and its answer: the program answers from its event loop by
// sending the message back to the root window, so the wait for it is how long the
// window took no input. Shared by the display tests and the benchmarks.
#pragma once

#include <X11/Xlib.h>

namespace wm_ping {

struct PingAtoms {
    Atom protocols = 0;
    Atom ping = 0;
};

// Makes `display` hear the answers (they go to the root window) and names the atoms.
inline PingAtoms ListenForPingAnswers(Display* display) {
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    return {XInternAtom(display, "WM_PROTOCOLS", False), XInternAtom(display, "_NET_WM_PING", False)};
}

// Sends the ping; `stamp` (its time field) comes back in the answer.
inline void SendPing(Display* display, const PingAtoms& atoms, Window window, long stamp) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = atoms.protocols;
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(atoms.ping);
    event.xclient.data.l[1] = stamp;
    event.xclient.data.l[2] = static_cast<long>(window);
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
}

// Whether the event is the answer to the ping of `window` stamped `stamp`.
inline bool IsPingAnswer(const XEvent& event, const PingAtoms& atoms, Window window, long stamp) {
    return event.type == ClientMessage && event.xclient.message_type == atoms.protocols &&
           static_cast<Atom>(event.xclient.data.l[0]) == atoms.ping && event.xclient.data.l[1] == stamp &&
           static_cast<Window>(event.xclient.data.l[2]) == window;
}

}  // namespace wm_ping
