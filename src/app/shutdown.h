// The one orderly way out of the program.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace app {

// Starts the program again after the exit: program path, arguments, working folder.
using RestartLauncher = std::function<bool(const std::string& program, const std::vector<std::string>& args,
                                           const std::string& folder)>;
// The real launcher starts a detached process. Display tests run the program inside the
// test binary, where starting "the program" again would start the tests: they record
// the call instead. An empty launcher puts the real one back.
void SetRestartLauncher(RestartLauncher launcher);

// Hides the windows, writes the settings, frees what the windows hold, waits for the
// worker threads (at most 10 s), restarts the program when asked, stops the toolkit and
// returns the exit code for the process. Runs at most once.
int ExitProgram(int exitCode);

void HideWindowsForExit();
void FreeResourcesForExit();

}  // namespace app
