// File requester helpers: filter texts, the pattern chosen by a file's extension, the
// extension added to a bare name, the nearest existing folder, absolute paths and the
// source-file test.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/settings.h"
#include "core/settings_hooks.h"
#include "editor/file_requesters.h"
#include "toolkit/dialogs.h"

namespace {

constexpr const char* kOpenFilter =
    "Vostrel Files|*.monkey;*.monkey2;*.cxs;*.wx;*.gradle;*.txt;*.vsesh|Monkey Source|*.monkey;*.monkey2|"
    "Text Files|*.txt|All Files|*.*";
// Five pairs, counted from 0: Monkey, Monkey2, Wonkey, Text Files (3) and All Files (4). The
// pattern numbers in the extension cases and the index 3 expected in the requester test count in
// this order.
constexpr const char* kSaveFilter =
    "Monkey Source|*.monkey|Monkey2 Source|*.monkey2|Wonkey Source|*.wx|Text Files|*.txt|All Files|*.*";

// The expectations show the rules. An empty filter becomes one all-files pair. A name is trimmed
// and gets its patterns appended in parentheses, unless it already holds parentheses. Spaces
// around ';' in a pattern list are dropped.
TEST(FileRequesters, NormalizesFilterNamesAndPatterns) {
    EXPECT_EQ(editor::NormalizeDialogFilter(""), "All Files (*.*)|*.*");
    EXPECT_EQ(editor::NormalizeDialogFilter(" Text |*.txt"), "Text (*.txt)|*.txt");
    EXPECT_EQ(editor::NormalizeDialogFilter("Source (mine)|*.a ; *.b|All|*.*"),
              "Source (mine)|*.a;*.b|All (*.*)|*.*");
}

TEST(FileRequesters, PicksThePatternByExtension) {
    struct Case {
        const char* name;
        int defaultIndex;
        int expected;
    };
    // "X.TXT" gives 0, not 2, because pair 0 also lists *.txt. The empty name keeps its default of
    // 2. A default of -5 is never looked at once a pair matches.
    const Case cases[] = {
        {"x.monkey", 3, 0},     // the first pair listing it wins
        {"X.TXT", 0, 0},        // letter case ignored
        {"x.zip", 1, 3},        // nothing lists it: the all-files pair
        {"noextension", 2, 3},  // the whole name counts as the extension: all files
        {"", 2, 2},
        {"x.monkey", -5, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(editor::GetFilterIndexForFile(kOpenFilter, c.name, c.defaultIndex), c.expected) << c.name;
    }
    // No pair matches and there is no all-files pair, so the default comes back unchanged. Here
    // that is 4, although the filter has only one pair, so the default is not checked against the
    // pair count.
    EXPECT_EQ(editor::GetFilterIndexForFile("Text|*.txt", "x.zip", 4), 4);
}

TEST(FileRequesters, AddsTheChosenPatternsExtensionToABareName) {
    struct Case {
        const char* path;
        int pattern;
        const char* expected;
        bool appended;
    };
    // A trailing dot is reused rather than doubled: "/tmp/test." gives "/tmp/test.monkey2".
    // Pattern 9 is past the five pairs, so it leaves the path alone and reports no append.
    const Case cases[] = {
        {"/tmp/test", 1, "/tmp/test.monkey2", true},  {"/tmp/test.", 1, "/tmp/test.monkey2", true},
        {"/tmp/test", 4, "/tmp/test", false},  // all files
        {"/tmp/test.cxs", 1, "/tmp/test.cxs", false}, {"/tmp/test", 9, "/tmp/test", false},
    };
    for (const auto& c : cases) {
        // The flag starts as the opposite of the expected value, so the check proves the call
        // writes it both when it appends and when it doesn't.
        bool appended = !c.appended;
        EXPECT_EQ(editor::AddPatternExtension(c.path, kSaveFilter, c.pattern, &appended), c.expected)
            << c.path;
        EXPECT_EQ(appended, c.appended) << c.path;
    }
}

TEST(FileRequesters, FindsTheNearestExistingFolder) {
    // The process id in the folder name keeps test runs that happen at the same time from sharing
    // a folder.
    const std::string base = ::testing::TempDir() + "vostrel_fr_" + std::to_string(::getpid());
    std::filesystem::create_directories(base + "/a");
    // Missing trailing parts are climbed past until a folder exists. The result always ends with a
    // separator, even when the argument is already that folder without one.
    EXPECT_EQ(editor::FindExistingFolder(base + "/a/b/c"), base + "/a/");
    EXPECT_EQ(editor::FindExistingFolder(base + "/a"), base + "/a/");
    EXPECT_EQ(editor::FindExistingFolder(""), "");
    // Climbing from a missing top-level folder ends at the root, "/".
    EXPECT_EQ(editor::FindExistingFolder("/no-such-root-folder/x/"), "/");
    std::filesystem::remove_all(base);
}

TEST(FileRequesters, MakesPathsAbsolute) {
    EXPECT_EQ(editor::MakeAbsolutePath("", "/base"), "");
    EXPECT_EQ(editor::MakeAbsolutePath("/abs/x.monkey", "/base"), "/abs/x.monkey");
    // Single-dot segments are dropped while the relative path is joined to the base.
    EXPECT_EQ(editor::MakeAbsolutePath("sub/./x.monkey", "/base"), "/base/sub/x.monkey");
    EXPECT_EQ(editor::MakeAbsolutePath("./././x", "/base/"), "/base/x");
    // Windows rules: slashes turned, "\.\" collapsed, a base without trailing separator.
    EXPECT_EQ(editor::MakeAbsolutePath("a/.\\b.txt", "C:\\base", core::kWindowsRules), "C:\\base\\a\\b.txt");
    // A path with another drive letter is already absolute and is returned as it stands.
    EXPECT_EQ(editor::MakeAbsolutePath("D:\\x", "C:\\base", core::kWindowsRules), "D:\\x");
    // This overwrites HOME for the rest of the test process; "~" expands to whatever HOME holds.
    setenv("HOME", "/home/someone", 1);
    EXPECT_EQ(editor::MakeAbsolutePath("~/x.txt", "/base"), "/home/someone/x.txt");
}

TEST(FileRequesters, TellsSourceFilesByTheSettingsExtensions) {
    core::ResetSettings();
    core::EditableSettings().SourceExtensions = "bmx";
    core::EditableSettingsStartup().sourceExtensionSet.clear();
    EXPECT_TRUE(editor::IsSourceFile(""));
    EXPECT_TRUE(editor::IsSourceFile("/x/a.monkey"));
    EXPECT_TRUE(editor::IsSourceFile("/x/a.MONKEY2"));
    EXPECT_TRUE(editor::IsSourceFile("/x/a.bmx"));
    EXPECT_FALSE(editor::IsSourceFile("/x/a.txt"));
    EXPECT_FALSE(editor::IsSourceFile("/x/a."));
    EXPECT_FALSE(editor::IsSourceFile("/x/monkey"));
    EXPECT_FALSE(editor::IsSourceFile("/x.monkey/readme"));
}

// Scripting is turned on and both the dialog queue and the requester state are reset, so answers
// come from PushDialogAnswer and no previous choice steers the start folder.
TEST(FileRequesters, RequestersStartInTheNearestFolderAndRememberTheChoice) {
    const std::string base = ::testing::TempDir() + "vostrel_rq_" + std::to_string(::getpid());
    std::filesystem::create_directories(base + "/a");
    tk::ScriptDialogs(true);
    tk::ResetDialogScript();
    editor::ResetDialogState();
    tk::ScriptedAnswer save;
    save.kind = tk::DialogSaveFile;
    save.paths = {base + "/a/test"};
    tk::PushDialogAnswer(save);
    // Two missing folders: the requester opens in the nearest existing one, with the
    // same name suggested and the pattern of its extension (Text Files).
    EXPECT_EQ(editor::RequestSaveFile("Save", base + "/a/x/y/notes.txt", kSaveFilter, -1),
              base + "/a/test.txt");
    EXPECT_TRUE(editor::Dialogs().extensionAppended);
    EXPECT_EQ(editor::GetDialogFilterIndex(), 3);
    auto shown = tk::TakeShownDialogs();
    ASSERT_EQ(shown.size(), 1u);
    // The shown text is the nearest existing folder joined with the suggested file name. The
    // missing x/y folders are skipped.
    EXPECT_EQ(shown[0].text, base + "/a/notes.txt");

    // No start path: the folder of the file chosen last.
    tk::ScriptedAnswer open;
    open.kind = tk::DialogOpenFile;
    open.paths = {base + "/a/one.txt", base + "/a/two.txt"};
    tk::PushDialogAnswer(open);
    // With two answers, the first path is returned and the whole list is kept in chosenPaths. The
    // empty start path falls back to the folder of the last saved file.
    EXPECT_EQ(editor::RequestOpenFile("Open", "", kOpenFilter, 2, true), base + "/a/one.txt");
    EXPECT_EQ(editor::GetDialogFilterIndex(), 2);
    EXPECT_EQ(editor::Dialogs().chosenPaths, open.paths);
    shown = tk::TakeShownDialogs();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, base + "/a/");

    // Cancelled: nothing chosen.
    open.paths.clear();
    tk::PushDialogAnswer(open);
    EXPECT_EQ(editor::RequestOpenFile("Open", "", kOpenFilter, -1, true), "");
    EXPECT_TRUE(editor::Dialogs().chosenPaths.empty());
    EXPECT_EQ(tk::UnexpectedDialogCount(), 0);
    tk::ResetDialogScript();
    // Scripting is switched off again so later tests are not served from a leftover queue.
    tk::ScriptDialogs(false);
    std::filesystem::remove_all(base);
}

TEST(FileRequesters, SplitsFilterPairs) {
    // The trailing "dangling" has no pattern part, so it forms no pair and only two pairs come
    // back.
    const auto pairs = editor::SplitDialogFilter("A|*.a|B|*.b;*.c|dangling");
    ASSERT_EQ(pairs.size(), 2u);
    EXPECT_EQ(pairs[1].description, "B");
    EXPECT_EQ(pairs[1].patterns, "*.b;*.c");
}

}  // namespace
