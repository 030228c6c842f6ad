// Path texts, folders and files: the program's own rules for absolute paths, parent
// folders, last path parts and file names, unique names, folder creation, writability
// tests and folder listings (over the standard library's file system). The folder
// requester is core/folder_requester.
//
// The text rules take the platform's rules as a parameter (the build's own by
// default), so the Windows rules ("\", also "/", drive letters, network paths) are
// checked on every platform. Where a comment says "separator" it means the rules'
// separator, plus "/" where the rules accept it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "logic/platform_rules.h"

namespace core {

// --- Plain path texts ---

bool IsPathSeparator(char c, const PlatformRules& rules = CurrentPlatformRules());
// The text up to and including the last separator; "" when there is none.
std::string PathFolder(std::string_view path, const PlatformRules& rules = CurrentPlatformRules());
// The text after the last separator; with `withoutExtension` also without its last
// "." and what follows.
std::string PathFileName(std::string_view path, bool withoutExtension = false,
                         const PlatformRules& rules = CurrentPlatformRules());
// The part of the file name after its last dot, without the dot; "" when there is none.
std::string PathExtension(std::string_view path, const PlatformRules& rules = CurrentPlatformRules());

// Windows: begins with two separators (a network path) or its second character is
// ":" (a drive). Others: begins with "/".
bool IsAbsolutePath(std::string_view path, const PlatformRules& rules = CurrentPlatformRules());
// "" for "", else the path with its trailing separators replaced by exactly one.
std::string EnsureTrailingBackslash(std::string_view path,
                                    const PlatformRules& rules = CurrentPlatformRules());
// The folder that holds the path's last part, with a trailing separator; "" for a
// root, for "" and for separators only. Windows: "/" becomes "\" first
// (C:/a/b gives C:\a\, C:\ gives "").
std::string GetParentFolder(std::string_view path, const PlatformRules& rules = CurrentPlatformRules());
// The last folder or file name of the path (trailing separators ignored); a path that is
// empty or separators only comes back unchanged; Windows: a drive keeps its "\" (C:\).
std::string GetLastPathPart(std::string_view path, const PlatformRules& rules = CurrentPlatformRules());
// The file name up to its first dot (a.b.c gives a; .profile gives "").
std::string GetNameWithoutExtension(std::string_view path,
                                    const PlatformRules& rules = CurrentPlatformRules());
// Each of " * / : < > ? \ | replaced by "_".
std::string CleanFileName(std::string_view text);

// --- Comparing paths ---

// The path as it is compared: separators unified (Windows: "/" becomes "\"), repeated
// separators and "." parts removed, ".." resolved against the part before it (never
// above a root), no trailing separator except on a root; lower-cased where the rules
// ignore letter case. Purely textual: links are not followed.
std::string PathComparisonKey(std::string_view path, const PlatformRules& rules = CurrentPlatformRules());
// Exactly on Linux, ignoring letter case on Windows and macOS, after the above.
bool PathsEqual(std::string_view a, std::string_view b, const PlatformRules& rules = CurrentPlatformRules());

// Where the path is after the file or folder `from` was renamed to `to`: `to` for `from`
// itself, `to` + the rest for a path inside the folder `from`; nothing for any other path.
// Compared as PathsEqual compares; the rest keeps its spelling.
std::optional<std::string> PathAfterRename(std::string_view path, std::string_view from, std::string_view to,
                                           const PlatformRules& rules = CurrentPlatformRules());

// --- The file system ---

// The user's home folder ($HOME), "" when it is not set.

inline constexpr std::int64_t kPathMissing = -1;
inline constexpr std::int64_t kPathIsFolder = -2;
// The file's size, kPathMissing when nothing is there, kPathIsFolder for a folder
// (a symbolic link is followed).
std::int64_t PathProbe(const std::string& path);

// folder + the first of base + ext, base + "-2" + ext, base + "-3" + ext, ... where
// nothing exists (not even a dangling link). A non-empty folder gets a trailing
// separator, an empty base is "temp", a non-empty extension gets a leading ".".
std::string MakeUniqueFileName(std::string_view folder, std::string_view base, std::string_view extension,
                               const PlatformRules& rules = CurrentPlatformRules());
// The user's home folder ($HOME), "" when unknown.
std::string GetHomeFolder();
// The file or folder `name` in `folder` (with a trailing separator), or else the first
// entry of the folder, by byte order, whose name equals it ignoring letter case:
// installations and their documentation are made on systems that ignore case. "" when
// neither exists.
std::string FindFileIgnoringCase(const std::string& folder, const std::string& name);
// A name the listings treat as hidden: one that starts with a dot.
bool IsHiddenName(std::string_view name);

// Creates a new empty file at the path and closes it; true when that worked. An
// existing file (or link) is never truncated: creating over it fails.
bool CanCreateFile(const std::string& path);
// True when a uniquely named file can be created in the folder (it is deleted again).
bool IsFolderWritable(std::string_view folder, const PlatformRules& rules = CurrentPlatformRules());
// True when the path is an existing folder or could be created with its parents;
// false where a file stands in the way.
bool CreateFolderWithParents(std::string_view path, const PlatformRules& rules = CurrentPlatformRules());

// One entry of a folder. A symbolic link is marked; isFolder then tells whether it
// points at a folder (a walk that must end never descends into one).
struct FolderEntry {
    std::string name;
    bool isFolder = false;
    bool isLink = false;
};
// Fills `entries` with the entries of one folder ("." and ".." are never among them),
// sorted by name; false when the folder cannot be listed. "" lists the current folder.
bool ReadFolderEntries(const std::string& folder, std::vector<FolderEntry>& entries);

// ListFolder flags.
enum ListFolderFlag : int {
    ListRecursive = 0x1,           // descend into sub-folders
    ListKeepEntries = 0x2,         // do not empty the list first
    ListRelative = 0x4,            // entries as sub-folder + name instead of base + sub-folder + name
    ListFolders = 0x8,             // include folders (their names end with a separator)
    ListNoFiles = 0x10,            // leave files out
    ListNoExtension = 0x20,        // with the filter, include files without an extension
    ListNoHidden = 0x40,           // leave out hidden entries (still descended into)
    ListOnlyHidden = 0x80,         // leave out entries that are not hidden
    ListFilterExtensions = 0x8000  // filter files by the extension list (";txt;monkey;")
};

// Lists base + subFolder into `list` and returns how many entries it added, or -1 when
// the folder cannot be listed. Entries of one folder come sorted by name. Symbolic
// links are listed (a link to a folder as a folder) but never descended into. Hidden
// means a name that starts with a dot.
int ListFolder(const std::string& base, const std::string& subFolder, std::vector<std::string>& list,
               std::string_view extensions, int flags, const PlatformRules& rules = CurrentPlatformRules());
// Lists the files of the folder that match patterns such as "*.monkey|*.txt" (reduced
// to the extension list ";monkey;txt;"; "*.*" filters nothing); -1 for an empty folder.
int FindFilesByPattern(std::string_view folder, std::vector<std::string>& list, std::string_view patterns,
                       int flags, const PlatformRules& rules = CurrentPlatformRules());
// The extension list FindFilesByPattern filters by ("" when nothing filters).
std::string PatternsToExtensionList(std::string_view patterns);

}  // namespace core
