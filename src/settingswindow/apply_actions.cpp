// The procedures applying the settings makes the other subsystems run.
#include "compile/build_state.h"
#include "compile/compiler_box.h"
#include "compile/compilers.h"
#include "compile/target_box.h"
#include "controls/tab_bar.h"
#include "core/settings.h"
#include "core/settings_file.h"
#include "core/settings_hooks.h"
#include "editor/document_open.h"
#include "editor/documents.h"
#include "editor/editor_language.h"
#include "editor/editor_setup.h"
#include "editor/editor_text.h"
#include "editor/recent_files.h"
#include "logic/menu_definition.h"
#include "mainwindow/appearance.h"
#include "mainwindow/help_view.h"
#include "mainwindow/layout.h"
#include "mainwindow/menus.h"
#include "mainwindow/outline_panel.h"
#include "mainwindow/projects_panel.h"
#include "mainwindow/toolbar.h"
#include "mainwindow/window_numbers.h"
#include "mainwindow/window_shortcuts.h"
#include "settingswindow/language_page.h"
#include "settingswindow/settings_apply.h"
#include "settingswindow/shortcuts_page.h"
#include "settingswindow/tools_page.h"
#include "toolkit/dialogs.h"
#include "toolkit/windows.h"

namespace settingswindow {
namespace {

// isLogCollapsed counts the log panel as collapsed below this height: 11 is collapsed, 12 is not.
constexpr int kCollapsedLogHeight = 12;
// Only this result of CloseAllDocuments makes closeForRestart return true; any other value gives
// false.
constexpr int kDocumentsDone = 7;

// Restyles every document, then for each one publishes a state change and reparses its outline.
// When folding is off, each document's folding is also reset. After that the active document is
// shown, and it gets match zoom when MatchZoom is set and a document is active.
void RefreshDocuments() {
    const auto& settings = core::CurrentSettings();
    editor::RestyleAllDocuments();
    for (auto& document : editor::Documents().list) {
        editor::PublishDocumentEvent(editor::DocumentEvent::StateChanged, document.get());
        editor::ParseSourceOutline(document.get());
        if (!settings.Folding) editor::ResetFolding(document.get());
    }
    editor::ShowActiveDocument(false);
    if (settings.MatchZoom && editor::ActiveDocument()) editor::ApplyMatchZoom(editor::ActiveDocument());
}

// Shortcuts are installed for all windows only when a program menu definition exists after loading
// the menus.
void ReloadMenus() {
    mainwindow::LoadMenus();
    if (auto* definition = mainwindow::ProgramMenuDefinition())
        mainwindow::InstallWindowShortcuts(*definition, mainwindow::kAllWindows);
}

}  // namespace

void RegisterApplyActions() {
    ApplyActions& a = ApplyHooks();
    a.ask = [](const std::string& text, int buttons) {
        return tk::MessageBox("Vostrel", text, tk::MessageQuestion, buttons);
    };
    a.isLogCollapsed = [] { return mainwindow::GetLogPanelHeight() < kCollapsedLogHeight; };
    a.showLogPanel = [] { mainwindow::ShowLogPanel(false); };
    a.forgetOutlineExpansion = mainwindow::ForgetOutlineExpansions;
    a.refreshFileLists = mainwindow::RequestSidebarRefresh;
    // The path is stored even when it is empty, and an empty path stops there. Otherwise it is
    // added to the box as configured, selected, the help index is rebuilt if that hook is set, and
    // the targets are refreshed.
    a.useCompiler = [](const std::string& path) {
        compile::SetCompilerPath(path);
        if (path.empty()) return;
        compile::AddCompilerToBox(path, compile::CompilerOrigin::Configured);
        compile::SelectCompilerByPath(path);
        if (compile::Builds().hooks.rebuildHelpIndex) compile::Builds().hooks.rebuildHelpIndex();
        compile::RefreshTargets(false);
    };
    a.updateIdentifierStyling = [] { editor::UpdateIdentifierStyling(); };
    a.commitTools = CommitToolsList;
    a.languageChanged = IsLanguageChoiceChanged;
    // The flag is ignored; the language always comes from ChosenLanguagePath.
    a.applyLanguage = [](bool) { ApplyLanguageChoice(ChosenLanguagePath()); };
    a.commitShortcuts = [] { return CommitShortcutList(); };
    a.updateTabBar = [] {
        const auto& s = core::CurrentSettings();
        controls::SetTabBarDefault(controls::TabDefaultWheelAction, s.TabScrollAction);
        // An inverted wheel gives direction 1, and the normal setting gives -1.
        controls::SetTabBarDefault(controls::TabDefaultWheelDirection, s.TabScrollInvert ? 1 : -1);
    };
    a.arrangeSplitters = [] { mainwindow::ArrangeMainSplitters(); };
    a.rebuildToolbar = [] {
        mainwindow::BuildToolbar();
        mainwindow::ShowToolbarButtons();
    };
    a.rebuildKeywords = [] {
        editor::BuildKeywordMaps();
        // The maps start from the built-in words: the documentation's words come back.
        mainwindow::AddHelpCompletionWords();
        // Each whole document is restyled from offset 0 to its length, so the new keyword maps
        // apply everywhere.
        for (auto& document : editor::Documents().list)
            editor::StyleDocumentRange(*document, 0, editor::GetEditorLength(document->editor));
    };
    a.setToolbarVisible = [](bool shown) {
        // In full screen the toolbar is not shown or hidden; the choice is kept for when full
        // screen ends.
        if (mainwindow::IsFullScreen()) {
            core::SettingsStartup().toolbarBeforeFullscreen = shown;
            return;
        }
        mainwindow::SetToolbarVisible(shown);
    };
    a.applyAppearance = [] { mainwindow::ApplyAppearance(); };
    a.clearRecentLists = [] {
        editor::ClearRecentFiles();
        editor::ClearRecentSessions();
    };
    a.refreshDocuments = RefreshDocuments;
    a.reloadMenus = ReloadMenus;
    a.writeSettings = [] { core::WriteSettings(); };
    a.closeForRestart = [] { return editor::CloseAllDocuments(true, nullptr) == kDocumentsDone; };
}

}  // namespace settingswindow
