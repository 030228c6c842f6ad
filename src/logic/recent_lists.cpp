/*
 * Keeps the recent-files and recent-sessions lists and the remembered file positions as plain
 * values. Recent lists are searched linearly with PathsEqual. Position lists use a map from
 * comparison key to entry index that is rebuilt lazily before each lookup, so every change to the
 * entries must either keep that map right (RecordFilePosition) or reset indexedFlavor
 * (MoveFilePositions, LoadFilePositions). A rename goes through one template shared by both lists,
 * which then drops later duplicates. Menu items cover a fixed number of shown slots, and empty
 * slots become disabled placeholder items.
 */
#include "logic/recent_lists.h"

#include <algorithm>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "logic/ids.h"
#include "logic/paths.h"

namespace editor {
namespace {

constexpr char kMenuTilde = '~';
constexpr std::string_view kEmptySlotText = "--------";
constexpr std::size_t kSlotsWithOneDigit = 9;

// Returns the first path equal under the rules, or end() when there is none.
auto FindPath(std::vector<std::string>& paths, std::string_view path, const core::PlatformRules& rules) {
    return std::find_if(paths.begin(), paths.end(),
                        [&](const std::string& kept) { return core::PathsEqual(kept, path, rules); });
}

void IndexFilePositions(const FilePositionList& list, const core::PlatformRules& rules) {
    // The index is rebuilt when the count differs (entries added without it) or when the lookup
    // uses other rules, since the keys depend on case folding and separators.
    if (list.indexedFlavor == rules.flavor && list.indexedCount == list.entries.size()) return;
    list.index.clear();
    list.index.reserve(list.entries.size());
    // try_emplace keeps the first entry of a path.
    for (std::size_t i = 0; i < list.entries.size(); ++i)
        list.index.try_emplace(core::PathComparisonKey(list.entries[i].path, rules), i);
    list.indexedCount = list.entries.size();
    list.indexedFlavor = rules.flavor;
}

// The first entry of the path: later ones (from an edited settings file) never count.
std::optional<std::size_t> FindEntryIndex(const FilePositionList& list, std::string_view path,
                                          const core::PlatformRules& rules) {
    IndexFilePositions(list, rules);
    const auto found = list.index.find(core::PathComparisonKey(path, rules));
    if (found == list.index.end()) return std::nullopt;
    return found->second;
}

// shown can exceed the kept paths; the slots past them get an empty path, so they show the
// placeholder text and are disabled. Example: slot 3 with firstCommand C gives key
// "File.RecentFile[3]" and command C + 3.
std::vector<RecentMenuItem> BuildMenuItems(const RecentList& list, std::size_t shown,
                                           std::string_view keyStem, int firstCommand) {
    std::vector<RecentMenuItem> items;
    items.reserve(shown);
    for (std::size_t slot = 0; slot < shown; ++slot) {
        RecentMenuItem item;
        item.key = std::string(keyStem) + "[" + std::to_string(slot) + "]";
        item.command = firstCommand + static_cast<int>(slot);
        const std::string_view path = slot < list.paths.size() ? std::string_view(list.paths[slot]) : "";
        item.text = FormatRecentMenuText(slot, path);
        item.enabled = !path.empty();
        items.push_back(std::move(item));
    }
    return items;
}

// Renames the paths `pathOf` gives, then keeps the first of entries naming one file.
template <typename Entries, typename PathOf>
bool MovePaths(Entries& entries, std::string_view from, std::string_view to, const core::PlatformRules& rules,
               PathOf pathOf) {
    bool changed = false;
    for (auto& entry : entries) {
        std::string& path = pathOf(entry);
        if (auto moved = core::PathAfterRename(path, from, to, rules)) {
            path = std::move(*moved);
            changed = true;
        }
    }
    // Without a rename no duplicates are removed, so a list that already held duplicates keeps
    // them.
    if (!changed) return false;
    std::unordered_set<std::string> seen;
    // erase_if keeps the first entry of each comparison key in order, so the entry nearer the
    // front wins. Example: renaming b to a in ["a", "b"] gives ["a", "a"], and the second "a" is
    // dropped.
    std::erase_if(entries, [&](auto& entry) {
        return !seen.insert(core::PathComparisonKey(pathOf(entry), rules)).second;
    });
    return true;
}

}  // namespace

bool MoveRecentPaths(RecentList& list, std::string_view from, std::string_view to,
                     const core::PlatformRules& rules) {
    return MovePaths(list.paths, from, to, rules, [](std::string& path) -> std::string& { return path; });
}

void MoveFilePositions(FilePositionList& list, std::string_view from, std::string_view to,
                       const core::PlatformRules& rules) {
    // The paths changed: the index is made again at the next lookup.
    if (MovePaths(list.entries, from, to, rules,
                  [](FilePositionEntry& entry) -> std::string& { return entry.path; }))
        list.indexedFlavor.reset();
}

RecentList MakeRecentFileList() {
    // Starts with no paths and the slot count the settings file keeps.
    return RecentList{{}, kRecentFileSlots};
}
RecentList MakeRecentSessionList() {
    return RecentList{{}, kRecentSessionSlots};
}

void FillRecentList(RecentList& list, const std::vector<std::string>& paths) {
    list.paths.clear();
    for (const std::string& path : paths) {
        // Empty paths are skipped without taking a slot, so the list fills from the first
        // non-empty paths up to its slot count.
        if (list.paths.size() >= list.slots) break;
        if (!path.empty()) list.paths.push_back(path);
    }
}

void AddRecentPath(RecentList& list, std::string_view path, const core::PlatformRules& rules) {
    // With no slots the list stays empty.
    if (path.empty() || list.slots == 0) return;
    auto found = FindPath(list.paths, path, rules);
    if (found != list.paths.end()) list.paths.erase(found);
    // Example: with 3 slots and ["a", "b", "c"] under Windows rules, adding "C" removes "c" and
    // gives ["C", "a", "b"]. A new path in a full list pushes the last one out by the resize
    // below.
    list.paths.insert(list.paths.begin(), std::string(path));
    if (list.paths.size() > list.slots) list.paths.resize(list.slots);
}

bool ForgetRecentPath(RecentList& list, std::string_view path, const core::PlatformRules& rules) {
    auto found = FindPath(list.paths, path, rules);
    if (found == list.paths.end()) return false;
    list.paths.erase(found);
    return true;
}

void ClearRecentList(RecentList& list) {
    list.paths.clear();
}

std::string EscapeMenuTilde(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // Example: "a~b" becomes "a~~b".
        if (c == kMenuTilde) out += kMenuTilde;
        out += c;
    }
    return out;
}

