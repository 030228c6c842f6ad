// Build and Build-and-Launch against fixture installations of the fake compiler: the
// output in the log views, the result in the status bar, the first error opened at its
// line, stopping, the command line, temporary copies, build folders and the log commands.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "build_gui_fixture.h"

#include "mainwindow/requesters.h"
#include "toolkit/editor_messages.h"
#include "toolkit/scintilla_ids.h"

namespace {

using namespace build_test;

// A three-line source with a Main function, used where the line numbers of the document do not
// matter to the test.
constexpr const char* kSource = "Function Main()\n  Print \"hi\"\nEnd\n";

std::string SourceOfLines(int count) {
    std::string text;
    for (int i = 1; i <= count; ++i) text += "' line " + std::to_string(i) + "\n";
    return text;
}

// Shared setup for the build and launch tests. It adds an old-style installation helper and two
// probes: one for the editor caret and one for the style of a line in an output view.
class BuildRunTest : public BuildTest {
  protected:
    // An old-style installation offering glfw, html5 and android, HTML5 selected.
    std::string UseOldStyle(const std::string& mode = "") {
        // The mode string is handed on to the installation, and the fake compiler acts on it
        // (error, flood, hang and so on). The empty default gives its plain successful run.
        const std::string compiler = MakeInstallation(Path("MonkeyX"), {"transcc_linux"}, mode);
        // The html5 target is remembered before UseCompiler puts the installation in use. The
        // old-style tests then expect "-target=html5" as the compiler's first argument.
        compile::RememberTargetSetting(compile::EditableTargets(), "html5");
        UseCompiler(compiler);
        return compiler;
    }

    static int CaretLine(const editor::EditorDocument* document) {
        const auto pos = tk::SendEditorMessage(document->editor, sci::SCI_GETCURRENTPOS);
        return static_cast<int>(tk::SendEditorMessage(document->editor, sci::SCI_LINEFROMPOSITION,
                                                      static_cast<std::uintptr_t>(pos)));
    }

    // Finds only the first occurrence of part in the view's text and reads the style byte one past
    // its start. Returns -1 when the text is absent, which can never match a real style constant.
    static int StyleOfLineContaining(int view, const std::string& part) {
        const std::string text = ViewText(view);
        const std::size_t at = text.find(part);
        if (at == std::string::npos) return -1;
        return static_cast<int>(tk::SendEditorMessage(view, sci::SCI_GETSTYLEAT, at + 1));
    }
};

// A new-style installation (mx2cc_linux) starts on the desktop target. Its build reports progress
// live, ends with "done." and passes makeapp with target, config and file as exactly four
// arguments.
TEST_F(BuildRunTest, BuildShowsItsOutputLiveAndReportsSuccess) {
    REQUIRE_FAKE_COMPILER();
    const std::string compiler = MakeInstallation(Path("MX2"), {"mx2cc_linux"});
    UseCompiler(compiler);
    ASSERT_EQ(compile::GetSelectedTarget(), compile::kTargetDesktop);
    OpenBuildFile("main.monkey", kSource);
    tk::PushDialogAnswer(documents_test::Answer(tk::AnswerOk));  // the new-style warning, once

    // StartBuild returns 1 when a job was started and 0 when it was refused or when it stopped a
    // running job.
    ASSERT_EQ(compile::StartBuild(false), 1);
    EXPECT_EQ(compile::GetBuildState(), compile::BuildBuilding);
    EXPECT_EQ(Status(), "Building 'main.monkey'" + kDots);
    // Output is collected by a poll timer on the main window. The timer must be running for as
    // long as the job is.
    EXPECT_TRUE(tk::IsWindowTimerRunning(mainwindow::kMainWindow, mainwindow::kBuildPollTimer));
    EXPECT_GE(controls::FindCanvasButton(mainwindow::kBuildButton)->image, 0);  // the stop image
    EXPECT_LT(controls::FindCanvasButton(mainwindow::kLaunchButton)->image, 0);
    ASSERT_TRUE(WaitForJobEnd());

    const std::string log = ViewText(mainwindow::kBuildLog);
    EXPECT_NE(log.find("Parsing...\nSemanting...\n"), std::string::npos) << log;
    EXPECT_NE(log.find("Build succeeded\n"), std::string::npos);
    EXPECT_EQ(Status(), "Building 'main.monkey'" + kDots + " done.");
    EXPECT_TRUE(core::CurrentSettings().MX2Warned);
    EXPECT_GE(controls::FindCanvasButton(mainwindow::kLaunchButton)->image,
              0);  // both show their own images again
    // The fake compiler appends its arguments to fake_log.txt beside its own executable.
    // LastLoggedArguments returns those of the last invocation.
    const auto args = LastLoggedArguments(fs::path(compiler).parent_path().string() + "/fake_log.txt");
    ASSERT_EQ(args.size(), 4u);
    EXPECT_EQ(args[0], "makeapp");
    EXPECT_EQ(args[1], "-target=desktop");
    // The config argument follows the Debug setting at build time, so both settings are accepted.
    EXPECT_EQ(args[2], core::CurrentSettings().Debug ? "-config=debug" : "-config=release");
    EXPECT_EQ(args[3], Path("main.monkey"));
}

// In "hang" mode the compiler prints "hanging" and keeps running. Seeing that text in the log
// while the state is still BuildBuilding proves that output is shown before the process exits.
TEST_F(BuildRunTest, OutputArrivesWhileTheCompilerStillRunsAndStopEndsIt) {
    REQUIRE_FAKE_COMPILER();
    UseOldStyle();
    testfixture::WriteText(Path("MonkeyX/bin/fake_mode"), "hang\n");
    OpenBuildFile("main.monkey", kSource);
    ASSERT_EQ(compile::StartBuild(false), 1);
    // The child's pid is taken while the job is running, so that after the stop the test can check
    // the process itself is gone.
    const int pid = tk::GetChildProcessId(compile::Builds().job.process);
    ASSERT_TRUE(
        PumpUntil([] { return ViewText(mainwindow::kBuildLog).find("hanging") != std::string::npos; }));
    EXPECT_EQ(compile::GetBuildState(), compile::BuildBuilding);

    // Build-and-Launch does not stop a build; Build does.
    EXPECT_EQ(compile::StartBuild(true), 0);
    EXPECT_EQ(compile::GetBuildState(), compile::BuildBuilding);
    // A Build request during a build is the stop command. The state drops to idle at once, and the
    // process is ended before StartBuild returns.
    EXPECT_EQ(compile::StartBuild(false), 0);
    EXPECT_EQ(compile::GetBuildState(), compile::BuildIdle);
    EXPECT_FALSE(IsProcessAlive(pid));
    EXPECT_EQ(Status(), "Building 'main.monkey'" + kDots + " stopped.");
    const std::string log = ViewText(mainwindow::kBuildLog);
    // A blank line separates the compiler's last output from the "Build stopped." result line.
    EXPECT_NE(log.find("hanging\n\nBuild stopped.\n"), std::string::npos) << log;
    EXPECT_EQ(StyleOfLineContaining(mainwindow::kBuildLog, "Build stopped."), compile::kOutputStyleResult);
}

TEST_F(BuildRunTest, AnErrorLineOpensTheFileAtTheReportedLine) {
    REQUIRE_FAKE_COMPILER();
    UseOldStyle("error-old");
    editor::EditorDocument* main = OpenBuildFile("main.monkey", SourceOfLines(30));
    ASSERT_NE(main, nullptr);
    documents_test::WriteBytes(Path("other.monkey"), "x");
    Open(Path("other.monkey"));                                  // the error's document is not the active one
    // Queued for the single error box. The box is what the test expects, and it would block the
    // pump if left unanswered.
    tk::PushDialogAnswer(documents_test::Answer(tk::AnswerOk));  // the error popup

    ASSERT_EQ(compile::StartBuild(false), 1);
    ASSERT_TRUE(WaitForJobEnd());

    const auto shown = tk::TakeShownDialogs();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "Error on Line 12 of 'main.monkey'\n --> Identifier 'x' not found.");
    EXPECT_EQ(Status(), "Building 'main.monkey'" + kDots + " error!");
    EXPECT_EQ(editor::ActiveDocument(), main);
    EXPECT_EQ(CaretLine(main), 11);
    // The whole reported line is selected, without its line end.
    EXPECT_EQ(editor::GetEditorSelectionText(main->editor), "' line 12");
    // The old-style error line in the log ("<12> : Error : ") takes the error style.
    EXPECT_EQ(StyleOfLineContaining(mainwindow::kBuildLog, "<12> : Error : "), compile::kOutputStyleError);
}

