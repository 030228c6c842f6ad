#include "app/startup.h"

#include "app/dispatcher.h"
#include "app/event_loop.h"
#include "app/hand_over.h"
#include "app/shutdown.h"

#include "compile/build_state.h"
#include "compile/compiler_box.h"
#include "compile/target_box.h"
#include "compile/tool_run.h"
#include "controls/tab_bar.h"
#include "core/command_line.h"
#include "core/icon_sets.h"
#include "core/language_files.h"
#include "core/lifecycle.h"
#include "core/settings.h"
#include "core/settings_changes.h"
#include "core/settings_file.h"
#include "core/settings_hooks.h"
#include "core/settings_location.h"
#include "core/single_instance.h"
#include "core/startup_files.h"
#include "core/theme_state.h"
#include "core/themes_files.h"
#include "core/update_check.h"
#include "editor/clipboard_commands.h"
#include "editor/document_open.h"
#include "editor/documents.h"
#include "editor/editor_language.h"
#include "editor/editor_setup.h"
#include "editor/file_requesters.h"
#include "editor/find_replace.h"
#include "editor/recent_files.h"
#include "editor/recovery.h"
#include "editor/sessions.h"
#include "editor/text_commands.h"
#include "logic/paths.h"
#include "logic/runtime_names.h"
#include "logic/text_helpers.h"
#include "logic/translations.h"
#include "mainwindow/appearance.h"
#include "mainwindow/explorer_panel.h"
#include "mainwindow/find_window.h"
#include "mainwindow/help_view.h"
#include "mainwindow/layout.h"
#include "mainwindow/main_window.h"
#include "mainwindow/menus.h"
#include "mainwindow/projects_panel.h"
#include "mainwindow/requesters.h"
#include "mainwindow/shortcut_dialog.h"
#include "mainwindow/sidebar_panels.h"
#include "mainwindow/window_numbers.h"
#include "platform/platform_roles.h"
#include "settingswindow/settings_numbers.h"
#include "settingswindow/settings_window.h"
#include "toolkit/dialogs.h"
#include "toolkit/events.h"
#include "toolkit/form_widgets.h"
#include "toolkit/handed_files.h"
#include "toolkit/process.h"
#include "toolkit/session_end.h"
#include "toolkit/toolkit.h"
#include "toolkit/windows.h"

