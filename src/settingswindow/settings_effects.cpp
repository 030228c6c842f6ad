/*
 * Turns the effect bits that applying collects into calls on the main window and the editor. Each
 * bit is paired with a function in kEffectSteps, and RunSettingsEffects walks that table once, so
 * the steps run in table order whatever order the bits were set in. The step functions read
 * core::CurrentSettings() when they run, so the new values must already be stored when this is
 * called.
 */
#include "settingswindow/settings_effects.h"

#include "controls/tab_bar.h"
#include "core/settings.h"
#include "core/settings_changes.h"
#include "editor/document_open.h"
#include "editor/documents.h"
#include "editor/editor_language.h"
#include "editor/editor_setup.h"
#include "editor/editor_text.h"
#include "editor/folding.h"
#include "editor/recent_files.h"
#include "logic/menu_definition.h"
#include "logic/settings_table.h"
#include "mainwindow/appearance.h"
#include "mainwindow/document_chrome.h"
#include "mainwindow/help_view.h"
#include "mainwindow/layout.h"
#include "mainwindow/menus.h"
#include "mainwindow/outline_panel.h"
#include "mainwindow/projects_panel.h"
#include "mainwindow/toolbar.h"
#include "mainwindow/window_numbers.h"
#include "mainwindow/window_shortcuts.h"
#include "settingswindow/settings_numbers.h"
#include "toolkit/widgets.h"

namespace settingswindow {
namespace {

// A log panel lower than this is counted as collapsed (IsLogCollapsed): a height of 11 is
// collapsed, a height of 12 is not.
constexpr int kCollapsedLogHeight = 12;

void RevealLogPanel() {
    // The panel is brought back only when the log does not show itself (LogAutoShow off) and it is
    // collapsed at this moment.
    if (!core::CurrentSettings().LogAutoShow && IsLogCollapsed()) mainwindow::ShowLogPanel(false);
}

void UpdateTabBar() {
    const auto& s = core::CurrentSettings();
    controls::SetTabBarDefault(controls::TabDefaultWheelAction, s.TabScrollAction);
    // An inverted wheel is passed to the tab bar as direction 1, the normal wheel as -1.
    controls::SetTabBarDefault(controls::TabDefaultWheelDirection, s.TabScrollInvert ? 1 : -1);
}

void RebuildToolbar() {
    mainwindow::BuildToolbar();
    mainwindow::ShowToolbarButtons();
}

void RebuildKeywords() {
    editor::BuildKeywordMaps();
    // The maps start from the built-in words: the documentation's words come back.
    mainwindow::AddHelpCompletionWords();
    // Every open document is restyled from position 0 to its full length, so the new keyword maps
    // show at once.
    for (auto& document : editor::Documents().list)
        editor::StyleDocumentRange(*document, 0, editor::GetEditorLength(document->editor));
}

void ShowToolbar() {
    // The box, not the setting: in full screen the box stands for the toolbar to come back.
    const bool shown = tk::GetWidgetState(kToolbarBox) == 1;
    // In full screen the toolbar is not shown now; only the state it returns to on leaving full
    // screen is stored.
    if (mainwindow::IsFullScreen()) {
        core::RememberToolbarBeforeFullscreen(shown);
        return;
    }
    mainwindow::SetToolbarVisible(shown);
}

void ClearRecentLists() {
    // Runs only when RememberRecent is now off; while it is on, both lists are kept.
    if (core::CurrentSettings().RememberRecent) return;
    editor::ClearRecentFiles();
    editor::ClearRecentSessions();
}

void RestyleDocuments() {
    editor::RestyleAllDocuments();
    editor::ShowActiveDocument(false);
    // After the restyle, the match zoom is applied again to the active document, when there is
    // one.
    if (core::CurrentSettings().MatchZoom && editor::ActiveDocument())
        editor::ApplyMatchZoom(editor::ActiveDocument());
}

void ReparseDocuments() {
    const bool folding = core::CurrentSettings().Folding;
    for (auto& document : editor::Documents().list) {
        editor::ParseSourceOutline(document.get());
        // With folding turned off, each document's folds are reset after its outline is parsed
        // again.
        if (!folding) editor::ResetFolding(document.get());
    }
}

void RefreshDocumentChrome() {
    mainwindow::RefreshDocumentChrome();
    editor::ShowActiveDocument(false);
}

void RebuildMenus() {
    mainwindow::LoadMenus();
    // The menus are reloaded first, then their shortcuts are installed in every window, when the
    // program menu definition exists.
    if (auto* definition = mainwindow::ProgramMenuDefinition())
        mainwindow::InstallWindowShortcuts(*definition, mainwindow::kAllWindows);
}

// Pairs one effect bit with the function that carries it out.
struct EffectStep {
    core::SettingsEffect effect;
    void (*run)();
};

// In the order applying has always taken them: the layout before the toolbar and the
// appearance, the documents' styles after the appearance that restyles them.
constexpr EffectStep kEffectSteps[] = {
    {core::kRevealLogPanel, RevealLogPanel},
    {core::kForgetOutlineExpansion, mainwindow::ForgetOutlineExpansions},
    {core::kRefreshFileLists, mainwindow::RequestSidebarRefresh},
    {core::kUpdateTabBar, UpdateTabBar},
    {core::kRelayout, mainwindow::ArrangeMainSplitters},
    {core::kRebuildToolbar, RebuildToolbar},
    {core::kRebuildKeywords, RebuildKeywords},
    {core::kShowToolbar, ShowToolbar},
    {core::kApplyAppearance, mainwindow::ApplyAppearance},
    {core::kClearRecentLists, ClearRecentLists},
    {core::kRestyleDocuments, RestyleDocuments},
    {core::kReparseDocuments, ReparseDocuments},
    {core::kRefreshDocumentChrome, RefreshDocumentChrome},
    {core::kRebuildMenus, RebuildMenus},
};

}  // namespace

void RunSettingsEffects(unsigned effects) {
    // Each step runs at most once per call, when its bit is set; set bits that no step names are
    // ignored. Example: kRelayout | kRebuildToolbar runs ArrangeMainSplitters and then
    // RebuildToolbar, in table order.
    for (const EffectStep& step : kEffectSteps)
        if (effects & step.effect) step.run();
}

bool IsLogCollapsed() {
    return mainwindow::GetLogPanelHeight() < kCollapsedLogHeight;
}

bool CloseDocumentsForRestart() {
    // True only when closing all documents ends in kDocumentDone; any other result gives false.
    return editor::CloseAllDocuments(true, nullptr) == editor::kDocumentDone;
}

}  // namespace settingswindow
