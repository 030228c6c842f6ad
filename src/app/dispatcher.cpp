/*
 * Routes the main window's toolkit events to the rest of the program. HandleMainWindowEvent
 * switches on the event kind. Menu choices go to RunCommand, which runs the first row of
 * kCommandRows whose range holds the command number and otherwise hands the number to the sidebar
 * panels. Widget events are split by widget identity, and timer ticks by timer number. The one
 * record they share is Dispatcher(): the document a tab menu or middle press was aimed at, the log
 * view whose menu opened last, and the time NoteCloseRequest stamped, which HandleCloseRequest
 * then checks.
 */
#include "app/dispatcher.h"

#include <string>

#include "app/hand_over.h"

#include "compile/build_run.h"
#include "compile/build_state.h"
#include "compile/compiler_box.h"
#include "compile/installation_commands.h"
#include "compile/target_box.h"
#include "compile/tool_run.h"
#include "controls/canvas_button.h"
#include "controls/tab_bar.h"
#include "core/clipboard_text.h"
#include "core/lifecycle.h"
#include "core/settings.h"
#include "core/settings_changes.h"
#include "core/single_instance.h"
#include "core/themes_files.h"
#include "core/update_check.h"
#include "editor/auto_complete.h"
#include "editor/clipboard_commands.h"
#include "editor/document_files.h"
#include "editor/document_open.h"
#include "editor/documents.h"
#include "editor/editor_language.h"
#include "editor/editor_setup.h"
#include "editor/editor_text.h"
#include "editor/folding.h"
#include "editor/html_export_command.h"
#include "editor/recent_files.h"
#include "editor/sessions.h"
#include "editor/text_commands.h"
#include "logic/command_ranges.h"
#include "logic/editing_commands.h"
#include "logic/ids.h"
#include "logic/paths.h"
#include "logic/search_text.h"
#include "logic/themes.h"
#include "mainwindow/document_chrome.h"
#include "mainwindow/explorer_panel.h"
#include "mainwindow/find_window.h"
#include "mainwindow/help_panel.h"
#include "mainwindow/help_view.h"
#include "mainwindow/help_window.h"
#include "mainwindow/layout.h"
#include "mainwindow/main_window.h"
#include "mainwindow/menus.h"
#include "mainwindow/outline_panel.h"
#include "mainwindow/output_views.h"
#include "mainwindow/projects_panel.h"
#include "mainwindow/quick_replace.h"
#include "mainwindow/sidebar_panels.h"
#include "mainwindow/toolbar.h"
#include "settingswindow/settings_numbers.h"
#include "settingswindow/settings_window.h"
#include "toolkit/dialogs.h"
#include "toolkit/editor_widget.h"
#include "toolkit/events.h"
#include "toolkit/menus.h"
#include "toolkit/session_end.h"
#include "toolkit/toolkit.h"
#include "toolkit/widgets.h"
#include "toolkit/windows.h"

