// The example scan over a listing of the installation's examples folder.
#include "compile/examples.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "build_fixture.h"
#include "core/command_ranges.h"
#include "core/paths.h"

namespace {

using namespace compile;

// The path of a made-up installation's examples folder. ScanExamples joins each relative listing
// entry onto it to form the entry's path.
const std::string kFolder = "/opt/monkey/bananas/";

// Turns each entry into "group fileName", so a test checks both the order and the grouping with
// one vector.
std::vector<std::string> Describe(const ExampleList& list) {
    std::vector<std::string> lines;
    for (const ExampleEntry& e : list) lines.push_back(e.group + " " + e.fileName);
    return lines;
}

TEST(Examples, AFileNamedLikeItsFolderIsTheExample) {
    // Only tetris.monkey is named like its folder, so other.monkey is skipped. The group is the
    // top folder of the relative path, and the first example gets command SWM_ExampleFirst.
    const ExampleList list =
        ScanExamples(kFolder, {"games/tetris/tetris.monkey", "games/tetris/other.monkey"}, core::kLinuxRules);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].group, "games");
    EXPECT_EQ(list[0].fileName, "tetris.monkey");
    EXPECT_EQ(list[0].path, kFolder + "games/tetris/tetris.monkey");
    EXPECT_EQ(list[0].command, core::SWM_ExampleFirst);
}

TEST(Examples, WhichFilesCount) {
    struct Case {
        const char* relative;
        bool example;
    } cases[] = {
        {"games/tetris/TETRIS.Monkey", true},  // letter case ignored on both sides
        {"mojo/deep/er/er.monkey2", true},     // at any depth
        {"games/games.monkey", true},          // the group folder holds it
        {"games/a.b/a.b.monkey", true},        // only the last extension is dropped
        {"top.monkey", false},                 // no group
        {"games/tetris/tetris.txt", false},
        {"games/tetris/tetris", false},
        {"games/tetris/tetris.monkey.bak", false},
        {"games/tetris/", false},  // a folder entry
        {"../up/up.monkey", false},
        {"", false},
    };
    // Each path is scanned alone, so a case passes only if it yields exactly one example or
    // exactly none on its own.
    for (const Case& c : cases)
        EXPECT_EQ(ScanExamples(kFolder, {c.relative}, core::kLinuxRules).size(), c.example ? 1u : 0u)
            << c.relative;
}

TEST(Examples, OrderedByGroupThenFileNameIgnoringCase) {
    const ExampleList list =
        ScanExamples(kFolder,
                     {"zeta/demo/demo.monkey", "mid/x/x.monkey", "Alpha/demo/demo.monkey2", "mid/a/A.monkey",
                      "beta/demo/demo.monkey", "mid/B/b.monkey"},
                     core::kLinuxRules);
    // Groups and file names are sorted ignoring case, so "Alpha" comes before "beta" and, within
    // mid, A, b and x follow one another.
    EXPECT_EQ(Describe(list),
              (std::vector<std::string>{"Alpha demo.monkey2", "beta demo.monkey", "mid A.monkey",
                                        "mid b.monkey", "mid x.monkey", "zeta demo.monkey"}));
    // Commands are given in sorted order from SWM_ExampleFirst upward, and FindExampleByCommand
    // turns each one back into its index.
    for (std::size_t i = 0; i < list.size(); ++i) {
        EXPECT_EQ(list[i].command, core::SWM_ExampleFirst + static_cast<int>(i));
        EXPECT_EQ(FindExampleByCommand(list, list[i].command), static_cast<int>(i));
    }
    // A command just below or just past the range maps to -1.
    EXPECT_EQ(FindExampleByCommand(list, core::SWM_ExampleFirst - 1), -1);
    EXPECT_EQ(FindExampleByCommand(list, core::SWM_ExampleFirst + static_cast<int>(list.size())), -1);
}

TEST(Examples, GroupsDifferingOnlyInCaseStayTogether) {
    const ExampleList list = ScanExamples(
        kFolder, {"games/b/b.monkey", "Games/a/a.monkey", "games/c/c.monkey", "Games/d/d.monkey"},
        core::kLinuxRules);
    // "Games" and "games" are not mixed by file name, which would give a, b, c, d. Every entry of
    // "Games" comes first, then those of "games".
    EXPECT_EQ(Describe(list), (std::vector<std::string>{"Games a.monkey", "Games d.monkey", "games b.monkey",
                                                        "games c.monkey"}));
}

