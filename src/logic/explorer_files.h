// The explorer panel's files: the folder it shows (ExplorerFolder), the rows of that
// folder, how a file is classified (open in the editor or with the system, and its
// built-in image), and the file operations of its context menu (rename, new file, new
// folder). The projects panel lists and classifies through the same procedures.
//
// Folders are read with std::filesystem (through a reader the tests may replace); no
// window is touched here.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "logic/platform_rules.h"

namespace mainwindow {

// --- Classification ---

// How a file opens (ClassifyFile mode 0).
enum FileOpenWay : int { OpenUnknown = -1, OpenWithSystem = 0, OpenInEditor = 1 };

struct FileClass {
    int openWay = OpenUnknown;
    int image = 0;  // the built-in image (mode 1): SWI_Open, SWI_Code, SWI_New or SWI_TargetGLFW
};

// By the file name's extension (the text after its last "."; a name without a "." counts
// as a whole, so "README" is a "readme"), in any letter case. A folder opens with the
// system and shows SWI_Open.
FileClass ClassifyFile(std::string_view path, bool isFolder,
                       const core::PlatformRules& rules = core::CurrentPlatformRules());
// The same, asking the disk whether the path is a folder.
FileClass ClassifyPath(const std::string& path,
                       const core::PlatformRules& rules = core::CurrentPlatformRules());
// The key of the system icon cache (mode 2): "" for a folder (every folder shares one
// icon), the full path of an ".exe", else the lower-case extension as ClassifyFile
// takes it.
std::string GetFileIconKey(std::string_view path, bool isFolder,
                           const core::PlatformRules& rules = core::CurrentPlatformRules());

// --- Reading folders ---

struct FolderItem {
    std::string name;
    bool folder = false;  // a folder, or a link to one
    bool hidden = false;
};
// Reads the entries of a folder ("." and ".." left out) in no particular order; false
// when the folder cannot be listed.
using FolderReader = std::function<bool(const std::string& folder, std::vector<FolderItem>& items)>;
bool ReadFolderItems(const std::string& folder, std::vector<FolderItem>& items);

enum class FolderContent { Unreadable, Empty, HasEntries };
// Whether a folder has an entry (a hidden one counts only with `countHidden`); stops at
// the first one.
using FolderProbe = std::function<FolderContent(const std::string& folder, bool countHidden)>;
FolderContent ProbeFolderContent(const std::string& folder, bool countHidden);
// 1 when the folder has no entry, 0 when it has one, -1 when it cannot be listed.
int IsFolderEmpty(const std::string& folder);

// The disk, or a stand-in.
struct FolderSource {
    FolderReader read = ReadFolderItems;
    FolderProbe probe = ProbeFolderContent;
};

// Folders first, then files; each group by name ignoring case (names equal that way in
// byte order). Hidden entries are dropped unless `showHidden`.
void SortFolderItems(std::vector<FolderItem>& items, bool showHidden);

// --- The explorer folder and its rows ---

// The folder the explorer shows: a non-empty folder with one trailing separator; "" (the
// drive list) only where there are drive letters, elsewhere the root "/".
std::string NormalizeExplorerFolder(std::string_view folder,
                                    const core::PlatformRules& rules = core::CurrentPlatformRules());
// The path bar's text: "" for the drive list (the wiring shows "Sidebar.MyComputer"),
// else the folder without its trailing separator unless that is its only one (a root).
std::string GetExplorerPathBarText(std::string_view folder,
                                   const core::PlatformRules& rules = core::CurrentPlatformRules());

inline constexpr const char* kParentRowText = "..";

struct ExplorerRow {
    std::string text;  // the name; ".." for the parent
    std::string path;  // folders (and "..") with a trailing separator
    bool folder = false;
    int image = 0;  // the built-in image; the wiring may show the system icon instead
};

struct ExplorerListing {
    std::string folder;    // the new ExplorerFolder
    bool changed = false;  // it differs from the folder shown before (scroll to the top)
    bool readable = true;  // false: only ".." (when there is a parent) is listed
    std::vector<ExplorerRow> rows;
};

// FillExplorer's listing: ".." first when the folder has a parent, then the sub-folders,
// then the files. The drive list (Windows) lists the drive roots that can be read.
ExplorerListing ListExplorerFolder(std::string_view folder, std::string_view shownBefore, bool showHidden,
                                   const core::PlatformRules& rules = core::CurrentPlatformRules(),
                                   const FolderSource& source = {});

// --- File operations of the context menu ---

// The outcome of rename, new file and new folder. A message key with `done` is an
// information ("Messages.FileRenamed"), without it a warning; no key: nothing to say.
struct ExplorerFileResult {
    bool done = false;
    std::string messageKey;
    std::string name;           // the {NAME} of the message
    std::string path;           // the new path (a folder with a trailing separator)
    bool openInEditor = false;  // new file: its type opens in the editor
};

// A name the user typed for a file or folder: not "." or "..", no folder separator and
// no NUL byte.
bool IsValidEntryName(std::string_view name, const core::PlatformRules& rules = core::CurrentPlatformRules());

// How a rename went: done, refused because something has the new name, failed.
enum class EntryMove { Moved, TargetExists, Failed };
// Renames from -> to and never replaces what is at `to`, even when it appears after the
// checks made here (the system's no-replace rename, given by the wiring). It alone tells
// whether a name in other letters leads to the entry itself (a file system that ignores
// letter case: the entry is renamed) or to another entry (refused).
using EntryMover = std::function<EntryMove(const std::string& from, const std::string& to)>;

// Renames the file or folder (a folder path may end with a separator) to the name in the
// same folder. Nothing happens for an empty or unchanged name. An existing entry is never
// replaced ("Messages.NameExists"), whatever it is: a link to the renamed entry, what the
// renamed link points to, another hard link of its file; a change of letter case alone
// is a rename where the file system ignores case.
ExplorerFileResult RenameExplorerEntry(const std::string& path, std::string_view newName,
                                       const EntryMover& move,
                                       const core::PlatformRules& rules = core::CurrentPlatformRules());
// Creates the empty file folder + name; an existing file is never emptied.
ExplorerFileResult CreateExplorerFile(const std::string& folder, std::string_view name,
                                      const core::PlatformRules& rules = core::CurrentPlatformRules());
// Creates the folder folder + name.
ExplorerFileResult CreateExplorerFolder(const std::string& folder, std::string_view name,
                                        const core::PlatformRules& rules = core::CurrentPlatformRules());

}  // namespace mainwindow