namespace app {
namespace {

using namespace mainwindow;  // the main window's numbers

// How long the mouse must rest over the tab bar before the bar takes the keyboard (only when
// TabScrollAction is set).
constexpr int kTabFocusDelayMs = 300;
// How long after a tab is selected the keyboard goes back to that tab's editor, unless the wheel
// or leaving the bar cancels it first.
constexpr int kEditorFocusDelayMs = 600;

// Canvas buttons are the inclusive toolbar range plus the sidebar panel buttons. HandleWidgetEvent
// sends those at or above kFirstToolbarButton to the toolbar and all others to the sidebar panels.
bool IsCanvasButton(std::int64_t widget) {
    return (widget >= kFirstToolbarButton && widget <= kLastToolbarButton) ||
           mainwindow::IsSidebarPanelButton(static_cast<int>(widget));
}

// The sidebar's lists report with their identity as the object.
bool HandleSidebarListEvent(const tk::ToolkitEvent& event) {
    const auto list = static_cast<controls::TreeListId>(event.object);
    // An object of 0 names no list, so the event is left unhandled.
    if (!list) return false;
    // The payload is narrowed to int before the sidebar router sees it.
    return mainwindow::RouteSidebarListEvent(list, event.subtype, static_cast<int>(event.payload));
}

// Commands from the tab menu act on the document remembered when the menu opened or the middle
// button went down, not on the active one. After ForgetTabMenuDocument the id is 0, and commands
// built on this then do nothing.
editor::EditorDocument* TabMenuDocument() {
    return editor::FindDocument(Dispatcher().tabMenuDocument);
}

// Does nothing when no document is active.
void FocusActiveEditor() {
    if (auto* d = editor::ActiveDocument()) tk::SetWidgetFocus(d->editor);
}

// The light and dark theme buttons: while the settings window is open it is the place
// where colours change, so it comes to the front instead.
void SwitchThemeCommand(int command) {
    // Only a settings window that exists and is shown takes the command.
    if (tk::IsWindow(kSettingsWindow) && !tk::IsWindowHidden(kSettingsWindow)) {
        tk::SetActiveWindow(kSettingsWindow);
        return;
    }
    // The argument is true only for SWM_LightOff; any other number in the row's range passes
    // false.
    core::SwitchTheme(command == core::SWM_LightOff);
}

void OpenRecentFile(int command) {
    // The offset from SWM_RecentFirst is the list index, so SWM_RecentFirst + 2 asks for entry 2.
    // An empty path means there is no such entry, and nothing opens.
    const std::string path = editor::RecentFileAt(command - core::SWM_RecentFirst);
    if (!path.empty()) editor::OpenDocumentFiles({path}, false);
}

void OpenRecentSession(int command) {
    // The same indexing from SWM_SessionFirst; an empty path opens nothing.
    const std::string path = editor::RecentSessionAt(command - core::SWM_SessionFirst);
    if (!path.empty()) editor::OpenSession(path);
}

// "Close others" keeps the document of the tab menu; without one it must not close all.
void CloseOtherDocuments(int) {
    // Without a tab document nothing closes, because passing nullptr here would keep no document.
    if (auto* keep = TabMenuDocument()) editor::CloseAllDocuments(false, keep);
}

// The tab menu's lock acts on its own tab; when that document has gone it must not fall
// back to the active one.
void ToggleTabDocumentLock(int) {
    // A tab document that is gone leaves the lock untouched.
    if (auto* d = TabMenuDocument()) compile::ToggleBuildFileLock(d);
}

// Maps menu command numbers to editor commands. Rows in kCommandRows send the Undo to Paste range,
// SelectAll, Delete and ToggleOT here. A number with no pair in the table does nothing.
void SendEditorCommand(int command) {
    using editor::EditorCommand;
    struct Pair {
        int command;
        EditorCommand editorCommand;
    };
    // A static table, so it is built once and not on each command.
    static constexpr Pair kCommands[] = {
        {core::SWM_Undo, EditorCommand::Undo},    {core::SWM_Redo, EditorCommand::Redo},
        {core::SWM_Cut, EditorCommand::Cut},      {core::SWM_Copy, EditorCommand::Copy},
        {core::SWM_Paste, EditorCommand::Paste},  {core::SWM_SelectAll, EditorCommand::SelectAll},
        {core::SWM_Delete, EditorCommand::Clear}, {core::SWM_ToggleOT, EditorCommand::ToggleOvertype},
    };
    auto* d = editor::ActiveDocument();
    // Without an active document the command is dropped.
    if (!d) return;
    for (const auto& p : kCommands)
        if (p.command == command) editor::RunEditorCommand(d->editor, p.editorCommand);
}

void CollapseSelection() {
    auto* d = editor::ActiveDocument();
    if (!d) return;
    // Setting an empty selection at the caret drops the selected text's highlight and keeps the
    // caret where it was.
    editor::SetEditorEmptySelection(d->editor, editor::GetEditorCaret(d->editor));
}

// The tab menu's copy commands: the document's name, folder or full path.
void CopyTabDocumentPath(int command) {
    auto* d = TabMenuDocument();
    // Nothing is copied when there is no tab document or it has no path.
    if (!d || d->path.empty()) return;
    // SWM_TabCopyFile copies the file name and SWM_TabCopyFolder the folder. Any other number in
    // the row's range, such as SWM_TabCopyFull, copies the whole path.
    if (command == core::SWM_TabCopyFile)
        core::CopyToClipboard(core::PathFileName(d->path));
    else if (command == core::SWM_TabCopyFolder)
        core::CopyToClipboard(core::PathFolder(d->path));
    else
        core::CopyToClipboard(d->path);
}

// True when the keyboard is in the active editor or in either log view. With no active document,
// only the logs count.
bool FocusInEditorOrLog() {
    const int focused = tk::FocusedWidget();
    auto* d = editor::ActiveDocument();
    return (d && focused == d->editor) || focused == kBuildLog || focused == kProgramOutput;
}

// Escape: closes the settings window over the main window, cancels a completion list,
// toggles the log panel when asked to, or brings the keyboard back to the editor.
void HandleEscape(int) {
    // Closing the settings window comes first, so Escape never reaches the editor while that
    // window is open.
    if (settingswindow::IsSettingsOpen()) {
        settingswindow::CloseSettings(false);
        return;
    }
    auto* d = editor::ActiveDocument();
    // With no document, Escape does nothing more.
    if (!d) return;
    // When the keyboard is elsewhere, Escape only brings it back to the editor. A second Escape
    // then cancels a completion list or toggles the log.
    if (!FocusInEditorOrLog()) {
        FocusActiveEditor();
        return;
    }
    if (editor::IsEditorCompletionShown(d->editor)) {
        editor::CancelEditorCompletion(d->editor);
        // Clearing the remembered completion goes with cancelling the list.
        d->lastAutoComplete.clear();
    } else if (core::CurrentSettings().LogEscapeToggle) {
        // The log panel toggles only when LogEscapeToggle is set and no completion list was shown.
        mainwindow::ToggleLogPanel();
    }
}

// Handed to HandleToolbarClick as its callback; any non-zero value means build and launch.
void StartBuildButton(int launch) {
    compile::StartBuild(launch != 0);
}

// Build and launch from the menu or a shortcut start only when nothing runs; the
// toolbar buttons also stop a running job of their kind.
void BuildCommand(int command) {
    // The row covers SWM_Build to SWM_Launch; only SWM_Launch asks for a launch.
    compile::StartBuildCommand(command == core::SWM_Launch);
}

// The log commands act on the view whose menu was opened last, while it still exists.
void LogViewCommand(int command) {
    // The view comes from ShowLogMenu, which stores it when a log's context menu opens.
    const int view = Dispatcher().logMenuEditor;
    // The command runs only for one of the two log views that is still an editor widget. Otherwise
    // an old or foreign identity would reach the log functions.
    if ((view != kBuildLog && view != kProgramOutput) || !tk::IsEditorWidget(view)) return;
    switch (command) {
        case core::SWM_LogCopy:
            mainwindow::CopyLogSelection(view);
            break;
        case core::SWM_LogSelectAll:
            mainwindow::SelectAllLog(view);
            break;
        case core::SWM_LogSave:
            mainwindow::SaveLogCommand(view);
            break;
        // SWM_LogClear and any other number in the row's range clear the log.
        default:
            mainwindow::ClearLogCommand(view);
            break;
    }
    // Every log command except select-all hands the keyboard back to the editor; select-all leaves
    // it in the log.
    if (command != core::SWM_LogSelectAll) FocusActiveEditor();
}

// Find while a panel that finds in itself shows and the keyboard is elsewhere than in the
// editor or a log (and the find window is not up) finds in the panel; otherwise in the
// document.
void FindCommand(int) {
    // The shown panel, or null when none is shown.
    const mainwindow::SidebarPanel* panel = mainwindow::ShownSidebarPanel();
    const bool findShown = tk::IsWindow(kFindReplaceWindow) && !tk::IsWindowHidden(kFindReplaceWindow);
    // Finding in the panel needs all of these: a document, a shown panel with a find function, the
    // find window closed, and the keyboard outside the editor and logs. Any other case opens the
    // find window for the document.
    if (editor::ActiveDocument() && panel && panel->find && !findShown && !FocusInEditorOrLog())
        panel->find();
    else
        mainwindow::ShowFindWindow(false);
}

void ToggleWhitespace(int) {
    // The toggle returns the new state, which is then set on every open editor.
    const bool shown = core::ToggleShowWhitespace();
    for (auto id : editor::DocumentIds()) {
        // An id whose document can no longer be found is skipped.
        if (auto* d = editor::FindDocument(id)) editor::ShowEditorWhitespace(d->editor, shown);
    }
}

// Short name used by the command rows below.
editor::EditorDocument* Active() {
    return editor::ActiveDocument();
}

void PasteClipboardEntry(int command) {
    // The offset from SWM_ClipboardFirst is the history index: SWM_ClipboardFirst itself is index
    // 0.
    editor::PasteClipboardHistoryItem(Active(), command - core::SWM_ClipboardFirst);
}

void ToggleClipboardHistory(int) {
    // The setting's new value, as returned by the toggle, switches the history on or off.
    editor::EnableClipboardHistory(core::ToggleClipboardHistorySetting());
}

void CommentCommand(int command) {
    // SWM_Comment comments the lines; SWM_Uncomment passes false.
    editor::CommentLines(Active(), command == core::SWM_Comment);
}

void JumpCommand(int command) {
    // SWM_JumpUp jumps up; any other number in the row's range jumps down.
    editor::JumpToDefinition(Active(), command == core::SWM_JumpUp ? editor::kJumpUp : editor::kJumpDown);
}

void ConvertIndentationCommand(int command) {
    // SWM_ConvertToTabs passes true; SWM_ConvertToSpaces passes false.
    editor::ConvertIndentation(Active(), command == core::SWM_ConvertToTabs);
}

// One row covers the inclusive range first to last. The command number is passed to run, so one
// function can serve a whole range and work out an index from it.
struct CommandRow {
    int first;
    int last;
    void (*run)(int command);
};

// Command numbers and the operations they run. A command without a row does nothing.
constexpr CommandRow kCommandRows[] = {
    {core::SWM_New, core::SWM_NewAlt, [](int) { editor::NewUntitledDocument(); }},
    {core::SWM_Open, core::SWM_Open, [](int) { editor::OpenDocumentFiles({}, false); }},
    {core::SWM_Save, core::SWM_Save, [](int) { editor::SaveDocument(editor::ActiveDocument()); }},
    {core::SWM_SaveAs, core::SWM_SaveAs, [](int) { editor::SaveDocumentAs(editor::ActiveDocument()); }},
    {core::SWM_SaveAll, core::SWM_SaveAll, [](int) { editor::SaveAllDocuments(); }},
    {core::SWM_Close, core::SWM_Close, [](int) { editor::CloseDocument(editor::ActiveDocument(), false); }},
    {core::SWM_CloseAll, core::SWM_CloseAll, [](int) { editor::CloseAllDocuments(false, nullptr); }},
    {core::SWM_SessionOpen, core::SWM_SessionOpen, [](int) { editor::OpenSession(""); }},
    {core::SWM_SessionSave, core::SWM_SessionSave, [](int) { editor::SaveSession(); }},
    {core::SWM_SessionFirst, core::SWM_SessionLast, OpenRecentSession},
    {core::SWM_SessionClear, core::SWM_SessionClear, [](int) { editor::ClearRecentSessions(); }},
    {core::SWM_OpenRecent, core::SWM_OpenRecent, [](int) { editor::ReopenClosedFile(); }},
    {core::SWM_RecentFirst, core::SWM_RecentLast, OpenRecentFile},
    {core::SWM_RecentClear, core::SWM_RecentClear, [](int) { editor::ClearRecentFiles(); }},
    {core::SWM_Quit, core::SWM_Quit, [](int) { editor::CloseAllDocuments(true, nullptr); }},
    {core::SWM_ShowInExplorer, core::SWM_ShowInExplorer, [](int) { mainwindow::ShowActiveFileInExplorer(); }},
    {core::SWM_TabSave, core::SWM_TabSave, [](int) { editor::SaveDocument(TabMenuDocument()); }},
    {core::SWM_TabSaveAs, core::SWM_TabSaveAs, [](int) { editor::SaveDocumentAs(TabMenuDocument()); }},
    {core::SWM_TabClose, core::SWM_TabClose, [](int) { editor::CloseDocument(TabMenuDocument(), false); }},
    {core::SWM_TabCloseOthers, core::SWM_TabCloseOthers, CloseOtherDocuments},
    {core::SWM_TabPin, core::SWM_TabPin, ToggleTabDocumentLock},
    {core::SWM_TabCopyFile, core::SWM_TabCopyFull, CopyTabDocumentPath},
    {core::SWM_ClipboardFirst, core::SWM_ClipboardLast, PasteClipboardEntry},
    {core::SWM_ToggleClipboardHistory, core::SWM_ToggleClipboardHistory, ToggleClipboardHistory},
    {core::SWM_ClearClipboardHistory, core::SWM_ClearClipboardHistory,
     [](int) { editor::EmptyClipboardHistory(); }},
    {core::SWM_PasteComment, core::SWM_PasteComment, [](int) { editor::PasteClipboardAsComment(Active()); }},
    {core::SWM_Parentheses, core::SWM_Parentheses, [](int) { editor::WrapInParentheses(Active()); }},
    {core::SWM_Comment, core::SWM_Uncomment, CommentCommand},
    {core::SWM_CommentToggle, core::SWM_CommentToggle, [](int) { editor::ToggleLineComments(Active()); }},
    {core::SWM_InsertFile, core::SWM_InsertFile, [](int) { editor::InsertFilePath(Active()); }},
    {core::SWM_JumpUp, core::SWM_JumpDown, JumpCommand},
    {core::SWM_ConvertToSpaces, core::SWM_ConvertToTabs, ConvertIndentationCommand},
    {core::kImportMenuFirst, core::kImportMenuLast,
     [](int command) { editor::InsertImportLine(Active(), command); }},
    {core::SWM_Undo, core::SWM_Paste, SendEditorCommand},
    {core::SWM_SelectAll, core::SWM_SelectAll, SendEditorCommand},
    {core::SWM_DeselectAll, core::SWM_DeselectAll,
     [](int) {
         // Deselect-all collapses the selection and then returns the keyboard to the editor, since
         // the menu may have taken it.
         CollapseSelection();
         FocusActiveEditor();
     }},
    {core::SWM_Delete, core::SWM_Delete, SendEditorCommand},
    {core::SWM_ToggleFold, core::SWM_ToggleFold,
     [](int) { editor::ToggleFoldAt(editor::ActiveDocument(), -1, false); }},
    {core::SWM_ToggleFoldAll, core::SWM_ToggleFoldAll,
     [](int) { editor::ToggleAllFolds(editor::ActiveDocument()); }},
    {core::SWM_Find, core::SWM_Find, FindCommand},
    {core::SWM_Replace, core::SWM_Replace, [](int) { mainwindow::ShowFindWindow(true); }},
    {core::SWM_QuickReplace, core::SWM_QuickReplace, [](int) { mainwindow::StartQuickReplace(); }},
    {core::SWM_GoTo, core::SWM_GoTo, [](int) { mainwindow::AskGoToLine(); }},
    {core::SWM_FindNext, core::SWM_FindNext,
     [](int) { mainwindow::RunFindCommand(false, editor::kSearchForward, false); }},
    {core::SWM_FindPrev, core::SWM_FindPrev,
     [](int) { mainwindow::RunFindCommand(false, editor::kSearchBackward, false); }},
    {core::SWM_ToggleWS, core::SWM_ToggleWS, ToggleWhitespace},
    {core::SWM_ToggleOT, core::SWM_ToggleOT, SendEditorCommand},
    {core::SWM_ClearClipboard, core::SWM_ClearClipboard, [](int) { core::CopyToClipboard(""); }},
    {core::SWM_Build, core::SWM_Launch, BuildCommand},
    {core::SWM_Stop, core::SWM_Stop, [](int) { compile::FinishBuild(); }},
    {core::SWM_Pin, core::SWM_Pin, [](int) { compile::ToggleBuildFileLock(nullptr); }},
    {core::SWM_NextTarget, core::SWM_NextTarget, [](int) { compile::StepTarget(1); }},
    {core::SWM_PrevTarget, core::SWM_PrevTarget, [](int) { compile::StepTarget(-1); }},
    {core::SWM_RefreshTargets, core::SWM_RefreshTargets, [](int) { compile::RefreshTargetsCommand(); }},
    {core::SWM_ToggleDebug, core::SWM_ToggleDebug, [](int) { compile::ToggleDebugConfig(); }},
    {core::SWM_EditTrans, core::SWM_EditTrans, [](int) { compile::OpenCompilerConfig(); }},
    {core::SWM_DeleteBuild, core::SWM_DeleteBuild, [](int) { compile::DeleteBuildFolder(); }},
    {core::SWM_EditConfig, core::SWM_EditConfig, [](int) { compile::OpenTargetConfig(); }},
    {core::SWM_RunMakedocs, core::SWM_RunMakedocs, [](int) { compile::RebuildHelpDocs(); }},
    {core::SWM_AddonFirstSC, core::SWM_AddonLastSC, compile::RunShortcutTools},
    {core::kToolMenuFirst, core::kToolMenuLast, compile::RunMenuTool},
    {core::kExampleMenuFirst, core::kExampleMenuLast, compile::OpenExample},
    {core::SWM_CheckForUpdates, core::SWM_CheckForUpdates, [](int) { core::StartUpdateCheck(false); }},
    {core::SWM_ConvertToLF, core::SWM_ConvertToCR,
     [](int command) {
         // The offset from SWM_ConvertToLF is the line-ending choice: SWM_ConvertToLF gives 0, and
         // the numbers after it count up to SWM_ConvertToCR.
         editor::ConvertLineEndings(editor::ActiveDocument(), command - core::SWM_ConvertToLF);
     }},
    {core::SWM_ExportHTML, core::SWM_ExportHTML,
     [](int) { editor::RunHtmlExport(editor::ActiveDocument()); }},
    {core::SWM_LightOn, core::SWM_LightOff, SwitchThemeCommand},
    {core::SWM_ContextHelp, core::SWM_ContextHelp, [](int) { mainwindow::OpenContextHelp(); }},
    {core::SWM_ContextHelpExt, core::SWM_ContextHelpExt, [](int) { mainwindow::ToggleHelpPopout(); }},
    {core::SWM_MenuHelp, core::SWM_MenuHelp, [](int) { mainwindow::OpenMenuHelp(); }},
    {core::SWM_ComWebsite, core::SWM_ComWebsite, [](int) { mainwindow::OpenLanguagePage(false); }},
    {core::SWM_ComForums, core::SWM_ComForums, [](int) { mainwindow::OpenLanguagePage(true); }},
    {core::SWM_ComVersions, core::SWM_ComVersions, [](int) { compile::OpenCompilerVersions(); }},
    {core::SWM_Website, core::SWM_Website, [](int) { mainwindow::OpenProgramWebsite(); }},
    {core::SWM_Versions, core::SWM_Versions, [](int) { mainwindow::OpenVersionsFile(); }},
    {core::SWM_NextPanel, core::SWM_NextPanel, [](int) { mainwindow::NextPanel(); }},
    {core::SWM_PrevPanel, core::SWM_PrevPanel, [](int) { mainwindow::PrevPanel(); }},
    {core::SWM_FullScreen, core::SWM_FullScreen, [](int) { mainwindow::ToggleFullScreen(); }},
    {core::SWM_FavAdd, core::SWM_FavAdd, [](int) { mainwindow::AddHelpFavorite(); }},
    {core::SWM_FavDelete, core::SWM_FavDelete, [](int) { mainwindow::RemoveHelpFavorite(""); }},
    {core::SWM_ExplorerBrowse, core::SWM_ExplorerBrowse,
     [](int) { mainwindow::RunExplorerCommand(core::SWM_BroBrowsePath); }},
    {core::SWM_NextTab, core::SWM_NextTab, [](int) { editor::SwitchTab(1); }},
    {core::SWM_PrevTab, core::SWM_PrevTab, [](int) { editor::SwitchTab(-1); }},
    {core::SWM_ToggleToolbar, core::SWM_ToggleToolbar, [](int) { mainwindow::ToggleToolbarVisibility(); }},
    {core::SWM_ToggleLargeIcons, core::SWM_ToggleLargeIcons, [](int) { mainwindow::ToggleLargeIcons(); }},
    {core::SWM_ZoomIn, core::SWM_ZoomIn, [](int) { editor::ZoomEditor(1); }},
    {core::SWM_ZoomOut, core::SWM_ZoomOut, [](int) { editor::ZoomEditor(-1); }},
    {core::SWM_ZoomDefault, core::SWM_ZoomDefault, [](int) { editor::ZoomEditor(0); }},
    {core::SWM_LogCopy, core::SWM_LogClear, LogViewCommand},
    {core::SWM_LogPin, core::SWM_LogPin,
     [](int) {
         // Pinning the log is followed by giving the keyboard back to the editor.
         mainwindow::ToggleLogPin();
         FocusActiveEditor();
     }},
    {core::SWM_LogToggle, core::SWM_LogToggle, [](int) { mainwindow::ToggleLogPanel(); }},
    {core::SWM_Switch1, core::SWM_Switch9,
     [](int command) { editor::ActivateTab(command - core::SWM_Switch1); }},
    {core::SWM_Enter, core::SWM_Enter, [](int) { editor::HandleReturnKey(); }},
    {core::SWM_Escape, core::SWM_Escape, HandleEscape},
    {core::SWM_Preferences, core::SWM_Preferences, [](int) { settingswindow::OpenSettings(-1); }},
    {core::SWM_PrefsFirst, core::SWM_PrefsLast,
     [](int command) { settingswindow::OpenSettings(command - core::SWM_PrefsFirst); }},
    {core::SWM_Shortcuts, core::SWM_Shortcuts,
     [](int) { settingswindow::OpenSettings(settingswindow::kShortcutsPage); }},
    {core::SWM_About, core::SWM_About, [](int) { settingswindow::OpenSettings(settingswindow::kAboutPage); }},
    {core::SWM_LogSettings, core::SWM_LogSettings,
     [](int) { settingswindow::OpenSettings(settingswindow::kSidebarPage); }},
    {core::SWM_ToolbarSettings, core::SWM_ToolbarSettings,
     [](int) { settingswindow::OpenSettings(settingswindow::kToolbarPage); }},
    {core::kHelpFavoriteFirst, core::kHelpFavoriteLast,
     [](int command) { mainwindow::ShowHelpFavorite(command); }},
};

// Scans the table in order, and the first row whose inclusive range holds the number wins. If
// ranges overlapped, the row listed earlier would take the command. Null means no row, and
// RunCommand then hands the number to the sidebar panels.
const CommandRow* FindCommandRow(int command) {
    for (const auto& row : kCommandRows)
        if (command >= row.first && command <= row.last) return &row;
    return nullptr;
}

// Quits only when NoteCloseRequest stamped a time and that time is recent.
void HandleCloseRequest() {
    // Only a close request that the window system just delivered quits; a stale one
    // (posted long after, or without any native request) is ignored.
    if (Dispatcher().closeRequestTime == 0) return;
    // The age of the request in milliseconds. Noted at 5000 and handled at 5040, the age is 40 and
    // is compared with kCloseRequestWindowMs.
    if (tk::ElapsedMs() - Dispatcher().closeRequestTime <= kCloseRequestWindowMs)
        editor::CloseAllDocuments(true, nullptr);
}

void OpenDroppedFiles() {
    // An empty drop opens nothing and leaves the window as it was.
    const std::vector<std::string> paths = tk::EventDroppedFiles();
    if (paths.empty()) return;
    editor::OpenDocumentFiles(paths, false);
    // After the files open, the main window is brought forward, since a drop usually comes from
    // another program's window.
    tk::SetActiveWindow(kMainWindow);
}

void HandleFileTabBarEvent(const tk::ToolkitEvent& event) {
    const auto& settings = core::CurrentSettings();
    // For select and close the payload is the tab index.
    const int tab = static_cast<int>(event.payload);
    switch (event.subtype) {
        case tk::CanvasMouseEnter:
            // Hover focus is armed only when TabScrollAction is set; the timer gives the bar the
            // keyboard after kTabFocusDelayMs.
            if (settings.TabScrollAction != 0)
                tk::AddWindowTimer(kMainWindow, kTabFocusTimer, kTabFocusDelayMs);
            break;
        case tk::CanvasMouseLeave:
            // Leaving the bar cancels both pending focus moves.
            tk::RemoveWindowTimer(kMainWindow, kTabFocusTimer);
            tk::RemoveWindowTimer(kMainWindow, kEditorFocusTimer);
            // The bar gives the keyboard back only if it holds it.
            if (tk::FocusedWidget() == kFileTabBar) FocusActiveEditor();
            break;
        case tk::CanvasMiddleDown: {
            auto* d = mainwindow::TabDocument(
                static_cast<int>(controls::GetTabIndex(kFileTabBar, controls::kEventTab)));
            // The press stores the document under the pointer, or 0 over empty bar space. The
            // release compares against it.
            Dispatcher().tabMenuDocument = d ? d->id : 0;
            break;
        }
        case tk::CanvasMiddleUp: {
            auto* d = mainwindow::TabDocument(
                static_cast<int>(controls::GetTabIndex(kFileTabBar, controls::kEventTab)));
            // A tab closes only when pressed and released on the same tab. A new document needs
            // both press and release over empty space.
            if (d && settings.MiddleClickClose && d->id == Dispatcher().tabMenuDocument)
                editor::CloseDocument(d, false);
            else if (!d && settings.MiddleClickNew && Dispatcher().tabMenuDocument == 0)
                editor::NewUntitledDocument();
            break;
        }
        case tk::CanvasWheel:
            // Scrolling cancels the delayed return to the editor, so the keyboard stays in the bar
            // while the wheel moves through tabs.
            tk::RemoveWindowTimer(kMainWindow, kEditorFocusTimer);
            break;
        case controls::TabEventSelect:
            // Selecting activates the document but keeps the keyboard in the bar. The editor takes
            // it after kEditorFocusDelayMs unless something cancels that first.
            editor::ActivateDocument(mainwindow::TabDocument(tab));
            tk::SetWidgetFocus(kFileTabBar);
            tk::AddWindowTimer(kMainWindow, kEditorFocusTimer, kEditorFocusDelayMs);
            break;
        case controls::TabEventClose:
            editor::CloseDocument(mainwindow::TabDocument(tab), false);
            break;
        case controls::TabEventMoved:
            // The bar's new order is copied back to the document list after a drag.
            mainwindow::TakeTabOrder();
            FocusActiveEditor();
            break;
        case controls::TabEventNew:
            // In full screen this event leaves full screen, but not while the settings window is
            // shown. Outside full screen it toggles the toolbar.
            if (mainwindow::IsFullScreen()) {
                if (!tk::IsWindow(kSettingsWindow) || tk::IsWindowHidden(kSettingsWindow))
                    mainwindow::SetFullScreen(false, false);
            } else {
                mainwindow::ToggleToolbarVisibility();
            }
            FocusActiveEditor();
            break;
        case tk::WidgetRightClick: {
            // The tab under this click's mouse: the bar's other events (redraws the
            // program asked for) may have come between the release and now.
            const tk::InputSnapshot& input = tk::EventInput();
            // The tab is looked up from the input snapshot's mouse position.
            auto* d = mainwindow::TabDocument(
                static_cast<int>(controls::GetTabIndexAt(kFileTabBar, input.mouseX, input.mouseY)));
            // A right click over empty bar space shows no menu and keeps the previous tab
            // document.
            if (!d) break;
            Dispatcher().tabMenuDocument = d->id;
            // The third field is true when this tab holds the main build document.
            mainwindow::ShowTabContextMenu({d->name, d->path, d == editor::MainBuildDocument()});
            break;
        }
        default:
            break;
    }
}

void ShowLogMenu(int view) {
    // LogViewCommand later acts on this view, so it must be stored before the menu shows.
    Dispatcher().logMenuEditor = view;
    // The pin item's check mark is set from the current state each time the menu opens.
    tk::SetMenuItemChecked(kLogPopup, core::SWM_LogPin, mainwindow::IsLogPinned());
    tk::ShowPopupMenu(kLogPopup, kMainWindow);
}

void HandleWidgetEvent(const tk::ToolkitEvent& event) {
    const auto widget = event.object;
    auto* active = editor::ActiveDocument();
    // Branches are tried in order, and the first match takes the event. Whatever matches none is
    // offered to the sidebar lists.
    if (widget == kFileTabBar) {
        HandleFileTabBarEvent(event);
    } else if ((widget == kBuildLog || widget == kProgramOutput) && event.subtype == tk::WidgetRightClick) {
        ShowLogMenu(static_cast<int>(widget));
    } else if (widget == kSidebar && event.subtype == tk::WidgetChanged) {
        mainwindow::HandleSidebarTabChange(static_cast<int>(event.payload));
    } else if (IsCanvasButton(widget)) {
        // The button follows the mouse itself; a completed click runs its command.
        const int button = static_cast<int>(widget);
        // The button tracks the mouse itself; only a completed click goes on to run a command.
        if (controls::HandleCanvasButtonEvent(button) != controls::ButtonResultClicked) return;
        // Toolbar buttons are told apart from sidebar panel buttons by kFirstToolbarButton alone.
        if (button >= kFirstToolbarButton)
            mainwindow::HandleToolbarClick(button, StartBuildButton);
        else
            mainwindow::PressSidebarPanelButton(button);
        // After the command has run, the button gets the click subtype as a second event.
        controls::HandleCanvasButtonEvent(button, controls::kCanvasButtonClickSubtype);
    } else if (widget == kTargetBox) {
        // Any event from the target box refreshes its tooltip.
        compile::UpdateTargetTooltip();
    } else if (widget == kCompilerBox && event.subtype == tk::WidgetChanged) {
        // The compiler box acts only when its choice changed.
        compile::HandleCompilerBoxChoice();
    } else if (active && widget == active->editor && event.subtype == tk::WidgetRightClick) {
        mainwindow::ShowEditorContextMenu();
    } else {
        HandleSidebarListEvent(event);
    }
}

void HandleTimer(int timer) {
    switch (timer) {
        // Each tick reads whatever the running build has written.
        case kBuildPollTimer:
            compile::PollBuildOutput();
            break;
        case kLineSelectTimer:
            // Runs once: the line a jump selected becomes a plain caret again.
            tk::RemoveWindowTimer(kMainWindow, kLineSelectTimer);
            CollapseSelection();
            break;
        case kLexerTimer:
            // Runs the parses that edits queued.
            editor::ReparsePendingDocuments();
            // Every edit starts the timer again, so with nothing left to parse it stops
            // and the program sleeps at rest.
            if (!editor::HasPendingParses()) tk::RemoveWindowTimer(kMainWindow, kLexerTimer);
            break;
        case kExplorerRefreshTimer:
            // Lists the explorer's current folder again.
            mainwindow::ChangeExplorerFolder(mainwindow::Explorer().folder);
            break;
        case kTabFocusTimer:
        case kEditorFocusTimer:
            // Whichever fires, both focus timers are removed, so the other cannot move the
            // keyboard later.
            tk::RemoveWindowTimer(kMainWindow, kTabFocusTimer);
            tk::RemoveWindowTimer(kMainWindow, kEditorFocusTimer);
            if (timer == kTabFocusTimer)
                tk::SetWidgetFocus(kFileTabBar);
            else
                FocusActiveEditor();
            break;
        default:
            break;
    }
}

}  // namespace

// Created on first call and shared by every function in this file.
DispatcherState& Dispatcher() {
    static DispatcherState state;
    return state;
}
void ResetDispatcher() {
    // Assigning a fresh record puts every field back to its default.
    Dispatcher() = DispatcherState{};
}

void NoteCloseRequest() {
    // The toolkit clock value when the close request arrived.
    Dispatcher().closeRequestTime = tk::ElapsedMs();
    // A clock that starts at 0 (tests) must not look like "no request".
    if (Dispatcher().closeRequestTime == 0) Dispatcher().closeRequestTime = 1;
}

// Only clears the remembered tab when it is this document, so closing another document keeps the
// tab menu's target.
void ForgetTabMenuDocument(std::int64_t document) {
    if (Dispatcher().tabMenuDocument == document) Dispatcher().tabMenuDocument = 0;
}

// Matches RunCommand's two routes: a table row, or a command the sidebar panels accept.
bool IsCommandBound(int command) {
    return FindCommandRow(command) != nullptr || mainwindow::IsSidebarPanelCommand(command);
}

void RunCommand(int command) {
    // A table row takes priority; only numbers without a row go to the sidebar panels.
    if (const auto* row = FindCommandRow(command))
        row->run(command);
    else
        mainwindow::RunSidebarPanelCommand(command);
}

void HandleMainWindowEvent(const tk::ToolkitEvent& event) {
    switch (event.kind) {
        case tk::MenuChoiceEvent:
            // For a menu choice the event's object is the command number.
            RunCommand(static_cast<int>(event.object));
            break;
        case tk::WidgetEvent:
            HandleWidgetEvent(event);
            break;
        case tk::WindowActivateEvent:
            // Files may have changed on disk while another window was active.
            editor::CheckExternalChanges();
            break;
        case tk::WidgetDropEvent:
            OpenDroppedFiles();
            break;
        case tk::TimerTickEvent:
            HandleTimer(static_cast<int>(event.object));
            break;
        case tk::WindowMoveEvent:
            // false for a move and true for a resize.
            mainwindow::UpdateMainWindowGeometry(false);
            break;
        case tk::WindowResizeEvent:
            mainwindow::UpdateMainWindowGeometry(true);
            break;
        case tk::CloseRequestEvent:
            HandleCloseRequest();
            break;
        // When not every document closes, notices stop answering on their own.
        case tk::SystemQuitEvent:
            // Notices answer themselves until the program has ended, unless the user
            // keeps it running.
            if (editor::CloseAllDocuments(true, nullptr) != editor::kDocumentDone)
                tk::AnswerNoticesAlone(false);
            break;
        case core::kHandOverEvent:
            // Handled only on the main window's event path.
            ReceiveHandOver();
            break;
        default:
            break;
    }
}

}  // namespace app
