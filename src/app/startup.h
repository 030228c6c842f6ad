// The program's entry and main body.
#pragma once

#include <string>

namespace app {

inline constexpr const char* kFatalErrorTitle = "Vostrel - Error";
inline constexpr const char* kMainWindowFailedText = "Main window could not be created!";
inline constexpr const char* kLanguageFailedText = "Language could not be initialized!";

// Starts the program, runs it until the user quits and returns the exit code.
int RunApplication(int argc, char** argv);

// Shows a fatal start-up error and runs the normal exit with code 1; returns that code.
int ExitWithError(const std::string& text);

// The start-up steps that fill the process-wide tables (no window needed).
void CreateGlobalTables();

}  // namespace app
