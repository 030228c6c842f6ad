// The plain decisions behind the build's windows and commands: the rows of the compiler
// and target boxes, which row is selected, what a build command does while another job
// runs, the temporary copy's names, whether a folder holds a file, how a finished job is
// reported. Nothing here touches a widget or a process.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "compile/compilers.h"
#include "logic/platform_rules.h"

namespace compile {

// Item data of the compiler box: a list entry is its index + 1.
inline constexpr std::int64_t kCompilerRowNone = 0;     // "No Compilers"
inline constexpr std::int64_t kCompilerRowBrowse = -1;  // "Browse..."
// Item data of the target box's "No Targets" row.
inline constexpr std::int64_t kTargetRowNone = -1;

struct BoxRow {
    std::string text;
    int imageId = 0;  // 0: no image
    std::int64_t data = 0;
};

// The compiler box: one row per offered entry in list order (its version text, or
// "Missing Compiler" when its path names no file), "No Compilers" when there is none,
// then "Browse...". `fileExists` tells whether a path names a file (not a folder).
std::vector<BoxRow> MakeCompilerBoxRows(const std::vector<CompilerInstall>& list,
                                        bool (*fileExists)(const std::string& path));
// The row showing the current compiler: the last entry row with its path, else row 0.
int FindCompilerBoxRow(const std::vector<BoxRow>& rows, const std::vector<CompilerInstall>& list,
                       const std::string& compilerPath);
// The list index a row's item data stands for, or -1.
int CompilerIndexOfRow(std::int64_t data, const std::vector<CompilerInstall>& list);

// The target box: the offered rows in table order, or the single "No Targets" row.
std::vector<BoxRow> MakeTargetBoxRows();

// What a Build (launch = false) or Build-and-Launch command does while the state is
// not idle: only the same kind of job is stopped; everything else is ignored.
enum class BusyAction { Start, Stop, Ignore };
BusyAction ActionForBuildCommand(int buildState, bool launch);

// The launched untitled document's copy: its display name without blanks + ".monkey".
std::string TemporaryCopyFileName(const std::string& displayName);
// The start of its folder's name: the day as yyyymmdd, "-", the document's identifier
// as eight upper-case hexadecimal digits, "-".
std::string TemporaryCopyFolderPrefix(int todayNumber, std::uint32_t documentId);

// Whether the path lies in the folder or below it (both absolute; compared by the
// platform's rules after "." and ".." are resolved).
bool IsPathInsideFolder(std::string_view path, std::string_view folder,
                        const core::PlatformRules& rules = core::CurrentPlatformRules());

// How a job that ended by itself is judged when the output named no error: a build
// that printed its success, or any job whose compiler exited with 0, succeeded; anything
// else failed. A launch counts only its exit code: the launcher ends with an error when
// the program could not be started or run to its end.
bool JobEndedWell(bool launch, bool successSeen, bool exitCodeKnown, int exitCode);

// The translation key of the error report's first line: "Build.ErrorOnLine" with a
// line, "Build.ErrorInFile" with only a file, else "Build.GenericError".
const char* ErrorReportKey(const std::string& errorFile, const std::string& errorLine);

// The position (from 1) of the last occurrence of part in text at or after start (a
// start below 1 counts as 1); 0 when there is none or either text is empty. With
// matchCase false the comparison ignores letter case.
std::size_t FindLastOccurrence(std::string_view text, std::string_view part, int start, bool matchCase);

}  // namespace compile
