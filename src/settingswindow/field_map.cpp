#include "settingswindow/field_map.h"

#include <array>
#include <charconv>
#include <string_view>

#include "core/settings_changes.h"
#include "logic/settings_keys.h"
#include "logic/text_helpers.h"
#include "settingswindow/settings_numbers.h"
#include "toolkit/widgets.h"

namespace settingswindow {
namespace {

using K = FieldKind;

constexpr Field Check(int widget, const char* group, const char* key) {
    return {widget, K::Check, group, key, 0, ""};
}
constexpr Field Option(int widget, const char* group, const char* key, int value) {
    return {widget, K::Option, group, key, value, ""};
}
constexpr Field Entry(int widget, const char* group, const char* key, FieldKind kind = K::Text) {
    return {widget, kind, group, key, 0, ""};
}
constexpr Field Font(int widget, const char* nameKey, const char* sizeKey) {
    return {widget, K::Font, "Interface", nameKey, 0, sizeKey};
}

// The compiler path entry edits the key of this build's platform; CompilerPathSetting
// picks it, so the map names it by this placeholder.
constexpr const char* kCompilerPathKey = "Path";

// clang-format off
constexpr std::array kFields = {
    // User Interface
    Check(kFullTitleBox, "Interface", "FullTitlePath"),
    Check(kKeepOnTopBox, "Window", "AlwaysOnTop"),
    Check(kSilentReloadBox, "Interface", "SilentReload"),
    Check(kSingleInstanceBox, "Interface", "SingleInstance"),
    Check(kMatchZoomBox, "Interface", "MatchZoom"),
    Check(kRememberFilesBox, "Session", "RememberFiles"),
    Check(kRememberPositionsBox, "FilePositions", "RememberPositions"),
    Check(kRememberRecentBox, "RecentFiles", "RememberRecent"),
    Option(kUserFolderOption, "Interface", "SaveLocalSettings", 0),
    Option(kProgramFolderOption, "Interface", "SaveLocalSettings", 1),
    // Toolbar / Icons
    Check(kToolbarBox, "Interface", "ShowToolbar"),
    Check(kThemeIconsBox, "Interface", "ShowThemeIcons"),
    Check(kLargeIconsBox, "Interface", "LargeIcons"),
    Entry(kIconArchiveEntry, "Interface", "IconArchive"),
    // Sidebar / Logs
    Option(kSidebarLeftOption, "Window", "SidebarOnLeft", 1),
    Option(kSidebarRightOption, "Window", "SidebarOnLeft", 0),
    Check(kPopOutHelpBox, "Interface", "PopoutHelp"),
    Check(kCompactOutlineBox, "Interface", "TreeCompact"),
    Check(kExpandClassesBox, "Interface", "ExpandClasses"),
    Check(kSaveExpandedBox, "Projects", "SaveExpanded"),
    Check(kProjectsHiddenBox, "Projects", "ShowHiddenFiles"),
    Check(kExplorerFollowsBox, "Interface", "BrowserFollow"),
    Check(kExplorerHiddenBox, "Interface", "BrowserShowHidden"),
    Option(kLogBelowSidebarOption, "Window", "LogPosition", 0),
    Option(kLogBelowCodeOption, "Window", "LogPosition", 1),
    Option(kLogBelowBothOption, "Window", "LogPosition", 2),
    Check(kLogAutoShowBox, "Window", "LogAutoShow"),
    Check(kLogAutoHideBox, "Window", "LogAutoHide"),
    Check(kLogEscapeBox, "Window", "LogEscapeToggle"),
    Font(kOutlineFontField, "OutlineFontName", "OutlineFontSize"),
    Font(kProjectsFontField, "ProjectsFontName", "ProjectsFontSize"),
    Font(kExplorerFontField, "ExplorerFontName", "ExplorerFontSize"),
    Font(kLogFontField, "LogFontName", "LogFontSize"),
    Font(kOutputFontField, "OutputFontName", "OutputFontSize"),
    // File Tabs
    Font(kTabFontField, "TabFontName", "TabFontSize"),
    Check(kCloseButtonsBox, "Interface", "CloseButtons"),
    Check(kChangeMarkerBox, "Interface", "ChangeMarker"),
    Check(kMiddleCloseBox, "Interface", "MiddleClickClose"),
    Check(kMiddleNewBox, "Interface", "MiddleClickNew"),
    Option(kWheelScrollsOption, "Interface", "TabScrollAction", 1),
    Option(kWheelChangesOption, "Interface", "TabScrollAction", 2),
    Option(kWheelNothingOption, "Interface", "TabScrollAction", 0),
    Check(kWheelInvertBox, "Interface", "TabScrollInvert"),
    // Compiler
    Entry(kCompilerPathEntry, "Compiler", kCompilerPathKey),
    Entry(kBuildCommandEntry, "Compiler", "BuildCommand", K::Trimmed),
    Entry(kLaunchCommandEntry, "Compiler", "LaunchCommand", K::Trimmed),
    Check(kBuildErrorPopupBox, "Compiler", "BuildErrorPopup"),
    Check(kLogCompilerCommandBox, "Compiler", "LogCompilerCommand"),
    // Code Editor
    Font(kEditorFontField, "FontName", "FontSize"),
    Check(kRealTabsBox, "Interface", "UseRealTabs"),
    Entry(kTabWidthEntry, "Interface", "TabWidth", K::Number),
    Check(kWordWrapBox, "Interface", "WordWrap"),
    Check(kHighlightingBox, "Interface", "SyntaxHighlighting"),
    Check(kLineNumbersBox, "Interface", "ShowLineNumbers"),
    Check(kEdgeLineBox, "Interface", "ShowEdge"),
    Entry(kEdgeColumnEntry, "Interface", "EdgeColumn", K::Number),
    Check(kFirstColumnZeroBox, "Interface", "FirstColumnZero"),
    Check(kHighlightWordsBox, "Interface", "HighlightWords"),
    Check(kHighlightWholeBox, "Interface", "HighlightWhole"),
    Check(kHighlightCaseBox, "Interface", "HighlightCase"),
    Entry(kCustomKeywordsEntry, "Interface", "CustomKeywords"),
    Entry(kCustomTypesEntry, "Interface", "CustomTypes"),
    // Folding
    Check(kFoldingBox, "Interface", "Folding"),
    Check(kFoldMinimumBox, "Interface", "FoldMinimum"),
    Entry(kFoldMinLinesEntry, "Interface", "FoldMinLines", K::Number),
    Check(kRememberFoldingBox, "Interface", "RememberFolding"),
    // Auto Features
    Check(kAutoIndentBox, "Interface", "AutoIndent"),
    Check(kAutoCaseBox, "Interface", "AutoCase"),
    Check(kAutoSaveBox, "Compiler", "AutoSave"),
    Check(kUpdateCheckBox, "Interface", "CheckForUpdates"),
    Check(kAutoCompleteBox, "Interface", "AutoComplete"),
    Check(kContextCompleteBox, "Interface", "ContextComplete"),
    Check(kCompleteHelpBox, "Interface", "AutoCompleteHelp"),
    Option(kEnterCompletesOption, "Interface", "EnterComplete", 1),
    Option(kEnterAddsLineOption, "Interface", "EnterComplete", 0),
    Option(kEnterDoesBothOption, "Interface", "EnterComplete", 2),
    // Compatibility
    Entry(kCustomWebsiteEntry, "Interface", "CustomWebsite", K::Trimmed),
    Entry(kCustomForumsEntry, "Interface", "CustomForums", K::Trimmed),
    Entry(kSourceExtensionsEntry, "Interface", "SourceExtensions", K::Trimmed),
    // Import / Export
    Option(kLightDefaultOption, "Interface", "LightThemeDefault", 1),
    Option(kLightFileOption, "Interface", "LightThemeDefault", 0),
    Entry(kLightThemeEntry, "Interface", "LightTheme"),
    Option(kDarkDefaultOption, "Interface", "DarkThemeDefault", 1),
    Option(kDarkFileOption, "Interface", "DarkThemeDefault", 0),
    Entry(kDarkThemeEntry, "Interface", "DarkTheme"),
    Check(kAutoAdjustBox, "Interface", "AutoAdjustTheme"),
};
// clang-format on

const core::SettingsKey& KeyOf(const char* group, const char* key) {
    const core::SettingsKey* row = core::FindSettingsKey(group, key);
    // The map only names keys of the table; a misspelt key is a programming error that
    // the field map test catches.
    static const core::SettingsKey kNone{};
    return row ? *row : kNone;
}

bool IsCompilerPath(const Field& field) {
    return std::string_view(field.key) == kCompilerPathKey;
}

std::string Trim(const std::string& text) {
    return std::string(core::TrimBlanks(text));
}

int IntValue(const core::SettingsKey& row, const core::Settings& settings) {
    if (row.type == core::SettingType::Bool) return (settings.*row.boolMember) ? 1 : 0;
    if (row.type == core::SettingType::Int) return settings.*row.intMember;
    return 0;
}

void SetIntValue(const core::SettingsKey& row, core::Settings& settings, int value) {
    if (row.type == core::SettingType::Bool)
        settings.*row.boolMember = value != 0;
    else if (row.type == core::SettingType::Int)
        settings.*row.intMember = value;
}

std::string TextValue(const Field& field, const core::Settings& settings) {
    if (IsCompilerPath(field)) return core::CompilerPathSetting(const_cast<core::Settings&>(settings));
    const auto& row = KeyOf(field.group, field.key);
    return row.textMember ? settings.*row.textMember : std::string();
}

void SetTextValue(const Field& field, core::Settings& settings, const std::string& text) {
    if (IsCompilerPath(field)) {
        core::CompilerPathSetting(settings) = text;
        return;
    }
    const auto& row = KeyOf(field.group, field.key);
    if (row.textMember) settings.*row.textMember = text;
}

// The decimal value of a run of digits; nullopt-like -1 for anything else.
int DecimalValue(const std::string& text) {
    int value = 0;
    const auto* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return (ec == std::errc() && ptr == end && !text.empty()) ? value : 0;
}

}  // namespace

std::span<const Field> FieldMap() {
    return kFields;
}

const Field* FindField(int widget) {
    for (const Field& field : kFields)
        if (field.widget == widget) return &field;
    return nullptr;
}

std::string FormatFontFieldText(const std::string& name, int size) {
    const std::string trimmed = Trim(name);
    if (trimmed.empty()) return {};
    if (size <= 0) return trimmed;
    return trimmed + " (" + std::to_string(size) + ")";
}

std::string GetFontNameFromText(const std::string& text) {
    const auto open = text.rfind('(');
    return Trim(open == std::string::npos ? text : text.substr(0, open));
}

std::string GetFontSizeFromText(const std::string& text) {
    const auto open = text.rfind('(');
    if (open == std::string::npos) return {};
    const auto close = text.find(')', open);
    return Trim(text.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1));
}

