// External tools: the tool record and list, the trigger and option tables, their text
// forms in the settings file, and the plain decisions of which tools a trigger or a
// menu command runs and when a tool vetoes its trigger. Starting a tool is the wiring's
// part; what a tool gets (arguments, folder, environment) is decided in tool_launch.h.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "logic/settings_record.h"
#include "logic/tool_triggers.h"

namespace compile {

// One tool, in the order the user gave them.
struct ExternalTool {
    std::string name;            // shown in the Tools menu and in messages
    std::string executable;      // the program as stored; it must name an existing file
    std::string parameters;      // template of the arguments, macros allowed
    std::string workingFolder;   // macros allowed; empty: see ResolveToolFolder
    std::uint32_t triggers = 0;  // bit n = trigger row n
    std::uint32_t flags = 0;     // ToolFlag bits
};
using ToolList = std::vector<ExternalTool>;

// The trigger rows (logic/tool_triggers.h); bit n of a tool's trigger mask is row n.
using core::ToolTrigger;
using enum core::ToolTrigger;
using core::kToolShortcutCount;
using core::kToolTriggerCount;

struct ToolTriggerRow {
    const char* key;   // translation key after "ExtTools."; nullptr for the shortcut rows
    const char* word;  // the settings file's word, lower case
    bool canVeto;      // a Cancel tool can stop what fired it
};
const std::array<ToolTriggerRow, kToolTriggerCount>& ToolTriggerRows();

enum ToolFlag : std::uint32_t {
    ToolHidden = 1,
    ToolWait = 2,
    ToolNoWarn = 4,
    ToolCancel = 8,
    ToolTempFile = 16,
    ToolDisabled = 32,
};
inline constexpr int kToolFlagCount = 6;

struct ToolFlagRow {
    std::uint32_t bit;
    const char* word;  // as built in ("NoWarn"); also the translation key after "ExtTools."
};
const std::array<ToolFlagRow, kToolFlagCount>& ToolFlagRows();

constexpr std::uint32_t TriggerBit(int trigger) {
    return std::uint32_t{1} << trigger;
}
// The build triggers: their BuildFile macro and TempFile source are the build file.
constexpr bool IsBuildTrigger(int trigger) {
    return trigger >= TrigBuildPre && trigger <= TrigLaunchPost;
}

// --- Text forms ---

// Blanks removed, lowered, framed by ","; a row's bit is set when ",word," occurs.
// Unknown words are ignored.
std::uint32_t ParseToolTriggers(std::string_view text);
std::uint32_t ParseToolFlags(std::string_view text);
// The set rows in row order: with display their translated names joined by ", ", else
// their words joined by ",".
std::string FormatToolTriggers(std::uint32_t mask, bool display);
// The option words of the set bits, lower case, joined by ",".
std::string FormatToolFlags(std::uint32_t mask);
// Translated texts: "ExtTools." + key, the shortcut rows "Shortcut #{NUMBER}".
std::string ToolTriggerName(int row);
std::string ToolFlagText(int row);
// The reference lines [ExtTools] carries for the reader of the file (never read back):
// every trigger word, every option word in lower case, each list joined by ", ".
std::string AllToolTriggerWords();
std::string AllToolFlagWords();

// --- Settings ---

// The settings reader hands tools over as texts; an empty executable is no tool.
ToolList LoadToolList(const std::vector<core::StoredTool>& stored);
std::vector<core::StoredTool> SaveToolList(const ToolList& list);

// The text without one double quote at each end, when it both begins and ends with one.
std::string StripQuotes(std::string_view text);

// --- Which tools run ---

// Not disabled and bound to the trigger.
bool ToolRunsOnTrigger(const ExternalTool& tool, int trigger);
// The list indices of the tools a trigger runs, in list order.
std::vector<int> SelectTriggerTools(const ToolList& list, int trigger);
// Runs the trigger's tools in list order through runTool (true: ran well). A tool with
// the Cancel option whose run fails vetoes the trigger: no further tool runs and the
// result is false. True (go on) when nothing vetoed, also when no tool runs.
bool RunTriggerTools(const ToolList& list, int trigger, const std::function<bool(int index)>& runTool);

// One item of the Tools menu.
struct ToolMenuRow {
    int index = 0;    // in ToolList
    int command = 0;  // SWM_AddonFirstM + index
    std::string name;
    std::vector<int> shortcuts;  // the tool shortcuts 1..5 it is bound to, in order
};
// The tools that are enabled and bound to the menu trigger, whose command stays inside
// the tool menu's number range.
std::vector<ToolMenuRow> MakeToolMenuRows(const ToolList& list);
// The tool a Tools menu command stands for; -1 when the command is outside the range or
// the tool is gone, disabled or no longer on the menu.
int ToolIndexForMenuCommand(const ToolList& list, int command);
// TrigShortcut1..5 for the commands SWM_Addon1..5; -1 for any other command.
int TriggerForShortcutCommand(int command);

}  // namespace compile
