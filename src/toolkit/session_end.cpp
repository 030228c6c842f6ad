#include "toolkit/session_end.h"

#include <gdk/gdkx.h>
#include <glib-unix.h>
#include <gtk/gtk.h>
#include <signal.h>
#include <unistd.h>

#include "toolkit/internal.h"
// After GTK and wx: Xlib's macros (None, Status) must not meet wx's names.
#include <X11/Xlib.h>

#include <atomic>

#include "toolkit/dialogs.h"
#include "toolkit/events.h"

namespace tk {
namespace {

struct SessionEndState {
    int window = -1;
    guint termSource = 0;
    guint hangUpSource = 0;
    DisplayLostHandler displayLost = nullptr;
    int (*previousIoHandler)(_XDisplay*) = nullptr;  // Xlib's XIOErrorHandler
    bool ioHandlerSet = false;
    // Set from Xlib's error handler once the display connection is gone.
    std::atomic<bool> displayGone{false};
};

SessionEndState& State() {
    // Never destroyed (internal.h).
    static auto* state = new SessionEndState;
    return *state;
}

// GLib turns the signal into a wake-up of the main loop and calls this from the loop,
// never from the signal handler: queueing the event is safe here.
gboolean OnQuitSignal(gpointer) {
    // A notice showing now would hold the quit until someone answers it.
    AnswerNoticesAlone(true);
    ToolkitEvent event;
    event.kind = SystemQuitEvent;
    event.window = State().window;
    EventPost(event);
    return G_SOURCE_CONTINUE;
}

// Xlib calls this when the connection broke; it must not return (Xlib would end the
// process). A window call made while saving fails the same way and comes back here:
// then the process ends at once with what was saved so far.
int OnDisplayConnectionLost(Display*) {
    if (!State().displayGone.exchange(true)) {
        if (DisplayLostHandler handler = State().displayLost) handler();
    }
    _exit(kDisplayLostExitCode);
}

}  // namespace

void WatchQuitSignals(int window) {
    auto& s = State();
    s.window = window;
    if (s.termSource == 0) s.termSource = g_unix_signal_add(SIGTERM, OnQuitSignal, nullptr);
    if (s.hangUpSource == 0) s.hangUpSource = g_unix_signal_add(SIGHUP, OnQuitSignal, nullptr);
}

void StopWatchingQuitSignals() {
    auto& s = State();
    for (guint* source : {&s.termSource, &s.hangUpSource}) {
        if (*source != 0) g_source_remove(*source);
        *source = 0;
    }
    s.window = -1;
}

void SetDisplayLostHandler(DisplayLostHandler handler) {
    auto& s = State();
    s.displayLost = handler;
    GdkDisplay* display = gdk_display_get_default();
    if (handler && !s.ioHandlerSet && display && GDK_IS_X11_DISPLAY(display)) {
        // The toolkit's own handler ends the process without a word to the program.
        s.previousIoHandler = XSetIOErrorHandler(OnDisplayConnectionLost);
        s.ioHandlerSet = true;
    } else if (!handler && s.ioHandlerSet) {
        XSetIOErrorHandler(s.previousIoHandler);
        s.previousIoHandler = nullptr;
        s.ioHandlerSet = false;
    }
}

bool internal::IsDisplayLost() {
    return State().displayGone.load();
}

void internal::StopEndingWatches() {
    StopWatchingQuitSignals();
    SetDisplayLostHandler(nullptr);
}

}  // namespace tk
