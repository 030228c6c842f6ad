/*
 * Decides how the file explorer classifies, lists, renames and creates entries. ClassifyFile maps
 * the lower-cased last extension to an open way and an image, checking editor types, then system
 * types, then "exe", and otherwise reporting unknown. ListExplorerFolder normalizes the folder and
 * lists drive roots when it is empty. Otherwise it puts a parent row first, then the entries read
 * through the FolderSource, folders before files, each group by lower-cased name. Renaming and
 * creating share the name rules of IsValidEntryName and the existence test of AnythingAt, and they
 * report through message keys, giving a path only on success.
 */
#include "logic/explorer_files.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <system_error>

#include "logic/ids.h"
#include "logic/paths.h"
#include "logic/text_helpers.h"

namespace mainwindow {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kProgramExtension = "exe";
constexpr char kFirstDrive = 'A';
constexpr char kLastDrive = 'Z';

// Types the editor opens.
constexpr std::array<std::string_view, 21> kEditorExtensions = {
    "monkey", "monkey2", "vsesh", "txt", "ini", "log", "readme", "htm", "html", "xhtml", "js",
    "css",    "as",      "json",  "xml", "php", "c",   "cpp",    "h",   "bat",  "md",
};
// Types the system's own applications open.
constexpr std::array<std::string_view, 44> kSystemExtensions = {
    "bmp",  "gif",  "jpg",  "jpeg", "png", "tif",  "tiff", "ico", "icns", "avi",  "divx",
    "mpg",  "mpeg", "m4v",  "mov",  "vob", "mp4",  "flv",  "wav", "aif",  "aiff", "ogg",
    "mp3",  "m4a",  "flac", "pdf",  "doc", "docx", "rtf",  "xls", "xlsx", "swf",  "ppt",
    "pptx", "zip",  "rar",  "tar",  "dmg", "iso",  "bin",  "img", "app",  "scr",  "com",
};

template <std::size_t N>
bool Contains(const std::array<std::string_view, N>& list, std::string_view word) {
    return std::find(list.begin(), list.end(), word) != list.end();
}

// The lower-case text after the file name's last ".", or the whole name without one.
std::string ClassificationExtension(std::string_view path, const core::PlatformRules& rules) {
    // Only the last dot counts: "a.tar.gz" gives "gz". A name without a dot is used whole, so
    // "README" classifies as "readme", an editor type.
    const std::string name = core::PathFileName(path, false, rules);
    const std::size_t dot = name.rfind('.');
    return core::ToLowerText(dot == std::string::npos ? std::string_view(name)
                                                      : std::string_view(name).substr(dot + 1));
}

bool EndsWithSeparator(std::string_view path, const core::PlatformRules& rules) {
    return !path.empty() && core::IsPathSeparator(path.back(), rules);
}

std::string WithoutTrailingSeparators(std::string path, const core::PlatformRules& rules) {
    while (path.size() > 1 && core::IsPathSeparator(path.back(), rules)) path.pop_back();
    return path;
}

// Anything at the path, a dangling link included: a rename or a new entry would replace it.
bool AnythingAt(const std::string& path) {
    std::error_code error;
    const fs::file_status status = fs::symlink_status(path, error);
    // symlink_status does not follow links, so a dangling link still counts as taken; a failed
    // query counts as nothing there.
    return !error && status.type() != fs::file_type::not_found && status.type() != fs::file_type::none;
}

bool IsFolderPath(const std::string& path) {
    std::error_code error;
    // A failed query reads as "not a folder".
    return fs::is_directory(path, error);
}

ExplorerFileResult Say(bool done, std::string messageKey, std::string_view name, std::string path = {}) {
    ExplorerFileResult result;
    result.done = done;
    result.messageKey = std::move(messageKey);
    result.name = std::string(name);
    result.path = std::move(path);
    return result;
}

// The checks new files and folders share; a result with a key or nothing to do ends it.
bool CheckNewEntry(const std::string& folder, std::string_view name, const core::PlatformRules& rules,
                   ExplorerFileResult& refusal, std::string& path) {
    // Returns false with `refusal` left at its default, so the caller reports nothing and does
    // nothing.
    if (folder.empty() || name.empty()) return false;  // the drive list, or no answer
    if (!IsValidEntryName(name, rules)) {
        refusal = Say(false, "Messages.NameNotValid", name);
        return false;
    }
    path = core::EnsureTrailingBackslash(folder, rules) + std::string(name);
    if (AnythingAt(path)) {
        refusal = Say(false, "Messages.NameExists", name);
        return false;
    }
    return true;
}

}  // namespace

FileClass ClassifyFile(std::string_view path, bool isFolder, const core::PlatformRules& rules) {
    // Every folder opens with the system and shows the open-folder image, whatever its name.
    if (isFolder) return {OpenWithSystem, core::SWI_Open};
    const std::string extension = ClassificationExtension(path, rules);
    if (Contains(kEditorExtensions, extension)) return {OpenInEditor, core::SWI_Code};
    if (Contains(kSystemExtensions, extension)) return {OpenWithSystem, core::SWI_New};
    // "exe" is tested after both lists; any other extension is unknown.
    if (extension == kProgramExtension) return {OpenWithSystem, core::SWI_TargetGLFW};
    return {OpenUnknown, core::SWI_New};
}

