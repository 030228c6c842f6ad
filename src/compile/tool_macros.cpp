/*
 * Names the tool macros, fills their values for a trigger and substitutes them into a tool's text
 * or environment. kMacroNames is indexed by the ToolMacro rows, and FindMacroRow, GetMacroToken
 * and ToolEnvironmentName all look names up through it. SetToolMacros builds one value array that
 * ExpandToolMacros and ToolEnvironment both read.
 */
#include "compile/tool_macros.h"

#include "compile/external_tools.h"
#include "compile/targets.h"
#include "core/paths.h"
#include "core/text_helpers.h"

namespace compile {

namespace {

constexpr char kTokenMark = '%';
constexpr char kFileListSeparator = ';';
constexpr char kUntitledOpen = '<';
constexpr char kUntitledClose = '>';

// Name i here belongs to ToolMacro value i; a name out of place makes its token expand to another
// macro's value.
constexpr std::array<const char*, kToolMacroCount> kMacroNames = {
    "File", "FileName", "Folder",    "FileTab", "BuildFile", "TempFile", "FileList", "Offset", "Line",
    "Word", "Window",   "Scintilla", "Program", "Version",   "Compiler", "Target",   "Config", "Trigger",
};

bool IsMacroRow(int row) {
    return row >= 0 && row < kToolMacroCount;
}

// The row whose name the text is, ignoring letter case; -1 when none.
int FindMacroRow(std::string_view name) {
    for (int row = 0; row < kToolMacroCount; ++row)
        if (core::EqualsNoCase(name, kMacroNames[row])) return row;
    return -1;
}

// Joins the tabs with ';': a saved tab gives its path, an unsaved one its tab name in angle
// brackets, e.g. "/src/a.txt;<Untitled 2>".
std::string FormatFileList(const std::vector<ToolTab>& tabs) {
    std::string list;
    for (const ToolTab& tab : tabs) {
        if (!list.empty()) list += kFileListSeparator;
        if (tab.path.empty())
            list += kUntitledOpen + tab.displayName + kUntitledClose;
        else
            list += tab.path;
    }
    return list;
}

}  // namespace

const std::array<const char*, kToolMacroCount>& ToolMacroNames() {
    return kMacroNames;
}

std::string GetMacroToken(int row) {
    if (!IsMacroRow(row)) return "";
    return kTokenMark + std::string(kMacroNames[row]) + kTokenMark;
}

std::string ToolEnvironmentName(int row) {
    if (!IsMacroRow(row)) return "";
    return std::string(kToolEnvironmentPrefix) + kMacroNames[row];
}

ToolMacroValues SetToolMacros(int trigger, const ToolContext& context, const core::PlatformRules& rules) {
    ToolMacroValues values;
    if (const ToolDocument* document = context.document) {
        values[MacroFile] = document->path;
        // An unsaved document has no path, so its tab name stands in as the file name while File
        // stays empty.
        values[MacroFileName] =
            document->path.empty() ? document->displayName : core::PathFileName(document->path, false, rules);
        values[MacroFolder] = core::PathFolder(document->path, rules);
        values[MacroFileTab] = std::to_string(document->tabPosition);
        // BuildFile is set only for build triggers; other triggers see it empty even when a build
        // file exists.
        if (IsBuildTrigger(trigger)) values[MacroBuildFile] = context.buildFile;
        values[MacroOffset] = std::to_string(document->caretOffset);
        values[MacroLine] = std::to_string(document->caretLine);
        values[MacroWord] = document->word;
        values[MacroScintilla] = std::to_string(document->editorHandle);
    }
    values[MacroFileList] = FormatFileList(context.tabs);
    values[MacroWindow] = std::to_string(context.windowHandle);
    values[MacroProgram] = context.programPath;
    values[MacroVersion] = kToolVersionValue;
    values[MacroCompiler] = context.compilerPath;
    values[MacroTarget] = context.targetName;
    values[MacroConfig] = BuildConfigName(context.debug);
    // A trigger outside the trigger rows leaves Trigger empty.
    if (trigger >= 0 && trigger < kToolTriggerCount) values[MacroTrigger] = ToolTriggerRows()[trigger].word;
    return values;
}

std::string ExpandToolMacros(std::string_view text, const ToolMacroValues& values) {
    std::string result;
    result.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t open = text.find(kTokenMark, pos);
        if (open == std::string_view::npos) break;
        result.append(text, pos, open - pos);
        // The closing mark is searched from just after the opening one, so "%%" gives an empty
        // name that matches no row.
        const std::size_t close = text.find(kTokenMark, open + 1);
        const int row =
            close == std::string_view::npos ? -1 : FindMacroRow(text.substr(open + 1, close - open - 1));
        // For "50% %File%" the first pair encloses " ", which is no name, so "50%" is kept and the
        // search resumes at the second mark, which opens %File%.
        if (row < 0) {
            // Not a token: the mark is text, and the next mark may open one.
            result += kTokenMark;
            pos = open + 1;
            continue;
        }
        result += values[row];
        pos = close + 1;
    }
    // Text after the last mark is copied unchanged, so an unclosed "%File" stays as written.
    if (pos < text.size()) result.append(text, pos, std::string_view::npos);
    return result;
}

std::vector<std::pair<std::string, std::string>> ToolEnvironment(const ToolMacroValues& values) {
    std::vector<std::pair<std::string, std::string>> environment;
    // Every macro yields a variable, empty values included, so a tool sees all names in row order.
    environment.reserve(kToolMacroCount);
    for (int row = 0; row < kToolMacroCount; ++row)
        environment.emplace_back(ToolEnvironmentName(row), values[row]);
    return environment;
}

}  // namespace compile
