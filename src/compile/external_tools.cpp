/*
 * Converts external-tool settings between stored text and bit masks, and answers which tools run
 * on which trigger. Trigger and flag words are looked up in two row tables: parsing frames the
 * text so only whole comma-separated words match, and formatting walks the same tables back into
 * storage words or translated display names. Loading trims every field and drops tools without an
 * executable. Running, menu rows and menu-command lookup all test through ToolRunsOnTrigger, so a
 * Disabled tool is skipped in each of them.
 */
#include "compile/external_tools.h"

#include "core/command_ranges.h"
#include "core/ids.h"
#include "core/text_helpers.h"
#include "core/translations.h"

namespace compile {

namespace {

constexpr const char* kTranslationGroup = "ExtTools.";
constexpr const char* kShortcutNameKey = "ExtTools.Shortcut";
constexpr const char* kShortcutNumberPlaceholder = "NUMBER";
constexpr const char* kReferenceSeparator = ", ";

// TriggerForShortcutCommand maps a shortcut command to a trigger by its offset, so the command
// range must hold exactly one number per shortcut trigger.
static_assert(core::SWM_AddonLastSC - core::SWM_AddonFirstSC + 1 == kToolShortcutCount);

// A row's index is the trigger number given to TriggerBit and compared with TrigShortcut1 and
// TrigMenu, so the rows must stay in this order. Rows without a key get a numbered shortcut name
// in ToolTriggerName.
constexpr std::array<ToolTriggerRow, kToolTriggerCount> kTriggerRows = {{
    {"TrigNew", "new", false},
    {"TrigOpen", "open", false},
    {"TrigSavePre", "pre-save", true},
    {"TrigSavePost", "save", false},
    {"TrigClosePre", "pre-close", true},
    {"TrigClosePost", "close", false},
    {"TrigBuildPre", "pre-build", true},
    {"TrigBuildPost", "build", false},
    {"TrigLaunchPre", "pre-launch", true},
    {"TrigLaunchPost", "launch", false},
    {"TrigStartup", "startup", true},
    {"TrigQuit", "quit", true},
    {"TrigMenu", "menu", false},
    {nullptr, "shortcut1", false},
    {nullptr, "shortcut2", false},
    {nullptr, "shortcut3", false},
    {nullptr, "shortcut4", false},
    {nullptr, "shortcut5", false},
}};

// The word is both the stored word, lowered when saved, and the suffix of the translation key.
constexpr std::array<ToolFlagRow, kToolFlagCount> kFlagRows = {{
    {ToolHidden, "Hidden"},
    {ToolWait, "Wait"},
    {ToolNoWarn, "NoWarn"},
    {ToolCancel, "Cancel"},
    {ToolTempFile, "TempFile"},
    {ToolDisabled, "Disabled"},
}};

// ",word,word," in lower case, without blanks: each word is then found as ",word,".
std::string FrameWordList(std::string_view text) {
    std::string compact;
    for (char c : text)
        if (c != ' ' && c != '\t') compact.push_back(c);
    // " Pre-Save , open" becomes ",pre-save,open,". Framing keeps "save" from matching inside
    // "pre-save".
    return "," + core::ToLowerText(compact) + ",";
}

bool ContainsWord(const std::string& framed, std::string_view word) {
    // The word is lowered too, so the stored text may use any letter case.
    return framed.find("," + core::ToLowerText(word) + ",") != std::string::npos;
}

void AppendJoined(std::string& text, std::string_view part, std::string_view separator) {
    // The separator goes only between parts, never before the first.
    if (!text.empty()) text += separator;
    text += part;
}

}  // namespace

const std::array<ToolTriggerRow, kToolTriggerCount>& ToolTriggerRows() {
    return kTriggerRows;
}
const std::array<ToolFlagRow, kToolFlagCount>& ToolFlagRows() {
    return kFlagRows;
}

// Unknown words are ignored, a repeated word sets its bit once, and empty text gives 0.
std::uint32_t ParseToolTriggers(std::string_view text) {
    const std::string framed = FrameWordList(text);
    std::uint32_t mask = 0;
    for (int row = 0; row < kToolTriggerCount; ++row)
        if (ContainsWord(framed, kTriggerRows[row].word)) mask |= TriggerBit(row);
    return mask;
}

std::uint32_t ParseToolFlags(std::string_view text) {
    const std::string framed = FrameWordList(text);
    std::uint32_t mask = 0;
    for (const ToolFlagRow& row : kFlagRows)
        if (ContainsWord(framed, row.word)) mask |= row.bit;
    return mask;
}

std::string ToolTriggerName(int row) {
    if (row < 0 || row >= kToolTriggerCount) return "";
    if (!kTriggerRows[row].key) {
        // The shortcut rows share one translated text with their number filled in: row
        // TrigShortcut1 gives 1, and the last row gives kToolShortcutCount.
        const int number = row - TrigShortcut1 + 1;
        return core::TranslateWithValue(kShortcutNumberPlaceholder, std::to_string(number), kShortcutNameKey);
    }
    // For example, the key "ExtTools.TrigNew".
    return core::Translate(std::string(kTranslationGroup) + kTriggerRows[row].key);
}

std::string ToolFlagText(int row) {
    if (row < 0 || row >= kToolFlagCount) return "";
    // The key uses the flag word as written, for example "ExtTools.Hidden".
    return core::Translate(std::string(kTranslationGroup) + kFlagRows[row].word);
}

// With display, the translated names are joined by ", " for the user. Without it, the storage
// words are joined by ",", which ParseToolTriggers reads back; the new and save rows give
// "new,save".
std::string FormatToolTriggers(std::uint32_t mask, bool display) {
    std::string text;
    for (int row = 0; row < kToolTriggerCount; ++row) {
        if (!(mask & TriggerBit(row))) continue;
        if (display)
            AppendJoined(text, ToolTriggerName(row), kReferenceSeparator);
        else
            AppendJoined(text, kTriggerRows[row].word, ",");
    }
    return text;
}

std::string FormatToolFlags(std::uint32_t mask) {
    std::string text;
    for (const ToolFlagRow& row : kFlagRows)
        if (mask & row.bit) AppendJoined(text, core::ToLowerText(row.word), ",");
    return text;
}

std::string AllToolTriggerWords() {
    std::string text;
    // A reference list of every accepted trigger word, joined by ", ".
    for (const ToolTriggerRow& row : kTriggerRows) AppendJoined(text, row.word, kReferenceSeparator);
    return text;
}

std::string AllToolFlagWords() {
    std::string text;
    for (const ToolFlagRow& row : kFlagRows)
        AppendJoined(text, core::ToLowerText(row.word), kReferenceSeparator);
    return text;
}

ToolList LoadToolList(const std::vector<core::StoredTool>& stored) {
    ToolList list;
    for (const core::StoredTool& entry : stored) {
        ExternalTool tool;
        tool.executable = std::string(core::TrimBlanks(entry.exe));
        // A tool with a blank executable is dropped, so saving right after loading can write fewer
        // tools than were stored.
        if (tool.executable.empty()) continue;
        tool.name = std::string(core::TrimBlanks(entry.name));
        tool.workingFolder = std::string(core::TrimBlanks(entry.dir));
        tool.parameters = std::string(core::TrimBlanks(entry.params));
        tool.triggers = ParseToolTriggers(entry.triggers);
        tool.flags = ParseToolFlags(entry.flags);
        list.push_back(std::move(tool));
    }
    return list;
}

std::vector<core::StoredTool> SaveToolList(const ToolList& list) {
    std::vector<core::StoredTool> stored;
    stored.reserve(list.size());
    for (const ExternalTool& tool : list)
        stored.push_back({tool.executable, tool.name, tool.workingFolder, tool.parameters,
                          FormatToolTriggers(tool.triggers, false), FormatToolFlags(tool.flags)});
    return stored;
}

std::string StripQuotes(std::string_view text) {
    // Only a pair of quotes at both ends is removed: "\"a b\"" gives a b, while a lone '"' stays
    // as it is.
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
        return std::string(text.substr(1, text.size() - 2));
    return std::string(text);
}

bool ToolRunsOnTrigger(const ExternalTool& tool, int trigger) {
    if (trigger < 0 || trigger >= kToolTriggerCount) return false;
    // An out-of-range trigger is never matched, and a Disabled tool never runs on any trigger.
    return !(tool.flags & ToolDisabled) && (tool.triggers & TriggerBit(trigger));
}

std::vector<int> SelectTriggerTools(const ToolList& list, int trigger) {
    std::vector<int> indices;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (ToolRunsOnTrigger(list[i], trigger)) indices.push_back(static_cast<int>(i));
    return indices;
}

// Tools run in list order. A failed run stops the rest and returns false only when that tool has
// the Cancel flag. A missing runTool counts every run as a success.
bool RunTriggerTools(const ToolList& list, int trigger, const std::function<bool(int index)>& runTool) {
    for (int index : SelectTriggerTools(list, trigger)) {
        const bool ranWell = runTool ? runTool(index) : true;
        if (!ranWell && (list[index].flags & ToolCancel)) return false;
    }
    return true;
}

std::vector<ToolMenuRow> MakeToolMenuRows(const ToolList& list) {
    std::vector<ToolMenuRow> rows;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const int command = core::kToolMenuFirst + static_cast<int>(i);
        // Commands only grow with the index, so every later tool is past the range too.
        if (command > core::kToolMenuLast) break;  // never into the numbers of the next family
        const ExternalTool& tool = list[i];
        if (!ToolRunsOnTrigger(tool, TrigMenu)) continue;
        // The row keeps the tool's list index for ToolIndexForMenuCommand. Its shortcuts are
        // numbered 1 to kToolShortcutCount.
        ToolMenuRow row{static_cast<int>(i), command, tool.name, {}};
        for (int n = 1; n <= kToolShortcutCount; ++n)
            if (tool.triggers & TriggerBit(TrigShortcut1 + n - 1)) row.shortcuts.push_back(n);
        rows.push_back(std::move(row));
    }
    return rows;
}

int ToolIndexForMenuCommand(const ToolList& list, int command) {
    if (command < core::kToolMenuFirst || command > core::kToolMenuLast) return -1;
    const std::size_t index = static_cast<std::size_t>(command - core::kToolMenuFirst);
    // A command whose tool is not a menu tool gives -1, so the lookup agrees with
    // MakeToolMenuRows.
    if (index >= list.size() || !ToolRunsOnTrigger(list[index], TrigMenu)) return -1;
    return static_cast<int>(index);
}

int TriggerForShortcutCommand(int command) {
    if (command < core::SWM_AddonFirstSC || command > core::SWM_AddonLastSC) return -1;
    // For example, SWM_AddonFirstSC + 2 gives TrigShortcut1 + 2, the "shortcut3" row.
    return TrigShortcut1 + (command - core::SWM_AddonFirstSC);
}

}  // namespace compile