FileClass ClassifyPath(const std::string& path, const core::PlatformRules& rules) {
    return ClassifyFile(path, IsFolderPath(path), rules);
}

std::string GetFileIconKey(std::string_view path, bool isFolder, const core::PlatformRules& rules) {
    if (isFolder) return {};
    const std::string extension = ClassificationExtension(path, rules);
    // Programs are keyed by their full path rather than their extension, so each program path gets
    // its own icon key.
    return extension == kProgramExtension ? std::string(path) : extension;
}

bool ReadFolderItems(const std::string& folder, std::vector<FolderItem>& items) {
    items.clear();
    std::vector<std::string> paths;
    const std::string base = core::EnsureTrailingBackslash(folder);
    // `items` is already cleared, so a failed listing returns false with no items.
    if (core::ListFolder(base, "", paths, "", core::ListFolders) < 0) return false;
    items.reserve(paths.size());
    for (const std::string& path : paths) {
        FolderItem item;
        item.folder = EndsWithSeparator(path, core::CurrentPlatformRules());
        // Listed folders end with a separator, which is cut off here: base "C:\a\" and path
        // "C:\a\sub\" give the name "sub".
        item.name = path.substr(base.size(), path.size() - base.size() - (item.folder ? 1 : 0));
        item.hidden = core::IsHiddenName(item.name);
        items.push_back(std::move(item));
    }
    return true;
}

FolderContent ProbeFolderContent(const std::string& folder, bool countHidden) {
    std::error_code error;
    // An empty folder string reads the current directory.
    fs::directory_iterator it(folder.empty() ? fs::path(".") : fs::path(folder), error);
    if (error) return FolderContent::Unreadable;
    for (; it != fs::directory_iterator(); it.increment(error)) {
        if (error) return FolderContent::Unreadable;
        // The first entry that counts ends the scan; hidden entries count only with `countHidden`.
        if (countHidden || !core::IsHiddenName(it->path().filename().string()))
            return FolderContent::HasEntries;
    }
    return FolderContent::Empty;
}

int IsFolderEmpty(const std::string& folder) {
    // The mapping is -1 when unreadable, 1 when empty and 0 when there are entries; hidden entries
    // count here.
    switch (ProbeFolderContent(folder, true)) {
        case FolderContent::Unreadable:
            return -1;
        case FolderContent::Empty:
            return 1;
        case FolderContent::HasEntries:
            return 0;
    }
    return -1;
}

void SortFolderItems(std::vector<FolderItem>& items, bool showHidden) {
    // Hidden items are removed before keys are built, so they cost no sorting.
    if (!showHidden) std::erase_if(items, [](const FolderItem& item) { return item.hidden; });
    struct Keyed {
        std::string lower;
        FolderItem item;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(items.size());
    for (FolderItem& item : items) {
        // Lower-cased UTF-8 sorts in the order of its code points, as CompareTextNoCase does.
        std::string lower = core::ToLowerText(item.name);
        keyed.push_back({std::move(lower), std::move(item)});
    }
    std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        // Folders sort before files.
        if (a.item.folder != b.item.folder) return a.item.folder;
        if (a.lower != b.lower) return a.lower < b.lower;
        // A tie in lower case is broken by the name as written, so "B" comes before "b" and the
        // order is total.
        return a.item.name < b.item.name;
    });
    items.clear();
    for (Keyed& entry : keyed) items.push_back(std::move(entry.item));
}

std::string NormalizeExplorerFolder(std::string_view folder, const core::PlatformRules& rules) {
    // On drive-letter platforms "" stays "" and means the drive list; elsewhere it becomes the
    // root separator.
    if (folder.empty()) return rules.hasDriveLetters ? std::string() : std::string(1, rules.separator);
    return core::EnsureTrailingBackslash(folder, rules);
}

std::string GetExplorerPathBarText(std::string_view folder, const core::PlatformRules& rules) {
    const auto separators =
        std::count_if(folder.begin(), folder.end(), [&](char c) { return core::IsPathSeparator(c, rules); });
    // A path with one separator keeps it, so "C:\" and "/" stay roots, while "C:\a\" becomes
    // "C:\a".
    if (separators <= 1 || !EndsWithSeparator(folder, rules)) return std::string(folder);
    return WithoutTrailingSeparators(std::string(folder), rules);
}