// A wake-style compiler whose error output carries terminal escape sequences. The log must keep
// only the text, and the error must still be recognised with its bracketed line number.
TEST_F(BuildRunTest, AWakeErrorLosesItsColoursAndOpensTheFile) {
    REQUIRE_FAKE_COMPILER();
    core::EditableSettings().MX2Warned = true;
    UseCompiler(MakeInstallation(Path("Wonkey"), {"wake"}, "wake-escapes"));
    ASSERT_TRUE(compile::Targets().compilerIsWake);
    editor::EditorDocument* main = OpenBuildFile("main.wx", SourceOfLines(12));
    tk::PushDialogAnswer(documents_test::Answer(tk::AnswerOk));
    ASSERT_EQ(compile::StartBuild(false), 1);
    ASSERT_TRUE(WaitForJobEnd());
    const std::string log = ViewText(mainwindow::kBuildLog);
    // The "[9]" form of the line number. It appears here with no escape bytes left around it.
    EXPECT_NE(log.find(Path("main.wx") + " [9] : Error : Type mismatch\n"), std::string::npos) << log;
    // Not a single ESC byte is left in the log text.
    EXPECT_EQ(log.find('\x1b'), std::string::npos);
    const auto shown = tk::TakeShownDialogs();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "Error on Line 9 of 'main.wx'\n --> Type mismatch");
    EXPECT_EQ(CaretLine(main), 8);
}

// The reported error names /dev/null, which is not a regular file. The box still appears, but no
// document is created and the active document stays as it was.
TEST_F(BuildRunTest, AnErrorInAFileThatIsNotRegularOpensNothing) {
    REQUIRE_FAKE_COMPILER();
    UseOldStyle("error-at:/dev/null");  // a device: reading it is no document
    editor::EditorDocument* main = OpenBuildFile("main.monkey", kSource);
    const int documents = editor::DocumentCount();
    tk::PushDialogAnswer(documents_test::Answer(tk::AnswerOk));
    ASSERT_EQ(compile::StartBuild(false), 1);
    ASSERT_TRUE(WaitForJobEnd());
    const auto shown = tk::TakeShownDialogs();
    ASSERT_EQ(shown.size(), 1u);
    // Only the file's base name appears in the box, as 'null', together with the line and the
    // message.
    EXPECT_EQ(shown[0].text, "Error on Line 3 of 'null'\n --> Bad file");
    EXPECT_EQ(editor::DocumentCount(), documents);
    EXPECT_EQ(editor::ActiveDocument(), main);
}

// A compiler that exits with code 3 and prints no recognisable error line still makes the job an
// error. The box then falls back to a generic message.
TEST_F(BuildRunTest, AFailedBuildWithoutARecognisedLineIsAnError) {
    REQUIRE_FAKE_COMPILER();
    UseOldStyle();
    testfixture::WriteText(Path("MonkeyX/bin/fake_mode"), "exit:3\n");
    OpenBuildFile("main.monkey", kSource);
    tk::PushDialogAnswer(documents_test::Answer(tk::AnswerOk));
    // Launched rather than built, so the status names "Launching".
    ASSERT_EQ(compile::StartBuild(true), 1);
    ASSERT_TRUE(WaitForJobEnd());
    EXPECT_EQ(Status(), "Launching 'main.monkey'" + kDots + " error!");
    const auto shown = tk::TakeShownDialogs();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "Error:\n --> Build failed.");
}

// A successful launch keeps the compiler's own lines in the build log, sends the program's text
// only to the program output view and switches the log panel to that view's tab.
TEST_F(BuildRunTest, BuildAndLaunchShowsTheProgramOutputInTheSecondView) {
    REQUIRE_FAKE_COMPILER();
    UseOldStyle();
    OpenBuildFile("main.monkey", kSource);
    ASSERT_EQ(compile::StartBuild(true), 1);
    EXPECT_EQ(compile::GetBuildState(), compile::BuildLaunching);
    EXPECT_EQ(Status(), "Launching 'main.monkey'" + kDots);
    ASSERT_TRUE(WaitForJobEnd());

    const std::string log = ViewText(mainwindow::kBuildLog);
    const std::string output = ViewText(mainwindow::kProgramOutput);
    EXPECT_NE(log.find("Time Elapsed 00:00:01\n"), std::string::npos) << log;
    EXPECT_EQ(log.find("Hello from the program"), std::string::npos);
    EXPECT_EQ(output, "Hello from the program\n");
    EXPECT_EQ(tk::GetWidgetState(mainwindow::kLogPanel), mainwindow::kProgramOutputTab);
    EXPECT_EQ(Status(), "Launching 'main.monkey'" + kDots + " done.");
    const auto args = LastLoggedArguments(Path("MonkeyX/bin/fake_log.txt"));
    ASSERT_EQ(args.size(), 4u);
    // A build passes three arguments (see the quoted-name test), and the launch has four. Here
    // "-run" sits third, right before the file name.
    EXPECT_EQ(args[2], "-run");
}

