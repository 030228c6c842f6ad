// Compiler installations in the compiler box and the targets in the target box, against
// fixture installations of the fake compiler.
#include "build_gui_fixture.h"

#include "core/settings_location.h"

namespace {

using namespace build_test;

class BuildCompilersTest : public BuildTest {};

TEST_F(BuildCompilersTest, FoundInstallationsAreShownWithTheCompilerInUseSelected) {
    REQUIRE_FAKE_COMPILER();
    const std::string downloads = home_ + "/Downloads/";
    const std::string older = MakeInstallation(downloads + "MonkeyX", {"transcc_linux"});
    testfixture::WriteText(downloads + "MonkeyX/VERSIONS.TXT", "***** v86 *****\nChanges...\n");
    const std::string newer = MakeInstallation(downloads + "MX2Wonkey", {"wake"});
    tk::PushDialogAnswer(documents_test::Answer(tk::AnswerYes));  // run the compilers that were found

    compile::InitCompilers();

    const auto shown = tk::TakeShownDialogs();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].text.find(newer), std::string::npos) << shown[0].text;
    const int box = mainwindow::kCompilerBox;
    ASSERT_EQ(tk::CountWidgetItems(box), 3);
    EXPECT_EQ(tk::GetWidgetItemText(box, 0), "Monkey V86");
    EXPECT_EQ(tk::GetWidgetItemText(box, 1), "Wonkey 2021.04 (linux)");
    EXPECT_EQ(tk::GetWidgetItemText(box, 2), "Browse" + kDots);
    // The newest installation became current, and the box shows it, not the first row.
    EXPECT_EQ(compile::GetCompilerPath(), newer);
    EXPECT_EQ(core::CurrentSettings().PathLinux, newer);
    EXPECT_EQ(tk::GetWidgetState(box), 1);
    EXPECT_EQ(Status(), "Found compiler: Wonkey 2021.04 (linux)");
    // Its targets were asked for: wake lists desktop, emscripten, wasm and windows.
    const int targets = mainwindow::kTargetBox;
    ASSERT_EQ(tk::CountWidgetItems(targets), 4);
    EXPECT_EQ(tk::GetWidgetItemText(targets, 0), "Desktop");
    EXPECT_EQ(tk::GetWidgetItemText(targets, 3), "Wasm");
    EXPECT_EQ(compile::GetSelectedTarget(), compile::kTargetDesktop);
    EXPECT_TRUE(compile::Targets().compilerIsWake);
    EXPECT_TRUE(compile::Targets().compilerListsTargets);

    // Choosing the other row makes it current and asks it for its targets.
    tk::SetWidgetState(box, 0);
    compile::HandleCompilerBoxChoice();
    EXPECT_EQ(compile::GetCompilerPath(), older);
    EXPECT_EQ(tk::GetWidgetItemText(targets, 0), "Android");
    EXPECT_EQ(Status(), "Refreshing targets" + kDots + " done.");
}

// Installations unpacked into home, into the downloads folder that only the desktop's
// user-dirs.dirs names, and into the opt folder are found at start-up.
TEST_F(BuildCompilersTest, StartUpFindsInstallationsInHomeOptAndTheDesktopsDownloads) {
    REQUIRE_FAKE_COMPILER();
    MakeInstallation(home_ + "/MonkeyXPro87a", {"transcc_linux"});
    testfixture::WriteText(home_ + "/MonkeyXPro87a/VERSIONS.TXT", "***** v87a *****\n");
    MakeInstallation(home_ + "/Telechargements/MonkeyX86", {"transcc_linux"});
    testfixture::WriteText(home_ + "/Telechargements/MonkeyX86/VERSIONS.TXT", "***** v86 *****\n");
    const std::string config = core::LinuxConfigFolder(std::getenv("XDG_CONFIG_HOME") ? std::getenv("XDG_CONFIG_HOME") : "", home_);
    testfixture::WriteText(config + "user-dirs.dirs", "XDG_DOWNLOAD_DIR=\"$HOME/Telechargements\"\n");
    MakeInstallation(compile::Compilers().searchOptFolder + "cerberus-x", {"transcc_linux"});
    testfixture::WriteText(compile::Compilers().searchOptFolder + "cerberus-x/VERSIONS.TXT", "Cerberus\n** V2018-08-09 **\n");
    tk::PushDialogAnswer(documents_test::Answer(tk::AnswerYes));  // run the compilers that were found

    compile::InitCompilers();

    EXPECT_EQ(tk::TakeShownDialogs().size(), 1u);

    const int box = mainwindow::kCompilerBox;
    ASSERT_EQ(tk::CountWidgetItems(box), 4);
    EXPECT_EQ(tk::GetWidgetItemText(box, 0), "Cerberus V2018-08-09");
    EXPECT_EQ(tk::GetWidgetItemText(box, 1), "Monkey V86");
    EXPECT_EQ(tk::GetWidgetItemText(box, 2), "Monkey V87a");
    EXPECT_EQ(compile::GetCompilerPath(), home_ + "/MonkeyXPro87a/bin/transcc_linux");
}

