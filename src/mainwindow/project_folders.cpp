/*
 * Models the projects panel as plain data: the project roots, the set of expanded folders and the
 * flat, ordered entries the panel shows. ListProjects walks each root depth first through a
 * ProjectLister, reading a folder from the FolderSource only when it is expanded and otherwise
 * only probing it for a placeholder. Expanded folders are keyed by a comparison key built with the
 * platform's path rules and are also kept as first written, for the settings.
 * RememberExpandedFolders takes the tree's row states back into that set before the next listing.
 */
#include "mainwindow/project_folders.h"

#include <algorithm>

#include "core/ids.h"
#include "core/paths.h"

namespace mainwindow {

namespace {

constexpr char kKeySeparator = '|';
// Between the two parts of a comparison key: no path holds it.
constexpr char kComparisonSeparator = '\0';

// The null ends the root's part of every key, so RemoveProjectFolder's prefix test matches only
// that root: with exact comparison, "/a/\0" never begins a key of the root "/a/b/".
std::string ComparisonRoot(std::string_view root, const core::PlatformRules& rules) {
    return core::PathComparisonKey(root, rules) + kComparisonSeparator;
}

std::string ComparisonKey(std::string_view root, std::string_view folder, const core::PlatformRules& rules) {
    return ComparisonRoot(root, rules) + core::PathComparisonKey(folder, rules);
}

struct ProjectLister {
    const ExpandedFolders& expanded;
    const ProjectsListOptions& options;
    const core::PlatformRules& rules;
    const FolderSource& source;
    std::vector<ProjectsEntry>& entries;