// "endless-flood" never stops writing. Stopping must still return promptly, end the process and
// leave later timer ticks with nothing to do.
TEST_F(BuildRunTest, StopDuringAFloodReturnsAndLeavesNoProcessAlive) {
    REQUIRE_FAKE_COMPILER();
    UseOldStyle();
    testfixture::WriteText(Path("MonkeyX/bin/fake_mode"), "endless-flood\n");
    OpenBuildFile("main.monkey", kSource);
    ASSERT_EQ(compile::StartBuild(true), 1);
    const int pid = tk::GetChildProcessId(compile::Builds().job.process);
    // Waits until more than 10000 bytes have reached the log, so the stop happens in the middle of
    // the flood.
    ASSERT_TRUE(PumpUntil([] { return ViewText(mainwindow::kBuildLog).size() > 10000; }));

    EXPECT_EQ(compile::StartBuild(true), 0);  // the toolbar's Build-and-Launch stops the launch
    EXPECT_EQ(compile::GetBuildState(), compile::BuildIdle);
    EXPECT_FALSE(IsProcessAlive(pid));
    EXPECT_EQ(Status(), "Launching 'main.monkey'" + kDots + " stopped.");
    EXPECT_NE(ViewText(mainwindow::kBuildLog).find("Launch stopped."), std::string::npos);
    // Later ticks find nothing to do.
    testing_gui::PumpFor(200, HandleEvent);
    EXPECT_EQ(compile::GetBuildState(), compile::BuildIdle);
}

// "program-flood" starts a program that prints in a tight loop and opens its output with "program
// " and its process id. FinishBuild must return anyway, and every process of the installation must
// end.
TEST_F(BuildRunTest, StopWhileTheLaunchedProgramPrintsInATightLoop) {
    REQUIRE_FAKE_COMPILER();
    const std::string compiler = UseOldStyle("program-flood");
    OpenBuildFile("main.monkey", kSource);
    ASSERT_EQ(compile::StartBuild(true), 1);
    const int pid = tk::GetChildProcessId(compile::Builds().job.process);
    ASSERT_TRUE(PumpUntil([] { return ViewText(mainwindow::kProgramOutput).size() > 20000; }));
    const std::string output = ViewText(mainwindow::kProgramOutput);
    // rfind with a start position of 0 checks only that the output begins with "program ".
    ASSERT_EQ(output.rfind("program ", 0), 0u) << output.substr(0, 100);
    // atoi reads the digits that follow "program ", which is the launched program's own pid.
    const int program = std::atoi(output.c_str() + std::string("program ").size());
    ASSERT_GT(program, 0);

    compile::FinishBuild();  // Stop: returns although the program never stops printing
    EXPECT_EQ(compile::GetBuildState(), compile::BuildIdle);
    EXPECT_EQ(Status(), "Launching 'main.monkey'" + kDots + " stopped.");
    EXPECT_FALSE(IsProcessAlive(pid));
    // The program may take a moment to die after the stop, so the check pumps for up to 3000 units
    // rather than testing at once.
    EXPECT_TRUE(PumpUntil([&] { return !IsProcessAlive(program); }, 3000));
    // No process started from the compiler's executable may remain.
    EXPECT_EQ(CountProcessesOf(compiler), 0);
}

// In "grandchild" mode the compiler starts a process of its own and prints "grandchild <pid>".
// Stopping the job must end that process as well as the direct child.
TEST_F(BuildRunTest, StopEndsEveryProcessTheCompilerStarted) {
    REQUIRE_FAKE_COMPILER();
    UseOldStyle();
    testfixture::WriteText(Path("MonkeyX/bin/fake_mode"), "grandchild\n");
    OpenBuildFile("main.monkey", kSource);
    ASSERT_EQ(compile::StartBuild(true), 1);
    const int pid = tk::GetChildProcessId(compile::Builds().job.process);
    ASSERT_TRUE(
        PumpUntil([] { return ViewText(mainwindow::kBuildLog).find("grandchild ") != std::string::npos; }));
    const std::string log = ViewText(mainwindow::kBuildLog);
    // find locates the marker, and atoi parses the number right after it.
    const int grandchild =
        std::atoi(log.c_str() + log.find("grandchild ") + std::string("grandchild ").size());
    ASSERT_GT(grandchild, 0);
    EXPECT_TRUE(IsProcessAlive(grandchild));

    compile::FinishBuild();  // Stop
    EXPECT_EQ(compile::GetBuildState(), compile::BuildIdle);
    EXPECT_FALSE(IsProcessAlive(pid));
    // Only the grandchild needs the wait; the direct child was checked right after FinishBuild.
    EXPECT_TRUE(PumpUntil([&] { return !IsProcessAlive(grandchild); }, 3000));
}

// A name with blanks, double quotes and single quotes must arrive as one unsplit argument.
// Splitting it would raise the count above three or change the last argument.
TEST_F(BuildRunTest, AFileNameWithBlanksAndQuotesReachesTheCompilerAsOneArgument) {
    REQUIRE_FAKE_COMPILER();
    UseOldStyle();
    const std::string name = "my \"odd\" game 'x'.monkey";
    OpenBuildFile(name, kSource);
    ASSERT_EQ(compile::StartBuild(false), 1);
    ASSERT_TRUE(WaitForJobEnd());
    const auto args = LastLoggedArguments(Path("MonkeyX/bin/fake_log.txt"));
    // A plain build passes three arguments: the target first and the file last.
    ASSERT_EQ(args.size(), 3u);
    EXPECT_EQ(args[0], "-target=html5");
    EXPECT_EQ(args[2], Path(name));
    // A quiet compiler that exited with 0 built successfully.
    EXPECT_EQ(Status(), "Building '" + name + "'" + kDots + " done.");
}

// Launching an untitled document compiles a private copy. The copy is placed in a folder only its
// owner can enter, an error in it leads back to the untitled document, and a second launch reuses
// the same copy path.
TEST_F(BuildRunTest, LaunchingAnUntitledDocumentBuildsAPrivateCopy) {
    REQUIRE_FAKE_COMPILER();
    UseOldStyle("error-old");  // the error names the copy, which leads back to the document
    editor::EditorDocument* untitled = editor::NewUntitledDocument();
    ASSERT_NE(untitled, nullptr);
    Type(untitled, SourceOfLines(20));
    // Marked as having Main, so the build takes it as the main file without the no-Main question.
    untitled->flags |= editor::DocHasMain;
    tk::PushDialogAnswer(documents_test::Answer(tk::AnswerOk));

    ASSERT_EQ(compile::StartBuild(true), 1);
    // StartBuild records the path of the copy it wrote on the document, and the assertions below
    // check the copy's place, name and contents.
    const std::string copy = untitled->buildCopyPath;
    ASSERT_FALSE(copy.empty());
    const std::string folder = fs::path(copy).parent_path().string();
    // The copy's folder sits one level below a fixed subfolder of the fixture's temporary root, so
    // each run gets its own folder there.
    EXPECT_EQ(fs::path(folder).parent_path(), fs::path(compile::Builds().tempRootOverride) / "VostrelTemp");
    EXPECT_EQ(fs::path(copy).filename(), compile::TemporaryCopyFileName(untitled->name));
    EXPECT_EQ(documents_test::ReadBytes(copy), SourceOfLines(20));
    struct stat info {};
    ASSERT_EQ(stat(folder.c_str(), &info), 0);
    // Only the permission bits are compared. 0700 gives the owner all rights and no one else any.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    ASSERT_TRUE(WaitForJobEnd());
    tk::TakeShownDialogs();
    EXPECT_EQ(editor::DocumentCount(), 1);  // no second document for the copy
    EXPECT_EQ(CaretLine(untitled), 11);

    // Launched again the same day, the same folder is used.
    tk::PushDialogAnswer(documents_test::Answer(tk::AnswerOk));
    ASSERT_EQ(compile::StartBuild(true), 1);
    // The second launch writes to the same copy path as the first.
    EXPECT_EQ(untitled->buildCopyPath, copy);
    ASSERT_TRUE(WaitForJobEnd());
}

