/*
 * Tests the path helpers in two groups. Pure text functions are checked case by case under the
 * Windows, Mac and Linux rule sets; each case carries a pointer to its rules, and RulesName labels
 * any failure with them. Functions that touch the disk run inside the PathsOnDisk fixture, which
 * makes a fresh temporary folder in SetUp and removes it in TearDown. ListFolderTest builds on
 * that fixture with a fixed tree of files, hidden entries, a link to a file and a link that loops
 * back to the top, and the listing and pattern tests run against it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "logic/paths.h"

namespace {

namespace fs = std::filesystem;
using core::kLinuxRules;
using core::kMacRules;
using core::kWindowsRules;

struct TextCase {
    const core::PlatformRules* rules;
    std::string path;
    std::string expected;
};

// Any rules object other than the Windows or Mac one is labelled linux.
std::string RulesName(const core::PlatformRules* rules) {
    return rules == &kWindowsRules ? "windows" : rules == &kMacRules ? "mac" : "linux";
}

// On Windows a drive letter with a colon counts as absolute even without a separator, and so do
// two leading separators of either kind, while a single leading backslash does not. Mac and Linux
// accept only a leading slash.
TEST(Paths, TellsAbsolutePathsByPlatform) {
    struct Case {
        const core::PlatformRules* rules;
        std::string path;
        bool absolute;
    } cases[] = {
        {&kWindowsRules, "C:\\a", true},
        {&kWindowsRules, "c:", true},
        {&kWindowsRules, "\\\\srv\\x", true},
        {&kWindowsRules, "//srv/x", true},
        {&kWindowsRules, "\\a", false},
        {&kWindowsRules, "a\\b", false},
        {&kWindowsRules, "C", false},
        {&kWindowsRules, "", false},
        {&kMacRules, "/a", true},
        {&kMacRules, "C:\\a", false},
        {&kLinuxRules, "/", true},
        {&kLinuxRules, "a/b", false},
        {&kLinuxRules, "", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(core::IsAbsolutePath(c.path, *c.rules), c.absolute) << RulesName(c.rules) << " " << c.path;
    }
}

// A run of trailing separators becomes a single platform separator, and an empty path stays empty.
// Windows counts forward slashes as separators, so "C:/a//" keeps its inner slash but ends in a
// backslash, while Linux treats a backslash as part of a name.
TEST(Paths, EnsuresExactlyOneTrailingSeparator) {
    const TextCase cases[] = {
        {&kWindowsRules, "", ""},
        {&kWindowsRules, "C:\\a", "C:\\a\\"},
        {&kWindowsRules, "C:\\a\\\\\\", "C:\\a\\"},
        {&kWindowsRules, "C:/a//", "C:/a\\"},
        {&kWindowsRules, "\\", "\\"},
        {&kLinuxRules, "/a", "/a/"},
        {&kLinuxRules, "/a///", "/a/"},
        {&kLinuxRules, "/", "/"},
        {&kLinuxRules, "a\\", "a\\/"},  // a backslash is part of a name here
        {&kMacRules, "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(core::EnsureTrailingBackslash(c.path, *c.rules), c.expected)
            << RulesName(c.rules) << " " << c.path;
    }
}

// A trailing separator on the input is ignored, and the parent always ends in the platform
// separator. A root, a bare name or an empty path gives an empty string, and a network share root
// stays whole.
TEST(Paths, FindsParentFolders) {
    const TextCase cases[] = {
        {&kWindowsRules, "C:/a/b", "C:\\a\\"},
        {&kWindowsRules, "C:\\a\\b\\", "C:\\a\\"},
        {&kWindowsRules, "C:\\a", "C:\\"},
        {&kWindowsRules, "C:\\", ""},
        {&kWindowsRules, "\\\\srv\\share\\f.txt", "\\\\srv\\share\\"},
        {&kWindowsRules, "\\\\\\", ""},
        {&kWindowsRules, "", ""},
        {&kWindowsRules, "name", ""},
        {&kLinuxRules, "/a/b/", "/a/"},
        {&kLinuxRules, "/a", "/"},
        {&kLinuxRules, "/", ""},
        {&kLinuxRules, "a\\b", ""},
        {&kMacRules, "/Users/x/file.monkey", "/Users/x/"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(core::GetParentFolder(c.path, *c.rules), c.expected) << RulesName(c.rules) << " " << c.path;
    }
}

// A trailing separator is skipped, and a root comes back unchanged; a lone drive is given its
// backslash. Without a drive rule the colon is just part of a name.
TEST(Paths, TakesLastPathPartsAndNames) {
    const TextCase lastParts[] = {
        {&kWindowsRules, "C:\\a\\b\\", "b"},
        {&kWindowsRules, "C:\\a\\file.txt", "file.txt"},
        {&kWindowsRules, "C:/a/b", "b"},
        {&kWindowsRules, "C:\\", "C:\\"},
        {&kWindowsRules, "C:", "C:\\"},
        {&kWindowsRules, "\\\\", "\\\\"},
        {&kWindowsRules, "", ""},
        {&kLinuxRules, "/a/b/", "b"},
        {&kLinuxRules, "/", "/"},
        {&kMacRules, "/Volumes/C:", "C:"},  // no drive rule outside Windows
    };
    for (const auto& c : lastParts) {
        EXPECT_EQ(core::GetLastPathPart(c.path, *c.rules), c.expected) << RulesName(c.rules) << " " << c.path;
    }
    // The name ends at the last dot of the last part, so dots in folders do not count; a name that
    // starts with a dot leaves an empty name.
    const TextCase names[] = {
        {&kWindowsRules, "C:\\x\\a.b.c", "a"}, {&kWindowsRules, "C:\\x.d\\name", "name"},
        {&kLinuxRules, "/x/.profile", ""},     {&kLinuxRules, "/x/a.monkey", "a"},
        {&kLinuxRules, "a\\b.c", "a\\b"},
    };
    for (const auto& c : names) {
        EXPECT_EQ(core::GetNameWithoutExtension(c.path, *c.rules), c.expected)
            << RulesName(c.rules) << " " << c.path;
    }
    // The extension keeps its case and is taken after the last dot only, so a dot file's whole
    // name after the dot is its extension.
    const TextCase extensions[] = {
        {&kWindowsRules, "C:\\a.d\\b.TXT", "TXT"},
        {&kWindowsRules, "C:\\a.d\\b", ""},
        {&kLinuxRules, "/x/.bashrc", "bashrc"},
        {&kLinuxRules, "/x/a.tar.gz", "gz"},
    };
    for (const auto& c : extensions) {
        EXPECT_EQ(core::PathExtension(c.path, *c.rules), c.expected) << RulesName(c.rules) << " " << c.path;
    }
    // PathFileName with true drops the extension; PathFolder keeps the separators as they were
    // written.
    EXPECT_EQ(core::PathFileName("C:\\a\\b.txt", true, kWindowsRules), "b");
    EXPECT_EQ(core::PathFolder("C:/a\\b.txt", kWindowsRules), "C:/a\\");
    EXPECT_EQ(core::PathFolder("b.txt", kLinuxRules), "");
}

// Each of the nine characters becomes an underscore; spaces and dots are kept.
TEST(Paths, CleansFileNames) {
    EXPECT_EQ(core::CleanFileName("a:b?c"), "a_b_c");
    EXPECT_EQ(core::CleanFileName("\"*/:<>?\\|"), "_________");
    EXPECT_EQ(core::CleanFileName("keep me.txt"), "keep me.txt");
}

