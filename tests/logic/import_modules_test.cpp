// The modules of an installation: the Import list, the Import line, and the search for
// a module file, over a fixture installation in a temporary folder (with a link loop)
// and over made-up listings.
#include "logic/import_modules.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "text_edit_fixture.h"

namespace {

namespace fs = std::filesystem;

// Turns each entry into "menuId importName relativePath", so a whole scanned list can be compared
// against one vector of strings, with the failing entry readable in the test output.
std::vector<std::string> Describe(const editor::ImportModuleList& list) {
    std::vector<std::string> out;
    for (const auto& entry : list)
        out.push_back(std::to_string(entry.menuId) + " " + entry.importName + " " + entry.relativePath);
    return out;
}

// Builds a real installation tree on disk for each test, including two directory symlinks, one of
// which loops back up the tree, so the scan and the search meet links the way they would on a
// user's system.
class ImportModulesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The folder name joins the run's random seed and the test's name, so separate tests and
        // separate runs never write into the same tree.
        root_ = fs::temp_directory_path() /
                ("vostrel_modules_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                 "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears anything left by an earlier run that stopped before TearDown, so stale files
        // cannot change what the scan lists.
        fs::remove_all(root_);
        File("inst/bin/trans_linux");
        File("inst/modules/mojo/graphics.monkey");
        File("inst/modules/mojo/App.Monkey2");  // extension in another letter case
        File("inst/modules/mojo/readme.txt");
        File("inst/modules/mojo/native/deep.monkey");  // too deep for the Import list
        File("inst/modules/brl/json.monkey");
        File("inst/modules/brl/graphics.monkey");  // listed before mojo's
        File("inst/modules/top.monkey");           // not inside a module folder
        File("inst/modules_ext/extra/Special.Monkey");
        File("inst/modules_ext/mojo/graphics.monkey");  // modules/ is searched first
        File("outside/hidden.monkey");
        // A module folder that is a link out of the tree, and a loop back up it: links
        // are followed one level, and a file's own path wins over one through the loop.
        fs::create_directory_symlink(root_ / "inst/modules", root_ / "inst/modules/brl/loop");
        // linked/ is a module folder whose files live outside the installation; its hidden.monkey
        // is reachable only through this link.
        fs::create_directory_symlink(root_ / "outside", root_ / "inst/modules/linked");
        // An installation made on a system that ignores letter case.
        File("caps/bin/trans_linux");
        File("caps/Modules/std/List.monkey");
        // A new-style installation: the compiler in bin/<platform>/, modules beside bin.
        File("wonkey/bin/linux/wake");
        File("wonkey/modules/std/std.wx");
    }
    void TearDown() override { fs::remove_all(root_); }

    // Creates any missing parent folders, then writes one comment line holding the file's own
    // relative path, so every file has distinct content.
    void File(const std::string& relative) {
        const fs::path path = root_ / relative;
        fs::create_directories(path.parent_path());
        std::ofstream(path) << "' " << relative << "\n";
    }
    std::string Path(const std::string& relative) const { return (root_ / relative).string(); }

    fs::path root_;
};

// The modules folder sits beside bin/ and comes back with a trailing separator. Menu ids count up
// from 1500 in the order shown. readme.txt, native/deep.monkey, top.monkey, the loop and
// modules_ext/ never appear. The extension keeps its own letter case in the relative path but is
// dropped from the import name.
TEST_F(ImportModulesTest, ListsTheModuleFilesOfEachModuleFolder) {
    EXPECT_EQ(editor::FindModulesFolder(Path("inst/bin/trans_linux")), Path("inst/modules/"));
    EXPECT_EQ(
        Describe(editor::ScanImportModules(Path("inst/bin/trans_linux"))),
        (std::vector<std::string>{"1500 brl.graphics brl/graphics.monkey", "1501 brl.json brl/json.monkey",
                                  "1502 linked.hidden linked/hidden.monkey", "1503 mojo.App mojo/App.Monkey2",
                                  "1504 mojo.graphics mojo/graphics.monkey"}));
    // "Modules" with a capital letter is still found as the modules folder.
    EXPECT_EQ(Describe(editor::ScanImportModules(Path("caps/bin/trans_linux"))),
              (std::vector<std::string>{"1500 std.List std/List.monkey"}));
    EXPECT_EQ(editor::FindModulesFolder(Path("wonkey/bin/linux/wake")), Path("wonkey/modules/"));
    // An empty compiler path, or a compiler with no modules folder near it, gives an empty list
    // rather than a failure.
    EXPECT_TRUE(editor::ScanImportModules("").empty());
    EXPECT_TRUE(editor::ScanImportModules(Path("outside/bin/trans_linux")).empty());
}

