// The build subsystem's live state: the build state value every other subsystem asks
// about, the record of the current (or last) build or launch, the temporary folders of
// launched untitled documents, and the hooks to the parts of the program above it.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "compile/output_recognition.h"
#include "editor/documents.h"
#include "toolkit/process.h"

namespace compile {

// Build state values; only one holds at a time.
enum BuildStateValue : int {
    BuildIdle = 0,
    BuildBuilding = 1,
    BuildLaunching = 2,
    BuildRefreshing = 4,
    BuildFinishing = 8,
};

inline constexpr int kBuildPollIntervalMs = 150;
// Work one poll tick may do: lines taken and time spent.
inline constexpr int kPollLineLimit = 2000;
inline constexpr int kPollTimeLimitMs = 500;
// After a stop, output still queued is discarded for at most this long / this many lines.
inline constexpr int kFinishDrainLimitMs = 300;
inline constexpr int kFinishDrainLineLimit = 20000;

// External tool triggers of builds and launches.
inline constexpr int kTriggerPreBuild = 6;
inline constexpr int kTriggerBuild = 7;
inline constexpr int kTriggerPreLaunch = 8;
inline constexpr int kTriggerLaunch = 9;

// The current or last build.
struct BuildJob {
    int state = BuildIdle;
    int target = -1;      // TargetTable row selected when it started
    bool debug = false;   // the Debug box when it started
    bool newStyle = false;
    bool launch = false;
    std::string buildFile;
    tk::ChildProcess process = tk::kNoChild;
    std::string workingFolder;  // the installation root
    // Launch: the target's build folder (links resolved), where the built program's
    // executable lies; "" for a plain build.
    std::string programFolder;
    bool success = false;
    bool programRunning = false;
    std::string errorMessage;
    std::string errorFile;
    std::string errorLine;
    OutputContext context;  // what the recognition of the next line needs
};

// What the build needs from the subsystems above it; each is optional.
struct BuildHooks {
    // The current compiler changed: the help index follows it.
    std::function<void()> rebuildHelpIndex;
};

struct BuildState {
    BuildJob job;
    // Per-user folder of each launched untitled document's temporary copy; reused while
    // the document is open.
    std::map<editor::DocumentId, std::string> tempCopyFolders;
    // Where the temporary copies go ("" = $XDG_RUNTIME_DIR, else the settings folder).
    std::string tempRootOverride;
    // Installations the settings file listed; added once the program can ask before
    // running one (the language is loaded and the main window stands).
    std::vector<std::string> storedCompilerPaths;
    int pollLineLimit = kPollLineLimit;
    int pollTimeLimitMs = kPollTimeLimitMs;
    BuildHooks hooks;
};

BuildState& Builds();
// Back to idle with nothing remembered; a held process is closed. Keeps the hooks only
// when asked.
void ResetBuildState(bool keepHooks = false);

// The build state value (BuildStateValue).
int GetBuildState();

}  // namespace compile