void LoadField(const Field& field, const core::Settings& settings) {
    switch (field.kind) {
        case K::Check:
            tk::SetWidgetState(field.widget, IntValue(KeyOf(field.group, field.key), settings));
            break;
        case K::Option:
            tk::SetWidgetState(field.widget,
                               IntValue(KeyOf(field.group, field.key), settings) == field.value);
            break;
        case K::Text:
        case K::Trimmed:
            tk::SetWidgetText(field.widget, TextValue(field, settings));
            break;
        case K::Number:
            tk::SetWidgetText(field.widget,
                              std::to_string(IntValue(KeyOf(field.group, field.key), settings)));
            break;
        case K::Font: {
            const auto& name = KeyOf(field.group, field.key);
            const auto& size = KeyOf(field.group, field.sizeKey);
            tk::SetWidgetText(field.widget,
                              FormatFontFieldText(settings.*name.textMember, settings.*size.intMember));
            break;
        }
    }
}

void TakeField(const Field& field, core::Settings& settings) {
    switch (field.kind) {
        case K::Check:
            SetIntValue(KeyOf(field.group, field.key), settings, tk::GetWidgetState(field.widget));
            break;
        case K::Option:
            if (tk::GetWidgetState(field.widget) == 1)
                SetIntValue(KeyOf(field.group, field.key), settings, field.value);
            break;
        case K::Text:
            SetTextValue(field, settings, tk::GetWidgetText(field.widget));
            break;
        case K::Trimmed:
            SetTextValue(field, settings, Trim(tk::GetWidgetText(field.widget)));
            break;
        case K::Number: {
            const std::string text = tk::GetWidgetText(field.widget);
            if (!text.empty()) SetIntValue(KeyOf(field.group, field.key), settings, DecimalValue(text));
            break;
        }
        case K::Font: {
            const std::string text = tk::GetWidgetText(field.widget);
            const auto& name = KeyOf(field.group, field.key);
            const auto& size = KeyOf(field.group, field.sizeKey);
            settings.*name.textMember = GetFontNameFromText(text);
            settings.*size.intMember = DecimalValue(GetFontSizeFromText(text));
            break;
        }
    }
}

}  // namespace settingswindow