TEST(Examples, FolderOfTheInstallationAndWindowsListings) {
    // The folder is the installation path plus "bananas" and a trailing separator; a missing
    // separator after the installation path is added.
    EXPECT_EQ(GetExamplesFolder("/opt/monkey/", core::kLinuxRules), "/opt/monkey/bananas/");
    EXPECT_EQ(GetExamplesFolder("/opt/monkey", core::kLinuxRules), "/opt/monkey/bananas/");
    // An empty installation path gives an empty folder, and scanning an empty folder finds no
    // examples.
    EXPECT_EQ(GetExamplesFolder("", core::kLinuxRules), "");
    EXPECT_TRUE(ScanExamples("", {"games/tetris/tetris.monkey"}, core::kLinuxRules).empty());

    // Under the Windows rules, both the joined folder and the listing entries use backslashes.
    const std::string folder = GetExamplesFolder("C:\\Monkey\\", core::kWindowsRules);
    EXPECT_EQ(folder, "C:\\Monkey\\bananas\\");
    const ExampleList list = ScanExamples(folder, {"games\\tetris\\tetris.monkey"}, core::kWindowsRules);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].path, "C:\\Monkey\\bananas\\games\\tetris\\tetris.monkey");
}

TEST(Examples, NumbersStopAtTheEndOfTheExamplesRange) {
    // The number of command ids the examples menu holds. Two files beyond it show what happens at
    // overflow.
    const int capacity = core::kExampleMenuLast - core::kExampleMenuFirst + 1;
    std::vector<std::string> files;
    for (int i = 0; i < capacity + 2; ++i) {
        // Numbering the names from 100000 keeps them all the same length, so the sorted order
        // follows i.
        const std::string name = "e" + std::to_string(100000 + i);
        files.push_back("g/" + name + "/" + name + ".monkey");
    }
    const ExampleList list = ScanExamples(kFolder, files, core::kLinuxRules);
    ASSERT_EQ(list.size(), files.size());
    EXPECT_EQ(list[capacity - 1].command, core::kExampleMenuLast);
    // Every file is still listed, but those past capacity get command 0, which
    // FindExampleByCommand never matches. For example, with a capacity of 3, five files get First,
    // First+1, Last, 0 and 0.
    EXPECT_EQ(list[capacity].command, 0);
    EXPECT_EQ(FindExampleByCommand(list, 0), -1);
}

// The listing the wiring hands over: core::ListFolder, recursive and relative.
TEST(Examples, ScansTheListingOfARealFolder) {
    testfixture::TempFolder root;
    ASSERT_FALSE(root.path.empty());
    const std::string folder = GetExamplesFolder(root.path, core::kLinuxRules);
    for (const char* file : {"games/tetris/tetris.monkey", "games/tetris/other.monkey",
                             "mojo2/demo/sub/sub.monkey2", "mojo2/demo/readme.txt", "loose.monkey"})
        testfixture::WriteText(folder + file, "");
    std::vector<std::string> listing;
    // The listing is recursive, relative and filtered by the example extensions, as the caller
    // passes it.
    ASSERT_GE(core::ListFolder(folder, "", listing, kExampleExtensionList,
                               core::ListRecursive | core::ListRelative | core::ListFilterExtensions,
                               core::kLinuxRules),
              0);
    const ExampleList list = ScanExamples(folder, listing, core::kLinuxRules);
    // loose.monkey has no group and readme.txt is not named like its folder, so it is not an
    // example. sub.monkey2 sits two folders below mojo2 and still belongs to the mojo2 group.
    EXPECT_EQ(Describe(list), (std::vector<std::string>{"games tetris.monkey", "mojo2 sub.monkey2"}));
    ASSERT_EQ(list.size(), 2u);
    // PathProbe of the joined path must give 0, which ties the built path to the file written
    // there.
    EXPECT_EQ(core::PathProbe(list[1].path), 0) << list[1].path;
}

}  // namespace
