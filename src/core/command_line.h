// The program's parameters: files to open and the two start-up options.
#pragma once

#include <string>
#include <vector>

namespace core {

// Written exactly so, unlike the other options: only the program's own restart passes it.
inline constexpr const char* kDelayOption = "--delay";
inline constexpr const char* kRestartedOption = "restarted";

// Index of the first parameter from `start` on that matches one of `names` (separated
// by "|", ";", ",", "/", line feed or blanks; each name may be written with leading
// "-" or "/") as "-name", "--name" or "/name", ignoring case; earlier names win.
// -1 when nothing matches.
int FindCommandLineOption(const std::vector<std::string>& args, const std::string& names, int start = 0);
int FindCommandLineOption(const std::string& names, int start = 0);  // over the program's parameters

// Index of the first "--delay" (exact, letter case included) that has a parameter after
// it; -1 when there is none.
int FindDelayOption(const std::vector<std::string>& args);
// Milliseconds to wait before the settings are read: the number after the first
// "--delay", never negative; 0 when absent or without a number.
int CommandLineDelay(const std::vector<std::string>& args);

// The parameters that name an existing regular file, in order. The options and the
// value after "--delay" are never taken as files.
std::vector<std::string> CollectCommandLineFiles(const std::vector<std::string>& args);

// The program's parameters as a list.
std::vector<std::string> ProgramArgs();

}  // namespace core