TEST_F(BuildRunTest, ADebugStopEndsTheLaunchAtTheReportedPlace) {
    REQUIRE_FAKE_COMPILER();
    const std::string compiler = MakeInstallation(Path("MX2"), {"mx2cc_linux"}, "debugstop");
    core::EditableSettings().MX2Warned = true;
    UseCompiler(compiler);
    editor::EditorDocument* main = OpenBuildFile("main.monkey", SourceOfLines(8));
    tk::PushDialogAnswer(documents_test::Answer(tk::AnswerOk));
    ASSERT_EQ(compile::StartBuild(true), 1);
    ASSERT_TRUE(WaitForJobEnd());
    const auto shown = tk::TakeShownDialogs();
    ASSERT_EQ(shown.size(), 1u);
    // Only the prefix is checked with find, because the rest of the box text is not fixed here.
    EXPECT_NE(shown[0].text.find("Error on Line 5 of 'main.monkey'"), std::string::npos) << shown[0].text;
    EXPECT_EQ(CaretLine(main), 4);
    EXPECT_EQ(StyleOfLineContaining(mainwindow::kBuildLog, "Ended at DebugStop."),
              compile::kOutputStyleError);
}

// A debug build's run-time error: the message and call stack on standard output, then
// the debug-stop marker on standard error. Everything the program wrote before the
// marker is shown, in its order, before the stop ends the job.
TEST_F(BuildRunTest, ARunTimeErrorShowsItsMessageBeforeTheDebugStopEndsTheLaunch) {
    REQUIRE_FAKE_COMPILER();
    UseOldStyle("runtime-error");
    editor::EditorDocument* main = OpenBuildFile("main.monkey", SourceOfLines(8));
    // Caps the lines taken per poll tick. The 46 lines expected below therefore need at least
    // seven ticks, and the standard-error marker must not be shown ahead of standard-output lines
    // still waiting.
    compile::Builds().pollLineLimit = 7;  // the lines before the marker take several ticks
    tk::PushDialogAnswer(documents_test::Answer(tk::AnswerOk));
    ASSERT_EQ(compile::StartBuild(true), 1);
    const int pid = tk::GetChildProcessId(compile::Builds().job.process);
    ASSERT_TRUE(WaitForJobEnd());

    // The expected tail is 2 build lines, 40 frame lines, 3 lines of error and call stack, and the
    // marker line.
    std::string expected = "Translating...\nBuilding...\n";
    for (int i = 0; i < 40; ++i) expected += "frame " + std::to_string(i) + "\n";
    expected += "Monkey Runtime Error : Array index out of range\nCall stack:\n  Main " +
                Path("main.monkey") + "<5>\nEnded at DebugStop.\n";
    const std::string log = ViewText(mainwindow::kBuildLog);
    ASSERT_GE(log.size(), expected.size());
    // Only the tail is compared, since the log may hold earlier lines before the ones under test.
    EXPECT_EQ(log.substr(log.size() - expected.size()), expected) << log;
    const auto shown = tk::TakeShownDialogs();
    ASSERT_EQ(shown.size(), 1u);
    // The error itself, at its place.
    EXPECT_EQ(shown[0].text, "Error on Line 5 of 'main.monkey'\n --> Array index out of range");
    EXPECT_EQ(CaretLine(main), 4);
    EXPECT_EQ(Status(), "Launching 'main.monkey'" + kDots + " error!");
    // The pid taken at start is gone once the job ends on the debug stop.
    EXPECT_FALSE(IsProcessAlive(pid));  // the stopped program was ended
}

// A launch is done only when nothing went wrong: a shell that could not find what it was
// to run, or a launcher that ended with an error, is an error whatever came before.
TEST_F(BuildRunTest, ALaunchThatFailedIsReportedAsAnError) {
    // Each case pairs a fake mode with the box text it must produce and with whether the program
    // printed before failing.
    REQUIRE_FAKE_COMPILER();
    const struct {
        const char* mode;
        std::string message;
        bool programRan;
    } cases[] = {
        {"server-missing", "Error:\n --> sh: 1: " + Path("MonkeyX/bin") + "/mserver_linux: not found", false},
        {"launch-exit:3", "Error:\n --> Launch failed (exit code 3).", true},
    };
    // Opened once. Each case then installs a fresh old-style compiler with its own mode over the
    // same path.
    OpenBuildFile("main.monkey", kSource);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        UseOldStyle(c.mode);
        tk::PushDialogAnswer(documents_test::Answer(tk::AnswerOk));
        ASSERT_EQ(compile::StartBuild(true), 1);
        ASSERT_TRUE(WaitForJobEnd());
        EXPECT_EQ(Status(), "Launching 'main.monkey'" + kDots + " error!");
        const auto shown = tk::TakeShownDialogs();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].text, c.message);
        // The output view holds the program's greeting only in the case where the program ran.
        EXPECT_EQ(ViewText(mainwindow::kProgramOutput), c.programRan ? "Hello from the program\n" : "");
    }
}

// make echoes a link command on standard output and the linker complains on standard
// error; over thousands of lines each complaint stays right below its command.
TEST_F(BuildRunTest, ALinkersErrorsStayBelowTheCommandsThatRanIt) {
    // 1500 pairs of a link command on standard output and a complaint on standard error. The whole
    // log must alternate exactly, with no line of one stream landing out of place.
    REQUIRE_FAKE_COMPILER();
    UseOldStyle("linker-flood");
    OpenBuildFile("main.monkey", kSource);
    tk::PushDialogAnswer(documents_test::Answer(tk::AnswerOk));  // the failed build
    ASSERT_EQ(compile::StartBuild(false), 1);
    ASSERT_TRUE(WaitForJobEnd());
    std::string expected;
    for (int i = 0; i < 1500; ++i) {
        const std::string n = std::to_string(i);
        expected +=
            "g++ -o MonkeyGame main_" + n + ".o\nmain_" + n + ".o: undefined reference to `bb_" + n + "'\n";
    }
    expected += "collect2: error: ld returned 1 exit status\nmake: *** [Makefile:12: MonkeyGame] Error 1\n";
    // The whole log is compared, not just a tail, so any reordering anywhere fails.
    EXPECT_EQ(ViewText(mainwindow::kBuildLog), expected);
    EXPECT_EQ(Status(), "Building 'main.monkey'" + kDots + " error!");
    // The failed build shows one box, answered by the OK queued before the start.
    EXPECT_EQ(tk::TakeShownDialogs().size(), 1u);
}

