// The projects panel's model: the project folders (ProjectFolders), which of their
// folders are expanded (ExpandedFolders, "root|folder" keys kept in the settings), and
// the panel's entries listed lazily from the disk: a folder that is not expanded is
// not read beyond its first entry and gets one placeholder row, so it can be expanded.
//
// Paths compare by the platform's rules (exactly on Linux).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/platform_rules.h"
#include "mainwindow/explorer_files.h"

namespace mainwindow {

// --- ProjectFolders ---

// Appends the folder (with a trailing separator) unless an equal one is there; false
// when nothing was added (also for an empty path).
bool AddProjectFolder(std::vector<std::string>& folders, std::string_view path,
                      const core::PlatformRules& rules = core::CurrentPlatformRules());

// --- ExpandedFolders ---

// The expanded folders as keys root + "|" + folder, one per folder whatever way its path
// is written (by the platform's rules); each key is kept as first written.
struct ExpandedFolders {
    std::map<std::string, std::string> keys;  // comparison key -> key as written
};

std::string MakeExpandedFolderKey(std::string_view root, std::string_view folder);
// Takes a key apart: the "|" is the one after which the folder begins with the root
// (a Linux name may hold "|" too); else the first "|". False when there is none.
bool SplitExpandedFolderKey(std::string_view key, std::string& root, std::string& folder);
bool IsFolderExpanded(const ExpandedFolders& expanded, std::string_view root, std::string_view folder,
                      const core::PlatformRules& rules = core::CurrentPlatformRules());
void SetFolderExpanded(ExpandedFolders& expanded, std::string_view root, std::string_view folder,
                       bool isExpanded, const core::PlatformRules& rules = core::CurrentPlatformRules());
// The settings text form ([Projects] Expand1, Expand2, ...) and back.
ExpandedFolders ReadExpandedFolders(const std::vector<std::string>& texts,
                                    const core::PlatformRules& rules = core::CurrentPlatformRules());
std::vector<std::string> WriteExpandedFolders(const ExpandedFolders& expanded);

// Removes the first project folder equal to the path and every expanded key of that
// root; false when no project matched.
bool RemoveProjectFolder(std::vector<std::string>& folders, ExpandedFolders& expanded, std::string_view path,
                         const core::PlatformRules& rules = core::CurrentPlatformRules());

// --- The panel's entries ---

enum ProjectsEntryFlag : std::uint32_t {
    ProjectsAddRow = 0x1,
    ProjectsRoot = 0x2,
    ProjectsPlaceholder = 0x4,
    ProjectsExpanded = 0x8,
    ProjectsFile = 0x10,
    ProjectsFolder = 0x20,
};

// One row of the projects list (ProjectsPanelEntry).
struct ProjectsEntry {
    std::string text;  // the path (folders with a trailing separator); the add row's text
    int level = 0;
    std::uint32_t flags = 0;
};

struct ProjectsListOptions {
    bool showHidden = false;  // ShowHiddenFiles
    bool showAddRow = true;   // ShowAddButton
    std::string addRowText;   // Translate("Sidebar.AddProject")
};

// RefreshProjects' entries: each project root (kept when it cannot be read, without
// children), the contents of expanded folders (sub-folders then files, each by name
// ignoring case), a placeholder under a folder that is not expanded but has entries;
// a sub-folder that cannot be read is left out. Then the add row when asked for.
std::vector<ProjectsEntry> ListProjects(const std::vector<std::string>& folders,
                                        const ExpandedFolders& expanded, const ProjectsListOptions& options,
                                        const core::PlatformRules& rules = core::CurrentPlatformRules(),
                                        const FolderSource& source = {});

// What FillProjectsTree writes into row i for entry i.
struct ProjectsRow {
    std::string text;     // name, "/" for a root "/", "…" for a placeholder, the add row's text
    std::string tooltip;  // the full path of a project root
    int image = -1;       // the built-in image; the wiring may show the system icon instead
    int level = 0;
    bool collapsed = true;
};
ProjectsRow MakeProjectsRow(const ProjectsEntry& entry,
                            const core::PlatformRules& rules = core::CurrentPlatformRules());

inline constexpr const char* kPlaceholderRowText = "\xE2\x80\xA6";  // "…"

// Takes the rows' expanded state into `expanded` for every folder entry (the roots
// included); `rowExpanded(i)` tells whether row i is expanded now.
void RememberExpandedFolders(const std::vector<ProjectsEntry>& entries,
                             const std::function<bool(std::size_t row)>& rowExpanded,
                             ExpandedFolders& expanded,
                             const core::PlatformRules& rules = core::CurrentPlatformRules());

// A row that was just expanded and has only its placeholder below it asks for a refresh
// (its contents are read now).
bool ExpansionNeedsRefresh(const std::vector<ProjectsEntry>& entries, int row, bool nowExpanded);

}  // namespace mainwindow
