#include "app/startup.h"

#include "app/dispatcher.h"
#include "app/event_loop.h"
#include "app/shutdown.h"

#include "build/compiler_box.h"
#include "build/output_views.h"
#include "build/build_state.h"
#include "controls/tab_bar.h"
#include "core/command_line.h"
#include "core/icon_sets.h"
#include "core/language_files.h"
#include "core/lifecycle.h"
#include "core/paths.h"
#include "core/runtime_names.h"
#include "core/settings.h"
#include "core/settings_file.h"
#include "core/settings_hooks.h"
#include "core/settings_location.h"
#include "core/themes.h"
#include "editor/document_open.h"
#include "editor/documents.h"
#include "editor/editor_language.h"
#include "editor/editor_setup.h"
#include "mainwindow/appearance.h"
#include "mainwindow/layout.h"
#include "mainwindow/main_window.h"
#include "mainwindow/menus.h"
#include "mainwindow/shortcut_dialog.h"
#include "toolkit/dialogs.h"
#include "toolkit/events.h"
#include "toolkit/toolkit.h"
#include "toolkit/windows.h"

namespace app {
namespace {

// "--delay N" gives a restarting predecessor time to finish writing the settings.
void HonourStartupDelay() {
    int delay = core::CommandLineDelay(core::ProgramArgs());
    if (delay > 0) tk::SleepMs(delay);
}

// Lists and values that the settings file keeps for the subsystems.
void RegisterSettingsHooks() {
    mainwindow::RegisterLayoutSettingsHooks();
    mainwindow::RegisterMenuSettingsHooks();
    mainwindow::RegisterAppearanceHooks();
    auto& hooks = core::SettingsHooksTable();
    hooks.beforeWrite = [](core::Settings& settings) {
        mainwindow::StoreLayoutSettings(settings);
        build::StoreBuildSettings(settings);
    };
    build::RegisterBuildHooks();
    hooks.languageFiles.load = [](const std::vector<std::string>& paths) {
        for (const auto& path : paths) core::AddLanguageFile(path);
    };
    hooks.languageFiles.save = [] { return core::LanguageFilePaths(); };
}

// Hooks through which the documents reach the layers above them.
void RegisterDocumentHooks() {
    auto& hooks = editor::Documents().hooks;
    hooks.forgetDispatcherTarget = ForgetTabMenuDocument;
    // Events already queued are handled before a quit frees the documents.
    hooks.drainEvents = [] {
        for (tk::ToolkitEvent e = tk::EventWait(0); e.kind != tk::NoEvent; e = tk::EventWait(0)) DispatchEvent(e);
    };
    core::Themes().hooks.updateIdentifierStyling = editor::UpdateIdentifierStyling;
    hooks.tabHeight = mainwindow::TabHeight;
    hooks.layoutEditorArea = mainwindow::LayoutEditorArea;
    hooks.updateMainWindowGeometry = mainwindow::UpdateMainWindowGeometry;
    hooks.documentSaved = build::NoteDocumentSaved;
    // The language in the editors: styling, outline, notifications.
    editor::InstallLanguageHooks();
    auto& language = editor::Language().hooks;
    language.compilerPath = [] { return build::GetCompilerPath(); };
    language.autoToggleLogPanel = [](int hide) { mainwindow::AutoToggleLogPanel(hide != 0); };
}

// What the main window asks of the documents and the other panels.
void RegisterMainWindowHooks() {
    auto& hooks = mainwindow::Hooks();
    hooks.activeEditor = [] {
        auto* d = editor::ActiveDocument();
        return d ? d->editor : -1;
    };
    hooks.activeOutline = []() -> std::int64_t {
        auto* d = editor::ActiveDocument();
        return d ? static_cast<std::int64_t>(d->outlineList) : 0;
    };
    hooks.documentOutlines = [] {
        std::vector<std::int64_t> outlines;
        for (auto id : editor::DocumentIds())
            if (auto* d = editor::FindDocument(id)) outlines.push_back(static_cast<std::int64_t>(d->outlineList));
        return outlines;
    };
    // A new look reaches every editor: its styles, a plain text's background, the
    // line-number margin's width and the outline list.
    hooks.restyleDocuments = [] {
        for (auto id : editor::DocumentIds()) {
            auto* d = editor::FindDocument(id);
            if (!d) continue;
            editor::ApplyEditorStyles(d->editor);
            if (!(d->flags & editor::DocSource)) editor::SetEditorBackground(d);
            editor::UpdateLineNumberMargin(*d, true);
            editor::FillCodeOutline(*d);
        }
    };
    // What the main menu's items show as a menu opens.
    auto& menus = mainwindow::Sources();
    menus.activeLineEnding = [] {
        auto* d = editor::ActiveDocument();
        return d ? d->lineEnding : -1;
    };
    menus.activeIsBuildFile = [] {
        auto* d = editor::ActiveDocument();
        return d && d == editor::MainBuildDocument();
    };
    hooks.setupOutputView = build::SetupOutputView;
    hooks.styleOutputViews = build::StyleOutputViews;
    hooks.buildState = build::GetBuildState;
    // The capture dialog's buttons speak the language loaded last.
    core::LanguageFiles().languagePrepared = [] {
        mainwindow::SetShortcutDialogCaptions(core::Translate("Misc.OK"), core::Translate("Misc.Remove"),
                                              core::Translate("Misc.Cancel"));
    };
}

bool StartLanguages() {
    const auto& settings = core::CurrentSettings();
    core::LanguageStartup startup;
    startup.settingsFolder = core::GetSettingsFolder(true);
    startup.programFolder = core::SettingsLocation().programFolder;
    startup.currentFolder = tk::CurrentFolder();
    startup.selectedFile = settings.SelectedFile;
    startup.selectedName = settings.Selected;
    return core::InitLanguages(startup);
}

void ShowMainWindow() {
    const int main = mainwindow::kMainWindow;
    if (core::FindCommandLineOption(core::kRestartedOption) >= 0) {
        // A restarted instance comes to the front once.
        tk::SetWindowStayOnTop(main, true);
        tk::HideWindow(main, false);
        tk::SetWindowStayOnTop(main, core::CurrentSettings().AlwaysOnTop);
    } else {
        tk::HideWindow(main, false);
    }
    tk::SetActiveWindow(main);
}

}  // namespace

void CreateGlobalTables() {
    core::ClearRuntimeNames();
    mainwindow::RegisterSubmenuBuilders();
    core::RegisterFixedRuntimeNames();
    controls::SetupTabBarDefaults();
}

int ExitWithError(const std::string& text) {
    tk::MessageBox(kFatalErrorTitle, text, tk::MessageError);
    return ExitProgram(1);
}

int RunApplication(int argc, char** argv) {
    const int code = StartProgram(argc, argv);
    if (code != kProgramReady) return code;
    core::Lifecycle().eventLoopRunning = true;
    RunEventLoop();
    return ExitProgram(0);
}

int StartProgram(int argc, char** argv) {
    core::ResetLifecycle();
    ResetDispatcher();
    if (!tk::StartToolkit(argc, argv)) return 1;
    CreateGlobalTables();
    controls::StartTabBarAutoRepeat();  // waits until a tab bar needs it

    core::InitThemeTable();
    RegisterSettingsHooks();
    RegisterDocumentHooks();
    RegisterMainWindowHooks();
    HonourStartupDelay();
    core::ReadSettings();
    if (!StartLanguages()) return ExitWithError(kLanguageFailedText);
    core::LoadIconSet(core::CurrentSettings().IconArchive);
    editor::BuildKeywordMaps();

    if (mainwindow::CreateMainWindow() != mainwindow::MainWindowCreated) return ExitWithError(kMainWindowFailedText);
    tk::BindWindowEvent(mainwindow::kMainWindow, tk::CloseRequestEvent, [](const tk::ToolkitEvent&) { NoteCloseRequest(); });

    mainwindow::UpdateMainWindowGeometry(true);

    editor::OpenStartupFiles();
    editor::ActivateStartupDocuments();
    build::InitCompilers();

    if (core::CurrentSettings().LogAutoHide) mainwindow::ShowLogPanel(true);
    mainwindow::ReapplySystemColors(true);
    ShowMainWindow();
    return kProgramReady;
}

}  // namespace app