// Windows ignores case, separator kind and a trailing separator. ".." is resolved but cannot climb
// above a drive or share root, and a relative path keeps any ".." it cannot cancel. "C:a" is
// drive-relative, so it differs from "C:\a". Linux is case-sensitive and turns "a/.." into ".".
// Mac rules also equate the final pair of differently encoded UTF-8 names.
TEST(Paths, ComparesByPlatformRulesAfterResolvingDots) {
    struct Case {
        const core::PlatformRules* rules;
        std::string a;
        std::string b;
        bool equal;
    } cases[] = {
        {&kWindowsRules, "C:\\A\\b", "c:/a/B/", true},
        {&kWindowsRules, "C:\\a\\..\\b", "C:\\b", true},
        {&kWindowsRules, "C:\\a\\.\\\\b", "C:\\a\\b", true},
        {&kWindowsRules, "C:\\..", "C:\\", true},
        {&kWindowsRules, "\\\\srv\\share", "\\\\SRV\\share\\", true},
        {&kWindowsRules, "\\\\srv\\share\\..\\x", "\\\\srv\\share\\x", true},
        {&kWindowsRules, "C:\\a", "D:\\a", false},
        {&kWindowsRules, "C:a", "C:\\a", false},
        {&kWindowsRules, "a\\..\\..\\b", "..\\b", true},
        {&kLinuxRules, "/a/B", "/a/b", false},
        {&kLinuxRules, "/a/./b//", "/a/b", true},
        {&kLinuxRules, "/a/../b", "/b", true},
        {&kLinuxRules, "/..", "/", true},
        {&kLinuxRules, "a/..", ".", true},
        {&kLinuxRules, "a/b", "/a/b", false},
        {&kMacRules, "/Users/A/x.monkey", "/users/a/X.MONKEY", true},
        {&kMacRules, "/\xC3\x84", "/\xC3\xA4", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(core::PathsEqual(c.a, c.b, *c.rules), c.equal)
            << RulesName(c.rules) << " " << c.a << " vs " << c.b;
    }
    // The key is what the comparison uses: dots are resolved, backslashes are used as separators
    // and the whole path is lowercased.
    EXPECT_EQ(core::PathComparisonKey("C:/Dir/../File.TXT", kWindowsRules), "c:\\file.txt");
    EXPECT_EQ(core::PathComparisonKey("", kLinuxRules), "");
}

// A path that equals from, or lies inside it, gets from's part replaced by to, while the rest
// keeps its own spelling. Anything else, including a sibling that merely shares the same start,
// gives nullopt, and from may be written with or without a trailing separator.
TEST(Paths, FollowsARenamedFileOrFolder) {
    struct Case {
        const core::PlatformRules& rules;
        const char* path;
        const char* from;
        const char* to;
        std::optional<std::string> after;
    };
    const Case cases[] = {
        {kLinuxRules, "/p/a.txt", "/p/a.txt", "/p/b.txt", "/p/b.txt"},
        {kLinuxRules, "/p/src/a.txt", "/p/src/", "/p/lib/", "/p/lib/a.txt"},
        {kLinuxRules, "/p/src/deep/a b.txt", "/p/src", "/p/lib", "/p/lib/deep/a b.txt"},
        // Not inside: a sibling with the same start, another letter case on Linux, the parent.
        {kLinuxRules, "/p/srcs/a.txt", "/p/src/", "/p/lib/", std::nullopt},
        {kLinuxRules, "/p/SRC/a.txt", "/p/src/", "/p/lib/", std::nullopt},
        {kLinuxRules, "/p/a.txt", "/p/src/", "/p/lib/", std::nullopt},
        {kLinuxRules, "", "/p/src/", "/p/lib/", std::nullopt},
        // The rest keeps its spelling where the folder matched ignoring case.
        {kWindowsRules, "C:\\P\\Src\\Main.monkey", "c:\\p\\src\\", "c:\\p\\lib\\", "c:\\p\\lib\\Main.monkey"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(core::PathAfterRename(c.path, c.from, c.to, c.rules), c.after) << c.path << " " << c.from;
}

// Patterns split on '|' or spaces; each extension is lowercased and they are joined with ';'.
// Empty parts are skipped and "*.*" gives an empty list.
TEST(Paths, ReducesPatternsToExtensionLists) {
    struct Case {
        std::string patterns;
        std::string list;
    } cases[] = {
        {"*.monkey|*.txt", "monkey;txt"},
        {"*.*", ""},
        {"*.MONKEY2 *.Txt", "monkey2;txt"},
        {"|*.a|", "a"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(core::PatternsToExtensionList(c.patterns), c.list) << c.patterns;
}

// A scratch folder of its own per test.
class PathsOnDisk : public ::testing::Test {
  protected:
    // mkdtemp fills in the XXXXXX in place, so it needs the writable buffer; the assertion stops
    // the test if no folder was made. root ends with "/" so that tests can append relative names
    // to it.
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "vostrel-paths-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern + "/";
    }
    void TearDown() override {
        // The error_code overload keeps a failed cleanup from throwing out of TearDown.
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    void Touch(const std::string& relative, const std::string& content = "x") {
        // Parent folders are made first, so nested relative names such as "sub/deeper/f.txt" work.
        fs::create_directories(fs::path(root + relative).parent_path());
        std::ofstream(root + relative, std::ios::binary) << content;
    }
    std::string Read(const std::string& relative) {
        std::ifstream in(root + relative, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::string root;
};

// Gives the file size for a file, kPathIsFolder for a folder, and kPathMissing for a missing or
// empty path.
TEST_F(PathsOnDisk, ProbesFilesAndFolders) {
    Touch("five.txt", "12345");
    EXPECT_EQ(core::PathProbe(root + "five.txt"), 5);
    EXPECT_EQ(core::PathProbe(root), core::kPathIsFolder);
    EXPECT_EQ(core::PathProbe(root + "missing"), core::kPathMissing);
    EXPECT_EQ(core::PathProbe(""), core::kPathMissing);
}

TEST_F(PathsOnDisk, MakesUniqueFileNames) {
    Touch("temp.ini");
    Touch("temp-2.ini");
    // An empty name becomes "temp", and suffixes count up from -2, skipping names already taken.
    EXPECT_EQ(core::MakeUniqueFileName(root, "", "ini"), root + "temp-3.ini");
    const std::string withoutSlash = root.substr(0, root.size() - 1);
    // The folder is given without its trailing slash, and one is added; an empty extension adds no
    // dot.
    EXPECT_EQ(core::MakeUniqueFileName(withoutSlash, "new", ""), root + "new");
    // A folder and a dangling link both count as taken.
    fs::create_directory(root + "new");
    fs::create_symlink(root + "nowhere", root + "new-2");
    EXPECT_EQ(core::MakeUniqueFileName(root, "new", ""), root + "new-3");
}

TEST_F(PathsOnDisk, CreatesFilesWithoutEmptyingExistingOnes) {
    // A file that does not exist yet is created empty, which the size of 0 confirms.
    EXPECT_TRUE(core::CanCreateFile(root + "fresh.txt"));
    EXPECT_EQ(core::PathProbe(root + "fresh.txt"), 0);
    Touch("kept.txt", "precious");
    // An existing file is refused and its contents are left alone; a missing parent folder or an
    // empty path also fails.
    EXPECT_FALSE(core::CanCreateFile(root + "kept.txt"));
    EXPECT_EQ(Read("kept.txt"), "precious");
    EXPECT_FALSE(core::CanCreateFile(root + "no/such/folder.txt"));
    EXPECT_FALSE(core::CanCreateFile(""));
}

TEST_F(PathsOnDisk, TestsFolderWritabilityWithoutLeavingFiles) {
    EXPECT_TRUE(core::IsFolderWritable(root));
    // The check leaves nothing behind in the folder.
    EXPECT_TRUE(fs::is_empty(root));
    EXPECT_FALSE(core::IsFolderWritable(root + "missing/"));
}

TEST_F(PathsOnDisk, CreatesFoldersWithParents) {
    EXPECT_TRUE(core::CreateFolderWithParents(root + "x/y/z"));
    EXPECT_TRUE(fs::is_directory(root + "x/y/z"));
    // A trailing slash, a folder that already exists and an empty path all report success.
    EXPECT_TRUE(core::CreateFolderWithParents(root + "x/y/z/"));  // already there
    EXPECT_TRUE(core::CreateFolderWithParents(""));
    Touch("file");
    // A file in the way fails, whether it is the target itself or a parent of it, and nothing is
    // created below it.
    EXPECT_FALSE(core::CreateFolderWithParents(root + "file"));
    EXPECT_FALSE(core::CreateFolderWithParents(root + "file/below"));
    EXPECT_FALSE(fs::exists(root + "file/below"));
}

class ListFolderTest : public PathsOnDisk {
  protected:
    void SetUp() override {
        PathsOnDisk::SetUp();
        // The top folder holds six files including the link and the hidden file, plus the folders
        // sub, .hid and loop.
        Touch("a.txt");
        Touch("b.TXT");
        Touch("c.monkey");
        Touch("noext");
        Touch(".hidden.txt");
        Touch("sub/d.txt");
        Touch("sub/deeper/f.txt");
        Touch(".hid/e.txt");
        // The recursive cases list "loop/" but nothing under it, so the listing does not descend
        // through this link.
        fs::create_directory_symlink(root, root + "loop");  // a cycle back to the top
        fs::create_symlink(root + "a.txt", root + "linked.txt");
    }
    static std::vector<std::string> Sorted(std::vector<std::string> list) {
        std::sort(list.begin(), list.end());
        return list;
    }
};

TEST_F(ListFolderTest, ListsByFlags) {
    using V = std::vector<std::string>;
    struct Case {
        const char* name;
        int flags;
        std::string extensions;
        V expected;  // relative to root when flag 4 is set, else with root in front
    } cases[] = {
        {"relative txt at any depth, hidden folders too",
         0x1 | 0x4 | 0x8000,
         ";txt;",
         {".hid/e.txt", ".hidden.txt", "a.txt", "b.TXT", "linked.txt", "sub/d.txt", "sub/deeper/f.txt"}},
        {"files of the top folder",
         0x4,
         "",
         {".hidden.txt", "a.txt", "b.TXT", "c.monkey", "linked.txt", "noext"}},
        {"folders only, links listed as folders", 0x4 | 0x8 | 0x10, "", {".hid/", "loop/", "sub/"}},
        {"recursive folders", 0x1 | 0x4 | 0x8 | 0x10, "", {".hid/", "loop/", "sub/", "sub/deeper/"}},
        {"no hidden entries, hidden folders still searched",
         0x1 | 0x4 | 0x40 | 0x8000,
         ";txt;",
         {".hid/e.txt", "a.txt", "b.TXT", "linked.txt", "sub/d.txt", "sub/deeper/f.txt"}},
        {"hidden entries only", 0x4 | 0x8 | 0x80, "", {".hid/", ".hidden.txt"}},
        {"files without extension with the filter", 0x4 | 0x20 | 0x8000, ";monkey;", {"c.monkey", "noext"}},
    };
    for (const auto& c : cases) {
        // "stale" appears in no expected list, so with these flags the call starts from an empty
        // list.
        V list{"stale"};
        const int count = core::ListFolder(root, "", list, c.extensions, c.flags);
        EXPECT_EQ(Sorted(list), c.expected) << c.name;
        // The returned count equals the number of entries listed.
        EXPECT_EQ(count, static_cast<int>(c.expected.size())) << c.name;
    }
}

TEST_F(ListFolderTest, BuildsFullPathsAndKeepsEntriesWhenAsked) {
    std::vector<std::string> list{"kept"};
    // With this flag the list keeps its earlier entry and full paths are built from the root;
    // deeper is a folder, so only d.txt is listed.
    EXPECT_EQ(core::ListFolder(root, "sub/", list, "", 0x2), 1);
    EXPECT_EQ(list, (std::vector<std::string>{"kept", root + "sub/d.txt"}));
    // A sub-folder listing never empties the list either.
    EXPECT_EQ(core::ListFolder(root, "sub/", list, "", 0x8 | 0x10), 1);
    EXPECT_EQ(list.back(), root + "sub/deeper/");
    EXPECT_EQ(list.size(), 3u);
}

TEST_F(ListFolderTest, ReportsFoldersThatCannotBeListed) {
    std::vector<std::string> list{"untouched"};
    // A missing folder, or a file given as the folder, returns -1 and leaves the list untouched.
    EXPECT_EQ(core::ListFolder(root, "missing/", list, "", 0), -1);
    EXPECT_EQ(core::ListFolder(root + "a.txt", "", list, "", 0), -1);
    EXPECT_EQ(list, std::vector<std::string>{"untouched"});
}

TEST_F(ListFolderTest, FindsFilesByPattern) {
    std::vector<std::string> list;
    // With "*.*" nothing is filtered, so the six files of the top folder are counted.
    EXPECT_EQ(core::FindFilesByPattern(root, list, "*.*", 0), 6);  // nothing filters
    // Recursive and without a trailing slash, and the extension case is ignored; the sorted list
    // holds only these eight paths, so each call replaces the list.
    EXPECT_EQ(core::FindFilesByPattern(root.substr(0, root.size() - 1), list, "*.MONKEY|*.txt", 0x1), 8);
    EXPECT_EQ(Sorted(list),
              (std::vector<std::string>{root + ".hid/e.txt", root + ".hidden.txt", root + "a.txt",
                                        root + "b.TXT", root + "c.monkey", root + "linked.txt",
                                        root + "sub/d.txt", root + "sub/deeper/f.txt"}));
    EXPECT_EQ(core::FindFilesByPattern(root, list, "*.txt", 0x4 | 0x10), 3);  // no files: folders instead
    EXPECT_EQ(Sorted(list), (std::vector<std::string>{".hid/", "loop/", "sub/"}));
    // An empty folder path returns -1.
    EXPECT_EQ(core::FindFilesByPattern("", list, "*.*", 0), -1);
}

}  // namespace
