/*
 * Keeps the main window's target combo box and debug check box in step with the build state. A
 * refresh asks the current compiler for its targets, turns its report into the target table,
 * refills the box and picks a selection, showing status texts unless silent. Box rows carry
 * target-table rows as item data, so the selection helpers convert between box rows and table
 * rows.
 */
#include "build/target_box.h"

#include "build/build_rules.h"
#include "build/build_state.h"
#include "build/build_ui.h"
#include "build/compiler_box.h"
#include "build/compilers.h"
#include "build/targets.h"
#include "core/paths.h"
#include "core/settings.h"
#include "core/translations.h"
#include "mainwindow/main_window.h"
#include "toolkit/process.h"
#include "toolkit/widgets.h"

namespace build {

namespace {

constexpr int kTargetBox = mainwindow::kTargetBox;
constexpr int kDebugBox = mainwindow::kDebugBox;

// A null key gives just the refreshing text; otherwise the translated result follows after a
// space.
std::string RefreshStatus(const char* resultKey) {
    std::string text = core::Translate("Build.RefreshingTargets");
    if (resultKey) text += " " + core::Translate(resultKey);
    return text;
}

// Runs the compiler with no arguments and collects its output, with the worker count and time
// limit taken from the compiler table.
tk::CollectedOutput AskCompiler(const std::string& compiler, const std::string& workingFolder) {
    tk::ChildOptions options;
    options.workingFolder = workingFolder;
    options.workerCount = Compilers().workerCount;
    return tk::RunAndCollectOutput(compiler, {}, options, Compilers().queryTimeoutMs);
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
        previousOverride = ApplyNewStyleTargets(ParseNewStyleTargets(usage));
        return true;
    }
    // The old-style path clears compilerIsWake before either failure check, returns false when the
    // compiler may not run or its process did not start, and runs it in its installation root.
    Targets().compilerIsWake = false;
    if (!MayRunCompiler(compiler)) return false;
    tk::CollectedOutput collected = AskCompiler(compiler, GetInstallationRoot(compiler));
    if (!collected.started) return false;
    ApplyOldStyleTargets(ParseOldStyleTargets(collected.output));
    return true;
}

void ShowNoTargets() {
    Targets().availableCount = 0;
    FillImageBox(kTargetBox, MakeTargetBoxRows(), 0);
}

// Marks the current compiler's entry by whether it offered targets.
void NoteCompilerTargets() {
    // Every entry whose path matches the current compiler is marked, so duplicate entries for one
    // path all get the same flag.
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
    const std::vector<int> offered = AvailableTargetRows();
    if (offered.empty()) {
        if (!silent) ShowStatus(RefreshStatus("Misc.NoneFound"));
        ShowNoTargets();
        return 0;
    }
    const int chosen = ChooseTargetAfterRefresh(offered, previous);
    const std::vector<BoxRow> rows = MakeTargetBoxRows();
    // selectRow stays 0 when no row's data equals the chosen table row; when several rows match,
    // the last one wins.
    int selectRow = 0;
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i].data == chosen) selectRow = static_cast<int>(i);
    FillImageBox(kTargetBox, rows, selectRow);
    if (!silent) ShowStatus(RefreshStatus("Misc.Done"));
    return 1;
}

}  // namespace

int RefreshTargets(bool silent) {
    auto& job = Builds().job;
    int result = 0;
    // Only an idle job refreshes; marking it BuildRefreshing keeps nested calls, such as the one
    // inside BrowseForCompiler, from refreshing again. A busy call returns 0 but still runs the
    // import-module hook below.
    if (job.state == BuildIdle) {
        job.state = BuildRefreshing;
        if (GetCompilerPath().empty() && !silent) BrowseForCompiler(0);
        // BrowseForCompiler refreshes by itself, but it cannot while this refresh holds
        // the state; the refresh below covers the new compiler.
        const std::string compiler = GetCompilerPath();
        if (compiler.empty()) {
            ShowNoTargets();
        } else {
            if (!silent) ShowStatus(RefreshStatus(nullptr));
            // With rows in the box its selection is kept; else the remembered target.
            const bool boxHasRows = tk::IsWidget(kTargetBox) && tk::CountWidgetItems(kTargetBox) > 0;
            // For example, a box already showing rows keeps its selected table row, while an empty
            // or missing box falls back to rememberedTarget.
            const int previous = boxHasRows ? GetSelectedTarget() : Targets().rememberedTarget;
            int previousOverride = -1;
            if (!QueryTargets(compiler, previousOverride)) {
                if (!silent) ShowStatus(RefreshStatus("Build.NoCommunication"));
                // When the compiler could not be asked, the table is reset, the box is emptied and
                // the result stays 0.
                ResetTargets();
                ShowNoTargets();
            } else {
                // A row named by the new-style report takes precedence over the previous
                // selection.
                result = FillTargetBox(previousOverride >= 0 ? previousOverride : previous, silent);
            }
        }
        UpdateTargetTooltip();
        NoteCompilerTargets();
        job.state = BuildIdle;
    }
    if (Builds().hooks.scanImportModules) Builds().hooks.scanImportModules();
    return result;
}

