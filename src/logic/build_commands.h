// The compiler command lines of each family and the build folders the compilers write
// to. Command lines are argument vectors: a blank or a quote in a file name stays inside
// its one argument.
#pragma once

#include <string>
#include <vector>

#include "logic/platform_rules.h"
#include "logic/targets.h"

namespace compile {

// Old-style compilers with a version number above this write versioned build folders
// (".buildv86").
inline constexpr long long kUnversionedBuildFolderLimit = 163;

struct BuildCommandRequest {
    bool newStyle = false;      // mx2cc / wake
    bool isWake = false;        // the usage text had a "wake " line
    bool listsTargets = false;  // the usage text had "target, one of:" (makeapp generation)
    bool launch = false;        // build and run
    int targetRow = -1;         // TargetTable row (decides whether -apptype is passed)
    std::string targetName;     // the row's reported name
    bool debug = false;
    std::string buildFile;
};

// The parameters after the executable: the family's template with %TARGET%, %CONFIG%,
// %APPTYPE% and %FILE% filled in. The Windows rules pass the file with "/" for "\".
std::vector<std::string> BuildCompilerArguments(
    const BuildCommandRequest& request, const core::PlatformRules& rules = core::CurrentPlatformRules());

// A text with a blank wrapped in double quotes unless it already begins and ends with
// one; "" becomes two double quotes unless keepEmpty.
std::string QuoteIfSpaced(const std::string& text, bool keepEmpty);
// The command as the build log shows it: the compiler's file name, then each argument
// (quoted when it holds a blank).
std::string FormatCommandForLog(const std::string& compilerPath, const std::vector<std::string>& args);

// The build folder of a document (with a trailing separator; "" without a path):
// beside the document, named after it, ".build" plus, when versioned, the second word of
// the compiler's version text in lower case. A document inside a build folder maps to
// the build folder of its outer project.
std::string GetBuildFolder(const std::string& documentPath, bool versioned,
                           const std::string& compilerVersionText,
                           const core::PlatformRules& rules = core::CurrentPlatformRules());
// GetBuildFolder (versioned when the refreshed version number is above 163) plus the
// target row's sub-folder when targets are available and the row is a table row.
std::string GetTargetBuildFolder(const std::string& documentPath, const TargetState& targets, int targetRow,
                                 const std::string& compilerVersionText,
                                 const core::PlatformRules& rules = core::CurrentPlatformRules());

}  // namespace compile
