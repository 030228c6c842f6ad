#include "compile/tool_run.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <utility>

#include "compile/build_output.h"
#include "compile/build_state.h"
#include "compile/build_ui.h"
#include "compile/compilers.h"
#include "compile/target_box.h"
#include "compile/target_state.h"
#include "core/settings_hooks.h"
#include "core/settings_location.h"
#include "editor/editor_text.h"
#include "editor/file_requesters.h"
#include "logic/external_tools.h"
#include "logic/paths.h"
#include "logic/tool_list_edits.h"
#include "logic/tool_macros.h"
#include "logic/translations.h"
#include "toolkit/file_io.h"
#include "toolkit/file_system.h"
#include "toolkit/toolkit.h"
#include "toolkit/windows.h"

namespace compile {

namespace {

// The folder of launched untitled documents' copies, below the runtime folder.
constexpr const char* kTemporaryFolderName = "VostrelTemp";

// A run that ends this soon is waited for without a requester flashing up.
constexpr int kQuietWaitMs = 300;
constexpr int kQuietWaitSliceMs = 5;
// New random names tried for the temporary copy when one is taken.
constexpr int kTempNameAttempts = 16;
// A shown tool's lines taken at one look: a flood waits for the next look rather than
// holding the window.
constexpr std::size_t kToolLinesPerLook = 1000;
constexpr const char* kToolEndedKey = "Messages.ToolEnded";

// What one trigger's run knows; the macro values are shared by its tools.
struct TriggerRun {
    int trigger = -1;
    editor::DocumentId document = editor::kNoDocument;  // D
    ToolMacroValues values;
};

bool NamesFile(const std::string& path) {
    return core::PathProbe(path) >= 0;
}

ToolDocument DescribeDocument(const editor::EditorDocument& document) {
    ToolDocument described;
    described.path = document.path;
    described.displayName = document.name;
    described.tabPosition = editor::GetDocumentTab(&document) + 1;
    const int caret = editor::GetEditorCaret(document.editor);
    described.caretOffset = caret;
    described.caretLine = editor::GetEditorLineOfPosition(document.editor, caret) + 1;
    described.word = editor::GetEditorWord(document.editor, -1);
    described.editorHandle = tk::NativeWidgetId(document.editor);
    return described;
}

std::string SelectedTargetName() {
    const int row = GetSelectedTarget();
    const auto& table = Targets().table;
    return row >= 0 && row < static_cast<int>(table.size())
               ? table[static_cast<std::size_t>(row)].reportedName
               : std::string();
}

TriggerRun StartTriggerRun(int trigger, editor::EditorDocument* document) {
    ToolContext context;
    ToolDocument described;
    if (document) {
        described = DescribeDocument(*document);
        context.document = &described;
    }
    for (int tab = 0; tab < editor::DocumentCount(); ++tab)
        if (const editor::EditorDocument* shown = editor::GetTabDocument(tab))
            context.tabs.push_back({shown->path, shown->name});
    context.buildFile = Builds().job.buildFile;
    context.windowHandle = Output().windowId();
    context.programPath = tk::ProgramPath();
    context.compilerPath = GetCompilerPath();
    context.targetName = SelectedTargetName();
    context.debug = IsDebugConfig();
    return TriggerRun{trigger, document ? document->id : editor::kNoDocument,
                      SetToolMacros(trigger, context)};
}

void RemoveFile(const std::string& path) {
    if (path.empty()) return;
    std::error_code error;
    std::filesystem::remove(path, error);
}

// The copy the TempFile macro names: a new file under a random name in the per-user
// folder; "" when it could not be made.
std::string MakeToolTempCopy(const ToolTempCopy& copy, const editor::EditorDocument* document) {
    std::string bytes;
    if (copy.sourcePath.empty()) {
        if (!document) return "";
        bytes = editor::GetEditorText(document->editor);
    } else {
        const std::optional<tk::ByteBuffer> data = tk::ReadWholeFile(copy.sourcePath);
        if (!data) return "";
        bytes.assign(data->begin(), data->end());
    }
    const std::string folder = TemporaryCopyRoot();
    if (folder.empty()) return "";
    for (int attempt = 0; attempt < kTempNameAttempts; ++attempt) {
        const std::optional<std::uint64_t> token = tk::DrawRandomBits();
        if (!token) return "";
        const std::string path = GetToolTempFile(folder, copy.baseName, copy.extension, *token);
        switch (tk::CreatePrivateFile(path, bytes.data(), bytes.size())) {
            case tk::NewFileResult::Created:
                return path;
            case tk::NewFileResult::Exists:
                continue;
            case tk::NewFileResult::Failed:
                return "";
        }
    }
    return "";
}

// The lines a shown tool wrote since the last look, into the build log in one step.
void ShowToolLines(tk::ChildProcess child) {
    std::vector<tk::OutputLine> taken;
    if (tk::TakeChildLines(child, kToolLinesPerLook, taken) == 0) return;
    std::vector<ShownLine> lines;
    lines.reserve(taken.size());
    for (tk::OutputLine& line : taken) lines.push_back({std::move(line.text), kOutputStyleDefault});
    Output().appendLines(BuildLogView, lines);
    Output().showView(BuildLogView);
    Output().revealLog();
}

// The rest of an ended tool's lines and the line that closes them.
void ShowToolEnd(tk::ChildProcess child, const std::string& name, std::optional<int> exitCode) {
    while (tk::IsChildLineReady(child)) ShowToolLines(child);
    const std::string code = exitCode ? std::to_string(*exitCode) : "?";
    Output().appendLine(BuildLogView,
                        core::TranslateWithValues(kToolEndedKey, {{"NAME", name}, {"CODE", code}}),
                        kOutputStyleResult);
}

void TellOutcome(const ToolRunOutcome& outcome) {
    if (outcome.warningKey) ShowWarning(ToolWarningText(outcome));
}

tk::ChildProcess StartTool(const ToolLaunch& launch) {
    if (!launch.valid) return tk::kNoChild;
    tk::ChildOptions options;
    options.workingFolder = launch.workingFolder;
    options.environment = launch.environment;  // the tool's own; ours stays as it is
    // A tool that is not hidden shows what it writes in the build log, both streams in
    // the order written; a hidden one is heard nowhere. (No child of this build gets a
    // window of its own.)
    options.discardOutput = launch.hidden;
    options.mergeErrorOutput = !launch.hidden;
    if (launch.throughCommandInterpreter) return tk::StartCommandInterpreter(launch.commandLine, options);
    return tk::StartChildProcess(launch.program, launch.args, options);
}

// RunTool for one tool of a run: true when it ran well (false vetoes with Cancel).
bool RunTool(const ExternalTool& tool, TriggerRun& run) {
    switch (CheckToolStart(tool, NamesFile(tool.executable))) {
        case ToolStartCheck::NothingToRun:
            return true;
        case ToolStartCheck::Missing:
            TellOutcome(JudgeMissingTool(tool));
            return false;
        case ToolStartCheck::Run:
            break;
    }
    // The file that was checked is the one that runs, wherever the tool starts.
    ExternalTool resolved = tool;
    if (!core::IsAbsolutePath(resolved.executable))
        resolved.executable = editor::MakeAbsolutePath(tool.executable);

    const editor::EditorDocument* document = editor::FindDocument(run.document);
    const editor::EditorDocument* active = editor::ActiveDocument();
    std::string tempFile;
    const ToolTempCopy copy =
        PlanToolTempCopy(tool, run.trigger, document != nullptr, document ? document->path : std::string(),
                         Builds().job.buildFile, run.values);
    if (copy.wanted) run.values[MacroTempFile] = tempFile = MakeToolTempCopy(copy, document);
    const ToolLaunch launch =
        MakeToolLaunch(resolved, run.values, active ? active->path : std::string(), core::GetHomeFolder());
    // Each tool gets its own copy: it is removed when that tool ends.
    run.values[MacroTempFile].clear();

    if (launch.showStatus) ShowStatus(ToolRunningStatus(tool));
    const tk::ChildProcess child = StartTool(launch);
    if (child == tk::kNoChild) {
        RemoveFile(tempFile);
        const ToolRunOutcome outcome = JudgeToolRun(tool, false, std::nullopt);
        TellOutcome(outcome);
        return outcome.ok;
    }
    const std::string shownName = launch.hidden ? std::string() : tool.name;
    if (!launch.waitForEnd) {
        WatchToolRun(child, tempFile, shownName);
        return JudgeToolRun(tool, true, std::nullopt).ok;
    }
    const ToolWaitEnd end =
        WaitForChild(child, ToolRunningStatus(tool), Builds().toolWaitLimitMs, !shownName.empty());
    std::optional<int> exitCode;
    if (end == ToolWaitEnd::TimedOut) {
        WatchToolRun(child, tempFile, shownName);
    } else {
        if (end == ToolWaitEnd::Ended) exitCode = tk::GetChildExitCode(child);
        if (!shownName.empty() && end == ToolWaitEnd::Ended) ShowToolEnd(child, shownName, exitCode);
        tk::CloseChildProcess(child);  // stops a tool the user stopped, with what it started
        RemoveFile(tempFile);
    }
    if (launch.showStatus && end != ToolWaitEnd::TimedOut)
        ShowStatus(end == ToolWaitEnd::Stopped ? ToolStoppedStatus(tool) : ToolDoneStatus(tool));
    const ToolRunOutcome outcome = JudgeToolWait(tool, end, exitCode);
    TellOutcome(outcome);
    return outcome.ok;
}

bool HasEnded(tk::ChildProcess child) {
    return !tk::IsChildRunning(child);
}

}  // namespace

bool PassToolTrigger(int trigger, editor::EditorDocument* document) {
    if (SelectTriggerTools(Builds().tools, trigger).empty()) return true;
    // The tools of this run, as they were when it began.
    const ToolList tools = Builds().tools;
    TriggerRun run = StartTriggerRun(trigger, document);
    return RunTriggerTools(tools, trigger,
                           [&](int index) { return RunTool(tools[static_cast<std::size_t>(index)], run); });
}

void RunMenuTool(int command) {
    const ToolList tools = Builds().tools;
    const int index = ToolIndexForMenuCommand(tools, command);
    if (index < 0) return;
    TriggerRun run = StartTriggerRun(TrigMenu, editor::ActiveDocument());
    RunTool(tools[static_cast<std::size_t>(index)], run);
}

void RunShortcutTools(int command) {
    const int trigger = TriggerForShortcutCommand(command);
    if (trigger >= 0) PassToolTrigger(trigger, editor::ActiveDocument());
}

ToolWaitEnd WaitForChild(tk::ChildProcess child, const std::string& text, int limitMs, bool showLines) {
    const std::int64_t start = tk::ElapsedMs();
    const std::int64_t quietEnd = start + std::min(kQuietWaitMs, limitMs);
    while (!HasEnded(child) && tk::ElapsedMs() < quietEnd) tk::SleepMs(kQuietWaitSliceMs);
    if (HasEnded(child)) return ToolWaitEnd::Ended;
    bool timedOut = false;
    const bool ended = Output().waitWithStop(text, [&] {
        if (showLines) ShowToolLines(child);
        if (HasEnded(child)) return true;
        timedOut = tk::ElapsedMs() - start >= limitMs;
        return timedOut;
    });
    if (!ended) return ToolWaitEnd::Stopped;
    return timedOut ? ToolWaitEnd::TimedOut : ToolWaitEnd::Ended;
}

void WatchToolRun(tk::ChildProcess child, const std::string& tempFile, const std::string& shownName) {
    Builds().toolRuns.push_back({child, tempFile, shownName});
    PollAt(kBuildPollIntervalMs);
}

void SweepEndedTools() {
    std::erase_if(Builds().toolRuns, [](const ToolRun& run) {
        if (!run.shownName.empty()) ShowToolLines(run.process);
        if (!HasEnded(run.process)) return false;
        if (!run.shownName.empty())
            ShowToolEnd(run.process, run.shownName, tk::GetChildExitCode(run.process));
        tk::CloseChildProcess(run.process);
        RemoveFile(run.tempFile);
        return true;
    });
}

void ReleaseToolsForExit() {
    SweepEndedTools();
    for (const ToolRun& run : Builds().toolRuns) tk::ReleaseChildProcess(run.process);
    Builds().toolRuns.clear();
}

void RegisterToolHooks() {
    auto& hooks = core::SettingsHooksTable();
    hooks.tools.load = [](const std::vector<core::StoredTool>& stored) {
        Builds().tools = LoadToolList(stored);
    };
    hooks.tools.save = [] { return SaveToolList(Builds().tools); };
}

bool CommitEditedTools(const ToolList& edited) {
    return CommitToolList(edited, Builds().tools);
}

std::string TemporaryCopyRoot() {
    std::string base = Builds().tempRootOverride;
    if (base.empty()) {
        const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        base = runtime && *runtime == '/' ? std::string(runtime) : core::GetSettingsFolder(true);
    }
    if (base.empty()) return "";
    const std::string root = core::EnsureTrailingBackslash(base) + kTemporaryFolderName;
    return tk::EnsurePrivateFolder(root) ? root + "/" : std::string();
}

}  // namespace compile
