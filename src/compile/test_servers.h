// Asking the language installations' test HTTP servers to close when the program ends.
// They are found by the titles of their top-level windows; finding and closing windows
// is the platform's, behind the small interface below (the Windows build supplies it,
// the others leave it empty).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace compile {

// In the order they are looked for.
inline constexpr std::array<const char*, 2> kTestServerTitles = {
    "MServer - Minimal Monkey HTTP Server",
    "CServer - Minimal Cerberus HTTP Server",
};

struct WindowFinder {
    // The first top-level window with exactly this title; 0 when there is none.
    std::function<std::uint64_t(const std::string& title)> findTopLevelWindow;
    // Sends the window a close request (it decides itself whether to close).
    std::function<void(std::uint64_t window)> requestClose;
};

// Asks the first server window found, by the title order, to close; at most one is
// asked. True when one was.
bool CloseTestServers(const WindowFinder& finder);

}  // namespace compile
