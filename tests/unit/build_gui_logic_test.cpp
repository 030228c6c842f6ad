// The plain decisions behind the build's boxes and commands.
#include <gtest/gtest.h>

#include "compile/build_output.h"
#include "compile/build_rules.h"
#include "compile/build_state.h"
#include "compile/compilers.h"
#include "compile/target_box.h"
#include "compile/target_state.h"
#include "core/settings.h"
#include "logic/ids.h"
#include "logic/translations.h"

namespace {

using namespace compile;

// Existence check handed to MakeCompilerBoxRows: a path reads as absent exactly when it contains
// "missing", so a test picks a missing installation by its path alone and never touches the file
// system.
bool ExistsUnlessMissing(const std::string& path) {
    return path.find("missing") == std::string::npos;
}

// The target table is shared state, so it is reset both before and after each test; otherwise
// targets registered in one test would show up in the next one's boxes.
class BuildRulesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        core::ResetTranslations();  // texts come back as their keys
        ResetTargetState();
    }
    void TearDown() override { ResetTargetState(); }
};

// Rows keep list order and leave out entries whose kind is not kCompilerKindOffered. Each row's
// data is the entry's list index plus one: the first entry gives 1, and the third gives 3 even
// though the second is skipped. An entry the check calls absent shows the MissingCompiler key with
// the error image, and Browse closes the box.
TEST_F(BuildRulesTest, CompilerBoxListsOfferedEntriesThenBrowse) {
    const std::vector<CompilerInstall> list = {
        {"/a/bin/trans_linux", "Monkey V66", kCompilerKindOffered, 0},
        {"/b/bin/wake", "Stored", 2, 0},  // other kinds are never offered
        {"/missing/bin/mx2cc_linux", "Monkey2 1.1", kCompilerKindOffered, 0},
    };
    const auto rows = MakeCompilerBoxRows(list, ExistsUnlessMissing);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].text, "Monkey V66");
    EXPECT_EQ(rows[0].imageId, core::SWI_Launch);
    EXPECT_EQ(rows[0].data, 1);
    EXPECT_EQ(rows[1].text, "Build.MissingCompiler");
    EXPECT_EQ(rows[1].imageId, core::SWI_Error);
    EXPECT_EQ(rows[1].data, 3);
    EXPECT_EQ(rows[2].text, "Misc.Browse");
    EXPECT_EQ(rows[2].data, kCompilerRowBrowse);

    // CompilerIndexOfRow turns row data back into a list index: data 3 gives index 2. The None and
    // Browse markers, and data 4 (past a three-entry list), give -1.
    EXPECT_EQ(CompilerIndexOfRow(3, list), 2);
    for (std::int64_t data : {kCompilerRowNone, kCompilerRowBrowse, std::int64_t{4}})
        EXPECT_EQ(CompilerIndexOfRow(data, list), -1) << data;
}

// With no offered entry the box holds a NoCompilers row with data kCompilerRowNone, then Browse.
// FindCompilerBoxRow given an empty list lands on row 0 whatever path it is asked for.
TEST_F(BuildRulesTest, CompilerBoxWithoutInstallationsOffersOnlyBrowse) {
    const auto rows = MakeCompilerBoxRows({{"/x/bin/wake", "Kept", 2, 0}}, ExistsUnlessMissing);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].text, "Build.NoCompilers");
    EXPECT_EQ(rows[0].data, kCompilerRowNone);
    EXPECT_EQ(rows[1].data, kCompilerRowBrowse);
    EXPECT_EQ(FindCompilerBoxRow(rows, {}, "/x/bin/wake"), 0);
}

// "/b/bin/./wake" finds row 1 just as "/b/bin/wake" does, so "." parts do not stop a match. A path
// that is not listed, or an empty one, gives row 0.
TEST_F(BuildRulesTest, CompilerBoxSelectsTheRowOfTheCurrentCompiler) {
    const std::vector<CompilerInstall> list = {
        {"/a/bin/trans_linux", "Monkey V66", kCompilerKindOffered, 0},
        {"/b/bin/wake", "Wonkey 2021", kCompilerKindOffered, 0},
    };
    const auto rows = MakeCompilerBoxRows(list, ExistsUnlessMissing);
    EXPECT_EQ(FindCompilerBoxRow(rows, list, "/b/bin/wake"), 1);
    EXPECT_EQ(FindCompilerBoxRow(rows, list, "/b/bin/./wake"), 1);
    EXPECT_EQ(FindCompilerBoxRow(rows, list, "/elsewhere/wake"), 0);
    EXPECT_EQ(FindCompilerBoxRow(rows, list, ""), 0);
}

