// Build and Build-and-Launch: choosing and saving the build file, the compiler's
// command line as an argument vector, starting it with its output captured, polling the
// output into the log views, finishing (stop, result, the first error opened at its
// line), the build file lock and the build folder command.
#pragma once

#include <string>

#include "editor/documents.h"

namespace compile {

// Build (launch = false) or Build and Launch. While a job of the same kind runs it is
// stopped instead. 1 when the compiler was started, else 0.
int StartBuild(bool launch);
// The menu's and shortcuts' Build and Build and Launch: they start only when nothing
// runs (the status bar says why otherwise). 1 when the compiler was started.
int StartBuildCommand(bool launch);
// The document to build: the locked one, the active one with a Main function, else the
// user's choice (which is then locked). Null when cancelled.
editor::EditorDocument* ChooseBuildFile();
// Locks the document (null: the active one) as the build file, or unlocks it.
void ToggleBuildFileLock(editor::EditorDocument* document);
// Command Delete Build Folder for the locked or active document.
void DeleteBuildFolder();

// Timer 0 of the main window: takes the output that came for at most a few
// milliseconds, presents it, and finishes the job when the compiler has ended. It also
// closes the tools that ran on by themselves once they have ended. It polls fast while
// lines come, slowly while the job is quiet, and stops once nothing is left to watch.
void PollBuildOutput();
// Ends the running build or launch (also the user's Stop): stops the compiler and what
// it started, reports the result, opens the first error at its line and runs the tools
// of the "build" or "launch" trigger.
void FinishBuild();
// Stops a running compiler with every process it started.
void StopBuildProcess();
// Shut-down: the build state becomes "finishing" (nothing starts any more) and a running
// compiler is stopped.
void StopBuildForExit();

}  // namespace compile
