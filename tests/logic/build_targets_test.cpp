// The target table, what compilers report about their targets, and the selection rules.
#include <gtest/gtest.h>

#include "logic/ids.h"
#include "logic/targets.h"

#include "../fixtures/wake_usage.h"

namespace {

class BuildTargets : public ::testing::Test {
  protected:
    compile::TargetState targets = compile::FreshTargetState();
};

// The built-in table has 22 rows whose accepted ids are held lowercase between commas. That is why
// "html" finds no row although "html5" does.
TEST_F(BuildTargets, TableHoldsTheBuiltInRowsNormalised) {
    const auto& table = targets.table;
    ASSERT_EQ(table.size(), 22u);
    EXPECT_EQ(table[0].acceptedIds,
              ",android,android_game,android_game_(api_3),android_game_(experimental),");
    EXPECT_EQ(table[7].displayName, "HTML5");
    EXPECT_EQ(table[7].imageId, core::SWI_TargetHTML5);
    EXPECT_EQ(table[21].displayName, "Raspbian");
    // Normalising lowercases, drops the empty pieces between repeated commas and wraps the rest in
    // single commas, so ",,A,b,," becomes ",a,b,".
    EXPECT_EQ(compile::NormaliseAcceptedIds(",,A,b,,"), ",a,b,");
    // Lookup ignores case and accepts any id in a row's list, so "HTML5_GAME" finds row 7. An id
    // must match whole.
    EXPECT_EQ(compile::FindTargetById(targets, "HTML5_GAME"), 7);
    EXPECT_EQ(compile::FindTargetById(targets, "desktop"), 15);
    EXPECT_EQ(compile::FindTargetById(targets, "html"), -1);
    // The plain folder name comes from the row itself (glfw for row 4, desktop for row 15) and,
    // unlike the build folder name, does not follow installed target folders.
    EXPECT_EQ(compile::TargetFolderName(targets, 4), "glfw");
    EXPECT_EQ(compile::TargetFolderName(targets, 15), "desktop");
}

// Registering maps a compiler-reported id to a row and counts each row once, however many
// spellings reach it. An id the table lacks gets a new row appended.
TEST_F(BuildTargets, RegisterCountsOnceAndAppendsUnknownIds) {
    // An empty id registers nothing and returns -1.
    EXPECT_EQ(compile::RegisterTarget(targets, ""), -1);
    EXPECT_EQ(compile::RegisterTarget(targets, "Html5_Game"), 7);
    EXPECT_EQ(compile::RegisterTarget(targets, "html5"), 7);
    // Two ids landed on row 7, yet it is counted once, and its reported name is the later
    // spelling.
    EXPECT_EQ(targets.availableCount, 1);
    EXPECT_EQ(targets.table[7].reportedName, "html5");
    // "Frobnitz" matches no row, so it becomes row 22 and is counted as available. It gets its own
    // text as display name, a normalised id list and image id 0.
    EXPECT_EQ(compile::RegisterTarget(targets, "Frobnitz"), 22);
    const auto& added = targets.table[22];
    EXPECT_EQ(added.displayName, "Frobnitz");
    EXPECT_EQ(added.acceptedIds, ",frobnitz,");
    EXPECT_EQ(added.imageId, 0);
    EXPECT_EQ(targets.availableCount, 2);
    // Resetting drops the appended row and the available count, leaving the 22 built-in rows with
    // none offered.
    compile::ResetTargets(targets);
    EXPECT_EQ(targets.table.size(), 22u);
    EXPECT_EQ(targets.availableCount, 0);
    EXPECT_TRUE(compile::AvailableTargetRows(targets).empty());
}

// A remembered target setting is looked up at once, and one that matches no row falls back to the
// HTML5 row.
TEST_F(BuildTargets, RememberedTargetIsMatchedWhenReported) {
    compile::RememberTargetSetting(targets, "Glfw_Game");
    EXPECT_EQ(targets.rememberedTarget, 4);
    compile::RememberTargetSetting(targets, "nothing-like-it");
    EXPECT_EQ(targets.rememberedTarget, compile::kTargetHtml5);
    // Registering a row other than the remembered one leaves the remembered target as it was.
    compile::RegisterTarget(targets, "android");
    EXPECT_EQ(targets.rememberedTarget, compile::kTargetHtml5);
    // With a remembered id pending, registering the row that accepts it sets the remembered target
    // to that row, here 5, and clears the pending id.
    targets.rememberedTargetId = "glfw3";
    compile::RegisterTarget(targets, "Desktop_Game_(Glfw3)");
    EXPECT_EQ(targets.rememberedTarget, 5);
    EXPECT_TRUE(targets.rememberedTargetId.empty());
}

// New-style usage text names its targets after "target, one of:". Ids are lowercased and the list
// ends at the first full stop, so "wasm. x" gives wasm.
TEST_F(BuildTargets, NewStyleUsageTexts) {
    auto report = compile::ParseNewStyleTargets(
        "Mx2cc version 1.1.15\nUsage: mx2cc makeapp [options]\n  -target= target, one of: Desktop, "
        "emscripten, wasm. x\n");
    EXPECT_TRUE(report.listsTargets);
    EXPECT_FALSE(report.isWake);
    EXPECT_EQ(report.ids, (std::vector<std::string>{"desktop", "emscripten", "wasm"}));
    // With a listed set, applying returns -1 and offers the rows in table order: 15, 16 and 20.
    EXPECT_EQ(compile::ApplyNewStyleTargets(targets, report), -1);
    EXPECT_EQ(compile::AvailableTargetRows(targets), (std::vector<int>{15, 16, 20}));
    // compilerListsTargets records that this usage text gave a list. The fallback below turns it
    // off.
    EXPECT_EQ(targets.compilerVersionText, "Monkey2");
    EXPECT_TRUE(targets.compilerListsTargets);

    // A wake version line marks the report as coming from that tool, with or without a target
    // list.
    report =
        compile::ParseNewStyleTargets("Wonkey build tool\nwake 2021.04\ntarget, one of: desktop, windows.\n");
    EXPECT_TRUE(report.isWake);
    EXPECT_TRUE(compile::ParseNewStyleTargets("wake 2021.04\nUsage: wake app\n").isWake);

    // Without a target list: Desktop and Emscripten, the box starting on Desktop.
    report = compile::ParseNewStyleTargets("Usage: mx2cc makeapp|makemods\n");
    EXPECT_FALSE(report.listsTargets);
    // Without a list, rows 15 and 16 are offered and the Desktop row is returned as the one to
    // select.
    EXPECT_EQ(compile::ApplyNewStyleTargets(targets, report), compile::kTargetDesktop);
    EXPECT_EQ(compile::AvailableTargetRows(targets), (std::vector<int>{15, 16}));
    EXPECT_FALSE(targets.compilerListsTargets);
    // A compiler that could not be started (empty usage) offers the same two.
    EXPECT_EQ(compile::ApplyNewStyleTargets(targets, compile::ParseNewStyleTargets("")),
              compile::kTargetDesktop);
}

// When several lines hold "one of:", the -target= options line wins. Without such a line, the last
// "target, one of:" phrase is used.
TEST_F(BuildTargets, TheTargetOptionsLineGivesTheTargets) {
    const struct {
        const char* name;
        std::string usage;
        std::vector<std::string> ids;
    } cases[] = {
        {"wake 1.1.0",
         kWakeUsage,
         {"windows", "macos", "linux", "raspbian", "emscripten", "android", "ios", "desktop"}},
        {"-target= line without the phrase",
         "  -apptype= a, target, one of: wasm.\n  -target= one of: linux, ios.\n",
         {"linux", "ios"}},
        {"the last phrase without a -target= line",
         "app type, one of: gui.\nWeb target, one of: wasm, asmjs (x)\nBuild target, one of: desktop, "
         "wasm.\n",
         {"desktop", "wasm"}},
        {"a piece with a blank or line break is no target",
         "For web target, one of: wasm, as mjs, wasm+asmjs (Defaults: wasm)\n  -icon= x.\n",
         {"wasm"}},
    };
    // SCOPED_TRACE names the case in any failure inside the loop.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto report = compile::ParseNewStyleTargets(c.usage);
        EXPECT_TRUE(report.listsTargets);
        EXPECT_EQ(report.ids, c.ids);
    }

