// Helpers for display tests: pumping the event queue until a condition holds.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "app/event_loop.h"
#include "app/hook_check.h"
#include "app/startup.h"
#include "toolkit/events.h"
#include "toolkit/toolkit.h"

namespace testing_gui {

// How long a test waits for a state that must come: long, so that a busy machine makes
// a passing test slower, never a failing one.
inline constexpr int kDefaultWaitMs = 60000;

// Pumps events (handing each to `handle` when given) until `done` holds or the time is
// up. Returns whether `done` held.
inline bool PumpUntil(const std::function<bool()>& done, int limitMs = kDefaultWaitMs,
                      const std::function<void(const tk::ToolkitEvent&)>& handle = {}) {
    const auto start = tk::ElapsedMs();
    while (!done()) {
        if (tk::ElapsedMs() - start > limitMs) return false;
        tk::ToolkitEvent e = tk::EventWait(10);
        if (e.kind != tk::NoEvent && handle) handle(e);
    }
    return true;
}

// Pumps for a while, handing each event to `handle` when given.
inline void PumpFor(int ms, const std::function<void(const tk::ToolkitEvent&)>& handle = {}) {
    const auto start = tk::ElapsedMs();
    while (tk::ElapsedMs() - start < ms) {
        tk::ToolkitEvent e = tk::EventWait(5);
        if (e.kind != tk::NoEvent && handle) handle(e);
    }
}

// Runs the toolkit's clock as the real one plus `ahead` milliseconds, read at every
// reading: the test moves the time past an interval when it chooses. Back to the real
// clock with tk::SetClockForTests(nullptr), before `ahead` goes.
inline void RunClockAhead(const std::int64_t& ahead) {
    const std::int64_t base = tk::ElapsedMs();
    const auto started = std::chrono::steady_clock::now();
    tk::SetClockForTests([&ahead, base, started] {
        const auto real = std::chrono::steady_clock::now() - started;
        return base + std::chrono::duration_cast<std::chrono::milliseconds>(real).count() + ahead;
    });
}

// PATH set to one folder for the length of a test (a stand-in for a system program).
class ScopedSearchPath {
  public:
    explicit ScopedSearchPath(const std::string& folder) {
        if (const char* old = std::getenv("PATH")) saved_ = old;
        setenv("PATH", folder.c_str(), 1);
    }
    ~ScopedSearchPath() { setenv("PATH", saved_.c_str(), 1); }
    ScopedSearchPath(const ScopedSearchPath&) = delete;
    ScopedSearchPath& operator=(const ScopedSearchPath&) = delete;

  private:
    std::string saved_;
};

// Runs the program's own loop passes (its events, then its idle tasks) until `done`
// holds or the time is up. Returns whether `done` held.
inline bool RunProgramUntil(const std::function<bool()>& done, int limitMs = kDefaultWaitMs) {
    const auto start = tk::ElapsedMs();
    while (!done()) {
        if (tk::ElapsedMs() - start > limitMs) return false;
        app::RunEventLoopPass(app::kWatchedPassWaitMs);
    }
    return true;
}

// Runs the program's start-up in this process as if started with these arguments;
// app::kProgramReady when the main window stands.
inline int StartProgramWith(std::vector<std::string> args = {}) {
    tk::SetProgramArgs(args);
    std::string name = "vostrel";
    std::vector<char*> argv{name.data()};
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const int started = app::StartProgram(static_cast<int>(argv.size()) - 1, argv.data());
    // A hook slot left empty makes its caller's call do nothing without a word.
    if (started == app::kProgramReady) {
        EXPECT_EQ(app::ListEmptyHookSlots(), std::vector<std::string>{});
    }
    return started;
}

// The standard error goes to a file while it lives: what GTK and GLib print there
// (their complaints about widgets given sizes or places they cannot take) can be read.
class StderrCapture {
  public:
    StderrCapture() {
        std::fflush(stderr);
        path_ = std::string(std::getenv("HOME")) + "/stderr-" + std::to_string(++Captures()) + ".txt";
        saved_ = ::dup(STDERR_FILENO);
        std::FILE* file = std::fopen(path_.c_str(), "w");
        if (file) {
            ::dup2(::fileno(file), STDERR_FILENO);
            std::fclose(file);
        }
    }
    ~StderrCapture() { Restore(); }
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;
    // What was printed; the standard error is its own again.
    std::string Take() {
        Restore();
        std::ifstream in(path_);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The lines of what was printed that GTK or GLib wrote ("" for none).
    std::string TakeGtkComplaints() {
        std::string complaints;
        std::istringstream lines(Take());
        for (std::string line; std::getline(lines, line);)
            if (line.find("Gtk-") != std::string::npos || line.find("GLib-") != std::string::npos ||
                line.find("Gdk-") != std::string::npos)
                complaints += line + "\n";
        return complaints;
    }

  private:
    static int& Captures() {
        static int count = 0;
        return count;
    }
    void Restore() {
        if (saved_ < 0) return;
        std::fflush(stderr);
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
        saved_ = -1;
    }
    std::string path_;
    int saved_ = -1;
};

}  // namespace testing_gui
