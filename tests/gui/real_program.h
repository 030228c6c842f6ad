// The real program as a process of its own, for display tests: started with arguments
// (its output kept in a file when asked), its windows found and closed the way a window
// manager closes them, its end and exit code awaited.
#pragma once

#include <gtest/gtest.h>
// After gtest: Xlib defines macros (None, Status) that clash with its names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace real_program {

inline constexpr int kWaitLimitMs = 60000;
inline constexpr int kPollMs = 20;

inline std::vector<Window> TopLevelWindows(Display* display) {
    std::vector<Window> windows;
    // A window manager lists the windows it manages (they sit inside its frames);
    // without one they are the root's children.
    Atom clientList = XInternAtom(display, "_NET_CLIENT_LIST", True);
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    if (clientList != None &&
        XGetWindowProperty(display, DefaultRootWindow(display), clientList, 0, 4096, False, XA_WINDOW, &type,
                           &format, &items, &after, &data) == Success &&
        data) {
        const auto* list = reinterpret_cast<const Window*>(data);
        windows.assign(list, list + items);
        XFree(data);
        if (!windows.empty()) return windows;
    }
    Window root = DefaultRootWindow(display), parent = 0, *children = nullptr;
    unsigned count = 0;
    if (XQueryTree(display, root, &root, &parent, &children, &count))
        windows.assign(children, children + count);
    if (children) XFree(children);
    return windows;
}

inline unsigned long CardinalProperty(Display* display, Window window, const char* name,
                                      unsigned long fallback) {
    Atom atom = XInternAtom(display, name, True);
    if (atom == None) return fallback;
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    unsigned long value = fallback;
    if (XGetWindowProperty(display, window, atom, 0, 1, False, XA_CARDINAL, &type, &format, &items, &after,
                           &data) == Success &&
        data) {
        if (items == 1) value = *reinterpret_cast<unsigned long*>(data);
        XFree(data);
    }
    return value;
}

// The atoms of a list property (window types, states, allowed actions) by name.
inline std::vector<std::string> AtomListProperty(Display* display, Window window, const char* name) {
    std::vector<std::string> names;
    Atom atom = XInternAtom(display, name, True);
    if (atom == None) return names;
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, atom, 0, 256, False, XA_ATOM, &type, &format, &items, &after,
                           &data) == Success &&
        data) {
        const auto* atoms = reinterpret_cast<const Atom*>(data);
        for (unsigned long i = 0; i < items; ++i) {
            if (char* text = XGetAtomName(display, atoms[i])) {
                names.emplace_back(text);
                XFree(text);
            }
        }
        XFree(data);
    }
    return names;
}

inline bool IsShownOnScreen(Display* display, Window window) {
    XWindowAttributes attributes{};
    return XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable;
}

// A mapped top-level window of the process (by _NET_WM_PID); 0 when there is none.
inline Window FindWindowOfProcess(Display* display, pid_t pid) {
    for (Window w : TopLevelWindows(display))
        if (CardinalProperty(display, w, "_NET_WM_PID", 0) == static_cast<unsigned long>(pid) &&
            IsShownOnScreen(display, w))
            return w;
    return 0;
}

// Waits for a mapped window of the process; 0 when none came in time.
inline Window WaitForWindowOfProcess(Display* display, pid_t pid, int limitMs = kWaitLimitMs) {
    for (int waited = 0; waited < limitMs; waited += kPollMs) {
        if (Window w = FindWindowOfProcess(display, pid)) return w;
        std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
    }
    return 0;
}

// The window the window manager made active (0: none, or no window manager).
inline Window ActiveWindow(Display* display) {
    Atom atom = XInternAtom(display, "_NET_ACTIVE_WINDOW", True);
    if (atom == None) return 0;
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    Window active = 0;
    if (XGetWindowProperty(display, DefaultRootWindow(display), atom, 0, 1, False, XA_WINDOW, &type, &format,
                           &items, &after, &data) == Success &&
        data) {
        if (items == 1) active = *reinterpret_cast<Window*>(data);
        XFree(data);
    }
    return active;
}

// The window's title as the window manager reads it (UTF-8).
inline std::string WindowTitle(Display* display, Window window) {
    Atom nameAtom = XInternAtom(display, "_NET_WM_NAME", False);
    Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Atom type = 0;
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
    for (int waited = 0; waited < limitMs; waited += kPollMs) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
        std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return -1;
}

// With `outputPath`, what the program prints (standard output and error) goes there;
// with `folder`, the program starts in that folder.
inline pid_t StartProgram(const std::vector<std::string>& args, const std::string& outputPath = {},
                          const std::string& folder = {}) {
    pid_t pid = fork();
    if (pid == 0) {
        if (!outputPath.empty()) {
            const int out = open(outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (out < 0) _exit(127);
            dup2(out, STDOUT_FILENO);
            dup2(out, STDERR_FILENO);
            close(out);
        }
        if (!folder.empty() && chdir(folder.c_str()) != 0) _exit(126);
        std::vector<char*> argv{const_cast<char*>(VOSTREL_BINARY)};
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(VOSTREL_BINARY, argv.data());
        _exit(127);
    }
    return pid;
}

// Ends a process whose window never came.
inline void KillProgram(pid_t pid) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

// Starts the program, waits for its window, closes it; the exit code (-1: no window).
inline int RunAndClose(const std::vector<std::string>& args, const std::string& outputPath = {}) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return -1;
    pid_t pid = StartProgram(args, outputPath);
    const Window window = WaitForWindowOfProcess(display, pid);
    if (!window) {
        KillProgram(pid);
        XCloseDisplay(display);
        return -1;
    }
    SendCloseRequest(display, window);
    int code = WaitForExit(pid, kWaitLimitMs);
    XCloseDisplay(display);
    return code;
}

inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// The settings folder of the program started by a test (the test's private HOME).
inline std::filesystem::path SettingsFolder() {
    return std::filesystem::path(std::getenv("XDG_CONFIG_HOME")) / "Vostrel";
}

}  // namespace real_program