// A burst of output reaches the log in few polls, each tick's lines appended at once:
// they keep their order, and each line its style from its indentation on (the
// indentation and unstyled lines stay in style 0; empty lines are not shown).
// A burst of a few poll ticks and one of megabytes over many ticks: every line arrives
// in its order and style, and the log ends scrolled to its last line with the caret there.
TEST_F(BuildRunTest, ABurstOfLinesKeepsItsOrderAndEachLineItsStyle) {
    // 500 and 20000 units of three lines each, that is 1500 and 60000 lines. The larger case spans
    // many poll ticks.
    REQUIRE_FAKE_COMPILER();
    const struct {
        const char* mode;
        int units;
    } cases[] = {{"mixed-burst", 500}, {"large-burst", 20000}};
    // A log tall enough to show several lines, so that its last ones being in view says
    // something.
    constexpr int kShownLogHeight = 120;
    // Gives the log a height of 120, so that several lines fit on screen and the scroll checks
    // below mean something.
    tk::ResizeWidget(mainwindow::kBuildLog, -1, -1, -1, kShownLogHeight);
    OpenBuildFile("main.monkey", kSource);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        UseOldStyle(c.mode);
        ASSERT_EQ(compile::StartBuild(false), 1);
        ASSERT_TRUE(WaitForJobEnd());
        const int view = mainwindow::kBuildLog;
        const std::string log = ViewText(view);
        // One style byte per text byte, which is why the two sizes must match.
        const std::vector<std::uint8_t> styles = editor::GetEditorStyles(view);
        ASSERT_EQ(styles.size(), log.size());
        constexpr std::uint8_t kPlain = 0;
        const auto warning = static_cast<std::uint8_t>(compile::kOutputStyleWarning);
        std::string expectedText;
        std::vector<std::uint8_t> expectedStyles;
        // Appends one expected line with its newline. The indentation stays plain, and the rest,
        // newline included, takes the given style. For example, "  unit0.monkey<3> : Warning :
        // unused" is 36 characters with indent 2, giving 2 plain bytes and 35 warning bytes.
        auto line = [&](const std::string& text, std::size_t indent, std::uint8_t style) {
            expectedText += text + "\n";
            expectedStyles.insert(expectedStyles.end(), indent, kPlain);
            expectedStyles.insert(expectedStyles.end(), text.size() + 1 - indent, style);
        };
        for (int i = 0; i < c.units; ++i) {
            const std::string n = std::to_string(i);
            // A bare file name carries no warning and stays plain.
            line("unit" + n + ".monkey", 0, kPlain);
            line("  unit" + n + ".monkey<3> : Warning : unused", 2, warning);
            // A line without a position still takes the warning style from its text.
            line("unit" + n + " : a warning here", 0, warning);
        }
        ASSERT_GE(log.size(), expectedText.size());
        // The offset where the expected block starts, measured back from the end of the log.
        const std::size_t start = log.size() - expectedText.size();
        EXPECT_EQ(log.substr(start), expectedText);
        EXPECT_TRUE(std::equal(expectedStyles.begin(), expectedStyles.end(),
                               styles.begin() + static_cast<long>(start)));
        EXPECT_EQ(Status(), "Building 'main.monkey'" + kDots + " done.");

        const auto get = [view](int message) { return tk::SendEditorMessage(view, message); };
        // The caret sits after the last byte of the log.
        EXPECT_EQ(get(sci::SCI_GETCURRENTPOS), static_cast<std::intptr_t>(log.size()));
        const auto lastLine = get(sci::SCI_GETLINECOUNT) - 1;
        const auto firstShown = get(sci::SCI_GETFIRSTVISIBLELINE);
        EXPECT_GT(get(sci::SCI_LINESONSCREEN), 2);
        EXPECT_LE(firstShown, lastLine);
        // The last line lies within the shown range. The first shown line plus the count of lines
        // on screen reaches it.
        EXPECT_GE(firstShown + get(sci::SCI_LINESONSCREEN), lastLine);
    }
}

// The Linux targets print nothing when the program starts: it runs once a process of
// the compiler's group runs an executable from the target's build folder. From then on
// its lines go to the program output view and are never read as compiler errors.
TEST_F(BuildRunTest, AProgramStartedFromTheTargetBuildFolderWritesToTheProgramOutput) {
    // The program counts as started only when a process of the compiler's group runs an executable
    // from this build folder, here a folder under main.buildv86.
    REQUIRE_FAKE_COMPILER();
    const std::string programFolder = "main.buildv86/html5/gcc_linux/Debug";
    const std::string compiler =
        MakeInstallation(Path("MonkeyX"), {"transcc_linux"}, "program-in:" + programFolder);
    // Writes the installation's version file, which carries the same v86 found in programFolder.
    testfixture::WriteText(Path("MonkeyX/VERSIONS.TXT"), "***** v86 *****\n");
    compile::RememberTargetSetting(compile::EditableTargets(), "html5");
    UseCompiler(compiler);
    OpenBuildFile("main.monkey", kSource);
    ASSERT_EQ(compile::StartBuild(true), 1);

    // The compiler itself runs from its installation: that is no program start.
    ASSERT_TRUE(
        PumpUntil([] { return ViewText(mainwindow::kBuildLog).find("Building...") != std::string::npos; }));
    // Waits three poll intervals after the compiler's own output. The compiler running from its
    // installation must not yet count as the program.
    testing_gui::PumpFor(3 * compile::kBuildPollIntervalMs, HandleEvent);
    EXPECT_FALSE(compile::Builds().job.programRunning);
    EXPECT_EQ(tk::GetWidgetState(mainwindow::kLogPanel), mainwindow::kBuildLogTab);

    // Creating go-launch lets the fake installation go on to start the program. The panel
    // switching to program output shows that the start was noticed.
    testfixture::WriteText(Path("MonkeyX/bin/go-launch"), "");
    ASSERT_TRUE(
        PumpUntil([] { return tk::GetWidgetState(mainwindow::kLogPanel) == mainwindow::kProgramOutputTab; }));
    EXPECT_TRUE(compile::Builds().job.programRunning);
    // Creating go-print in the build folder has the running program print its lines and finish.
    testfixture::WriteText(Path(programFolder + "/go-print"), "");
    ASSERT_TRUE(WaitForJobEnd());

    EXPECT_EQ(
        ViewText(mainwindow::kProgramOutput),
        "Hello from the program\nmain.monkey<3> : Error : the program's own text\nan error it reports\n");
    const std::string log = ViewText(mainwindow::kBuildLog);
    EXPECT_EQ(log.find("Hello"), std::string::npos) << log;
    EXPECT_EQ(log.find("the program's own text"), std::string::npos) << log;
    EXPECT_TRUE(tk::TakeShownDialogs().empty());
    EXPECT_EQ(Status(), "Launching 'main.monkey'" + kDots + " done.");
}

