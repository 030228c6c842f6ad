// Reading the settings file: the key table gives every plain key; the rules that go
// beyond one value per key (window place, migrations, old keys, numbered lists) follow
// in the order the groups are visited.
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "core/command_line.h"
#include "core/custom_colors.h"
#include "core/ini_file.h"
#include "core/language_files.h"
#include "core/settings_file.h"
#include "core/settings_hooks.h"
#include "core/settings_location.h"
#include "core/theme_state.h"
#include "core/themes_files.h"
#include "logic/colors.h"
#include "logic/ini_text.h"
#include "logic/paths.h"
#include "logic/settings_keys.h"
#include "logic/text_helpers.h"
#include "toolkit/system_colors.h"
#include "toolkit/toolkit.h"
#include "toolkit/windows.h"

namespace core {
namespace {

// Used only when the window has no saved place: the new window gets 60% of the first display's
// width and 70% of its height, but never less than the Width and Height rows' defaults. A 1920 by
// 1080 display gives 1152 by 756.
constexpr double kNewWindowWidthShare = 0.6;
constexpr double kNewWindowHeightShare = 0.7;
// Third answer of ReadInterfaceGroup beside 1 and 0: the file holds no RememberFolding value, so
// ReadFilePositionsGroup copies RememberPositions instead.
constexpr int kFoldingUnset = 2;
constexpr const char* kEllipsis = "\xE2\x80\xA6";

// A slot with a load function gets the values at once; otherwise they wait in slot.kept, so the
// same call works whether or not a consumer has set load.
template <typename T>
void LoadList(SettingsListSlot<T>& slot, const std::vector<T>& values) {
    if (slot.load)
        slot.load(values);
    else
        slot.kept = values;
}

// Builds numbered key names, e.g. "Color" and 3 give "Color3".
std::string Numbered(std::string_view stem, int n) {
    return std::string(stem) + std::to_string(n);
}

// Key1, Key2, ... up to the first missing or empty one (at most `limit` when given).
using TextReader = std::string (*)(const IniReader&, std::string_view, const std::string&);

// The key's default is empty, so a missing key and an empty value end the list alike: with File1,
// File2 and File4 set, only two entries come back. A limit of zero or below means no bound.
std::vector<std::string> ReadNumbered(const IniReader& reader, std::string_view stem, int limit,
                                      TextReader read) {
    std::vector<std::string> values;
    for (int n = 1; limit <= 0 || n <= limit; ++n) {
        std::string value = read(reader, Numbered(stem, n), {});
        if (value.empty()) break;
        values.push_back(std::move(value));
    }
    return values;
}

std::vector<std::string> ReadNumberedTexts(const IniReader& reader, std::string_view stem, int limit = 0) {
    return ReadNumbered(reader, stem, limit, ReadIniText);
}

// Lists of file and folder names, stored so that blanks at their ends survive.
std::vector<std::string> ReadNumberedPaths(const IniReader& reader, std::string_view stem, int limit = 0) {
    return ReadNumbered(reader, stem, limit, ReadIniPath);
}

// An empty path answers false without asking the file system; the error_code overloads turn a
// failed query into false instead of an exception.
bool IsExistingFile(const std::string& path) {
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

// A size that cannot be read counts as empty, so only a readable file with at least one byte
// passes.
bool IsNonEmptyFile(const std::string& path) {
    std::error_code ec;
    if (!IsExistingFile(path)) return false;
    auto size = std::filesystem::file_size(path, ec);
    return !ec && size > 0;
}

// A number read from the file: a value outside the row's limits gives the row's default
// (a window too small to use, a log position no option shows).
int ReadIntOrDefault(const IniReader& reader, int Settings::*member) {
    // Unlike ReadIntClamped, an out-of-range value is not moved to the nearest limit but replaced
    // outright by the row's default.
    const SettingsKey& row = SettingsKeyOf(member);
    const int value = ReadIniInt(reader, row.key, row.intDefault);
    return IsWithinLimits(row.limits, value) ? value : row.intDefault;
}

// A number read from the file and moved within the row's limits (a splitter dragged
// past its end).
int ReadIntClamped(const IniReader& reader, int Settings::*member) {
    const SettingsKey& row = SettingsKeyOf(member);
    // A missing key gives the row's default, which is then clamped like any read value.
    return ClampToLimits(row.limits, ReadIniInt(reader, row.key, row.intDefault));
}

// A numbered list read up to the most entries its row keeps.
std::vector<std::string> ReadListPaths(const IniReader& reader, SettingsList list) {
    const SettingsKey& row = SettingsListOf(list);
    // The row's maximum is passed as the limit, so a maximum of zero or below reads the list
    // without bound.
    return ReadNumbered(reader, row.key, row.limits.maximum, ReadIniPath);
}

std::vector<DisplayArea> KnownDisplays() {
    // The displays hook, when set, answers instead of the toolkit; without it and before the
    // toolkit starts the list is empty, which makes ReadWindowGroup drop a display-relative place
    // and use the default size.
    SettingsHooks& hooks = SettingsHooksTable();
    if (hooks.displays) return hooks.displays();
    std::vector<DisplayArea> displays;
    if (!tk::IsToolkitStarted()) return displays;
    for (int i = 0; i < tk::CountDesktops(); ++i) {
        tk::DesktopRect r = tk::GetDesktopRect(i);
        displays.push_back({r.x, r.y, r.width, r.height});
    }
    return displays;
}

void ReadSystemColors(SettingsStartupValues& startup) {
    // Only the bits kept by kColorMask are stored.
    startup.faceColor = static_cast<int>(tk::SystemColor(tk::ColorButtonFace) & kColorMask);
    startup.contentColor = static_cast<int>(tk::SystemColor(tk::ColorWindowBackground) & kColorMask);
}

// Plain rows of the group: every row without its own reading code. A missing key keeps
// the value `s` has, which is its default (the platform's, where it has one).
void ReadPlainKeys(const IniReader& reader, const char* group, Settings& s) {
    // Rows are matched to the group case-insensitively; rows flagged kReadSpecial or kNotRead are
    // left to the group readers below. Each value read uses the field's current value as its
    // default.
    for (const SettingsKey& row : SettingsKeyTable()) {
        if (!EqualsNoCase(row.group, group) || (row.flags & (kReadSpecial | kNotRead))) continue;
        switch (row.type) {
            case SettingType::Bool:
                s.*row.boolMember = ReadIniBool(reader, row.key, s.*row.boolMember);
                break;
            case SettingType::Int:
                s.*row.intMember = ReadIniInt(reader, row.key, s.*row.intMember);
                break;
            case SettingType::Float:
                s.*row.floatMember = ReadIniFloat(reader, row.key, s.*row.floatMember);
                break;
            case SettingType::Text:
                s.*row.textMember = ReadIniText(reader, row.key, s.*row.textMember);
                break;
            // Lists have no single key; their numbered entries are read by the group readers.
            case SettingType::List:
                break;
        }
    }
}

void ReadWindowGroup(IniReader& reader, Settings& s) {
    SettingsStartupValues& startup = EditableSettingsStartup();
    SelectIniGroup(reader, "Window");
    ReadPlainKeys(reader, "Window", s);
    // Displays are asked once and serve both the display-relative position and the size of a new
    // window.
    const std::vector<DisplayArea> displays = KnownDisplays();
    s.dx = ReadIniInt(reader, "dx", 0);
    s.dy = ReadIniInt(reader, "dy", 0);
    s.Display = ReadIniInt(reader, "Display", -1);
    // A saved absolute x wins; otherwise the place is the chosen display's corner plus the dx, dy
    // offset, e.g. Display 1 at x 1920 with dx 100 gives x 2020. A Display of -1 or past the known
    // displays leaves no saved place.
    if (HasIniValue(reader, "x")) {
        s.x = ReadIniInt(reader, "x", kNoSavedPlace);
        s.y = ReadIniInt(reader, "y", kNoSavedPlace);
    } else if (s.Display >= 0 && s.Display < static_cast<int>(displays.size())) {
        s.x = displays[static_cast<std::size_t>(s.Display)].x + s.dx;
        s.y = displays[static_cast<std::size_t>(s.Display)].y + s.dy;
    } else {
        s.x = s.y = kNoSavedPlace;
    }
    // Both coordinates are dropped if either is unset, e.g. an x with no y; the window then opens
    // as new: not maximized, not on top, at the fallback size.
    if (s.x == kNoSavedPlace || s.y == kNoSavedPlace) {
        s.x = s.y = kNoSavedPlace;
        s.Maximized = false;
        s.AlwaysOnTop = false;
        const int fallbackWidth = SettingsKeyOf(&Settings::Width).intDefault;
        const int fallbackHeight = SettingsKeyOf(&Settings::Height).intDefault;
        s.Width = fallbackWidth;
        s.Height = fallbackHeight;
        if (!displays.empty()) {
            s.Width = std::max(fallbackWidth,
                               static_cast<int>(std::lround(displays[0].width * kNewWindowWidthShare)));
            s.Height = std::max(fallbackHeight,
                                static_cast<int>(std::lround(displays[0].height * kNewWindowHeightShare)));
        }
    } else {
        // With a saved place the size is read, an out-of-range width or height giving the default;
        // Maximized defaults to true here.
        s.Width = ReadIntOrDefault(reader, &Settings::Width);
        s.Height = ReadIntOrDefault(reader, &Settings::Height);
        s.Maximized = ReadIniBool(reader, "Maximized", true);
        s.AlwaysOnTop = ReadIniBool(reader, "AlwaysOnTop", false);
    }
    s.LogPosition = ReadIntOrDefault(reader, &Settings::LogPosition);
    // A stored panel of 0 leaves the last remembered panel in the startup values as it was.
    if (s.SidebarPanel != 0) startup.lastSidebarPanel = s.SidebarPanel;
    // Without a settings file there are no old splitter fractions either: a first
    // start gets the default panel sizes.
    if (!reader.file || HasIniValue(reader, "LogHeight")) {
        s.SidebarWidth = ReadIntClamped(reader, &Settings::SidebarWidth);
        s.LogHeight = ReadIntClamped(reader, &Settings::LogHeight);
    } else {
        // Older files keep the splitters as fractions of the window.
        s.MainSplit = ReadIniFloat(reader, "MainSplit", 0.67);
        s.SidebarSplit = ReadIniFloat(reader, "SidebarSplit", 0.67);
        // Example: Width 1000 and MainSplit 0.67 give split 670, so the sidebar is 670 wide on the
        // left or 330 on the right; Height 800 with SidebarSplit 0.67 gives a log height of
        // round(800 - 536) = 264. Both are then clamped to their rows' limits.
        const int split = static_cast<int>(std::lround(s.MainSplit * s.Width));
        s.SidebarWidth = s.SidebarOnLeft ? split : s.Width - split;
        s.LogHeight = static_cast<int>(std::lround(s.Height - s.SidebarSplit * s.Height));
        s.SidebarWidth = ClampToLimits(SettingsKeyOf(&Settings::SidebarWidth).limits, s.SidebarWidth);
        s.LogHeight = ClampToLimits(SettingsKeyOf(&Settings::LogHeight).limits, s.LogHeight);
    }
}

void ReadRecentGroups(IniReader& reader, Settings& s, const PlatformRules& rules) {
    SettingsHooks& hooks = SettingsHooksTable();
    SelectIniGroup(reader, "RecentFiles");
    ReadPlainKeys(reader, "RecentFiles", s);
    // RememberRecent comes from the plain keys just read; when it is off both lists are loaded
    // empty, so earlier entries are replaced rather than left in place.
    if (s.RememberRecent) {
        LoadList(hooks.recentFiles, ReadListPaths(reader, SettingsList::RecentFiles));
        LoadList(hooks.recentSessions, ReadListPaths(reader, SettingsList::RecentSessions));
    } else {
        LoadList(hooks.recentFiles, {});
        LoadList(hooks.recentSessions, {});
    }
    // Recent colours are read only in the Windows flavour.
    if (rules.flavor != PlatformFlavor::Windows) return;
    SelectIniGroup(reader, "RecentColors");
    RecentColors& colors = EditableRecentColors();
    // Colours fill slots from 0 up to the first value below zero; slots after that keep what they
    // held.
    for (int n = 1; n <= kRecentColorCount; ++n) {
        const int color = ReadIniColor(reader, Numbered("Color", n), kNoColor);
        if (color < 0) break;
        colors[static_cast<std::size_t>(n - 1)] = color;
    }
}

// Returns a reference to this platform's path field; Linux and any other flavour use PathLinux.
std::string& OwnCompilerPath(Settings& s, const PlatformRules& rules) {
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

// Splits "path|version|kind": "a.exe|1.2|3" gives path "a.exe", version "1.2", kind 3. Without a
// bar only the path is set; with one bar the rest is the version and kind keeps its default.
StoredCompiler ParseCompilerEntry(const std::string& text) {
    StoredCompiler c;
    const std::size_t first = text.find('|');
    c.path = text.substr(0, first);
    if (first == std::string::npos) return c;
    const std::size_t second = text.find('|', first + 1);
    c.version = text.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
    if (second != std::string::npos) c.kind = static_cast<int>(ParseLeadingInteger(text.substr(second + 1)));
    return c;
}

void ReadCompilerGroup(IniReader& reader, Settings& s, const PlatformRules& rules) {
    SettingsHooks& hooks = SettingsHooksTable();
    SelectIniGroup(reader, "Compiler");
    ReadPlainKeys(reader, "Compiler", s);
    const std::string& own = OwnCompilerPath(s, rules);
    // The platform's own compiler path is offered first, and only when it names a non-empty file.
    if (IsNonEmptyFile(own) && hooks.addCompiler) hooks.addCompiler(own);
    EditableSettingsStartup().rememberedTargetId = s.Target;
    if (hooks.rememberTarget) hooks.rememberTarget(s.Target);
    std::vector<StoredCompiler> asRead;
    for (const std::string& entry : ReadNumberedTexts(reader, "Compiler")) {
        StoredCompiler c = ParseCompilerEntry(entry);
        // Kind 0 entries are dropped. Kind 1 entries go straight to addCompiler when that hook is
        // set (a missing or empty file being skipped) and never reach the list; without the hook
        // they are kept like every other kind.
        if (c.kind == 0) continue;
        if (c.kind == 1 && hooks.addCompiler) {
            if (IsNonEmptyFile(c.path)) hooks.addCompiler(c.path);
            continue;
        }
        asRead.push_back(c);
    }
    LoadList(hooks.compilers, asRead);
}

void ReadLanguageGroup(IniReader& reader, Settings& s) {
    SelectIniGroup(reader, "Language");
    ReadPlainKeys(reader, "Language", s);
    s.SelectedFile = ReadIniText(reader, "SelectedFile");
    // A selected file that no longer exists is forgotten.
    if (!IsExistingFile(s.SelectedFile)) s.SelectedFile.clear();
    for (const std::string& f : ReadNumberedTexts(reader, "File")) AddLanguageFile(f);
}

// The settings go next to the program only while that folder takes a test file.
void DecideSettingsFolder(Settings& s) {
    // Portable mode forces SaveLocalSettings on even before the location is known. Once located,
    // the program folder is tested and, if it refuses a test file, SaveLocalSettings is turned
    // off; SetUseProgramFolder gets the final answer.
    if (IsPortable()) s.SaveLocalSettings = true;
    if (SettingsLocation().userFolder.empty()) return;  // not located: nothing to decide
    if (s.SaveLocalSettings && !IsProgramFolderWritable()) s.SaveLocalSettings = false;
    SetUseProgramFolder(s.SaveLocalSettings);
}

int ReadInterfaceGroup(IniReader& reader, Settings& s) {
    SelectIniGroup(reader, "Interface");
    ReadPlainKeys(reader, "Interface", s);
    // Runs after the plain keys so SaveLocalSettings holds the file's value.
    DecideSettingsFolder(s);
    EditableSettingsStartup().toolbarBeforeFullscreen = s.ShowToolbar;
    // ShowToolbar is recorded as toolbarBeforeFullscreen first, and Fullscreen always starts off
    // whatever the file says.
    s.Fullscreen = false;
    // Files written before kRegionsCategoryVersion get the regions category added; Ver comes from
    // the Version group, read before this one.
    if (s.Ver < kRegionsCategoryVersion) s.TreeCategories |= kTreeCategoryRegions;
    // An old single SidebarFontName sets both the outline and explorer fonts and wins over their
    // own keys.
    if (HasIniValue(reader, "SidebarFontName")) {
        s.OutlineFontName = s.ExplorerFontName = ReadIniText(reader, "SidebarFontName");
        s.OutlineFontSize = s.ExplorerFontSize = ReadIniInt(reader, "SidebarFontSize", 0);
    } else {
        s.OutlineFontName = ReadIniText(reader, "OutlineFontName");
        s.OutlineFontSize = ReadIniInt(reader, "OutlineFontSize", 0);
        s.ExplorerFontName = ReadIniText(reader, "ExplorerFontName");
        s.ExplorerFontSize = ReadIniInt(reader, "ExplorerFontSize", 0);
    }
    // Without their own keys the projects font copies the explorer font just set, and the output
    // font copies the log font.
    if (HasIniKey(reader, "ProjectsFontName")) {
        s.ProjectsFontName = ReadIniText(reader, "ProjectsFontName");
        s.ProjectsFontSize = ReadIniInt(reader, "ProjectsFontSize", 0);
    } else {
        s.ProjectsFontName = s.ExplorerFontName;
        s.ProjectsFontSize = s.ExplorerFontSize;
    }
    if (HasIniKey(reader, "OutputFontName")) {
        s.OutputFontName = ReadIniText(reader, "OutputFontName");
        s.OutputFontSize = ReadIniInt(reader, "OutputFontSize", 0);
    } else {
        s.OutputFontName = s.LogFontName;
        s.OutputFontSize = s.LogFontSize;
    }
    // The extensions read from the plain keys are rewritten to their normal list here.
    NormalizeSourceExtensions();
    // Returns 1 or 0 for a stored RememberFolding value and kFoldingUnset otherwise, since the
    // fallback depends on RememberPositions from the FilePositions group read later.
    if (HasIniValue(reader, "RememberFolding")) return ReadIniBool(reader, "RememberFolding", true) ? 1 : 0;
    return kFoldingUnset;
}

void ReadProjectsGroup(IniReader& reader, Settings& s) {
    SettingsHooks& hooks = SettingsHooksTable();
    SelectIniGroup(reader, "Projects");
    ReadPlainKeys(reader, "Projects", s);
    LoadList(hooks.projectFolders, ReadNumberedPaths(reader, "Project"));
    // Expanded folders are loaded only when SaveExpanded is on; otherwise an empty list replaces
    // any earlier one.
    LoadList(hooks.expandedFolders,
             s.SaveExpanded ? ReadNumberedPaths(reader, "Expand") : std::vector<std::string>{});
}

void ReadSessionGroup(IniReader& reader, Settings& s) {
    SettingsHooks& hooks = SettingsHooksTable();
    SelectIniGroup(reader, "Session");
    ReadPlainKeys(reader, "Session", s);
    // The dialog folders keep the values preserved by ReadSettingsFrom when their keys are
    // missing; the browser folder defaults to the home folder with a trailing backslash.
    s.LastOpenPath = ReadIniPath(reader, "LastOpenPath", s.LastOpenPath);
    s.LastSavePath = ReadIniPath(reader, "LastSavePath", s.LastSavePath);
    s.BrowserPath = ReadIniPath(reader, "BrowserPath", EnsureTrailingBackslash(GetHomeFolder()));
    // Session files are appended to startupFiles, cleared at the start of a full read, and also
    // given to sessionFiles; with RememberFiles off the files, active file and main source are all
    // cleared.
    if (s.RememberFiles) {
        std::vector<std::string> files = ReadNumberedPaths(reader, "File");
        auto& startup = EditableSettingsStartup().startupFiles;
        startup.insert(startup.end(), files.begin(), files.end());
        hooks.sessionFiles = files;
        s.Active = ReadIniPath(reader, "Active");
        s.MainSource = ReadIniPath(reader, "MainSource");
    } else {
        hooks.sessionFiles.clear();
        s.Active.clear();
        s.MainSource.clear();
    }
}

void ReadFilePositionsGroup(IniReader& reader, Settings& s, int rememberFolding) {
    SelectIniGroup(reader, "FilePositions");
    ReadPlainKeys(reader, "FilePositions", s);
    // An unset folding choice follows RememberPositions, which the plain keys of this group have
    // just read.
    s.RememberFolding = rememberFolding == kFoldingUnset ? s.RememberPositions : rememberFolding != 0;
    std::vector<StoredFilePosition> entries;
    // The loop has no bound of its own: only an empty File<n> ends it. TopLine defaults to 1, the
    // cursor and modification date to 0.
    for (int n = 1;; ++n) {
        StoredFilePosition e;
        e.path = ReadIniPath(reader, Numbered("File", n));
        if (e.path.empty()) break;
        if (!IsExistingFile(e.path)) continue;  // a deleted file drops out without ending the list
        e.modDate = ReadIniInt64(reader, Numbered("ModDate", n), 0);
        e.topLine = ReadIniInt(reader, Numbered("TopLine", n), 1);
        e.cursor = ReadIniInt(reader, Numbered("Cursor", n), 0);
        e.foldAt = ReadIniText(reader, Numbered("FoldAt", n));
        entries.push_back(std::move(e));
    }
    LoadList(SettingsHooksTable().filePositions, entries);
}

void ReadToolsGroup(IniReader& reader) {
    std::vector<StoredTool> tools;
    if (SelectIniGroup(reader, "ExtTools")) {
        // Tools are numbered Tool1_, Tool2_ and so on and end at the first number without an Exe
        // key; an Exe that is blank after trimming skips that tool but not the ones after it.
        // Every field is trimmed, and without an ExtTools group an empty list is loaded.
        for (int n = 1;; ++n) {
            const std::string stem = "Tool" + std::to_string(n) + "_";
            if (!HasIniKey(reader, stem + "Exe")) break;
            StoredTool t;
            t.exe = std::string(TrimBlanks(ReadIniText(reader, stem + "Exe")));
            if (t.exe.empty()) continue;
            t.name = std::string(TrimBlanks(ReadIniText(reader, stem + "Name")));
            t.dir = std::string(TrimBlanks(ReadIniText(reader, stem + "Dir")));
            t.params = std::string(TrimBlanks(ReadIniText(reader, stem + "Params")));
            t.triggers = std::string(TrimBlanks(ReadIniText(reader, stem + "Triggers")));
            t.flags = std::string(TrimBlanks(ReadIniText(reader, stem + "Flags")));
            tools.push_back(std::move(t));
        }
    }
    LoadList(SettingsHooksTable().tools, tools);
}

void ReadShortcutsGroup(IniReader& reader) {
    std::vector<StoredShortcut> lines;
    // Every key of the group is taken in its stored order, the name as written and the value
    // trimmed; a missing group loads an empty list.
    if (SelectIniGroup(reader, "Shortcuts"))
        for (const IniKeyValue& kv : reader.group->keys)
            lines.push_back({kv.name, std::string(TrimBlanks(kv.value))});
    LoadList(SettingsHooksTable().shortcuts, lines);
}

void TakeCommandLineFiles(Settings& s) {
    SettingsStartupValues& startup = EditableSettingsStartup();
    startup.commandLineFiles = CollectCommandLineFiles(ProgramArgs());
    // Command-line files are added after the session files; the last one becomes the active file,
    // and any of them clears the main source. With none, Active keeps the session's value.
    for (const std::string& f : startup.commandLineFiles) {
        startup.startupFiles.push_back(f);
        s.Active = f;
        s.MainSource.clear();
    }
}

void ReadThemeGroup(IniReader& reader, bool full) {
    // A full read always reads theme entries, even without a Theme group; a theme-only read does
    // so only when the group exists. The styling hook runs only after entries were read.
    if (SelectIniGroup(reader, "Theme") || full) {
        ReadThemeEntries(reader);
        if (ThemeHooksTable().updateIdentifierStyling) ThemeHooksTable().updateIdentifierStyling();
    }
}

}  // namespace

// A null file is allowed and leaves every key at its default. A partial read touches only the
// theme.
void ReadSettingsFrom(const IniFile* file, bool full, const PlatformRules& rules) {
    IniReader reader = MakeIniReader(file);
    if (!full) {
        ReadThemeGroup(reader, false);
        return;
    }
    Settings& s = EditableSettings();
    SettingsStartupValues& startup = EditableSettingsStartup();
    SettingsHooks& hooks = SettingsHooksTable();
    // Cleared here because the session and command-line readers append to it.
    startup.startupFiles.clear();
    // Every key starts from its default; the two dialog folders default to their current values.
    const std::string lastOpen = s.LastOpenPath, lastSave = s.LastSavePath;
    ApplySettingsDefaults(s, rules);
    s.LastOpenPath = lastOpen;
    s.LastSavePath = lastSave;

    // The groups are read in a fixed order: Version supplies Ver for the interface migration, the
    // recent and session readers need their RememberRecent and RememberFiles keys first, Interface
    // hands the folding choice to FilePositions, and command-line files come after the session so
    // they decide Active.
    SelectIniGroup(reader, "Version");
    ReadPlainKeys(reader, "Version", s);
    ReadWindowGroup(reader, s);
    SelectIniGroup(reader, "HelpWindow");
    ReadPlainKeys(reader, "HelpWindow", s);
    LoadList(hooks.helpFavorites, ReadNumberedTexts(reader, "Bookmark"));
    ReadRecentGroups(reader, s, rules);
    ReadCompilerGroup(reader, s, rules);
    ReadLanguageGroup(reader, s);
    const int rememberFolding = ReadInterfaceGroup(reader, s);
    ReadProjectsGroup(reader, s);
    ReadSessionGroup(reader, s);
    ReadFilePositionsGroup(reader, s, rememberFolding);
    ReadToolsGroup(reader);
    ReadShortcutsGroup(reader);
    ReadSystemColors(startup);
    TakeCommandLineFiles(s);
    ReadThemeGroup(reader, true);

    startup.singleInstanceAtStart = s.SingleInstance;
    startup.ellipsisText = kEllipsis;
    if (hooks.enableClipboardHistory) hooks.enableClipboardHistory(s.ClipboardHistory);
}

bool ReadSettings(const std::string& path, bool full) {
    std::string filePath = path;
    // An empty path means the usual file: it is located with useProgramFolder and appDataFirst
    // both false, the backup is kept or restored before reading, and only a full read records the
    // path.
    if (path.empty()) {
        LocateSettings(kProductName, kSettingsFileName, kCompanyName, false, false);
        BackupSettings();
        filePath = GetSettingsFolder(false) + kSettingsFileName;
        if (full) EditableSettingsStartup().settingsFilePath = filePath;
    }
    std::optional<IniFile> file = ReadIniFile(filePath);
    ReadSettingsFrom(file ? &*file : nullptr, full, CurrentPlatformRules());
    // Tells whether a file was read; without one the defaults were still applied.
    return file.has_value();
}

// Lower-cases, turns separators into spaces, collapses runs of spaces and puts any missing
// required name in front. "CPP;*.H" becomes " cpp h ", then " monkey monkey2 cxs wx cpp h ", and
// the list "monkey, monkey2, cxs, wx, cpp, h". Duplicates are kept.
std::string NormalizeSourceExtensionsText(std::string_view extensions, std::string* set) {
    std::string t = " " + ToLowerText(extensions) + " ";
    for (char& c : t)
        if (c == ',' || c == '*' || c == '.' || c == ';' || c == '|' || c == '\t') c = ' ';
    for (std::size_t pos; (pos = t.find("  ")) != std::string::npos;) t.erase(pos, 1);
    for (const char* name : {"wx", "cxs", "monkey2", "monkey"})
        if (t.find(" " + std::string(name) + " ") == std::string::npos) t = " " + std::string(name) + t;
    // The space-padded form goes to set when given, so a whole name can be found by searching for
    // it between spaces, as the check above does.
    if (set) *set = t;
    std::string list;
    std::size_t start = 0;
    // Splitting on single spaces skips the empty pieces at both padded ends, so the list never
    // starts or ends with a comma.
    while (start < t.size()) {
        std::size_t end = t.find(' ', start);
        if (end == std::string::npos) end = t.size();
        if (end > start) {
            if (!list.empty()) list += ", ";
            list += t.substr(start, end - start);
        }
        start = end + 1;
    }
    return list;
}

void NormalizeSourceExtensions() {
    // Stores both the comma list in the settings and the space-padded set in the startup values.
    Settings& s = EditableSettings();
    s.SourceExtensions =
        NormalizeSourceExtensionsText(s.SourceExtensions, &EditableSettingsStartup().sourceExtensionSet);
}

}  // namespace core
