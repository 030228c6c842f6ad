#include "compile/target_box.h"

#include "compile/build_output.h"
#include "compile/build_rules.h"
#include "compile/build_state.h"
#include "compile/build_ui.h"
#include "compile/compilers.h"
#include "compile/target_state.h"
#include "core/settings.h"
#include "core/settings_changes.h"
#include "editor/text_commands.h"
#include "logic/build_commands.h"
#include "logic/paths.h"
#include "logic/translations.h"
#include "toolkit/file_io.h"
#include "toolkit/process.h"

namespace compile {

namespace {

constexpr const char* kInstalledTargetsFolder = "targets";
constexpr const char* kInstalledTargetFile = "TARGET.MONKEY";

std::string RefreshStatus(const char* resultKey) {
    std::string text = core::Translate("Build.RefreshingTargets");
    if (resultKey) text += " " + core::Translate(resultKey);
    return text;
}

tk::CollectedOutput AskCompiler(const std::string& compiler, const std::string& workingFolder) {
    tk::ChildOptions options = CompilerRunOptions();
    options.workingFolder = workingFolder;
    return tk::RunAndCollectOutput(compiler, {}, options, Compilers().queryTimeoutMs);
}

// The target folders of an old-style installation: "targets/<folder>/" with a
// TARGET.MONKEY that names the target (each name looked for ignoring case, as the
// installations are made on systems that ignore it).
std::vector<InstalledTarget> ReadInstalledTargets(const std::string& installationRoot) {
    constexpr std::uint64_t kMaxTargetFileBytes = 64 * 1024;
    std::vector<InstalledTarget> installed;
    const std::string targets = core::FindFileIgnoringCase(installationRoot, kInstalledTargetsFolder);
    if (targets.empty()) return installed;
    const std::string folder = core::EnsureTrailingBackslash(targets);
    std::vector<core::FolderEntry> entries;
    if (!core::ReadFolderEntries(folder, entries)) return installed;
    for (const core::FolderEntry& entry : entries) {
        if (!entry.isFolder || entry.isLink) continue;
        const std::string file = core::FindFileIgnoringCase(folder + entry.name + "/", kInstalledTargetFile);
        if (file.empty()) continue;
        const auto bytes = tk::ReadWholeFile(file, kMaxTargetFileBytes);
        if (!bytes) continue;
        std::string name = ParseInstalledTargetName(std::string(bytes->begin(), bytes->end()));
        if (!name.empty()) installed.push_back({entry.name, std::move(name)});
    }
    return installed;
}

// Runs the compiler and applies its report; false when it could not be asked. The row
// to treat as the previous selection comes back in `previousOverride` (-1: none).
bool QueryTargets(const std::string& compiler, int& previousOverride) {
    previousOverride = -1;
    if (IsNewStyleCompiler(compiler)) {
        // A compiler that may not run or cannot start gives an empty usage text: the
        // two targets every new-style compiler has are still offered.
        std::string usage;
        if (MayRunCompiler(compiler)) usage = AskCompiler(compiler, "").output;
        previousOverride = ApplyNewStyleTargets(EditableTargets(), ParseNewStyleTargets(usage));
        return true;
    }
    EditableTargets().compilerIsWake = false;
    if (!MayRunCompiler(compiler)) return false;
    tk::CollectedOutput collected = AskCompiler(compiler, GetInstallationRoot(compiler));
    if (!collected.started) return false;
    ApplyOldStyleTargets(EditableTargets(), ParseOldStyleTargets(collected.output));
    // A target's build folder is named by the installation's own folder of the target
    // (C++_Tool builds in "cpptool"), not by the table's first id.
    ApplyInstalledTargets(EditableTargets(), ReadInstalledTargets(GetInstallationRoot(compiler)));
    return true;
}

void ShowNoTargets() {
    EditableTargets().availableCount = 0;
    Output().fillBox(TargetBox, MakeTargetBoxRows(), 0);
}

// Marks the current compiler's entry by whether it offered targets.
void NoteCompilerTargets() {
    for (auto& entry : Compilers().list) {
        if (!core::PathsEqual(entry.path, GetCompilerPath())) continue;
        if (Targets().availableCount > 0)
            entry.flags &= ~kCompilerNoTargets;
        else
            entry.flags |= kCompilerNoTargets;
    }
}

// 1 with targets listed, else 0.
int FillTargetBox(int previous, bool silent) {
    const std::vector<int> offered = AvailableTargetRows(Targets());
    if (offered.empty()) {
        if (!silent) ShowStatus(RefreshStatus("Misc.NoneFound"));
        ShowNoTargets();
        return 0;
    }
    const int chosen = ChooseTargetAfterRefresh(offered, previous);
    const std::vector<BoxRow> rows = MakeTargetBoxRows();
    int selectRow = 0;
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i].data == chosen) selectRow = static_cast<int>(i);
    Output().fillBox(TargetBox, rows, selectRow);
    if (!silent) ShowStatus(RefreshStatus("Misc.Done"));
    return 1;
}

}  // namespace

