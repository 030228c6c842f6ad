// The fixed widget numbers of the settings window and of the tool editor. The widgets of
// settings are numbered in the settings table (logic/settings_table.h); the list below
// numbers the others. Both declare the constants (kPageList, kFullTitleBox, ...) and fill
// the runtime name table under "#SWG_Settings".
//
// The numbers are picked by hand, above every number taken here and in the table. The
// next free number is 194: a new widget, a table row's or a page's, takes it and raises
// this line past what it took (a field with a "…" button after it takes two). A number
// taken twice stops the build naming it (the static_assert below).
#pragma once

#include "logic/settings_table.h"
#include "mainwindow/window_numbers.h"

#define VOSTREL_SETTINGS_WIDGETS(X) \
    X(PageList, 51)                 \
    X(ShowSettingsFileButton, 71)   \
    X(EditThemesButton, 77)         \
    X(IconArchiveButton, 80)        \
    X(LanguageBox, 96)              \
    X(LanguageFileLabel, 97)        \
    X(LanguageAuthorLabel, 98)      \
    X(LanguageDateLabel, 99)        \
    X(NewLanguageButton, 100)       \
    X(TabFontButton, 102)           \
    X(OutlineFontButton, 104)       \
    X(ProjectsFontButton, 106)      \
    X(ExplorerFontButton, 108)      \
    X(LogFontButton, 110)           \
    X(OutputFontButton, 112)        \
    X(CompilerPathEntry, 113)       \
    X(CompilerPathButton, 114)      \
    X(EditorFontButton, 120)        \
    X(ShortcutList, 133)            \
    X(ShortcutDefaultsButton, 134)  \
    X(ToolList, 135)                \
    X(NewToolButton, 136)           \
    X(EditToolButton, 137)          \
    X(DeleteToolButton, 138)        \
    X(ToolUpButton, 139)            \
    X(ToolDownButton, 140)          \
    X(ColorScrollArea, 155)         \
    X(ShowPreviewButton, 157)       \
    X(ColorDefaultsButton, 158)     \
    X(PreviewEditor, 159)           \
    X(ShowColorsButton, 160)        \
    X(ImportThemeButton, 164)       \
    X(ExportThemeButton, 165)       \
    X(ThemeDefaultsButton, 166)     \
    X(LightThemeButton, 170)        \
    X(DarkThemeButton, 174)         \
    X(OkButton, 176)                \
    X(CancelButton, 177)            \
    X(ApplyButton, 178)

