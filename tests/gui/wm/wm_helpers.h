// Helpers of the display tests that run under a window manager: running the program's
// own event loop until something holds, and the folder the tests leave their pictures in
// for people to look at.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "app/event_loop.h"
#include "toolkit/toolkit.h"
#include "toolkit/widget_extras.h"

namespace wm_testing {

inline constexpr int kWaitMs = 60000;

// Runs passes of the program's event loop (events to their windows, idle tasks) until
// `done` holds or the time is up; whether it held.
inline bool RunLoopUntil(const std::function<bool()>& done, int limitMs = kWaitMs) {
    const auto start = tk::ElapsedMs();
    while (!done()) {
        if (tk::ElapsedMs() - start > limitMs) return false;
        app::RunEventLoopPass(app::kWatchedPassWaitMs);
    }
    return true;
}

inline void RunLoopFor(int ms) {
    const auto start = tk::ElapsedMs();
    while (tk::ElapsedMs() - start < ms) app::RunEventLoopPass(app::kWatchedPassWaitMs);
}

// Saves a picture of the whole screen as it is (windows, their frames and any menu
// open over them).
inline bool SaveScreenshot(const std::string& name) {
    const std::filesystem::path folder = VOSTREL_SCREENSHOT_DIR;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    return tk::SaveScreenScreenshot((folder / (name + ".png")).string());
}

}  // namespace wm_testing
