// Theme files (export and import) and switching between the light and dark theme.
#include "core/themes_files.h"

#include <filesystem>

#include "core/ini_file.h"
#include "core/lifecycle.h"
#include "core/settings.h"
#include "core/theme_state.h"
#include "logic/colors.h"
#include "logic/ini_text.h"
#include "logic/paths.h"
#include "logic/themes.h"
#include "logic/translations.h"
#include "toolkit/dialogs.h"

namespace core {
namespace {

constexpr const char* kMessageTitle = "Vostrel";
constexpr const char* kThemeComment = "Vostrel Theme";
constexpr const char* kThemeGroup = "Theme";
constexpr const char* kThemeFilterKey = "Filters.StyleThemes";
// Inside a list placeholder, line feeds stand as U+0011 while the message's variant is picked.
constexpr char kListLineMark = '\x11';

std::string CurrentFolder() {
    std::error_code ec;
    // The error_code overload gives "" instead of throwing when the current folder cannot be
    // found; otherwise the folder gets a trailing backslash as a requester's starting path.
    const auto folder = std::filesystem::current_path(ec);
    return ec ? std::string() : EnsureTrailingBackslash(folder.string());
}

// "Name|*.a|Other|*.*" as pattern pairs.
std::vector<tk::FilePattern> ThemePatterns() {
    const std::string filter = TranslateFilter(kThemeFilterKey);
    std::vector<std::string> parts;
    std::size_t start = 0;
    // The <= keeps the part after the last bar, so "Name|*.a|Other|*.*" splits into four parts and
    // an empty filter into one empty part.
    while (start <= filter.size()) {
        std::size_t bar = filter.find('|', start);
        if (bar == std::string::npos) bar = filter.size();
        parts.push_back(filter.substr(start, bar - start));
        start = bar + 1;
    }
    std::vector<tk::FilePattern> patterns;
    // Parts are paired in order, so four parts give two patterns and an odd last part is dropped.
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) patterns.push_back({parts[i], parts[i + 1]});
    return patterns;
}

void WarnNotLoaded(const std::string& path) {
    constexpr const char* kKey = "Messages.FilesNotLoaded";
    // The path follows the line mark, so once the variant is picked it starts on a line of its
    // own.
    const std::string list = std::string(1, kListLineMark) + path;
    std::string text = TranslateVariantWithValues(kKey, 0, {{"LIST", list}});
    // With no translation the key itself is shown.
    if (text.empty()) text = kKey;
    for (char& c : text)
        if (c == kListLineMark) c = '\n';
    tk::MessageBox(kMessageTitle, text, tk::MessageWarning);
}

// The table's unsaved flag and the settings window's copy are cleared; the look follows the table.
void ApplyThemeTable() {
    const ThemeHooks& hooks = ThemeHooksTable();
    // The flag is cleared before the hooks run; each hook is skipped when unset.
    EditableThemes().unsavedColors = false;
    if (hooks.clearWindowUnsaved) hooks.clearWindowUnsaved();
    if (hooks.updateIdentifierStyling) hooks.updateIdentifierStyling();
    if (hooks.applyAppearance) hooks.applyAppearance();
}

// The rows as the table holds them, or (fromWindow) as the settings window shows them.
ThemeValues ThemeValuesToWrite(bool fromWindow) {
    ThemeValues values = CurrentThemeValues();
    const ThemeHooks& hooks = ThemeHooksTable();
    // Without fromWindow, or with no window hook set, the table's values are written as they
    // stand.
    if (!fromWindow || !hooks.readWindowRow) return values;
    for (int i = 0; i < kThemeRowCount; ++i) {
        ThemeRowValue& v = values[static_cast<std::size_t>(i)];
        hooks.readWindowRow(i, v.color, v.style);
        // Masking with the row's allowed styles keeps a style the row does not take out of the
        // file.
        v.style &= ThemeRowDefinitions()[static_cast<std::size_t>(i)].allowedStyles;
    }
    return values;
}

// The settings window's colour page shows the rows (with the styles each row allows).
void ShowThemeValuesInWindow(const ThemeValues& values) {
    const ThemeHooks& hooks = ThemeHooksTable();
    if (!hooks.showWindowRow) return;
    for (int i = 0; i < kThemeRowCount; ++i) {
        const ThemeRowValue& v = values[static_cast<std::size_t>(i)];
        hooks.showWindowRow(i, v.color,
                            v.style & ThemeRowDefinitions()[static_cast<std::size_t>(i)].allowedStyles);
    }
}

void UseBuiltinTheme(bool dark) {
    constexpr int kInvert = 0xFFFFFF;
    for (int i = 0; i < kThemeRowCount; ++i) {
        ThemeEntry& e = EditableThemes().table[static_cast<std::size_t>(i)];
        const bool keepsColor = i == ThemeOutlineHighlight || i == ThemeToolbarHighlight;
        // XOR with 0xFFFFFF flips the low 24 bits of the default, e.g. 0x202020 becomes 0xDFDFDF;
        // the two highlight rows keep their default in both themes, and light restores every
        // default.
        e.color = (dark && !keepsColor) ? (e.defaultColor ^ kInvert) : e.defaultColor;
    }
    ApplyThemeTable();
}

bool IsNonEmptyFile(const std::string& path) {
    std::error_code ec;
    // On error file_size returns the largest value, which passes the > 0 test, so the final !ec is
    // what rejects it.
    return !path.empty() && std::filesystem::is_regular_file(path, ec) &&
           std::filesystem::file_size(path, ec) > 0 && !ec;
}

void UseThemeFile(bool dark) {
    Settings& s = EditableSettings();
    std::string& stored = dark ? s.DarkTheme : s.LightTheme;
    std::string path = stored;
    // A stored path that is empty or names no non-empty file makes the user pick one, starting in
    // the current folder when nothing is stored, else at the stored file's name.
    if (!IsNonEmptyFile(path)) {
        const std::string initial = path.empty() ? CurrentFolder() : PathFileName(path);
        auto chosen = tk::RequestOpenFiles(
            Translate(dark ? "Preferences.ChooseDark" : "Preferences.ChooseLight"), initial, ThemePatterns(),
            EditableThemes().patternIndex, false, &EditableThemes().patternIndex);
        // Cancelling leaves the stored path and the table as they were.
        if (chosen.empty() || chosen.front().empty()) return;
        path = chosen.front();
    }
    // The stored path changes only when the import read the file.
    if (ImportTheme(path, true) == ThemeImportResult::Read) stored = path;
}

}  // namespace

