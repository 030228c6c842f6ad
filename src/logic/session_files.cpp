/*
 * Turns a SessionRecord into INI-style text and reads it back with core's INI reader. Formatting
 * appends every line to one SessionWriter buffer that starts with the byte-order mark, and every
 * line ends with the platform's line end. Config comes first, then one numbered File group per tab
 * that is kept. Reading selects Config and then File1, File2 and so on until a number is missing.
 * The writer therefore numbers only the tabs it actually writes, so it leaves no gap that would
 * end the reading early.
 */
#include "logic/session_files.h"

#include "logic/base64_text.h"
#include "logic/ini_text.h"

namespace editor {
namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr std::string_view kConfigGroup = "Config";
constexpr std::string_view kFileGroupStem = "File";
constexpr std::string_view kTargetKey = "Target";
constexpr std::string_view kDebugKey = "Debug";
constexpr std::string_view kExplorerPathKey = "ExplorerPath";
constexpr std::string_view kPathKey = "Path";
constexpr std::string_view kContentsKey = "Contents";
constexpr std::string_view kActiveKey = "Active";
constexpr std::string_view kBuildKey = "Build";
constexpr std::string_view kTrueValue = "1";
constexpr std::string_view kFalseValue = "0";

bool HoldsLineBreak(std::string_view value) {
    return value.find_first_of("\r\n") != std::string_view::npos;
}

// lineEnd is a view into the PlatformRules passed to FormatSessionText, which outlives the writer
// for the whole call.
struct SessionWriter {
    std::string text;
    std::string_view lineEnd;
};

void WriteLine(SessionWriter& writer, std::string_view line) {
    writer.text.append(line);
    writer.text.append(writer.lineEnd);
}

// Only the first group has no empty line before it. The Config group passes true, and every File
// group passes false.
void WriteGroup(SessionWriter& writer, std::string_view name, bool first) {
    if (!first) WriteLine(writer, "");
    writer.text += '[';
    writer.text.append(name);
    WriteLine(writer, "]");
}

// Callers never hand a value with a line break (see FormatSessionText).
void WriteValue(SessionWriter& writer, std::string_view key, std::string_view value) {
    writer.text.append(key);
    writer.text += '=';
    WriteLine(writer, value);
}

std::string FileGroupName(std::size_t number) {
    return std::string(kFileGroupStem) + std::to_string(number);
}

}  // namespace

std::string FormatSessionText(const SessionRecord& session, const core::PlatformRules& rules) {
    SessionWriter writer{std::string(kUtf8Bom), rules.lineEnding};
    // The empty first line right after the byte-order mark, as the layout requires.
    WriteLine(writer, "");
    WriteGroup(writer, kConfigGroup, true);
    WriteValue(writer, kTargetKey, HoldsLineBreak(session.target) ? "" : session.target);
    WriteValue(writer, kDebugKey, session.debug ? kTrueValue : kFalseValue);
    WriteValue(writer, kExplorerPathKey,
               HoldsLineBreak(session.explorerPath) ? "" : core::FormatIniPath(session.explorerPath));
    // Incremented before use, so groups start at File1. With three tabs where the second has a
    // line break in its path, the written groups are File1 and File2, which keeps the numbers
    // consecutive for ParseSessionText.
    std::size_t number = 0;
    for (const SessionTab& tab : session.tabs) {
        if (HoldsLineBreak(tab.path)) continue;
        WriteGroup(writer, FileGroupName(++number), false);
        WriteValue(writer, kPathKey, core::FormatIniPath(tab.path));
        // Contents is written only for a tab without a path, and the parse below reads it back
        // only in that case.
        if (tab.path.empty()) WriteValue(writer, kContentsKey, core::EncodeBase64Text(tab.contents));
        if (tab.active) WriteValue(writer, kActiveKey, kTrueValue);
        if (tab.build) WriteValue(writer, kBuildKey, kTrueValue);
    }
    return std::move(writer.text);
}

SessionRecord ParseSessionText(std::string_view bytes) {
    const core::IniFile file = core::ParseIniText(bytes);
    core::IniReader reader = core::MakeIniReader(&file);
    SessionRecord session;
    if (core::SelectIniGroup(reader, kConfigGroup)) {
        session.hasConfig = true;
        session.target = core::ReadIniText(reader, kTargetKey);
        // The fallback is true, so a Config group without a Debug key turns debugging on.
        session.debug = core::ReadIniBool(reader, kDebugKey, true);
        session.explorerPath = core::ReadIniPath(reader, kExplorerPathKey);
    }
    for (std::size_t number = 1; core::SelectIniGroup(reader, FileGroupName(number)); ++number) {
        SessionTab tab;
        tab.path = core::ReadIniPath(reader, kPathKey);
        if (tab.path.empty()) tab.contents = core::DecodeBase64Text(core::ReadIniText(reader, kContentsKey));
        tab.active = core::ReadIniBool(reader, kActiveKey, false);
        tab.build = core::ReadIniBool(reader, kBuildKey, false);
        session.tabs.push_back(std::move(tab));
    }
    return session;
}

// A null isFile keeps only the tabs without a path, because the check short-circuits before the
// call.
std::vector<SessionTab> SelectSessionTabs(const SessionRecord& session,
                                          const std::function<bool(const std::string& path)>& isFile) {
    std::vector<SessionTab> kept;
    for (const SessionTab& tab : session.tabs) {
        if (tab.path.empty() || (isFile && isFile(tab.path))) kept.push_back(tab);
    }
    return kept;
}

}  // namespace editor
