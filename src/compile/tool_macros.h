// The macros of external tools: their names and tokens ("%File%"), the values a trigger
// gives them, their replacement inside one text, and the environment variables a tool
// gets. The values are a record handed to each run, never the program's own
// environment: a tool's variables go into that tool's child process only.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/platform_rules.h"

namespace compile {

enum ToolMacro : int {
    MacroFile = 0,
    MacroFileName,
    MacroFolder,
    MacroFileTab,
    MacroBuildFile,
    MacroTempFile,
    MacroFileList,
    MacroOffset,
    MacroLine,
    MacroWord,
    MacroWindow,
    MacroScintilla,
    MacroProgram,
    MacroVersion,
    MacroCompiler,
    MacroTarget,
    MacroConfig,
    MacroTrigger,
};
inline constexpr int kToolMacroCount = 18;
static_assert(MacroTrigger + 1 == kToolMacroCount);

// Every macro is also an environment variable of this prefix + its name.
inline constexpr const char* kToolEnvironmentPrefix = "Vostrel_";
// The Version macro's value: the program's version number.
inline constexpr const char* kToolVersionValue = "1.95";

// The macro names in row order ("File", "FileName", ...).
const std::array<const char*, kToolMacroCount>& ToolMacroNames();
// "%" + name + "%"; "" outside the rows.
std::string GetMacroToken(int row);
// kToolEnvironmentPrefix + name; "" outside the rows.
std::string ToolEnvironmentName(int row);

using ToolMacroValues = std::array<std::string, kToolMacroCount>;

// The document a trigger is about (D).
struct ToolDocument {
    std::string path;                // "" for a document never saved
    std::string displayName;         // its tab's name
    int tabPosition = 0;             // counted from 1
    std::int64_t caretOffset = 0;    // byte position in its editor, from 0
    int caretLine = 0;               // from 1
    std::string word;                // the word at the caret
    std::uint64_t editorHandle = 0;  // the editing component's native handle
};

// One tab of the tab bar, for the FileList macro.
struct ToolTab {
    std::string path;  // "" for a document never saved
    std::string displayName;
};

// What the program knows when a trigger fires.
struct ToolContext {
    const ToolDocument* document = nullptr;  // none: start-up, quit, no document open
    std::vector<ToolTab> tabs;               // every tab, in tab order
    std::string buildFile;                   // the build job's build file
    std::uint64_t windowHandle = 0;          // the main window's native handle
    std::string programPath;
    std::string compilerPath;
    std::string targetName;  // reported name of the selected target, "" when none
    bool debug = false;      // the Debug box
};

// The values for a trigger, as the macro table describes them. TempFile stays empty:
// the run of a tool with that option fills it (tool_launch.h).
ToolMacroValues SetToolMacros(int trigger, const ToolContext& context,
                              const core::PlatformRules& rules = core::CurrentPlatformRules());

// Every macro token in the text (names matched ignoring letter case) replaced by its
// value in one pass from left to right: a value is pasted as it is and never searched
// for tokens again, so a file named "%File%.txt" stays that name.
std::string ExpandToolMacros(std::string_view text, const ToolMacroValues& values);

// The variables a tool's own environment gets: one per macro, in row order.
std::vector<std::pair<std::string, std::string>> ToolEnvironment(const ToolMacroValues& values);

}  // namespace compile
