// The toolkit: the program's one door to windows, widgets, events and the system.
// Everything above src/toolkit speaks in plain values and small numbered handles;
// only the toolkit's own sources include wx.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tk {

// Passed where a number is expected: the toolkit picks a free one and returns it.
inline constexpr int AnyNumber = -1;

// Starts wx without running its main loop; the program runs its own loop over EventWait.
bool StartToolkit(int argc, char** argv);
void StopToolkit();
bool IsToolkitStarted();

// Program parameters as given (quotes already removed by the shell), without argv[0].
int ProgramArgCount();
std::string ProgramArg(int index);
// Replaces the parameters; used by tests that drive the start-up logic.
void SetProgramArgs(const std::vector<std::string>& args);
// The running executable's own path.
std::string ProgramPath();
// The process's current folder ("" when it cannot be read).
std::string CurrentFolder();

// Monotonic milliseconds. Tests may replace the clock; nullptr restores the real one.
std::int64_t ElapsedMs();
void SetClockForTests(std::function<std::int64_t()> clock);
void SleepMs(int milliseconds);

// Today's local date as year * 10000 + month * 100 + day.
int TodayAsNumber();

// Login name of the user ("" when unknown).
std::string UserName();

// Hands the memory the program freed back to the system where the allocator keeps it
// (after start-up the freed heap otherwise stays resident).
void ReturnFreeMemory();

}  // namespace tk