// With no compiler set, and then with a compiler path that does not exist, Build asks to browse.
// Answering No leaves nothing started.
TEST_F(BuildRunTest, BuildIsRefusedWithoutACompilerOrTargets) {
    OpenBuildFile("main.monkey", kSource);
    tk::PushDialogAnswer(documents_test::Answer(tk::AnswerNo));
    EXPECT_EQ(compile::StartBuild(false), 0);
    auto shown = tk::TakeShownDialogs();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "No compiler is specified. Browse for one now?");

    // A path under a folder that was never created, so the compiler file is missing.
    compile::SetCompilerPath(Path("gone/bin/transcc_linux"));
    tk::PushDialogAnswer(documents_test::Answer(tk::AnswerNo));
    EXPECT_EQ(compile::StartBuild(false), 0);
    shown = tk::TakeShownDialogs();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "Compiler file doesn't exist. Browse for it now?");
    EXPECT_EQ(compile::GetBuildState(), compile::BuildIdle);
}

// Every build command that does not start says why: in a box where the user must act,
// else in the status bar.
TEST_F(BuildRunTest, EveryRefusalToBuildSaysWhy) {
    // The one text shown both for no targets and for an empty compiler file.
    REQUIRE_FAKE_COMPILER();
    const std::string noTargets = "No targets available (or specified compiler is invalid).";
    struct Case {
        const char* what;
        // Runs after the default old-style compiler is in use, and sets up the condition that must
        // refuse the build.
        std::function<void()> arrange;  // after an old-style compiler is in use
        bool launch;
        std::string dialog;  // the box shown, or "" for none
        std::string status;  // the status text, or "" when a box tells
    };
    const std::vector<Case> cases = {
        {"no targets",
         [this] {
             testfixture::WriteText(Path("MonkeyX/bin/fake_mode"), "no-targets\n");
             // Re-reads the targets now that the mode yields none.
             compile::RefreshTargets(true);
             OpenBuildFile("main.monkey", kSource);
         },
         false, noTargets, ""},
        {"an empty compiler file",
         [this] {
             // Empties the compiler's file, after which it offers no targets.
             testfixture::WriteText(Path("MonkeyX/bin/transcc_linux"), "");
             OpenBuildFile("main.monkey", kSource);
         },
         false, noTargets, ""},
        {"no main file",
         [this] {
             documents_test::WriteBytes(Path("notes.monkey"), "' notes\n");
             Open(Path("notes.monkey"));
             // Cancel answers the question of browsing for another main file, so nothing gets
             // built.
             tk::PushDialogAnswer(documents_test::Answer(tk::AnswerCancel));
         },
         false,
         "File 'notes.monkey' has no Main() function.\n\nWould you like to browse for a main Build File "
         "instead?",
         "Not built: no main file was chosen."},
        {"no document", [] {}, true, "", "Not built: no main file was chosen."},
        {"an untitled file not saved",
         [this] {
             editor::EditorDocument* untitled = editor::NewUntitledDocument();
             Type(untitled, kSource);
             untitled->flags |= editor::DocHasMain;
             // An empty name in the save dialog means the save was not done, so the untitled file
             // cannot be built.
             tk::PushDialogAnswer(documents_test::SaveAnswer(""));  // the name is not given
         },
         false, "", "Not built: the file has to be saved first."},
        {"a tool's veto",
         [this] {
             OpenBuildFile("main.monkey", kSource);
             // A Cancel tool that cannot run (and says nothing about it) vetoes.
             compile::ExternalTool tool;
             tool.executable = Path("missing-tool");
             // Triggered only before a launch, which is why this case has launch set to true.
             tool.triggers = compile::TriggerBit(compile::TrigLaunchPre);
             tool.flags = compile::ToolCancel | compile::ToolNoWarn;
             compile::Builds().tools = {tool};
         },
         true, "", "Not started: an external tool refused it."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from no documents and no tools, with a fresh installation and an empty
        // status. A case then sees only what it arranges.
        editor::ResetDocuments(true);  // the documents' window stays
        compile::Builds().tools.clear();
        UseOldStyle("default");
        tk::SetStatusText(mainwindow::kMainWindow, mainwindow::kStatusMessageField, "");
        c.arrange();
        // Only the cases whose box tells the reason on its own need an OK queued. Cases that ask a
        // question queue their own answer inside arrange.
        if (!c.dialog.empty() && c.status.empty()) tk::PushDialogAnswer(documents_test::Answer(tk::AnswerOk));
        EXPECT_EQ(compile::StartBuild(c.launch), 0);
        const auto shown = tk::TakeShownDialogs();
        if (c.dialog.empty()) {
            // A case without a message may still show a dialog of another kind, such as the save
            // dialog, but never a message box.
            EXPECT_TRUE(shown.empty() || shown[0].kind != tk::DialogMessage);
        } else {
            ASSERT_FALSE(shown.empty());
            EXPECT_EQ(shown[0].text, c.dialog);
        }
        EXPECT_EQ(Status(), c.status);
        EXPECT_EQ(compile::GetBuildState(), compile::BuildIdle);
        // Every dialog shown had an answer queued for it.
        EXPECT_EQ(tk::UnexpectedDialogCount(), 0);
    }
    compile::Builds().tools.clear();

    // A running build: the menu's commands and Build and Launch leave it running and say so.
    editor::ResetDocuments(true);  // the documents' window stays
    UseOldStyle("default");
    testfixture::WriteText(Path("MonkeyX/bin/fake_mode"), "hang\n");
    OpenBuildFile("main.monkey", kSource);
    ASSERT_EQ(compile::StartBuild(false), 1);
    for (bool launch : {false, true}) {
        tk::SetStatusText(mainwindow::kMainWindow, mainwindow::kStatusMessageField, "");
        // The menu command, in both its build and launch forms, leaves a running build untouched
        // and says why.
        EXPECT_EQ(compile::StartBuildCommand(launch), 0);
        EXPECT_EQ(Status(), "Not started: a build, launch or target refresh is running.");
        EXPECT_EQ(compile::GetBuildState(), compile::BuildBuilding);
    }
    tk::SetStatusText(mainwindow::kMainWindow, mainwindow::kStatusMessageField, "");
    EXPECT_EQ(compile::StartBuild(true), 0);
    EXPECT_EQ(Status(), "Not started: a build, launch or target refresh is running.");
    // Only the toolbar's Build stops a running build. It returns 0 like every other path that
    // starts nothing.
    EXPECT_EQ(compile::StartBuild(false), 0);  // the toolbar's Build stops it
    EXPECT_EQ(compile::GetBuildState(), compile::BuildIdle);
}

// The html5 target's folder is game.build/html5/. It is kept while a document inside it is open.
// Once that document is closed, the folder is deleted after a Yes, and a later request reports it
// missing.
TEST_F(BuildRunTest, DeleteBuildFolderAsksWithTheWholePathAndSparesOpenDocuments) {
    REQUIRE_FAKE_COMPILER();
    UseOldStyle();
    OpenBuildFile("game.monkey", kSource);
    const std::string target = Path("game.build/html5/");
    testfixture::WriteText(target + "main.js", "js");

    // A document inside the folder keeps it.
    editor::EditorDocument* inside = Open(target + "main.js");
    ASSERT_NE(inside, nullptr);
    // The OK answers the box that names the folder and keeps it.
    tk::PushDialogAnswer(documents_test::Answer(tk::AnswerOk));
    compile::DeleteBuildFolder();
    auto shown = tk::TakeShownDialogs();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].text.find(target), std::string::npos) << shown[0].text;
    EXPECT_TRUE(fs::exists(target));

    editor::FreeDocument(inside);
    // Yes confirms the deletion.
    tk::PushDialogAnswer(documents_test::Answer(tk::AnswerYes));
    compile::DeleteBuildFolder();
    shown = tk::TakeShownDialogs();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "Do you really want to delete the folder '" + target + "'?");
    EXPECT_FALSE(fs::exists(target));
    // Only the target's folder goes; its parent game.build stays.
    EXPECT_TRUE(fs::exists(Path("game.build")));
    EXPECT_EQ(Status(), "Folder deleted. " + target);

    tk::PushDialogAnswer(documents_test::Answer(tk::AnswerOk));
    compile::DeleteBuildFolder();
    shown = tk::TakeShownDialogs();
    ASSERT_EQ(shown.size(), 1u);
    // A third request finds the folder gone and says so.
    EXPECT_EQ(shown[0].text, "Build folder does not exist:\n\n" + target);
}