// The folder may be given as bin/ with or without a trailing slash, or as the installation folder
// itself. Names match files in any letter case. An empty name or an empty folder finds nothing.
TEST_F(ImportModulesTest, FindsModuleFilesIgnoringLetterCase) {
    const std::string bin = Path("inst/bin/");
    struct Case {
        std::string name;
        std::string folder;
        std::string found;
    } cases[] = {
        {"graphics.monkey", bin, Path("inst/modules/brl/graphics.monkey")},  // listing order
        // An import name with its extension is the module's own file.
        {"mojo.graphics.monkey", bin, Path("inst/modules/mojo/graphics.monkey")},
        {"MOJO.Native.deep.monkey", bin, Path("inst/modules/mojo/native/deep.monkey")},
        {"extra.special.monkey", bin, Path("inst/modules_ext/extra/Special.Monkey")},
        {"linked.hidden.monkey", bin, Path("inst/modules/linked/hidden.monkey")},  // the linked module
        {"brl.loop.brl.json.monkey", bin, Path("inst/modules/brl/loop/brl/json.monkey")},  // one link level
        {"brl.loop.brl.loop.brl.json.monkey", bin, ""},                                    // not two
        {"json.monkey", Path("inst/bin"), Path("inst/modules/brl/json.monkey")},
        {"JSON.MONKEY", Path("inst/"), Path("inst/modules/brl/json.monkey")},
        {"app.monkey2", bin, Path("inst/modules/mojo/App.Monkey2")},
        {"deep.monkey", bin, Path("inst/modules/mojo/native/deep.monkey")},
        {"special.monkey", bin, Path("inst/modules_ext/extra/Special.Monkey")},
        {"list.monkey", Path("caps/bin/"), Path("caps/Modules/std/List.monkey")},
        {"hidden.monkey", bin, Path("inst/modules/linked/hidden.monkey")},  // only behind a link
        {"top.monkey", bin, Path("inst/modules/top.monkey")},               // its own path, not the loop's
        {"missing.monkey", bin, ""},  // the loop does not keep the search going
        {"", bin, ""},
        {"json.monkey", "", ""},
    };
    // On a mismatch, the message names both the searched name and the folder.
    for (const auto& c : cases)
        EXPECT_EQ(editor::FindModuleFile(c.name, c.folder), c.found) << c.name << " in " << c.folder;

    // FindFileInFolder searches a single tree for a bare file name; a folder that does not exist
    // yields "".
    EXPECT_EQ(editor::FindFileInFolder("top.monkey", Path("inst/modules")), Path("inst/modules/top.monkey"));
    EXPECT_EQ(editor::FindFileInFolder("hidden.monkey", Path("outside")), Path("outside/hidden.monkey"));
    EXPECT_EQ(editor::FindFileInFolder("top.monkey", Path("nothing/here")), "");
}

// For every listed module, the import-line path must reach the very file the list points at. The
// search uses an untitled document and looks module names up from the compiler's folder.
TEST_F(ImportModulesTest, ImportListAndImportLineSearchAgree) {
    const std::string compiler = Path("inst/bin/trans_linux");
    const std::string modules = editor::FindModulesFolder(compiler);
    for (const editor::ImportModuleEntry& entry : editor::ScanImportModules(compiler)) {
        // Control+double-click on "Import mojo.graphics" looks the name up as the
        // import line search does.
        const auto candidates =
            editor::ImportCandidates(entry.importName, "", compiler, [&](const std::string& name) {
                return editor::FindModuleFile(name, core::PathFolder(compiler));
            });
        std::string found;
        // Only the first existing candidate counts, in candidate order, so an earlier candidate
        // that also exists would make this fail.
        for (const std::string& candidate : candidates)
            if (found.empty() && fs::exists(candidate)) found = candidate;
        EXPECT_EQ(found, modules + entry.relativePath) << entry.importName;
    }
}

// A made-up folder tree: folder path -> its entries.
using FakeTree = std::map<std::string, std::vector<core::FolderEntry>>;
// Answers only for folder paths that are exact keys of the tree and fails for every other path.
// The reader holds the tree by reference, so the tree must outlive it. When a counter is given,
// each call adds one to it.
editor::FolderReader ReadFake(const FakeTree& tree, int* reads = nullptr) {
    return [&tree, reads](const std::string& folder, std::vector<core::FolderEntry>& entries) {
        if (reads) ++*reads;
        const auto found = tree.find(folder);
        if (found == tree.end()) return false;
        entries = found->second;
        return true;
    };
}