    // Offered in table order; with no remembered target the box starts on Desktop, and a
    // stored target the compiler lists is the one taken.
    const auto report = compile::ParseNewStyleTargets(kWakeUsage);
    EXPECT_TRUE(report.isWake);
    EXPECT_EQ(compile::ApplyNewStyleTargets(targets, report), -1);
    const std::vector<int> offered = compile::AvailableTargetRows(targets);
    // The eight ids of kWakeUsage land on these rows in table order, not in the order the usage
    // lists them.
    EXPECT_EQ(offered, (std::vector<int>{0, 8, 15, 16, 17, 18, 19, 21}));
    // The HTML5 row is not offered here, so the choice falls to Desktop. A remembered linux row
    // that is offered is kept instead.
    EXPECT_EQ(compile::ChooseTargetAfterRefresh(offered, compile::kTargetHtml5), compile::kTargetDesktop);
    compile::RememberTargetSetting(targets, "linux");
    EXPECT_EQ(compile::ChooseTargetAfterRefresh(offered, targets.rememberedTarget), compile::kTargetLinux);
    EXPECT_EQ(targets.table[compile::kTargetDesktop].reportedName, "desktop");
}

// Monkey V1.87 reports its targets by the names its installation's TARGET.MONKEY files
// give; the build folder is that target's folder, not the table row's first id.
TEST_F(BuildTargets, InstalledTargetFoldersNameTheBuildFolders) {
    // The name comes from a TARGET_NAME line. The key ignores case and may lack the #, blanks may
    // surround the =, quotes are optional and CRLF endings work. TARGET_NAMES is a different key,
    // so that file, like the empty one, gives "".
    const struct {
        const char* text;
        const char* name;
    } files[] = {
        {"#TARGET_NAME=\"C++ Tool\"\n#TARGET_SYSTEM=\"cpptool\"\n", "C++ Tool"},
        {"' a comment\r\n  #target_name = Desktop Game (Glfw3)\r\n", "Desktop Game (Glfw3)"},
        {"TARGET_NAME=\"Html5_Game\"", "Html5_Game"},
        {"#TARGET_NAMES=\"x\"\n#TARGET_SYSTEM=\"glfw\"\n", ""},
        {"", ""},
    };
    for (const auto& f : files) EXPECT_EQ(compile::ParseInstalledTargetName(f.text), f.name) << f.text;
    // Installed names match reported ids with underscores standing for blanks and case ignored. A
    // trailing extra letter fails, and two empty names do not match.
    EXPECT_TRUE(compile::IsInstalledTargetNamed("C++ Tool", "C++_Tool"));
    EXPECT_TRUE(compile::IsInstalledTargetNamed("Desktop Game (Glfw3)", "desktop_game_(glfw3)"));
    EXPECT_FALSE(compile::IsInstalledTargetNamed("C++ Tool", "C++_Tools"));
    EXPECT_FALSE(compile::IsInstalledTargetNamed("", ""));

    compile::ApplyOldStyleTargets(
        targets,
        compile::ParseOldStyleTargets(
            "TRANS monkey compiler V1.87a\nValid targets: C++_Tool Desktop_Game_(Glfw3) Html5_Game\n"));
    // Each pair gives a folder and the name its file declares. A reported row whose name matches
    // takes that folder as its build folder, so row 11 gets cpptool and row 5 gets glfw3.
    compile::ApplyInstalledTargets(
        targets, {{"cpptool", "C++ Tool"}, {"glfw3", "Desktop Game (Glfw3)"}, {"xna", "Xna Game"}});
    EXPECT_EQ(compile::TargetBuildFolderName(targets, 11), "cpptool");  // C++_Tool
    EXPECT_EQ(compile::TargetBuildFolderName(targets, 5), "glfw3");
    EXPECT_EQ(compile::TargetBuildFolderName(targets, 7), "html5");  // no folder names it: the first id
    EXPECT_EQ(compile::TargetBuildFolderName(targets, 14), "xna");   // not reported
    // The plain folder name stays the row's own, stdcpp, whatever the installed folders say.
    EXPECT_EQ(compile::TargetFolderName(targets, 11), "stdcpp");
    // Another compiler's refresh forgets the folders.
    compile::ApplyOldStyleTargets(targets, compile::ParseOldStyleTargets("Valid targets: C++_Tool\n"));
    EXPECT_EQ(compile::TargetBuildFolderName(targets, 11), "stdcpp");
}

