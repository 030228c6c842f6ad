// The recent-files and recent-sessions lists with their menu items, and the positions
// remembered for closed files (caret, first visible line, folds, tab), as plain values.
// Paths are compared by the platform's rules: exactly on Linux, ignoring letter case on
// Windows and macOS.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "logic/platform_rules.h"
#include "logic/settings_record.h"

namespace editor {

// As many as the settings file keeps.
inline constexpr std::size_t kRecentFileSlots = core::SettingsListMaximum("RecentFiles", "File");
inline constexpr std::size_t kRecentFilesShown = 10;
inline constexpr std::size_t kRecentSessionSlots = core::SettingsListMaximum("RecentFiles", "Session");
inline constexpr std::size_t kRecentSessionsShown = 5;

// Paths newest first; never longer than its number of slots, never an empty path.
struct RecentList {
    std::vector<std::string> paths;
    std::size_t slots = kRecentFileSlots;
};

RecentList MakeRecentFileList();
RecentList MakeRecentSessionList();
// The paths as read from the settings: empty ones skipped, at most the list's slots.
void FillRecentList(RecentList& list, const std::vector<std::string>& paths);
// Moves the path (matched by the platform's rules) to the front, or puts it there, the
// oldest dropping out of a full list; the path's spelling replaces the one kept.
void AddRecentPath(RecentList& list, std::string_view path,
                   const core::PlatformRules& rules = core::CurrentPlatformRules());
// Removes the first path matching it, closing the gap; true when one was removed.
bool ForgetRecentPath(RecentList& list, std::string_view path,
                      const core::PlatformRules& rules = core::CurrentPlatformRules());
void ClearRecentList(RecentList& list);
// The paths of a renamed file, or of the files in a renamed folder, take their new
// names (PathAfterRename); a path that then names the same file as one nearer the front
// is dropped. True when anything changed.
bool MoveRecentPaths(RecentList& list, std::string_view from, std::string_view to,
                     const core::PlatformRules& rules = core::CurrentPlatformRules());

// The text with every "~" doubled, so the menu shows it instead of taking it for the
// mark of an access key.
std::string EscapeMenuTilde(std::string_view text);
// A recent item's text in the menu definition's notation: "~1) path" .. "~9) path",
// "1~0) path" for the tenth (access keys 1..9 and 0); "--------" for an empty slot.
std::string FormatRecentMenuText(std::size_t slot, std::string_view path);

struct RecentMenuItem {
    std::string key;  // menu definition key, e.g. "File.RecentFile[0]"
    int command = 0;
    std::string text;
    bool enabled = false;
};

// The ten recent-file items (commands SWM_RecentFirst..SWM_RecentLast).
std::vector<RecentMenuItem> BuildRecentFilesMenuItems(const RecentList& list);
// The five recent-session items (commands SWM_SessionFirst..SWM_SessionLast).
std::vector<RecentMenuItem> BuildRecentSessionsMenuItems(const RecentList& list);

// --- File positions ---

struct FilePositionEntry {
    std::string path;
    std::int64_t fileDate = 0;  // the file's modification date when the position was taken
    int topLine = 1;            // first visible line + 1
    int caret = 0;              // byte position
    std::string foldState;      // the collapsed headers ("" when folding was off)
    int tabIndex = 0;           // tab index + 1 at closing; 0: none
};

// Insertion order; one entry per path.
struct FilePositionList {
    std::vector<FilePositionEntry> entries;
    // Each path's comparison key to its first entry, so that a lookup costs the same with
    // tens of thousands of entries. The procedures below keep it; it is made again when
    // the entries' number or the rules of the lookup differ from those it was made for.
    mutable std::unordered_map<std::string, std::size_t> index;
    mutable std::size_t indexedCount = 0;
    mutable std::optional<core::PlatformFlavor> indexedFlavor;
};

// Stores the position taken from a closing file: replaces the entry of its path or
// appends one. A position without a path (an untitled document) is not kept.
void RecordFilePosition(FilePositionList& list, const FilePositionEntry& taken,
                        const core::PlatformRules& rules = core::CurrentPlatformRules());

// As MoveRecentPaths, for the remembered positions.
void MoveFilePositions(FilePositionList& list, std::string_view from, std::string_view to,
                       const core::PlatformRules& rules = core::CurrentPlatformRules());

struct FilePositionSettings {
    bool rememberPositions = false;
    bool rememberFolding = false;
    bool folding = false;
};

// What to apply to a file being opened.
struct FilePositionRestore {
    bool restoreFolds = false;
    std::string foldState;
    bool restoreCaret = false;
    int caret = 0;
    int firstVisibleLine = 0;  // 0-based
};

// Only when the file's entry has the file's current date: the folds with
// RememberFolding and Folding on, the caret and the view with RememberPositions on.
FilePositionRestore ChooseFilePositionRestore(
    const FilePositionList& list, std::string_view path, std::int64_t fileDate,
    const FilePositionSettings& settings, const core::PlatformRules& rules = core::CurrentPlatformRules());
// The tab index + 1 the file's entry holds (0: none), which the entry then forgets.
int TakeStoredTabPosition(FilePositionList& list, std::string_view path,
                          const core::PlatformRules& rules = core::CurrentPlatformRules());

// Conversions to and from what the settings file stores (it keeps no tab index).
void LoadFilePositions(FilePositionList& list, const std::vector<core::StoredFilePosition>& stored);
std::vector<core::StoredFilePosition> StoreFilePositions(const FilePositionList& list);

}  // namespace editor
