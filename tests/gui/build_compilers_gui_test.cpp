// Compiler installations in the compiler box and the targets in the target box, against
// fixture installations of the fake compiler.
#include "build_gui_fixture.h"

#include "core/settings_file.h"
#include "core/settings_location.h"

namespace {

using namespace build_test;

class BuildCompilersTest : public BuildTest {
  protected:
    // The settings as the program writes them at its exit.
    static std::string WrittenSettings() {
        core::SettingsHooksTable().beforeWrite = compile::StoreBuildSettings;
        return core::FormatSettingsText(core::CurrentPlatformRules(), std::tm{});
    }

    // The next start of the program: nothing of this run is left but the settings file,
    // which is read again before the compilers are looked for.
    void Restart(const std::string& settingsText) {
        const std::string file = Path("Vostrel.ini");
        testfixture::WriteText(file, settingsText);
        compile::ResetBuildState();
        compile::ResetCompilers();
        compile::ResetTargetState();
        core::ResetSettings();
        core::ResetSettingsHooks();
        compile::RegisterBuildHooks();
        compile::Compilers().searchSystemRoot = folder_ + "/system-root/";
        compile::Compilers().searchOptFolder = folder_ + "/opt/";
        tk::ClearWidgetItems(mainwindow::kCompilerBox);
        tk::ClearWidgetItems(mainwindow::kTargetBox);
        ASSERT_TRUE(core::ReadSettings(file));
    }
};

// A found compiler the user refused is listed but never becomes current: the settings
// do not keep it as the user's own, so the next start asks again; picking it in the box
// or building with it asks first, before its targets are needed.
TEST_F(BuildCompilersTest, ARefusedFoundCompilerIsNeverCurrentAndIsAskedAboutAgain) {
    REQUIRE_FAKE_COMPILER();
    const std::string root = home_ + "/Downloads/MonkeyX";
    const std::string transcc = MakeInstallation(root, {"transcc_linux"});
    testfixture::WriteText(root + "/VERSIONS.TXT", "***** v86 *****\n");
    const std::string log = root + "/bin/fake_log.txt";
    const int box = mainwindow::kCompilerBox;

    tk::PushDialogAnswer(documents_test::Answer(tk::AnswerNo));
    compile::InitCompilers();
    ASSERT_EQ(tk::TakeShownDialogs().size(), 1u);
    EXPECT_EQ(compile::GetCompilerPath(), "");
    EXPECT_EQ(tk::GetWidgetItemText(box, tk::GetWidgetState(box)), "Monkey V86");  // listed
    EXPECT_EQ(tk::GetWidgetItemText(mainwindow::kTargetBox, 0), "No Targets");
    EXPECT_FALSE(fs::exists(log));
    std::string written = WrittenSettings();
    EXPECT_NE(written.find("\nPath-Linux=\n"), std::string::npos) << written;

    Restart(written);
    tk::PushDialogAnswer(documents_test::Answer(tk::AnswerNo));
    compile::InitCompilers();
    auto shown = tk::TakeShownDialogs();
    ASSERT_EQ(shown.size(), 1u);  // asked again, once
    EXPECT_NE(shown[0].text.find(transcc), std::string::npos) << shown[0].text;
    EXPECT_EQ(compile::GetCompilerPath(), "");
    EXPECT_FALSE(fs::exists(log));

    // Picked in the box and refused again: still not current.
    tk::SetWidgetState(box, 0);
    tk::PushDialogAnswer(documents_test::Answer(tk::AnswerNo));
    compile::HandleCompilerBoxChoice();
    shown = tk::TakeShownDialogs();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].text.find("not chosen by you"), std::string::npos) << shown[0].text;
    EXPECT_EQ(compile::GetCompilerPath(), "");
    EXPECT_EQ(compile::Targets().availableCount, 0);

    // Build with the compiler the box shows: asked before the missing targets stop it;
    // allowed, it becomes current, is asked for its targets and builds.
    OpenBuildFile("main.monkey", "Function Main()\nEnd\n");
    tk::PushDialogAnswer(documents_test::Answer(tk::AnswerYes));
    EXPECT_EQ(compile::StartBuild(false), 1);
    shown = tk::TakeShownDialogs();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].text.find(transcc), std::string::npos) << shown[0].text;
    EXPECT_EQ(compile::GetCompilerPath(), transcc);
    EXPECT_EQ(compile::Targets().availableCount, 3);
    EXPECT_TRUE(WaitForJobEnd());
    EXPECT_TRUE(fs::exists(log));
    // Allowed by the user, it is the user's own compiler from now on.
    written = WrittenSettings();
    EXPECT_NE(written.find("\nPath-Linux=" + transcc + "\n"), std::string::npos) << written;
}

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
    const std::string config =
        core::LinuxConfigFolder(std::getenv("XDG_CONFIG_HOME") ? std::getenv("XDG_CONFIG_HOME") : "", home_);
    testfixture::WriteText(config + "user-dirs.dirs", "XDG_DOWNLOAD_DIR=\"$HOME/Telechargements\"\n");
    MakeInstallation(compile::Compilers().searchOptFolder + "cerberus-x", {"transcc_linux"});
    testfixture::WriteText(compile::Compilers().searchOptFolder + "cerberus-x/VERSIONS.TXT",
                           "Cerberus\n** V2018-08-09 **\n");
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

