// The explorer's listing, file classification and file operations, over file trees made
// in temporary folders (and stand-in folders for the Windows rules).
#include "logic/explorer_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "../unit/build_fixture.h"
#include "logic/ids.h"

namespace {

namespace fs = std::filesystem;
using core::kLinuxRules;
using core::kWindowsRules;
using mainwindow::ExplorerFileResult;
using testfixture::ReadText;
using testfixture::TempFolder;
using testfixture::WriteText;

// Gathers each row's text in listing order, so a whole listing can be compared with one expected
// vector.
std::vector<std::string> RowTexts(const mainwindow::ExplorerListing& listing) {
    std::vector<std::string> texts;
    for (const auto& row : listing.rows) texts.push_back(row.text);
    return texts;
}

// The error_code overload of create_directories reports failure through error instead of throwing,
// and the result is ignored. Each test checks the tree it needs afterwards, and an existing folder
// is no failure here.
void MakeFolder(const std::string& path) {
    std::error_code error;
    fs::create_directories(path, error);
}

// The move the wiring gives refuses an existing target itself; so does this stand-in,
// on a file system that tells letter case apart.
mainwindow::EntryMove MoveEntry(const std::string& from, const std::string& to) {
    // The target is checked with symlink_status, so a symbolic link at the target counts as
    // existing even when it points nowhere. exists() on a plain status would follow a dangling
    // link and report nothing there, and the rename would then put the entry in the link's place.
    std::error_code error;
    if (fs::exists(fs::symlink_status(to, error))) return mainwindow::EntryMove::TargetExists;
    // Any rename failure, such as a source that is not there, sets error and comes back as Failed.
    // Only a clean rename is Moved.
    fs::rename(from, to, error);
    return error ? mainwindow::EntryMove::Failed : mainwindow::EntryMove::Moved;
}

// The extension is the part after the last dot of the last path segment, compared ignoring case. A
// name with no dot is matched as a whole, and a dot in a parent folder never counts. For example,
// clip.tar.gz yields "gz", not "tar", so it is unknown. A name that starts with a dot, like
// .profile, is unknown too. A folder always gets the open-with-system way and the folder image,
// whatever its name.
TEST(ExplorerFiles, ClassifiesByTheFileNamesExtension) {
    // openWay and image are plain ints so the table can hold the enum values of two different
    // families.
    struct Case {
        const char* path;
        bool folder;
        int openWay;
        int image;
    } cases[] = {
        {"/src/game.monkey2", false, mainwindow::OpenInEditor, core::SWI_Code},
        {"/src/NOTES.TXT", false, mainwindow::OpenInEditor, core::SWI_Code},
        {"/src/README", false, mainwindow::OpenInEditor, core::SWI_Code},  // no "." : the whole name
        {"/src/readme.md", false, mainwindow::OpenInEditor, core::SWI_Code},
        {"/game.v2/README", false, mainwindow::OpenInEditor, core::SWI_Code},  // a dotted folder
        {"/game.v2/Makefile", false, mainwindow::OpenUnknown, core::SWI_New},
        {"/game.monkey/data", false, mainwindow::OpenUnknown, core::SWI_New},
        {"/art/Title.PNG", false, mainwindow::OpenWithSystem, core::SWI_New},
        {"/art/clip.tar", false, mainwindow::OpenWithSystem, core::SWI_New},
        {"/art/clip.tar.gz", false, mainwindow::OpenUnknown, core::SWI_New},
        {"/bin/Setup.EXE", false, mainwindow::OpenWithSystem, core::SWI_TargetGLFW},
        {"/home/me/.profile", false, mainwindow::OpenUnknown, core::SWI_New},
        {"/art.png/", true, mainwindow::OpenWithSystem, core::SWI_Open},
    };
    // The path is streamed after each failed expectation so a failure names its case.
    for (const auto& c : cases) {
        const auto found = mainwindow::ClassifyFile(c.path, c.folder, kLinuxRules);
        EXPECT_EQ(found.openWay, c.openWay) << c.path;
        EXPECT_EQ(found.image, c.image) << c.path;
    }
    // Under the Windows rules a backslash separates segments, so the name is "readme" and the dot
    // in "game.v2" is not taken as the start of an extension.
    EXPECT_EQ(mainwindow::ClassifyFile("C:\\game.v2\\readme", false, kWindowsRules).openWay,
              mainwindow::OpenInEditor);
    // Even with a forward slash after the dotted folder, the name "data" still gives no known
    // extension.
    EXPECT_EQ(mainwindow::ClassifyFile("C:\\game.v2/data", false, kWindowsRules).openWay,
              mainwindow::OpenUnknown);

    // A recognised extension gives its lower-cased form as the icon key. A Windows executable
    // gives its full path, so each program can show its own icon. A folder gives an empty key.
    EXPECT_EQ(mainwindow::GetFileIconKey("/a/b.PNG", false, kLinuxRules), "png");
    EXPECT_EQ(mainwindow::GetFileIconKey("C:\\a\\Run.Exe", false, kWindowsRules), "C:\\a\\Run.Exe");
    EXPECT_EQ(mainwindow::GetFileIconKey("/a/b/", true, kLinuxRules), "");

    // ClassifyPath decides file or folder from the disk. An existing folder named pics.png gets
    // the folder image, while a missing path is judged as a file by its name alone.
    TempFolder root;
    MakeFolder(root.path + "/pics.png");
    EXPECT_EQ(mainwindow::ClassifyPath(root.path + "/pics.png", kLinuxRules).image, core::SWI_Open);
    EXPECT_EQ(mainwindow::ClassifyPath(root.path + "/missing.png", kLinuxRules).image, core::SWI_New);
}

// A listing starts with "..", then folders, then files, each group sorted ignoring case. Entries
// that start with a dot are left out unless hidden entries are asked for.
TEST(ExplorerFiles, ListsParentFoldersThenFilesIgnoringCase) {
    TempFolder root;
    for (const char* file : {"b.txt", "A.monkey", "data", ".hidden", "B.txt"})
        WriteText(root.path + "/" + file, "x");
    for (const char* folder : {"Zeta", "alpha", ".git", "Beta"}) MakeFolder(root.path + "/" + folder);

    // The arguments are the folder to list, the previously shown folder (empty here) and whether
    // to show hidden entries. The listing gives the folder back with a trailing separator.
    auto listing = mainwindow::ListExplorerFolder(root.path, "", false, kLinuxRules);
    EXPECT_EQ(listing.folder, root.path + "/");
    EXPECT_TRUE(listing.readable);
    EXPECT_EQ(RowTexts(listing), (std::vector<std::string>{"..", "alpha", "Beta", "Zeta", "A.monkey", "B.txt",
                                                           "b.txt", "data"}));
    ASSERT_EQ(listing.rows.size(), 8u);
    // The ".." row points at the parent folder, again with a trailing separator.
    EXPECT_EQ(listing.rows[0].path, fs::path(root.path).parent_path().string() + "/");
    EXPECT_EQ(listing.rows[1].path, root.path + "/alpha/");
    EXPECT_TRUE(listing.rows[1].folder);
    EXPECT_EQ(listing.rows[1].image, core::SWI_Open);
    EXPECT_EQ(listing.rows[4].path, root.path + "/A.monkey");
    EXPECT_FALSE(listing.rows[4].folder);
    EXPECT_EQ(listing.rows[4].image, core::SWI_Code);
    // The last row is "data": a name with no extension that is not recognised gets the SWI_New
    // image.
    EXPECT_EQ(listing.rows[7].image, core::SWI_New);

    // The folder is given with a trailing slash and the previous folder without one. changed is
    // still false, so the comparison ignores that difference. With hidden entries shown, .git and
    // .hidden sort first in their groups.
    listing = mainwindow::ListExplorerFolder(root.path + "/", root.path, true, kLinuxRules);
    EXPECT_FALSE(listing.changed);
    EXPECT_EQ(RowTexts(listing), (std::vector<std::string>{"..", ".git", "alpha", "Beta", "Zeta", ".hidden",
                                                           "A.monkey", "B.txt", "b.txt", "data"}));
}

// changed compares the listed folder with the previous one, and ".." stays available even when
// there is nothing else to show.
TEST(ExplorerFiles, RootsEmptyFoldersAndFoldersThatCannotBeRead) {
    TempFolder root;
    MakeFolder(root.path + "/empty");
    auto listing = mainwindow::ListExplorerFolder(root.path + "/empty", root.path + "/", false, kLinuxRules);
    EXPECT_TRUE(listing.changed);
    EXPECT_EQ(RowTexts(listing), std::vector<std::string>{".."});

    // A folder that cannot be read is reported through readable. It still offers ".." so the user
    // can go back up.
    listing = mainwindow::ListExplorerFolder(root.path + "/missing", "", false, kLinuxRules);
    EXPECT_FALSE(listing.readable);
    EXPECT_EQ(RowTexts(listing), std::vector<std::string>{".."});

    // Linux has no drive list: the empty folder is the root, which has no "..".
    listing = mainwindow::ListExplorerFolder("", "/", false, kLinuxRules);
    // The empty folder lists the file system root, and "/" matches the previous folder, so nothing
    // changed.
    EXPECT_EQ(listing.folder, "/");
    EXPECT_FALSE(listing.changed);
    ASSERT_FALSE(listing.rows.empty());
    EXPECT_NE(listing.rows[0].text, "..");

    // Paths compare exactly on Linux.
    EXPECT_TRUE(
        mainwindow::ListExplorerFolder(root.path + "/A", root.path + "/a/", false, kLinuxRules).changed);
}

// A FolderSource replaces the disk, so the Windows rules run on any platform. probe answers for
// candidate folders and read fills in a folder's entries.
TEST(ExplorerFiles, WindowsDriveListAndDriveRoots) {
    mainwindow::FolderSource source;
    std::vector<std::string> read;
    source.probe = [](const std::string& folder, bool) {
        return folder == "C:\\" || folder == "E:\\" ? mainwindow::FolderContent::HasEntries
                                                    : mainwindow::FolderContent::Unreadable;
    };
    // read records each folder it is asked for. The entry whose third field is true, pagefile.sys,
    // is missing from the listings below, as a hidden entry.
    source.read = [&](const std::string& folder, std::vector<mainwindow::FolderItem>& items) {
        read.push_back(folder);
        items = {{"Windows", true, false}, {"pagefile.sys", false, true}, {"autoexec.bat", false, false}};
        return true;
    };
    // On Windows the empty folder is the drive list. It differs from the previous folder C:\, so
    // changed is true, and each drive row's path is the drive root itself.
    auto listing = mainwindow::ListExplorerFolder("", "C:\\", false, kWindowsRules, source);
    EXPECT_EQ(listing.folder, "");
    EXPECT_TRUE(listing.changed);
    EXPECT_EQ(RowTexts(listing), (std::vector<std::string>{"C:\\", "E:\\"}));
    EXPECT_EQ(listing.rows[1].path, "E:\\");

    // A drive root lists its folders before its files and has no ".." row.
    listing = mainwindow::ListExplorerFolder("C:\\", "", false, kWindowsRules, source);
    EXPECT_EQ(RowTexts(listing),
              (std::vector<std::string>{"Windows", "autoexec.bat"}));  // a root has no ".."
    // Under the Windows rules letter case, forward versus back slashes and a trailing separator do
    // not matter, so "c:/work" is the folder that was shown before.
    listing = mainwindow::ListExplorerFolder("c:/work", "C:\\Work\\", false, kWindowsRules, source);
    EXPECT_FALSE(listing.changed);  // the same folder by Windows' rules
    EXPECT_EQ(listing.rows[0].text, "..");
    // Row paths are built from the folder text as given: the lower-case drive letter and the
    // forward slash survive, with backslashes added as separators.
    EXPECT_EQ(listing.rows[0].path, "c:\\");
    EXPECT_EQ(listing.rows[1].path, "c:/work\\Windows\\");
    // The drive list was built from probe alone, with no call to read. The folder was read as
    // given, plus one trailing backslash.
    EXPECT_EQ(read, (std::vector<std::string>{"C:\\", "c:/work\\"}));
}

// The path bar drops the trailing separator except on a root, where dropping it would leave "" or
// a bare "C:".
TEST(ExplorerFiles, PathBarText) {
    EXPECT_EQ(mainwindow::GetExplorerPathBarText("/home/me/", kLinuxRules), "/home/me");
    EXPECT_EQ(mainwindow::GetExplorerPathBarText("/home/", kLinuxRules), "/home");
    EXPECT_EQ(mainwindow::GetExplorerPathBarText("/", kLinuxRules), "/");
    EXPECT_EQ(mainwindow::GetExplorerPathBarText("C:\\", kWindowsRules), "C:\\");
    EXPECT_EQ(mainwindow::GetExplorerPathBarText("C:\\Work\\", kWindowsRules), "C:\\Work");
    EXPECT_EQ(mainwindow::GetExplorerPathBarText("", kWindowsRules), "");
    // A doubled trailing slash is collapsed to one.
    EXPECT_EQ(mainwindow::NormalizeExplorerFolder("/home/me//", kLinuxRules), "/home/me/");
}

// IsFolderEmpty returns 1 for an empty folder and 0 when any entry exists, hidden ones included.
// It returns -1 when the folder cannot be read. ProbeFolderContent counts hidden entries only when
// asked, so a folder holding just .keep is Empty without them.
TEST(ExplorerFiles, FolderContent) {
    TempFolder root;
    MakeFolder(root.path + "/empty");
    MakeFolder(root.path + "/dotted");
    WriteText(root.path + "/dotted/.keep", "");
    EXPECT_EQ(mainwindow::IsFolderEmpty(root.path + "/empty"), 1);
    EXPECT_EQ(mainwindow::IsFolderEmpty(root.path + "/dotted"), 0);
    EXPECT_EQ(mainwindow::IsFolderEmpty(root.path + "/missing"), -1);
    EXPECT_EQ(mainwindow::ProbeFolderContent(root.path + "/dotted", false), mainwindow::FolderContent::Empty);
    EXPECT_EQ(mainwindow::ProbeFolderContent(root.path + "/dotted", true),
              mainwindow::FolderContent::HasEntries);
}

// --- File operations ---

void ExpectResult(const ExplorerFileResult& result, bool done, const std::string& key,
                  const std::string& what) {
    // what labels the failure, so a shared helper still names the case that broke.
    EXPECT_EQ(result.done, done) << what;
    EXPECT_EQ(result.messageKey, key) << what;
}

// A successful rename returns the entry's new path. A folder keeps its trailing slash and gets its
// own message key.
TEST(ExplorerFiles, RenamesFilesAndFolders) {
    TempFolder root;
    WriteText(root.path + "/old.monkey", "code");
    auto result =
        mainwindow::RenameExplorerEntry(root.path + "/old.monkey", "new.monkey", MoveEntry, kLinuxRules);
    ExpectResult(result, true, "Messages.FileRenamed", "file");
    EXPECT_EQ(result.path, root.path + "/new.monkey");
    EXPECT_EQ(ReadText(root.path + "/new.monkey"), "code");
    EXPECT_FALSE(fs::exists(root.path + "/old.monkey"));

    MakeFolder(root.path + "/src/deep");
    result = mainwindow::RenameExplorerEntry(root.path + "/src/", "source", MoveEntry, kLinuxRules);
    ExpectResult(result, true, "Messages.FolderRenamed", "folder");
    EXPECT_EQ(result.path, root.path + "/source/");
    EXPECT_TRUE(fs::is_directory(root.path + "/source/deep"));

    // Nothing to do: no answer, the same name.
    ExpectResult(mainwindow::RenameExplorerEntry(root.path + "/new.monkey", "", MoveEntry, kLinuxRules),
                 false, "", "empty");
    // An empty name or an unchanged name is no rename at all: done is false and there is no
    // message key, so nothing is shown.
    ExpectResult(
        mainwindow::RenameExplorerEntry(root.path + "/new.monkey", "new.monkey", MoveEntry, kLinuxRules),
        false, "", "unchanged");
    // A change of letter case alone is a rename on Linux.
    result = mainwindow::RenameExplorerEntry(root.path + "/new.monkey", "New.monkey", MoveEntry, kLinuxRules);
    ExpectResult(result, true, "Messages.FileRenamed", "case");
    EXPECT_TRUE(fs::exists(root.path + "/New.monkey"));

    // A missing source gets past the name checks, but the move fails, which yields FileNotRenamed.
    ExpectResult(mainwindow::RenameExplorerEntry(root.path + "/gone.txt", "here.txt", MoveEntry, kLinuxRules),
                 false, "Messages.FileNotRenamed", "missing");
}

// Each case's target already exists: a plain file, a file differing only in case (a separate file
// on Linux), an empty folder, a dangling symbolic link, and a folder renamed onto an empty folder.
// Every one is refused with NameExists, and the checks afterwards confirm no entry was touched.
TEST(ExplorerFiles, RenameNeverReplacesAnything) {
    TempFolder root;
    WriteText(root.path + "/a.txt", "first");
    WriteText(root.path + "/b.txt", "second");
    WriteText(root.path + "/A.txt", "third");  // another file on Linux
    MakeFolder(root.path + "/full/inside");
    MakeFolder(root.path + "/empty");
    // This link points nowhere, so only a check of the link itself finds that the name is taken.
    fs::create_symlink(root.path + "/nowhere", root.path + "/dangling");

    struct Case {
        std::string path;
        std::string name;
    } cases[] =
        {
            {root.path + "/a.txt", "b.txt"}, {root.path + "/a.txt", "A.txt"},
            {root.path + "/a.txt", "empty"}, {root.path + "/a.txt", "dangling"},
            {root.path + "/full/", "empty"},  // POSIX would put the folder in the empty one's place
        };
    for (const auto& c : cases) {
        const auto result = mainwindow::RenameExplorerEntry(c.path, c.name, MoveEntry, kLinuxRules);
        ExpectResult(result, false, "Messages.NameExists", c.path + " -> " + c.name);
        // The refused name is handed back in result.name, so the message can show it.
        EXPECT_EQ(result.name, c.name);
    }
    EXPECT_EQ(ReadText(root.path + "/a.txt"), "first");
    EXPECT_EQ(ReadText(root.path + "/b.txt"), "second");
    EXPECT_EQ(ReadText(root.path + "/A.txt"), "third");
    EXPECT_TRUE(fs::is_directory(root.path + "/full/inside"));
    EXPECT_TRUE(fs::is_directory(root.path + "/empty"));
    EXPECT_TRUE(fs::is_symlink(root.path + "/dangling"));
}

// Whether a name in other letters alone leads to the entry itself (a file system that
// ignores case) or to another entry only the move can tell; a name that differs
// otherwise is refused before any move.
TEST(ExplorerFiles, ANameInOtherLettersAloneIsLeftToTheMove) {
    TempFolder root;
    WriteText(root.path + "/a.txt", "first");
    WriteText(root.path + "/A.txt", "second");
    WriteText(root.path + "/b.txt", "third");
    std::vector<std::string> asked;
    // answer is changed between calls to script the move's reply.
    mainwindow::EntryMove answer = mainwindow::EntryMove::Moved;
    const auto move = [&](const std::string& from, const std::string& to) {
        asked.push_back(from + " -> " + to);
        return answer;
    };
    // A.txt exists on disk, but it differs from a.txt only in case, so no refusal happens before
    // the move. The move's Moved answer makes it a rename to the new path.
    auto result = mainwindow::RenameExplorerEntry(root.path + "/a.txt", "A.txt", move, kLinuxRules);
    ExpectResult(result, true, "Messages.FileRenamed", "the entry itself");
    EXPECT_EQ(result.path, root.path + "/A.txt");
    // With the move reporting TargetExists, the same request becomes NameExists instead of a
    // failure.
    answer = mainwindow::EntryMove::TargetExists;
    result = mainwindow::RenameExplorerEntry(root.path + "/a.txt", "A.txt", move, kLinuxRules);
    ExpectResult(result, false, "Messages.NameExists", "another entry");
    EXPECT_EQ(result.name, "A.txt");
    // Both case-only requests reached the move with the same source and target.
    EXPECT_EQ(asked, std::vector<std::string>(2, root.path + "/a.txt -> " + root.path + "/A.txt"));
    // b.txt differs by more than case and exists, so it is refused before any move, and asked
    // stays at two.
    ExpectResult(mainwindow::RenameExplorerEntry(root.path + "/a.txt", "b.txt", move, kLinuxRules), false,
                 "Messages.NameExists", "another name");
    EXPECT_EQ(asked.size(), 2u);
}

// Something takes the name after the checks and before the move: the move refuses, and
// the user hears that the name is taken rather than that the rename failed.
TEST(ExplorerFiles, ANameTakenAfterTheCheckIsStillNotReplaced) {
    TempFolder root;
    WriteText(root.path + "/a.txt", "first");
    MakeFolder(root.path + "/src");
    // The move puts a file at the target and then refuses. This mimics a name taken between the
    // checks and the move.
    const auto takenMeanwhile = [](const std::string&, const std::string& to) {
        WriteText(to, "arrived");
        return mainwindow::EntryMove::TargetExists;
    };
    // The loop covers a file and a folder. Removing "late" after each run lets the folder case
    // start with the name free again.
    for (const std::string& path : {root.path + "/a.txt", root.path + "/src/"}) {
        const auto result = mainwindow::RenameExplorerEntry(path, "late", takenMeanwhile, kLinuxRules);
        ExpectResult(result, false, "Messages.NameExists", path);
        fs::remove(root.path + "/late");
    }
    // A move that simply fails is reported as FileNotRenamed, and the source is left as it was.
    const auto failing = [](const std::string&, const std::string&) { return mainwindow::EntryMove::Failed; };
    ExpectResult(mainwindow::RenameExplorerEntry(root.path + "/a.txt", "b.txt", failing, kLinuxRules), false,
                 "Messages.FileNotRenamed", "failed move");
    EXPECT_EQ(ReadText(root.path + "/a.txt"), "first");
}

// A name holding a separator, "." or "..", or an embedded NUL is refused by all three operations
// before anything is touched.
TEST(ExplorerFiles, RefusesNamesThatAreNotNames) {
    TempFolder root;
    MakeFolder(root.path + "/sub");
    WriteText(root.path + "/a.txt", "first");
    for (const std::string& name :
         std::vector<std::string>{"../escaped.txt", "sub/a.txt", ".", "..", std::string("a\0b", 3)}) {
        ExpectResult(mainwindow::RenameExplorerEntry(root.path + "/a.txt", name, MoveEntry, kLinuxRules),
                     false, "Messages.NameNotValid", "rename " + name);
        ExpectResult(mainwindow::CreateExplorerFile(root.path + "/", name, kLinuxRules), false,
                     "Messages.NameNotValid", "file " + name);
        ExpectResult(mainwindow::CreateExplorerFolder(root.path + "/", name, kLinuxRules), false,
                     "Messages.NameNotValid", "folder " + name);
    }
    // Nothing moved or appeared: a.txt is still there, no file escaped into the parent folder, and
    // sub is still empty.
    EXPECT_TRUE(fs::exists(root.path + "/a.txt"));
    EXPECT_FALSE(fs::exists(fs::path(root.path).parent_path() / "escaped.txt"));
    EXPECT_TRUE(fs::is_empty(root.path + "/sub"));
    // A backslash is part of a name on Linux, a separator on Windows.
    EXPECT_TRUE(mainwindow::IsValidEntryName("a\\b", kLinuxRules));
    EXPECT_FALSE(mainwindow::IsValidEntryName("a\\b", kWindowsRules));
    EXPECT_FALSE(mainwindow::IsValidEntryName("a/b", kWindowsRules));
}

TEST(ExplorerFiles, NewFilesAndFolders) {
    TempFolder root;
    // A folder given without a trailing slash is still joined with "/". A new file has no message
    // key and is created empty.
    auto result = mainwindow::CreateExplorerFile(root.path, "main.monkey", kLinuxRules);
    ExpectResult(result, true, "", "new file");
    EXPECT_EQ(result.path, root.path + "/main.monkey");
    EXPECT_TRUE(result.openInEditor);
    EXPECT_EQ(fs::file_size(result.path), 0u);
    // Whether a new file opens in the editor follows its name: an image like title.png does not,
    // while "notes" with no extension does.
    EXPECT_FALSE(mainwindow::CreateExplorerFile(root.path + "/", "title.png", kLinuxRules).openInEditor);
    EXPECT_TRUE(mainwindow::CreateExplorerFile(root.path + "/", "notes", kLinuxRules).openInEditor);

    // An existing file is never emptied.
    WriteText(root.path + "/keep.txt", "precious");
    // An existing file of that name is refused with NameExists rather than overwritten.
    result = mainwindow::CreateExplorerFile(root.path + "/", "keep.txt", kLinuxRules);
    ExpectResult(result, false, "Messages.NameExists", "existing file");
    EXPECT_EQ(result.name, "keep.txt");
    EXPECT_EQ(ReadText(root.path + "/keep.txt"), "precious");

    // A new folder's path ends with a separator, like folder paths in listings.
    result = mainwindow::CreateExplorerFolder(root.path, "assets", kLinuxRules);
    ExpectResult(result, true, "", "new folder");
    EXPECT_EQ(result.path, root.path + "/assets/");
    EXPECT_TRUE(fs::is_directory(root.path + "/assets"));
    // A folder name is refused when that name is already taken, whether by a folder or by a file.
    ExpectResult(mainwindow::CreateExplorerFolder(root.path, "assets", kLinuxRules), false,
                 "Messages.NameExists", "existing folder");
    ExpectResult(mainwindow::CreateExplorerFolder(root.path, "keep.txt", kLinuxRules), false,
                 "Messages.NameExists", "folder over a file");

    // When the parent folder is missing, creation fails with the NotCreated key for a file or a
    // folder.
    ExpectResult(mainwindow::CreateExplorerFile(root.path + "/missing/", "a.txt", kLinuxRules), false,
                 "Messages.FileNotCreated", "file in a missing folder");
    ExpectResult(mainwindow::CreateExplorerFolder(root.path + "/missing/", "a", kLinuxRules), false,
                 "Messages.FolderNotCreated", "folder in a missing folder");
    // Nothing for the drive list or no answer.
    ExpectResult(mainwindow::CreateExplorerFile("", "a.txt", kLinuxRules), false, "", "drive list");
    // Both the drive list (an empty folder) and an empty name give a result that is not done and
    // has no message.
    ExpectResult(mainwindow::CreateExplorerFolder(root.path, "", kLinuxRules), false, "", "no name");
}

}  // namespace
