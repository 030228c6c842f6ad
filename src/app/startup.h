// The program's entry and main body.
#pragma once

#include <string>

namespace app {

inline constexpr const char* kFatalErrorTitle = "Vostrel - Error";
inline constexpr const char* kMainWindowFailedText = "Main window could not be created!";
inline constexpr const char* kLanguageFailedText = "Language could not be initialized!";
inline constexpr const char* kEditorComponentFailedText = "Scintilla editor could not be created!";
inline constexpr const char* kFindWindowFailedText = "Search window could not be created!";

inline constexpr int kProgramReady = -1;

// Starts the program, runs it until the user quits and returns the exit code.
int RunApplication(int argc, char** argv);
// The start-up sequence up to the shown main window: kProgramReady when the event loop
// is to run, otherwise the exit code of a start-up that ended (the exit has run).
int StartProgram(int argc, char** argv);

// Shows a fatal start-up error and runs the normal exit with code 1; returns that code.
int ExitWithError(const std::string& text);

// The start-up steps that fill the process-wide tables (no window needed).
void CreateGlobalTables();

}  // namespace app