TEST(ImportModules, ListsInTheReadersOrderWithWindowsPaths) {
    const FakeTree tree = {
        {"C:\\Monkey\\", {{"bin", true, false}, {"modules", true, false}}},
        {"C:\\Monkey\\modules\\", {{"mojo", true, false}, {"brl", true, false}, {"a.monkey", false, false}}},
        {"C:\\Monkey\\modules\\mojo\\", {{"graphics.monkey", false, false}, {"native", true, false}}},
        {"C:\\Monkey\\modules\\brl\\", {{"json.monkey", false, false}, {".monkey", false, false}}},
    };
    EXPECT_EQ(Describe(editor::ScanImportModules("C:\\Monkey\\bin\\transcc_winnt.exe", ReadFake(tree),
                                                 core::kWindowsRules)),
              (std::vector<std::string>{"1500 mojo.graphics mojo\\graphics.monkey",
                                        "1501 brl.json brl\\json.monkey"}));
    EXPECT_EQ(
        editor::FindModuleFile("Graphics.Monkey", "C:\\Monkey\\bin\\", ReadFake(tree), core::kWindowsRules),
        "C:\\Monkey\\modules\\mojo\\graphics.monkey");
}

// Twenty files past the limit are offered. The list stops at kMaxImportModules, so its last menu
// id is kImportMenuLast and never runs into the next command's range.
TEST(ImportModules, TheListStaysInsideItsCommandRange) {
    FakeTree tree = {{"/i/", {{"modules", true, false}}}, {"/i/modules/", {{"m", true, false}}}};
    // operator[] creates the empty file list for this folder, which the loop then fills.
    auto& files = tree["/i/modules/m/"];
    for (int n = 0; n < editor::kMaxImportModules + 20; ++n)
        files.push_back({"f" + std::to_string(n) + ".monkey", false, false});
    const editor::ImportModuleList list = editor::ScanImportModules("/i/bin/trans", ReadFake(tree));
    ASSERT_EQ(static_cast<int>(list.size()), editor::kMaxImportModules);
    EXPECT_EQ(list.back().menuId, core::kImportMenuLast);
}

// The tree has no end, so only the depth limit can stop the search. Depths 0 through
// kMaxFolderSearchDepth are each read once, which gives kMaxFolderSearchDepth + 1 reads.
TEST(ImportModules, TheSearchStopsAtItsDepth) {
    // Every folder holds one more folder: an endless tree without any link.
    int reads = 0;
    const editor::FolderReader endless = [&reads](const std::string& folder,
                                                  std::vector<core::FolderEntry>& entries) {
        ++reads;
        // Depth is the slash count minus one. "/" counts 0 and "/d/d/" counts 2, so the folder at
        // depth n offers at<n>.monkey.
        const int depth = static_cast<int>(std::count(folder.begin(), folder.end(), '/')) - 1;
        entries = {{"d", true, false}, {"at" + std::to_string(depth) + ".monkey", false, false}};
        return true;
    };
    EXPECT_EQ(editor::FindFileInFolder("missing.monkey", "/", endless), "");
    EXPECT_EQ(reads, editor::kMaxFolderSearchDepth + 1);
    const std::string deepest = "at" + std::to_string(editor::kMaxFolderSearchDepth) + ".monkey";
    EXPECT_FALSE(editor::FindFileInFolder(deepest, "/", endless).empty());
    const std::string tooDeep = "at" + std::to_string(editor::kMaxFolderSearchDepth + 1) + ".monkey";
    EXPECT_EQ(editor::FindFileInFolder(tooDeep, "/", endless), "");
}

// For each of the three line ends, the inserted Import line ends with the document's own line end,
// never a fixed "\n".
TEST(ImportModules, ImportLineUsesTheDocumentsLineEnd) {
    editor::ImportModuleEntry entry;
    entry.importName = "mojo.graphics";
    for (const char* lineEnd : {"\n", "\r\n", "\r"}) {
        const test::MarkedDocument marked =
            test::ParseMarked(std::string("Strict") + lineEnd + "x =@ 1" + lineEnd);
        // Offset of the second line: "Strict" is 6 bytes, so the offset is 7 after "\n" and 8
        // after "\r\n".
        const int lineStart = static_cast<int>(std::string("Strict").size() + std::string(lineEnd).size());
        const editor::TextEdit edit = editor::InsertImportLine(entry, lineStart, lineEnd);
        EXPECT_EQ(test::ApplyEdit(marked.text, edit),
                  std::string("Strict") + lineEnd + "@Import mojo.graphics" + lineEnd + "x = 1" + lineEnd);
    }
}

}  // namespace
