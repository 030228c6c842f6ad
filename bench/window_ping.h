// What the window manager sees of a window while a benchmark works: a thread with a
// connection of its own sends the window "are you still there?" (_NET_WM_PING) every few
// milliseconds, one at a time, and keeps the longest wait for an answer. The program
// answers from its event loop, so that wait is how long the window took no input and
// drew nothing.
#pragma once

#include <X11/Xlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>

#include "../tests/common/window_manager_ping.h"

namespace bench {

class WindowPinger {
  public:
    explicit WindowPinger(std::uint64_t window) : thread_([this, window] { Ping(window); }) {}
    ~WindowPinger() { Stop(); }
    WindowPinger(const WindowPinger&) = delete;
    WindowPinger& operator=(const WindowPinger&) = delete;

    // Ends the pinging; the longest wait, in milliseconds (an answer still awaited counts
    // until now).
    double Stop() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        return longestMs_;
    }

  private:
    using Clock = std::chrono::steady_clock;
    static constexpr auto kInterval = std::chrono::milliseconds(10);
    static constexpr auto kPoll = std::chrono::microseconds(500);

    void Ping(std::uint64_t window) {
        Display* display = XOpenDisplay(nullptr);
        if (!display) return;
        const wm_ping::PingAtoms atoms = wm_ping::ListenForPingAnswers(display);
        long serial = 0;
        while (!stop_) {
            const Clock::time_point sent = Clock::now();
            wm_ping::SendPing(display, atoms, window, ++serial);
            bool answered = false;
            while (!answered && !stop_) {
                while (!answered && XPending(display) > 0) {
                    XEvent reply{};
                    XNextEvent(display, &reply);
                    answered = wm_ping::IsPingAnswer(reply, atoms, window, serial);
                }
                if (!answered) std::this_thread::sleep_for(kPoll);
            }
            const double waited = std::chrono::duration<double, std::milli>(Clock::now() - sent).count();
            longestMs_ = std::max(longestMs_.load(), waited);
            if (answered) std::this_thread::sleep_until(sent + kInterval);
        }
        XCloseDisplay(display);
    }

    std::atomic<bool> stop_{false};
    std::atomic<double> longestMs_{0};
    std::thread thread_;
};

}  // namespace bench