// When the target folder is a symbolic link, only the link is removed. The folder it points to
// keeps its contents.
TEST_F(BuildRunTest, ABuildFolderThatIsALinkIsRemovedAsTheLink) {
    REQUIRE_FAKE_COMPILER();
    UseOldStyle();
    OpenBuildFile("game.monkey", kSource);
    testfixture::WriteText(Path("elsewhere/keep.txt"), "kept");
    fs::create_directories(Path("game.build"));
    fs::create_directory_symlink(Path("elsewhere"), Path("game.build/html5"));
    tk::PushDialogAnswer(documents_test::Answer(tk::AnswerYes));
    compile::DeleteBuildFolder();
    ASSERT_EQ(tk::TakeShownDialogs().size(), 1u);
    // symlink_status checks the link itself, so a dangling link left behind would still count as
    // existing.
    EXPECT_FALSE(fs::exists(fs::symlink_status(Path("game.build/html5"))));
    EXPECT_EQ(testfixture::ReadText(Path("elsewhere/keep.txt")), "kept");
    EXPECT_EQ(Status(), "Folder deleted. " + Path("game.build/html5/"));
}

TEST_F(BuildRunTest, OutputViewsTakeTheirLookFromTheThemeAndSettings) {
    // The table rows from ThemeLogBackground to ThemeOutputText get distinct colours, taken in
    // order from colors. Going by the checks below, these are the log background and text, errors,
    // warnings, results, and the output background and text.
    auto& table = core::EditableThemes().table;
    const int colors[] = {0x101010, 0x202020, 0x0000F0, 0x00F0F0, 0x00F000, 0x404040, 0x505050};
    for (int row = core::ThemeLogBackground; row <= core::ThemeOutputText; ++row) {
        table[static_cast<std::size_t>(row)].color = colors[row - core::ThemeLogBackground];
        table[static_cast<std::size_t>(row)].style = 0;
    }
    table[core::ThemeLogText + 1].style = 0x100;  // errors in bold
    table[core::ThemeLogText + 2].style = 0x200;  // warnings in italics
    core::EditableSettings().LogFontName = "";    // no font: the size falls back to 10
    core::EditableSettings().LogFontSize = 14;
    core::EditableSettings().OutputFontName = "Monospace";
    core::EditableSettings().OutputFontSize = 12;
    mainwindow::StyleOutputViews();

    const int log = mainwindow::kBuildLog;
    const int output = mainwindow::kProgramOutput;
    // Sends a style query with the style number as its argument and narrows the answer to int.
    auto get = [](int view, int message, int style) {
        return static_cast<int>(tk::SendEditorMessage(view, message, static_cast<std::uintptr_t>(style)));
    };
    EXPECT_EQ(get(log, sci::SCI_STYLEGETBACK, sci::STYLE_DEFAULT), 0x101010);
    EXPECT_EQ(get(log, sci::SCI_STYLEGETFORE, sci::STYLE_DEFAULT), 0x202020);
    EXPECT_EQ(get(log, sci::SCI_STYLEGETSIZE, sci::STYLE_DEFAULT), 10);
    EXPECT_EQ(get(log, sci::SCI_STYLEGETFORE, compile::kOutputStyleError), 0x0000F0);
    EXPECT_EQ(get(log, sci::SCI_STYLEGETBOLD, compile::kOutputStyleError), 1);
    // Error lines keep the log's background and change only their colour and weight.
    EXPECT_EQ(get(log, sci::SCI_STYLEGETBACK, compile::kOutputStyleError), 0x101010);
    EXPECT_EQ(get(log, sci::SCI_STYLEGETFORE, compile::kOutputStyleWarning), 0x00F0F0);
    EXPECT_EQ(get(log, sci::SCI_STYLEGETITALIC, compile::kOutputStyleWarning), 1);
    EXPECT_EQ(get(log, sci::SCI_STYLEGETFORE, compile::kOutputStyleResult), 0x00F000);
    EXPECT_EQ(get(output, sci::SCI_STYLEGETBACK, sci::STYLE_DEFAULT), 0x404040);
    EXPECT_EQ(get(output, sci::SCI_STYLEGETFORE, sci::STYLE_DEFAULT), 0x505050);
    // The program output view has a single style, so its error style number shows the view's
    // default text colour.
    EXPECT_EQ(get(output, sci::SCI_STYLEGETFORE, compile::kOutputStyleError),
              0x505050);  // view 3 has one style
    EXPECT_EQ(get(output, sci::SCI_STYLEGETSIZE, sci::STYLE_DEFAULT), 12);
    // Set up as plain read-only views without margins or undo.
    for (int view : {log, output}) {
        // 65001 is Scintilla's UTF-8 code page.
        EXPECT_EQ(tk::SendEditorMessage(view, sci::SCI_GETCODEPAGE), 65001);
        EXPECT_EQ(tk::SendEditorMessage(view, sci::SCI_GETREADONLY), 1);
        EXPECT_EQ(tk::SendEditorMessage(view, sci::SCI_GETUNDOCOLLECTION), 0);
        // Margins 0 to 4 all have zero width.
        for (int margin = 0; margin <= 4; ++margin) EXPECT_EQ(get(view, sci::SCI_GETMARGINWIDTHN, margin), 0);
    }
}

