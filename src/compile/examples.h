// The example programs shipped with a language installation: its "bananas" folder holds
// one folder per group, and an example is a source file named like the folder that
// holds it, at any depth below its group. The File menu's examples submenu lists them
// with one command number each.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/platform_rules.h"

namespace compile {

inline constexpr const char* kExamplesFolderName = "bananas";
// The extension list core::ListFolder filters the walk by.
inline constexpr const char* kExampleExtensionList = ";monkey;monkey2;";

struct ExampleEntry {
    int command = 0;       // SWM_ExampleFirst + list index; 0 when past the range
    std::string group;     // the folder directly under "bananas"
    std::string path;      // full path of the source file
    std::string fileName;  // with its extension
};
using ExampleList = std::vector<ExampleEntry>;

// The installation's examples folder ("" without an installation root), with a
// trailing separator.
std::string GetExamplesFolder(std::string_view installationRoot,
                              const core::PlatformRules& rules = core::CurrentPlatformRules());

// The examples among the files found below the examples folder, given relative to it
// ("games/tetris/tetris.monkey", as a recursive relative listing gives them; folder
// entries, which end with a separator, are skipped). A file counts when its extension
// is "monkey" or "monkey2" and its name without the extension equals the name of the
// folder that holds it (both ignoring letter case); files directly in the examples
// folder belong to no group and never count. Ordered by group, then by file name, both
// ignoring letter case; groups that differ only in letter case stay apart. Each entry's
// command is SWM_ExampleFirst + its list index while that stays inside the examples'
// number range (0 after it: such an entry gets no menu item).
ExampleList ScanExamples(std::string_view examplesFolder, const std::vector<std::string>& relativeFiles,
                         const core::PlatformRules& rules = core::CurrentPlatformRules());

// The list index of a command's example, or -1.
int FindExampleByCommand(const ExampleList& list, int command);

}  // namespace compile