// Before anything registers there is a single NoTargets row. Ids registered as html5, glfw,
// frobnitz, android come back as Android, Glfw, Html5, which is table order rather than
// registration order, followed by the unknown id.
TEST_F(BuildRulesTest, TargetBoxListsOfferedRowsInTableOrder) {
    EXPECT_EQ(MakeTargetBoxRows().size(), 1u);
    EXPECT_EQ(MakeTargetBoxRows()[0].data, kTargetRowNone);
    EXPECT_EQ(MakeTargetBoxRows()[0].text, "Build.NoTargets");
    for (const char* id : {"html5", "glfw", "frobnitz", "android"}) RegisterTarget(EditableTargets(), id);
    const auto rows = MakeTargetBoxRows();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].text, "Android");
    EXPECT_EQ(rows[0].data, kTargetAndroid);
    EXPECT_EQ(rows[1].data, kTargetGlfw);
    EXPECT_EQ(rows[2].data, kTargetHtml5);
    EXPECT_EQ(rows[3].text, "frobnitz");  // an unknown id is shown as reported, without an image
    EXPECT_EQ(rows[3].imageId, 0);
}

// An idle job starts on either command. A running build stops on the build command and ignores
// launch, and a running launch does the reverse. Refreshing and finishing ignore each command
// listed here.
TEST_F(BuildRulesTest, BuildCommandsWhileAJobRuns) {
    struct Case {
        int state;
        bool launch;
        BusyAction action;
    };
    const Case cases[] = {
        {BuildIdle, false, BusyAction::Start},        {BuildIdle, true, BusyAction::Start},
        {BuildBuilding, false, BusyAction::Stop},     {BuildBuilding, true, BusyAction::Ignore},
        {BuildLaunching, true, BusyAction::Stop},     {BuildLaunching, false, BusyAction::Ignore},
        {BuildRefreshing, false, BusyAction::Ignore}, {BuildRefreshing, true, BusyAction::Ignore},
        {BuildFinishing, true, BusyAction::Ignore},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ActionForBuildCommand(c.state, c.launch), c.action) << c.state << " " << c.launch;
}

// Every space is dropped before ".monkey" is added, so " a b  c " gives "abc.monkey". The folder
// prefix is the date number, a dash, the second value as eight upper-case hex digits padded with
// zeros (0x2A gives "0000002A"), and a final dash.
TEST_F(BuildRulesTest, TemporaryCopyNames) {
    EXPECT_EQ(TemporaryCopyFileName("Untitled 1"), "Untitled1.monkey");
    EXPECT_EQ(TemporaryCopyFileName(" a b  c "), "abc.monkey");
    EXPECT_EQ(TemporaryCopyFolderPrefix(20240305, 0x2A), "20240305-0000002A-");
    EXPECT_EQ(TemporaryCopyFolderPrefix(20991231, 0xDEADBEEF), "20991231-DEADBEEF-");
}

