/*
 * Menu commands that act on the current language installation. They rebuild the help pages by
 * running the installation's documentation builder under a wait limit, and rescan the examples
 * into the build state, rebuilding the menus only when the list changed. They also open an example
 * by its command number, open the selected target's configuration file, and delete the program's
 * logs. Each reads the current compiler path or the build and target state, and reports through
 * the status line or message boxes.
 */
#include "compile/installation_commands.h"

#include <filesystem>
#include <string>
#include <vector>

#include "compile/build_state.h"
#include "compile/build_ui.h"
#include "compile/compilers.h"
#include "compile/target_box.h"
#include "compile/target_state.h"
#include "compile/tool_run.h"
#include "core/settings_location.h"
#include "editor/document_open.h"
#include "editor/documents.h"
#include "logic/examples.h"
#include "logic/installation_files.h"
#include "logic/paths.h"
#include "logic/program_logs.h"
#include "logic/translations.h"
#include "toolkit/process.h"

namespace compile {

namespace {

namespace fs = std::filesystem;

constexpr const char* kRebuildingHelpKey = "Messages.RebuildingHelp";
constexpr const char* kFileNotFoundKey = "Messages.FileNotFound";
constexpr const char* kFileNotRunKey = "Messages.FileNotRun";
constexpr const char* kFilePlaceholder = "FILE";
constexpr const char* kNoInstallationKey = "Messages.NoInstallation";

bool NamesFile(const std::string& path) {
    // Any PathProbe result of zero or more counts as naming something.
    return core::PathProbe(path) >= 0;
}

// Only paths and groups are compared, in order, so a reordered list counts as changed.
bool SameExamples(const ExampleList& a, const ExampleList& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].path != b[i].path || a[i].group != b[i].group) return false;
    return true;
}

// The names of the plain files (and links to them) directly in the folder.
std::vector<std::string> ListFileNames(const std::string& folder) {
    std::vector<core::FolderEntry> entries;
    std::vector<std::string> names;
    // An unreadable folder gives an empty list.
    if (!core::ReadFolderEntries(folder, entries)) return names;
    for (const core::FolderEntry& entry : entries)
        if (!entry.isFolder) names.push_back(entry.name);
    return names;
}

// Removes the folder when it is one (not a link to one) and holds nothing.
void DeleteEmptyFolder(const std::string& path) {
    std::error_code error;
    // symlink_status keeps a link to a folder from being treated as the folder. Any error leaves
    // the path alone.
    if (!fs::is_directory(fs::symlink_status(path, error)) || !fs::is_empty(path, error) || error) return;
    fs::remove(path, error);
}

}  // namespace

void RebuildHelpDocs() {
    const std::string& compiler = GetCompilerPath();
    // Without a current compiler there is no installation to rebuild from, so the command only
    // warns.
    if (compiler.empty()) {
        ShowWarning(core::Translate(kNoInstallationKey));
        return;
    }
    const std::string builder = GetMakedocsPath(compiler);
    if (!NamesFile(builder)) {
        ShowWarning(TranslateWith(kFileNotFoundKey, kFilePlaceholder, builder));
        return;
    }
    const std::string running = core::Translate(kRebuildingHelpKey);
    ShowStatus(running);
    tk::ChildOptions options;
    options.workingFolder = core::PathFolder(builder);
    // The builder runs in its own folder and its output is discarded.
    options.discardOutput = true;
    const tk::ChildProcess child = tk::StartChildProcess(builder, {}, options);
    if (child == tk::kNoChild) {
        ShowStatus(running + " " + core::Translate("Misc.Error"));
        ShowWarning(TranslateWith(kFileNotRunKey, kFilePlaceholder, builder));
        return;
    }
    switch (WaitForChild(child, running, Builds().helpBuilderWaitLimitMs)) {
        case ToolWaitEnd::Ended:
            tk::CloseChildProcess(child);
            // The help home page is shown only after the builder ended by itself.
            if (Builds().hooks.showHelpHome) Builds().hooks.showHelpHome();
            ShowStatus(running + " " + core::Translate("Misc.Done"));
            break;
        case ToolWaitEnd::Stopped:
            tk::CloseChildProcess(child);  // with everything it started
            ShowStatus(running + " " + core::Translate("Misc.Stopped"));
            break;
        case ToolWaitEnd::TimedOut:
            // On timeout the child is not closed here but handed to WatchToolRun.
            WatchToolRun(child, "");
            ShowStatus(running + " " + core::Translate("Misc.Error"));
            ShowWarning(TranslateWith(kWaitTimedOutKey, kFilePlaceholder, builder));
            break;
    }
}