    // Called right after the folder's own entry was appended (the last one).
    void ListFolder(const std::string& root, const std::string& folder, int level, bool isRoot) {
        // An index, not a reference: the pushes below may move the vector's storage.
        const std::size_t self = entries.size() - 1;
        // A collapsed folder is not read; the probe only decides whether a placeholder row goes
        // under it, so the folder can still be expanded.
        if (!IsFolderExpanded(expanded, root, folder, rules)) {
            switch (source.probe(folder, options.showHidden)) {
                case FolderContent::Unreadable:
                    // A root stays, without children, when it cannot be read; any other folder's
                    // own row is taken back, which is why this must run right after that row was
                    // appended.
                    if (!isRoot) entries.pop_back();
                    return;
                case FolderContent::Empty:
                    return;
                case FolderContent::HasEntries:
                    entries.push_back({std::string(), level + 1, ProjectsPlaceholder});
                    return;
            }
            return;
        }
        std::vector<FolderItem> items;
        if (!source.read(folder, items)) {
            if (!isRoot) entries.pop_back();
            return;
        }
        SortFolderItems(items, options.showHidden);
        // An expanded folder with nothing to show gets no ProjectsExpanded flag, so its row shows
        // collapsed.
        if (items.empty()) return;
        entries[self].flags |= ProjectsExpanded;
        for (const FolderItem& item : items) {
            // Folder paths end in the separator, so a child's path is the folder's path plus its
            // name; sub-folders get the separator too before their own children are listed.
            std::string path = folder + item.name;
            if (item.folder) {
                path.push_back(rules.separator);
                entries.push_back({path, level + 1, ProjectsFolder});
                ListFolder(root, path, level + 1, false);
            } else {
                entries.push_back({std::move(path), level + 1, ProjectsFile});
            }
        }
    }
};

}  // namespace

bool AddProjectFolder(std::vector<std::string>& folders, std::string_view path,
                      const core::PlatformRules& rules) {
    // Compared in trailing-separator form, so "/src" and "/src/" are one folder; the form added
    // first is the one kept.
    if (path.empty()) return false;
    std::string folder = core::EnsureTrailingBackslash(path, rules);
    const bool known = std::any_of(folders.begin(), folders.end(), [&](const std::string& existing) {
        return core::PathsEqual(existing, folder, rules);
    });
    if (known) return false;
    folders.push_back(std::move(folder));
    return true;
}

std::string MakeExpandedFolderKey(std::string_view root, std::string_view folder) {
    return std::string(root) + kKeySeparator + std::string(folder);
}

bool SplitExpandedFolderKey(std::string_view key, std::string& root, std::string& folder) {
    const std::size_t first = key.find(kKeySeparator);
    if (first == std::string_view::npos) return false;
    std::size_t split = first;
    // Tries each "|" in turn: for "/a|b/|/a|b/sub/", the "|" after "/a" fails because
    // "b/|/a|b/sub/" does not begin with "/a", and the one after "/a|b/" succeeds, giving root
    // "/a|b/" and folder "/a|b/sub/". When no "|" passes the test, the first one splits.
    for (std::size_t at = first; at != std::string_view::npos; at = key.find(kKeySeparator, at + 1)) {
        const std::string_view before = key.substr(0, at);
        if (key.substr(at + 1).substr(0, before.size()) == before) {
            split = at;
            break;
        }
    }
    root = std::string(key.substr(0, split));
    folder = std::string(key.substr(split + 1));
    return true;
}

bool IsFolderExpanded(const ExpandedFolders& expanded, std::string_view root, std::string_view folder,
                      const core::PlatformRules& rules) {
    // Found by comparison key, so a folder written another way under the platform's rules still
    // counts as expanded.
    return expanded.keys.count(ComparisonKey(root, folder, rules)) != 0;
}

void SetFolderExpanded(ExpandedFolders& expanded, std::string_view root, std::string_view folder,
                       bool isExpanded, const core::PlatformRules& rules) {
    std::string key = ComparisonKey(root, folder, rules);
    if (isExpanded) {
        // try_emplace leaves an existing entry alone, so the first written form survives;
        // collapsing erases whatever form was stored.
        expanded.keys.try_emplace(std::move(key), MakeExpandedFolderKey(root, folder));
    } else {
        expanded.keys.erase(key);
    }
}

ExpandedFolders ReadExpandedFolders(const std::vector<std::string>& texts, const core::PlatformRules& rules) {
    ExpandedFolders expanded;
    for (const std::string& text : texts) {
        std::string root, folder;
        // Texts without "|" or with an empty root or folder are skipped.
        if (SplitExpandedFolderKey(text, root, folder) && !root.empty() && !folder.empty()) {
            SetFolderExpanded(expanded, root, folder, true, rules);
        }
    }
    return expanded;
}

std::vector<std::string> WriteExpandedFolders(const ExpandedFolders& expanded) {
    std::vector<std::string> texts;
    texts.reserve(expanded.keys.size());
    for (const auto& [comparison, written] : expanded.keys) texts.push_back(written);
    return texts;
}

bool RemoveProjectFolder(std::vector<std::string>& folders, ExpandedFolders& expanded, std::string_view path,
                         const core::PlatformRules& rules) {
    const auto found = std::find_if(folders.begin(), folders.end(), [&](const std::string& folder) {
        return core::PathsEqual(folder, path, rules);
    });
    if (found == folders.end()) return false;
    // Built from the stored form before the erase invalidates found; every key of this root begins
    // with it.
    const std::string rootKey = ComparisonRoot(*found, rules);
    folders.erase(found);
    std::erase_if(expanded.keys, [&](const auto& entry) { return entry.first.starts_with(rootKey); });
    return true;
}

std::vector<ProjectsEntry> ListProjects(const std::vector<std::string>& folders,
                                        const ExpandedFolders& expanded, const ProjectsListOptions& options,
                                        const core::PlatformRules& rules, const FolderSource& source) {
    std::vector<ProjectsEntry> entries;
    ProjectLister lister{expanded, options, rules, source, entries};
    for (const std::string& folder : folders) {
        if (folder.empty()) continue;
        const std::string root = core::EnsureTrailingBackslash(folder, rules);
        entries.push_back({root, 0, ProjectsRoot | ProjectsFolder});
        lister.ListFolder(root, root, 0, true);
    }
    if (options.showAddRow) entries.push_back({options.addRowText, 0, ProjectsAddRow});
    return entries;
}

ProjectsRow MakeProjectsRow(const ProjectsEntry& entry, const core::PlatformRules& rules) {
    ProjectsRow row;
    row.level = entry.level;
    // Only a folder listed with contents has ProjectsExpanded; every other row, files included,
    // comes out collapsed.
    row.collapsed = (entry.flags & ProjectsExpanded) == 0;
    if (entry.flags & ProjectsAddRow) {
        row.text = entry.text;
        row.image = core::SWI_Add;
    } else if (entry.flags & ProjectsPlaceholder) {
        row.text = kPlaceholderRowText;
    } else {
        const bool folder = (entry.flags & ProjectsFolder) != 0;
        row.text =
            folder ? core::GetLastPathPart(entry.text, rules) : core::PathFileName(entry.text, false, rules);
        row.image = ClassifyFile(entry.text, folder, rules).image;
        if (entry.flags & ProjectsRoot) row.tooltip = entry.text;
    }
    return row;
}

void RememberExpandedFolders(const std::vector<ProjectsEntry>& entries,
                             const std::function<bool(std::size_t row)>& rowExpanded,
                             ExpandedFolders& expanded, const core::PlatformRules& rules) {
    std::string root;
    // root follows the latest root row, and each folder row after it, the root included, records
    // that row's state, so a collapsed row loses its key; folders that were never listed keep
    // theirs.
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const ProjectsEntry& entry = entries[i];
        if (entry.flags & ProjectsRoot) root = entry.text;
        if ((entry.flags & ProjectsFolder) && !root.empty()) {
            SetFolderExpanded(expanded, root, entry.text, rowExpanded(i), rules);
        }
    }
}

bool ExpansionNeedsRefresh(const std::vector<ProjectsEntry>& entries, int row, bool nowExpanded) {
    // False for a collapsed row, a row with no entry, or the last entry, which has nothing below
    // it to check.
    if (!nowExpanded || row < 0 || static_cast<std::size_t>(row) + 1 >= entries.size()) return false;
    return (entries[static_cast<std::size_t>(row)].flags & ProjectsFolder) &&
           (entries[static_cast<std::size_t>(row) + 1].flags & ProjectsPlaceholder);
}

}  // namespace mainwindow
