// The projects panel's model: project folders, expanded folders and their settings text
// form, and the lazily listed entries over file trees made in temporary folders.
#include "mainwindow/project_folders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "build_fixture.h"
#include "core/ids.h"

namespace {

namespace fs = std::filesystem;
using core::kLinuxRules;
using core::kMacRules;
using core::kWindowsRules;
using mainwindow::ProjectsEntry;
using testfixture::TempFolder;
using testfixture::WriteText;

// "level flags text" per entry, paths shown below `base`.
std::vector<std::string> Describe(const std::vector<ProjectsEntry>& entries, const std::string& base) {
    std::vector<std::string> out;
    for (const auto& entry : entries) {
        std::string text = entry.text;
        // A path starting with base is shown with "~" in its place, so expectations do not depend
        // on the temporary folder. An empty base leaves texts unchanged.
        if (!base.empty() && text.rfind(base, 0) == 0) text = "~" + text.substr(base.size());
        // Flags are written in a fixed order, each followed by a blank, so a placeholder with
        // empty text reads "1 placeholder ".
        std::string flags;
        if (entry.flags & mainwindow::ProjectsAddRow) flags += "add ";
        if (entry.flags & mainwindow::ProjectsRoot) flags += "root ";
        if (entry.flags & mainwindow::ProjectsPlaceholder) flags += "placeholder ";
        if (entry.flags & mainwindow::ProjectsExpanded) flags += "expanded ";
        if (entry.flags & mainwindow::ProjectsFile) flags += "file ";
        if (entry.flags & mainwindow::ProjectsFolder) flags += "folder ";
        out.push_back(std::to_string(entry.level) + " " + flags + text);
    }
    return out;
}

// root/ : src/ (main.monkey, Util.monkey, .cache/), docs/ (empty), .git/, README, b.txt
std::string MakeProject(const std::string& base) {
    // The root ends in "/" like the stored project folders, and WriteText makes the parent folders
    // of each file it writes.
    const std::string root = base + "/game/";
    WriteText(root + "src/main.monkey", "");
    WriteText(root + "src/Util.monkey", "");
    WriteText(root + "src/.cache/x", "");
    WriteText(root + ".git/HEAD", "");
    WriteText(root + "README", "");
    WriteText(root + "b.txt", "");
    // docs holds no file, so it is made separately; the error_code overload keeps a failure from
    // throwing.
    std::error_code error;
    fs::create_directories(root + "docs", error);
    return root;
}

TEST(ProjectFolders, AddsEachFolderOnceByThePlatformsRules) {
    std::vector<std::string> folders;
    // AddProjectFolder returns true only when the folder was added. Stored folders end in the
    // separator, and a trailing or doubled "/" names the same folder.
    EXPECT_TRUE(mainwindow::AddProjectFolder(folders, "/home/me/game", kLinuxRules));
    EXPECT_FALSE(mainwindow::AddProjectFolder(folders, "/home/me/game/", kLinuxRules));
    EXPECT_FALSE(mainwindow::AddProjectFolder(folders, "/home/me//game", kLinuxRules));
    EXPECT_TRUE(mainwindow::AddProjectFolder(folders, "/home/me/Game", kLinuxRules));  // another folder here
    // Empty text is refused.
    EXPECT_FALSE(mainwindow::AddProjectFolder(folders, "", kLinuxRules));
    EXPECT_EQ(folders, (std::vector<std::string>{"/home/me/game/", "/home/me/Game/"}));

    std::vector<std::string> windows;
    // Windows rules ignore case and treat "/" and "\" alike, and the first spelling is kept with a
    // "\" added.
    EXPECT_TRUE(mainwindow::AddProjectFolder(windows, "C:\\Work\\Game", kWindowsRules));
    EXPECT_FALSE(mainwindow::AddProjectFolder(windows, "c:/work/game/", kWindowsRules));
    EXPECT_EQ(windows, std::vector<std::string>{"C:\\Work\\Game\\"});
    std::vector<std::string> mac;
    // Mac rules ignore case too.
    EXPECT_TRUE(mainwindow::AddProjectFolder(mac, "/Users/me/Game", kMacRules));
    EXPECT_FALSE(mainwindow::AddProjectFolder(mac, "/users/me/game/", kMacRules));
}

TEST(ProjectFolders, ExpandedFoldersRoundTripThroughTheirSettingsText) {
    mainwindow::ExpandedFolders expanded;
    // Each key pairs a project root with one of its folders and is written as "root|folder".
    mainwindow::SetFolderExpanded(expanded, "/p/", "/p/", true, kLinuxRules);
    mainwindow::SetFolderExpanded(expanded, "/p/", "/p/src/", true, kLinuxRules);
    mainwindow::SetFolderExpanded(expanded, "/p/", "/p/a|b/", true,
                                  kLinuxRules);  // "|" is a name character here
    // A folder given without the final "/" is the same as with it, so these two calls make one key
    // and four texts are written.
    mainwindow::SetFolderExpanded(expanded, "/q/", "/q/src", true, kLinuxRules);
    mainwindow::SetFolderExpanded(expanded, "/q/", "/q/src/", true, kLinuxRules);  // the same folder

    const std::vector<std::string> texts = mainwindow::WriteExpandedFolders(expanded);
    EXPECT_EQ(texts.size(), 4u);
    for (const std::string& text : texts) EXPECT_NE(text.find('|'), std::string::npos) << text;
    // Reading back gives the same keys, and writing them again gives the same texts.
    const auto read = mainwindow::ReadExpandedFolders(texts, kLinuxRules);
    EXPECT_EQ(read.keys, expanded.keys);
    EXPECT_EQ(mainwindow::WriteExpandedFolders(read), texts);

    // Lookups accept root and folder without the final "/". Under Linux rules "/P/" is another
    // root, so it is not found.
    EXPECT_TRUE(mainwindow::IsFolderExpanded(read, "/p", "/p/a|b", kLinuxRules));
    EXPECT_TRUE(mainwindow::IsFolderExpanded(read, "/q/", "/q/src/", kLinuxRules));
    EXPECT_FALSE(mainwindow::IsFolderExpanded(read, "/P/", "/P/src/", kLinuxRules));
    std::string root, folder;
    // The root comes out as "/p/" although the folder part also holds "|", and a text without any
    // "|" does not split.
    ASSERT_TRUE(mainwindow::SplitExpandedFolderKey("/p/|/p/a|b/", root, folder));
    EXPECT_EQ(root, "/p/");
    EXPECT_EQ(folder, "/p/a|b/");
    EXPECT_FALSE(mainwindow::SplitExpandedFolderKey("/p/src/", root, folder));

    // Texts that are not keys are dropped; Windows keys match in any case and form.
    const auto windows = mainwindow::ReadExpandedFolders(
        {"C:\\P\\|C:\\P\\Src\\", "c:\\p\\|c:/p/src", "no separator", "|"}, kWindowsRules);
    // The first two texts name one key under Windows rules and the first spelling is kept, while
    // "no separator" and a lone "|" are dropped.
    EXPECT_EQ(windows.keys.size(), 1u);
    EXPECT_EQ(mainwindow::WriteExpandedFolders(windows), std::vector<std::string>{"C:\\P\\|C:\\P\\Src\\"});

    // Setting false removes the key, and "/p/src" matches the stored "/p/src/".
    mainwindow::SetFolderExpanded(expanded, "/p/", "/p/src", false, kLinuxRules);
    EXPECT_FALSE(mainwindow::IsFolderExpanded(expanded, "/p/", "/p/src/", kLinuxRules));
}

TEST(ProjectFolders, RemovingAProjectForgetsItsExpandedFolders) {
    std::vector<std::string> folders = {"C:\\A\\", "C:\\B\\"};
    auto expanded = mainwindow::ReadExpandedFolders(
        {"C:\\A\\|C:\\A\\", "c:\\a\\|c:\\a\\x\\", "C:\\B\\|C:\\B\\", "C:\\AB\\|C:\\AB\\"}, kWindowsRules);
    // A folder that is not in the list returns false and changes nothing.
    EXPECT_FALSE(mainwindow::RemoveProjectFolder(folders, expanded, "C:\\C", kWindowsRules));
    EXPECT_TRUE(mainwindow::RemoveProjectFolder(folders, expanded, "c:\\a", kWindowsRules));
    EXPECT_EQ(folders, std::vector<std::string>{"C:\\B\\"});
    EXPECT_EQ(mainwindow::WriteExpandedFolders(expanded),
              (std::vector<std::string>{"C:\\AB\\|C:\\AB\\", "C:\\B\\|C:\\B\\"}));

    std::vector<std::string> linux = {"/p/"};
    auto linuxExpanded = mainwindow::ReadExpandedFolders({"/p/|/p/", "/P/|/P/"}, kLinuxRules);
    // Case counts under Linux rules: "/P/" is not in the list, so nothing is removed, and removing
    // "/p" afterwards leaves "/P/|/P/" in place.
    EXPECT_FALSE(mainwindow::RemoveProjectFolder(linux, linuxExpanded, "/P/", kLinuxRules));
    EXPECT_TRUE(mainwindow::RemoveProjectFolder(linux, linuxExpanded, "/p", kLinuxRules));
    EXPECT_EQ(mainwindow::WriteExpandedFolders(linuxExpanded), std::vector<std::string>{"/P/|/P/"});
}

TEST(ProjectFolders, ListsLazilyWithPlaceholders) {
    TempFolder base;
    const std::string root = MakeProject(base.path);
    // deleted/ is never created, so that root cannot be listed.
    const std::string deleted = base.path + "/deleted/";
    const std::vector<std::string> folders = {root, deleted};
    mainwindow::ProjectsListOptions options;
    options.addRowText = "Add Project Folder...";

    mainwindow::ExpandedFolders expanded;
    // With nothing expanded, each root is one row, and a root with content gets a single
    // placeholder child one level down instead of its entries. The add row comes last with
    // addRowText.
    auto entries = mainwindow::ListProjects(folders, expanded, options, kLinuxRules);
    EXPECT_EQ(Describe(entries, base.path), (std::vector<std::string>{
                                                "0 root folder ~/game/",
                                                "1 placeholder ",
                                                "0 root folder ~/deleted/",  // stays, without children
                                                "0 add Add Project Folder...",
                                            }));

    mainwindow::SetFolderExpanded(expanded, root, root, true, kLinuxRules);
    // With the root expanded, its folders come before its files, each group ordered ignoring case:
    // b.txt comes before README, though "R" sorts before "b" in ASCII. Hidden entries are left
    // out, and docs, being empty, gets no placeholder.
    entries = mainwindow::ListProjects(folders, expanded, options, kLinuxRules);
    EXPECT_EQ(Describe(entries, base.path), (std::vector<std::string>{
                                                "0 root expanded folder ~/game/",
                                                "1 folder ~/game/docs/",  // empty: nothing to expand
                                                "1 folder ~/game/src/",
                                                "2 placeholder ",
                                                "1 file ~/game/b.txt",
                                                "1 file ~/game/README",
                                                "0 root folder ~/deleted/",
                                                "0 add Add Project Folder...",
                                            }));

    // A folder expanded now, with hidden entries shown and no add row.
    mainwindow::SetFolderExpanded(expanded, root, root + "src/", true, kLinuxRules);
    // showHidden brings in .git and .cache, each with its placeholder, and showAddRow set to false
    // drops the last row.
    options.showHidden = true;
    options.showAddRow = false;
    entries = mainwindow::ListProjects({root}, expanded, options, kLinuxRules);
    EXPECT_EQ(Describe(entries, base.path), (std::vector<std::string>{
                                                "0 root expanded folder ~/game/",
                                                "1 folder ~/game/.git/",
                                                "2 placeholder ",
                                                "1 folder ~/game/docs/",
                                                "1 expanded folder ~/game/src/",
                                                "2 folder ~/game/src/.cache/",
                                                "3 placeholder ",
                                                "2 file ~/game/src/main.monkey",
                                                "2 file ~/game/src/Util.monkey",
                                                "1 file ~/game/b.txt",
                                                "1 file ~/game/README",
                                            }));
}

TEST(ProjectFolders, FoldersThatCannotBeReadLeaveTheTree) {
    // The source replaces file-system access: read lists a folder and returns false when it
    // cannot, and probe tells what a folder holds.
    mainwindow::FolderSource source;
    source.read = [](const std::string& folder, std::vector<mainwindow::FolderItem>& items) {
        if (folder != "/p/") return false;
        items = {{"locked", true, false}, {"closed", true, false}, {"open", true, false}};
        return true;
    };
    source.probe = [](const std::string& folder, bool) {
        // closed is dropped because probe calls it Unreadable. locked is expanded, but read fails
        // for it, so it is dropped too. open gets a placeholder.
        if (folder == "/p/closed/") return mainwindow::FolderContent::Unreadable;
        return mainwindow::FolderContent::HasEntries;
    };
    mainwindow::ExpandedFolders expanded =
        mainwindow::ReadExpandedFolders({"/p/|/p/", "/p/|/p/locked/", "/q/|/q/"}, kLinuxRules);
    mainwindow::ProjectsListOptions options;
    options.showAddRow = false;
    // /q/ is marked expanded but cannot be read, so it stays as a plain, unexpanded root; "/q" is
    // listed as "/q/".
    const auto entries = mainwindow::ListProjects({"/p/", "/q"}, expanded, options, kLinuxRules, source);
    EXPECT_EQ(Describe(entries, ""), (std::vector<std::string>{
                                         "0 root expanded folder /p/", "1 folder /p/open/", "2 placeholder ",
                                         "0 root folder /q/",  // a root stays though it cannot be read
                                     }));
}

TEST(ProjectFolders, RowsOfTheEntries) {
    // Row text is the last path part, or "/" for the file-system root, and the tooltip is the full
    // path only for roots. Folders use SWI_Open, .monkey files SWI_Code, other files SWI_New and
    // the add row SWI_Add, while a placeholder shows kPlaceholderRowText with image -1. Only an
    // entry flagged ProjectsExpanded is not collapsed.
    struct Case {
        ProjectsEntry entry;
        std::string text;
        std::string tooltip;
        int image;
        bool collapsed;
    } cases[] = {
        {{"/home/me/game/", 0,
          mainwindow::ProjectsRoot | mainwindow::ProjectsFolder | mainwindow::ProjectsExpanded},
         "game",
         "/home/me/game/",
         core::SWI_Open,
         false},
        {{"/", 0, mainwindow::ProjectsRoot | mainwindow::ProjectsFolder}, "/", "/", core::SWI_Open, true},
        {{"/home/me/game/src/", 1, mainwindow::ProjectsFolder}, "src", "", core::SWI_Open, true},
        {{"/home/me/game/src/main.monkey", 2, mainwindow::ProjectsFile},
         "main.monkey",
         "",
         core::SWI_Code,
         true},
        {{"/home/me/game/logo.png", 1, mainwindow::ProjectsFile}, "logo.png", "", core::SWI_New, true},
        {{"", 2, mainwindow::ProjectsPlaceholder}, mainwindow::kPlaceholderRowText, "", -1, true},
        {{"Add Project Folder...", 0, mainwindow::ProjectsAddRow},
         "Add Project Folder...",
         "",
         core::SWI_Add,
         true},
    };
    for (const auto& c : cases) {
        const auto row = mainwindow::MakeProjectsRow(c.entry, kLinuxRules);
        EXPECT_EQ(row.text, c.text) << c.entry.text;
        EXPECT_EQ(row.tooltip, c.tooltip) << c.entry.text;
        EXPECT_EQ(row.image, c.image) << c.entry.text;
        // The level is copied from the entry.
        EXPECT_EQ(row.level, c.entry.level) << c.entry.text;
        EXPECT_EQ(row.collapsed, c.collapsed) << c.entry.text;
    }
}

// Expanding a row in the list, refreshing, collapsing, and keeping the state through the
// settings text as a restart would.
TEST(ProjectFolders, ExpandedStateFollowsTheRows) {
    TempFolder base;
    const std::string root = MakeProject(base.path);
    mainwindow::ProjectsListOptions options;
    options.showAddRow = false;
    mainwindow::ExpandedFolders expanded;
    auto entries = mainwindow::ListProjects({root}, expanded, options, kLinuxRules);
    // The root and its placeholder.
    ASSERT_EQ(entries.size(), 2u);
    // A refresh is needed only when expanding a row whose children are still a placeholder: the
    // root when expanding, not when collapsing, and never the placeholder row itself.
    EXPECT_TRUE(mainwindow::ExpansionNeedsRefresh(entries, 0, true));
    EXPECT_FALSE(mainwindow::ExpansionNeedsRefresh(entries, 0, false));
    EXPECT_FALSE(mainwindow::ExpansionNeedsRefresh(entries, 1, true));

    // The user expands the root: its state is taken from the list, then the refresh reads it.
    mainwindow::RememberExpandedFolders(
        entries, [](std::size_t row) { return row == 0; }, expanded, kLinuxRules);
    // RememberExpandedFolders took each row's open state from the callable, so the root is
    // expanded in this listing.
    entries = mainwindow::ListProjects({root}, expanded, options, kLinuxRules);
    // Six rows: the root, docs, src, src's placeholder, b.txt and README.
    ASSERT_EQ(entries.size(), 6u);
    EXPECT_EQ(entries[2].text, root + "src/");
    EXPECT_TRUE(mainwindow::ExpansionNeedsRefresh(entries, 2, true));
    EXPECT_FALSE(mainwindow::ExpansionNeedsRefresh(entries, 1, true));  // docs is empty

    // Then src; a restart reads the state back from the settings text.
    mainwindow::RememberExpandedFolders(
        entries, [](std::size_t row) { return row == 0 || row == 2; }, expanded, kLinuxRules);
    // After the texts are written and read back, src lists its two files instead of a placeholder,
    // and .cache stays hidden.
    const auto restarted =
        mainwindow::ReadExpandedFolders(mainwindow::WriteExpandedFolders(expanded), kLinuxRules);
    entries = mainwindow::ListProjects({root}, restarted, options, kLinuxRules);
    EXPECT_EQ(Describe(entries, base.path), (std::vector<std::string>{
                                                "0 root expanded folder ~/game/",
                                                "1 folder ~/game/docs/",
                                                "1 expanded folder ~/game/src/",
                                                "2 file ~/game/src/main.monkey",
                                                "2 file ~/game/src/Util.monkey",
                                                "1 file ~/game/b.txt",
                                                "1 file ~/game/README",
                                            }));

    // Collapsing the root keeps src's state for when it opens again.
    mainwindow::RememberExpandedFolders(
        entries, [](std::size_t row) { return row == 2; }, expanded, kLinuxRules);
    // Only row 2, src, was reported open, so the root's key is removed and src's key is kept.
    EXPECT_FALSE(mainwindow::IsFolderExpanded(expanded, root, root, kLinuxRules));
    EXPECT_TRUE(mainwindow::IsFolderExpanded(expanded, root, root + "src/", kLinuxRules));
    entries = mainwindow::ListProjects({root}, expanded, options, kLinuxRules);
    // A collapsed root lists only a placeholder, whatever is expanded under it.
    EXPECT_EQ(Describe(entries, base.path),
              (std::vector<std::string>{"0 root folder ~/game/", "1 placeholder "}));
}

}  // namespace
