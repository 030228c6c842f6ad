// What every benchmark of the program's windows shares: the toolkit started once with
// the default settings, and the process's own memory figures.
#pragma once

#include <ctime>
#include <fstream>
#include <string>

#include "core/settings.h"
#include "core/theme_state.h"
#include "toolkit/toolkit.h"

namespace bench {

// Starts the toolkit once, with the default settings and themes. False without a display.
inline bool StartBenchToolkit() {
    if (tk::IsToolkitStarted()) return true;
    static char name[] = "vostrel_bench";
    char* argv[] = {name, nullptr};
    if (!tk::StartToolkit(1, argv)) return false;
    core::ResetSettings();
    core::InitThemeTable();
    return true;
}

// The processor time of this thread: on a busy machine the clock on the wall counts
// other programs' turns too, and a worker's own time is not this thread's.
inline double ThreadMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}

// Kilobytes of a "Vm..." line of /proc/self/status.
inline long StatusKilobytes(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(field, 0) == 0) return std::stol(line.substr(std::string(field).size()));
    return 0;
}

// Starts the peak (VmHWM) again from the present size.
inline void ResetPeakMemory() {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
}

}  // namespace bench