ThemeHooks& ThemeHooksTable() {
    static ThemeHooks hooks;
    return hooks;
}

void ResetThemeHooks() {
    // Every hook becomes empty; each call site shown checks its hook before calling it.
    ThemeHooksTable() = ThemeHooks{};
}

std::string FormatThemeFileText(const PlatformRules& rules, bool fromWindow) {
    // A comment line, an empty comment, then the theme group with the rows.
    IniWriter w = BeginIniText(rules);
    WriteIniComment(w, kThemeComment);
    WriteIniComment(w, "");
    WriteIniGroup(w, kThemeGroup);
    WriteThemeEntries(w, ThemeValuesToWrite(fromWindow));
    return w.text;
}

int ExportTheme(bool fromWindow) {
    ThemeState& state = EditableThemes();
    // patternIndex is both the starting pattern and where the requester writes the chosen one, so
    // the choice carries to the next theme requester.
    const std::string path = tk::RequestSaveFile(Translate("Preferences.ExportTheme"), CurrentFolder(),
                                                 ThemePatterns(), state.patternIndex, &state.patternIndex);
    if (path.empty()) return kThemeCancelled;
    IniWriter w;
    w.text = FormatThemeFileText(CurrentPlatformRules(), fromWindow);
    if (!SaveIniFile(w, path)) {
        tk::MessageBox(kMessageTitle, TranslateWithValue("PATH", path, "Messages.FileNotSaved"),
                       tk::MessageWarning);
        return kThemeFailed;
    }
    // Only exporting the table's own values marks them saved; values taken from the window may
    // differ from the table, so the flag stays.
    if (!fromWindow) state.unsavedColors = false;
    tk::MessageBox(kMessageTitle, Translate("Preferences.ThemeSaved"), tk::MessageInfo);
    return kThemeDone;
}

