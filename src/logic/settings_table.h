// The settings table: one row per setting of the settings file. A row gives the group,
// the key, the type, the member of the settings record (declared from this table), the
// default, how it is read and written, what must follow when the settings window changes
// it, and, where it has one, its widget in the settings window: the page, the kind, the
// caption's text key and where it stands. Reading, writing, the defaults, the settings
// window's fields and layout and Apply all walk this one table.
//
// SETTING(type, group, key, member, default, file flags, effects, widget)
// LIST(group, key stem, list, file flags): a numbered list (Key1, Key2, ...) at its place.
// Rows stand in the order the file is written.
#pragma once

#include <array>
#include <string_view>

namespace core {

inline constexpr int kNoSavedPlace = 65535;

enum SettingsKeyFlag : unsigned {
    kKeyPlain = 0,
    kReadSpecial = 1u << 0,   // read by the group's own code (migration, limits, old keys)
    kWriteSpecial = 1u << 1,  // written by the group's own code (computed or conditional)
    kNotWritten = 1u << 2,    // old keys still read, never written
    kNotRead = 1u << 3,       // written, never read
    kWindowsOnly = 1u << 4,   // the group exists in the Windows build's file only
    kSpecial = kReadSpecial | kWriteSpecial,
};

// What the program must do when the settings window changes a setting, beyond taking its
// new value. Apply runs each effect once, in this order, when any changed row names it.
enum SettingsEffect : unsigned {
    kNoEffect = 0,
    kRevealLogPanel = 1u << 0,          // a collapsed log panel opens when it stops showing itself
    kForgetOutlineExpansion = 1u << 1,  // the outlines' remembered expanded classes
    kRefreshFileLists = 1u << 2,        // the projects and explorer lists are listed again
    kUpdateTabBar = 1u << 3,            // the tab bar's wheel action and direction
    kRelayout = 1u << 4,                // the main window's splitters are arranged again
    kRebuildToolbar = 1u << 5,          // the toolbar's buttons are made again
    kRebuildKeywords = 1u << 6,         // the keyword maps, and the documents styled with them
    kShowToolbar = 1u << 7,             // the toolbar shown or hidden, its buttons fitted
    kApplyAppearance = 1u << 8,         // fonts and colours of panels, tabs and output views
    kClearRecentLists = 1u << 9,        // the recent lists are emptied when no longer kept
    kRestyleDocuments = 1u << 10,       // the editors take styles, margins and zoom again
    kReparseDocuments = 1u << 11,       // the outlines and fold levels are parsed again
    kRefreshDocumentChrome = 1u << 12,  // the tabs' texts, the title and the status fields
    kRebuildMenus = 1u << 13,           // the menus and the windows' shortcuts
};

// The pages of the settings window, in the order of its page list.
enum SettingsPage : int {
    kInterfacePage = 0,
    kLanguagePage,
    kToolbarPage,
    kSidebarPage,
    kFileTabsPage,
    kCompilerPage,
    kEditorPage,
    kShortcutsPage,
    kFoldingPage,
    kAutoPage,
    kColorsPage,
    kPreviewPage,
    kToolsPage,
    kCompatibilityPage,
    kImportExportPage,
    kAboutPage,
};

enum class SettingsWidgetKind {
    None,
    Check,    // check box <-> bool
    Options,  // radio buttons: the one whose value the setting holds is chosen (bool or int)
    Entry,    // entry <-> text
    Digits,   // digits entry <-> int in [1, maximum]; an empty entry keeps the setting
    Font,     // font field "name (size)" <-> this row (name) and the row of `sizeKey`
};

enum SettingsWidgetFlag : unsigned {
    kWidgetPlain = 0,
    kTrimmed = 1u << 0,       // an entry's text is taken without blanks around it
    kCaptionAbove = 1u << 1,  // an entry's caption stands on a line of its own above it
    kHidden = 1u << 2,        // made and kept hidden: it still carries its setting
};

// A block of a page that the page's own code lays out: the row's widget is not stacked.
inline constexpr int kPlacedByPage = 0;
inline constexpr int kMaxOptions = 3;
inline constexpr int kNoMaximum = 0x7FFFFFFF;

struct SettingsOption {
    int widget = 0;
    const char* name = "";  // the widget's name in the runtime name table ("#SWG_Settings" + name)
    int value = 0;          // the setting's value that chooses this button
    const char* captionKey = "";
};

struct SettingsWidget {
    SettingsWidgetKind kind = SettingsWidgetKind::None;
    int page = -1;
    // Rows of a page are stacked by block (1, 2, ...), a block apart from the one before by
    // a small gap; within a block in table order. kPlacedByPage: the page places it.
    int block = kPlacedByPage;
    int widget = 0;  // its fixed number; for options, the buttons' own
    const char* name = "";
    const char* captionKey = "";  // options: the caption above the buttons ("" = none)
    unsigned flags = kWidgetPlain;
    int maximum = 0;           // Digits
    const char* sizeKey = "";  // Font: the key of the size row (same group)
    std::array<SettingsOption, kMaxOptions> options{};
    int optionCount = 0;
};

// The builders the table's widget column is written with.
inline constexpr SettingsWidget kNoWidget{};

constexpr SettingsWidget CheckBox(int page, int block, int widget, const char* name, const char* captionKey,
                                  unsigned flags = kWidgetPlain) {
    return {SettingsWidgetKind::Check, page, block, widget, name, captionKey, flags, 0, "", {}, 0};
}
constexpr SettingsWidget EntryField(int page, int block, int widget, const char* name, const char* captionKey,
                                    unsigned flags = kWidgetPlain) {
    return {SettingsWidgetKind::Entry, page, block, widget, name, captionKey, flags, 0, "", {}, 0};
}
constexpr SettingsWidget DigitsField(int page, int block, int widget, const char* name,
                                     const char* captionKey, int maximum) {
    return {
        SettingsWidgetKind::Digits, page, block, widget, name, captionKey, kWidgetPlain, maximum, "", {}, 0};
}
constexpr SettingsWidget FontField(int page, int block, int widget, const char* name, const char* captionKey,
                                   const char* sizeKey) {
    return {SettingsWidgetKind::Font, page, block, widget, name, captionKey, kWidgetPlain, 0, sizeKey, {}, 0};
}
constexpr SettingsOption OptionButton(int widget, const char* name, int value, const char* captionKey) {
    return {widget, name, value, captionKey};
}
template <typename... More>
constexpr SettingsWidget OptionButtons(int page, int block, const char* captionKey, More... options) {
    static_assert(sizeof...(More) >= 2 && sizeof...(More) <= kMaxOptions);
    return {
        SettingsWidgetKind::Options,      page, block, 0, "", captionKey, kWidgetPlain, 0, "", {options...},
        static_cast<int>(sizeof...(More))};
}

}  // namespace core

