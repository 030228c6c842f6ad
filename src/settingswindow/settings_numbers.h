// The fixed widget numbers of the settings window and of the tool editor. One list is
// the source of the numbers: it declares the constants (kPageList, kOkButton, ...) and
// fills the runtime name table under "#SWG_Settings".
#pragma once

#include "mainwindow/window_numbers.h"

#define VOSTREL_SETTINGS_WIDGETS(X) \
    X(PageList, 51)                 \
    X(FullTitleBox, 52)             \
    X(KeepOnTopBox, 53)             \
    X(SidebarLeftOption, 54)        \
    X(SidebarRightOption, 55)       \
    X(LogBelowSidebarOption, 56)    \
    X(LogBelowCodeOption, 57)       \
    X(LogBelowBothOption, 58)       \
    X(LogAutoShowBox, 59)           \
    X(LogAutoHideBox, 60)           \
    X(LogEscapeBox, 61)             \
    X(SilentReloadBox, 62)          \
    X(SingleInstanceBox, 63)        \
    X(MatchZoomBox, 64)             \
    X(FirstColumnZeroBox, 65)       \
    X(RememberFilesBox, 66)         \
    X(RememberRecentBox, 67)        \
    X(RememberPositionsBox, 68)     \
    X(UserFolderOption, 69)         \
    X(ProgramFolderOption, 70)      \
    X(ShowSettingsFileButton, 71)   \
    X(ThemeIconsBox, 76)            \
    X(EditThemesButton, 77)         \
    X(IconArchiveEntry, 79)         \
    X(IconArchiveButton, 80)        \
    X(PopOutHelpBox, 81)            \
    X(CompactOutlineBox, 82)        \
    X(ExpandClassesBox, 83)         \
    X(SaveExpandedBox, 84)          \
    X(ProjectsHiddenBox, 85)        \
    X(ExplorerFollowsBox, 86)       \
    X(ExplorerHiddenBox, 87)        \
    X(CloseButtonsBox, 88)          \
    X(MiddleCloseBox, 89)           \
    X(MiddleNewBox, 90)             \
    X(ChangeMarkerBox, 91)          \
    X(WheelScrollsOption, 92)       \
    X(WheelChangesOption, 93)       \
    X(WheelNothingOption, 94)       \
    X(WheelInvertBox, 95)           \
    X(LanguageBox, 96)              \
    X(LanguageFileLabel, 97)        \
    X(LanguageAuthorLabel, 98)      \
    X(LanguageDateLabel, 99)        \
    X(NewLanguageButton, 100)       \
    X(TabFontField, 101)            \
    X(TabFontButton, 102)           \
    X(OutlineFontField, 103)        \
    X(OutlineFontButton, 104)       \
    X(ProjectsFontField, 105)       \
    X(ProjectsFontButton, 106)      \
    X(ExplorerFontField, 107)       \
    X(ExplorerFontButton, 108)      \
    X(LogFontField, 109)            \
    X(LogFontButton, 110)           \
    X(OutputFontField, 111)         \
    X(OutputFontButton, 112)        \
    X(CompilerPathEntry, 113)       \
    X(CompilerPathButton, 114)      \
    X(BuildCommandEntry, 115)       \
    X(LaunchCommandEntry, 116)      \
    X(BuildErrorPopupBox, 117)      \
    X(LogCompilerCommandBox, 118)   \
    X(EditorFontField, 119)         \
    X(EditorFontButton, 120)        \
    X(RealTabsBox, 121)             \
    X(TabWidthEntry, 122)           \
    X(WordWrapBox, 123)             \
    X(HighlightingBox, 124)         \
    X(LineNumbersBox, 125)          \
    X(EdgeLineBox, 126)             \
    X(EdgeColumnEntry, 127)         \
    X(HighlightWordsBox, 128)       \
    X(HighlightWholeBox, 129)       \
    X(HighlightCaseBox, 130)        \
    X(CustomKeywordsEntry, 131)     \
    X(CustomTypesEntry, 132)        \
    X(ShortcutList, 133)            \
    X(ShortcutDefaultsButton, 134)  \
    X(ToolList, 135)                \
    X(NewToolButton, 136)           \
    X(EditToolButton, 137)          \
    X(DeleteToolButton, 138)        \
    X(ToolUpButton, 139)            \
    X(ToolDownButton, 140)          \
    X(FoldingBox, 141)              \
    X(FoldMinimumBox, 142)          \
    X(FoldMinLinesEntry, 143)       \
    X(RememberFoldingBox, 144)      \
    X(AutoIndentBox, 145)           \
    X(AutoCaseBox, 146)             \
    X(AutoSaveBox, 147)             \
    X(UpdateCheckBox, 148)          \
    X(AutoCompleteBox, 149)         \
    X(CompleteHelpBox, 150)         \
    X(ContextCompleteBox, 151)      \
    X(EnterAddsLineOption, 152)     \
    X(EnterDoesBothOption, 153)     \
    X(EnterCompletesOption, 154)    \
    X(ColorScrollArea, 155)         \
    X(ShowPreviewButton, 157)       \
    X(ColorDefaultsButton, 158)     \
    X(PreviewEditor, 159)           \
    X(ShowColorsButton, 160)        \
    X(CustomWebsiteEntry, 161)      \
    X(CustomForumsEntry, 162)       \
    X(SourceExtensionsEntry, 163)   \
    X(ImportThemeButton, 164)       \
    X(ExportThemeButton, 165)       \
    X(ThemeDefaultsButton, 166)     \
    X(LightDefaultOption, 167)      \
    X(LightFileOption, 168)         \
    X(LightThemeEntry, 169)         \
    X(LightThemeButton, 170)        \
    X(DarkDefaultOption, 171)       \
    X(DarkFileOption, 172)          \
    X(DarkThemeEntry, 173)          \
    X(DarkThemeButton, 174)         \
    X(AutoAdjustBox, 175)           \
    X(OkButton, 176)                \
    X(CancelButton, 177)            \
    X(ApplyButton, 178)

// The tool editor's widgets (window 6).
#define VOSTREL_TOOL_EDITOR_WIDGETS(X) \
    X(ToolExecutableEntry, 179)        \
    X(ToolExecutableButton, 180)       \
    X(ToolNameEntry, 181)              \
    X(ToolParametersEntry, 182)        \
    X(ToolMacroButton, 183)            \
    X(ToolFolderEntry, 184)            \
    X(ToolFolderButton, 185)           \
    X(ToolTriggerList, 186)            \
    X(ToolOkButton, 187)               \
    X(ToolCancelButton, 188)           \
    X(ToolFirstOptionBox, 189)         \
    X(ToolLastOptionBox, 193)

namespace settingswindow {

#define VOSTREL_DECLARE_NUMBER(name, value) inline constexpr int k##name = value;
VOSTREL_SETTINGS_WIDGETS(VOSTREL_DECLARE_NUMBER)
VOSTREL_TOOL_EDITOR_WIDGETS(VOSTREL_DECLARE_NUMBER)
#undef VOSTREL_DECLARE_NUMBER

// The two boxes the main window keeps in step with its own toolbar state.
inline constexpr int kToolbarBox = mainwindow::kSettingsToolbarBox;
inline constexpr int kLargeIconsBox = mainwindow::kSettingsLargeIconsBox;

inline constexpr int kPageCount = 16;
// Pages by number.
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

// Registers the numbers above in the runtime name table.
void RegisterSettingsWidgetNames();

}  // namespace settingswindow