ThemeImportResult ImportTheme(const std::string& requestedPath, bool apply) {
    ThemeState& state = EditableThemes();
    std::string path = requestedPath;
    if (path.empty()) {
        auto chosen = tk::RequestOpenFiles(Translate("Preferences.ImportTheme"), CurrentFolder(),
                                           ThemePatterns(), state.patternIndex, false, &state.patternIndex);
        if (chosen.empty() || chosen.front().empty()) return ThemeImportResult::Cancelled;
        path = chosen.front();
    }
    // An unreadable file warns with its path and fails whether or not apply is set.
    std::optional<IniFile> file = ReadIniFile(path);
    if (!file) {
        WarnNotLoaded(path);
        return ThemeImportResult::Failed;
    }
    IniReader reader = MakeIniReader(&*file);
    if (!SelectIniGroup(reader, kThemeGroup)) {
        // A file without the theme group warns only when importing into the window; when applying,
        // as UseThemeFile does, it fails silently.
        if (!apply)
            tk::MessageBox(kMessageTitle, Translate("Preferences.NoColorSettings"), tk::MessageWarning);
        return ThemeImportResult::Failed;
    }
    ShowThemeValuesInWindow(ReadThemeValues(reader));
    if (apply) {
        // ReadThemeEntries takes the file's rows and its unsaved flag, then ApplyThemeTable clears
        // that flag, so an applied theme always ends saved.
        ReadThemeEntries(reader);
        ApplyThemeTable();
    } else {
        // Without apply the table stays untouched: only the window shows the values, its unsaved
        // copy is cleared and its colour page opens.
        const ThemeHooks& hooks = ThemeHooksTable();
        if (hooks.clearWindowUnsaved) hooks.clearWindowUnsaved();
        if (hooks.showColorPage) hooks.showColorPage();
        tk::MessageBox(kMessageTitle, Translate("Preferences.ThemeImported"), tk::MessageInfo);
    }
    return ThemeImportResult::Read;
}

void SwitchTheme(bool dark) {
    ThemeState& state = EditableThemes();
    // Unsaved colours must be exported or dropped first: Yes exports the table and stops unless
    // that succeeds, No goes on, any other answer stops.
    if (state.unsavedColors) {
        const int answer = tk::MessageBox(kMessageTitle, Translate("Preferences.SaveCurrentTheme"),
                                          tk::MessageQuestion, tk::MessageYesNoCancel);
        if (answer == tk::AnswerYes) {
            if (ExportTheme(false) != kThemeDone) return;
        } else if (answer != tk::AnswerNo) {
            return;
        }
    }
    const ThemeHooks& hooks = ThemeHooksTable();
    // The main window is frozen only while the event loop runs and a hook is set; the same flag
    // decides the thaw, so each freeze is paired.
    const bool freeze = Lifecycle().eventLoopRunning && hooks.freezeMainWindow;
    if (freeze) hooks.freezeMainWindow(true);
    const Settings& s = CurrentSettings();
    // The DarkThemeDefault or LightThemeDefault setting picks the built-in colours; otherwise the
    // stored theme file is used, asking for one if needed.
    if (dark ? s.DarkThemeDefault : s.LightThemeDefault)
        UseBuiltinTheme(dark);
    else
        UseThemeFile(dark);
    if (freeze) hooks.freezeMainWindow(false);
}

}  // namespace core
