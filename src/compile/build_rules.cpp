/*
 * Holds the build's rules that need no window: the rows of the compiler and target boxes, what a
 * job command does in each build state, the names of temporary copies, whether a path lies in a
 * folder, how an ended job is judged, which error text applies, and a last-match search. Compiler
 * rows carry their list index plus one as data, so CompilerIndexOfRow and FindCompilerBoxRow read
 * back what MakeCompilerBoxRows wrote.
 */
#include "compile/build_rules.h"

#include <cstdio>

#include "compile/build_state.h"
#include "compile/target_state.h"
#include "logic/ids.h"
#include "logic/paths.h"
#include "logic/text_helpers.h"
#include "logic/translations.h"

namespace compile {

namespace {

constexpr const char* kTemporaryCopyExtension = ".monkey";

// The path with "." and ".." resolved and a trailing separator, for prefix tests.
std::string FolderKey(std::string_view path, const core::PlatformRules& rules) {
    std::string key = core::PathComparisonKey(path, rules);
    // The trailing separator keeps folder "/a/b" from matching "/a/bc": the keys "/a/b/" and
    // "/a/bc/" differ.
    if (key.empty() || key.back() != rules.separator) key += rules.separator;
    return key;
}

}  // namespace

std::vector<BoxRow> MakeCompilerBoxRows(const std::vector<CompilerInstall>& list,
                                        bool (*fileExists)(const std::string& path)) {
    std::vector<BoxRow> rows;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const CompilerInstall& entry = list[i];
        if (entry.kind != kCompilerKindOffered) continue;
        // Data is the index plus one (index 2 gives 3); without fileExists, every offered entry
        // shows as missing.
        const std::int64_t data = static_cast<std::int64_t>(i) + 1;
        if (fileExists && fileExists(entry.path))
            rows.push_back({entry.versionText, core::SWI_Launch, data});
        else
            rows.push_back({core::Translate("Build.MissingCompiler"), core::SWI_Error, data});
    }
    if (rows.empty())
        rows.push_back({core::Translate("Build.NoCompilers"), core::SWI_Error, kCompilerRowNone});
    // Browse always comes last, after the placeholder row when nothing was offered.
    rows.push_back({core::Translate("Misc.Browse"), 0, kCompilerRowBrowse});
    return rows;
}

int CompilerIndexOfRow(std::int64_t data, const std::vector<CompilerInstall>& list) {
    // Data 3 gives index 2; data outside 1..list.size() gives -1.
    if (data <= 0 || data > static_cast<std::int64_t>(list.size())) return -1;
    return static_cast<int>(data - 1);
}

int FindCompilerBoxRow(const std::vector<BoxRow>& rows, const std::vector<CompilerInstall>& list,
                       const std::string& compilerPath) {
    // Row 0 is the fallback for an empty or unmatched path; if several rows match, the last one
    // wins.
    int found = 0;
    if (compilerPath.empty()) return found;
    for (std::size_t row = 0; row < rows.size(); ++row) {
        int index = CompilerIndexOfRow(rows[row].data, list);
        if (index >= 0 && core::PathsEqual(list[static_cast<std::size_t>(index)].path, compilerPath))
            found = static_cast<int>(row);
    }
    return found;
}

std::vector<BoxRow> MakeTargetBoxRows() {
    std::vector<BoxRow> rows;
    const auto& table = Targets().table;
    for (int row : AvailableTargetRows(Targets())) {
        const TargetEntry& entry = table[static_cast<std::size_t>(row)];
        // Here the data is the target table's row itself, not an index plus one.
        rows.push_back({entry.displayName, entry.imageId, row});
    }
    if (rows.empty()) rows.push_back({core::Translate("Build.NoTargets"), core::SWI_Error, kTargetRowNone});
    return rows;
}

BusyAction ActionForBuildCommand(int buildState, bool launch) {
    // A command started while idle begins its job; repeated during its own job, it stops that job;
    // any other case is ignored.
    if (buildState == BuildIdle) return BusyAction::Start;
    if ((launch && buildState == BuildLaunching) || (!launch && buildState == BuildBuilding))
        return BusyAction::Stop;
    return BusyAction::Ignore;
}

std::string TemporaryCopyFileName(const std::string& displayName) {
    std::string name;
    for (char c : displayName)
        if (c != ' ') name += c;
    return name + kTemporaryCopyExtension;
}

std::string TemporaryCopyFolderPrefix(int todayNumber, std::uint32_t documentId) {
    char buffer[32];
    // Eight zero-padded decimal digits, then eight uppercase hex digits: 42 and 255 give
    // "00000042-000000FF-".
    std::snprintf(buffer, sizeof buffer, "%08d-%08X-", todayNumber, documentId);
    return buffer;
}

bool IsPathInsideFolder(std::string_view path, std::string_view folder, const core::PlatformRules& rules) {
    if (path.empty() || folder.empty()) return false;
    const std::string folderKey = FolderKey(folder, rules);
    const std::string pathKey = FolderKey(path, rules);
    // A path equal to the folder counts as inside, since both keys then end in the separator.
    return pathKey.compare(0, folderKey.size(), folderKey) == 0;
}

bool JobEndedWell(bool launch, bool successSeen, bool exitCodeKnown, int exitCode) {
    // A build with its success line seen ends well whatever the exit code; otherwise a known exit
    // code of 0 is needed.
    if (!launch && successSeen) return true;
    return exitCodeKnown && exitCode == 0;
}

const char* ErrorReportKey(const std::string& errorFile, const std::string& errorLine) {
    if (!errorLine.empty()) return "Build.ErrorOnLine";
    if (!errorFile.empty()) return "Build.ErrorInFile";
    return "Build.GenericError";
}

std::size_t FindLastOccurrence(std::string_view text, std::string_view part, int start, bool matchCase) {
    // Returns the 1-based position of the last match, or 0; "abab" and "ab" give 3, and matches
    // may overlap.
    if (text.empty() || part.empty()) return 0;
    std::size_t from = start < 1 ? 0 : static_cast<std::size_t>(start - 1);
    std::size_t last = 0;
    while (from <= text.size()) {
        std::size_t at = matchCase ? text.find(part, from) : core::FindTextNoCase(text, part, from);
        if (at == std::string_view::npos) break;
        last = at + 1;
        from = at + 1;
    }
    return last;
}

}  // namespace compile
