/*
 * Exercises the editor's recent-file and recent-session lists, the per-file position store, and
 * the menu items built from the lists. Each list's slot count comes from its maker. Adding a path
 * puts it at the front and drops entries off the back. Forgetting an entry or moving a folder
 * closes the gap. Paths compare under the rules object passed to each call, so two spellings can
 * be one entry under kWindowsRules or kMacRules and two entries under kLinuxRules. Positions are
 * keyed by path the same way and restored only when the file date matches, and their tab index is
 * handed out once.
 */
#include "logic/recent_lists.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "logic/ids.h"

namespace {

using editor::RecentList;

// The stem is joined with no separator: Paths("/p/f", 3) gives "/p/f0", "/p/f1" and "/p/f2".
std::vector<std::string> Paths(const std::string& stem, int count) {
    std::vector<std::string> paths;
    for (int i = 0; i < count; ++i) paths.push_back(stem + std::to_string(i));
    return paths;
}

TEST(RecentLists, AddingMovesToTheFrontAndDropsTheOldest) {
    RecentList list = editor::MakeRecentFileList();
    // FillRecentList keeps the given order, so slot k holds "/p/fk".
    editor::FillRecentList(list, Paths("/p/f", 8));
    // Slot 5 is "/p/f5": adding it again moves it to the front, the others keep their order.
    editor::AddRecentPath(list, "/p/f5", core::kLinuxRules);
    EXPECT_EQ(list.paths, (std::vector<std::string>{"/p/f5", "/p/f0", "/p/f1", "/p/f2", "/p/f3", "/p/f4",
                                                    "/p/f6", "/p/f7"}));

    RecentList full = editor::MakeRecentFileList();
    // Twenty-one adds leave the newest, "/p/g20", in front. The assertions below imply twenty
    // slots, so "/p/g0" is the one dropped.
    for (const std::string& path : Paths("/p/g", 21)) editor::AddRecentPath(full, path, core::kLinuxRules);
    ASSERT_EQ(full.paths.size(), editor::kRecentFileSlots);
    EXPECT_EQ(full.paths.front(), "/p/g20");
    EXPECT_EQ(full.paths.back(), "/p/g1");  // the 21st path dropped the oldest

    RecentList sessions = editor::MakeRecentSessionList();
    // Seven adds into five session slots keep "/s/6" down to "/s/2".
    for (const std::string& path : Paths("/s/", 7)) editor::AddRecentPath(sessions, path, core::kLinuxRules);
    EXPECT_EQ(sessions.paths, (std::vector<std::string>{"/s/6", "/s/5", "/s/4", "/s/3", "/s/2"}));

    // Adding an empty path changes nothing, and the list stays full.
    editor::AddRecentPath(sessions, "", core::kLinuxRules);
    EXPECT_EQ(sessions.paths.size(), editor::kRecentSessionSlots);
}

TEST(RecentLists, PathsCompareByThePlatformsRules) {
    const std::vector<std::string> start = {"/a/One.txt", "/a/two.txt", "/a/three.txt"};
    RecentList linuxList = editor::MakeRecentFileList();
    editor::FillRecentList(linuxList, start);
    // Under kLinuxRules a case difference makes a separate file, so this is a new front entry and
    // "/a/two.txt" stays.
    editor::AddRecentPath(linuxList, "/a/TWO.txt", core::kLinuxRules);  // another file on Linux
    EXPECT_EQ(linuxList.paths,
              (std::vector<std::string>{"/a/TWO.txt", "/a/One.txt", "/a/two.txt", "/a/three.txt"}));
    EXPECT_FALSE(editor::ForgetRecentPath(linuxList, "/a/one.txt", core::kLinuxRules));

    RecentList windowsList = editor::MakeRecentFileList();
    editor::FillRecentList(windowsList, {"C:\\a\\One.txt", "C:\\a\\two.txt", "C:\\a\\three.txt"});
    // Under kWindowsRules, case and slash direction are ignored. The new spelling takes the front
    // and the old "C:\\a\\two.txt" entry goes.
    editor::AddRecentPath(windowsList, "c:/A/TWO.txt", core::kWindowsRules);  // the same file, new spelling
    EXPECT_EQ(windowsList.paths,
              (std::vector<std::string>{"c:/A/TWO.txt", "C:\\a\\One.txt", "C:\\a\\three.txt"}));
    // Forgetting matches under the same rules, here across a change of case.
    EXPECT_TRUE(editor::ForgetRecentPath(windowsList, "C:\\A\\ONE.TXT", core::kWindowsRules));
    EXPECT_EQ(windowsList.paths, (std::vector<std::string>{"c:/A/TWO.txt", "C:\\a\\three.txt"}));
}

TEST(RecentLists, ForgettingClosesTheGap) {
    RecentList list = editor::MakeRecentFileList();
    // Empty entries are skipped as the list is filled.
    editor::FillRecentList(list, {"/a", "", "/b", "/c"});  // an empty entry read from the settings is no slot
    EXPECT_EQ(list.paths, (std::vector<std::string>{"/a", "/b", "/c"}));
    EXPECT_TRUE(editor::ForgetRecentPath(list, "/b", core::kLinuxRules));
    EXPECT_EQ(list.paths, (std::vector<std::string>{"/a", "/c"}));
    // Forgetting a path that is not listed returns false and leaves the list as it was.
    EXPECT_FALSE(editor::ForgetRecentPath(list, "/b", core::kLinuxRules));
    editor::ClearRecentList(list);
    EXPECT_TRUE(list.paths.empty());

    RecentList sessions = editor::MakeRecentSessionList();
    // Filling also caps at the slot count: nine paths keep five.
    editor::FillRecentList(sessions, Paths("/s", 9));
    EXPECT_EQ(sessions.paths.size(), editor::kRecentSessionSlots);
}

// A renamed folder takes the entries of its files along; one that now names a file
// already listed nearer the front goes.
TEST(RecentLists, EntriesFollowARenamedFolder) {
    // "/p/src/a.monkey" becomes "/p/lib/a.monkey", which already sits in front, so that entry
    // goes. "/p/srcs/c" does not start with "/p/src/" and stays.
    RecentList list = editor::MakeRecentFileList();
    editor::FillRecentList(list, {"/p/lib/a.monkey", "/p/src/a.monkey", "/p/src/deep/b.monkey", "/p/srcs/c"});
    EXPECT_TRUE(editor::MoveRecentPaths(list, "/p/src/", "/p/lib/", core::kLinuxRules));
    EXPECT_EQ(list.paths, (std::vector<std::string>{"/p/lib/a.monkey", "/p/lib/deep/b.monkey", "/p/srcs/c"}));
    // Returns false when no entry starts with the old prefix.
    EXPECT_FALSE(editor::MoveRecentPaths(list, "/q/", "/r/", core::kLinuxRules));

    editor::FilePositionList positions;
    // Fields in order: path, file date, top line, caret, fold state and tab index.
    editor::RecordFilePosition(positions, {"/p/src/a.monkey", 10, 3, 40, "", 2}, core::kLinuxRules);
    editor::RecordFilePosition(positions, {"/p/other.monkey", 11, 1, 0, "", 0}, core::kLinuxRules);
    editor::MoveFilePositions(positions, "/p/src", "/p/lib", core::kLinuxRules);
    ASSERT_EQ(positions.entries.size(), 2u);
    EXPECT_EQ(positions.entries[0].path, "/p/lib/a.monkey");
    EXPECT_EQ(positions.entries[0].caret, 40);
    EXPECT_EQ(positions.entries[1].path, "/p/other.monkey");
    // The tab index travelled with the moved entry.
    EXPECT_EQ(editor::TakeStoredTabPosition(positions, "/p/lib/a.monkey", core::kLinuxRules), 2);
}

TEST(RecentLists, MenuItemsNumberTheSlotsAndKeepTildes) {
    RecentList list = editor::MakeRecentFileList();
    editor::FillRecentList(list, {"/home/u/~backup/a.monkey", "/b", "/c"});
    // The menu always has kRecentFilesShown items, and unused slots become disabled "--------"
    // entries.
    const auto items = editor::BuildRecentFilesMenuItems(list);
    ASSERT_EQ(items.size(), editor::kRecentFilesShown);
    // The tilde before the digit marks the access key, and tildes in the path are doubled so they
    // show literally.
    EXPECT_EQ(items[0].text, "~1) /home/u/~~backup/a.monkey");
    EXPECT_EQ(items[0].key, "File.RecentFile[0]");
    // The command IDs run from SWM_RecentFirst on item 0 to SWM_RecentLast on item 9.
    EXPECT_EQ(items[0].command, core::SWM_RecentFirst);
    EXPECT_TRUE(items[0].enabled);
    EXPECT_EQ(items[2].text, "~3) /c");
    for (std::size_t slot = 3; slot < items.size(); ++slot) {
        EXPECT_EQ(items[slot].text, "--------");
        EXPECT_FALSE(items[slot].enabled);
    }
    EXPECT_EQ(items[9].key, "File.RecentFile[9]");
    EXPECT_EQ(items[9].command, core::SWM_RecentLast);

    // Refilling replaces the contents. Of twenty paths, only the first ten get items.
    editor::FillRecentList(list, Paths("/f", 20));
    const auto full = editor::BuildRecentFilesMenuItems(list);
    EXPECT_EQ(full[8].text, "~9) /f8");
    // The tenth item puts its access mark on the 0 of "10".
    EXPECT_EQ(full[9].text, "1~0) /f9");  // access key 0 for the tenth

    RecentList sessions = editor::MakeRecentSessionList();
    editor::FillRecentList(sessions, {"/s/a.vsesh"});
    const auto sessionItems = editor::BuildRecentSessionsMenuItems(sessions);
    // The session menu has its own fixed count and command range, and its last item is disabled
    // here because only one session is listed.
    ASSERT_EQ(sessionItems.size(), editor::kRecentSessionsShown);
    EXPECT_EQ(sessionItems[0].text, "~1) /s/a.vsesh");
    EXPECT_EQ(sessionItems[0].key, "File.RecentSession[0]");
    EXPECT_EQ(sessionItems[0].command, core::SWM_SessionFirst);
    EXPECT_EQ(sessionItems[4].command, core::SWM_SessionLast);
    EXPECT_FALSE(sessionItems[4].enabled);

    EXPECT_EQ(editor::EscapeMenuTilde("~a~~b"), "~~a~~~~b");
}

// Builds an entry with no fold state and tab 0 unless they are given.
editor::FilePositionEntry Position(const std::string& path, std::int64_t date, int topLine, int caret,
                                   const std::string& folds = "", int tab = 0) {
    return editor::FilePositionEntry{path, date, topLine, caret, folds, tab};
}

TEST(FilePositions, ARecordedPositionReplacesTheOldOne) {
    editor::FilePositionList list;
    editor::RecordFilePosition(list, Position("/a.monkey", 100, 5, 40), core::kLinuxRules);
    editor::RecordFilePosition(list, Position("/b.monkey", 100, 1, 0), core::kLinuxRules);
    editor::RecordFilePosition(list, Position("/a.monkey", 200, 9, 80), core::kLinuxRules);
    // An untitled file, with an empty path, is not recorded.
    editor::RecordFilePosition(list, Position("", 200, 9, 80), core::kLinuxRules);  // untitled
    // Recording "/a.monkey" again replaced its entry instead of adding one, so entry 0 now holds
    // the date-200 record.
    ASSERT_EQ(list.entries.size(), 2u);
    EXPECT_EQ(list.entries[0].caret, 80);
    EXPECT_EQ(list.entries[0].fileDate, 200);

    editor::RecordFilePosition(list, Position("/A.monkey", 300, 2, 2), core::kLinuxRules);
    EXPECT_EQ(list.entries.size(), 3u);  // another file on Linux
    // Under kMacRules case is ignored, so this replaces the "/b.monkey" entry and keeps the new
    // spelling.
    editor::RecordFilePosition(list, Position("/B.MONKEY", 300, 2, 2), core::kMacRules);
    EXPECT_EQ(list.entries.size(), 3u);  // the same file on macOS
    EXPECT_EQ(list.entries[1].path, "/B.MONKEY");
}

TEST(FilePositions, RestoresOnlyAnUnchangedFileAndOnlyWhatTheSettingsAsk) {
    editor::FilePositionList list;
    editor::RecordFilePosition(list, Position("/a.monkey", 100, 12, 345, "3,7"), core::kLinuxRules);
    struct Case {
        std::int64_t date;
        editor::FilePositionSettings settings;
        bool folds, caret;
    } cases[] = {
        {100, {true, true, true}, true, true},
        {100, {true, false, true}, false, true},
        {100, {false, true, true}, true, false},
        {100, {true, true, false}, false, true},  // folding off: no folds to restore
        {100, {false, false, true}, false, false},
        {101, {true, true, true}, false, false},  // changed since the position was taken
    };
    for (const auto& c : cases) {
        const auto restore =
            editor::ChooseFilePositionRestore(list, "/a.monkey", c.date, c.settings, core::kLinuxRules);
        EXPECT_EQ(restore.restoreFolds, c.folds);
        EXPECT_EQ(restore.restoreCaret, c.caret);
        if (restore.restoreFolds) {
            EXPECT_EQ(restore.foldState, "3,7");
        }
        if (restore.restoreCaret) {
            EXPECT_EQ(restore.caret, 345);
            // The first visible line comes back one below the stored top line: 12 gives 11.
            EXPECT_EQ(restore.firstVisibleLine, 11);
        }
    }
    const editor::FilePositionSettings all{true, true, true};
    // The lookup uses the rules passed in, so the case-different path misses on Linux and hits on
    // Windows.
    EXPECT_FALSE(
        editor::ChooseFilePositionRestore(list, "/A.monkey", 100, all, core::kLinuxRules).restoreCaret);
    EXPECT_TRUE(
        editor::ChooseFilePositionRestore(list, "/A.monkey", 100, all, core::kWindowsRules).restoreCaret);
    EXPECT_FALSE(editor::ChooseFilePositionRestore(list, "/other", 100, all, core::kLinuxRules).restoreCaret);
}

TEST(FilePositions, TheTabIndexIsUsedOnce) {
    editor::FilePositionList list;
    editor::RecordFilePosition(list, Position("/a.monkey", 1, 1, 0, "", 3), core::kLinuxRules);
    EXPECT_EQ(editor::TakeStoredTabPosition(list, "/a.monkey", core::kLinuxRules), 3);
    // Taking the tab index clears it, so a second take, like a missing path, gives 0.
    EXPECT_EQ(editor::TakeStoredTabPosition(list, "/a.monkey", core::kLinuxRules), 0);
    EXPECT_EQ(editor::TakeStoredTabPosition(list, "/missing", core::kLinuxRules), 0);
}

TEST(FilePositions, SettingsStoreEverythingButTheTab) {
    editor::FilePositionList list;
    editor::RecordFilePosition(list, Position("/a", 7, 3, 9, "1", 2), core::kLinuxRules);
    // Stored fields map as date to modDate, caret to cursor and folds to foldAt. No tab is stored,
    // so a loaded entry's tabIndex is 0.
    const auto stored = editor::StoreFilePositions(list);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].path, "/a");
    EXPECT_EQ(stored[0].modDate, 7);
    EXPECT_EQ(stored[0].topLine, 3);
    EXPECT_EQ(stored[0].cursor, 9);
    EXPECT_EQ(stored[0].foldAt, "1");
    editor::FilePositionList loaded;
    editor::LoadFilePositions(loaded, stored);
    ASSERT_EQ(loaded.entries.size(), 1u);
    EXPECT_EQ(loaded.entries[0].caret, 9);
    EXPECT_EQ(loaded.entries[0].tabIndex, 0);
}

}  // namespace