int ScanInstallationExamples() {
    ExampleList found;
    const std::string& compiler = GetCompilerPath();
    // Without a compiler, found stays empty, so the stored list is cleared and the menus are
    // rebuilt if it held entries.
    if (!compiler.empty()) {
        const std::string folder = GetExamplesFolder(GetInstallationRoot(compiler));
        std::vector<std::string> files;
        // A recursive, relative, extension-filtered listing is the form ScanExamples expects.
        core::ListFolder(folder, "", files, kExampleExtensionList,
                         core::ListRecursive | core::ListRelative | core::ListFilterExtensions);
        found = ScanExamples(folder, files);
    }
    ExampleList& examples = Builds().examples;
    const bool changed = !SameExamples(examples, found);
    examples = std::move(found);
    // Command numbers follow list positions, so the menus must be rebuilt whenever the list
    // differs.
    if (changed && Builds().hooks.rebuildMenus) Builds().hooks.rebuildMenus();
    return static_cast<int>(examples.size());
}

void OpenExample(int command) {
    const ExampleList& examples = Builds().examples;
    // A command outside the examples' range, or past the list, gives -1 and nothing opens.
    const int index = FindExampleByCommand(examples, command);
    if (index >= 0) editor::OpenDocumentFiles({examples[static_cast<std::size_t>(index)].path}, false);
}

void OpenTargetConfig() {
    // The main build document is preferred, and the active one is used only when there is none.
    editor::EditorDocument* document = editor::MainBuildDocument();
    if (!document) document = editor::ActiveDocument();
    TargetConfigRequest request;
    request.haveDocument = document != nullptr;
    if (document) request.documentPath = document->path;
    const int target = GetSelectedTarget();
    const auto& table = Targets().table;
    request.haveTarget = target >= 0 && target < static_cast<int>(table.size());
    if (request.haveTarget) {
        request.targetDisplayName = table[static_cast<std::size_t>(target)].displayName;
        // The build folder is only looked up when the document has a path.
        if (!request.documentPath.empty()) {
            request.buildFolder = CurrentTargetBuildFolder(request.documentPath);
            request.buildFolderFiles = ListFileNames(request.buildFolder);
        }
    }
    const TargetConfigDecision decision = DecideTargetConfig(request);
    switch (decision.action) {
        case TargetConfigAction::Nothing:
            return;
        case TargetConfigAction::Open:
            editor::OpenDocumentFiles({decision.path}, false);
            return;
        case TargetConfigAction::NotYetSaved:
        case TargetConfigAction::NoTarget:
        case TargetConfigAction::NoConfigFile:
            ShowInformation(TargetConfigMessage(decision.action, request.targetDisplayName));
            return;
    }
}

void DeleteProgramLogs() {
    // The plan covers both settings folders, and ListFileNames is passed so the planner can list
    // their files.
    const LogDeletionPlan plan =
        PlanLogDeletion(core::GetSettingsFolder(false), core::GetOtherSettingsFolder(), ListFileNames);
    int deleted = 0;
    for (const std::string& file : plan.files) {
        std::error_code error;
        // Only files actually removed are counted; a failed removal is skipped.
        if (fs::remove(file, error)) ++deleted;
    }
    // Folders are removed after the files, and only when nothing is left in them.
    for (const std::string& folder : plan.logFolders) DeleteEmptyFolder(folder);
    ShowInformation(LogDeletionMessage(deleted));
}

}  // namespace compile
