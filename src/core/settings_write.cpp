// Writing the settings file: the key table in order, with the keys that are computed
// or written only under conditions, the numbered lists, [ExtTools], [Shortcuts] and
// [Theme]. The file is replaced atomically, then the backup is refreshed.
#include <algorithm>
#include <ctime>
#include <filesystem>

#include "core/custom_colors.h"
#include "core/ini_file.h"
#include "core/language_files.h"
#include "core/lifecycle.h"
#include "core/settings_file.h"
#include "core/settings_hooks.h"
#include "core/settings_location.h"
#include "core/theme_state.h"
#include "logic/colors.h"
#include "logic/external_tools.h"
#include "logic/ini_text.h"
#include "logic/settings_keys.h"
#include "logic/text_helpers.h"
#include "logic/translations.h"
#include "toolkit/dialogs.h"
#include "toolkit/file_io.h"

namespace core {
namespace {

constexpr const char* kHeaderTitle = "Vostrel Settings (Version 1.95)";
constexpr const char* kHeaderNote = "Note: Vostrel will overwrite this file each time you quit!";
constexpr const char* kDroppedSettingsKey = "Messages.SettingsNotStored";

// A slot with a save hook gives what that hook returns now; without one, the list kept in the slot
// is written unchanged.
template <typename T>
std::vector<T> SaveList(const SettingsListSlot<T>& slot) {
    return slot.save ? slot.save() : slot.kept;
}

// Appends the number to the stem: ("Color", 3) gives "Color3".
std::string Numbered(std::string_view stem, int n) {
    return std::string(stem) + std::to_string(n);
}

// False for an empty path. The error_code overload keeps a failing lookup from throwing, so such a
// path counts as missing.
bool FileExists(const std::string& path) {
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

// Numbered keys are read up to the first missing number, so an entry that cannot be
// stored is left out before it gets a number.
bool KeepStorable(IniWriter& w, std::string_view stem, std::initializer_list<std::string_view> values) {
    // One unstorable value drops the whole entry: for a tool, all six of its fields go with it.
    for (std::string_view v : values) {
        if (!IsIniStorable(v)) {
            NoteDroppedIniEntry(w, stem);
            return false;
        }
    }
    return true;
}

using TextWriter = bool (*)(IniWriter&, std::string_view, std::string_view);

// Numbers run 1, 2, 3 over the entries kept, so an unstorable entry takes no number: values {"a",
// bad, "c"} give stem1 and stem2. The first empty value ends the list. A positive limit caps how
// many are written, and 0 means no cap.
void WriteNumbered(IniWriter& w, std::string_view stem, const std::vector<std::string>& values, int limit,
                   TextWriter write) {
    int n = 0;
    for (const std::string& v : values) {
        if (v.empty()) break;
        if (limit > 0 && n >= limit) break;
        if (KeepStorable(w, stem, {v})) write(w, Numbered(stem, ++n), v);
    }
}

void WriteTexts(IniWriter& w, std::string_view stem, const std::vector<std::string>& values, int limit = 0) {
    WriteNumbered(w, stem, values, limit, WriteIniText);
}

// Lists of file and folder names, stored so that blanks at their ends survive.
void WritePaths(IniWriter& w, std::string_view stem, const std::vector<std::string>& values, int limit = 0) {
    WriteNumbered(w, stem, values, limit, WriteIniPath);
}

// The single texts that are file or folder names.
bool IsPathRow(const SettingsKey& row) {
    return row.textMember == &Settings::LastOpenPath || row.textMember == &Settings::LastSavePath ||
           row.textMember == &Settings::BrowserPath;
}

// Picks the compiler path member for the platform being written. Linux falls through to the return
// after the switch, which also covers any flavor value outside the enum.
const std::string& OwnCompilerPath(const Settings& s, const PlatformRules& rules) {
    switch (rules.flavor) {
        case PlatformFlavor::Windows:
            return s.PathWin;
        case PlatformFlavor::MacOS:
            return s.PathMac;
        case PlatformFlavor::Linux:
            break;
    }
    return s.PathLinux;
}

void WriteFilePositions(IniWriter& w, const Settings& s) {
    // Nothing is written unless at least one of the two options is on. File and ModDate are
    // written under either option, and each option decides its own keys below.
    if (!s.RememberPositions && !s.RememberFolding) return;
    int n = 0;
    for (const StoredFilePosition& e : SaveList(SettingsHooksTable().filePositions)) {
        // A file no longer on disk is skipped and takes no number, just like an unstorable entry.
        if (!FileExists(e.path) || !KeepStorable(w, "File", {e.path, e.foldAt})) continue;
        ++n;
        WriteIniPath(w, Numbered("File", n), e.path);
        WriteIniInt(w, Numbered("ModDate", n), e.modDate);
        // A top line of 1 and a cursor at 0 write no key, so a missing key stands for those
        // values.
        if (s.RememberPositions && e.topLine != 1) WriteIniInt(w, Numbered("TopLine", n), e.topLine);
        if (s.RememberPositions && e.cursor != 0) WriteIniInt(w, Numbered("Cursor", n), e.cursor);
        if (s.RememberFolding && !e.foldAt.empty()) WriteIniText(w, Numbered("FoldAt", n), e.foldAt);
    }
}

void WriteCompilers(IniWriter& w, const Settings& s, const PlatformRules& rules) {
    int n = 0;
    const std::string& current = OwnCompilerPath(s, rules);
    // Kind 0 entries are skipped. An entry that gives no targets is kept only when its path
    // matches this platform's own compiler path, ignoring case.
    for (const StoredCompiler& c : SaveList(SettingsHooksTable().compilers)) {
        if (c.kind == 0) continue;
        if (c.givesNoTargets && !EqualsNoCase(c.path, current)) continue;
        if (!KeepStorable(w, "Compiler", {c.path, c.version})) continue;
        // Path, version and kind go into one text: path P, version 12, kind 2 becomes "P|12|2".
        WriteIniText(w, Numbered("Compiler", ++n), c.path + "|" + c.version + "|" + std::to_string(c.kind));
    }
}

void WriteProjectFolders(IniWriter& w) {
    int n = 0;
    for (const std::string& folder : SaveList(SettingsHooksTable().projectFolders))
        if (!folder.empty() && KeepStorable(w, "Project", {folder}))
            WriteIniPath(w, Numbered("Project", ++n), folder);
}

void WriteRecentColors(IniWriter& w) {
    int n = 0;
    // Colors need no storable check. The first negative value ends the list, as an empty text does
    // in WriteNumbered.
    for (int color : RecentColorList()) {
        if (color < 0) break;
        WriteIniColor(w, Numbered("Color", ++n), color);
    }
}

// Most list rows use the row's key as their stem. Colors, file positions, compilers and project
// folders use fixed stems inside their own writers instead.
void WriteListRow(IniWriter& w, const SettingsKey& row, const Settings& s, const PlatformRules& rules) {
    SettingsHooks& hooks = SettingsHooksTable();
    switch (row.list) {
        case SettingsList::HelpBookmarks:
            WriteTexts(w, row.key, SaveList(hooks.helpFavorites));
            break;
        case SettingsList::RecentFiles:
            // Only the two recent lists are capped, at the row's maximum; the other lists write
            // every entry they keep.
            if (s.RememberRecent) WritePaths(w, row.key, SaveList(hooks.recentFiles), row.limits.maximum);
            break;
        case SettingsList::RecentSessions:
            if (s.RememberRecent) WritePaths(w, row.key, SaveList(hooks.recentSessions), row.limits.maximum);
            break;
        case SettingsList::RecentColors:
            WriteRecentColors(w);
            break;
        case SettingsList::FilePositions:
            WriteFilePositions(w, s);
            break;
        case SettingsList::Compilers:
            WriteCompilers(w, s, rules);
            break;
        case SettingsList::LanguageFiles:
            WriteTexts(w, row.key, LanguageFilePaths());
            break;
        case SettingsList::ProjectFolders:
            WriteProjectFolders(w);
            break;
        case SettingsList::ExpandedFolders:
            if (s.SaveExpanded) WritePaths(w, row.key, SaveList(hooks.expandedFolders));
            break;
        case SettingsList::SessionFiles:
            // The session files are passed as a list, with no save hook to ask.
            if (s.RememberFiles) WritePaths(w, row.key, hooks.sessionFiles);
            break;
        case SettingsList::None:
            break;
    }
}

// With no hook, or a hook that returns nothing, the key is left out and the member keeps its
// value. Otherwise the fraction is stored in the settings before it is written, so memory and file
// agree.
void WriteSplit(IniWriter& w, const char* key, double& member,
                const std::function<std::optional<double>()>& hook) {
    if (!hook) return;
    if (std::optional<double> fraction = hook()) {
        member = *fraction;
        WriteIniFloat(w, key, member);
    }
}

// Keys that are computed or written only under a condition.
void WriteSpecialRow(IniWriter& w, const SettingsKey& row, Settings& s) {
    SettingsHooks& hooks = SettingsHooksTable();
    const std::string_view key = row.key;
    // This branch writes the constant kSettingsVersion, not the member's value.
    if (row.intMember == &Settings::Ver) {
        WriteIniInt(w, key, kSettingsVersion);
    } else if (row.floatMember == &Settings::MainSplit) {
        WriteSplit(w, row.key, s.MainSplit, hooks.mainSplit);
    } else if (row.floatMember == &Settings::SidebarSplit) {
        WriteSplit(w, row.key, s.SidebarSplit, hooks.sidebarSplit);
    } else if (row.boolMember == &Settings::ShowToolbar) {
        // While fullscreen, the value written comes from the startup values, not from the current
        // ShowToolbar.
        WriteIniBool(w, key, s.Fullscreen ? SettingsStartup().toolbarBeforeFullscreen : s.ShowToolbar);
    } else if (row.intMember == &Settings::ScrollState) {
        // The scroll state goes with the expanded folders and is written only when they are.
        if (s.SaveExpanded) WriteIniInt(w, key, s.ScrollState);
    } else if (row.textMember == &Settings::Active) {
        // Written under RememberFiles even when empty; the main source below is also skipped when
        // it is empty.
        if (s.RememberFiles) WriteIniPath(w, key, s.Active);
    } else if (row.textMember == &Settings::MainSource) {
        if (s.RememberFiles && !s.MainSource.empty()) WriteIniPath(w, key, s.MainSource);
    }
}

void WriteTableRow(IniWriter& w, const SettingsKey& row, Settings& s, const PlatformRules& rules) {
    // Special rows return before the typed switch, so their own type is never used here.
    if (row.flags & kNotWritten) return;
    if (row.flags & kWriteSpecial) return WriteSpecialRow(w, row, s);
    switch (row.type) {
        case SettingType::Bool:
            WriteIniBool(w, row.key, s.*row.boolMember);
            break;
        case SettingType::Int:
            WriteIniInt(w, row.key, s.*row.intMember);
            break;
        case SettingType::Float:
            WriteIniFloat(w, row.key, s.*row.floatMember);
            break;
        case SettingType::Text:
            // Path rows go through WriteIniPath, so that blanks at either end of the name survive.
            if (IsPathRow(row))
                WriteIniPath(w, row.key, s.*row.textMember);
            else
                WriteIniText(w, row.key, s.*row.textMember);
            break;
        case SettingType::List:
            WriteListRow(w, row, s, rules);
            break;
    }
}

// The whole group, its Triggers and Flags lines included, is left out when no tool is kept. Each
// tool gets an empty comment line, then Tool<n>_Exe, then any non-empty fields. For example, the
// second tool kept, if it has a name, writes Tool2_Exe and Tool2_Name.
void WriteToolsGroup(IniWriter& w) {
    SettingsHooks& hooks = SettingsHooksTable();
    const std::vector<StoredTool> tools = SaveList(hooks.tools);
    if (tools.empty()) return;
    WriteIniGroup(w, "ExtTools");
    WriteIniText(w, "Triggers", compile::AllToolTriggerWords());
    WriteIniText(w, "Flags", compile::AllToolFlagWords());
    int n = 0;
    for (const StoredTool& t : tools) {
        if (!KeepStorable(w, "Tool", {t.exe, t.name, t.dir, t.params, t.triggers, t.flags})) continue;
        const std::string stem = "Tool" + std::to_string(++n) + "_";
        WriteIniComment(w, "");
        WriteIniText(w, stem + "Exe", t.exe);
        const std::pair<const char*, const std::string*> optional[] = {{"Name", &t.name},
                                                                       {"Dir", &t.dir},
                                                                       {"Params", &t.params},
                                                                       {"Triggers", &t.triggers},
                                                                       {"Flags", &t.flags}};
        for (const auto& [suffix, value] : optional)
            if (!value->empty()) WriteIniText(w, stem + suffix, *value);
    }
}

void WriteShortcutsGroup(IniWriter& w) {
    // The group header is written even when there are no shortcuts. Each shortcut's name is its
    // key as it stands, with no number.
    WriteIniGroup(w, "Shortcuts");
    for (const StoredShortcut& line : SaveList(SettingsHooksTable().shortcuts))
        WriteIniText(w, line.name, line.value);
}

// The values came from the user (a folder chosen, a file opened, a tool's fields), who
// is told which of them the file could not keep.
void ReportDroppedSettings(const std::vector<std::string>& dropped) {
    // Each key is listed once, in the order it was first dropped, one per line: {"File", "Tool",
    // "File"} gives "File\nTool". That list fills LIST in the translated warning.
    std::vector<std::string> named;
    std::string list;
    for (const std::string& key : dropped) {
        if (std::find(named.begin(), named.end(), key) != named.end()) continue;
        named.push_back(key);
        list += (list.empty() ? "" : "\n") + key;
    }
    tk::MessageBox(kProductName, TranslateWithValue("LIST", list, kDroppedSettingsKey), tk::MessageWarning);
}

std::tm LocalNow() {
    std::time_t t = std::time(nullptr);
    std::tm now{};
    // localtime_r writes into the local now rather than into a shared static buffer.
    localtime_r(&t, &now);
    return now;
}

}  // namespace

// Builds a two-digit day and a blank, then the translated month name, then the four-digit year and
// hh:mm. tm_year counts from 1900, hence the addition.
std::string FormatSettingsDate(const std::tm& now) {
    char day[8], rest[32];
    std::snprintf(day, sizeof day, "%02d ", now.tm_mday);
    std::snprintf(rest, sizeof rest, " %04d, %02d:%02d", now.tm_year + 1900, now.tm_hour, now.tm_min);
    return day + TranslateMonth(now.tm_mon) + rest;
}

std::string FormatSettingsText(const PlatformRules& rules, const std::tm& now,
                               std::vector<std::string>* dropped) {
    Settings& s = EditableSettings();
    SettingsHooks& hooks = SettingsHooksTable();
    // The beforeWrite hook runs before any row is read, so its changes to the settings reach the
    // file.
    if (hooks.beforeWrite) hooks.beforeWrite(s);
    IniWriter w = BeginIniText(rules);
    WriteIniComment(w, kHeaderTitle);
    WriteIniComment(w, FormatSettingsDate(now));
    WriteIniComment(w, "");
    WriteIniComment(w, kHeaderNote);
    WriteIniComment(w, "");
    const char* group = nullptr;
    for (const SettingsKey& row : SettingsKeyTable()) {
        // Windows-only rows are skipped before the group check, so a group made only of such rows
        // gets no header on other platforms.
        if ((row.flags & kWindowsOnly) && rules.flavor != PlatformFlavor::Windows) continue;
        // A header is written whenever a row's group text differs from the previous row's. Rows of
        // one group that are not adjacent in the table therefore get a second header.
        if (!group || std::string_view(group) != row.group) {
            group = row.group;
            WriteIniGroup(w, group);
        }
        WriteTableRow(w, row, s, rules);
    }
    WriteToolsGroup(w);
    WriteShortcutsGroup(w);
    WriteIniGroup(w, "Theme");
    WriteCurrentThemeEntries(w);
    // Runs after the text is built, so it changes only the settings in memory, not what this call
    // wrote.
    s.LexerUpdateTime = ClampToLimits(SettingsKeyOf(&Settings::LexerUpdateTime).limits, s.LexerUpdateTime);
    // A null dropped means the caller does not want the list of dropped keys.
    if (dropped) *dropped = std::move(w.dropped);
    return w.text;
}

// Returns false when the lifecycle says to skip writing or no settings folder is known. A
// non-empty path gets a file with only the header comment and the Theme group, nothing from the
// key table.
bool WriteSettings(const std::string& path, const std::string& header) {
    if (Lifecycle().skipSettingsWrite) return false;
    const PlatformRules& rules = CurrentPlatformRules();
    if (!path.empty()) {
        IniWriter w = BeginIniText(rules);
        WriteIniComment(w, header);
        WriteIniComment(w, "");
        WriteIniGroup(w, "Theme");
        WriteCurrentThemeEntries(w);
        return SaveIniFile(w, path);
    }
    // The local-settings option decides which folder GetSettingsFolder gives, so it is set before
    // the lookup.
    SetUseProgramFolder(EditableSettings().SaveLocalSettings);
    const std::string folder = GetSettingsFolder(true);
    // Before the settings were located there is no folder: never the current one.
    if (folder.empty()) return false;
    const std::string file = folder + kSettingsFileName;
    std::vector<std::string> dropped;
    // The file is replaced in one atomic write. The backup runs whether or not that write
    // succeeded, and dropped keys are reported after it.
    const bool written = tk::WriteFileAtomically(file, FormatSettingsText(rules, LocalNow(), &dropped));
    BackupSettings();
    if (!dropped.empty()) ReportDroppedSettings(dropped);
    return written;
}

}  // namespace core
