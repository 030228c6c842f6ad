// Polling a running build's output into the log views and finishing the job.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <utility>

#include "compile/build_output.h"
#include "compile/build_rules.h"
#include "compile/build_run.h"
#include "compile/build_state.h"
#include "compile/build_ui.h"
#include "compile/built_program.h"
#include "compile/tool_run.h"
#include "core/settings.h"
#include "editor/document_open.h"
#include "editor/editor_text.h"
#include "editor/file_requesters.h"
#include "editor/jump_to_line.h"
#include "logic/ids.h"
#include "logic/output_recognition.h"
#include "logic/paths.h"
#include "logic/text_helpers.h"
#include "logic/translations.h"
#include "toolkit/editor_widget.h"
#include "toolkit/process.h"
#include "toolkit/toolkit.h"
#include "toolkit/widgets.h"

namespace compile {

namespace {

using editor::EditorDocument;

constexpr const char* kMacPrivatePrefix = "/private/";
constexpr double kMicrosPerMs = 1000;
// Lines taken between two looks at the clock.
constexpr int kBudgetCheckLines = 64;

bool IsRunningJob(const BuildJob& job) {
    return job.state == BuildBuilding || job.state == BuildLaunching;
}

// The translated message of a recognised failure other than the compiler's own text.
std::string FailureMessage(FailureReason reason) {
    const FailureText text = FailureMessageKeys(reason);
    std::string message;
    for (std::size_t i = 0; i < text.keys.size(); ++i) {
        if (i == 1)
            message += "\n\n";
        else if (i > 1)
            message += "\n";
        message += core::Translate(text.keys[i]);
    }
    return message;
}

// A job that ended by itself without a recognised error, its exit code telling of one:
// before the program started, that is the build's failure; after, the run-time error the
// program reported (a release build ends at it without a debug stop), else the launch's.
std::string FailedJobMessage(bool programStarted, const std::optional<int>& exitCode,
                             const std::string& runtimeError) {
    if (!programStarted) return core::Translate("Build.BuildFailed");
    if (!runtimeError.empty()) return runtimeError;
    if (!exitCode) return core::Translate("Build.LaunchFailed");
    return TranslateWith("Build.LaunchExitCode", "CODE", std::to_string(*exitCode));
}

void KeepFirstError(BuildJob& job, const OutputLineRecord& record) {
    if (record.failure == FailureReason::None || job.context.errorKept) return;
    job.errorFile = record.errorFile;
    job.errorLine = record.errorLine;
    const bool ownText =
        record.failure == FailureReason::CompilerError || record.failure == FailureReason::ShellNotFound;
    job.errorMessage = ownText ? record.errorMessage : FailureMessage(record.failure);
}

// From here on the output is the built program's: it goes to the program output view and
// is no longer read as the compiler's.
void StartProgramOutput(BuildJob& job) {
    job.programRunning = true;
    Output().showView(ProgramOutputView);
}

// The lines of one poll tick, per view in their order: each view gets them in one step
// and scrolls once.
struct TickLines {
    std::vector<ShownLine> views[2];
};

void ShowTickLines(TickLines& lines) {
    for (OutputView view : {BuildLogView, ProgramOutputView}) {
        std::vector<ShownLine>& pending = lines.views[view];
        if (pending.empty()) continue;
        Output().appendLines(view, pending);
        pending.clear();
    }
}

void ProcessOutputLine(std::string&& raw, TickLines& lines) {
    BuildJob& job = Builds().job;
    job.context.programRunning = job.programRunning;
    OutputLineRecord record = RecognizeOutputLine(std::move(raw), job.context);
    switch (record.kind) {
        case OutputLineKind::Dropped:
            break;
        case OutputLineKind::DebugStop:
        case OutputLineKind::ReturnCodeStop:
            // The debug stop's place replaces any error kept before.
            job.errorFile = record.errorFile;
            job.errorLine = record.errorLine;
            // The run-time error the program reported says what went wrong; without one
            // the stop was the program's own.
            job.errorMessage =
                record.errorMessage.empty() ? core::Translate("Build.NoDebugStop") : record.errorMessage;
            job.context.errorKept = true;
            job.success = false;
            // What came before the stop is shown before the stop's report.
            ShowTickLines(lines);
            FinishBuild();
            Output().appendLine(BuildLogView, core::Translate("Build.EndedAtDebugStop"), kOutputStyleError);
            Output().showView(BuildLogView);
            return;
        case OutputLineKind::ProgramOutput:
            AdvanceOutputContext(job.context, record);
            lines.views[ProgramOutputView].push_back({std::move(record.text), kOutputStyleDefault});
            return;
        case OutputLineKind::BuildLog:
            if (record.buildSucceeded && job.state == BuildBuilding) job.success = true;
            if (record.programStarts && job.state == BuildLaunching) StartProgramOutput(job);
            KeepFirstError(job, record);
            AdvanceOutputContext(job.context, record);
            lines.views[BuildLogView].push_back({std::move(record.text), record.style});
            return;
    }
    AdvanceOutputContext(job.context, record);
}

// After the build step of a launch whose program runs unannounced, until the program's
// output starts (or an error ends the launch): whose a line is, is not known yet.
bool IsAwaitingProgram(const BuildJob& job) {
    return job.state == BuildLaunching && job.programUnannounced && job.context.programMayStart &&
           !job.programRunning && !job.context.errorKept && !job.programFolders.empty();
}

// A line past the build step is the program's once the program was seen running;
// before that it waits. (The program may be seen before the compiler's own lines up to
// its build step are taken: those stay the compiler's.)
void HandleOutputLine(std::string&& raw, TickLines& lines) {
    BuildJob& job = Builds().job;
    if (IsAwaitingProgram(job)) {
        if (!job.programSeenRunning) {
            job.heldLines.push_back(std::move(raw));
            return;
        }
        StartProgramOutput(job);
    }
    ProcessOutputLine(std::move(raw), lines);
}

// The held lines, in their order, as the program's output or as the compiler's.
void ReleaseHeldLines(BuildJob& job, TickLines& lines, bool programs) {
    std::vector<std::string> held = std::exchange(job.heldLines, {});
    if (programs && !job.programRunning) StartProgramOutput(job);
    for (std::string& line : held) {
        // A debug stop among them ends the job: the rest is not shown.
        if (!IsRunningJob(job)) break;
        ProcessOutputLine(std::move(line), lines);
    }
}

// Decides the held lines once it can, after they were taken: without a new program in
// its folders, nothing the program printed can be among them (it prints only once it
// exists), so they are the compiler's. With one, they are the program's once the
// compiler has ended; until then they wait (for the poll to see the program run).
void DecideHeldLines(BuildJob& job, TickLines& lines, bool compilerEnded) {
    if (job.heldLines.empty()) return;
    if (!job.programBuilt) job.programBuilt = HasNewProgramFile(job.programFolders, job.programStamps);
    if (job.programBuilt && !compilerEnded) return;
    ReleaseHeldLines(job, lines, job.programBuilt);
}

// Whether a process of the compiler's group runs an executable from the target's build
// folder.
bool IsProgramRunning(const BuildJob& job) {
    for (const std::string& executable : tk::ListChildGroupExecutables(job.process))
        for (const std::string& folder : job.programFolders)
            if (IsPathInsideFolder(executable, folder)) return true;
    return false;
}

// The Linux targets print no line when the built program starts (the desktop target
// only echoes its make commands): the program runs once it is seen running. Looked at
// before the tick's lines are taken, so the program's first lines already go to its
// view. A launch whose program runs unannounced knows where the compiler's lines end
// (its build step): what was held after it is the program's.
void NoteProgramStart(BuildJob& job, TickLines& lines) {
    if (job.state != BuildLaunching || job.programRunning || job.programSeenRunning ||
        job.context.errorKept || job.programFolders.empty() || !IsProgramRunning(job))
        return;
    if (!job.programUnannounced) {
        StartProgramOutput(job);
        return;
    }
    job.programSeenRunning = true;
    if (job.context.programMayStart) ReleaseHeldLines(job, lines, true);
}

// Stops what still runs, then throws away what is still queued, within a bound: a
// program that floods its output must not hold the stop up.
void EndBuildProcess(BuildJob& job) {
    if (job.process == tk::kNoChild) return;
    if (tk::IsChildRunning(job.process)) tk::StopChildProcess(job.process);
    const std::int64_t deadline = tk::ElapsedMs() + kFinishDrainLimitMs;
    for (int taken = 0; taken < kFinishDrainLineLimit && tk::ElapsedMs() < deadline;) {
        if (tk::TakeChildLine(job.process)) {
            ++taken;
        } else if (tk::IsChildRunning(job.process)) {
            tk::SleepMs(1);
        } else {
            break;
        }
    }
    tk::CloseChildProcess(job.process);
    job.process = tk::kNoChild;
}

void JumpToErrorLine(EditorDocument& document, int line) {
    editor::JumpToLine(document.editor, line, true, false);
}

// Only a regular file is opened: a compiler's line may name a pipe or a device, whose
// reading would block or never end.
bool IsRegularFile(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

// The document of the error's file: open already, or opened now when it is an existing
// regular file.
EditorDocument* ErrorDocument(const std::string& file) {
    if (file.empty()) return nullptr;
    if (EditorDocument* open = editor::FindDocumentByPath(file)) return open;
    if (!IsRegularFile(file)) return nullptr;
    std::vector<std::string> before;
    for (editor::DocumentId id : editor::DocumentIds())
        if (const EditorDocument* document = editor::FindDocument(id)) before.push_back(document->path);
    EditorDocument* opened = editor::OpenDocumentFiles({file}, true);
    if (opened && core::CurrentSettings().LogErrorFiles) {
        for (const std::string& path : before)
            Output().appendLine(BuildLogView, "Open: \"" + path + "\"", kOutputStyleDefault);
        Output().appendLine(BuildLogView, "Now Opened: \"" + file + "\"", kOutputStyleDefault);
    }
    return opened;
}

void ReportBuildError(const BuildJob& job) {
    std::string file = job.errorFile;
    if (core::CurrentPlatformRules().flavor == core::PlatformFlavor::MacOS &&
        core::FindTextNoCase(file, kMacPrivatePrefix) == 0)
        file.erase(0, std::string_view("/private").size());
    // A relative name is the compiler's, which runs in the installation root.
    if (!file.empty() && !core::IsAbsolutePath(file))
        file = editor::MakeAbsolutePath(file, job.workingFolder);
    if (EditorDocument* document = ErrorDocument(file)) {
        const int line = std::atoi(job.errorLine.c_str());
        if (line > 0) JumpToErrorLine(*document, line);
        if (document != editor::ActiveDocument()) editor::ActivateDocument(document);
    }
    const char* key = ErrorReportKey(job.errorFile, job.errorLine);
    const std::string fileName = core::PathFileName(file);
    std::string message = core::TranslateWithValues(key, {{"LINE", job.errorLine}, {"FILE", fileName}});
    message += "\n --> " + job.errorMessage;
    Output().focusView(BuildLogView);
    if (core::CurrentSettings().BuildErrorPopup) ShowWarning(message);
    FocusActiveEditor();
}

void RestoreButtonLooks() {
    const struct {
        JobButton button;
        int largeImage;
        int smallImage;
        const char* key;
    } buttons[] = {{BuildJobButton, core::SWI_ToolBuild, core::SWI_Build, "Compiler.Build"},
                   {LaunchJobButton, core::SWI_ToolLaunch, core::SWI_Launch, "Compiler.BuildLaunch"}};
    for (const auto& b : buttons)
        Output().setButtonLook(b.button, b.largeImage, b.smallImage, core::TranslatePlain(b.key));
}

}  // namespace

void PollBuildOutput() {
    SweepEndedTools();
    BuildState& state = Builds();
    BuildJob& job = state.job;
    if (job.process == tk::kNoChild || !IsRunningJob(job)) {
        // Nothing left to watch: the tick stops until a job or a tool starts it again.
        if (state.toolRuns.empty()) StopPolling();
        return;
    }
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    const double budgetMicros = state.pollTimeLimitMs * kMicrosPerMs;
    TickLines lines;
    NoteProgramStart(job, lines);
    // Lines are taken a batch at a time, one lock of the child's queue for each, and
    // their text moves on into the views without a copy.
    std::vector<tk::OutputLine> batch;
    int taken = 0;
    while (taken < state.pollLineLimit && job.process != tk::kNoChild && IsRunningJob(job)) {
        const double spent = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
        if (spent + taken * state.showMicrosPerLine >= budgetMicros) break;
        batch.clear();
        const int want = std::min(kBudgetCheckLines, state.pollLineLimit - taken);
        if (tk::TakeChildLines(job.process, static_cast<std::size_t>(want), batch) == 0) break;
        for (tk::OutputLine& line : batch) {
            // A debug stop ends the job: what follows it is not shown (as before, when
            // lines were taken one by one and the rest stayed queued).
            if (job.process == tk::kNoChild || !IsRunningJob(job)) break;
            HandleOutputLine(std::move(line.text), lines);
            ++taken;
        }
    }
    // Ended only once every line it wrote has been taken (and is shown below).
    const bool ended = job.process != tk::kNoChild && IsRunningJob(job) && !tk::IsChildRunning(job.process) &&
                       !tk::IsChildLineReady(job.process);
    if (IsRunningJob(job)) DecideHeldLines(job, lines, ended);
    const Clock::time_point shown = Clock::now();
    const int showing =
        static_cast<int>(lines.views[BuildLogView].size() + lines.views[ProgramOutputView].size());
    ShowTickLines(lines);
    if (showing >= kBudgetCheckLines) {
        const double perLine =
            std::chrono::duration<double, std::micro>(Clock::now() - shown).count() / showing;
        state.showMicrosPerLine = (state.showMicrosPerLine + perLine) / 2;
    }
    if (ended && IsRunningJob(job)) FinishBuild();
    if (IsRunningJob(job)) {
        PollAt(taken > 0 ? kBuildFlowPollIntervalMs : kBuildPollIntervalMs);
    } else if (state.toolRuns.empty()) {
        StopPolling();
    }
}

void FinishBuild() {
    BuildJob& job = Builds().job;
    if (!IsRunningJob(job)) return;
    if (!job.heldLines.empty()) {
        // Held lines outlive their tick only once the program of this build was made:
        // they are its output.
        TickLines lines;
        ReleaseHeldLines(job, lines, job.programBuilt);
        ShowTickLines(lines);
        // A debug stop among them finished the job already.
        if (!IsRunningJob(job)) return;
    }
    const bool launch = job.state == BuildLaunching;
    std::string result = TranslateWith(launch ? "Build.Launching" : "Build.Building", "NAME",
                                       core::PathFileName(job.buildFile));
    if (job.process != tk::kNoChild) {
        // A job that ended by itself is judged by what it printed and its exit code; a
        // compiler that failed without a recognised line is an error, not "done.".
        if (!tk::IsChildRunning(job.process) && !job.context.errorKept) {
            const std::optional<int> exitCode = tk::GetChildExitCode(job.process);
            if (JobEndedWell(launch, job.success, exitCode.has_value(), exitCode.value_or(-1))) {
                job.success = true;
            } else {
                job.context.errorKept = true;
                job.errorFile.clear();
                job.errorLine.clear();
                job.errorMessage =
                    FailedJobMessage(launch && job.programRunning, exitCode, job.context.runtimeError);
            }
        }
        if (job.context.errorKept) {
            result += " " + core::Translate("Misc.Error");
        } else if (job.success) {
            result += " " + core::Translate("Misc.Done");
        } else {
            result += " " + core::Translate("Misc.Stopped");
            Output().appendLine(BuildLogView, "", kOutputStyleDefault);
            Output().appendLine(BuildLogView,
                                core::Translate(launch ? "Build.LaunchStopped" : "Build.BuildStopped"),
                                kOutputStyleResult);
        }
        job.state = BuildFinishing;
        EndBuildProcess(job);
    }
    ShowStatus(result);
    if (job.context.errorKept) ReportBuildError(job);
    RestoreButtonLooks();
    PassToolTrigger(launch ? TrigLaunchPost : TrigBuildPost, editor::ActiveDocument());
    job.state = BuildIdle;
}

void StopBuildProcess() {
    BuildJob& job = Builds().job;
    if (job.process == tk::kNoChild) return;
    tk::StopChildProcess(job.process);
    tk::CloseChildProcess(job.process);
    job.process = tk::kNoChild;
}

void StopBuildForExit() {
    Builds().job.state = BuildFinishing;
    StopBuildProcess();
}

}  // namespace compile
