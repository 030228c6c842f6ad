// The build subsystem's live state: the build state value every other subsystem asks
// about, the record of the current (or last) build or launch, the temporary folders of
// launched untitled documents, the external tools and the runs nobody waits for, the
// installation's examples, and the hooks to the parts of the program above it.
#pragma once

#include <functional>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "compile/built_program.h"
#include "editor/documents.h"
#include "logic/examples.h"
#include "logic/external_tools.h"
#include "logic/hook_slots.h"
#include "logic/output_recognition.h"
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

// The poll of a running job: slow while it is quiet, fast while its output flows, so
// that the reader's queue never fills and the job is never held back on its pipe.
inline constexpr int kBuildPollIntervalMs = 150;
inline constexpr int kBuildFlowPollIntervalMs = 10;
// The time one poll tick may spend taking lines and showing them, so that the window
// keeps answering and painting between the ticks however fast the output comes. The
// showing is done after the taking, so a tick stops taking when what it took would
// take the rest of the time to show, by the cost per line the last ticks measured.
inline constexpr int kPollTimeLimitMs = 8;
inline constexpr double kFirstShowMicrosPerLine = 2;
// After a stop, output still queued is discarded for at most this long / this many lines.
inline constexpr int kFinishDrainLimitMs = 300;
inline constexpr int kFinishDrainLineLimit = 20000;

// How long the program waits for a tool with the Wait or Cancel option, and for the
// documentation builder, before it stops waiting (the program then goes on without
// them; the user can stop them sooner).
inline constexpr int kToolWaitLimitMs = 120000;
inline constexpr int kHelpBuilderWaitLimitMs = 600000;

// The current or last build.
struct BuildJob {
    int state = BuildIdle;
    int target = -1;     // TargetTable row selected when it started
    bool debug = false;  // the Debug box when it started
    bool newStyle = false;
    bool launch = false;
    std::string buildFile;
    tk::ChildProcess process = tk::kNoChild;
    std::string workingFolder;  // the installation root
    // An old-style launch: the folders where the built program's executable lies (links
    // resolved), the target's build folder; none for a plain build or a new-style
    // compiler (it names the program it runs).
    std::vector<std::string> programFolders;
    // A launch whose target's program runs without a line saying so (an old-style
    // compiler's desktop or C++ tool target): such a program can print and end between
    // two looks at what runs. Once the compiler reached its build step, its lines are
    // held until it is known whose they are: the program's once it was seen running, or
    // once a runnable file below the folders is new or changed since the start (the
    // program of this build was made) and the compiler has ended; without such a file
    // nothing of the program can be among them, so they are the compiler's.
    bool programUnannounced = false;
    ProgramFileStamps programStamps;  // the runnable files below the folders at the start
    bool programBuilt = false;
    bool programSeenRunning = false;
    std::vector<std::string> heldLines;
    bool success = false;
    bool programRunning = false;
    std::string errorMessage;
    std::string errorFile;
    std::string errorLine;
    OutputContext context;  // what the recognition of the next line needs
};

// What the build needs from the subsystems above it; each is optional.
#define VOSTREL_BUILD_HOOKS(HOOK)                                         \
    /* A build command while the settings window is open only brings */   \
    /* that window to the front: true when it was open (now in front). */ \
    HOOK(std::function<bool()>, raiseOpenSettings)                        \
    /* The current compiler changed: the help index follows it. */        \
    HOOK(std::function<void()>, rebuildHelpIndex)                         \
    /* The examples list changed: the menus show it. */                   \
    HOOK(std::function<void()>, rebuildMenus)                             \
    /* The documentation was rebuilt: the help shows its home page. */    \
    HOOK(std::function<void()>, showHelpHome)

struct BuildHooks {
    VOSTREL_BUILD_HOOKS(VOSTREL_DECLARE_SLOT)
};

// A started tool (or documentation builder) nobody waits for any more: closed, and its
// temporary copy removed, once it has ended.
struct ToolRun {
    tk::ChildProcess process = tk::kNoChild;
    std::string tempFile;   // "" when it has none
    std::string shownName;  // a tool whose output the build log shows; "" for none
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
    // Lines one tick takes at most (tests make a tick short; no limit but the time).
    int pollLineLimit = std::numeric_limits<int>::max();
    int pollTimeLimitMs = kPollTimeLimitMs;
    // What showing a line in the log cost the last ticks, in microseconds (at first a
    // guess on the safe side).
    double showMicrosPerLine = kFirstShowMicrosPerLine;
    // The interval the poll runs at (0: not running).
    int pollIntervalMs = 0;
    // The external tools, in the user's order (the settings window edits a copy).
    ToolList tools;
    std::vector<ToolRun> toolRuns;
    int toolWaitLimitMs = kToolWaitLimitMs;
    int helpBuilderWaitLimitMs = kHelpBuilderWaitLimitMs;
    // The example programs of the current compiler's installation.
    ExampleList examples;
    BuildHooks hooks;
};

BuildState& Builds();
// Back to idle with nothing remembered; held processes (the build's, tools') are closed.
// Keeps the hooks only when asked.
void ResetBuildState(bool keepHooks = false);

// The build state value (BuildStateValue).
int GetBuildState();

}  // namespace compile
