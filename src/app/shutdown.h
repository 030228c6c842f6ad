// The one orderly way out of the program.
#pragma once

namespace app {

// Hides the windows, writes the settings, frees what the windows hold, waits for the
// worker threads (at most 10 s), restarts the program when asked, stops the toolkit and
// returns the exit code for the process. Runs at most once.
int ExitProgram(int exitCode);

void HideWindowsForExit();
void FreeResourcesForExit();

}  // namespace app