// The table's widgets the program names in its code.
#define VOSTREL_SETTINGS_FIELD_WIDGETS(X) \
    X(KeepOnTopBox)                       \
    X(LogAutoShowBox)                     \
    X(LogAutoHideBox)                     \
    X(LogEscapeBox)                       \
    X(RememberRecentBox)                  \
    X(RememberPositionsBox)               \
    X(BuildCommandEntry)                  \
    X(LaunchCommandEntry)                 \
    X(AutoSaveBox)                        \
    X(BuildErrorPopupBox)                 \
    X(LogCompilerCommandBox)              \
    X(FullTitleBox)                       \
    X(CloseButtonsBox)                    \
    X(WheelInvertBox)                     \
    X(MiddleCloseBox)                     \
    X(MiddleNewBox)                       \
    X(ChangeMarkerBox)                    \
    X(SilentReloadBox)                    \
    X(SingleInstanceBox)                  \
    X(MatchZoomBox)                       \
    X(FirstColumnZeroBox)                 \
    X(SourceExtensionsEntry)              \
    X(ThemeIconsBox)                      \
    X(PopOutHelpBox)                      \
    X(CompactOutlineBox)                  \
    X(ExpandClassesBox)                   \
    X(ExplorerFollowsBox)                 \
    X(ExplorerHiddenBox)                  \
    X(TabFontField)                       \
    X(OutlineFontField)                   \
    X(ProjectsFontField)                  \
    X(ExplorerFontField)                  \
    X(LogFontField)                       \
    X(OutputFontField)                    \
    X(EditorFontField)                    \
    X(RealTabsBox)                        \
    X(TabWidthEntry)                      \
    X(WordWrapBox)                        \
    X(HighlightingBox)                    \
    X(LineNumbersBox)                     \
    X(EdgeLineBox)                        \
    X(EdgeColumnEntry)                    \
    X(HighlightWordsBox)                  \
    X(HighlightWholeBox)                  \
    X(HighlightCaseBox)                   \
    X(CustomKeywordsEntry)                \
    X(CustomTypesEntry)                   \
    X(AutoIndentBox)                      \
    X(AutoCaseBox)                        \
    X(UpdateCheckBox)                     \
    X(AutoCompleteBox)                    \
    X(CompleteHelpBox)                    \
    X(ContextCompleteBox)                 \
    X(FoldingBox)                         \
    X(FoldMinimumBox)                     \
    X(FoldMinLinesEntry)                  \
    X(RememberFoldingBox)                 \
    X(LightThemeEntry)                    \
    X(DarkThemeEntry)                     \
    X(AutoAdjustBox)                      \
    X(IconArchiveEntry)                   \
    X(CustomWebsiteEntry)                 \
    X(CustomForumsEntry)                  \
    X(SaveExpandedBox)                    \
    X(ProjectsHiddenBox)                  \
    X(RememberFilesBox)                   \
    X(SidebarLeftOption)                  \
    X(SidebarRightOption)                 \
    X(LogBelowSidebarOption)              \
    X(LogBelowCodeOption)                 \
    X(LogBelowBothOption)                 \
    X(WheelScrollsOption)                 \
    X(WheelChangesOption)                 \
    X(WheelNothingOption)                 \
    X(UserFolderOption)                   \
    X(ProgramFolderOption)                \
    X(EnterCompletesOption)               \
    X(EnterAddsLineOption)                \
    X(EnterDoesBothOption)                \
    X(LightDefaultOption)                 \
    X(LightFileOption)                    \
    X(DarkDefaultOption)                  \
    X(DarkFileOption)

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
#define VOSTREL_DECLARE_FIELD_NUMBER(name)                            \
    inline constexpr int k##name = core::SettingsWidgetNumber(#name); \
    static_assert(k##name > 0, "the settings table names no widget " #name);
VOSTREL_SETTINGS_FIELD_WIDGETS(VOSTREL_DECLARE_FIELD_NUMBER)
#undef VOSTREL_DECLARE_FIELD_NUMBER

// The numbers the pages and the tool editor give their own widgets, beside the table's.
#define VOSTREL_NUMBER_OF(name, value) value,
inline constexpr int kOwnWidgetNumbers[] = {VOSTREL_SETTINGS_WIDGETS(VOSTREL_NUMBER_OF)
                                                VOSTREL_TOOL_EDITOR_WIDGETS(VOSTREL_NUMBER_OF)};
#undef VOSTREL_NUMBER_OF
// Stops the build naming the number two widgets would share (in the instantiation).
template <int kRepeatedNumber>
constexpr bool EachWidgetNumberTakenOnce() {
    static_assert(kRepeatedNumber < 0, "two widgets of the settings window take the number named above");
    return true;
}
static_assert(EachWidgetNumberTakenOnce<core::RepeatedSettingsWidgetNumber(core::kSettingsWidgets,
                                                                           kOwnWidgetNumbers)>());

// The two boxes the main window keeps in step with its own toolbar state.
inline constexpr int kToolbarBox = mainwindow::kSettingsToolbarBox;
inline constexpr int kLargeIconsBox = mainwindow::kSettingsLargeIconsBox;
static_assert(core::SettingsWidgetNumber("ToolbarBox") == kToolbarBox);
static_assert(core::SettingsWidgetNumber("LargeIconsBox") == kLargeIconsBox);

inline constexpr int kPageCount = 16;
// Pages by number.
using core::SettingsPage;
using enum core::SettingsPage;

// Registers the numbers above in the runtime name table.
void RegisterSettingsWidgetNames();

}  // namespace settingswindow