TEST_F(BuildCompilersTest, DeclinedFoundCompilersAreListedButNeverRun) {
    REQUIRE_FAKE_COMPILER();
    const std::string wake = MakeInstallation(home_ + "/Downloads/MX2Wonkey", {"wake"});
    tk::PushDialogAnswer(documents_test::Answer(tk::AnswerNo));

    compile::InitCompilers();

    EXPECT_EQ(tk::TakeShownDialogs().size(), 1u);  // asked once only
    ASSERT_EQ(tk::CountWidgetItems(mainwindow::kCompilerBox), 2);
    EXPECT_EQ(tk::GetWidgetItemText(mainwindow::kCompilerBox, 0), "Monkey2");  // the family word alone
    EXPECT_FALSE(fs::exists(fs::path(wake).parent_path() / "fake_log.txt"));

    // Building with it is asked about once more; declined, nothing runs.
    documents_test::WriteBytes(Path("main.monkey"), "Function Main()\nEnd\n");
    compile::ToggleBuildFileLock(Open(Path("main.monkey")));
    tk::PushDialogAnswer(documents_test::Answer(tk::AnswerNo));
    EXPECT_EQ(compile::StartBuild(false), 0);
    EXPECT_EQ(tk::TakeShownDialogs().size(), 1u);
    EXPECT_FALSE(fs::exists(fs::path(wake).parent_path() / "fake_log.txt"));
    tk::PushDialogAnswer(documents_test::Answer(tk::AnswerYes));
    tk::PushDialogAnswer(documents_test::Answer(tk::AnswerOk));  // the new-style warning
    EXPECT_EQ(compile::StartBuild(false), 1);
    EXPECT_TRUE(WaitForJobEnd());
    EXPECT_TRUE(fs::exists(fs::path(wake).parent_path() / "fake_log.txt"));
}

TEST_F(BuildCompilersTest, NoInstallationOffersBrowseAndNoTargets) {
    compile::InitCompilers();
    ASSERT_EQ(tk::CountWidgetItems(mainwindow::kCompilerBox), 2);
    EXPECT_EQ(tk::GetWidgetItemText(mainwindow::kCompilerBox, 0), "No Compilers");
    EXPECT_EQ(tk::GetWidgetItemData(mainwindow::kCompilerBox, 0), compile::kCompilerRowNone);
    EXPECT_EQ(tk::GetWidgetItemData(mainwindow::kCompilerBox, 1), compile::kCompilerRowBrowse);
    ASSERT_EQ(tk::CountWidgetItems(mainwindow::kTargetBox), 1);
    EXPECT_EQ(tk::GetWidgetItemText(mainwindow::kTargetBox, 0), "No Targets");
    EXPECT_EQ(compile::GetSelectedTarget(), -1);
    EXPECT_TRUE(compile::GetCompilerPath().empty());

    // The browse row with the requester cancelled puts the selection back.
    tk::SetWidgetState(mainwindow::kCompilerBox, 1);
    tk::ScriptedAnswer cancel;
    cancel.kind = tk::DialogOpenFile;
    tk::PushDialogAnswer(cancel);
    compile::HandleCompilerBoxChoice();
    EXPECT_EQ(tk::GetWidgetState(mainwindow::kCompilerBox), 0);
}