TEST_F(BuildTargets, OldStyleOutput) {
    auto report = compile::ParseOldStyleTargets(
        "TRANS monkey compiler V1.86\r\n\r\nValid targets: glfw html5 android\n");
    EXPECT_EQ(report.versionText, "V1.86");
    // A dotted version becomes a number times 100: V1.86 gives 186, and v0.5 gives 50.
    EXPECT_EQ(report.versionNumber, 186);
    EXPECT_EQ(report.ids, (std::vector<std::string>{"glfw", "html5", "android"}));
    // Applying old-style output clears a wake flag set before. It offers rows in table order,
    // though the ids came as glfw, html5, android.
    targets.compilerIsWake = true;
    compile::ApplyOldStyleTargets(targets, report);
    EXPECT_FALSE(targets.compilerIsWake);
    EXPECT_EQ(compile::AvailableTargetRows(targets), (std::vector<int>{0, 4, 7}));  // table order
    EXPECT_EQ(targets.compilerVersionNumber, 186);

    report = compile::ParseOldStyleTargets(
        "TRANS cerberus compiler V2018-08-09\nValid targets: html5  frobnitz\n");
    EXPECT_EQ(report.versionText, "V2018-08-09");
    EXPECT_EQ(report.versionNumber, 1533772800);  // 2018-08-09 00:00 as seconds since 1970
    compile::ApplyOldStyleTargets(targets, report);
    // Two blanks between ids act as one separator, and frobnitz is appended as row 22 and offered
    // with html5.
    EXPECT_EQ(compile::AvailableTargetRows(targets), (std::vector<int>{7, 22}));

    // No version line: the text empties, the number stays.
    compile::ApplyOldStyleTargets(targets, compile::ParseOldStyleTargets("Valid targets: html5\n"));
    EXPECT_EQ(targets.compilerVersionText, "");
    EXPECT_EQ(targets.compilerVersionNumber, 1533772800);
    EXPECT_EQ(compile::ParseMonkeyVersionNumber("v0.5"), 50);
    EXPECT_FALSE(compile::ParseMonkeyVersionNumber("none"));
    // A dated version needs a two-digit month and day, so "2018-8-9" gives no number, as "none"
    // does for the dotted form.
    EXPECT_FALSE(compile::ParseCerberusVersionDate("V2018-8-9"));
}