// A found compiler that vanished is not made current: a file planted there later would
// otherwise run as the user's own choice.
TEST_F(BuildCompilersTest, AVanishedFoundCompilerIsNotTaken) {
    REQUIRE_FAKE_COMPILER();
    const std::string transcc = MakeInstallation(home_ + "/Downloads/MonkeyX", {"transcc_linux"});
    tk::PushDialogAnswer(documents_test::Answer(tk::AnswerNo));
    compile::InitCompilers();
    ASSERT_EQ(tk::TakeShownDialogs().size(), 1u);
    fs::remove(transcc);
    compile::FillCompilerCombo();
    ASSERT_EQ(tk::GetWidgetItemText(mainwindow::kCompilerBox, 0), "Missing Compiler");
    tk::SetWidgetState(mainwindow::kCompilerBox, 0);
    tk::PushDialogAnswer(documents_test::Answer(tk::AnswerOk));
    compile::HandleCompilerBoxChoice();
    const auto shown = tk::TakeShownDialogs();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "File not found:\n\n" + transcc);
    EXPECT_EQ(compile::GetCompilerPath(), "");
}

TEST_F(BuildCompilersTest, BrowseTakesOnlyACompiler) {
    REQUIRE_FAKE_COMPILER();
    const std::string root = Path("Cerberus");
    const std::string compiler = MakeInstallation(root, {"trans_linux", "transcc_linux"});
    testfixture::WriteText(root + "/README.txt", "read me");
    compile::InitCompilers();
    const int box = mainwindow::kCompilerBox;
    tk::ScriptedAnswer chosen;
    chosen.kind = tk::DialogOpenFile;

    // A source file chosen by mistake, or an empty file under a compiler's name, is
    // refused and changes nothing.
    const std::string source = Path("game/main.monkey");
    testfixture::WriteText(source, "Function Main()\nEnd\n");
    testfixture::WriteText(Path("empty/bin/wake"), "");
    for (const std::string& path : {source, Path("empty/bin/wake")}) {
        tk::SetWidgetState(box, tk::CountWidgetItems(box) - 1);  // Browse...
        chosen.paths = {path};
        tk::PushDialogAnswer(chosen);
        tk::PushDialogAnswer(documents_test::Answer(tk::AnswerOk));
        compile::HandleCompilerBoxChoice();
        const auto shown = tk::TakeShownDialogs();
        ASSERT_EQ(shown.size(), 2u);
        EXPECT_EQ(shown[1].text.rfind("This is not a compiler:\n\n" + path + "\n", 0), 0u) << shown[1].text;
        EXPECT_EQ(compile::GetCompilerPath(), "");
        EXPECT_EQ(core::CurrentSettings().PathLinux, "");
        EXPECT_EQ(tk::GetWidgetItemText(box, tk::GetWidgetState(box)), "No Compilers");
    }

    // Any file in an installation's root leads to its compiler.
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
    compile::RememberTargetSetting(compile::EditableTargets(), "Html5_Game");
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
    core::EditableSettings().ShowToolbar = false;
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
    core::EditableSettings().PathLinux = wake;  // the user's own setting: run without asking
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
    core::EditableSettings().PathLinux = first;
    hooks.addCompiler(first);
    hooks.addCompiler(second);
    hooks.compilers.load({{"/kept/bin/wake", "Kept 1", 2, false}});
    compile::InitCompilers();
    // The one without targets is listed while it is here...
    ASSERT_EQ(tk::CountWidgetItems(mainwindow::kCompilerBox), 3);
    EXPECT_EQ(compile::GetCompilerPath(), first);

    // Listed by the settings but not the user's setting: choosing it asks first.
    tk::SetWidgetState(mainwindow::kCompilerBox, tk::GetWidgetState(mainwindow::kCompilerBox) == 0 ? 1 : 0);
    tk::PushDialogAnswer(documents_test::Answer(tk::AnswerYes));
    compile::HandleCompilerBoxChoice();
    const auto shown = tk::TakeShownDialogs();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].text.find(second), std::string::npos) << shown[0].text;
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