// The folder may be given with or without its trailing separator, and the folder itself counts as
// inside. A ".." that climbs out of the folder counts as outside, while "." parts are ignored. An
// empty path or an empty folder is never inside.
TEST_F(BuildRulesTest, PathInsideFolder) {
    const core::PlatformRules& linux = core::kLinuxRules;
    struct Case {
        const char* path;
        const char* folder;
        bool inside;
    };
    const Case cases[] = {
        {"/p/game.build/html5/main.cpp", "/p/game.build/", true},
        {"/p/game.build/html5/main.cpp", "/p/game.build", true},
        {"/p/game.build", "/p/game.build/", true},
        {"/p/game.monkey", "/p/game.build/", false},
        {"/p/game.buildv86/x", "/p/game.build/", false},  // a longer name is no sub-folder
        {"/p/game.build/../game.monkey", "/p/game.build/", false},
        {"/p/./game.build/a", "/p/game.build/", true},
        {"", "/p/", false},
        {"/p/a", "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsPathInsideFolder(c.path, c.folder, linux), c.inside) << c.path << " in " << c.folder;
    // Windows folders compare ignoring letter case.
    EXPECT_TRUE(
        IsPathInsideFolder("C:\\Proj\\Game.Build\\x.txt", "c:\\proj\\game.build\\", core::kWindowsRules));
}

// A launch ends well here only with a known exit code of 0 and no success line: a success line
// followed by exit code 2 still fails. A build counts as well ended on a success line even with
// exit code 1; without that line it needs exit code 0. Each case with an unknown exit code is
// judged as failed.
TEST_F(BuildRulesTest, HowAJobThatEndedByItselfIsJudged) {
    struct Case {
        bool launch, successSeen, exitKnown;
        int exitCode;
        bool well;
    };
    const Case cases[] = {
        {true, false, true, 3, false},   // the launcher failed, also after the program started
        {true, false, true, 1, false},   // the build of a launch failed without a recognised line
        {true, false, true, 0, true},    // a launch whose target starts elsewhere (a browser)
        {true, true, true, 2, false},    // a launch's build succeeded, its run did not
        {true, false, false, 0, false},  // a launcher ended by a signal
        {false, true, true, 1, true},    // "Build succeeded" was printed
        {false, false, true, 0, true},   // a quiet compiler that exited with 0
        {false, false, true, 2, false}, {false, false, false, 0, false},  // no exit code known
    };
    for (const Case& c : cases)
        EXPECT_EQ(JobEndedWell(c.launch, c.successSeen, c.exitKnown, c.exitCode), c.well)
            << c.launch << c.successSeen << c.exitKnown << c.exitCode;
}

// The line text alone decides ErrorOnLine, even when the file is empty. A file without a line
// gives ErrorInFile, and neither gives GenericError.
TEST_F(BuildRulesTest, ErrorReportKeys) {
    EXPECT_STREQ(ErrorReportKey("/p/a.monkey", "12"), "Build.ErrorOnLine");
    EXPECT_STREQ(ErrorReportKey("", "12"), "Build.ErrorOnLine");
    EXPECT_STREQ(ErrorReportKey("/p/a.monkey", ""), "Build.ErrorInFile");
    EXPECT_STREQ(ErrorReportKey("", ""), "Build.GenericError");
}

// Positions count from 1 and 0 means no match. The last match starting at or after the start
// position is returned: for "a.b.c", start 4 still finds 4 but start 5 finds nothing. Overlapping
// matches count, so "aa" in "aaa" gives 2. Ignoring case reaches "ERROR" at 13.
TEST_F(BuildRulesTest, FindLastOccurrence) {
    struct Case {
        const char* text;
        const char* part;
        int start;
        bool matchCase;
        std::size_t position;
    };
    const Case cases[] = {
        {"a.b.c", ".", 1, true, 4},
        {"a.b.c", ".", 4, true, 4},
        {"a.b.c", ".", 5, true, 0},
        {"a.b.c", ".", -3, true, 4},  // a start below 1 counts as 1
        {"aaa", "aa", 1, true, 2},
        {"Error error ERROR", "error", 1, true, 7},
        {"Error error ERROR", "error", 1, false, 13},
        {"", "x", 1, true, 0},
        {"x", "", 1, true, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindLastOccurrence(c.text, c.part, c.start, c.matchCase), c.position)
            << c.text << " / " << c.part;
}

// Passing true returns the job to idle but keeps the hooks, while the plain call clears the hooks
// as well.
TEST_F(BuildRulesTest, ResetBuildStateKeepsHooksOnlyWhenAsked) {
    ResetBuildState();
    Builds().hooks.rebuildHelpIndex = [] {};
    Builds().job.state = BuildBuilding;
    ResetBuildState(true);
    EXPECT_EQ(GetBuildState(), BuildIdle);
    EXPECT_TRUE(Builds().hooks.rebuildHelpIndex);
    ResetBuildState();
    EXPECT_FALSE(Builds().hooks.rebuildHelpIndex);
}

// Without a main window to show them the boxes read as absent: no target is selected,
// none can be stepped to, and the Debug configuration is the setting's.
TEST_F(BuildRulesTest, WithoutAMainWindowTheBoxesReadAsAbsent) {
    ResetBuildOutput();
    EXPECT_EQ(GetSelectedTarget(), -1);
    EXPECT_EQ(FindTargetRow(0), -1);
    EXPECT_FALSE(SelectTarget(0));
    EXPECT_EQ(StepTarget(1), -1);
    // IsDebugConfig follows the Debug setting in both directions.
    for (bool debug : {false, true}) {
        core::EditableSettings().Debug = debug;
        EXPECT_EQ(IsDebugConfig(), debug);
    }
    EXPECT_EQ(ToggleDebugConfig(), 0);  // from Debug to Release, kept in the setting
    EXPECT_FALSE(core::CurrentSettings().Debug);
}

}  // namespace
