// Files the system hands the program (a double-click in the Finder, a drop on the Dock
// icon) at any time, also before the editor is ready; deleting into the Trash; and the
// folder that holds the program, also when the system runs a translocated copy of it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/platform_roles.h"
#include "toolkit/process.h"

namespace macplat {

// What the handed-over files, the Trash and the program folder reach in higher
// subsystems comes through the platform layer's hooks (platform::Hooks(): openFiles,
// isSettingsOpen, isFindReplaceShown, pumpEvents, refreshExplorer, refreshProjects),
// which the start-up fills and checks. These records hold seams for tests only.
struct HandedFileHooks {
    // A seam for tests: empty, the window is brought forward (tk::SetActiveWindow).
    std::function<void(int window)> bringToFront;
};

struct SystemFileHooks {
    // The running executable's path (default tk::ProgramPath).
    std::function<std::string()> programPath;
    // Runs a system tool to its end (default tk::RunAndCollectOutput).
    std::function<tk::CollectedOutput(const std::string& program, const std::vector<std::string>& args)>
        runTool;
};

// The lists the start-up sequence opens, as far as handed-over files join them.
using StartupOpenLists = platform::StartupOpenLists;

struct HandedFileState {
    HandedFileHooks hooks;
    SystemFileHooks system;
    bool editorReady = false;
    std::vector<std::string> pendingFiles;
    bool translocationChecked = false;
    std::string untranslocatedPath;
};

HandedFileState& HandedFiles();
void ResetHandedFiles();

// The system's open request: paths separated by TAB characters. Files (not folders,
// not missing paths) open at once when the editor is ready and wait otherwise.
void HandleOpenFiles(const std::string& text);
// Start-up, after the start-up tools ran: the waiting files join the start-up lists,
// the last of them as the active file.
void OpenPendingFiles(StartupOpenLists& lists);
// The editor is ready (or no longer, at shut-down); when it becomes ready, files that
// arrived since OpenPendingFiles open now.
void SetEditorReady(bool ready);

// Asks, then moves the file or folder to the Trash; where the system has no Trash call,
// deletes it for good. True only when it is gone.
bool DeleteToRecycleBin(const std::string& path);

// The security tool's answer to "where was this translocated copy started from".
std::string ReadTranslocationAnswer(const std::string& output);
// The folder that holds the application bundle, with a trailing "/": of the original
// location when the system runs a translocated copy.
std::string GetProgramFolder();

}  // namespace macplat