std::string FormatRecentMenuText(std::size_t slot, std::string_view path) {
    if (path.empty()) return std::string(kEmptySlotText);
    // The access key is the last digit of the item's number.
    const std::string number = std::to_string(slot + 1);
    // Example: slot 0 gives "~1", slot 8 gives "~9", and slot 9 gives "1~0", so the tilde always
    // marks the last digit.
    std::string text = slot < kSlotsWithOneDigit
                           ? std::string(1, kMenuTilde) + number
                           : number.substr(0, number.size() - 1) + kMenuTilde + number.back();
    return text + ") " + EscapeMenuTilde(path);
}

std::vector<RecentMenuItem> BuildRecentFilesMenuItems(const RecentList& list) {
    return BuildMenuItems(list, kRecentFilesShown, "File.RecentFile", core::SWM_RecentFirst);
}

std::vector<RecentMenuItem> BuildRecentSessionsMenuItems(const RecentList& list) {
    return BuildMenuItems(list, kRecentSessionsShown, "File.RecentSession", core::SWM_SessionFirst);
}

void RecordFilePosition(FilePositionList& list, const FilePositionEntry& taken,
                        const core::PlatformRules& rules) {
    if (taken.path.empty()) return;
    // FindEntryIndex has brought the index up to date for these rules, so the append below can
    // extend it in place.
    if (auto index = FindEntryIndex(list, taken.path, rules)) {
        list.entries[*index] = taken;  // the same key: the index still holds
        return;
    }
    // Updating indexedCount as well keeps the next lookup from rebuilding an index that is already
    // current.
    list.index.try_emplace(core::PathComparisonKey(taken.path, rules), list.entries.size());
    list.entries.push_back(taken);
    list.indexedCount = list.entries.size();
}

FilePositionRestore ChooseFilePositionRestore(const FilePositionList& list, std::string_view path,
                                              std::int64_t fileDate, const FilePositionSettings& settings,
                                              const core::PlatformRules& rules) {
    FilePositionRestore restore;
    if (path.empty()) return restore;
    const auto index = FindEntryIndex(list, path, rules);
    if (!index) return restore;
    const FilePositionEntry* entry = &list.entries[*index];
    // A different modification date means the file changed since the position was taken, so
    // nothing is restored.
    if (entry->fileDate != fileDate) return restore;
    if (settings.rememberFolding && settings.folding) {
        restore.restoreFolds = true;
        restore.foldState = entry->foldState;
    }
    if (settings.rememberPositions) {
        restore.restoreCaret = true;
        restore.caret = std::max(entry->caret, 0);
        restore.firstVisibleLine = std::max(entry->topLine - 1, 0);
    }
    return restore;
}

int TakeStoredTabPosition(FilePositionList& list, std::string_view path, const core::PlatformRules& rules) {
    // An empty path (an untitled document) skips the lookup and gives 0.
    const auto index = path.empty() ? std::nullopt : FindEntryIndex(list, path, rules);
    if (!index) return 0;
    // Returns the stored value and clears it, so a second call for the same file gives 0.
    return std::exchange(list.entries[*index].tabIndex, 0);
}

void LoadFilePositions(FilePositionList& list, const std::vector<core::StoredFilePosition>& stored) {
    list.entries.clear();
    // The count alone could match the old index after a reload of the same size, so resetting the
    // flavour forces a rebuild.
    list.indexedFlavor.reset();
    list.entries.reserve(stored.size());
    for (const core::StoredFilePosition& s : stored) {
        // The settings file keeps no tab index, so every loaded entry starts with 0 (none).
        list.entries.push_back(FilePositionEntry{s.path, s.modDate, s.topLine, s.cursor, s.foldAt, 0});
    }
}

std::vector<core::StoredFilePosition> StoreFilePositions(const FilePositionList& list) {
    std::vector<core::StoredFilePosition> stored;
    stored.reserve(list.entries.size());
    for (const FilePositionEntry& e : list.entries) {
        // tabIndex is not written: only the stored fields carry over.
        stored.push_back(core::StoredFilePosition{e.path, e.fileDate, e.topLine, e.caret, e.foldState});
    }
    return stored;
}

}  // namespace editor
