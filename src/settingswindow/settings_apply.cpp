/*
 * Checks and applies the settings window. CheckSettingsFields works only through a FieldReader and
 * the given states, and returns the first failure or a one-time compiler warning. ValidateSettings
 * feeds it the live widgets and the window's stored warning flags, then shows the result.
 * ApplySettings validates first and takes every mapped field into a copy of the current settings.
 * It then asks about restarts, filters the compiler path and replaces the settings. Next it
 * commits colours, language, tools and shortcuts, runs the gathered effects, writes the settings
 * file and may schedule a restart.
 */
#include "settingswindow/settings_apply.h"

#include "compile/build_state.h"
#include "compile/compiler_box.h"
#include "core/lifecycle.h"
#include "core/settings_changes.h"
#include "core/settings_file.h"
#include "core/settings_hooks.h"
#include "core/settings_location.h"
#include "core/theme_state.h"
#include "editor/editor_setup.h"
#include "logic/paths.h"
#include "logic/settings_keys.h"
#include "logic/translations.h"
#include "mainwindow/layout.h"
#include "mainwindow/window_numbers.h"
#include "settingswindow/colors_page.h"
#include "settingswindow/field_map.h"
#include "settingswindow/language_page.h"
#include "settingswindow/settings_effects.h"
#include "settingswindow/settings_numbers.h"
#include "settingswindow/settings_state.h"
#include "settingswindow/shortcuts_page.h"
#include "settingswindow/style_boxes.h"
#include "settingswindow/tools_page.h"
#include "toolkit/dialogs.h"
#include "toolkit/widgets.h"
#include "toolkit/windows.h"

