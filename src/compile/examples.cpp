/*
 * Turns a recursive relative listing of the examples folder into menu entries. Each path is split
 * into its parts and kept only when it names a file at least two folders deep, has no "." or ".."
 * part, has an example extension and is named after the folder that holds it. The kept entries are
 * stably sorted and numbered with menu commands from their final positions. FindExampleByCommand
 * undoes that numbering by subtraction, so the list must not be reordered after ScanExamples.
 */
#include "compile/examples.h"

#include <algorithm>

#include "core/command_ranges.h"
#include "core/paths.h"
#include "core/text_helpers.h"

namespace compile {

namespace {

// Compared ignoring letter case; the walk filters by kExampleExtensionList first, so a name
// missing from that list never reaches this check.
constexpr std::string_view kExampleExtensions[] = {"monkey", "monkey2"};

// The parts between separators, empty parts dropped.
std::vector<std::string_view> SplitPathParts(std::string_view path, const core::PlatformRules& rules) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    // The loop runs one step past the end so the last part closes without a trailing separator.
    // "games//tetris/tetris.monkey" gives "games", "tetris" and "tetris.monkey", because an empty
    // part (i == start) is never pushed.
    for (std::size_t i = 0; i <= path.size(); ++i) {
        if (i < path.size() && !core::IsPathSeparator(path[i], rules)) continue;
        if (i > start) parts.push_back(path.substr(start, i - start));
        start = i + 1;
    }
    return parts;
}

bool HasExampleExtension(std::string_view fileName, const core::PlatformRules& rules) {
    const std::string extension = core::PathExtension(fileName, rules);
    return std::any_of(std::begin(kExampleExtensions), std::end(kExampleExtensions),
                       [&](std::string_view wanted) { return core::EqualsNoCase(extension, wanted); });
}

bool IsFolderReference(std::string_view part) {
    return part == "." || part == "..";
}

// Order by group ignoring case, then by the exact group text, then by file name ignoring case.
// With "Games" and "games", CompareTextNoCase gives 0, and the byte comparison puts every "Games"
// entry before every "games" entry. Equal names keep their listing order through stable_sort.
bool ComesBefore(const ExampleEntry& a, const ExampleEntry& b) {
    if (int order = core::CompareTextNoCase(a.group, b.group)) return order < 0;
    // Groups equal but for letter case are different folders: keep each one together.
    if (a.group != b.group) return a.group < b.group;
    return core::CompareTextNoCase(a.fileName, b.fileName) < 0;
}

}  // namespace

std::string GetExamplesFolder(std::string_view installationRoot, const core::PlatformRules& rules) {
    // An empty root gives "", and ScanExamples then returns an empty list.
    if (installationRoot.empty()) return "";
    return core::EnsureTrailingBackslash(installationRoot, rules) + kExamplesFolderName + rules.separator;
}

ExampleList ScanExamples(std::string_view examplesFolder, const std::vector<std::string>& relativeFiles,
                         const core::PlatformRules& rules) {
    ExampleList list;
    if (examplesFolder.empty()) return list;
    const std::string folder = core::EnsureTrailingBackslash(examplesFolder, rules);
    for (const std::string& relative : relativeFiles) {
        if (relative.empty() || core::IsPathSeparator(relative.back(), rules)) continue;
        const std::vector<std::string_view> parts = SplitPathParts(relative, rules);
        if (parts.size() < 2) continue;  // a file directly in the examples folder has no group
        // Paths with "." or ".." parts are dropped, so the group and holder are always read from
        // plain folder names.
        if (std::any_of(parts.begin(), parts.end(), IsFolderReference)) continue;
        const std::string_view fileName = parts.back();
        const std::string_view holder = parts[parts.size() - 2];
        if (!HasExampleExtension(fileName, rules)) continue;
        // "games/tetris/tetris.monkey" counts because "tetris" matches its holder.
        // "games/tetris/util.monkey" is skipped.
        if (!core::EqualsNoCase(core::PathFileName(fileName, true, rules), holder)) continue;
        list.push_back({0, std::string(parts.front()), folder + relative, std::string(fileName)});
    }
    std::stable_sort(list.begin(), list.end(), ComesBefore);
    // Numbering comes after sorting, so a command follows the sorted position. Entries past
    // kExampleMenuLast get 0.
    for (std::size_t i = 0; i < list.size(); ++i) {
        const int command = core::kExampleMenuFirst + static_cast<int>(i);
        list[i].command = command <= core::kExampleMenuLast ? command : 0;
    }
    return list;
}

int FindExampleByCommand(const ExampleList& list, int command) {
    if (command < core::kExampleMenuFirst || command > core::kExampleMenuLast) return -1;
    // For example, kExampleMenuFirst + 2 gives index 2 only when the list has at least three
    // entries.
    const std::size_t index = static_cast<std::size_t>(command - core::kExampleMenuFirst);
    return index < list.size() ? static_cast<int>(index) : -1;
}

}  // namespace compile