// Selection after a refresh gives -1 when nothing is offered and keeps the remembered row when it
// is offered. Otherwise rows 4 and 5 are taken before Desktop 15, and Desktop before the first
// offered row: {0,15,16} gives 15, while {0,7} gives 0.
TEST_F(BuildTargets, SelectionAfterRefreshAndStepping) {
    EXPECT_EQ(compile::ChooseTargetAfterRefresh({}, 7), -1);
    EXPECT_EQ(compile::ChooseTargetAfterRefresh({0, 4, 7}, 7), 7);
    EXPECT_EQ(compile::ChooseTargetAfterRefresh({0, 5, 7}, 11), 5);
    EXPECT_EQ(compile::ChooseTargetAfterRefresh({4, 5}, -1), 4);
    EXPECT_EQ(compile::ChooseTargetAfterRefresh({0, 7}, -1), 0);
    EXPECT_EQ(compile::ChooseTargetAfterRefresh({0, 15, 16}, -1), 15);
    EXPECT_EQ(compile::ChooseTargetAfterRefresh({4, 15}, -1), 4);
    // Stepping wraps within the count: forward from 2 of 3 gives 0 and back from 0 gives 2. With
    // no rows it gives -1.
    EXPECT_EQ(compile::StepTargetRow(2, +1, 3), 0);
    EXPECT_EQ(compile::StepTargetRow(0, -1, 3), 2);
    EXPECT_EQ(compile::StepTargetRow(1, +1, 3), 2);
    EXPECT_EQ(compile::StepTargetRow(0, +1, 0), -1);
    EXPECT_STREQ(compile::BuildConfigName(false), "Release");
    EXPECT_STREQ(compile::BuildConfigName(true), "Debug");
}

}  // namespace