namespace settingswindow {
namespace {

constexpr const char* kMessageTitle = core::kProductName;

struct FontCheck {
    int field;
    const char* captionKey;
    int page;
};

// The tab font field is checked with the panel fonts, but against the file tabs page, so a failure
// switches there.
constexpr FontCheck kPanelFonts[] = {
    {kOutlineFontField, "Preferences.OutlineFont", kSidebarPage},
    {kProjectsFontField, "Preferences.ProjectsFont", kSidebarPage},
    {kExplorerFontField, "Preferences.ExplorerFont", kSidebarPage},
    {kLogFontField, "Preferences.LogFont", kSidebarPage},
    {kOutputFontField, "Preferences.OutputFont", kSidebarPage},
    {kTabFontField, "Preferences.FileTabFont", kFileTabsPage},
};

// The message keys of a number field's three failing outcomes.
struct NumberMessages {
    const char* missing;
    const char* invalid;
    const char* atLeast1;
};

constexpr NumberMessages kFontSizeMessages{"Messages.FontSizeMissing", "Messages.FontSizeInvalid",
                                           "Messages.FontSizeAtLeast1"};
constexpr NumberMessages kTabWidthMessages{"Messages.TabWidthMissing", "Messages.TabWidthInvalid",
                                           "Messages.TabWidthAtLeast1"};
constexpr NumberMessages kCodeEdgeMessages{"Messages.CodeEdgeMissing", "Messages.CodeEdgeInvalid",
                                           "Messages.CodeEdgeAtLeast1"};
constexpr NumberMessages kFoldLinesMessages{"Messages.FoldLinesMissing", "Messages.FoldLinesInvalid",
                                            "Messages.FoldLinesAtLeast1"};

std::string OutcomeKey(const NumberMessages& messages, NumberCheck outcome) {
    switch (outcome) {
        case NumberCheck::Missing:
            return messages.missing;
        case NumberCheck::Invalid:
            return messages.invalid;
        case NumberCheck::AtLeast1:
            return messages.atLeast1;
        case NumberCheck::Valid:
            break;
    }
    return {};
}

// `font` is a caption key that ShowValidation translates into the message's FONT value; a page or
// focus of -1 leaves those alone.
ValidationResult Failure(const std::string& key, const std::string& font, int page, int focus) {
    ValidationResult r;
    r.ok = false;
    r.messageKey = key;
    r.fontKey = font;
    r.page = page;
    r.focus = focus;
    return r;
}

bool WidgetChecked(int widget) {
    return tk::GetWidgetState(widget) == 1;
}

CompilerPathState ProbeCompilerPath(const std::string& path) {
    if (path.empty()) return CompilerPathState::Empty;
    // PathProbe: the size of a file, -2 for a folder, -1 when nothing is there.
    return core::PathProbe(path) >= 0 ? CompilerPathState::Exists : CompilerPathState::Missing;
}

void ShowValidation(const ValidationResult& r) {
    if (r.page >= 0) SwitchSettingsPage(r.page);
    if (!r.messageKey.empty()) {
        std::string text;
        // A warning gets the "be aware" line in front, a font failure names its field, and other
        // messages are plain.
        if (r.warning)
            text = core::Translate("Misc.BeAware") + "\n" + core::Translate(r.messageKey);
        else if (r.fontKey.empty())
            text = core::Translate(r.messageKey);
        else
            text = core::TranslateWithValues(r.messageKey, {{"FONT", core::Translate(r.fontKey)}});
        tk::MessageBox(kMessageTitle, text, tk::MessageWarning);
    }
    if (r.focus >= 0) tk::SetWidgetFocus(r.focus);
}

}  // namespace

ValidationResult CheckSettingsFields(const FieldReader& fields, bool buildRunning, CompilerPathState compiler,
                                     std::array<bool, 2>& warnings) {
    for (const FontCheck& font : kPanelFonts) {
        const std::string text = fields.text(font.field);
        // A panel font without a name is skipped, so its size is not checked; the editor font
        // below must have a name.
        if (GetFontNameFromText(text).empty()) continue;
        const NumberCheck outcome = CheckFieldNumber(font.field, GetFontSizeFromText(text));
        if (outcome != NumberCheck::Valid)
            return Failure(OutcomeKey(kFontSizeMessages, outcome), font.captionKey, font.page, font.field);
    }
    const std::string editorFont = fields.text(kEditorFontField);
    if (GetFontNameFromText(editorFont).empty())
        return Failure("Messages.FontRequired", "Preferences.EditorFont", kEditorPage, kEditorFontField);
    if (auto outcome = CheckFieldNumber(kEditorFontField, GetFontSizeFromText(editorFont));
        outcome != NumberCheck::Valid)
        return Failure(OutcomeKey(kFontSizeMessages, outcome), "Preferences.EditorFont", kEditorPage,
                       kEditorFontField);
    if (auto outcome = CheckFieldNumber(kTabWidthEntry, fields.text(kTabWidthEntry));
        outcome != NumberCheck::Valid)
        return Failure(OutcomeKey(kTabWidthMessages, outcome), "", kEditorPage, kTabWidthEntry);
    {
        const std::string text = fields.text(kEdgeColumnEntry);
        const NumberCheck outcome = CheckFieldNumber(kEdgeColumnEntry, text);
        // An empty column entry counts only while the edge line is on.
        const bool counts = !text.empty() || fields.checked(kEdgeLineBox);
        if (outcome != NumberCheck::Valid && counts)
            return Failure(OutcomeKey(kCodeEdgeMessages, outcome), "", kEditorPage, kEdgeColumnEntry);
    }
    {
        const std::string text = fields.text(kFoldMinLinesEntry);
        const NumberCheck outcome = CheckFieldNumber(kFoldMinLinesEntry, text);
        // An empty fold entry counts only when folding and its minimum are both ticked.
        const bool counts = !text.empty() || (fields.checked(kFoldingBox) && fields.checked(kFoldMinimumBox));
        if (outcome != NumberCheck::Valid && counts)
            return Failure(OutcomeKey(kFoldLinesMessages, outcome), "", kFoldingPage, kFoldMinLinesEntry);
    }
    // Checked after the fields, so field errors are reported even while a build runs.
    if (buildRunning) return Failure("Messages.WaitForCompiler", "", -1, -1);

    ValidationResult r;
    // Row 0 is the empty path warning and row 1 the missing file warning; an existing file clears
    // both.
    const int row = compiler == CompilerPathState::Empty     ? 0
                    : compiler == CompilerPathState::Missing ? 1
                                                             : -1;
    if (row < 0) {
        warnings = {false, false};
    } else {
        // The other row's flag is cleared, so switching from empty to missing, or back, warns
        // again.
        warnings[static_cast<std::size_t>(1 - row)] = false;
        // Each warning is carried only by the first check in its state. For example, two checks
        // with an empty path give the NoCompiler warning on the first and none on the second.
        if (!warnings[static_cast<std::size_t>(row)]) {
            warnings[static_cast<std::size_t>(row)] = true;
            r.messageKey = row == 0 ? "Preferences.NoCompiler" : "Preferences.CompilerMissing";
            r.warning = true;
            r.page = kCompilerPage;
        }
    }
    return r;
}

bool ValidateSettings() {
    FieldReader reader{[](int widget) { return tk::GetWidgetText(widget); }, WidgetChecked};
    auto& warnings = SettingsWindow().compilerWarnings;
    // The stored shown flags are copied out and written back, so the check itself stays free of
    // window state.
    std::array<bool, 2> shown{warnings[0].shown, warnings[1].shown};
    const ValidationResult r =
        CheckSettingsFields(reader, compile::GetBuildState() != 0,
                            ProbeCompilerPath(tk::GetWidgetText(kCompilerPathEntry)), shown);
    warnings[0].shown = shown[0];
    warnings[1].shown = shown[1];
    ShowValidation(r);
    return r.ok;
}

namespace {

// Takes the colour page's swatches and style boxes into the theme table; true when a
// row changed.
bool TakeSwatches() {
    // Starts from the current values, so rows without a swatch (0) keep their entry.
    core::ThemeValues values = core::CurrentThemeValues();
    for (int i = 0; i < core::kThemeRowCount; ++i) {
        const int swatch = ColorRow(i).swatch;
        if (!swatch) continue;
        values[static_cast<std::size_t>(i)] = {GetSwatchColor(swatch), StyleFlagsFromBoxes(i)};
    }
    return core::SetThemeValues(values);
}

// A change that takes effect at the next start asks whether to restart now: Yes, No or
// Cancel (tk::AnswerYes, ...).
int AskRestart(const char* questionKey) {
    return tk::MessageBox(kMessageTitle, core::Translate(questionKey), tk::MessageQuestion,
                          tk::MessageYesNoCancel);
}

// The icon set only changes with a restart; Cancel keeps the old one. True when the
// restart was asked for.
bool AskIconRestart(const core::Settings& before, core::Settings& next) {
    // An unchanged icon set asks nothing.
    if (next.IconArchive == before.IconArchive) return false;
    const int answer = AskRestart("Messages.IconRestart");
    if (answer == tk::AnswerNo) return false;
    // No keeps the new set for the next start without a restart; Cancel puts the old set back;
    // only Yes asks for a restart.
    if (answer != tk::AnswerYes) next.IconArchive = before.IconArchive;
    return answer == tk::AnswerYes;
}

// True when the language changed and the user asked for a restart.
bool ApplyLanguageChange() {
    if (!IsLanguageChoiceChanged()) return false;
    const int answer = AskRestart("Messages.LanguageRestart");
    // Cancel leaves the language as it was; Yes and No both record the new file.
    if (answer != tk::AnswerYes && answer != tk::AnswerNo) return false;
    ApplyLanguageChoice(ChosenLanguagePath());
    return answer == tk::AnswerYes;
}

// Showing the documents again may hand them the keyboard: the window and its field take
// it back.
void KeepSettingsFocus(int focused) {
    if (!tk::IsWindow(mainwindow::kSettingsWindow) || tk::IsWindowHidden(mainwindow::kSettingsWindow)) return;
    tk::SetActiveWindow(mainwindow::kSettingsWindow);
    // Focus returns only to a widget that still exists and belongs to the settings window.
    if (focused >= 0 && tk::IsWidget(focused) && tk::GetWidgetWindow(focused) == mainwindow::kSettingsWindow)
        tk::SetWidgetFocus(focused);
}

}  // namespace

bool ApplySettings() {
    if (!ValidateSettings()) return false;
    // Read before the effects run, because they may move the keyboard focus elsewhere.
    const int focused = tk::FocusedWidget();

    const core::Settings before = core::CurrentSettings();
    // Fields are taken into a copy, so `before` stays available to compare against for messages
    // and effects.
    core::Settings next = before;
    for (const Field& field : FieldMap()) TakeField(field, next);

    // Single instance: the change only counts at the next start.
    if (next.SingleInstance != before.SingleInstance &&
        next.SingleInstance != core::SettingsStartup().singleInstanceAtStart)
        tk::MessageBox(kMessageTitle, core::Translate("Messages.InstanceRestart"), tk::MessageInfo);
    const bool iconRestart = AskIconRestart(before, next);

    // The compiler path: a typed path that names no file is skipped (the warning told
    // so); it never becomes a compiler entry. An empty path is taken.
    const std::string newPath = core::CompilerPathSetting(next);
    const std::string oldPath = core::CompilerPathSetting(before);
    const CompilerPathState newPathState = ProbeCompilerPath(newPath);
    // A missing path keeps the old one in the settings, while an empty path is stored as typed.
    if (newPathState == CompilerPathState::Missing) core::CompilerPathSetting(next) = oldPath;
    core::ReplaceUserSettings(next);
    // The effects come from comparing the old settings with the stored ones.
    unsigned effects = core::ChangedSettingsEffects(before, next);
    if (!core::PathsEqual(newPath, oldPath) && newPathState != CompilerPathState::Missing)
        compile::UseConfiguredCompiler(newPath);

    // New colours restyle what shows them.
    if (TakeSwatches()) effects |= core::kApplyAppearance | core::kRestyleDocuments;
    editor::UpdateIdentifierStyling();

    const bool restartForLanguage = ApplyLanguageChange();
    // Committed into its own variable so it runs even when CommitShortcutList returns true.
    const bool toolsChanged = CommitToolsList();
    core::NormalizeSourceExtensions();
    if (CommitShortcutList() || toolsChanged) effects |= core::kRebuildMenus;
    // In full screen the toolbar box stands for the toolbar to come back, not the setting.
    if (mainwindow::IsFullScreen()) effects |= core::kShowToolbar;
    RunSettingsEffects(effects);
    KeepSettingsFocus(focused);

    // The window's unsaved colour state is handed over before the file is written.
    core::SetUnsavedThemeColors(SettingsWindow().unsavedColors);
    core::WriteSettings();
    // The restart is scheduled only when the documents were closed; otherwise the new choices wait
    // for a manual start.
    if ((iconRestart || restartForLanguage) && CloseDocumentsForRestart())
        core::ScheduleRestart(core::kRestartDelayMs);
    return true;
}

}  // namespace settingswindow