ExplorerListing ListExplorerFolder(std::string_view folder, std::string_view shownBefore, bool showHidden,
                                   const core::PlatformRules& rules, const FolderSource& source) {
    ExplorerListing listing;
    listing.folder = NormalizeExplorerFolder(folder, rules);
    // Both sides are normalized first, so "" and the root compare as the same folder on platforms
    // without drive letters.
    listing.changed = !core::PathsEqual(listing.folder, NormalizeExplorerFolder(shownBefore, rules), rules);
    if (listing.folder.empty()) {
        for (char drive = kFirstDrive; drive <= kLastDrive; ++drive) {
            const std::string root = std::string{drive, ':', rules.separator};
            // Each letter from A to Z is probed, and only roots that can be read get a row.
            if (source.probe(root, true) != FolderContent::Unreadable) {
                listing.rows.push_back({root, root, true, core::SWI_Open});
            }
        }
        return listing;
    }
    const std::string parent = core::GetParentFolder(listing.folder, rules);
    // The parent row goes in only below the top, before any entries.
    if (!parent.empty()) listing.rows.push_back({kParentRowText, parent, true, core::SWI_Open});
    std::vector<FolderItem> items;
    listing.readable = source.read(listing.folder, items);
    // An unreadable folder gives readable false and at most the parent row.
    if (!listing.readable) return listing;
    SortFolderItems(items, showHidden);
    listing.rows.reserve(listing.rows.size() + items.size());
    for (FolderItem& item : items) {
        std::string path = listing.folder + item.name;
        if (item.folder) {
            path.push_back(rules.separator);
            listing.rows.push_back({std::move(item.name), std::move(path), true, core::SWI_Open});
        } else {
            // A file's image comes from classifying its name alone, without asking the file
            // system.
            const int image = ClassifyFile(item.name, false, rules).image;
            listing.rows.push_back({std::move(item.name), std::move(path), false, image});
        }
    }
    return listing;
}

bool IsValidEntryName(std::string_view name, const core::PlatformRules& rules) {
    if (name.empty() || name == "." || name == "..") return false;
    // NUL and "/" are refused on every platform, along with the platform's own separators.
    return std::none_of(name.begin(), name.end(),
                        [&](char c) { return c == '\0' || c == '/' || core::IsPathSeparator(c, rules); });
}

ExplorerFileResult RenameExplorerEntry(const std::string& path, std::string_view newName,
                                       const EntryMover& move, const core::PlatformRules& rules) {
    // A path counts as a folder if it ends with a separator or the file system says it is one.
    const bool folder = EndsWithSeparator(path, rules) || IsFolderPath(path);
    const std::string source = WithoutTrailingSeparators(path, rules);
    const std::string oldName = core::GetLastPathPart(source, rules);
    // An empty or identical new name gives the default result and does nothing. The exact
    // comparison lets a change of letter case alone go on to the move.
    if (newName.empty() || newName == oldName) return {};
    const char* failed = folder ? "Messages.FolderNotRenamed" : "Messages.FileNotRenamed";
    if (!IsValidEntryName(newName, rules)) return Say(false, "Messages.NameNotValid", newName);
    const std::string parent = core::GetParentFolder(source, rules);
    // A root has no parent to rename within, and a vanished source cannot be moved; both report
    // the failure under the old name.
    if (parent.empty() || !AnythingAt(source)) return Say(false, failed, oldName);
    const std::string target = parent + std::string(newName);
    // A name in other letters alone may lead to the entry itself where the file system
    // ignores letter case: only the move can tell that from another entry.
    if (AnythingAt(target) && !core::EqualsNoCase(oldName, newName))
        return Say(false, "Messages.NameExists", newName);
    // Something may take the name after the check above; the move itself refuses then.
    const EntryMove moved = move ? move(source, target) : EntryMove::Failed;
    if (moved == EntryMove::TargetExists) return Say(false, "Messages.NameExists", newName);
    if (moved != EntryMove::Moved) return Say(false, failed, oldName);
    // A renamed folder's path gets a trailing separator, like the listing rows.
    return Say(true, folder ? "Messages.FolderRenamed" : "Messages.FileRenamed", newName,
               folder ? target + rules.separator : target);
}

ExplorerFileResult CreateExplorerFile(const std::string& folder, std::string_view name,
                                      const core::PlatformRules& rules) {
    ExplorerFileResult result;
    std::string path;
    // On false, `result` holds either a refusal or the default "nothing to do".
    if (!CheckNewEntry(folder, name, rules, result, path)) return result;
    // Created exclusively: a file that appeared after the check is never emptied.
    if (!core::CanCreateFile(path))
        return Say(false, AnythingAt(path) ? "Messages.NameExists" : "Messages.FileNotCreated", name);
    result = Say(true, "", name, path);
    // Editor and unknown types open in the editor; only system types do not.
    result.openInEditor = ClassifyFile(path, false, rules).openWay != OpenWithSystem;
    return result;
}

ExplorerFileResult CreateExplorerFolder(const std::string& folder, std::string_view name,
                                        const core::PlatformRules& rules) {
    ExplorerFileResult result;
    std::string path;
    if (!CheckNewEntry(folder, name, rules, result, path)) return result;
    std::error_code error;
    // Made exclusively: a folder that appeared after the check is not taken for ours.
    const bool made = fs::create_directory(path, error);
    // create_directory returns false without an error when the path already exists, which is
    // reported as the name existing.
    if (!made && !error) return Say(false, "Messages.NameExists", name);
    if (!made) return Say(false, "Messages.FolderNotCreated", name);
    return Say(true, "", name, path + rules.separator);
}

}  // namespace mainwindow