TEST_F(BuildCompilersTest, BrowsingToAnInstallationRootTakesItsCompiler) {
    REQUIRE_FAKE_COMPILER();
    const std::string root = Path("Cerberus");
    const std::string compiler = MakeInstallation(root, {"trans_linux", "transcc_linux"});
    testfixture::WriteText(root + "/README.txt", "read me");
    tk::ScriptedAnswer chosen;
    chosen.kind = tk::DialogOpenFile;
    chosen.paths = {root + "/README.txt"};
    tk::PushDialogAnswer(chosen);

    EXPECT_EQ(compile::BrowseForCompiler(0), 1);
    EXPECT_EQ(compile::GetCompilerPath(), compiler);  // bin/ + the newest name present
    EXPECT_EQ(tk::GetWidgetItemText(mainwindow::kCompilerBox, tk::GetWidgetState(mainwindow::kCompilerBox)),
              "transcc_linux");
    EXPECT_EQ(compile::Targets().availableCount, 3);
}

TEST_F(BuildCompilersTest, TargetsAreListedRememberedAndStepped) {
    REQUIRE_FAKE_COMPILER();
    compile::RememberTargetSetting("Html5_Game");
    UseCompiler(MakeInstallation(Path("MonkeyX"), {"transcc_linux"}));

    const int box = mainwindow::kTargetBox;
    ASSERT_EQ(tk::CountWidgetItems(box), 3);
    EXPECT_EQ(tk::GetWidgetItemText(box, 0), "Android");
    EXPECT_EQ(tk::GetWidgetItemText(box, 1), "GLFW (PC)");
    EXPECT_EQ(tk::GetWidgetItemText(box, 2), "HTML5");
    EXPECT_EQ(compile::GetSelectedTarget(), compile::kTargetHtml5);  // the remembered one
    EXPECT_EQ(compile::Targets().compilerVersionNumber, 186);
    EXPECT_EQ(compile::Targets().table[compile::kTargetHtml5].reportedName, "html5");

    EXPECT_EQ(compile::StepTarget(1), compile::kTargetAndroid);  // wraps
    EXPECT_EQ(compile::StepTarget(-1), compile::kTargetHtml5);
    compile::UpdateTargetTooltip();

    core::Settings written = core::CurrentSettings();
    compile::StoreBuildSettings(written);
    EXPECT_EQ(written.Target, "html5");

    // Stepping with the toolbar hidden tells the target in the status bar.
    core::CurrentSettings().ShowToolbar = false;
    compile::StepTarget(-1);
    EXPECT_EQ(Status(), "Target: GLFW (PC)");
    const int debug = compile::IsDebugConfig() ? 1 : 0;
    EXPECT_EQ(compile::ToggleDebugConfig(), 1 - debug);
    EXPECT_EQ(tk::GetWidgetState(mainwindow::kDebugBox), 1 - debug);
    EXPECT_EQ(Status(), std::string("Build Config: ") + (debug ? "Release" : "Debug"));
}

TEST_F(BuildCompilersTest, RefreshCommandTellsWhenTheNumberOfTargetsChanged) {
    REQUIRE_FAKE_COMPILER();
    const std::string compiler = MakeInstallation(Path("MonkeyX"), {"transcc_linux"}, "no-targets");
    UseCompiler(compiler);
    EXPECT_EQ(tk::GetWidgetItemText(mainwindow::kTargetBox, 0), "No Targets");
    EXPECT_TRUE(compile::Compilers().list[0].flags & compile::kCompilerNoTargets);

    tk::PushDialogAnswer(documents_test::Answer(tk::AnswerOk));
    compile::RefreshTargetsCommand();
    auto shown = tk::TakeShownDialogs();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "No targets available (or specified compiler is invalid).");
    EXPECT_EQ(Status(), "Refreshing targets" + kDots + " none found!");

    testfixture::WriteText(fs::path(compiler).parent_path().string() + "/fake_mode", "unknown-target\n");
    tk::PushDialogAnswer(documents_test::Answer(tk::AnswerOk));
    compile::RefreshTargetsCommand();
    shown = tk::TakeShownDialogs();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "There are now 3 targets available.");
    EXPECT_EQ(tk::GetWidgetItemText(mainwindow::kTargetBox, 2), "frobnitz");
    EXPECT_EQ(compile::GetSelectedTarget(), compile::kTargetGlfw);
    EXPECT_FALSE(compile::Compilers().list[0].flags & compile::kCompilerNoTargets);
}