// AppendLogLines adds each line with a newline and its style, and the log stays read-only. Saving,
// selecting all and clearing act on the view's text, and a cleared log takes new lines from its
// start.
TEST_F(BuildRunTest, LogViewCommands) {
    const int view = mainwindow::kBuildLog;
    mainwindow::AppendLogLines(view, {{"first line", compile::kOutputStyleDefault}});
    mainwindow::AppendLogLines(view, {{"a warning line", compile::kOutputStyleWarning}});
    EXPECT_EQ(ViewText(view), "first line\na warning line\n");
    EXPECT_EQ(StyleOfLineContaining(view, "a warning"), compile::kOutputStyleWarning);
    EXPECT_EQ(StyleOfLineContaining(view, "first"), 0);  // unstyled: style 0 looks like the default
    EXPECT_EQ(tk::SendEditorMessage(view, sci::SCI_GETREADONLY), 1);

    const std::string saved = Path("log.txt");
    // Two answers, in the order they are used: the file name for the save dialog, then OK for the
    // confirmation box.
    tk::PushDialogAnswer(documents_test::SaveAnswer(saved));
    tk::PushDialogAnswer(documents_test::Answer(tk::AnswerOk));
    EXPECT_EQ(mainwindow::SaveLogToFile(view), editor::kDocumentDone);
    EXPECT_EQ(documents_test::ReadBytes(saved), "first line\na warning line\n");
    EXPECT_EQ(tk::TakeShownDialogs().back().text, "Log file saved.");
    tk::PushDialogAnswer(documents_test::SaveAnswer(""));
    // An empty name cancels the save.
    EXPECT_EQ(mainwindow::SaveLogToFile(view), editor::kDocumentCancelled);

    mainwindow::SelectAllLog(view);
    EXPECT_EQ(editor::GetEditorSelectionText(view), "first line\na warning line\n");
    mainwindow::ClearLogCommand(view);
    EXPECT_EQ(ViewText(view), "");
    // Clearing empties the text but leaves the view read-only.
    EXPECT_EQ(tk::SendEditorMessage(view, sci::SCI_GETREADONLY), 1);
    // An emptied log takes new lines as a new one.
    mainwindow::AppendLogLines(view, {{"after clearing", compile::kOutputStyleWarning}});
    EXPECT_EQ(ViewText(view), "after clearing\n");
    EXPECT_EQ(StyleOfLineContaining(view, "after"), compile::kOutputStyleWarning);
}

}  // namespace

namespace {

using namespace build_test;

// Uses the same base fixture under its own name, for choosing the main file and refreshing
// targets.
class BuildChoiceTest : public BuildTest {};

// With another file that has Main open, choosing picks it from a requester and locks it as the
// build file. Later choices take it without asking, toggling the lock clears it, and with no such
// file left the user is asked, where No builds the active document.
TEST_F(BuildChoiceTest, TheChosenMainFileIsLockedAsTheBuildFile) {
    documents_test::WriteBytes(Path("game.monkey"), kSource);
    documents_test::WriteBytes(Path("notes.monkey"), "' notes\n");
    editor::EditorDocument* game = Open(Path("game.monkey"));
    ASSERT_NE(game, nullptr);
    game->flags |= editor::DocHasMain;
    editor::EditorDocument* notes = Open(Path("notes.monkey"));
    ASSERT_EQ(editor::ActiveDocument(), notes);
    int rows = -1;
    // Runs when the requester appears. It counts the rows, selects the first and posts a left
    // click on OK, so the choice completes within ChooseBuildFile.
    mainwindow::Requesters().onShown = [&](const mainwindow::OpenRequester& r) {
        rows = tk::CountChoiceRows(r.entry);
        tk::SelectChoiceRow(r.entry, 0);
        tk::EventPost(tk::ToolkitEvent{tk::WidgetEvent, r.window, r.ok, tk::WidgetLeftClick, 0});
    };
    EXPECT_EQ(compile::ChooseBuildFile(), game);
    // Cleared after use, so the next call would show a requester nobody answers if the lock were
    // ignored.
    mainwindow::Requesters().onShown = nullptr;
    // Three rows: the file with Main, Browse, and continuing with the active document.
    EXPECT_EQ(rows, 3);  // the file with Main, Browse, Continue with the active one
    EXPECT_EQ(editor::MainBuildDocument(), game);
    // Locked, it is taken without asking; toggling unlocks it.
    EXPECT_EQ(compile::ChooseBuildFile(), game);
    compile::ToggleBuildFileLock(game);
    EXPECT_EQ(editor::MainBuildDocument(), nullptr);

    // Nothing to choose from: the question; No builds the active document.
    editor::FreeDocument(game);
    // No to the browse question means the active document, notes, is built even without Main.
    tk::PushDialogAnswer(documents_test::Answer(tk::AnswerNo));
    EXPECT_EQ(compile::ChooseBuildFile(), notes);
    const auto shown = tk::TakeShownDialogs();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text.rfind("File 'notes.monkey' has no Main() function.", 0), 0u) << shown[0].text;
}

// Saving a file in the compiler's folder refreshes the targets only for the configuration file. A
// box appears only when the number of targets changes.
TEST_F(BuildChoiceTest, SavingTheCompilerConfigurationRefreshesTheTargets) {
    REQUIRE_FAKE_COMPILER();
    const std::string compiler = MakeInstallation(Path("MonkeyX"), {"transcc_linux"}, "no-targets");
    UseCompiler(compiler);
    EXPECT_EQ(compile::Targets().availableCount, 0);
    // The mode now yields targets, but nothing re-reads it until the configuration is saved.
    testfixture::WriteText(Path("MonkeyX/bin/fake_mode"), "default\n");
    // Saving some other file in the folder leaves the count at 0 and shows no box.
    compile::NoteDocumentSaved(Path("MonkeyX/bin/other.txt"));
    EXPECT_EQ(compile::Targets().availableCount, 0);
    EXPECT_TRUE(tk::TakeShownDialogs().empty());
    // The number changed: the information box tells the new one.
    tk::PushDialogAnswer(documents_test::Answer(tk::AnswerOk));
    // Saving config.linux.txt re-reads the targets. The count goes from 0 to 3, and the box
    // reports the new number.
    compile::NoteDocumentSaved(Path("MonkeyX/bin/config.linux.txt"));
    EXPECT_EQ(compile::Targets().availableCount, 3);
    auto shown = tk::TakeShownDialogs();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "There are now 3 targets available.");
    // Unchanged: nothing to tell.
    compile::NoteDocumentSaved(Path("MonkeyX/bin/config.linux.txt"));
    EXPECT_TRUE(tk::TakeShownDialogs().empty());
}

}  // namespace