// clang-format off
#define VOSTREL_SETTINGS_TABLE(SETTING, LIST) \
    SETTING(Int, "Version", "Ver", Ver, 0, kWriteSpecial, kNoEffect, kNoWidget) \
    SETTING(Int, "Window", "x", x, kNoSavedPlace, kReadSpecial | kNotWritten, kNoEffect, kNoWidget) \
    SETTING(Int, "Window", "y", y, kNoSavedPlace, kReadSpecial | kNotWritten, kNoEffect, kNoWidget) \
    SETTING(Int, "Window", "dx", dx, 0, kReadSpecial, kNoEffect, kNoWidget) \
    SETTING(Int, "Window", "dy", dy, 0, kReadSpecial, kNoEffect, kNoWidget) \
    SETTING(Int, "Window", "Display", Display, -1, kReadSpecial, kNoEffect, kNoWidget) \
    SETTING(Int, "Window", "Width", Width, 640, kReadSpecial, kNoEffect, kNoWidget) \
    SETTING(Int, "Window", "Height", Height, 480, kReadSpecial, kNoEffect, kNoWidget) \
    SETTING(Bool, "Window", "Maximized", Maximized, true, kReadSpecial, kNoEffect, kNoWidget) \
    SETTING(Bool, "Window", "AlwaysOnTop", AlwaysOnTop, false, kReadSpecial, kRefreshDocumentChrome, CheckBox(kInterfacePage, 1, 53, "KeepOnTopBox", "Preferences.KeepOnTop")) \
    SETTING(Int, "Window", "SidebarPanel", SidebarPanel, 1, kKeyPlain, kNoEffect, kNoWidget) \
    SETTING(Bool, "Window", "SidebarOnLeft", SidebarOnLeft, false, kKeyPlain, kRelayout, OptionButtons(kSidebarPage, kPlacedByPage, "Preferences.ShowSidebar", OptionButton(54, "SidebarLeftOption", 1, "Preferences.OnLeft"), OptionButton(55, "SidebarRightOption", 0, "Preferences.OnRight"))) \
    SETTING(Int, "Window", "LogPosition", LogPosition, 0, kReadSpecial, kRelayout, OptionButtons(kSidebarPage, kPlacedByPage, "Preferences.ShowLogPanel", OptionButton(56, "LogBelowSidebarOption", 0, "Preferences.BelowSidebar"), OptionButton(57, "LogBelowCodeOption", 1, "Preferences.BelowCode"), OptionButton(58, "LogBelowBothOption", 2, "Preferences.BelowBoth"))) \
    SETTING(Bool, "Window", "LogAutoShow", LogAutoShow, true, kKeyPlain, kRevealLogPanel, CheckBox(kSidebarPage, kPlacedByPage, 59, "LogAutoShowBox", "Preferences.AutoShowLog")) \
    SETTING(Bool, "Window", "LogAutoHide", LogAutoHide, false, kKeyPlain, kNoEffect, CheckBox(kSidebarPage, kPlacedByPage, 60, "LogAutoHideBox", "Preferences.AutoHideLog")) \
    SETTING(Bool, "Window", "LogEscapeToggle", LogEscapeToggle, true, kKeyPlain, kNoEffect, CheckBox(kSidebarPage, kPlacedByPage, 61, "LogEscapeBox", "Preferences.LogEscapeToggle")) \
    SETTING(Int, "Window", "SidebarWidth", SidebarWidth, 320, kReadSpecial, kNoEffect, kNoWidget) \
    SETTING(Int, "Window", "LogHeight", LogHeight, 200, kReadSpecial, kNoEffect, kNoWidget) \
    SETTING(Float, "Window", "MainSplit", MainSplit, 0.67, kSpecial, kNoEffect, kNoWidget) \
    SETTING(Float, "Window", "SidebarSplit", SidebarSplit, 0.67, kSpecial, kNoEffect, kNoWidget) \
    SETTING(Int, "HelpWindow", "x", HelpX, kNoSavedPlace, kKeyPlain, kNoEffect, kNoWidget) \
    SETTING(Int, "HelpWindow", "y", HelpY, kNoSavedPlace, kKeyPlain, kNoEffect, kNoWidget) \
    SETTING(Int, "HelpWindow", "Width", HelpWidth, 320, kKeyPlain, kNoEffect, kNoWidget) \
    SETTING(Int, "HelpWindow", "Height", HelpHeight, 320, kKeyPlain, kNoEffect, kNoWidget) \
    SETTING(Bool, "HelpWindow", "Maximized", HelpMaximized, true, kKeyPlain, kNoEffect, kNoWidget) \
    LIST("HelpWindow", "Bookmark", HelpBookmarks, kKeyPlain) \
    SETTING(Bool, "RecentFiles", "RememberRecent", RememberRecent, true, kKeyPlain, kClearRecentLists, CheckBox(kInterfacePage, 2, 67, "RememberRecentBox", "Preferences.SaveRecentFiles")) \
    LIST("RecentFiles", "File", RecentFiles, kKeyPlain) \
    LIST("RecentFiles", "Session", RecentSessions, kKeyPlain) \
    LIST("RecentColors", "Color", RecentColors, kWindowsOnly) \
    SETTING(Bool, "FilePositions", "RememberPositions", RememberPositions, true, kKeyPlain, kNoEffect, CheckBox(kInterfacePage, 2, 68, "RememberPositionsBox", "Preferences.RememberPositions")) \
    LIST("FilePositions", "File", FilePositions, kKeyPlain) \
    SETTING(Text, "Compiler", "Path-Win", PathWin, "", kKeyPlain, kNoEffect, kNoWidget) \
    SETTING(Text, "Compiler", "Path-Mac", PathMac, "", kKeyPlain, kNoEffect, kNoWidget) \
    SETTING(Text, "Compiler", "Path-Linux", PathLinux, "", kKeyPlain, kNoEffect, kNoWidget) \
    SETTING(Text, "Compiler", "Target", Target, "", kKeyPlain, kNoEffect, kNoWidget) \
    SETTING(Bool, "Compiler", "Debug", Debug, true, kKeyPlain, kNoEffect, kNoWidget) \
    SETTING(Text, "Compiler", "BuildCommand", BuildCommand, "", kKeyPlain, kNoEffect, EntryField(kCompilerPage, 1, 115, "BuildCommandEntry", "Preferences.BuildCommand", kTrimmed | kCaptionAbove)) \
    SETTING(Text, "Compiler", "LaunchCommand", LaunchCommand, "", kKeyPlain, kNoEffect, EntryField(kCompilerPage, 1, 116, "LaunchCommandEntry", "Preferences.LaunchCommand", kTrimmed | kCaptionAbove)) \
    SETTING(Bool, "Compiler", "AutoSave", AutoSave, true, kKeyPlain, kNoEffect, CheckBox(kAutoPage, 1, 147, "AutoSaveBox", "Preferences.AutoSave")) \
    SETTING(Bool, "Compiler", "MX2Warned", MX2Warned, false, kKeyPlain, kNoEffect, kNoWidget) \
    SETTING(Bool, "Compiler", "LogErrorFiles", LogErrorFiles, false, kKeyPlain, kNoEffect, kNoWidget) \
    SETTING(Bool, "Compiler", "BuildErrorPopup", BuildErrorPopup, true, kKeyPlain, kNoEffect, CheckBox(kCompilerPage, 2, 117, "BuildErrorPopupBox", "Preferences.BuildErrorPopup")) \
    SETTING(Bool, "Compiler", "LogCompilerCommand", LogCompilerCommand, false, kKeyPlain, kNoEffect, CheckBox(kCompilerPage, 2, 118, "LogCompilerCommandBox", "Preferences.LogCompilerCommand")) \
    LIST("Compiler", "Compiler", Compilers, kKeyPlain) \
    SETTING(Text, "Language", "Selected", Selected, "", kKeyPlain, kNoEffect, kNoWidget) \
    SETTING(Text, "Language", "SelectedFile", SelectedFile, "", kReadSpecial, kNoEffect, kNoWidget) \
    LIST("Language", "File", LanguageFiles, kKeyPlain) \
    SETTING(Bool, "Interface", "FullTitlePath", FullTitlePath, false, kKeyPlain, kRefreshDocumentChrome, CheckBox(kInterfacePage, 1, 52, "FullTitleBox", "Preferences.FullFileTitle")) \
    SETTING(Bool, "Interface", "CloseButtons", CloseButtons, true, kKeyPlain, kNoEffect, CheckBox(kFileTabsPage, 2, 88, "CloseButtonsBox", "Preferences.TabCloseButtons")) \
    SETTING(Int, "Interface", "TabScrollAction", TabScrollAction, 1, kKeyPlain, kUpdateTabBar, OptionButtons(kFileTabsPage, 3, "Preferences.MouseWheelTabBar", OptionButton(92, "WheelScrollsOption", 1, "Preferences.ScrollTabFile"), OptionButton(93, "WheelChangesOption", 2, "Preferences.ChangeTabFile"), OptionButton(94, "WheelNothingOption", 0, "Preferences.NoTabAction"))) \
    SETTING(Bool, "Interface", "TabScrollInvert", TabScrollInvert, false, kKeyPlain, kUpdateTabBar, CheckBox(kFileTabsPage, 3, 95, "WheelInvertBox", "Preferences.InvertTabScroll")) \
    SETTING(Bool, "Interface", "MiddleClickClose", MiddleClickClose, true, kKeyPlain, kNoEffect, CheckBox(kFileTabsPage, 2, 89, "MiddleCloseBox", "Preferences.MiddleClickClose")) \
    SETTING(Bool, "Interface", "MiddleClickNew", MiddleClickNew, true, kKeyPlain, kNoEffect, CheckBox(kFileTabsPage, 2, 90, "MiddleNewBox", "Preferences.MiddleClickCreate")) \
    SETTING(Bool, "Interface", "ChangeMarker", ChangeMarker, false, kKeyPlain, kRefreshDocumentChrome, CheckBox(kFileTabsPage, 2, 91, "ChangeMarkerBox", "Preferences.ModifiedFileMark")) \
    SETTING(Bool, "Interface", "SilentReload", SilentReload, false, kKeyPlain, kNoEffect, CheckBox(kInterfacePage, 1, 62, "SilentReloadBox", "Preferences.SilentReload")) \
    SETTING(Bool, "Interface", "SingleInstance", SingleInstance, true, kKeyPlain, kNoEffect, CheckBox(kInterfacePage, 1, 63, "SingleInstanceBox", "Preferences.SingleInstance")) \
    SETTING(Bool, "Interface", "MatchZoom", MatchZoom, true, kKeyPlain, kRestyleDocuments, CheckBox(kInterfacePage, 1, 64, "MatchZoomBox", "Preferences.SingleZoomLevel")) \
    SETTING(Int, "Interface", "MatchZoomLevel", MatchZoomLevel, 0, kKeyPlain, kNoEffect, kNoWidget) \
    SETTING(Bool, "Interface", "FirstColumnZero", FirstColumnZero, false, kKeyPlain, kRefreshDocumentChrome, CheckBox(kEditorPage, 3, 65, "FirstColumnZeroBox", "Preferences.FirstColumnZero")) \
    SETTING(Bool, "Interface", "SaveLocalSettings", SaveLocalSettings, false, kKeyPlain, kNoEffect, OptionButtons(kInterfacePage, 3, "", OptionButton(69, "UserFolderOption", 0, "Preferences.SaveInUserFolder"), OptionButton(70, "ProgramFolderOption", 1, "Preferences.SaveInProgramPath"))) \
    SETTING(Text, "Interface", "SourceExtensions", SourceExtensions, "monkey,monkey2, cxs, wx", kKeyPlain, kRestyleDocuments | kReparseDocuments, EntryField(kCompatibilityPage, kPlacedByPage, 163, "SourceExtensionsEntry", "Preferences.CustomExtensions", kTrimmed)) \
    SETTING(Bool, "Interface", "ProgramLog", ProgramLog, false, kKeyPlain, kNoEffect, kNoWidget) \
    SETTING(Bool, "Interface", "ShowToolbar", ShowToolbar, true, kWriteSpecial, kShowToolbar, CheckBox(kToolbarPage, kPlacedByPage, 75, "ToolbarBox", "Preferences.ShowToolbar")) \
    SETTING(Bool, "Interface", "ShowThemeIcons", ShowThemeIcons, true, kKeyPlain, kShowToolbar, CheckBox(kToolbarPage, kPlacedByPage, 76, "ThemeIconsBox", "Preferences.ShowThemeIcons")) \
    SETTING(Bool, "Interface", "Fullscreen", Fullscreen, false, kNotRead, kNoEffect, kNoWidget) \
    SETTING(Bool, "Interface", "LargeIcons", LargeIcons, false, kKeyPlain, kRebuildToolbar, CheckBox(kToolbarPage, kPlacedByPage, 78, "LargeIconsBox", "Preferences.LargeIcons")) \
    SETTING(Bool, "Interface", "PopoutHelp", PopoutHelp, false, kKeyPlain, kNoEffect, CheckBox(kSidebarPage, kPlacedByPage, 81, "PopOutHelpBox", "Preferences.PopOutHelp")) \
    SETTING(Bool, "Interface", "TreeCompact", TreeCompact, true, kKeyPlain, kReparseDocuments, CheckBox(kSidebarPage, kPlacedByPage, 82, "CompactOutlineBox", "Preferences.CompactCodePanel")) \
    SETTING(Bool, "Interface", "ExpandClasses", ExpandClasses, true, kKeyPlain, kForgetOutlineExpansion | kReparseDocuments, CheckBox(kSidebarPage, kPlacedByPage, 83, "ExpandClassesBox", "Preferences.ExpandCodeClasses")) \
    SETTING(Bool, "Interface", "ExpandInterfaces", ExpandInterfaces, false, kKeyPlain, kNoEffect, kNoWidget) \
    SETTING(Int, "Interface", "TreeCategories", TreeCategories, 65535, kKeyPlain, kNoEffect, kNoWidget) \
    SETTING(Bool, "Interface", "BrowserFollow", BrowserFollow, true, kKeyPlain, kNoEffect, CheckBox(kSidebarPage, kPlacedByPage, 86, "ExplorerFollowsBox", "Preferences.ExplorerFollows")) \
    SETTING(Bool, "Interface", "BrowserShowHidden", BrowserShowHidden, true, kKeyPlain, kRefreshFileLists, CheckBox(kSidebarPage, kPlacedByPage, 87, "ExplorerHiddenBox", "Preferences.ExplorerHidden")) \
    SETTING(Text, "Interface", "TabFontName", TabFontName, "", kKeyPlain, kApplyAppearance, FontField(kFileTabsPage, 1, 101, "TabFontField", "Preferences.FileTabFont", "TabFontSize")) \
    SETTING(Int, "Interface", "TabFontSize", TabFontSize, 0, kKeyPlain, kApplyAppearance, kNoWidget) \
    SETTING(Text, "Interface", "OutlineFontName", OutlineFontName, "", kReadSpecial, kApplyAppearance, FontField(kSidebarPage, kPlacedByPage, 103, "OutlineFontField", "Preferences.OutlineFont", "OutlineFontSize")) \
    SETTING(Int, "Interface", "OutlineFontSize", OutlineFontSize, 0, kReadSpecial, kApplyAppearance, kNoWidget) \
    SETTING(Text, "Interface", "ProjectsFontName", ProjectsFontName, "", kReadSpecial, kApplyAppearance, FontField(kSidebarPage, kPlacedByPage, 105, "ProjectsFontField", "Preferences.ProjectsFont", "ProjectsFontSize")) \
    SETTING(Int, "Interface", "ProjectsFontSize", ProjectsFontSize, 0, kReadSpecial, kApplyAppearance, kNoWidget) \
    SETTING(Text, "Interface", "ExplorerFontName", ExplorerFontName, "", kReadSpecial, kApplyAppearance, FontField(kSidebarPage, kPlacedByPage, 107, "ExplorerFontField", "Preferences.ExplorerFont", "ExplorerFontSize")) \
    SETTING(Int, "Interface", "ExplorerFontSize", ExplorerFontSize, 0, kReadSpecial, kApplyAppearance, kNoWidget) \
    SETTING(Text, "Interface", "LogFontName", LogFontName, "", kKeyPlain, kApplyAppearance, FontField(kSidebarPage, kPlacedByPage, 109, "LogFontField", "Preferences.LogFont", "LogFontSize")) \
    SETTING(Int, "Interface", "LogFontSize", LogFontSize, 0, kKeyPlain, kApplyAppearance, kNoWidget) \
    SETTING(Text, "Interface", "OutputFontName", OutputFontName, "", kReadSpecial, kApplyAppearance, FontField(kSidebarPage, kPlacedByPage, 111, "OutputFontField", "Preferences.OutputFont", "OutputFontSize")) \
    SETTING(Int, "Interface", "OutputFontSize", OutputFontSize, 0, kReadSpecial, kApplyAppearance, kNoWidget) \
    SETTING(Text, "Interface", "FontName", FontName, "Courier New", kKeyPlain, kRestyleDocuments, FontField(kEditorPage, 1, 119, "EditorFontField", "Preferences.EditorFont", "FontSize")) \
    SETTING(Int, "Interface", "FontSize", FontSize, 10, kKeyPlain, kRestyleDocuments, kNoWidget) \
    SETTING(Bool, "Interface", "UseRealTabs", UseRealTabs, false, kKeyPlain, kRestyleDocuments, CheckBox(kEditorPage, 2, 121, "RealTabsBox", "Preferences.UseRealTabs")) \
    SETTING(Int, "Interface", "TabWidth", TabWidth, 2, kKeyPlain, kRestyleDocuments, DigitsField(kEditorPage, 2, 122, "TabWidthEntry", "Preferences.TabWidth", 32)) \
    SETTING(Bool, "Interface", "WordWrap", WordWrap, false, kKeyPlain, kRestyleDocuments, CheckBox(kEditorPage, 2, 123, "WordWrapBox", "Preferences.WordWrap")) \
    SETTING(Bool, "Interface", "SyntaxHighlighting", SyntaxHighlighting, true, kKeyPlain, kRestyleDocuments, CheckBox(kEditorPage, 3, 124, "HighlightingBox", "Preferences.Highlighting")) \
    SETTING(Bool, "Interface", "ShowLineNumbers", ShowLineNumbers, true, kKeyPlain, kRestyleDocuments, CheckBox(kEditorPage, 3, 125, "LineNumbersBox", "Preferences.LineNumbers")) \
    SETTING(Bool, "Interface", "ShowEdge", ShowEdge, true, kKeyPlain, kRestyleDocuments, CheckBox(kEditorPage, 3, 126, "EdgeLineBox", "Preferences.CodeEdgeLine")) \
    SETTING(Int, "Interface", "EdgeColumn", EdgeColumn, 80, kKeyPlain, kRestyleDocuments, DigitsField(kEditorPage, 3, 127, "EdgeColumnEntry", "Preferences.CodeEdgeColumn", kNoMaximum)) \
    SETTING(Bool, "Interface", "HighlightWords", HighlightWords, true, kKeyPlain, kRestyleDocuments, CheckBox(kEditorPage, 4, 128, "HighlightWordsBox", "Preferences.HighlightText")) \
    SETTING(Bool, "Interface", "HighlightWhole", HighlightWhole, true, kKeyPlain, kRestyleDocuments, CheckBox(kEditorPage, 4, 129, "HighlightWholeBox", "Preferences.HighlightWhole")) \
    SETTING(Bool, "Interface", "HighlightCase", HighlightCase, false, kKeyPlain, kRestyleDocuments, CheckBox(kEditorPage, 4, 130, "HighlightCaseBox", "Preferences.HighlightCase", kHidden)) \
    SETTING(Bool, "Interface", "ShowWhitespace", ShowWhitespace, false, kKeyPlain, kNoEffect, kNoWidget) \
    SETTING(Text, "Interface", "CustomKeywords", CustomKeywords, "", kKeyPlain, kRebuildKeywords, EntryField(kEditorPage, 4, 131, "CustomKeywordsEntry", "Preferences.CustomKeywords")) \
    SETTING(Text, "Interface", "CustomTypes", CustomTypes, "", kKeyPlain, kRebuildKeywords, EntryField(kEditorPage, 4, 132, "CustomTypesEntry", "Preferences.CustomTypes")) \
    SETTING(Int, "Interface", "LexerUpdateTime", LexerUpdateTime, 900, kKeyPlain, kNoEffect, kNoWidget) \
    SETTING(Bool, "Interface", "AutoIndent", AutoIndent, true, kKeyPlain, kNoEffect, CheckBox(kAutoPage, 1, 145, "AutoIndentBox", "Preferences.AutoIndent")) \
    SETTING(Bool, "Interface", "AutoCase", AutoCase, true, kKeyPlain, kNoEffect, CheckBox(kAutoPage, 1, 146, "AutoCaseBox", "Preferences.AutoCase")) \
    SETTING(Bool, "Interface", "CheckForUpdates", CheckForUpdates, false, kKeyPlain, kNoEffect, CheckBox(kAutoPage, 1, 148, "UpdateCheckBox", "Preferences.AutoUpdateCheck")) \
    SETTING(Int, "Interface", "LastAutoUpdate", LastAutoUpdate, 0, kKeyPlain, kNoEffect, kNoWidget) \
    SETTING(Text, "Interface", "UpdateAddress", UpdateAddress, "https://www.vostrel.org/updates.ini", kKeyPlain, kNoEffect, kNoWidget) \
    SETTING(Bool, "Interface", "AutoComplete", AutoComplete, true, kKeyPlain, kNoEffect, CheckBox(kAutoPage, 2, 149, "AutoCompleteBox", "Preferences.AutoComplete")) \
    SETTING(Bool, "Interface", "AutoCompleteHelp", AutoCompleteHelp, false, kKeyPlain, kNoEffect, CheckBox(kAutoPage, 2, 150, "CompleteHelpBox", "Preferences.AutoCompleteHelp")) \
    SETTING(Bool, "Interface", "ContextComplete", ContextComplete, true, kKeyPlain, kNoEffect, CheckBox(kAutoPage, 2, 151, "ContextCompleteBox", "Preferences.ScanOpenFiles")) \
    SETTING(Int, "Interface", "EnterComplete", EnterComplete, 2, kKeyPlain, kNoEffect, OptionButtons(kAutoPage, 3, "Preferences.AutoCompleteOpen", OptionButton(154, "EnterCompletesOption", 1, "Preferences.EnterCompletes"), OptionButton(152, "EnterAddsLineOption", 0, "Preferences.EnterAddsLine"), OptionButton(153, "EnterDoesBothOption", 2, "Preferences.EnterDoesBoth"))) \
    SETTING(Bool, "Interface", "ClipboardHistory", ClipboardHistory, false, kKeyPlain, kNoEffect, kNoWidget) \
    SETTING(Bool, "Interface", "FindEscapeChars", FindEscapeChars, false, kKeyPlain, kNoEffect, kNoWidget) \
    SETTING(Bool, "Interface", "Folding", Folding, true, kKeyPlain, kRestyleDocuments | kReparseDocuments, CheckBox(kFoldingPage, kPlacedByPage, 141, "FoldingBox", "Preferences.EnableFolding")) \
    SETTING(Bool, "Interface", "FoldMinimum", FoldMinimum, false, kKeyPlain, kReparseDocuments, CheckBox(kFoldingPage, kPlacedByPage, 142, "FoldMinimumBox", "Preferences.FoldingMinimum")) \
    SETTING(Int, "Interface", "FoldMinLines", FoldMinLines, 1, kKeyPlain, kReparseDocuments, DigitsField(kFoldingPage, kPlacedByPage, 143, "FoldMinLinesEntry", "Preferences.FoldingMinimum", kNoMaximum)) \
    /* Default: RememberPositions' value (resolved once FilePositions is read). */ \
    SETTING(Bool, "Interface", "RememberFolding", RememberFolding, true, kReadSpecial, kNoEffect, CheckBox(kFoldingPage, kPlacedByPage, 144, "RememberFoldingBox", "Preferences.RememberFolding")) \
    SETTING(Bool, "Interface", "LightThemeDefault", LightThemeDefault, true, kKeyPlain, kNoEffect, OptionButtons(kImportExportPage, kPlacedByPage, "", OptionButton(167, "LightDefaultOption", 1, "Preferences.UseLightDefaults"), OptionButton(168, "LightFileOption", 0, "Preferences.UseFile"))) \
    SETTING(Text, "Interface", "LightTheme", LightTheme, "", kKeyPlain, kNoEffect, EntryField(kImportExportPage, kPlacedByPage, 169, "LightThemeEntry", "")) \
    SETTING(Bool, "Interface", "DarkThemeDefault", DarkThemeDefault, true, kKeyPlain, kNoEffect, OptionButtons(kImportExportPage, kPlacedByPage, "", OptionButton(171, "DarkDefaultOption", 1, "Preferences.UseDarkDefaults"), OptionButton(172, "DarkFileOption", 0, "Preferences.UseFile"))) \
    SETTING(Text, "Interface", "DarkTheme", DarkTheme, "", kKeyPlain, kNoEffect, EntryField(kImportExportPage, kPlacedByPage, 173, "DarkThemeEntry", "")) \
    SETTING(Bool, "Interface", "AutoAdjustTheme", AutoAdjustTheme, false, kKeyPlain, kNoEffect, CheckBox(kImportExportPage, kPlacedByPage, 175, "AutoAdjustBox", "Preferences.AutoAdjustTheme")) \
    SETTING(Text, "Interface", "IconArchive", IconArchive, "", kKeyPlain, kNoEffect, EntryField(kToolbarPage, kPlacedByPage, 79, "IconArchiveEntry", "Preferences.ImportIcons")) \
    SETTING(Text, "Interface", "CustomWebsite", CustomWebsite, "", kKeyPlain, kNoEffect, EntryField(kCompatibilityPage, kPlacedByPage, 161, "CustomWebsiteEntry", "Preferences.CustomWebsite", kTrimmed)) \
    SETTING(Text, "Interface", "CustomForums", CustomForums, "", kKeyPlain, kNoEffect, EntryField(kCompatibilityPage, kPlacedByPage, 162, "CustomForumsEntry", "Preferences.CustomForums", kTrimmed)) \
    LIST("Projects", "Project", ProjectFolders, kKeyPlain) \
    LIST("Projects", "Expand", ExpandedFolders, kKeyPlain) \
    SETTING(Int, "Projects", "UpdateTime1", UpdateTime1, 5000, kKeyPlain, kNoEffect, kNoWidget) \
    SETTING(Int, "Projects", "UpdateTime2", UpdateTime2, 30000, kKeyPlain, kNoEffect, kNoWidget) \
    SETTING(Bool, "Projects", "SaveExpanded", SaveExpanded, true, kKeyPlain, kNoEffect, CheckBox(kSidebarPage, kPlacedByPage, 84, "SaveExpandedBox", "Preferences.ExpandedProjects")) \
    SETTING(Int, "Projects", "ScrollState", ScrollState, 0, kWriteSpecial, kNoEffect, kNoWidget) \
    SETTING(Bool, "Projects", "ShowAddButton", ShowAddButton, true, kKeyPlain, kNoEffect, kNoWidget) \
    SETTING(Bool, "Projects", "ShowHiddenFiles", ShowHiddenFiles, false, kKeyPlain, kRefreshFileLists, CheckBox(kSidebarPage, kPlacedByPage, 85, "ProjectsHiddenBox", "Preferences.ProjectsHidden")) \
    /* LastOpenPath/LastSavePath default to their current values, BrowserPath to the home folder. */ \
    SETTING(Text, "Session", "LastOpenPath", LastOpenPath, "", kReadSpecial, kNoEffect, kNoWidget) \
    SETTING(Text, "Session", "LastSavePath", LastSavePath, "", kReadSpecial, kNoEffect, kNoWidget) \
    SETTING(Text, "Session", "BrowserPath", BrowserPath, "", kReadSpecial, kNoEffect, kNoWidget) \
    SETTING(Bool, "Session", "RememberFiles", RememberFiles, true, kKeyPlain, kNoEffect, CheckBox(kInterfacePage, 2, 66, "RememberFilesBox", "Preferences.RememberFiles")) \
    LIST("Session", "File", SessionFiles, kKeyPlain) \
    SETTING(Text, "Session", "Active", Active, "", kSpecial, kNoEffect, kNoWidget) \
    SETTING(Text, "Session", "MainSource", MainSource, "", kSpecial, kNoEffect, kNoWidget)
// clang-format on

namespace core {

// The widget column of every row, for what must know the widgets before run time.
#define VOSTREL_WIDGET_OF(type, group, key, member, fallback, flags, effects, widget) widget,
#define VOSTREL_NO_WIDGET(...)
inline constexpr SettingsWidget kSettingsWidgets[] = {
    VOSTREL_SETTINGS_TABLE(VOSTREL_WIDGET_OF, VOSTREL_NO_WIDGET)};
#undef VOSTREL_WIDGET_OF
#undef VOSTREL_NO_WIDGET

// The number of the widget (or option button) the table names so, or -1.
constexpr int SettingsWidgetNumber(std::string_view name) {
    for (const SettingsWidget& widget : kSettingsWidgets) {
        if (widget.kind == SettingsWidgetKind::None) continue;
        if (name == widget.name) return widget.widget;
        for (int i = 0; i < widget.optionCount; ++i)
            if (name == widget.options[static_cast<std::size_t>(i)].name)
                return widget.options[static_cast<std::size_t>(i)].widget;
    }
    return -1;
}

}  // namespace core
