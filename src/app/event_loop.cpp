#include "app/event_loop.h"

#include <algorithm>
#include <chrono>
#include <optional>

#include "app/dispatcher.h"
#include "core/deferred_jobs.h"
#include "core/lifecycle.h"
#include "core/settings_location.h"
#include "core/update_check.h"
#include "editor/clipboard_commands.h"
#include "editor/document_batch.h"
#include "editor/document_open.h"
#include "editor/editor_language.h"
#include "editor/editor_text.h"
#include "editor/html_export_command.h"
#include "editor/sessions.h"
#include "logic/text_helpers.h"
#include "mainwindow/appearance.h"
#include "mainwindow/find_window.h"
#include "mainwindow/help_find.h"
#include "mainwindow/help_view.h"
#include "mainwindow/help_window.h"
#include "mainwindow/layout.h"
#include "mainwindow/main_window.h"
#include "mainwindow/outline_panel.h"
#include "mainwindow/projects_panel.h"
#include "mainwindow/quick_replace.h"
#include "mainwindow/window_numbers.h"
#include "platform/platform_roles.h"
#include "settingswindow/settings_window.h"
#include "settingswindow/tool_editor.h"
#include "toolkit/dialogs.h"
#include "toolkit/editor_widget.h"
#include "toolkit/toolkit.h"
#include "toolkit/widgets.h"

