// The settings table: one row per setting of the settings file. A row gives the group,
// the key, the type, the member of the settings record (declared from this table), the
// default, the limits of a number, how it is read and written, what must follow when the
// settings window changes it, and, where it has one, its widget in the settings window:
// the page, the kind, the caption's text key and where it stands. Reading, writing, the
// defaults, the settings window's fields, checks and layout and Apply all walk this one
// table.
//
// SETTING(type, group, key, member, default, limits, file flags, effects, widget)
// LIST(group, key stem, list, limits, file flags): a numbered list (Key1, Key2, ...) at its
// place; its limits' maximum is the most entries it keeps.
// A widget's number: the next free one, which settingswindow/settings_numbers.h names.
// Rows stand in the order the file is written.
#pragma once

#include <array>
#include <span>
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
    Digits,   // digits entry <-> int within the row's limits; an empty entry keeps the setting
    Font,     // font field "name (size)" <-> this row (name) and the row of `sizeKey`
};

enum SettingsWidgetFlag : unsigned {
    kWidgetPlain = 0,
    kTrimmed = 1u << 0,          // an entry's text is taken without blanks around it
    kCaptionAbove = 1u << 1,     // an entry's caption stands on a line of its own above it
    kHidden = 1u << 2,           // made and kept hidden: it still carries its setting
    kCaptionBeside = 1u << 3,    // options: the caption at the left, the buttons after it
    kInOneLine = 1u << 4,        // options: the buttons side by side on one row
    kBrowseButton = 1u << 5,     // an entry with a "…" button after it (numbered after the entry)
    kInCheckSentence = 1u << 6,  // digits that continue the check box of the row before: the
                                 // caption's first part is the box's, the second follows them
};

// A block of a page that the page's own code lays out: the row's widget is not stacked.
inline constexpr int kPlacedByPage = 0;
inline constexpr int kMaxOptions = 3;
inline constexpr int kNoMinimum = -0x7FFFFFFF - 1;
inline constexpr int kNoMaximum = 0x7FFFFFFF;

// The values a number may take. The settings window's digit fields refuse any other; the
// settings reader holds the rows it reads by its own code within them (a window too small
// to use, a log position no option shows), and keeps what the file says for the rest. For
// a numbered list, the maximum is the most entries read and written.
struct SettingsLimits {
    int minimum = kNoMinimum;
    int maximum = kNoMaximum;
};

inline constexpr SettingsLimits kNoLimits{};
constexpr SettingsLimits AtLeast(int minimum) {
    return {minimum, kNoMaximum};
}
constexpr SettingsLimits AtMost(int maximum) {
    return {kNoMinimum, maximum};
}
constexpr SettingsLimits Between(int minimum, int maximum) {
    return {minimum, maximum};
}
constexpr bool IsWithinLimits(const SettingsLimits& limits, int value) {
    return value >= limits.minimum && value <= limits.maximum;
}
// The point size of every font setting.
inline constexpr SettingsLimits kFontSizeLimits = Between(1, 200);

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
    // a small gap; within a block by order, then in table order. kPlacedByPage: the page
    // places it.
    int block = kPlacedByPage;
    int order = 0;
    int widget = 0;  // its fixed number; for options, the buttons' own
    const char* name = "";
    const char* captionKey = "";  // options: the caption above (or beside) the buttons ("" = none)
    unsigned flags = kWidgetPlain;
    const char* sizeKey = "";  // Font: the key of the size row (same group)
    std::array<SettingsOption, kMaxOptions> options{};
    int optionCount = 0;
};

// The builders the table's widget column is written with.
inline constexpr SettingsWidget kNoWidget{};

constexpr SettingsWidget CheckBox(int page, int block, int widget, const char* name, const char* captionKey,
                                  unsigned flags = kWidgetPlain) {
    return {SettingsWidgetKind::Check, page, block, 0, widget, name, captionKey, flags, "", {}, 0};
}
constexpr SettingsWidget EntryField(int page, int block, int widget, const char* name, const char* captionKey,
                                    unsigned flags = kWidgetPlain) {
    return {SettingsWidgetKind::Entry, page, block, 0, widget, name, captionKey, flags, "", {}, 0};
}
constexpr SettingsWidget DigitsField(int page, int block, int widget, const char* name,
                                     const char* captionKey, unsigned flags = kWidgetPlain) {
    return {SettingsWidgetKind::Digits, page, block, 0, widget, name, captionKey, flags, "", {}, 0};
}
constexpr SettingsWidget FontField(int page, int block, int widget, const char* name, const char* captionKey,
                                   const char* sizeKey) {
    return {SettingsWidgetKind::Font, page, block, 0, widget, name, captionKey, kWidgetPlain, sizeKey, {}, 0};
}
constexpr SettingsOption OptionButton(int widget, const char* name, int value, const char* captionKey) {
    return {widget, name, value, captionKey};
}
template <typename... More>
constexpr SettingsWidget OptionButtons(int page, int block, const char* captionKey, unsigned flags,
                                       More... options) {
    static_assert(sizeof...(More) >= 2 && sizeof...(More) <= kMaxOptions);
    return {SettingsWidgetKind::Options,      page, block, 0, 0, "", captionKey, flags, "", {options...},
            static_cast<int>(sizeof...(More))};
}
// The row stands after the other rows of its block, whatever their place in the table.
constexpr SettingsWidget StackedLast(SettingsWidget widget) {
    widget.order = 1;
    return widget;
}

}  // namespace core

