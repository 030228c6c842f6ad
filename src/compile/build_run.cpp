#include "compile/build_run.h"

#include <cstdlib>
#include <filesystem>

#include "compile/build_output.h"
#include "compile/build_rules.h"
#include "compile/build_state.h"
#include "compile/build_ui.h"
#include "compile/built_program.h"
#include "compile/compiler_box.h"
#include "compile/compilers.h"
#include "compile/target_box.h"
#include "compile/target_state.h"
#include "compile/tool_run.h"
#include "core/settings.h"
#include "core/settings_changes.h"
#include "core/settings_location.h"
#include "editor/document_files.h"
#include "editor/document_open.h"
#include "editor/editor_language.h"
#include "editor/editor_text.h"
#include "logic/build_commands.h"
#include "logic/ids.h"
#include "logic/paths.h"
#include "logic/translations.h"
#include "toolkit/dialogs.h"
#include "toolkit/events.h"
#include "toolkit/file_io.h"
#include "toolkit/file_system.h"
#include "toolkit/toolkit.h"
#include "toolkit/widgets.h"

namespace compile {

namespace {

namespace fs = std::filesystem;
using editor::EditorDocument;

constexpr const char* kFolderInUseKey = "Messages.FolderInUse";
// Why a build command did not start; the status bar says it.
constexpr const char* kBusyKey = "Build.Busy";
constexpr const char* kNoBuildFileKey = "Build.NoBuildFile";
constexpr const char* kSaveFirstKey = "Build.SaveFirst";
constexpr const char* kCopyFailedKey = "Build.CopyFailed";
constexpr const char* kToolVetoedKey = "Build.ToolVetoed";

int RefuseWithStatus(const char* key) {
    ShowStatus(core::Translate(key));
    return 0;
}

void ShowNoTargets() {
    ShowWarning(core::Translate("Messages.NoTargets"));
}

// The compiler checks of a build command: true when the current compiler may run and
// offers targets. Every refusal is a question or a message. Without a current compiler
// the one the compiler box shows is the one the user builds with (a found compiler that
// was refused is shown but never current): it is asked about first.
bool CheckCompiler() {
    std::string compiler = GetCompilerPath();
    if (compiler.empty()) {
        const std::string shown = ShownCompilerEntry();
        if (shown.empty() || core::PathProbe(shown) <= 0) {
            if (AskYesNo(core::Translate("Build.NoneBrowse"))) BrowseForCompiler(0);
            return false;
        }
        if (!ChooseCompiler(shown)) return false;
        compiler = GetCompilerPath();
    }
    const std::int64_t probe = core::PathProbe(compiler);
    if (probe < 0) {
        if (AskYesNo(core::Translate("Build.MissingBrowse"))) BrowseForCompiler(0);
        return false;
    }
    if (probe == 0) {
        ShowNoTargets();
        return false;
    }
    if (!IsTrustedCompilerPath(compiler)) {
        // Asked before the targets are looked at: a compiler that was not allowed to run
        // was never asked for them.
        if (!ConfirmCompilerRun(compiler)) {
            // One that others may have planted (not the user's or root's, or writable by
            // others) is never run.
            if (!tk::IsTrustedExecutable(compiler)) ShowWarning(core::Translate("Build.CompilerFailed"));
            return false;
        }
        RefreshTargets(false);
    }
    if (Targets().availableCount <= 0) {
        ShowNoTargets();
        return false;
    }
    return true;
}

// The copy of an untitled document that is launched; "" on any failure.
std::string WriteTemporaryCopy(const EditorDocument& document) {
    const std::string root = TemporaryCopyRoot();
    if (root.empty()) return "";
    const std::string prefix =
        TemporaryCopyFolderPrefix(tk::TodayAsNumber(), static_cast<std::uint32_t>(document.id));
    std::string& folder = Builds().tempCopyFolders[document.id];
    // The same document launched again on the same day reuses its folder.
    if (folder.empty() || core::GetLastPathPart(folder).rfind(prefix, 0) != 0 || !tk::IsOwnFolder(folder)) {
        folder = tk::MakePrivateFolder(root + prefix);
        if (folder.empty()) return "";
        folder += "/";
    }
    const std::string file = folder + TemporaryCopyFileName(document.name);
    if (!tk::WriteFileAtomically(file, editor::GetEditorText(document.editor))) return "";
    return file;
}

EditorDocument* BrowseForBuildFile() {
    EditorDocument* document = editor::OpenDocumentFiles({}, false);
    if (document) ToggleBuildFileLock(document);
    return document;
}

bool IsSourceDocument(const EditorDocument& document) {
    return editor::HasFlag(document, editor::DocSource);
}

std::string RealPath(const std::string& path) {
    std::error_code error;
    fs::path real = fs::weakly_canonical(path, error);
    return error ? path : real.string();
}

// Whether deleting the folder would take the build file or an open document with it.
bool FolderHoldsOpenFiles(const std::string& folder) {
    const std::string realFolder = RealPath(folder);
    auto inside = [&](const std::string& path) {
        return !path.empty() && IsPathInsideFolder(RealPath(path), realFolder);
    };
    if (inside(Builds().job.buildFile) && Builds().job.state != BuildIdle) return true;
    for (editor::DocumentId id : editor::DocumentIds()) {
        const EditorDocument* document = editor::FindDocument(id);
        if (document && (inside(document->path) || inside(document->buildCopyPath))) return true;
    }
    return false;
}

// Steps of StartBuild after the build file is known: 0 when the command ends there.
int LaunchCompiler(bool launch, const std::string& buildFile, editor::DocumentId activeId) {
    auto& job = Builds().job;
    const auto& settings = core::CurrentSettings();
    const std::string compiler = GetCompilerPath();
    const int target = GetSelectedTarget();
    const auto& table = Targets().table;
    if (target < 0 || target >= static_cast<int>(table.size())) {
        ShowNoTargets();
        return 0;
    }
    job.buildFile = buildFile;
    job.target = target;
    EditableTargets().rememberedTarget = target;
    job.debug = IsDebugConfig();
    core::SetDebugConfig(job.debug);
    job.newStyle = IsNewStyleCompiler(compiler);
    job.launch = launch;

    if (job.newStyle && !settings.MX2Warned) {
        ShowWarning(core::Translate("Misc.BeAware") + "\n" + core::Translate("Compiler.MX2Warning"));
        core::NoteNewStyleWarningShown();
    }
    BuildCommandRequest request;
    request.newStyle = job.newStyle;
    request.isWake = Targets().compilerIsWake;
    request.listsTargets = Targets().compilerListsTargets;
    request.launch = launch;
    request.targetRow = target;
    request.targetName = table[static_cast<std::size_t>(target)].reportedName;
    request.debug = job.debug;
    request.buildFile = buildFile;
    const std::vector<std::string> args = BuildCompilerArguments(request);

    if (!PassToolTrigger(launch ? TrigLaunchPre : TrigBuildPre, editor::FindDocument(activeId)))
        return RefuseWithStatus(kToolVetoedKey);

    job.workingFolder = core::EnsureTrailingBackslash(GetInstallationRoot(compiler));
    // Where the launched program lies, and what is there before the compiler starts. A
    // new-style compiler names the program it runs ("Running PATH"): that line starts the
    // program's output, and the compiler's lines before it stay in the build log however
    // soon the program is seen running, so its folders are not watched.
    std::vector<std::string> programFolders;
    if (launch && !job.newStyle)
        programFolders.push_back(
            RealPath(GetTargetBuildFolder(buildFile, Targets(), target, CurrentCompilerVersionText())));
    ProgramFileStamps programStamps = StampProgramFiles(programFolders);
    tk::ChildOptions options = CompilerRunOptions();
    options.workingFolder = job.workingFolder;
    // One pipe for both streams: a program's message on standard output must stay
    // before the debug-stop marker it writes to standard error next, and a linker's
    // errors after the command line that ran it.
    options.mergeErrorOutput = true;
    const tk::ChildProcess process = tk::StartChildProcess(compiler, args, options);
    if (process == tk::kNoChild) {
        ShowWarning(core::Translate("Build.CompilerFailed"));
        return 0;
    }
    job.process = process;
    job.success = false;
    job.programRunning = false;
    job.errorMessage.clear();
    job.errorFile.clear();
    job.errorLine.clear();
    job.context = OutputContext{};
    job.context.newStyle = job.newStyle;
    job.context.wake = request.isWake;
    job.context.launching = launch;
    job.context.buildFile = buildFile;
    job.programUnannounced = launch && !job.newStyle && RunsBuiltProgramUnannounced(target);
    job.programFolders = std::move(programFolders);
    job.programStamps = std::move(programStamps);
    job.programBuilt = false;
    job.programSeenRunning = false;
    job.heldLines.clear();

    BuildOutput& output = Output();
    output.clearViews();
    output.showView(BuildLogView);
    output.revealLog();
    if (settings.LogCompilerCommand) {
        output.appendLine(BuildLogView, job.workingFolder, kOutputStyleDefault);
        output.appendLine(BuildLogView, FormatCommandForLog(compiler, args), kOutputStyleDefault);
        output.appendLine(BuildLogView, "", kOutputStyleDefault);
    }
    job.state = launch ? BuildLaunching : BuildBuilding;
    output.setButtonLook(launch ? LaunchJobButton : BuildJobButton, core::SWI_ToolStop, core::SWI_Stop,
                         core::Translate(launch ? "Build.StopLaunch" : "Build.StopBuild"));
    ShowStatus(
        TranslateWith(launch ? "Build.Launching" : "Build.Building", "NAME", core::PathFileName(buildFile)));
    PollAt(kBuildPollIntervalMs);
    return 1;
}

}  // namespace

int StartBuild(bool launch) {
    auto& state = Builds();
    switch (ActionForBuildCommand(state.job.state, launch)) {
        case BusyAction::Stop:
            FinishBuild();
            return 0;
        case BusyAction::Ignore:
            ShowStatus(core::Translate(kBusyKey));
            return 0;
        case BusyAction::Start:
            break;
    }
    // The settings being edited may change the compiler or the target: nothing starts
    // until they are closed.
    if (state.hooks.raiseOpenSettings && state.hooks.raiseOpenSettings()) return 0;
    Output().leaveButton(BuildJobButton);
    Output().leaveButton(LaunchJobButton);
    EditorDocument* active = editor::ActiveDocument();
    const editor::DocumentId activeId = active ? active->id : editor::kNoDocument;

    if (!CheckCompiler()) return 0;

    if (active && IsSourceDocument(*active) && !editor::HasFlag(*active, editor::DocHasMain))
        editor::CompleteOutlineParse(*active);

    EditorDocument* chosen = ChooseBuildFile();
    if (!chosen) return RefuseWithStatus(kNoBuildFileKey);
    const editor::DocumentId chosenId = chosen->id;
    const bool autoSave = core::CurrentSettings().AutoSave;
    for (editor::DocumentId id : editor::DocumentIds()) {
        EditorDocument* document = editor::FindDocument(id);
        if (!document || id == chosenId || document->path.empty() ||
            !editor::HasFlag(*document, editor::DocModified))
            continue;
        if (document == editor::ActiveDocument() || autoSave) editor::SaveDocument(document);
    }
    chosen = editor::FindDocument(chosenId);
    if (!chosen) return RefuseWithStatus(kNoBuildFileKey);
    chosen->buildCopyPath.clear();

    std::string buildFile;
    if (!chosen->path.empty() || !launch) {
        if (chosen->path.empty()) {
            // An untitled document is saved under a name first; the next Build builds it.
            editor::SaveDocument(chosen);
            return RefuseWithStatus(kSaveFirstKey);
        }
        if (editor::HasFlag(*chosen, editor::DocModified) &&
            editor::SaveDocument(chosen) != editor::kDocumentDone)
            return RefuseWithStatus(kSaveFirstKey);
        buildFile = chosen->path;
    } else {
        buildFile = WriteTemporaryCopy(*chosen);
        if (buildFile.empty()) return RefuseWithStatus(kCopyFailedKey);
        chosen->buildCopyPath = buildFile;
    }
    return LaunchCompiler(launch, buildFile, activeId);
}

int StartBuildCommand(bool launch) {
    if (GetBuildState() != BuildIdle) return RefuseWithStatus(kBusyKey);
    return StartBuild(launch);
}

EditorDocument* ChooseBuildFile() {
    if (EditorDocument* locked = editor::MainBuildDocument()) return locked;
    EditorDocument* active = editor::ActiveDocument();
    if (!active) return nullptr;  // no document open: nothing to build
    if (active && editor::HasFlag(*active, editor::DocHasMain)) return active;

    std::vector<ChoiceRow> rows;
    std::vector<editor::DocumentId> rowDocuments;
    for (bool withMain : {true, false}) {
        for (int tab = 0; tab < editor::DocumentCount(); ++tab) {
            EditorDocument* document = editor::GetTabDocument(tab);
            if (!document || document == active || document->path.empty() || !IsSourceDocument(*document))
                continue;
            if (editor::HasFlag(*document, editor::DocHasMain) != withMain) continue;
            rows.push_back({document->name, withMain ? core::SWI_CleanPinned : core::SWI_New});
            rowDocuments.push_back(document->id);
        }
    }
    const std::string activeName = active ? active->name : std::string();
    if (rows.empty()) {
        const int answer =
            tk::MessageBox(kMessageTitle, TranslateWith("Build.NoMainFunction", "NAME", activeName),
                           tk::MessageQuestion, tk::MessageYesNoCancel);
        if (answer == tk::AnswerYes) return BrowseForBuildFile();
        if (answer == tk::AnswerNo) return active;
        return nullptr;
    }
    const int browseRow = static_cast<int>(rows.size());
    rows.push_back({core::Translate("Misc.Browse"), core::SWI_Open});
    rows.push_back({TranslateWith("Build.ContinueWithFile", "NAME", activeName), core::SWI_New});
    const int continueRow = browseRow + 1;
    const int answer = Output().askChoice(core::Translate("Build.ChooseMainFile"),
                                          core::Translate("Build.ChooseBuildFile"), rows, continueRow);
    EditorDocument* result = nullptr;
    if (answer == continueRow) {
        result = editor::ActiveDocument();
    } else if (answer == browseRow) {
        result = BrowseForBuildFile();
    } else if (answer >= 0 && answer < browseRow) {
        result = editor::FindDocument(rowDocuments[static_cast<std::size_t>(answer)]);
        if (result) ToggleBuildFileLock(result);
    }
    FocusActiveEditor();
    return result;
}

void ToggleBuildFileLock(EditorDocument* document) {
    if (!document) document = editor::ActiveDocument();
    if (!document) return;
    // The documents tell the main window, which shows the lock on both tabs.
    editor::SetMainBuildDocument(editor::MainBuildDocument() == document ? nullptr : document);
}

void DeleteBuildFolder() {
    EditorDocument* document = editor::MainBuildDocument();
    if (!document) document = editor::ActiveDocument();
    if (!document) return;
    if (document->path.empty()) {
        ShowInformation(core::Translate("Messages.NotYetSaved"));
        return;
    }
    const std::string folder = CurrentTargetBuildFolder(document->path);
    if (folder.empty()) return;
    if (core::PathProbe(folder) != core::kPathIsFolder) {
        ShowInformation(TranslateWith("Messages.NoBuildFolder", "PATH", folder));
        return;
    }
    if (FolderHoldsOpenFiles(folder)) {
        ShowWarning(TranslateWith(kFolderInUseKey, "PATH", folder));
        return;
    }
    // The whole path, so the user sees exactly what goes.
    if (!AskYesNo(TranslateWith("Messages.DeleteFolder", "NAME", folder))) return;
    // Removed by its name without the trailing separator: a build folder that is a
    // symbolic link goes as the link, and the folder it points to is left alone.
    std::string name = folder;
    while (name.size() > 1 && name.back() == core::CurrentPlatformRules().separator) name.pop_back();
    std::error_code error;
    fs::remove_all(name, error);
    if (error || core::PathProbe(folder) != core::kPathMissing) {
        ShowWarning(core::Translate("Messages.FolderNotDeleted"));
        return;
    }
    ShowStatus(core::Translate("Messages.FolderDeleted") + " " + folder);
}

}  // namespace compile
