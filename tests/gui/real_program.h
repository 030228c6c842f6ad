// Helpers for display tests that run the real program as a process of its own: start
// it, find its main window on the X server, read the window's title, close it the way a
// window manager does and read the exit code.
#pragma once

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

// Xlib's macros clash with names used by gtest and the program.
#undef None
#undef Status
#undef Bool

namespace real_program {

inline constexpr int kWaitLimitMs = 20000;
inline constexpr int kStepMs = 20;
inline constexpr long kNoWindow = 0L;

// A mapped top-level window of the process (by _NET_WM_PID); 0 when none.
inline Window FindWindowOfProcess(Display* display, pid_t pid) {
    Atom pidAtom = XInternAtom(display, "_NET_WM_PID", True);
    if (pidAtom == kNoWindow) return 0;
    Window root = DefaultRootWindow(display), parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, root, &root, &parent, &children, &count)) return 0;
    Window found = 0;
    for (unsigned i = 0; i < count && !found; ++i) {
        Atom type = kNoWindow;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(display, children[i], pidAtom, 0, 1, False, XA_CARDINAL, &type, &format,
                               &items, &after, &data) == Success &&
            data) {
            XWindowAttributes attributes{};
            if (items == 1 && *reinterpret_cast<unsigned long*>(data) == static_cast<unsigned long>(pid) &&
                XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable)
                found = children[i];
            XFree(data);
        }
    }
    if (children) XFree(children);
    return found;
}

// The window's title as the window manager reads it (UTF-8).
inline std::string WindowTitle(Display* display, Window window) {
    Atom nameAtom = XInternAtom(display, "_NET_WM_NAME", False);
    Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Atom type = kNoWindow;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    std::string title;
    if (XGetWindowProperty(display, window, nameAtom, 0, 1024, False, utf8, &type, &format, &items, &after,
                           &data) == Success &&
        data) {
        title.assign(reinterpret_cast<char*>(data), items);
        XFree(data);
    }
    return title;
}

// What a window manager sends when the user clicks the close box.
inline void SendCloseRequest(Display* display, Window window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
}

// Waits for the process to end; -1 when it did not end in time (it is killed).
inline int WaitForExit(pid_t pid, int limitMs = kWaitLimitMs) {
    for (int waited = 0; waited < limitMs; waited += kStepMs) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
        std::this_thread::sleep_for(std::chrono::milliseconds(kStepMs));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return -1;
}

// Starts the program with the arguments, in `folder` when one is given.
inline pid_t StartProgram(const std::vector<std::string>& args, const std::string& folder = {}) {
    pid_t pid = fork();
    if (pid == 0) {
        if (!folder.empty() && chdir(folder.c_str()) != 0) _exit(126);
        std::vector<char*> argv{const_cast<char*>(VOSTREL_BINARY)};
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(VOSTREL_BINARY, argv.data());
        _exit(127);
    }
    return pid;
}

// Waits until the process shows its main window; 0 when it does not in time.
inline Window WaitForWindow(Display* display, pid_t pid, int limitMs = kWaitLimitMs) {
    for (int waited = 0; waited < limitMs; waited += kStepMs) {
        if (Window window = FindWindowOfProcess(display, pid)) return window;
        std::this_thread::sleep_for(std::chrono::milliseconds(kStepMs));
    }
    return 0;
}

// Ends a process whose window never came.
inline void KillProgram(pid_t pid) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

// Starts the program, waits for its window, closes it; the exit code (-1: no window).
inline int RunAndClose(const std::vector<std::string>& args) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return -1;
    pid_t pid = StartProgram(args);
    const Window window = WaitForWindow(display, pid);
    if (!window) {
        KillProgram(pid);
        XCloseDisplay(display);
        return -1;
    }
    SendCloseRequest(display, window);
    int code = WaitForExit(pid);
    XCloseDisplay(display);
    return code;
}

}  // namespace real_program