// clang-format off
#define VOSTREL_SETTINGS_TABLE(SETTING, LIST) \
    SETTING(Int, "Version", "Ver", Ver, 0, kNoLimits, kWriteSpecial, kNoEffect, kNoWidget) \
    SETTING(Int, "Window", "x", x, kNoSavedPlace, kNoLimits, kReadSpecial | kNotWritten, kNoEffect, kNoWidget) \
    SETTING(Int, "Window", "y", y, kNoSavedPlace, kNoLimits, kReadSpecial | kNotWritten, kNoEffect, kNoWidget) \
    SETTING(Int, "Window", "dx", dx, 0, kNoLimits, kReadSpecial, kNoEffect, kNoWidget) \
    SETTING(Int, "Window", "dy", dy, 0, kNoLimits, kReadSpecial, kNoEffect, kNoWidget) \
    SETTING(Int, "Window", "Display", Display, -1, kNoLimits, kReadSpecial, kNoEffect, kNoWidget) \
    SETTING(Int, "Window", "Width", Width, 640, AtLeast(320), kReadSpecial, kNoEffect, kNoWidget) \
    SETTING(Int, "Window", "Height", Height, 480, AtLeast(240), kReadSpecial, kNoEffect, kNoWidget) \
    SETTING(Bool, "Window", "Maximized", Maximized, true, kNoLimits, kReadSpecial, kNoEffect, kNoWidget) \
    SETTING(Bool, "Window", "AlwaysOnTop", AlwaysOnTop, false, kNoLimits, kReadSpecial, kRefreshDocumentChrome, CheckBox(kInterfacePage, 1, 53, "KeepOnTopBox", "Preferences.KeepOnTop")) \
    SETTING(Int, "Window", "SidebarPanel", SidebarPanel, 1, kNoLimits, kKeyPlain, kNoEffect, kNoWidget) \
    SETTING(Bool, "Window", "SidebarOnLeft", SidebarOnLeft, false, kNoLimits, kKeyPlain, kRelayout, OptionButtons(kSidebarPage, 1, "Preferences.ShowSidebar", kCaptionBeside | kInOneLine, OptionButton(54, "SidebarLeftOption", 1, "Preferences.OnLeft"), OptionButton(55, "SidebarRightOption", 0, "Preferences.OnRight"))) \
    SETTING(Int, "Window", "LogPosition", LogPosition, 0, Between(0, 2), kReadSpecial, kRelayout, OptionButtons(kSidebarPage, 3, "Preferences.ShowLogPanel", kCaptionBeside, OptionButton(56, "LogBelowSidebarOption", 0, "Preferences.BelowSidebar"), OptionButton(57, "LogBelowCodeOption", 1, "Preferences.BelowCode"), OptionButton(58, "LogBelowBothOption", 2, "Preferences.BelowBoth"))) \
    SETTING(Bool, "Window", "LogAutoShow", LogAutoShow, true, kNoLimits, kKeyPlain, kRevealLogPanel, CheckBox(kSidebarPage, 3, 59, "LogAutoShowBox", "Preferences.AutoShowLog")) \
    SETTING(Bool, "Window", "LogAutoHide", LogAutoHide, false, kNoLimits, kKeyPlain, kNoEffect, CheckBox(kSidebarPage, 3, 60, "LogAutoHideBox", "Preferences.AutoHideLog")) \
    SETTING(Bool, "Window", "LogEscapeToggle", LogEscapeToggle, true, kNoLimits, kKeyPlain, kNoEffect, CheckBox(kSidebarPage, 3, 61, "LogEscapeBox", "Preferences.LogEscapeToggle")) \
    SETTING(Int, "Window", "SidebarWidth", SidebarWidth, 320, AtLeast(120), kReadSpecial, kNoEffect, kNoWidget) \
    SETTING(Int, "Window", "LogHeight", LogHeight, 200, AtLeast(12), kReadSpecial, kNoEffect, kNoWidget) \
    SETTING(Float, "Window", "MainSplit", MainSplit, 0.67, kNoLimits, kSpecial, kNoEffect, kNoWidget) \
    SETTING(Float, "Window", "SidebarSplit", SidebarSplit, 0.67, kNoLimits, kSpecial, kNoEffect, kNoWidget) \
    SETTING(Int, "HelpWindow", "x", HelpX, kNoSavedPlace, kNoLimits, kKeyPlain, kNoEffect, kNoWidget) \
    SETTING(Int, "HelpWindow", "y", HelpY, kNoSavedPlace, kNoLimits, kKeyPlain, kNoEffect, kNoWidget) \
    SETTING(Int, "HelpWindow", "Width", HelpWidth, 320, kNoLimits, kKeyPlain, kNoEffect, kNoWidget) \
    SETTING(Int, "HelpWindow", "Height", HelpHeight, 320, kNoLimits, kKeyPlain, kNoEffect, kNoWidget) \
    SETTING(Bool, "HelpWindow", "Maximized", HelpMaximized, true, kNoLimits, kKeyPlain, kNoEffect, kNoWidget) \
    LIST("HelpWindow", "Bookmark", HelpBookmarks, kNoLimits, kKeyPlain) \
    SETTING(Bool, "RecentFiles", "RememberRecent", RememberRecent, true, kNoLimits, kKeyPlain, kClearRecentLists, CheckBox(kInterfacePage, 2, 67, "RememberRecentBox", "Preferences.SaveRecentFiles")) \
    LIST("RecentFiles", "File", RecentFiles, AtMost(20), kKeyPlain) \
    LIST("RecentFiles", "Session", RecentSessions, AtMost(5), kKeyPlain) \
    LIST("RecentColors", "Color", RecentColors, kNoLimits, kWindowsOnly) \
    SETTING(Bool, "FilePositions", "RememberPositions", RememberPositions, true, kNoLimits, kKeyPlain, kNoEffect, CheckBox(kInterfacePage, 2, 68, "RememberPositionsBox", "Preferences.RememberPositions")) \
    LIST("FilePositions", "File", FilePositions, kNoLimits, kKeyPlain) \
    SETTING(Text, "Compiler", "Path-Win", PathWin, "", kNoLimits, kKeyPlain, kNoEffect, kNoWidget) \
    SETTING(Text, "Compiler", "Path-Mac", PathMac, "", kNoLimits, kKeyPlain, kNoEffect, kNoWidget) \
    SETTING(Text, "Compiler", "Path-Linux", PathLinux, "", kNoLimits, kKeyPlain, kNoEffect, kNoWidget) \
    SETTING(Text, "Compiler", "Target", Target, "", kNoLimits, kKeyPlain, kNoEffect, kNoWidget) \
    SETTING(Bool, "Compiler", "Debug", Debug, true, kNoLimits, kKeyPlain, kNoEffect, kNoWidget) \
    SETTING(Text, "Compiler", "BuildCommand", BuildCommand, "", kNoLimits, kKeyPlain, kNoEffect, EntryField(kCompilerPage, 1, 115, "BuildCommandEntry", "Preferences.BuildCommand", kTrimmed | kCaptionAbove)) \
    SETTING(Text, "Compiler", "LaunchCommand", LaunchCommand, "", kNoLimits, kKeyPlain, kNoEffect, EntryField(kCompilerPage, 1, 116, "LaunchCommandEntry", "Preferences.LaunchCommand", kTrimmed | kCaptionAbove)) \
    SETTING(Bool, "Compiler", "AutoSave", AutoSave, true, kNoLimits, kKeyPlain, kNoEffect, CheckBox(kAutoPage, 1, 147, "AutoSaveBox", "Preferences.AutoSave")) \
    SETTING(Bool, "Compiler", "MX2Warned", MX2Warned, false, kNoLimits, kKeyPlain, kNoEffect, kNoWidget) \
    SETTING(Bool, "Compiler", "LogErrorFiles", LogErrorFiles, false, kNoLimits, kKeyPlain, kNoEffect, kNoWidget) \
    SETTING(Bool, "Compiler", "BuildErrorPopup", BuildErrorPopup, true, kNoLimits, kKeyPlain, kNoEffect, CheckBox(kCompilerPage, 2, 117, "BuildErrorPopupBox", "Preferences.BuildErrorPopup")) \
    SETTING(Bool, "Compiler", "LogCompilerCommand", LogCompilerCommand, false, kNoLimits, kKeyPlain, kNoEffect, CheckBox(kCompilerPage, 2, 118, "LogCompilerCommandBox", "Preferences.LogCompilerCommand")) \
    LIST("Compiler", "Compiler", Compilers, kNoLimits, kKeyPlain) \
    SETTING(Text, "Language", "Selected", Selected, "", kNoLimits, kKeyPlain, kNoEffect, kNoWidget) \
    SETTING(Text, "Language", "SelectedFile", SelectedFile, "", kNoLimits, kReadSpecial, kNoEffect, kNoWidget) \
    LIST("Language", "File", LanguageFiles, kNoLimits, kKeyPlain) \
    SETTING(Bool, "Interface", "FullTitlePath", FullTitlePath, false, kNoLimits, kKeyPlain, kRefreshDocumentChrome, CheckBox(kInterfacePage, 1, 52, "FullTitleBox", "Preferences.FullFileTitle")) \
    SETTING(Bool, "Interface", "CloseButtons", CloseButtons, true, kNoLimits, kKeyPlain, kNoEffect, CheckBox(kFileTabsPage, 2, 88, "CloseButtonsBox", "Preferences.TabCloseButtons")) \
    SETTING(Int, "Interface", "TabScrollAction", TabScrollAction, 1, kNoLimits, kKeyPlain, kUpdateTabBar, OptionButtons(kFileTabsPage, 3, "Preferences.MouseWheelTabBar", kWidgetPlain, OptionButton(92, "WheelScrollsOption", 1, "Preferences.ScrollTabFile"), OptionButton(93, "WheelChangesOption", 2, "Preferences.ChangeTabFile"), OptionButton(94, "WheelNothingOption", 0, "Preferences.NoTabAction"))) \
    SETTING(Bool, "Interface", "TabScrollInvert", TabScrollInvert, false, kNoLimits, kKeyPlain, kUpdateTabBar, CheckBox(kFileTabsPage, 3, 95, "WheelInvertBox", "Preferences.InvertTabScroll")) \
    SETTING(Bool, "Interface", "MiddleClickClose", MiddleClickClose, true, kNoLimits, kKeyPlain, kNoEffect, CheckBox(kFileTabsPage, 2, 89, "MiddleCloseBox", "Preferences.MiddleClickClose")) \
    SETTING(Bool, "Interface", "MiddleClickNew", MiddleClickNew, true, kNoLimits, kKeyPlain, kNoEffect, CheckBox(kFileTabsPage, 2, 90, "MiddleNewBox", "Preferences.MiddleClickCreate")) \
    SETTING(Bool, "Interface", "ChangeMarker", ChangeMarker, false, kNoLimits, kKeyPlain, kRefreshDocumentChrome, CheckBox(kFileTabsPage, 2, 91, "ChangeMarkerBox", "Preferences.ModifiedFileMark")) \
    SETTING(Bool, "Interface", "SilentReload", SilentReload, false, kNoLimits, kKeyPlain, kNoEffect, CheckBox(kInterfacePage, 1, 62, "SilentReloadBox", "Preferences.SilentReload")) \
    SETTING(Bool, "Interface", "SingleInstance", SingleInstance, true, kNoLimits, kKeyPlain, kNoEffect, CheckBox(kInterfacePage, 1, 63, "SingleInstanceBox", "Preferences.SingleInstance")) \
    SETTING(Bool, "Interface", "MatchZoom", MatchZoom, true, kNoLimits, kKeyPlain, kRestyleDocuments, CheckBox(kInterfacePage, 1, 64, "MatchZoomBox", "Preferences.SingleZoomLevel")) \
    SETTING(Int, "Interface", "MatchZoomLevel", MatchZoomLevel, 0, kNoLimits, kKeyPlain, kNoEffect, kNoWidget) \
    SETTING(Bool, "Interface", "FirstColumnZero", FirstColumnZero, false, kNoLimits, kKeyPlain, kRefreshDocumentChrome, CheckBox(kEditorPage, 3, 65, "FirstColumnZeroBox", "Preferences.FirstColumnZero")) \
    SETTING(Bool, "Interface", "SaveLocalSettings", SaveLocalSettings, false, kNoLimits, kKeyPlain, kNoEffect, OptionButtons(kInterfacePage, 3, "", kWidgetPlain, OptionButton(69, "UserFolderOption", 0, "Preferences.SaveInUserFolder"), OptionButton(70, "ProgramFolderOption", 1, "Preferences.SaveInProgramPath"))) \
    SETTING(Text, "Interface", "SourceExtensions", SourceExtensions, "monkey,monkey2, cxs, wx", kNoLimits, kKeyPlain, kRestyleDocuments | kReparseDocuments, EntryField(kCompatibilityPage, 2, 163, "SourceExtensionsEntry", "Preferences.CustomExtensions", kTrimmed | kCaptionAbove)) \
    SETTING(Bool, "Interface", "ProgramLog", ProgramLog, false, kNoLimits, kKeyPlain, kNoEffect, kNoWidget) \
    SETTING(Bool, "Interface", "ShowToolbar", ShowToolbar, true, kNoLimits, kWriteSpecial, kShowToolbar, CheckBox(kToolbarPage, 1, 75, "ToolbarBox", "Preferences.ShowToolbar")) \
    SETTING(Bool, "Interface", "ShowThemeIcons", ShowThemeIcons, true, kNoLimits, kKeyPlain, kShowToolbar, CheckBox(kToolbarPage, 1, 76, "ThemeIconsBox", "Preferences.ShowThemeIcons")) \
    SETTING(Bool, "Interface", "Fullscreen", Fullscreen, false, kNoLimits, kNotRead, kNoEffect, kNoWidget) \
    SETTING(Bool, "Interface", "LargeIcons", LargeIcons, false, kNoLimits, kKeyPlain, kRebuildToolbar, CheckBox(kToolbarPage, 2, 78, "LargeIconsBox", "Preferences.LargeIcons")) \
    SETTING(Bool, "Interface", "PopoutHelp", PopoutHelp, false, kNoLimits, kKeyPlain, kNoEffect, CheckBox(kSidebarPage, 2, 81, "PopOutHelpBox", "Preferences.PopOutHelp")) \
    SETTING(Bool, "Interface", "TreeCompact", TreeCompact, true, kNoLimits, kKeyPlain, kReparseDocuments, CheckBox(kSidebarPage, 2, 82, "CompactOutlineBox", "Preferences.CompactCodePanel")) \
    SETTING(Bool, "Interface", "ExpandClasses", ExpandClasses, true, kNoLimits, kKeyPlain, kForgetOutlineExpansion | kReparseDocuments, CheckBox(kSidebarPage, 2, 83, "ExpandClassesBox", "Preferences.ExpandCodeClasses")) \
    SETTING(Bool, "Interface", "ExpandInterfaces", ExpandInterfaces, false, kNoLimits, kKeyPlain, kNoEffect, kNoWidget) \
    SETTING(Int, "Interface", "TreeCategories", TreeCategories, 65535, kNoLimits, kKeyPlain, kNoEffect, kNoWidget) \
    SETTING(Bool, "Interface", "BrowserFollow", BrowserFollow, true, kNoLimits, kKeyPlain, kNoEffect, StackedLast(CheckBox(kSidebarPage, 2, 86, "ExplorerFollowsBox", "Preferences.ExplorerFollows"))) \
    SETTING(Bool, "Interface", "BrowserShowHidden", BrowserShowHidden, true, kNoLimits, kKeyPlain, kRefreshFileLists, StackedLast(CheckBox(kSidebarPage, 2, 87, "ExplorerHiddenBox", "Preferences.ExplorerHidden"))) \
    SETTING(Text, "Interface", "TabFontName", TabFontName, "", kNoLimits, kKeyPlain, kApplyAppearance, FontField(kFileTabsPage, 1, 101, "TabFontField", "Preferences.FileTabFont", "TabFontSize")) \
    SETTING(Int, "Interface", "TabFontSize", TabFontSize, 0, kFontSizeLimits, kKeyPlain, kApplyAppearance, kNoWidget) \
    SETTING(Text, "Interface", "OutlineFontName", OutlineFontName, "", kNoLimits, kReadSpecial, kApplyAppearance, FontField(kSidebarPage, 4, 103, "OutlineFontField", "Preferences.OutlineFont", "OutlineFontSize")) \
    SETTING(Int, "Interface", "OutlineFontSize", OutlineFontSize, 0, kFontSizeLimits, kReadSpecial, kApplyAppearance, kNoWidget) \
    SETTING(Text, "Interface", "ProjectsFontName", ProjectsFontName, "", kNoLimits, kReadSpecial, kApplyAppearance, FontField(kSidebarPage, 4, 105, "ProjectsFontField", "Preferences.ProjectsFont", "ProjectsFontSize")) \
    SETTING(Int, "Interface", "ProjectsFontSize", ProjectsFontSize, 0, kFontSizeLimits, kReadSpecial, kApplyAppearance, kNoWidget) \
    SETTING(Text, "Interface", "ExplorerFontName", ExplorerFontName, "", kNoLimits, kReadSpecial, kApplyAppearance, FontField(kSidebarPage, 4, 107, "ExplorerFontField", "Preferences.ExplorerFont", "ExplorerFontSize")) \
    SETTING(Int, "Interface", "ExplorerFontSize", ExplorerFontSize, 0, kFontSizeLimits, kReadSpecial, kApplyAppearance, kNoWidget) \
    SETTING(Text, "Interface", "LogFontName", LogFontName, "", kNoLimits, kKeyPlain, kApplyAppearance, FontField(kSidebarPage, 4, 109, "LogFontField", "Preferences.LogFont", "LogFontSize")) \
    SETTING(Int, "Interface", "LogFontSize", LogFontSize, 0, kFontSizeLimits, kKeyPlain, kApplyAppearance, kNoWidget) \
    SETTING(Text, "Interface", "OutputFontName", OutputFontName, "", kNoLimits, kReadSpecial, kApplyAppearance, FontField(kSidebarPage, 4, 111, "OutputFontField", "Preferences.OutputFont", "OutputFontSize")) \
    SETTING(Int, "Interface", "OutputFontSize", OutputFontSize, 0, kFontSizeLimits, kReadSpecial, kApplyAppearance, kNoWidget) \
    SETTING(Text, "Interface", "FontName", FontName, "Courier New", kNoLimits, kKeyPlain, kRestyleDocuments, FontField(kEditorPage, 1, 119, "EditorFontField", "Preferences.EditorFont", "FontSize")) \
    SETTING(Int, "Interface", "FontSize", FontSize, 10, kFontSizeLimits, kKeyPlain, kRestyleDocuments, kNoWidget) \
    SETTING(Bool, "Interface", "UseRealTabs", UseRealTabs, false, kNoLimits, kKeyPlain, kRestyleDocuments, CheckBox(kEditorPage, 2, 121, "RealTabsBox", "Preferences.UseRealTabs")) \
    SETTING(Int, "Interface", "TabWidth", TabWidth, 2, Between(1, 32), kKeyPlain, kRestyleDocuments, DigitsField(kEditorPage, 2, 122, "TabWidthEntry", "Preferences.TabWidth")) \
    SETTING(Bool, "Interface", "WordWrap", WordWrap, false, kNoLimits, kKeyPlain, kRestyleDocuments, CheckBox(kEditorPage, 2, 123, "WordWrapBox", "Preferences.WordWrap")) \
    SETTING(Bool, "Interface", "SyntaxHighlighting", SyntaxHighlighting, true, kNoLimits, kKeyPlain, kRestyleDocuments, CheckBox(kEditorPage, 3, 124, "HighlightingBox", "Preferences.Highlighting")) \
    SETTING(Bool, "Interface", "ShowLineNumbers", ShowLineNumbers, true, kNoLimits, kKeyPlain, kRestyleDocuments, CheckBox(kEditorPage, 3, 125, "LineNumbersBox", "Preferences.LineNumbers")) \
    SETTING(Bool, "Interface", "ShowEdge", ShowEdge, true, kNoLimits, kKeyPlain, kRestyleDocuments, CheckBox(kEditorPage, 3, 126, "EdgeLineBox", "Preferences.CodeEdgeLine")) \
    SETTING(Int, "Interface", "EdgeColumn", EdgeColumn, 80, AtLeast(1), kKeyPlain, kRestyleDocuments, DigitsField(kEditorPage, 3, 127, "EdgeColumnEntry", "Preferences.CodeEdgeColumn")) \
    SETTING(Bool, "Interface", "HighlightWords", HighlightWords, true, kNoLimits, kKeyPlain, kRestyleDocuments, CheckBox(kEditorPage, 4, 128, "HighlightWordsBox", "Preferences.HighlightText")) \
    SETTING(Bool, "Interface", "HighlightWhole", HighlightWhole, true, kNoLimits, kKeyPlain, kRestyleDocuments, CheckBox(kEditorPage, 4, 129, "HighlightWholeBox", "Preferences.HighlightWhole")) \
    SETTING(Bool, "Interface", "HighlightCase", HighlightCase, false, kNoLimits, kKeyPlain, kRestyleDocuments, CheckBox(kEditorPage, 4, 130, "HighlightCaseBox", "Preferences.HighlightCase", kHidden)) \
    SETTING(Bool, "Interface", "ShowWhitespace", ShowWhitespace, false, kNoLimits, kKeyPlain, kNoEffect, kNoWidget) \
    SETTING(Text, "Interface", "CustomKeywords", CustomKeywords, "", kNoLimits, kKeyPlain, kRebuildKeywords, EntryField(kEditorPage, 4, 131, "CustomKeywordsEntry", "Preferences.CustomKeywords")) \
    SETTING(Text, "Interface", "CustomTypes", CustomTypes, "", kNoLimits, kKeyPlain, kRebuildKeywords, EntryField(kEditorPage, 4, 132, "CustomTypesEntry", "Preferences.CustomTypes")) \
    SETTING(Int, "Interface", "LexerUpdateTime", LexerUpdateTime, 900, AtLeast(10), kKeyPlain, kNoEffect, kNoWidget) \
    SETTING(Bool, "Interface", "AutoIndent", AutoIndent, true, kNoLimits, kKeyPlain, kNoEffect, CheckBox(kAutoPage, 1, 145, "AutoIndentBox", "Preferences.AutoIndent")) \
    SETTING(Bool, "Interface", "AutoCase", AutoCase, true, kNoLimits, kKeyPlain, kNoEffect, CheckBox(kAutoPage, 1, 146, "AutoCaseBox", "Preferences.AutoCase")) \
    SETTING(Bool, "Interface", "CheckForUpdates", CheckForUpdates, false, kNoLimits, kKeyPlain, kNoEffect, CheckBox(kAutoPage, 1, 148, "UpdateCheckBox", "Preferences.AutoUpdateCheck")) \
    SETTING(Int, "Interface", "LastAutoUpdate", LastAutoUpdate, 0, kNoLimits, kKeyPlain, kNoEffect, kNoWidget) \
    SETTING(Text, "Interface", "UpdateAddress", UpdateAddress, "https://www.vostrel.org/updates.ini", kNoLimits, kKeyPlain, kNoEffect, kNoWidget) \
    SETTING(Bool, "Interface", "AutoComplete", AutoComplete, true, kNoLimits, kKeyPlain, kNoEffect, CheckBox(kAutoPage, 2, 149, "AutoCompleteBox", "Preferences.AutoComplete")) \
    SETTING(Bool, "Interface", "AutoCompleteHelp", AutoCompleteHelp, false, kNoLimits, kKeyPlain, kNoEffect, CheckBox(kAutoPage, 2, 150, "CompleteHelpBox", "Preferences.AutoCompleteHelp")) \
    SETTING(Bool, "Interface", "ContextComplete", ContextComplete, true, kNoLimits, kKeyPlain, kNoEffect, CheckBox(kAutoPage, 2, 151, "ContextCompleteBox", "Preferences.ScanOpenFiles")) \
    SETTING(Int, "Interface", "EnterComplete", EnterComplete, 2, kNoLimits, kKeyPlain, kNoEffect, OptionButtons(kAutoPage, 3, "Preferences.AutoCompleteOpen", kWidgetPlain, OptionButton(154, "EnterCompletesOption", 1, "Preferences.EnterCompletes"), OptionButton(152, "EnterAddsLineOption", 0, "Preferences.EnterAddsLine"), OptionButton(153, "EnterDoesBothOption", 2, "Preferences.EnterDoesBoth"))) \
    SETTING(Bool, "Interface", "ClipboardHistory", ClipboardHistory, false, kNoLimits, kKeyPlain, kNoEffect, kNoWidget) \
    SETTING(Bool, "Interface", "FindEscapeChars", FindEscapeChars, false, kNoLimits, kKeyPlain, kNoEffect, kNoWidget) \
    SETTING(Bool, "Interface", "Folding", Folding, true, kNoLimits, kKeyPlain, kRestyleDocuments | kReparseDocuments, CheckBox(kFoldingPage, 1, 141, "FoldingBox", "Preferences.EnableFolding")) \
    SETTING(Bool, "Interface", "FoldMinimum", FoldMinimum, false, kNoLimits, kKeyPlain, kReparseDocuments, CheckBox(kFoldingPage, 1, 142, "FoldMinimumBox", "Preferences.FoldingMinimum")) \
    SETTING(Int, "Interface", "FoldMinLines", FoldMinLines, 1, AtLeast(1), kKeyPlain, kReparseDocuments, DigitsField(kFoldingPage, 1, 143, "FoldMinLinesEntry", "Preferences.FoldingMinimum", kInCheckSentence)) \
    /* Default: RememberPositions' value (resolved once FilePositions is read). */ \
    SETTING(Bool, "Interface", "RememberFolding", RememberFolding, true, kNoLimits, kReadSpecial, kNoEffect, CheckBox(kFoldingPage, 1, 144, "RememberFoldingBox", "Preferences.RememberFolding")) \
    SETTING(Bool, "Interface", "LightThemeDefault", LightThemeDefault, true, kNoLimits, kKeyPlain, kNoEffect, OptionButtons(kImportExportPage, kPlacedByPage, "", kWidgetPlain, OptionButton(167, "LightDefaultOption", 1, "Preferences.UseLightDefaults"), OptionButton(168, "LightFileOption", 0, "Preferences.UseFile"))) \
    SETTING(Text, "Interface", "LightTheme", LightTheme, "", kNoLimits, kKeyPlain, kNoEffect, EntryField(kImportExportPage, kPlacedByPage, 169, "LightThemeEntry", "")) \
    SETTING(Bool, "Interface", "DarkThemeDefault", DarkThemeDefault, true, kNoLimits, kKeyPlain, kNoEffect, OptionButtons(kImportExportPage, kPlacedByPage, "", kWidgetPlain, OptionButton(171, "DarkDefaultOption", 1, "Preferences.UseDarkDefaults"), OptionButton(172, "DarkFileOption", 0, "Preferences.UseFile"))) \
    SETTING(Text, "Interface", "DarkTheme", DarkTheme, "", kNoLimits, kKeyPlain, kNoEffect, EntryField(kImportExportPage, kPlacedByPage, 173, "DarkThemeEntry", "")) \
    SETTING(Bool, "Interface", "AutoAdjustTheme", AutoAdjustTheme, false, kNoLimits, kKeyPlain, kNoEffect, CheckBox(kImportExportPage, kPlacedByPage, 175, "AutoAdjustBox", "Preferences.AutoAdjustTheme")) \
    SETTING(Text, "Interface", "IconArchive", IconArchive, "", kNoLimits, kKeyPlain, kNoEffect, EntryField(kToolbarPage, 3, 79, "IconArchiveEntry", "Preferences.ImportIcons", kCaptionAbove | kBrowseButton)) \
    SETTING(Text, "Interface", "CustomWebsite", CustomWebsite, "", kNoLimits, kKeyPlain, kNoEffect, EntryField(kCompatibilityPage, 1, 161, "CustomWebsiteEntry", "Preferences.CustomWebsite", kTrimmed | kCaptionAbove)) \
    SETTING(Text, "Interface", "CustomForums", CustomForums, "", kNoLimits, kKeyPlain, kNoEffect, EntryField(kCompatibilityPage, 1, 162, "CustomForumsEntry", "Preferences.CustomForums", kTrimmed | kCaptionAbove)) \
    LIST("Projects", "Project", ProjectFolders, kNoLimits, kKeyPlain) \
    LIST("Projects", "Expand", ExpandedFolders, kNoLimits, kKeyPlain) \
    SETTING(Int, "Projects", "UpdateTime1", UpdateTime1, 5000, kNoLimits, kKeyPlain, kNoEffect, kNoWidget) \
    SETTING(Int, "Projects", "UpdateTime2", UpdateTime2, 30000, kNoLimits, kKeyPlain, kNoEffect, kNoWidget) \
    SETTING(Bool, "Projects", "SaveExpanded", SaveExpanded, true, kNoLimits, kKeyPlain, kNoEffect, CheckBox(kSidebarPage, 2, 84, "SaveExpandedBox", "Preferences.ExpandedProjects")) \
    SETTING(Int, "Projects", "ScrollState", ScrollState, 0, kNoLimits, kWriteSpecial, kNoEffect, kNoWidget) \
    SETTING(Bool, "Projects", "ShowAddButton", ShowAddButton, true, kNoLimits, kKeyPlain, kNoEffect, kNoWidget) \
    SETTING(Bool, "Projects", "ShowHiddenFiles", ShowHiddenFiles, false, kNoLimits, kKeyPlain, kRefreshFileLists, CheckBox(kSidebarPage, 2, 85, "ProjectsHiddenBox", "Preferences.ProjectsHidden")) \
    /* LastOpenPath/LastSavePath default to their current values, BrowserPath to the home folder. */ \
    SETTING(Text, "Session", "LastOpenPath", LastOpenPath, "", kNoLimits, kReadSpecial, kNoEffect, kNoWidget) \
    SETTING(Text, "Session", "LastSavePath", LastSavePath, "", kNoLimits, kReadSpecial, kNoEffect, kNoWidget) \
    SETTING(Text, "Session", "BrowserPath", BrowserPath, "", kNoLimits, kReadSpecial, kNoEffect, kNoWidget) \
    SETTING(Bool, "Session", "RememberFiles", RememberFiles, true, kNoLimits, kKeyPlain, kNoEffect, CheckBox(kInterfacePage, 2, 66, "RememberFilesBox", "Preferences.RememberFiles")) \
    LIST("Session", "File", SessionFiles, kNoLimits, kKeyPlain) \
    SETTING(Text, "Session", "Active", Active, "", kNoLimits, kSpecial, kNoEffect, kNoWidget) \
    SETTING(Text, "Session", "MainSource", MainSource, "", kNoLimits, kSpecial, kNoEffect, kNoWidget)
