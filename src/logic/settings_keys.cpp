#include "logic/settings_keys.h"

#include <array>

#include "logic/text_helpers.h"

namespace core {
namespace {

using S = Settings;

constexpr SettingsKey Bool(const char* group, const char* key, bool S::*member, bool fallback,
                           unsigned flags = kKeyPlain) {
    return {group, key, SettingType::Bool, flags, member, nullptr, nullptr, nullptr, fallback, 0,
            0.0,   "",  SettingsList::None};
}
constexpr SettingsKey Int(const char* group, const char* key, int S::*member, int fallback,
                          unsigned flags = kKeyPlain) {
    return {group, key, SettingType::Int,  flags, nullptr, member, nullptr, nullptr, false, fallback,
            0.0,   "",  SettingsList::None};
}
constexpr SettingsKey Float(const char* group, const char* key, double S::*member, double fallback,
                            unsigned flags = kKeyPlain) {
    return {group, key, SettingType::Float, flags, nullptr,           nullptr, member, nullptr,
            false, 0,   fallback,           "",    SettingsList::None};
}
constexpr SettingsKey Text(const char* group, const char* key, std::string S::*member, const char* fallback,
                           unsigned flags = kKeyPlain) {
    return {group, key,      SettingType::Text, flags, nullptr, nullptr, nullptr, member, false, 0,
            0.0,   fallback, SettingsList::None};
}
// A numbered list; `stem` is its key without the number.
constexpr SettingsKey List(const char* group, const char* stem, SettingsList list,
                           unsigned flags = kKeyPlain) {
    return {group, stem, SettingType::List, flags, nullptr, nullptr, nullptr, nullptr, false, 0, 0.0,
            "",    list};
}

constexpr unsigned kSpecial = kReadSpecial | kWriteSpecial;

// clang-format off
constexpr std::array kTable = {
    Int("Version", "Ver", &S::Ver, 0, kWriteSpecial),

    Int("Window", "x", &S::x, kNoSavedPlace, kReadSpecial | kNotWritten),
    Int("Window", "y", &S::y, kNoSavedPlace, kReadSpecial | kNotWritten),
    Int("Window", "dx", &S::dx, 0, kReadSpecial),
    Int("Window", "dy", &S::dy, 0, kReadSpecial),
    Int("Window", "Display", &S::Display, -1, kReadSpecial),
    Int("Window", "Width", &S::Width, 640, kReadSpecial),
    Int("Window", "Height", &S::Height, 480, kReadSpecial),
    Bool("Window", "Maximized", &S::Maximized, true, kReadSpecial),
    Bool("Window", "AlwaysOnTop", &S::AlwaysOnTop, false, kReadSpecial),
    Int("Window", "SidebarPanel", &S::SidebarPanel, 1),
    Bool("Window", "SidebarOnLeft", &S::SidebarOnLeft, false),
    Int("Window", "LogPosition", &S::LogPosition, 0, kReadSpecial),
    Bool("Window", "LogAutoShow", &S::LogAutoShow, true),
    Bool("Window", "LogAutoHide", &S::LogAutoHide, false),
    Bool("Window", "LogEscapeToggle", &S::LogEscapeToggle, true),
    Int("Window", "SidebarWidth", &S::SidebarWidth, 320, kReadSpecial),
    Int("Window", "LogHeight", &S::LogHeight, 200, kReadSpecial),
    Float("Window", "MainSplit", &S::MainSplit, 0.67, kSpecial),
    Float("Window", "SidebarSplit", &S::SidebarSplit, 0.67, kSpecial),

    Int("HelpWindow", "x", &S::HelpX, kNoSavedPlace),
    Int("HelpWindow", "y", &S::HelpY, kNoSavedPlace),
    Int("HelpWindow", "Width", &S::HelpWidth, 320),
    Int("HelpWindow", "Height", &S::HelpHeight, 320),
    Bool("HelpWindow", "Maximized", &S::HelpMaximized, true),
    List("HelpWindow", "Bookmark", SettingsList::HelpBookmarks),

    Bool("RecentFiles", "RememberRecent", &S::RememberRecent, true),
    List("RecentFiles", "File", SettingsList::RecentFiles),
    List("RecentFiles", "Session", SettingsList::RecentSessions),

    List("RecentColors", "Color", SettingsList::RecentColors, kWindowsOnly),

    Bool("FilePositions", "RememberPositions", &S::RememberPositions, true),
    List("FilePositions", "File", SettingsList::FilePositions),

    Text("Compiler", "Path-Win", &S::PathWin, ""),
    Text("Compiler", "Path-Mac", &S::PathMac, ""),
    Text("Compiler", "Path-Linux", &S::PathLinux, ""),
    Text("Compiler", "Target", &S::Target, ""),
    Bool("Compiler", "Debug", &S::Debug, true),
    Text("Compiler", "BuildCommand", &S::BuildCommand, ""),
    Text("Compiler", "LaunchCommand", &S::LaunchCommand, ""),
    Bool("Compiler", "AutoSave", &S::AutoSave, true),
    Bool("Compiler", "MX2Warned", &S::MX2Warned, false),
    Bool("Compiler", "LogErrorFiles", &S::LogErrorFiles, false),
    Bool("Compiler", "BuildErrorPopup", &S::BuildErrorPopup, true),
    Bool("Compiler", "LogCompilerCommand", &S::LogCompilerCommand, false),
    List("Compiler", "Compiler", SettingsList::Compilers),

    Text("Language", "Selected", &S::Selected, ""),
    Text("Language", "SelectedFile", &S::SelectedFile, "", kReadSpecial),
    List("Language", "File", SettingsList::LanguageFiles),

    Bool("Interface", "FullTitlePath", &S::FullTitlePath, false),
    Bool("Interface", "CloseButtons", &S::CloseButtons, true),
    Int("Interface", "TabScrollAction", &S::TabScrollAction, 1),
    Bool("Interface", "TabScrollInvert", &S::TabScrollInvert, false),
    Bool("Interface", "MiddleClickClose", &S::MiddleClickClose, true),
    Bool("Interface", "MiddleClickNew", &S::MiddleClickNew, true),
    Bool("Interface", "ChangeMarker", &S::ChangeMarker, false),
    Bool("Interface", "SilentReload", &S::SilentReload, false),
    Bool("Interface", "SingleInstance", &S::SingleInstance, true),
    Bool("Interface", "MatchZoom", &S::MatchZoom, true),
    Int("Interface", "MatchZoomLevel", &S::MatchZoomLevel, 0),
    Bool("Interface", "FirstColumnZero", &S::FirstColumnZero, false),
    Bool("Interface", "SaveLocalSettings", &S::SaveLocalSettings, false),
    Text("Interface", "SourceExtensions", &S::SourceExtensions, "monkey,monkey2, cxs, wx"),
    Bool("Interface", "ProgramLog", &S::ProgramLog, false),
    Bool("Interface", "ShowToolbar", &S::ShowToolbar, true, kWriteSpecial),
    Bool("Interface", "ShowThemeIcons", &S::ShowThemeIcons, true),
    Bool("Interface", "Fullscreen", &S::Fullscreen, false, kNotRead),
    Bool("Interface", "LargeIcons", &S::LargeIcons, false),
    Bool("Interface", "PopoutHelp", &S::PopoutHelp, false),
    Bool("Interface", "TreeCompact", &S::TreeCompact, true),
    Bool("Interface", "ExpandClasses", &S::ExpandClasses, true),
    Bool("Interface", "ExpandInterfaces", &S::ExpandInterfaces, false),
    Int("Interface", "TreeCategories", &S::TreeCategories, 65535),
    Bool("Interface", "BrowserFollow", &S::BrowserFollow, true),
    Bool("Interface", "BrowserShowHidden", &S::BrowserShowHidden, true),
    Text("Interface", "TabFontName", &S::TabFontName, ""),
    Int("Interface", "TabFontSize", &S::TabFontSize, 0),
    Text("Interface", "OutlineFontName", &S::OutlineFontName, "", kReadSpecial),
    Int("Interface", "OutlineFontSize", &S::OutlineFontSize, 0, kReadSpecial),
    Text("Interface", "ProjectsFontName", &S::ProjectsFontName, "", kReadSpecial),
    Int("Interface", "ProjectsFontSize", &S::ProjectsFontSize, 0, kReadSpecial),
    Text("Interface", "ExplorerFontName", &S::ExplorerFontName, "", kReadSpecial),
    Int("Interface", "ExplorerFontSize", &S::ExplorerFontSize, 0, kReadSpecial),
    Text("Interface", "LogFontName", &S::LogFontName, ""),
    Int("Interface", "LogFontSize", &S::LogFontSize, 0),
    Text("Interface", "OutputFontName", &S::OutputFontName, "", kReadSpecial),
    Int("Interface", "OutputFontSize", &S::OutputFontSize, 0, kReadSpecial),
    Text("Interface", "FontName", &S::FontName, "Courier New"),
    Int("Interface", "FontSize", &S::FontSize, 10),
    Bool("Interface", "UseRealTabs", &S::UseRealTabs, false),
    Int("Interface", "TabWidth", &S::TabWidth, 2),
    Bool("Interface", "WordWrap", &S::WordWrap, false),
    Bool("Interface", "SyntaxHighlighting", &S::SyntaxHighlighting, true),
    Bool("Interface", "ShowLineNumbers", &S::ShowLineNumbers, true),
    Bool("Interface", "ShowEdge", &S::ShowEdge, true),
    Int("Interface", "EdgeColumn", &S::EdgeColumn, 80),
    Bool("Interface", "HighlightWords", &S::HighlightWords, true),
    Bool("Interface", "HighlightWhole", &S::HighlightWhole, true),
    Bool("Interface", "HighlightCase", &S::HighlightCase, false),
    Bool("Interface", "ShowWhitespace", &S::ShowWhitespace, false),
    Text("Interface", "CustomKeywords", &S::CustomKeywords, ""),
    Text("Interface", "CustomTypes", &S::CustomTypes, ""),
    Int("Interface", "LexerUpdateTime", &S::LexerUpdateTime, 900),
    Bool("Interface", "AutoIndent", &S::AutoIndent, true),
    Bool("Interface", "AutoCase", &S::AutoCase, true),
    Bool("Interface", "CheckForUpdates", &S::CheckForUpdates, false),
    Int("Interface", "LastAutoUpdate", &S::LastAutoUpdate, 0),
    Text("Interface", "UpdateAddress", &S::UpdateAddress, "https://www.vostrel.org/updates.ini"),
    Bool("Interface", "AutoComplete", &S::AutoComplete, true),
    Bool("Interface", "AutoCompleteHelp", &S::AutoCompleteHelp, false),
    Bool("Interface", "ContextComplete", &S::ContextComplete, true),
    Int("Interface", "EnterComplete", &S::EnterComplete, 2),
    Bool("Interface", "ClipboardHistory", &S::ClipboardHistory, false),
    Bool("Interface", "FindEscapeChars", &S::FindEscapeChars, false),
    Bool("Interface", "Folding", &S::Folding, true),
    Bool("Interface", "FoldMinimum", &S::FoldMinimum, false),
    Int("Interface", "FoldMinLines", &S::FoldMinLines, 1),
    // Default: RememberPositions' value (resolved once FilePositions is read).
    Bool("Interface", "RememberFolding", &S::RememberFolding, true, kReadSpecial),
    Bool("Interface", "LightThemeDefault", &S::LightThemeDefault, true),
    Text("Interface", "LightTheme", &S::LightTheme, ""),
    Bool("Interface", "DarkThemeDefault", &S::DarkThemeDefault, true),
    Text("Interface", "DarkTheme", &S::DarkTheme, ""),
    Bool("Interface", "AutoAdjustTheme", &S::AutoAdjustTheme, false),
    Text("Interface", "IconArchive", &S::IconArchive, ""),
    Text("Interface", "CustomWebsite", &S::CustomWebsite, ""),
    Text("Interface", "CustomForums", &S::CustomForums, ""),

    List("Projects", "Project", SettingsList::ProjectFolders),
    List("Projects", "Expand", SettingsList::ExpandedFolders),
    Int("Projects", "UpdateTime1", &S::UpdateTime1, 5000),
    Int("Projects", "UpdateTime2", &S::UpdateTime2, 30000),
    Bool("Projects", "SaveExpanded", &S::SaveExpanded, true),
    Int("Projects", "ScrollState", &S::ScrollState, 0, kWriteSpecial),
    Bool("Projects", "ShowAddButton", &S::ShowAddButton, true),
    Bool("Projects", "ShowHiddenFiles", &S::ShowHiddenFiles, false),

    // LastOpenPath/LastSavePath default to their current values, BrowserPath to the home folder.
    Text("Session", "LastOpenPath", &S::LastOpenPath, "", kReadSpecial),
    Text("Session", "LastSavePath", &S::LastSavePath, "", kReadSpecial),
    Text("Session", "BrowserPath", &S::BrowserPath, "", kReadSpecial),
    Bool("Session", "RememberFiles", &S::RememberFiles, true),
    List("Session", "File", SettingsList::SessionFiles),
    Text("Session", "Active", &S::Active, "", kSpecial),
    Text("Session", "MainSource", &S::MainSource, "", kSpecial),
};
// clang-format on

}  // namespace

std::span<const SettingsKey> SettingsKeyTable() {
    return kTable;
}

const SettingsKey* FindSettingsKey(const char* group, const char* key) {
    for (const SettingsKey& row : kTable)
        if (EqualsNoCase(row.group, group) && EqualsNoCase(row.key, key)) return &row;
    return nullptr;
}

void ApplySettingsDefaults(Settings& settings, const PlatformRules& rules) {
    for (const SettingsKey& row : kTable) {
        switch (row.type) {
            case SettingType::Bool:
                settings.*row.boolMember = row.boolDefault;
                break;
            case SettingType::Int:
                settings.*row.intMember = row.intDefault;
                break;
            case SettingType::Float:
                settings.*row.floatMember = row.floatDefault;
                break;
            case SettingType::Text:
                settings.*row.textMember = row.textDefault;
                break;
            case SettingType::List:
                break;
        }
    }
    settings.FontName = rules.editorFontName;
    settings.FontSize = rules.editorFontSize;
    settings.LogFontName = settings.OutputFontName = rules.logFontName;
    settings.LogFontSize = settings.OutputFontSize = rules.logFontSize;
}

}  // namespace core