namespace app {
namespace {

constexpr const char* kStopKey = "Misc.Stop";
// The system's navigation policy does not say which help view navigates.
constexpr int kNoHelpView = -1;

// "--delay N" gives a restarting predecessor time to finish writing the settings.
void HonourStartupDelay() {
    int delay = core::CommandLineDelay(core::ProgramArgs());
    if (delay > 0) tk::SleepMs(delay);
}

// Lists and values that the settings file keeps for the subsystems.
void RegisterSettingsHooks() {
    mainwindow::RegisterLayoutSettingsHooks();
    mainwindow::RegisterSidebarPanelsSettingsHooks();
    mainwindow::RegisterMenuSettingsHooks();
    mainwindow::RegisterAppearanceHooks();
    auto& hooks = core::SettingsHooksTable();
    hooks.beforeWrite = [](core::Settings& settings) {
        mainwindow::StoreLayoutSettings(settings);
        compile::StoreBuildSettings(settings);
    };
    compile::RegisterBuildHooks();
    compile::RegisterToolHooks();
    editor::RegisterRecentListSettings();
    hooks.enableClipboardHistory = [](bool on) { editor::EnableClipboardHistory(on); };
}

void HandleQueuedEvents() {
    for (tk::ToolkitEvent e = tk::EventWait(0); e.kind != tk::NoEvent; e = tk::EventWait(0)) DispatchEvent(e);
}

// What the application itself does when the documents tell it something: a freed
// document is no longer the tab menu's target; before a quit frees the documents the
// windows go and the events already queued are handled. The system's own procedures
// hear of each new editing component and of each file requester about to show.
void FollowDocuments(const editor::DocumentNotice& notice) {
    switch (notice.event) {
        case editor::DocumentEvent::Added:
            if (notice.document) platform::Roles().editorCreated(tk::NativeWidgetId(notice.document->editor));
            break;
        case editor::DocumentEvent::OpenRequested:
        case editor::DocumentEvent::SaveAsRequested:
            platform::Roles().beforeFileRequester();
            break;
        case editor::DocumentEvent::Closed:
            if (notice.document) ForgetTabMenuDocument(notice.document->id);
            break;
        case editor::DocumentEvent::Quitting:
            for (int window : {mainwindow::kQuickReplaceWindow, mainwindow::kFindReplaceWindow,
                               mainwindow::kSettingsWindow, mainwindow::kMainWindow})
                if (tk::IsWindow(window)) tk::HideWindow(window, true);
            HandleQueuedEvents();
            break;
        default:
            break;
    }
}

// Hooks through which the documents reach the layers above them.
void RegisterDocumentHooks() {
    auto& hooks = editor::Documents().hooks;
    editor::AddDocumentObserver(FollowDocuments);
    core::ThemeHooksTable().updateIdentifierStyling = editor::UpdateIdentifierStyling;
    hooks.documentSaved = compile::NoteDocumentSaved;
    // A long Replace All runs its slices behind a requester with its progress and a Stop,
    // over the disabled main window (no key reaches the text meanwhile); the window it
    // was started from (the find window) has the keyboard again afterwards.
    editor::SetSlicedWorkRunner(
        [](const std::function<bool()>& step, const std::function<std::string()>& progress) {
            const int asking = tk::GetActiveWindow();
            const bool done = mainwindow::WaitWithStop(editor::kProgramTitle, "", core::Translate(kStopKey),
                                                       step, mainwindow::kMainWindow, progress);
            if (asking >= 0 && asking != mainwindow::kMainWindow && tk::IsWindow(asking))
                tk::SetActiveWindow(asking);
            return done;
        });
    hooks.passToolTrigger = compile::PassToolTrigger;
    editor::EditorSetup().backgroundSet = [](int editor, int color) {
        platform::Roles().editorBackgroundSet(tk::NativeWidgetId(editor), color);
    };
    hooks.takeSessionSettings = [] {
        return editor::SessionSettings{compile::SelectedTargetId(), compile::IsDebugConfig(),
                                       mainwindow::Explorer().folder};
    };
    hooks.applySessionSettings = [](const editor::SessionSettings& settings) {
        compile::SelectTargetById(settings.target);
        compile::SetDebugBox(settings.debug);
        if (!settings.explorerPath.empty()) mainwindow::ChangeExplorerFolder(settings.explorerPath);
    };
    auto& language = editor::Language().hooks;
    language.compilerPath = [] { return compile::GetCompilerPath(); };
}

// The menus show a command without an operation behind it disabled.
void FillMenuSources() {
    auto& sources = mainwindow::Sources();
    sources.commandHandled = IsCommandBound;
}

// What the main window's dialogs take from the language; what the build asks of the
// main window.
void RegisterMainWindowHooks() {
    compile::Builds().hooks.rebuildMenus = [] { mainwindow::RebuildMenus(); };
    // The capture dialog's buttons speak the language loaded last.
    core::LanguageFiles().languagePrepared = [] {
        mainwindow::SetShortcutDialogCaptions(core::Translate("Misc.OK"), core::Translate("Misc.Remove"),
                                              core::Translate("Misc.Cancel"));
    };
}

// What the system's own procedures reach in the program: its close and appearance
// notes, the quit of an ending session, files the system asks to open, and which
// window to bring forward for them; the sidebar lists after the system's own delete,
// the help views' navigations; and where the settings find the program's folder.
void RegisterPlatformHooks() {
    auto& hooks = platform::Hooks();
    hooks.noteCloseRequest = NoteCloseRequest;
    hooks.noteAppearanceChanged = mainwindow::NoteAppearanceChanged;
    hooks.closeAllForQuit = [] { editor::CloseAllDocuments(true, nullptr); };
    hooks.openFiles = [](const std::vector<std::string>& paths) { editor::OpenDocumentFiles(paths, false); };
    hooks.isSettingsOpen = settingswindow::IsSettingsOpen;
    hooks.isFindReplaceShown = mainwindow::IsFindWindowShown;
    hooks.pumpEvents = HandleQueuedEvents;
    hooks.refreshExplorer = [] { mainwindow::ChangeExplorerFolder(mainwindow::Explorer().folder); };
    hooks.refreshProjects = mainwindow::RequestSidebarRefresh;
    hooks.followHelpNavigation = [](const std::string& address) {
        return mainwindow::HandleHelpNavigation(kNoHelpView, address);
    };
    core::SettingsLocation().systemProgramFolder = [] { return platform::Roles().programFolder(); };
}

// Files the system asks the running program to open go to its own procedures, which
// open them at once or, while the start-up runs, with the start-up's files.
void HandOverFiles(const std::string& paths) {
    platform::Roles().filesHandedOver(paths);
}

// The system's native parts of the windows made so far: the main window, its editor
// area and output views, and the find window's entries.
void ShowNativeWindowsToPlatform() {
    const auto& roles = platform::Roles();
    roles.mainWindowCreated(tk::NativeWindowId(mainwindow::kMainWindow),
                            tk::NativeWidgetId(mainwindow::kEditorArea));
    for (int view : {mainwindow::kBuildLog, mainwindow::kProgramOutput})
        roles.editorCreated(tk::NativeWidgetId(view));
}

// Files the system asked to open while the start-up ran join the start-up's lists, as
// if given on the command line, the last of them to be the active document.
void TakeEarlyOpenRequests() {
    const auto& startup = core::SettingsStartup();
    const auto& settings = core::CurrentSettings();
    platform::StartupOpenLists lists{startup.commandLineFiles, startup.startupFiles, settings.Active,
                                     settings.MainSource};
    platform::Roles().takeEarlyOpenRequests(lists);
    if (lists.sessionFiles == startup.startupFiles) return;
    core::ReplaceStartupFiles(std::move(lists.commandLineFiles), std::move(lists.sessionFiles),
                              lists.activeFile, lists.mainSource);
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

// A session file given alone on the command line opens as a session; with other files
// it was opened as their text.
void OpenCommandLineSession() {
    const auto& files = core::SettingsStartup().commandLineFiles;
    if (files.size() == 1 &&
        core::EqualsNoCase(core::PathExtension(files.front()), editor::kSessionExtension))
        editor::OpenSession(files.front());
}

// The display went away with the windows: no one can be asked about saving, so the
// unsaved texts go to the recovery folder first, then the settings are written (they
// keep the open files). Nothing here may touch a window.
// Nothing opened a page or file handed to the desktop: the user hears why.
void TellNothingOpened(const std::string& target) {
    const bool file = !target.empty() && target.front() == '/';
    const std::string text = file ? core::TranslateWithValue("FILE", target, "Messages.NoOpenerForFile")
                                  : core::TranslateWithValue("ADDRESS", target, "Messages.NoOpenerForPage");
    tk::MessageBox(core::kProductName, text, tk::MessageWarning);
}

void SaveWorkForLostDisplay() {
    editor::WriteRecoveryFiles();
    core::WriteSettings();
    // A start right after must not hand its files to this process.
    core::StopSingleInstance();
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
    editor::ResetClipboardHistoryState();
    editor::ResetImportModules();
    core::ClearRuntimeNames();
    mainwindow::RegisterSubmenuBuilders();
    core::RegisterFixedRuntimeNames();
    mainwindow::RegisterWindowNumberNames();
    settingswindow::RegisterSettingsWidgetNames();
    controls::SetupTabBarDefaults();
}

int ExitWithError(const std::string& text) {
    tk::MessageBox(kFatalErrorTitle, text, tk::MessageError);
    return ExitProgram(1);
}

int RunApplication(int argc, char** argv) {
    const int code = StartProgram(argc, argv);
    if (code != kProgramReady) return code;
    core::NoteEventLoopRunning();
    RunEventLoop();
    return ExitProgram(0);
}

int StartProgram(int argc, char** argv) {
    core::ResetLifecycle();
    ResetDispatcher();
    if (!tk::StartToolkit(argc, argv)) return 1;
    CreateGlobalTables();
    controls::StartTabBarAutoRepeat();  // waits until a tab bar needs it

    RegisterPlatformHooks();
    tk::SetOpenFilesHandler(HandOverFiles);
    platform::Roles().prepareProcess();

    core::InitThemeTable();
    RegisterSettingsHooks();
    RegisterDocumentHooks();
    RegisterMainWindowHooks();
    settingswindow::RegisterSettingsWindowHooks();
    FillMenuSources();
    HonourStartupDelay();
    core::ReadSettings();
    if (!StartLanguages()) return ExitWithError(kLanguageFailedText);
    core::LoadIconSet(core::CurrentSettings().IconArchive);
    editor::BuildKeywordMaps();
    if (!platform::Roles().loadEditingComponent()) return ExitWithError(kEditorComponentFailedText);

    if (mainwindow::CreateMainWindow() != mainwindow::MainWindowCreated)
        return ExitWithError(kMainWindowFailedText);
    ShowNativeWindowsToPlatform();
    // The settings window is made when first opened; the compact form style it brings
    // applies to every window's buttons and entries, so it is in place from the start.
    tk::InstallCompactStyle();
    if (!StartHandOverWatch()) return ExitProgram(0);  // another instance took this start's files
    tk::BindWindowEvent(mainwindow::kMainWindow, tk::CloseRequestEvent,
                        [](const tk::ToolkitEvent&) { NoteCloseRequest(); });
    // A logout, a shutdown or a closed terminal quits as the user would, with the
    // questions; a lost display keeps the unsaved texts for the next start.
    tk::WatchQuitSignals(mainwindow::kMainWindow);
    tk::SetDisplayLostHandler(SaveWorkForLostDisplay);
    tk::SetOpenFailedHandler(TellNothingOpened);
    if (!mainwindow::CreateFindWindow()) return ExitWithError(kFindWindowFailedText);
    for (int entry : {mainwindow::kFindTextEntry, mainwindow::kReplaceTextEntry})
        platform::Roles().entryCreated(tk::NativeWidgetId(entry));

    mainwindow::UpdateMainWindowGeometry(true);
    // A start-up tool may veto the start: the program then ends as if quit.
    if (!compile::PassToolTrigger(compile::TrigStartup, nullptr)) return ExitProgram(0);
    TakeEarlyOpenRequests();

    // The help index waits for the first idle pass, after the window's first paint.
    mainwindow::RequestHelpIndex();
    editor::OpenStartupFiles();
    editor::RestoreRecoveredDocuments();
    editor::ActivateStartupDocuments();
    compile::InitCompilers();
    OpenCommandLineSession();

    if (core::CurrentSettings().LogAutoHide) mainwindow::ShowLogPanel(true);
    mainwindow::ReapplySystemColors(true);
    ShowMainWindow();
    platform::Roles().programReady();
    core::StartDueUpdateCheck();
    return kProgramReady;
}

}  // namespace app