// clang-format on

namespace core {

// The widget column of every row, for what must know the widgets before run time.
#define VOSTREL_WIDGET_OF(type, group, key, member, fallback, limits, flags, effects, widget) widget,
#define VOSTREL_NO_WIDGET(...)
inline constexpr SettingsWidget kSettingsWidgets[] = {
    VOSTREL_SETTINGS_TABLE(VOSTREL_WIDGET_OF, VOSTREL_NO_WIDGET)};
#undef VOSTREL_WIDGET_OF
#undef VOSTREL_NO_WIDGET

// The limits of every numbered list, for what must know a list's length before run time.
struct SettingsListLimits {
    const char* group;
    const char* stem;
    SettingsLimits limits;
};
#define VOSTREL_NO_LIST_LIMITS(...)
#define VOSTREL_LIST_LIMITS_OF(group, stem, list, limits, flags) SettingsListLimits{group, stem, limits},
inline constexpr SettingsListLimits kSettingsListLimits[] = {
    VOSTREL_SETTINGS_TABLE(VOSTREL_NO_LIST_LIMITS, VOSTREL_LIST_LIMITS_OF)};
#undef VOSTREL_NO_LIST_LIMITS
#undef VOSTREL_LIST_LIMITS_OF

// The most entries the list of group + stem keeps (as the table writes them), or 0.
constexpr int SettingsListMaximum(std::string_view group, std::string_view stem) {
    for (const SettingsListLimits& list : kSettingsListLimits)
        if (group == list.group && stem == list.stem) return list.limits.maximum;
    return 0;
}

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

// Whether the row's widget has a "…" button after it, numbered one above it: a font
// field's, and an entry's that asks for a browse button.
constexpr bool HasButtonAfter(const SettingsWidget& widget) {
    return widget.kind == SettingsWidgetKind::Font ||
           (widget.kind == SettingsWidgetKind::Entry && (widget.flags & kBrowseButton));
}

// Calls visit(number, isButtonAfter) for every widget number the rows take: a row's own
// (an options row's buttons' instead) and the number of the "…" button after it.
template <typename Visit>
constexpr void VisitSettingsWidgetNumbers(std::span<const SettingsWidget> rows, Visit visit) {
    for (const SettingsWidget& widget : rows) {
        if (widget.kind == SettingsWidgetKind::None) continue;
        if (widget.kind == SettingsWidgetKind::Options) {
            for (int i = 0; i < widget.optionCount; ++i)
                visit(widget.options[static_cast<std::size_t>(i)].widget, false);
        } else {
            visit(widget.widget, false);
        }
        if (HasButtonAfter(widget)) visit(widget.widget + 1, true);
    }
}

// The first number two widgets of the settings window would share, or -1 when each is
// taken once: the widgets of the rows (with the "…" buttons after them) and those the
// pages number themselves (`pageWidgets`), of which one may be a row's "…" button under
// a name of its own, but no other widget. The numbers are picked by hand, and a number
// taken twice makes two widgets one.
constexpr int RepeatedSettingsWidgetNumber(std::span<const SettingsWidget> rows,
                                           std::span<const int> pageWidgets) {
    int repeated = -1;
    int index = 0;
    VisitSettingsWidgetNumbers(rows, [&](int number, bool) {
        int earlier = 0;
        VisitSettingsWidgetNumbers(rows, [&](int other, bool) {
            if (earlier++ < index && other == number && repeated < 0) repeated = number;
        });
        ++index;
    });
    for (std::size_t page = 0; page < pageWidgets.size() && repeated < 0; ++page) {
        const int number = pageWidgets[page];
        for (std::size_t earlier = 0; earlier < page; ++earlier)
            if (pageWidgets[earlier] == number) repeated = number;
        VisitSettingsWidgetNumbers(rows, [&](int other, bool isButtonAfter) {
            if (other == number && !isButtonAfter && repeated < 0) repeated = number;
        });
    }
    return repeated;
}

}  // namespace core