namespace app {
namespace {

using Clock = std::chrono::steady_clock;
// When the start-up's freed memory goes back: a while after the start-up's idle work is
// done, as the window's first paints and the toolkit's own start-up work free memory
// after that work.
constexpr std::chrono::milliseconds kStartupTrimDelay{1000};

struct IdleLoopState {
    long idlePasses = 0;
    // Events were handled (or the native loop woke) since the idle tasks last ran; among
    // them other events than timer ticks.
    bool idleTasksDue = true;
    bool afterInput = false;
    // An idle task left work for the next pass (a large document's fold levels): the next
    // quiet wait is kept short so the work goes on at once while input still comes first.
    bool idleWorkLeft = false;
    // The start-up's freed memory has not gone back to the system yet.
    bool startupMemoryHeld = true;
    std::optional<std::chrono::steady_clock::time_point> startupTrimDue;
};

IdleLoopState& Loop() {
    static IdleLoopState state;
    return state;
}

// Applies one keyword case correction, unless its editor has gone or the text at the
// range is no longer the word it was queued for (in any letter case: the user may
// have retyped it).
void ApplyCaseCorrection(const editor::CaseCorrection& c) {
    if (!tk::IsEditorWidget(c.editor)) return;
    if (!core::EqualsNoCase(editor::GetEditorRange(c.editor, c.start, c.end), c.expected)) return;
    editor::BeginEditorUndoStep(c.editor);
    const int caret = editor::GetEditorCaret(c.editor);
    const int anchor = editor::GetEditorAnchor(c.editor);
    editor::ReplaceEditorRange(c.editor, c.start, c.end, c.replacement);
    editor::SetEditorSelection(c.editor, anchor, caret);
    editor::EndEditorUndoStep(c.editor);
}

bool IsHelpView(int widget) {
    return widget == mainwindow::kHelpView || widget == mainwindow::kHelpWindowView;
}

}  // namespace

void RunDeferredJobs() {
    // Take each list first: opening a file or showing a box may queue more.
    for (auto& path : core::TakeDeferredOpenFiles()) editor::OpenDocumentFiles({path}, false);
    for (auto& text : core::TakeDeferredWarnings()) tk::MessageBox("Vostrel", text, tk::MessageWarning);
    for (const auto& c : core::TakeCaseCorrections()) ApplyCaseCorrection(c);
}

void RunIdleTasks() {
    ++Loop().idlePasses;
    RunDeferredJobs();
    core::HandleUpdateResult();
    // The help index and the sidebar's lists are made here, after the window's first
    // paint, not during the start-up.
    const bool helpLeft = mainwindow::RunHelpIdleStep();
    mainwindow::RefreshSidebarLists();
    // A few tabs of a session being opened per pass: the window answers in between.
    const bool sessionLeft = editor::ContinueSessionRestore();
    Loop().idleWorkLeft = editor::ApplyPendingFoldLevels() || sessionLeft || helpLeft;
    // Then the outline entries (for completion) of the documents not shown yet.
    if (!sessionLeft) Loop().idleWorkLeft = editor::ParseDeferredDocumentStep() || Loop().idleWorkLeft;
    editor::PollClipboardHistory();
    Loop().idleWorkLeft = mainwindow::StepOutlineFills() || Loop().idleWorkLeft;
    Loop().idleWorkLeft = editor::ContinueHtmlExportJob() || Loop().idleWorkLeft;
    mainwindow::StorePanelSizes();
    if (platform::Roles().takeAppearanceChanged()) mainwindow::NoteAppearanceChanged();
    mainwindow::ReapplySystemColors(false);
    core::CheckSettingsFolder();
    // The start-up and its idle fills leave freed memory behind: once they are done it
    // goes back to the system, once (a trim after every typing pause would cost each
    // pause a walk of a large document's heap). A parse on a worker is start-up work too.
    if (Loop().startupMemoryHeld && !Loop().idleWorkLeft && !editor::IsAnyDocumentParsingInBackground()) {
        Loop().startupMemoryHeld = false;
        Loop().startupTrimDue = Clock::now() + kStartupTrimDelay;
    }
}

long IdlePassCount() {
    return Loop().idlePasses;
}

bool IdleTasksAtRest() {
    return !Loop().idleTasksDue && !Loop().idleWorkLeft;
}

void DispatchEvent(const tk::ToolkitEvent& event) {
    switch (event.window) {
        case mainwindow::kMainWindow:
            HandleMainWindowEvent(event);
            break;
        case mainwindow::kSettingsWindow:
            settingswindow::HandleSettingsEvent(event);
            break;
        case mainwindow::kToolEditorWindow:
            settingswindow::HandleToolEditorEvent(event);
            break;
        case mainwindow::kHelpWindow:
            mainwindow::HandleHelpWindowEvent(event);
            break;
        case mainwindow::kFindInHelpWindow:
            mainwindow::HandleFindInHelpEvent(event);
            break;
        case mainwindow::kFindReplaceWindow:
            mainwindow::HandleFindWindowEvent(event);
            break;
        case mainwindow::kQuickReplaceWindow:
            mainwindow::HandleQuickReplaceEvent(event);
            break;
        default:
            break;  // windows without a handler: dropped
    }
}

int RunEventLoopPass(int longestWaitMs) {
    int wait = longestWaitMs;
    if (Loop().idleWorkLeft)
        wait = kIdleWorkWaitMs;
    else if (Loop().idleTasksDue)
        wait = Loop().afterInput ? kQuietWaitMs : 0;
    if (Loop().startupTrimDue) {
        const auto left =
            std::chrono::ceil<std::chrono::milliseconds>(*Loop().startupTrimDue - Clock::now()).count();
        const int untilTrim = static_cast<int>(std::max<decltype(left)>(left, 0));
        wait = wait == tk::kWaitForever ? untilTrim : std::min(wait, untilTrim);
    }
    tk::ToolkitEvent event = tk::EventWait(wait);
    if (Loop().startupTrimDue && Clock::now() >= *Loop().startupTrimDue) {
        Loop().startupTrimDue.reset();
        tk::ReturnFreeMemory();
    }
    if (event.kind == tk::NoEvent) {
        Loop().idleTasksDue = false;
        Loop().afterInput = false;
        RunIdleTasks();
    } else {
        Loop().idleTasksDue = true;
        Loop().afterInput = Loop().afterInput || event.kind != tk::TimerTickEvent;
        // The system's key filters follow the focus: a help web view's shortcuts are the
        // program's only while the view has it.
        if (event.kind == tk::WidgetEvent)
            platform::Roles().widgetEventArrived(IsHelpView(tk::FocusedWidget()));
        DispatchEvent(event);
    }
    return event.kind;
}

void RunEventLoop() {
    while (!core::Lifecycle().quitRequested) RunEventLoopPass(tk::kWaitForever);
}

}  // namespace app
