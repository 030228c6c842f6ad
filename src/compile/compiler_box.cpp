/*
 * Connects the compiler list that Compilers() keeps to the toolbar's compiler box, the file
 * requester and the settings. RegisterBuildHooks must run before the settings are read, so that
 * stored paths wait in Builds().storedCompilerPaths. InitCompilers later adds them, searches the
 * usual folders and may pick a compiler. Each choice, from the box, the requester or the settings
 * window, passes the trust checks, then goes through SetCompilerPath, a target refresh and the
 * help and examples rescan.
 */
#include "compile/compiler_box.h"

#include <cstdlib>

#include "compile/build_output.h"
#include "compile/build_rules.h"
#include "compile/build_state.h"
#include "compile/build_ui.h"
#include "compile/installation_commands.h"
#include "compile/target_box.h"
#include "compile/target_state.h"
#include "core/settings_changes.h"
#include "core/settings_hooks.h"
#include "core/settings_location.h"
#include "editor/document_open.h"
#include "editor/file_requesters.h"
#include "logic/paths.h"
#include "logic/translations.h"
#include "toolkit/toolkit.h"
#include "toolkit/widgets.h"

namespace compile {

namespace {

// A text a language file may lack.
constexpr const char* kNotACompilerKey = "Build.NotACompiler";

// Given to the row maker as its test for a path that is there: any probe result from zero up
// counts.
bool NamesFile(const std::string& path) {
    return core::PathProbe(path) >= 0;
}

// Only an absolute value is taken; an unset, empty or relative variable gives "", which the
// search-root code treats as no folder.
std::string EnvironmentFolder(const char* name) {
    const char* value = std::getenv(name);
    return value && *value == '/' ? std::string(value) : std::string();
}

std::string CurrentFolder() {
    const std::string folder = tk::CurrentFolder();
    return folder.empty() ? folder : core::EnsureTrailingBackslash(folder);
}

void RebuildHelpIndex() {
    if (Builds().hooks.rebuildHelpIndex) Builds().hooks.rebuildHelpIndex();
}

// The help and the examples menu follow the compiler the user chose.
void FollowCompilerChoice() {
    RebuildHelpIndex();
    ScanInstallationExamples();
}

std::vector<std::string>& StoredCompilerPaths() {
    return Builds().storedCompilerPaths;
}

// The stored path equal to the current compiler is added as Configured, which AddCompiler trusts;
// the others come in as Found and still need permission before they run. Clearing the stored paths
// leaves the save hook to rely on the compiler list alone.
void AddStoredCompilers() {
    const std::string& current = GetCompilerPath();
    for (const std::string& path : StoredCompilerPaths())
        AddCompiler(path,
                    core::PathsEqual(path, current) ? CompilerOrigin::Configured : CompilerOrigin::Found);
    StoredCompilerPaths().clear();
}

}  // namespace

// AddCompiler gives -1 for an empty path and the box is then left alone; a duplicate returns its
// existing index and still refills the box.
int AddCompilerToBox(const std::string& path, CompilerOrigin origin) {
    const int index = AddCompiler(path, origin);
    if (index >= 0) FillCompilerCombo();
    return index;
}

void FillCompilerCombo() {
    if (!Output().hasBox(CompilerBox)) return;
    const auto& state = Compilers();
    const std::vector<BoxRow> rows = MakeCompilerBoxRows(state.list, NamesFile);
    Output().fillBox(CompilerBox, rows, FindCompilerBoxRow(rows, state.list, state.compilerPath));
}

void SelectCurrentCompiler() {
    const BuildOutput& output = Output();
    if (!output.hasBox(CompilerBox)) return;
    const auto& state = Compilers();
    // Row 0 is selected first, so it stays selected when no row matches the current compiler.
    output.selectBoxRow(CompilerBox, 0);
    // Only as many rows as the list counts are inspected; CompilerIndexOfRow gives a negative
    // index for rows that name no installation.
    const int rows = std::min(output.countBoxRows(CompilerBox), state.count);
    for (int row = 0; row < rows; ++row) {
        const int index = CompilerIndexOfRow(output.boxRowData(CompilerBox, row), state.list);
        if (index >= 0 &&
            core::PathsEqual(state.list[static_cast<std::size_t>(index)].path, state.compilerPath)) {
            output.selectBoxRow(CompilerBox, row);
            return;
        }
    }
}

void SelectCompilerByPath(const std::string& path) {
    const BuildOutput& output = Output();
    // An empty path, a missing box or a path with no matching row changes nothing; a match is
    // trusted first, as the settings window is the user's own choice.
    if (path.empty() || !output.hasBox(CompilerBox)) return;
    const auto& state = Compilers();
    for (int row = 0; row < output.countBoxRows(CompilerBox); ++row) {
        const int index = CompilerIndexOfRow(output.boxRowData(CompilerBox, row), state.list);
        if (index < 0 || !core::PathsEqual(state.list[static_cast<std::size_t>(index)].path, path)) continue;
        output.selectBoxRow(CompilerBox, row);
        TrustCompilerPath(path);
        // The list's spelling of the path is stored, not the argument's, because PathsEqual may
        // match a path written differently.
        SetCompilerPath(state.list[static_cast<std::size_t>(index)].path);
        RefreshTargets(false);
        FollowCompilerChoice();
        return;
    }
}

void UseConfiguredCompiler(const std::string& path) {
    // Set before the empty test, so applying "" clears the current compiler without touching the
    // box; a real path is added as Configured and so trusted before its row is looked for.
    SetCompilerPath(path);
    if (path.empty()) return;
    AddCompilerToBox(path, CompilerOrigin::Configured);
    SelectCompilerByPath(path);
    RebuildHelpIndex();
    RefreshTargets(false);
}

std::string ShownCompilerEntry() {
    const BuildOutput& output = Output();
    const int row = output.hasBox(CompilerBox) ? output.boxSelection(CompilerBox) : -1;
    if (row < 0) return "";
    const int index = CompilerIndexOfRow(output.boxRowData(CompilerBox, row), Compilers().list);
    return index >= 0 ? Compilers().list[static_cast<std::size_t>(index)].path : std::string();
}

bool ChooseCompiler(const std::string& path) {
    // A trusted path passes even when its file is gone; an untrusted one must still probe above
    // zero.
    if (!IsTrustedCompilerPath(path) && core::PathProbe(path) <= 0) {
        // A found one that vanished: nothing to ask about, and a file planted there later
        // must not run as the user's own choice.
        ShowWarning(TranslateWith("Messages.FileNotFound", "FILE", path));
        SelectCurrentCompiler();
        return false;
    }
    // ConfirmCompilerRun asks only about an untrusted path that tk::IsTrustedExecutable accepts,
    // so a No from the user needs no further warning.
    if (!ConfirmCompilerRun(path)) {
        // Refused (or one that others may change): it never becomes the current one.
        if (!tk::IsTrustedExecutable(path)) ShowWarning(core::Translate("Build.CompilerFailed"));
        SelectCurrentCompiler();
        return false;
    }
    SetCompilerPath(path);
    RefreshTargets(false);
    FollowCompilerChoice();
    return true;
}

void HandleCompilerBoxChoice() {
    const BuildOutput& output = Output();
    const int row = output.hasBox(CompilerBox) ? output.boxSelection(CompilerBox) : -1;
    if (row >= 0) {
        const std::int64_t data = output.boxRowData(CompilerBox, row);
        if (data == kCompilerRowBrowse) {
            // A cancelled or rejected browse returns 0, and the box shows the current compiler
            // again.
            if (!BrowseForCompiler(0)) SelectCurrentCompiler();
        } else if (const std::string path = ShownCompilerEntry(); !path.empty()) {
            ChooseCompiler(path);
        }
    }
    // Focus returns to the editor whichever way the choice went, even with no row selected.
    FocusActiveEditor();
}

int BrowseForCompiler(int field) {
    std::string start;
    // With a field, the start folder comes from the field's text, or the current folder when that
    // is empty, and the result is only written into the field. With 0 the requester starts in the
    // current compiler's folder, and the result becomes current, added as ChosenByUser and so
    // trusted.
    if (field != 0) {
        const std::string text = tk::IsWidget(field) ? tk::GetWidgetText(field) : std::string();
        start = text.empty() ? CurrentFolder() : core::PathFolder(text);
    } else {
        start = core::PathFolder(GetCompilerPath());
    }
    const bool windows = core::CurrentPlatformRules().flavor == core::PlatformFlavor::Windows;
    const std::string filter = core::TranslateFilter(windows ? "Filters.CompilerWin" : "Filters.CompilerMac");
    const std::string chosen =
        editor::RequestOpenFile(core::Translate("Build.ChooseCompiler"), start, filter, 0, false);
    if (chosen.empty()) return 0;
    // A picked file is mapped to a compiler next to it: choosing /opt/x/readme.txt tries each
    // compiler name in /opt/x/, /opt/x/bin/ and /opt/x/bin/<platform>/.
    const std::string path = ResolveChosenCompiler(chosen);
    if (!IsCompilerFile(path)) {
        // Anything else would become the compiler every build then tries to run.
        ShowWarning(TranslateWith(kNotACompilerKey, "FILE", chosen));
        return 0;
    }
    if (field != 0) {
        if (tk::IsWidget(field)) tk::SetWidgetText(field, path);
    } else {
        SetCompilerPath(path);
        AddCompilerToBox(path, CompilerOrigin::ChosenByUser);
        FollowCompilerChoice();
    }
    // Both ways end with a silent refresh, so no second requester opens even when no compiler is
    // current.
    RefreshTargets(true);
    return 1;
}

void OpenCompilerConfig() {
    const std::string& compiler = GetCompilerPath();
    if (compiler.empty()) {
        // With no compiler the user may browse for one instead; no file is opened in that case.
        if (AskYesNo(core::Translate("Build.NoneBrowse"))) BrowseForCompiler(0);
        return;
    }
    const std::string config = GetCompilerConfigPath(compiler);
    // GetCompilerConfigPath names a file even when none is there, so the probe keeps a missing
    // file from opening as a new document.
    if (core::PathProbe(config) < 0) {
        ShowWarning(TranslateWith("Messages.FileNotFound", "FILE", config));
        return;
    }
    editor::OpenDocumentFiles({config}, false);
}

void OpenCompilerVersions() {
    const std::string& compiler = GetCompilerPath();
    if (compiler.empty()) return;
    const std::string versions = GetCompilerVersionsPath(compiler);
    if (core::PathProbe(versions) < 0) {
        ShowWarning(TranslateWith("Messages.FileNotFound", "FILE", versions));
        return;
    }
    editor::OpenDocumentFiles({versions}, false);
}

void NoteDocumentSaved(const std::string& path) {
    const std::string config = GetCompilerConfigPath(GetCompilerPath());
    // Without a current compiler the path is "", so no save triggers a refresh.
    if (config.empty() || !core::PathsEqual(path, config)) return;
    const int before = Targets().availableCount;
    RefreshTargets(true);
    if (Targets().availableCount != before) ShowTargetCountChanged();
}

void InitCompilers() {
    auto& state = Compilers();
    // A path already set keeps priority over the one in the settings.
    if (state.compilerPath.empty()) state.compilerPath = core::CompilerPathSetting(core::CurrentSettings());
    TrustCompilerPath(state.compilerPath);  // the user's own setting
    AddStoredCompilers();
    const std::string home = EnvironmentFolder("HOME");
    // HOME and XDG_CONFIG_HOME locate user-dirs.dirs; an absolute XDG_DOWNLOAD_DIR overrides that
    // file's downloads entry.
    const std::string configFolder = core::LinuxConfigFolder(EnvironmentFolder("XDG_CONFIG_HOME"), home);
    SearchDefaultCompilerFolders(
        MakeCompilerSearchRoots(home, configFolder, EnvironmentFolder("XDG_DOWNLOAD_DIR")));
    // The list is kept sorted by version text, so the reverse walk tries first the offered entry
    // whose text sorts last.
    if (state.compilerPath.empty() && state.count > 0) {
        for (auto it = state.list.rbegin(); it != state.list.rend(); ++it) {
            if (it->kind != kCompilerKindOffered) continue;
            // Only one the user allowed becomes current (and so is stored and trusted at
            // the next start); a refused one is asked about when the user picks it.
            if (!MayRunCompiler(it->path)) break;
            TrustCompilerPath(it->path);
            SetCompilerPath(it->path);
            RebuildHelpIndex();
            ShowStatus(TranslateWith("Build.FoundCompiler", "NAME", it->versionText));
            break;
        }
    }
    // Filled after the choice above, so the box shows the compiler in use.
    FillCompilerCombo();
    ScanInstallationExamples();
    RefreshTargets(true);
}

int RefreshTargets(bool silent) {
    auto& job = Builds().job;
    // While a job runs the list below refuses (and still looks at the modules again).
    if (job.state == BuildIdle && GetCompilerPath().empty() && !silent) {
        // The chosen compiler refreshes the targets by itself; held off while the
        // requester is open, the refresh below covers the new compiler.
        job.state = BuildRefreshing;
        BrowseForCompiler(0);
        job.state = BuildIdle;
    }
    return RefreshTargetList(silent);
}

void RefreshTargetsCommand() {
    const int before = Targets().availableCount;
    if (RefreshTargets(false) == 0) {
        ShowWarning(core::Translate("Messages.NoTargets"));
        return;
    }
    if (Targets().availableCount != before) ShowTargetCountChanged();
}

void RegisterBuildHooks() {
    auto& hooks = core::SettingsHooksTable();
    hooks.addCompiler = [](const std::string& path) {
        // Runs while the settings are read, before InitCompilers, so the paths wait in the stored
        // list; empty ones are dropped.
        if (!path.empty()) StoredCompilerPaths().push_back(path);
    };
    hooks.compilers.load = [](const std::vector<core::StoredCompiler>& entries) {
        auto& list = Compilers().list;
        for (const auto& entry : entries)
            if (entry.kind != 0 && entry.kind != kCompilerKindOffered)
                list.push_back({entry.path, entry.version, entry.kind, 0});
    };
    hooks.compilers.save = [] {
        std::vector<core::StoredCompiler> entries;
        for (const auto& entry : Compilers().list)
            entries.push_back(
                {entry.path, entry.versionText, entry.kind, (entry.flags & kCompilerNoTargets) != 0});
        // Listed in the settings but not yet looked at (an exit before start-up ended).
        for (const auto& path : StoredCompilerPaths())
            if (FindCompiler(path) < 0) entries.push_back({path, "", kCompilerKindOffered, false});
        return entries;
    };
    hooks.rememberTarget = [](const std::string& id) { RememberTargetSetting(EditableTargets(), id); };
}

void StoreBuildSettings(core::Settings& settings) {
    core::CompilerPathSetting(settings) = GetCompilerPath();
    if (Output().hasBox(TargetBox)) {
        // A row of -1 or past the table's end stores an empty target name; without a target box
        // the setting keeps its old value.
        const int row = GetSelectedTarget();
        const auto& table = Targets().table;
        settings.Target = row >= 0 && row < static_cast<int>(table.size())
                              ? table[static_cast<std::size_t>(row)].reportedName
                              : std::string();
    }
    settings.Debug = IsDebugConfig();
}

}  // namespace compile
