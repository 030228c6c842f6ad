#include "app/dispatcher.h"

#include <string>

#include "controls/tab_bar.h"
#include "core/clipboard_text.h"
#include "core/ids.h"
#include "core/lifecycle.h"
#include "core/settings.h"
#include "core/themes.h"
#include "editor/document_files.h"
#include "editor/document_open.h"
#include "editor/documents.h"
#include "editor/editor_setup.h"
#include "editor/editor_text.h"
#include "mainwindow/main_window.h"
#include "toolkit/editor_widget.h"
#include "toolkit/events.h"
#include "toolkit/scintilla_ids.h"
#include "toolkit/toolkit.h"
#include "toolkit/widgets.h"
#include "toolkit/windows.h"

namespace app {
namespace {

DispatcherState state;

constexpr int kMainWindow = mainwindow::kMainWindow;
constexpr int kFileTabBar = 0;
constexpr int kSettingsWindow = 1;
constexpr int kTabFocusTimer = 5;
constexpr int kEditorFocusTimer = 6;
constexpr int kTabFocusDelayMs = 300;
constexpr int kEditorFocusDelayMs = 600;

editor::EditorDocument* TabMenuDocument() { return editor::FindDocument(state.tabMenuDocument); }

void FocusActiveEditor() {
    if (auto* d = editor::ActiveDocument()) tk::SetWidgetFocus(d->editor);
}

// The light and dark theme buttons: while the settings window is open it is the place
// where colours change, so it comes to the front instead.
void SwitchThemeCommand(int command) {
    if (tk::IsWindow(kSettingsWindow) && !tk::IsWindowHidden(kSettingsWindow)) {
        tk::SetActiveWindow(kSettingsWindow);
        return;
    }
    core::SwitchTheme(command == core::SWM_LightOff);
}

void OpenRecentFile(int command) {
    const auto recent = editor::ListRecentFiles();
    const auto index = static_cast<std::size_t>(command - core::SWM_RecentFirst);
    if (index < recent.size() && !recent[index].empty()) editor::OpenDocumentFiles(recent[index], false);
}

// "Close others" keeps the document of the tab menu; without one it must not close all.
void CloseOtherDocuments(int) {
    if (auto* keep = TabMenuDocument()) editor::CloseAllDocuments(false, keep);
}

void SendEditorCommand(int command) {
    struct Pair {
        int command;
        unsigned message;
    };
    static constexpr Pair kMessages[] = {
        {core::SWM_Undo, sci::SCI_UNDO},   {core::SWM_Redo, sci::SCI_REDO},           {core::SWM_Cut, sci::SCI_CUT},
        {core::SWM_Copy, sci::SCI_COPY},   {core::SWM_Paste, sci::SCI_PASTE},         {core::SWM_SelectAll, sci::SCI_SELECTALL},
        {core::SWM_Delete, sci::SCI_CLEAR}, {core::SWM_ToggleOT, sci::SCI_EDITTOGGLEOVERTYPE},
    };
    for (const auto& p : kMessages)
        if (p.command == command) editor::SendToActiveEditor(p.message);
}

void CollapseSelection() {
    auto* d = editor::ActiveDocument();
    if (!d) return;
    auto caret = tk::SendEditorMessage(d->editor, sci::SCI_GETCURRENTPOS);
    tk::SendEditorMessage(d->editor, sci::SCI_SETEMPTYSELECTION, static_cast<std::uintptr_t>(caret));
}

void ToggleWhitespace(int) {
    auto& settings = core::CurrentSettings();
    settings.ShowWhitespace = !settings.ShowWhitespace;
    for (auto id : editor::DocumentIds()) {
        if (auto* d = editor::FindDocument(id)) {
            tk::SendEditorMessage(d->editor, sci::SCI_SETVIEWWS, settings.ShowWhitespace ? 1 : 0);
            tk::SendEditorMessage(d->editor, sci::SCI_SETVIEWEOL, settings.ShowWhitespace ? 1 : 0);
        }
    }
}

struct CommandRow {
    int first;
    int last;
    void (*run)(int command);
};

// Command numbers and the operations they run. A command without a row does nothing.
constexpr CommandRow kCommandRows[] = {
    {core::SWM_New, core::SWM_NewAlt, [](int) { editor::NewUntitledDocument(); }},
    {core::SWM_Open, core::SWM_Open, [](int) { editor::OpenDocumentFiles("", false); }},
    {core::SWM_Save, core::SWM_Save, [](int) { editor::SaveDocument(editor::ActiveDocument()); }},
    {core::SWM_SaveAs, core::SWM_SaveAs, [](int) { editor::SaveDocumentAs(editor::ActiveDocument()); }},
    {core::SWM_SaveAll, core::SWM_SaveAll, [](int) { editor::SaveAllDocuments(); }},
    {core::SWM_Close, core::SWM_Close, [](int) { editor::CloseDocument(editor::ActiveDocument(), false); }},
    {core::SWM_CloseAll, core::SWM_CloseAll, [](int) { editor::CloseAllDocuments(false, nullptr); }},
    {core::SWM_OpenRecent, core::SWM_OpenRecent, [](int) { editor::ReopenClosedFile(); }},
    {core::SWM_RecentFirst, core::SWM_RecentLast, OpenRecentFile},
    {core::SWM_Quit, core::SWM_Quit, [](int) { editor::CloseAllDocuments(true, nullptr); }},
    {core::SWM_TabSave, core::SWM_TabSave, [](int) { editor::SaveDocument(TabMenuDocument()); }},
    {core::SWM_TabSaveAs, core::SWM_TabSaveAs, [](int) { editor::SaveDocumentAs(TabMenuDocument()); }},
    {core::SWM_TabClose, core::SWM_TabClose, [](int) { editor::CloseDocument(TabMenuDocument(), false); }},
    {core::SWM_TabCloseOthers, core::SWM_TabCloseOthers, CloseOtherDocuments},
    {core::SWM_Undo, core::SWM_Paste, SendEditorCommand},
    {core::SWM_SelectAll, core::SWM_SelectAll, SendEditorCommand},
    {core::SWM_DeselectAll, core::SWM_DeselectAll,
     [](int) {
         CollapseSelection();
         FocusActiveEditor();
     }},
    {core::SWM_Delete, core::SWM_Delete, SendEditorCommand},
    {core::SWM_ToggleWS, core::SWM_ToggleWS, ToggleWhitespace},
    {core::SWM_ToggleOT, core::SWM_ToggleOT, SendEditorCommand},
    {core::SWM_ClearClipboard, core::SWM_ClearClipboard, [](int) { core::CopyToClipboard(""); }},
    {core::SWM_ConvertToLF, core::SWM_ConvertToCR,
     [](int command) { editor::ConvertLineEndings(editor::ActiveDocument(), command - core::SWM_ConvertToLF); }},
    {core::SWM_LightOn, core::SWM_LightOff, SwitchThemeCommand},
    {core::SWM_NextTab, core::SWM_NextTab, [](int) { editor::SwitchTab(1); }},
    {core::SWM_PrevTab, core::SWM_PrevTab, [](int) { editor::SwitchTab(-1); }},
    {core::SWM_ZoomIn, core::SWM_ZoomIn, [](int) { editor::ZoomEditor(1); }},
    {core::SWM_ZoomOut, core::SWM_ZoomOut, [](int) { editor::ZoomEditor(-1); }},
    {core::SWM_ZoomDefault, core::SWM_ZoomDefault, [](int) { editor::ZoomEditor(0); }},
    {core::SWM_Switch1, core::SWM_Switch9, [](int command) { editor::ActivateTab(command - core::SWM_Switch1); }},
};

const CommandRow* FindCommandRow(int command) {
    for (const auto& row : kCommandRows)
        if (command >= row.first && command <= row.last) return &row;
    return nullptr;
}

void HandleCloseRequest() {
    // Only a close request that the window system just delivered quits; a stale one
    // (posted long after, or without any native request) is ignored.
    if (state.closeRequestTime == 0) return;
    if (tk::ElapsedMs() - state.closeRequestTime <= kCloseRequestWindowMs) editor::CloseAllDocuments(true, nullptr);
}

void OpenDroppedFiles() {
    std::string list;
    for (const auto& path : tk::EventDroppedFiles()) list += (list.empty() ? "" : "\n") + path;
    if (list.empty()) return;
    editor::OpenDocumentFiles(list, false);
    tk::SetActiveWindow(kMainWindow);
}

void HandleFileTabBarEvent(const tk::ToolkitEvent& event) {
    const auto& settings = core::CurrentSettings();
    const int tab = static_cast<int>(event.payload);
    switch (event.subtype) {
        case tk::CanvasMouseEnter:
            if (settings.TabScrollAction != 0) tk::AddWindowTimer(kMainWindow, kTabFocusTimer, kTabFocusDelayMs);
            break;
        case tk::CanvasMouseLeave:
            tk::RemoveWindowTimer(kMainWindow, kTabFocusTimer);
            tk::RemoveWindowTimer(kMainWindow, kEditorFocusTimer);
            if (tk::FocusedWidget() == kFileTabBar) FocusActiveEditor();
            break;
        case tk::CanvasMiddleDown: {
            auto* d = editor::GetTabDocument(static_cast<int>(controls::GetTabIndex(kFileTabBar, controls::kEventTab)));
            state.tabMenuDocument = d ? d->id : 0;
            break;
        }
        case tk::CanvasMiddleUp: {
            auto* d = editor::GetTabDocument(static_cast<int>(controls::GetTabIndex(kFileTabBar, controls::kEventTab)));
            if (d && settings.MiddleClickClose && d->id == state.tabMenuDocument) editor::CloseDocument(d, false);
            else if (!d && settings.MiddleClickNew && state.tabMenuDocument == 0) editor::NewUntitledDocument();
            break;
        }
        case tk::CanvasWheel: tk::RemoveWindowTimer(kMainWindow, kEditorFocusTimer); break;
        case controls::TabEventSelect:
            editor::ActivateDocument(editor::GetTabDocument(tab));
            tk::SetWidgetFocus(kFileTabBar);
            tk::AddWindowTimer(kMainWindow, kEditorFocusTimer, kEditorFocusDelayMs);
            break;
        case controls::TabEventClose: editor::CloseDocument(editor::GetTabDocument(tab), false); break;
        case controls::TabEventMoved: FocusActiveEditor(); break;
        default: break;
    }
}

void HandleWidgetEvent(const tk::ToolkitEvent& event) {
    if (event.object == kFileTabBar) HandleFileTabBarEvent(event);
}

void HandleTimer(int timer) {
    switch (timer) {
        case kTabFocusTimer:
        case kEditorFocusTimer:
            tk::RemoveWindowTimer(kMainWindow, kTabFocusTimer);
            tk::RemoveWindowTimer(kMainWindow, kEditorFocusTimer);
            if (timer == kTabFocusTimer) tk::SetWidgetFocus(kFileTabBar);
            else FocusActiveEditor();
            break;
        default: break;
    }
}

}  // namespace

DispatcherState& Dispatcher() { return state; }
void ResetDispatcher() { state = DispatcherState{}; }

void NoteCloseRequest() {
    state.closeRequestTime = tk::ElapsedMs();
    // A clock that starts at 0 (tests) must not look like "no request".
    if (state.closeRequestTime == 0) state.closeRequestTime = 1;
}

void ForgetDispatcherTarget(std::int64_t documentOrEditor) {
    if (state.tabMenuDocument == documentOrEditor) state.tabMenuDocument = 0;
    if (state.logMenuEditor == documentOrEditor) state.logMenuEditor = -1;
}

bool IsCommandBound(int command) { return FindCommandRow(command) != nullptr; }

void RunCommand(int command) {
    if (const auto* row = FindCommandRow(command)) row->run(command);
}

void HandleMainWindowEvent(const tk::ToolkitEvent& event) {
    switch (event.kind) {
        case tk::MenuChoiceEvent: RunCommand(static_cast<int>(event.object)); break;
        case tk::WidgetEvent: HandleWidgetEvent(event); break;
        case tk::WindowActivateEvent: editor::CheckExternalChanges(); break;
        case tk::WidgetDropEvent: OpenDroppedFiles(); break;
        case tk::TimerTickEvent: HandleTimer(static_cast<int>(event.object)); break;
        case tk::CloseRequestEvent: HandleCloseRequest(); break;
        default: break;
    }
}

}  // namespace app
