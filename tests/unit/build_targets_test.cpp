// The target table, what compilers report about their targets, and the selection rules.
#include <gtest/gtest.h>

#include "build/targets.h"
#include "core/ids.h"

namespace {

// The table, the available count and the remembered target are shared, so each test starts and
// ends with them reset.
class BuildTargets : public ::testing::Test {
protected:
    void SetUp() override { build::ResetTargetState(); }
    void TearDown() override { build::ResetTargetState(); }
};

// Accepted ids are stored lower case between commas, with a comma at each end, so an id only
// matches a whole entry: "html" finds nothing even though "html5" is accepted. Lookup ignores
// case, so "HTML5_GAME" finds row 7.
TEST_F(BuildTargets, TableHoldsTheBuiltInRowsNormalised) {
    const auto& table = build::Targets().table;
    ASSERT_EQ(table.size(), 22u);
    EXPECT_EQ(table[0].acceptedIds, ",android,android_game,android_game_(api_3),android_game_(experimental),");
    EXPECT_EQ(table[7].displayName, "HTML5");
    EXPECT_EQ(table[7].imageId, core::SWI_TargetHTML5);
    EXPECT_EQ(table[21].displayName, "Raspbian");
    EXPECT_EQ(build::NormaliseAcceptedIds(",,A,b,,"), ",a,b,");
    EXPECT_EQ(build::FindTargetById("HTML5_GAME"), 7);
    EXPECT_EQ(build::FindTargetById("desktop"), 15);
    EXPECT_EQ(build::FindTargetById("html"), -1);
    EXPECT_EQ(build::TargetFolderName(4), "glfw");
    EXPECT_EQ(build::TargetFolderName(15), "desktop");
}

// An empty id gives -1. Two ids of the same row count once (availableCount stays 1), and
// reportedName keeps the latest spelling. An unknown id becomes row 22, shown as reported, with
// lower-case accepted ids and no image. ResetTargets removes the added row and the count.
TEST_F(BuildTargets, RegisterCountsOnceAndAppendsUnknownIds) {
    EXPECT_EQ(build::RegisterTarget(""), -1);
    EXPECT_EQ(build::RegisterTarget("Html5_Game"), 7);
    EXPECT_EQ(build::RegisterTarget("html5"), 7);
    EXPECT_EQ(build::Targets().availableCount, 1);
    EXPECT_EQ(build::Targets().table[7].reportedName, "html5");
    EXPECT_EQ(build::RegisterTarget("Frobnitz"), 22);
    const auto& added = build::Targets().table[22];
    EXPECT_EQ(added.displayName, "Frobnitz");
    EXPECT_EQ(added.acceptedIds, ",frobnitz,");
    EXPECT_EQ(added.imageId, 0);
    EXPECT_EQ(build::Targets().availableCount, 2);
    build::ResetTargets();
    EXPECT_EQ(build::Targets().table.size(), 22u);
    EXPECT_EQ(build::Targets().availableCount, 0);
    EXPECT_TRUE(build::AvailableTargetRows().empty());
}

// A setting that matches no row leaves rememberedTarget at kTargetHtml5. A pending
// rememberedTargetId moves the selection to the row it matches once that row is reported (5 here),
// and is then cleared; registering android, which does not match, changes nothing.
TEST_F(BuildTargets, RememberedTargetIsMatchedWhenReported) {
    build::RememberTargetSetting("Glfw_Game");
    EXPECT_EQ(build::Targets().rememberedTarget, 4);
    build::RememberTargetSetting("nothing-like-it");
    EXPECT_EQ(build::Targets().rememberedTarget, build::kTargetHtml5);
    build::RegisterTarget("android");
    EXPECT_EQ(build::Targets().rememberedTarget, build::kTargetHtml5);
    build::Targets().rememberedTargetId = "glfw3";
    build::RegisterTarget("Desktop_Game_(Glfw3)");
    EXPECT_EQ(build::Targets().rememberedTarget, 5);
    EXPECT_TRUE(build::Targets().rememberedTargetId.empty());
}

// Ids are read after "one of:" up to the period and lower-cased. When the compiler lists targets,
// applying returns -1 rather than a row to start on.
TEST_F(BuildTargets, NewStyleUsageTexts) {
    auto report = build::ParseNewStyleTargets(
        "Mx2cc version 1.1.15\nUsage: mx2cc makeapp [options]\n  -target= target, one of: Desktop, emscripten, wasm. x\n");
    EXPECT_TRUE(report.listsTargets);
    EXPECT_FALSE(report.isWake);
    EXPECT_EQ(report.ids, (std::vector<std::string>{"desktop", "emscripten", "wasm"}));
    EXPECT_EQ(build::ApplyNewStyleTargets(report), -1);
    EXPECT_EQ(build::AvailableTargetRows(), (std::vector<int>{15, 16, 20}));
    EXPECT_EQ(build::Targets().compilerVersionText, "Monkey2");
    EXPECT_TRUE(build::Targets().compilerListsTargets);

    // Wake is recognised both in a text with a target list and in a bare usage line.
    report = build::ParseNewStyleTargets("Wonkey build tool\nwake 2021.04\ntarget, one of: desktop, windows.\n");
    EXPECT_TRUE(report.isWake);
    EXPECT_TRUE(build::ParseNewStyleTargets("wake 2021.04\nUsage: wake app\n").isWake);

    // Without a target list: Desktop and Emscripten, the box starting on Desktop.
    report = build::ParseNewStyleTargets("Usage: mx2cc makeapp|makemods\n");
    EXPECT_FALSE(report.listsTargets);
    EXPECT_EQ(build::ApplyNewStyleTargets(report), build::kTargetDesktop);
    EXPECT_EQ(build::AvailableTargetRows(), (std::vector<int>{15, 16}));
    EXPECT_FALSE(build::Targets().compilerListsTargets);
    // A compiler that could not be started (empty usage) offers the same two.
    EXPECT_EQ(build::ApplyNewStyleTargets(build::ParseNewStyleTargets("")), build::kTargetDesktop);
}

// "V1.86" gives 186, the version times 100, just as "v0.5" gives 50 further down. Targets are
// space separated, applying clears compilerIsWake, and rows come back in table order rather than
// the reported order glfw, html5, android.
TEST_F(BuildTargets, OldStyleOutput) {
    auto report = build::ParseOldStyleTargets("TRANS monkey compiler V1.86\r\n\r\nValid targets: glfw html5 android\n");
    EXPECT_EQ(report.versionText, "V1.86");
    EXPECT_EQ(report.versionNumber, 186);
    EXPECT_EQ(report.ids, (std::vector<std::string>{"glfw", "html5", "android"}));
    build::Targets().compilerIsWake = true;
    build::ApplyOldStyleTargets(report);
    EXPECT_FALSE(build::Targets().compilerIsWake);
    EXPECT_EQ(build::AvailableTargetRows(), (std::vector<int>{0, 4, 7}));  // table order
    EXPECT_EQ(build::Targets().compilerVersionNumber, 186);

    // The doubled space is skipped, and the unknown frobnitz is appended as row 22.
    report = build::ParseOldStyleTargets("TRANS cerberus compiler V2018-08-09\nValid targets: html5  frobnitz\n");
    EXPECT_EQ(report.versionText, "V2018-08-09");
    EXPECT_EQ(report.versionNumber, 1533772800);  // 2018-08-09 00:00 as seconds since 1970
    build::ApplyOldStyleTargets(report);
    EXPECT_EQ(build::AvailableTargetRows(), (std::vector<int>{7, 22}));

    // No version line: the text empties, the number stays.
    build::ApplyOldStyleTargets(build::ParseOldStyleTargets("Valid targets: html5\n"));
    EXPECT_EQ(build::Targets().compilerVersionText, "");
    EXPECT_EQ(build::Targets().compilerVersionNumber, 1533772800);
    EXPECT_EQ(build::ParseMonkeyVersionNumber("v0.5"), 50);
    EXPECT_FALSE(build::ParseMonkeyVersionNumber("none"));
    // A date whose month and day are not two digits each is rejected.
    EXPECT_FALSE(build::ParseCerberusVersionDate("V2018-8-9"));
}

// With no rows the choice is -1, and a previous target that is still offered is kept. Otherwise
// these cases pick 5 from {0,5,7}, 4 from {4,5} and the first row from {0,7}.
TEST_F(BuildTargets, SelectionAfterRefreshAndStepping) {
    EXPECT_EQ(build::ChooseTargetAfterRefresh({}, 7), -1);
    EXPECT_EQ(build::ChooseTargetAfterRefresh({0, 4, 7}, 7), 7);
    EXPECT_EQ(build::ChooseTargetAfterRefresh({0, 5, 7}, 11), 5);
    EXPECT_EQ(build::ChooseTargetAfterRefresh({4, 5}, -1), 4);
    EXPECT_EQ(build::ChooseTargetAfterRefresh({0, 7}, -1), 0);
    // Stepping wraps in both directions: forward from the last of three rows reaches 0, and back
    // from 0 reaches 2. With zero rows the result is -1.
    EXPECT_EQ(build::StepTargetRow(2, +1, 3), 0);
    EXPECT_EQ(build::StepTargetRow(0, -1, 3), 2);
    EXPECT_EQ(build::StepTargetRow(1, +1, 3), 2);
    EXPECT_EQ(build::StepTargetRow(0, +1, 0), -1);
    EXPECT_STREQ(build::BuildConfigName(false), "Release");
    EXPECT_STREQ(build::BuildConfigName(true), "Debug");
}

}  // namespace