int RefreshTargetList(bool silent) {
    auto& job = Builds().job;
    int result = 0;
    if (job.state == BuildIdle) {
        job.state = BuildRefreshing;
        const std::string compiler = GetCompilerPath();
        if (compiler.empty()) {
            ShowNoTargets();
        } else {
            if (!silent) ShowStatus(RefreshStatus(nullptr));
            // With rows in the box its selection is kept; else the remembered target.
            const bool boxHasRows = Output().hasBox(TargetBox) && Output().countBoxRows(TargetBox) > 0;
            const int previous = boxHasRows ? GetSelectedTarget() : Targets().rememberedTarget;
            int previousOverride = -1;
            if (!QueryTargets(compiler, previousOverride)) {
                if (!silent) ShowStatus(RefreshStatus("Build.NoCommunication"));
                ResetTargets(EditableTargets());
                ShowNoTargets();
            } else {
                result = FillTargetBox(previousOverride >= 0 ? previousOverride : previous, silent);
            }
        }
        UpdateTargetTooltip();
        NoteCompilerTargets();
        job.state = BuildIdle;
    }
    // The Import submenu lists the modules of the compiler in use: looked at again on
    // every refresh, also one refused while a job runs.
    editor::ScanImportModules(GetCompilerPath());
    return result;
}

std::string CurrentTargetBuildFolder(const std::string& documentPath) {
    return GetTargetBuildFolder(documentPath, Targets(), GetSelectedTarget(), CurrentCompilerVersionText());
}

void ShowTargetCountChanged() {
    const int now = Targets().availableCount;
    const std::string count = std::to_string(now);
    ShowInformation(
        core::TranslateVariantWithValues("Messages.TargetsChanged", now == 1 ? 0 : 1, {{"N", count}}));
}

int GetSelectedTarget() {
    const BuildOutput& output = Output();
    if (!output.hasBox(TargetBox) || output.countBoxRows(TargetBox) == 0) return -1;
    const int row = output.boxSelection(TargetBox);
    if (row < 0) return -1;
    return static_cast<int>(output.boxRowData(TargetBox, row));
}

int FindTargetRow(int tableRow) {
    const BuildOutput& output = Output();
    if (tableRow < 0 || !output.hasBox(TargetBox)) return -1;
    for (int row = 0; row < output.countBoxRows(TargetBox); ++row)
        if (output.boxRowData(TargetBox, row) == tableRow) return row;
    return -1;
}

bool SelectTarget(int tableRow) {
    const int row = FindTargetRow(tableRow);
    if (row < 0) return false;
    Output().selectBoxRow(TargetBox, row);
    UpdateTargetTooltip();
    return true;
}

void UpdateTargetTooltip() {
    const BuildOutput& output = Output();
    if (!output.hasBox(TargetBox)) return;
    const int row = output.boxSelection(TargetBox);
    output.setBoxTooltip(TargetBox, row >= 0 ? output.boxRowText(TargetBox, row) : std::string());
}

int StepTarget(int direction) {
    const BuildOutput& output = Output();
    const int available = Targets().availableCount;
    if (available == 0 || !output.hasBox(TargetBox)) return -1;
    // The box lists exactly the available targets; its own count guards a stale one.
    const int rows = std::min(available, output.countBoxRows(TargetBox));
    const int row = StepTargetRow(output.boxSelection(TargetBox), direction, rows);
    if (row < 0) return -1;
    output.selectBoxRow(TargetBox, row);
    FocusActiveEditor();
    if (!core::CurrentSettings().ShowToolbar)
        ShowStatus(TranslateWith("Build.TargetChanged", "NAME", output.boxRowText(TargetBox, row)));
    UpdateTargetTooltip();
    return static_cast<int>(output.boxRowData(TargetBox, row));
}

bool IsDebugConfig() {
    if (Output().hasBox(DebugBox)) return Output().boxSelection(DebugBox) != 0;
    return core::CurrentSettings().Debug;
}

std::string SelectedTargetId() {
    if (Targets().availableCount == 0) return {};
    const int row = GetSelectedTarget();
    const auto& table = Targets().table;
    return row >= 0 && row < static_cast<int>(table.size())
               ? table[static_cast<std::size_t>(row)].reportedName
               : std::string();
}

bool SelectTargetById(const std::string& id) {
    if (id.empty() || Targets().availableCount == 0) return false;
    const int row = FindTargetById(Targets(), id);
    return row >= 0 && SelectTarget(row);
}

void SetDebugBox(bool debug) {
    if (Output().hasBox(DebugBox)) Output().selectBoxRow(DebugBox, debug ? 1 : 0);
    core::SetDebugConfig(debug);
}

int ToggleDebugConfig() {
    const bool debug = !IsDebugConfig();
    if (Output().hasBox(DebugBox)) Output().selectBoxRow(DebugBox, debug ? 1 : 0);
    core::SetDebugConfig(debug);
    if (!core::CurrentSettings().ShowToolbar)
        ShowStatus(TranslateWith("Build.DebugChanged", "NAME", BuildConfigName(debug)));
    return debug ? 1 : 0;
}

}  // namespace compile
