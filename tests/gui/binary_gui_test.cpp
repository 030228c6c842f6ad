// The real program: started as a process, its main window closed the way a window
// manager closes it, its exit code read.
#include <gtest/gtest.h>
// After gtest: Xlib defines macros (None, Status) that clash with its names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kWaitLimitMs = 20000;

// Finds a mapped top-level window of the process (by _NET_WM_PID).
Window FindWindowOfProcess(Display* display, pid_t pid) {
    Atom pidAtom = XInternAtom(display, "_NET_WM_PID", True);
    if (pidAtom == None) return 0;
    Window root = DefaultRootWindow(display), parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, root, &root, &parent, &children, &count)) return 0;
    Window found = 0;
    for (unsigned i = 0; i < count && !found; ++i) {
        Atom type = None;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(display, children[i], pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &items, &after,
                               &data) == Success &&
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

// What a window manager sends when the user clicks the close box.
void SendCloseRequest(Display* display, Window window) {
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
int WaitForExit(pid_t pid, int limitMs) {
    for (int waited = 0; waited < limitMs; waited += 20) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return -1;
}

pid_t StartProgram(const std::vector<std::string>& args) {
    pid_t pid = fork();
    if (pid == 0) {
        std::vector<char*> argv{const_cast<char*>(VOSTREL_BINARY)};
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(VOSTREL_BINARY, argv.data());
        _exit(127);
    }
    return pid;
}

// Starts the program, waits for its window, closes it; the exit code (-1: no window).
int RunAndClose(const std::vector<std::string>& args) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return -1;
    pid_t pid = StartProgram(args);
    Window window = 0;
    for (int waited = 0; waited < kWaitLimitMs && !window; waited += 50) {
        window = FindWindowOfProcess(display, pid);
        if (!window) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (!window) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        XCloseDisplay(display);
        return -1;
    }
    SendCloseRequest(display, window);
    int code = WaitForExit(pid, kWaitLimitMs);
    XCloseDisplay(display);
    return code;
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The settings file without its line that carries the date of writing.
std::string WithoutDateLine(std::string text) {
    std::istringstream in(text);
    std::string line, out;
    int n = 0;
    while (std::getline(in, line))
        if (++n > 4) out += line + "\n";
    return out;
}

TEST(RealProgram, ClosingTheMainWindowEndsWithExitCodeZero) { EXPECT_EQ(RunAndClose({}), 0); }

TEST(RealProgram, QuittingWritesTheSettingsAndAnotherRunReadsThemBack) {
    const std::filesystem::path folder = std::filesystem::path(std::getenv("XDG_CONFIG_HOME")) / "Vostrel";
    ASSERT_EQ(RunAndClose({}), 0);
    const std::string first = ReadFile(folder / "Vostrel.ini");
    ASSERT_GT(first.size(), 3u);
    EXPECT_EQ(first.substr(0, 4), "\xEF\xBB\xBF\n");  // byte-order mark, then an empty first line
    EXPECT_NE(first.find("[Window]"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(folder / "Vostrel_English.ini"));
    ASSERT_EQ(RunAndClose({}), 0);
    EXPECT_EQ(WithoutDateLine(ReadFile(folder / "Vostrel.ini")), WithoutDateLine(first));
}

TEST(RealProgram, StartsAndQuitsWithItsOwnOptions) {
    // "--restarted" is recognised in any letter case and with "/"; "--delay 0" waits nothing.
    EXPECT_EQ(RunAndClose({"--delay", "0", "/RESTARTED"}), 0);
}

}  // namespace
