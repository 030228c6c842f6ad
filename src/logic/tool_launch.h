// What running one external tool means, decided without touching a file or a process:
// whether it runs at all, the temporary copy its TempFile macro names, the program, the
// argument vector, the working folder and the environment it gets, the command line of
// a Windows batch tool, and how its end is judged.
//
// Arguments are never handed to a shell. The parameter template is split into
// arguments first and the macros are replaced inside each argument afterwards, so a
// blank, a quote, ";", "&", "|", "$(...)" or a line break in a file name stays inside
// its one argument. A Windows batch file can only run through cmd.exe; its command line
// escapes every character cmd would read.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "logic/external_tools.h"
#include "logic/platform_rules.h"
#include "logic/tool_macros.h"

namespace compile {

// --- Arguments ---

// The parameter template as arguments: blanks and tabs separate them; a double quote
// starts or ends a quoted stretch in which blanks are kept, and is itself dropped; two
// double quotes inside a quoted stretch stand for one. "" gives an empty argument.
// Backslashes are plain text (Windows paths).
std::vector<std::string> SplitToolParameters(std::string_view parameters);
// SplitToolParameters, then ExpandToolMacros inside each argument. An argument that
// becomes empty stays (as an empty argument), so positions never shift.
std::vector<std::string> ExpandToolArguments(std::string_view parameters, const ToolMacroValues& values);

// The working folder: the expanded folder, or when that is empty the folder of the
// active document when it has a path, else the home folder.
std::string ResolveToolFolder(std::string_view expandedFolder, std::string_view activeDocumentPath,
                              std::string_view homeFolder,
                              const core::PlatformRules& rules = core::CurrentPlatformRules());

// --- The TempFile copy ---

// What the TempFile macro needs before a run.
struct ToolTempCopy {
    bool wanted = false;     // make a copy (the tool has the option, the macro is still empty, D is given)
    std::string sourcePath;  // the file to copy; "" means: write D's editor text (UTF-8, no byte-order mark)
    std::string baseName;    // the source's name without its extension
    std::string extension;   // without the dot
};
// The source is the build file for the build triggers, else D's path.
ToolTempCopy PlanToolTempCopy(const ExternalTool& tool, int trigger, bool haveDocument,
                              const std::string& documentPath, const std::string& buildFile,
                              const ToolMacroValues& values,
                              const core::PlatformRules& rules = core::CurrentPlatformRules());

// The longest file name the copy may get, in bytes.
inline constexpr std::size_t kMaxToolTempNameBytes = 255;
// The base given an empty source name.
inline constexpr const char* kToolTempDefaultBase = "temp";
// The copy's path: folder + base + "-" + the token as 16 hexadecimal digits + "." +
// extension. The token must come from a random source, so the name cannot be guessed;
// the caller creates the file exclusively (never over an existing one) in the per-user
// folder and asks again with a new token when the name is taken. A base too long for
// the name limit is shortened (never inside a UTF-8 character).
std::string GetToolTempFile(std::string_view folder, std::string_view baseName, std::string_view extension,
                            std::uint64_t randomToken,
                            const core::PlatformRules& rules = core::CurrentPlatformRules());

// --- Windows batch tools ---

// Windows rules and an executable ending ".bat" or ".cmd" (letter case ignored; trailing
// dots and blanks, which Windows drops, ignored too).
bool IsBatchTool(std::string_view executable,
                 const core::PlatformRules& rules = core::CurrentPlatformRules());
// The command line cmd.exe runs the batch file with, each argument quoted where cmd
// would read anything in it, "%" made inert: cmd.exe /e:ON /v:OFF /d /c ""script" args".
// Nothing when it cannot be made safe: a line break or NUL in an argument (cmd would end
// the command there), or a script name holding a double quote or ending in "\".
std::optional<std::string> BuildBatchCommandLine(std::string_view script,
                                                 const std::vector<std::string>& args);

// --- One run ---

// What step comes first: an empty executable runs nothing (and counts as success);
// one that names no file (checked on the text as stored) is missing.
enum class ToolStartCheck { NothingToRun, Missing, Run };
ToolStartCheck CheckToolStart(const ExternalTool& tool, bool executableNamesFile);

// Everything the process layer needs to start the tool.
struct ToolLaunch {
    bool valid = false;   // false: no safe command line could be made (treat as a failed start)
    std::string program;  // the executable exactly as stored and checked
    std::vector<std::string> args;
    // Windows batch tools: the whole command line for the command interpreter (the
    // system's cmd.exe by absolute path); `program` and `args` are then not used.
    bool throughCommandInterpreter = false;
    std::string commandLine;
    std::string workingFolder;
    std::vector<std::pair<std::string, std::string>> environment;  // added to the child's own
    bool hidden = false;                                           // Hidden: no window, no status
    bool waitForEnd = false;                                       // Wait or Cancel
    bool readExitCode = false;                                     // Cancel
    bool showStatus = false;  // Wait without Hidden: "Running '...'..." then "done."
};
// The executable is not expanded: the file that was checked is the file that runs, and
// no file name from a document can choose the program.
ToolLaunch MakeToolLaunch(const ExternalTool& tool, const ToolMacroValues& values,
                          std::string_view activeDocumentPath, std::string_view homeFolder,
                          const core::PlatformRules& rules = core::CurrentPlatformRules());

inline constexpr const char* kToolMissingKey = "Messages.ToolMissing";
inline constexpr const char* kToolFailedKey = "Messages.ToolFailed";
inline constexpr const char* kToolRunningKey = "Messages.RunningTool";
inline constexpr const char* kWaitTimedOutKey = "Messages.WaitTimedOut";

// A run's result and the warning to show (none with NoWarn).
struct ToolRunOutcome {
    bool ok = false;  // false also vetoes the trigger when the tool has Cancel
    const char* warningKey = nullptr;
    std::string warningFile;  // the {FILE} of the warning: the executable as stored
};
ToolRunOutcome JudgeMissingTool(const ExternalTool& tool);
// Started: with Cancel ok only for exit code 0 (no code counts as failure), else ok.
// Not started: the failed-start warning.
ToolRunOutcome JudgeToolRun(const ExternalTool& tool, bool started, std::optional<int> exitCode);
// How the wait for a Wait or Cancel tool ended.
enum class ToolWaitEnd {
    Ended,     // the tool ended by itself
    Stopped,   // the user stopped it
    TimedOut,  // the time limit passed; the tool runs on without us
};
// Ended: as JudgeToolRun. Stopped: a failed run without a warning (a Cancel tool
// vetoes). Timed out: no veto, with the warning that the program stopped waiting, even
// with NoWarn (which is about missing programs).
ToolRunOutcome JudgeToolWait(const ExternalTool& tool, ToolWaitEnd end, std::optional<int> exitCode);
// The translated warning ("" when there is none).
std::string ToolWarningText(const ToolRunOutcome& outcome);
// The status texts around a waited-for run: "Running 'NAME'..." and the same + " done.".
std::string ToolRunningStatus(const ExternalTool& tool);
std::string ToolDoneStatus(const ExternalTool& tool);
// The status after the user stopped a waited-for run: "Running 'NAME'... stopped.".
std::string ToolStoppedStatus(const ExternalTool& tool);

}  // namespace compile