TEST_F(BuildCompilersTest, ACompilerThatHangsIsGivenUpAfterTheTimeout) {
    REQUIRE_FAKE_COMPILER();
    const std::string wake = MakeInstallation(Path("Hanging"), {"wake"}, "hang");
    core::CurrentSettings().PathLinux = wake;  // the user's own setting: run without asking
    compile::Compilers().queryTimeoutMs = 300;

    compile::InitCompilers();

    EXPECT_EQ(tk::GetWidgetItemText(mainwindow::kCompilerBox, 0), "Monkey2");
    // The usage query hung too: the two targets of every new-style compiler.
    ASSERT_EQ(tk::CountWidgetItems(mainwindow::kTargetBox), 2);
    EXPECT_EQ(compile::GetSelectedTarget(), compile::kTargetDesktop);
    EXPECT_EQ(CountProcessesOf(wake), 0);
}

TEST_F(BuildCompilersTest, SettingsCarryTheInstallationsAcrossRuns) {
    REQUIRE_FAKE_COMPILER();
    const std::string first = MakeInstallation(Path("MonkeyX"), {"transcc_linux"});
    const std::string second = MakeInstallation(Path("MonkeyY"), {"trans_linux"}, "no-targets");
    compile::RegisterBuildHooks();
    auto& hooks = core::SettingsHooksTable();
    core::CurrentSettings().PathLinux = first;
    hooks.addCompiler(first);
    hooks.addCompiler(second);
    hooks.compilers.load({{"/kept/bin/wake", "Kept 1", 2, false}});
    compile::InitCompilers();
    // The one without targets is listed while it is here...
    ASSERT_EQ(tk::CountWidgetItems(mainwindow::kCompilerBox), 3);
    EXPECT_EQ(compile::GetCompilerPath(), first);

    tk::SetWidgetState(mainwindow::kCompilerBox, tk::GetWidgetState(mainwindow::kCompilerBox) == 0 ? 1 : 0);
    compile::HandleCompilerBoxChoice();
    EXPECT_EQ(compile::GetCompilerPath(), second);
    // ...and marked so that it is written only while it is the current compiler.
    bool sawSecond = false, sawKept = false;
    for (const auto& entry : hooks.compilers.save()) {
        if (entry.path == second) sawSecond = entry.givesNoTargets;
        if (entry.path == "/kept/bin/wake") sawKept = entry.kind == 2;
    }
    EXPECT_TRUE(sawSecond);
    EXPECT_TRUE(sawKept);
    EXPECT_EQ(core::CurrentSettings().PathLinux, second);
}

TEST_F(BuildCompilersTest, OpensTheConfigurationAndVersionsFiles) {
    REQUIRE_FAKE_COMPILER();
    const std::string compiler = MakeInstallation(Path("MonkeyX"), {"transcc_linux"});
    UseCompiler(compiler);
    tk::PushDialogAnswer(documents_test::Answer(tk::AnswerOk));
    compile::OpenCompilerConfig();
    auto shown = tk::TakeShownDialogs();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].text.find("config.linux.txt"), std::string::npos);

    // Found by its name in any letter case.
    testfixture::WriteText(fs::path(compiler).parent_path().string() + "/CONFIG.LINUX.TXT", "X=1\n");
    testfixture::WriteText(Path("MonkeyX/versions.txt"), "** V86 **\n");
    compile::OpenCompilerConfig();
    compile::OpenCompilerVersions();
    ASSERT_EQ(editor::DocumentCount(), 2);
    EXPECT_EQ(editor::ActiveDocument()->name, "versions.txt");
}

}  // namespace