void RefreshTargetsCommand() {
    const int before = Targets().availableCount;
    // Warns whenever the refresh returned 0: nothing listed, no compiler, or a refresh already
    // running.
    if (RefreshTargets(false) == 0) {
        ShowWarning(core::Translate("Messages.NoTargets"));
        return;
    }
    const int now = Targets().availableCount;
    if (now == before) return;
    core::TranslateWithValue("N", std::to_string(now), "Messages.TargetsChanged");
    // Variant 0 is used for exactly one target and variant 1 for any other count, for example 3.
    ShowInformation(core::TranslateVariant("Messages.TargetsChanged", now == 1 ? 0 : 1));
}

int GetSelectedTarget() {
    // Returns the selected row's item data, which is a target-table row and not the box row;
    // returns -1 when there is no box, no items or no selection.
    if (!tk::IsWidget(kTargetBox) || tk::CountWidgetItems(kTargetBox) == 0) return -1;
    const int row = tk::GetWidgetState(kTargetBox);
    if (row < 0) return -1;
    return static_cast<int>(tk::GetWidgetItemData(kTargetBox, row));
}

int FindTargetRow(int tableRow) {
    if (tableRow < 0 || !tk::IsWidget(kTargetBox)) return -1;
    for (int row = 0; row < tk::CountWidgetItems(kTargetBox); ++row)
        if (tk::GetWidgetItemData(kTargetBox, row) == tableRow) return row;
    return -1;
}

bool SelectTarget(int tableRow) {
    const int row = FindTargetRow(tableRow);
    if (row < 0) return false;
    tk::SetWidgetState(kTargetBox, row);
    UpdateTargetTooltip();
    return true;
}

void UpdateTargetTooltip() {
    if (!tk::IsWidget(kTargetBox)) return;
    const int row = tk::GetWidgetState(kTargetBox);
    tk::SetWidgetTooltip(kTargetBox, row >= 0 ? tk::GetWidgetItemText(kTargetBox, row) : std::string());
}

int StepTarget(int direction) {
    const int available = Targets().availableCount;
    if (available == 0 || !tk::IsWidget(kTargetBox)) return -1;
    // The box lists exactly the available targets; its own count guards a stale one.
    const int rows = std::min(available, tk::CountWidgetItems(kTargetBox));
    const int row = StepTargetRow(tk::GetWidgetState(kTargetBox), direction, rows);
    if (row < 0) return -1;
    tk::SetWidgetState(kTargetBox, row);
    FocusActiveEditor();
    // With the toolbar hidden, the new target is announced in the status bar.
    if (!core::CurrentSettings().ShowToolbar)
        ShowStatus(TranslateWith("Build.TargetChanged", "NAME", tk::GetWidgetItemText(kTargetBox, row)));
    UpdateTargetTooltip();
    return static_cast<int>(tk::GetWidgetItemData(kTargetBox, row));
}

bool IsDebugConfig() {
    // The check box decides while it exists; before that, the stored Debug setting answers.
    if (tk::IsWidget(kDebugBox)) return tk::GetWidgetState(kDebugBox) != 0;
    return core::CurrentSettings().Debug;
}

int ToggleDebugConfig() {
    const bool debug = !IsDebugConfig();
    // Writes both the box and the setting, so both sources of IsDebugConfig give the same answer
    // afterwards.
    if (tk::IsWidget(kDebugBox)) tk::SetWidgetState(kDebugBox, debug ? 1 : 0);
    core::CurrentSettings().Debug = debug;
    if (!core::CurrentSettings().ShowToolbar)
        ShowStatus(TranslateWith("Build.DebugChanged", "NAME", BuildConfigName(debug)));
    return debug ? 1 : 0;
}

}  // namespace build
