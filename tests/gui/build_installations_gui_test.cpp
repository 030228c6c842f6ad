// Building through the program itself with installations laid out as the real ones are:
// a new-style installation with its compiler in bin/<platform>/ that prints what
// wake 1.1.0 prints, and an old-style one whose C++ tool target builds in the folder its
// TARGET.MONKEY names. The start-up finds them, and menu commands reach the build
// through the main window's event loop and dispatcher.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../unit/build_fixture.h"
#include "app/event_loop.h"
#include "app/shutdown.h"
#include "app/startup.h"
#include "compile/build_state.h"
#include "editor/documents.h"
#include "editor/editor_text.h"
#include "gui_helpers.h"
#include "logic/ids.h"
#include "mainwindow/main_window.h"
#include "toolkit/dialogs.h"
#include "toolkit/editor_messages.h"
#include "toolkit/editor_widget.h"
#include "toolkit/events.h"
#include "toolkit/scintilla_ids.h"
#include "toolkit/statusbar.h"
#include "toolkit/toolkit.h"
#include "toolkit/widgets.h"
#include "toolkit/windows.h"

namespace {

namespace fs = std::filesystem;

constexpr int kJobLimitMs = 15000;
const std::string kDots = "\xE2\x80\xA6";

bool RunUntil(const std::function<bool()>& done, int limitMs = kJobLimitMs) {
    return testing_gui::RunProgramUntil(done, limitMs);
}

std::string LogText() {
    return editor::GetEditorText(mainwindow::kBuildLog);
}
std::string OutputText() {
    return editor::GetEditorText(mainwindow::kProgramOutput);
}
std::string Status() {
    return tk::GetStatusText(mainwindow::kMainWindow, 0);
}

// The text of the one message box the job showed ("", and a failure, when it showed
// none or more).
std::string OnlyBoxText() {
    const auto shown = tk::TakeShownDialogs();
    EXPECT_EQ(shown.size(), 1u);
    return shown.size() == 1 ? shown[0].text : "";
}

std::string SelectedText(int box) {
    return tk::GetWidgetItemText(box, tk::GetWidgetState(box));
}

std::vector<std::string> BoxTexts(int box) {
    std::vector<std::string> texts;
    for (int row = 0; row < tk::CountWidgetItems(box); ++row)
        texts.push_back(tk::GetWidgetItemText(box, row));
    return texts;
}

int CaretLine() {
    const editor::EditorDocument* document = editor::ActiveDocument();
    if (!document) return -1;
    const auto pos = tk::SendEditorMessage(document->editor, sci::SCI_GETCURRENTPOS);
    return static_cast<int>(
        tk::SendEditorMessage(document->editor, sci::SCI_LINEFROMPOSITION, static_cast<std::uintptr_t>(pos)));
}

void MoveCaretToStart() {
    if (const editor::EditorDocument* document = editor::ActiveDocument())
        tk::SendEditorMessage(document->editor, sci::SCI_GOTOPOS, 0);
}

// The arguments of each build the fake compiler logged, in order (its version and
// target queries, which the program may make at any time, left out).
std::vector<std::vector<std::string>> LoggedBuilds(const std::string& logPath) {
    std::vector<std::vector<std::string>> builds;
    std::vector<std::string> args;
    std::ifstream log(logPath);
    for (std::string line; std::getline(log, line);) {
        if (line == "run") args.clear();
        if (line.rfind("arg=", 0) == 0) args.push_back(line.substr(4));
        if (line == "end" && args.size() > 1) builds.push_back(args);
    }
    return builds;
}

std::vector<std::string> LastBuildArguments(const std::string& logPath) {
    const auto builds = LoggedBuilds(logPath);
    return builds.empty() ? std::vector<std::string>() : builds.back();
}

std::string SourceOfLines(int count) {
    std::string text = "Function Main()\n";
    for (int i = 2; i <= count; ++i) text += "  ' line " + std::to_string(i) + "\n";
    return text;
}

class BuildInstallationsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        REQUIRE_FAKE_COMPILER();
        home_ = std::getenv("HOME");
    }

    void TearDown() override {
        if (tk::IsWindow(mainwindow::kMainWindow)) app::ExitProgram(0);
    }

    // The user's settings: the compiler, and the target when one is given.
    static void WriteSettings(const std::string& compiler, const std::string& target) {
        const fs::path settings = fs::path(std::getenv("XDG_CONFIG_HOME")) / "Vostrel";
        fs::create_directories(settings);
        std::ofstream(settings / "Vostrel.ini")
            << "\xEF\xBB\xBF\n[Compiler]\nPath-Linux=" << compiler << "\nMX2Warned=1\n"
            << (target.empty() ? "" : "Target=" + target + "\n") << "Debug=0\n";
    }

    int Start(const std::string& source) { return testing_gui::StartProgramWith({source}); }

    void SetMode(const std::string& mode) {
        testfixture::WriteText(compilerFolder_ + "fake_mode", mode + "\n");
    }

    // Build or Build and Launch from the menu; the error box (when one comes) is answered.
    static void Build(bool launch) {
        tk::PostMenuChoice(mainwindow::kMainWindow, launch ? core::SWM_Launch : core::SWM_Build);
    }

    static bool WaitForIdle() {
        return RunUntil([] { return compile::GetBuildState() == compile::BuildIdle; });
    }

    // A wake 1.1.0 installation in bin/linux/ that the settings name, in the mode; the
    // program started with a source of that many lines.
    void StartWithWake(const std::string& mode, const std::string& source, int lines) {
        compilerFolder_ = home_ + "/tools/wonkey/bin/linux/";
        fs::create_directories(compilerFolder_);
        fs::copy_file(testfixture::FakeCompilerPath(), compilerFolder_ + "wake");
        SetMode(mode);
        testfixture::WriteText(source, SourceOfLines(lines));
        WriteSettings(compilerFolder_ + "wake", "");
        ASSERT_EQ(Start(source), app::kProgramReady);
    }

    // Build or Build and Launch from the menu, until that build has run and ended.
    bool BuildToTheEnd(bool launch) {
        const std::string log = compilerFolder_ + "fake_log.txt";
        const std::size_t before = LoggedBuilds(log).size();
        Build(launch);
        return RunUntil([&] {
            return LoggedBuilds(log).size() > before && compile::GetBuildState() == compile::BuildIdle;
        });
    }

    std::string home_;
    std::string compilerFolder_;
};

// wake 1.1.0 in bin/linux/: its usage lists the targets on its -target= line (its
// -apptype= line also says "target, one of:"), it names and runs the program it built,
// and reports errors as "PATH [LINE:COL]: error: MESSAGE" (newer sources
// "PATH:LINE:COL: error: MESSAGE").
TEST_F(BuildInstallationsTest, AWakeInstallationBuildsForDesktopOpensErrorsAndShowsTheProgramsOutput) {
    const std::string source = home_ + "/proj/hello.wx";
    ASSERT_NO_FATAL_FAILURE(StartWithWake("wake-1.1", source, 6));

    EXPECT_EQ(SelectedText(mainwindow::kCompilerBox), "Wonkey 1.1.0");
    EXPECT_EQ(BoxTexts(mainwindow::kTargetBox),
              (std::vector<std::string>{"Android", "iOS", "Desktop", "Emscripten", "Windows", "Linux",
                                        "MacOS", "Raspbian"}));
    EXPECT_EQ(SelectedText(mainwindow::kTargetBox), "Desktop");

    tk::PostMenuChoice(mainwindow::kMainWindow, core::SWM_Pin);
    Build(false);
    ASSERT_TRUE(RunUntil([] { return Status() == "Building 'hello.wx'" + kDots + " done."; })) << Status();
    EXPECT_EQ(LastBuildArguments(compilerFolder_ + "fake_log.txt"),
              (std::vector<std::string>{"app", "-build", "-apptype=gui", "-target=desktop", "-config=release",
                                        source}));

    // The program's lines after "Running PATH" are its own: in the program output view,
    // never read as the compiler's errors.
    Build(true);
    ASSERT_TRUE(RunUntil([] { return Status() == "Launching 'hello.wx'" + kDots + " done."; })) << Status();
    EXPECT_EQ(OutputText(), "Hello from the program\nan error: of its own\n");
    EXPECT_NE(LogText().find("Running " + home_ + "/proj/hello.products/linux/hello\n"), std::string::npos)
        << LogText();
    EXPECT_EQ(LogText().find("Hello"), std::string::npos) << LogText();
    EXPECT_EQ(tk::GetWidgetState(mainwindow::kLogPanel), mainwindow::kProgramOutputTab);
    EXPECT_TRUE(tk::TakeShownDialogs().empty());

    for (const char* mode : {"wake-1.1-error", "wake-1.1-error-colon"}) {
        SCOPED_TRACE(mode);
        SetMode(mode);
        MoveCaretToStart();
        tk::PushDialogAnswer({tk::DialogMessage, tk::AnswerOk, {}, -1, {}});
        // The status of the build before says the same: this build has run and ended.
        ASSERT_TRUE(BuildToTheEnd(false));
        EXPECT_EQ(Status(), "Building 'hello.wx'" + kDots + " error!");
        EXPECT_EQ(OnlyBoxText(),
                  "Error on Line 4 of 'hello.wx'\n --> in semanting: Identifier 'UndefinedThing' Not found");
        EXPECT_EQ(CaretLine(), 3);
    }
    EXPECT_EQ(tk::UnexpectedDialogCount(), 0);
    EXPECT_EQ(app::ExitProgram(0), 0);
}

// wake 1.1.0 launches a debug build (the default) that hits a run-time error: the
// program's error, its debug block and wake's own report of the failed command. The box
// tells the error at the place of the first frame that names a source file, and that
// file is shown at that line; nothing after the frame adds a second box. The error is
// the runtime's "Wonkey Runtime Error:" report when there is one (a signal's, followed
// by the collector's state), else the line before the block.
TEST_F(BuildInstallationsTest, AWakeDebugStopShowsTheRunTimeErrorAtItsPlace) {
    const std::string source = home_ + "/proj/crash.wx";
    ASSERT_NO_FATAL_FAILURE(StartWithWake("wake-1.1-debug-stop", source, 12));
    tk::PostMenuChoice(mainwindow::kMainWindow, core::SWM_Pin);
    const struct {
        const char* mode;
        const char* box;
        int caretLine;
        const char* output;
    } cases[] = {
        {"wake-1.1-debug-stop", "Error on Line 8 of 'crash.wx'\n --> Array index out of range", 7,
         "before the error\nArray index out of range\n{{*** DEBUG ***}}\n"},
        {"wake-1.1-null-debug", "Error on Line 10 of 'crash.wx'\n --> SIGNAL: Memory access violation", 9,
         "before the crash\nWonkey Runtime Error: SIGNAL: Memory access violation\nGC state=IDLE\n"
         "{{*** DEBUG ***}}\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        SetMode(c.mode);
        MoveCaretToStart();
        tk::PushDialogAnswer({tk::DialogMessage, tk::AnswerOk, {}, -1, {}});
        ASSERT_TRUE(BuildToTheEnd(true));
        EXPECT_EQ(Status(), "Launching 'crash.wx'" + kDots + " error!");
        EXPECT_EQ(OnlyBoxText(), c.box);
        ASSERT_NE(editor::ActiveDocument(), nullptr);
        EXPECT_EQ(editor::ActiveDocument()->path, source);
        EXPECT_EQ(CaretLine(), c.caretLine);
        EXPECT_EQ(OutputText().rfind(c.output, 0), 0u) << OutputText();
        const std::string log = LogText();
        EXPECT_NE(log.find("Running " + home_ + "/proj/crash.products/linux/crash\n"), std::string::npos)
            << log;
        EXPECT_EQ(log.substr(log.size() - std::string("Ended at DebugStop.\n").size()),
                  "Ended at DebugStop.\n");
        EXPECT_EQ(log.find("System command failed"), std::string::npos) << log;
    }
    EXPECT_EQ(tk::UnexpectedDialogCount(), 0);
    EXPECT_EQ(app::ExitProgram(0), 0);
}

// A release build's program ends at the run-time error without a debug block, and wake
// reports the failed command: the box tells the runtime's error. wake's own lines, up to
// "Running PATH" and its report after the program, stay in the build log, those before
// the program also when the poll sees the program running before it has read them (the
// fake starts the program, which then waits, before wake writes them).
TEST_F(BuildInstallationsTest, AWakeReleaseRunTimeErrorIsTheBoxsMessageAndWakesLinesStayInTheLog) {
    const std::string source = home_ + "/proj/nullerr.wx";
    ASSERT_NO_FATAL_FAILURE(StartWithWake("wake-1.1-null-release", source, 12));
    tk::PostMenuChoice(mainwindow::kMainWindow, core::SWM_Pin);
    const std::string program = home_ + "/proj/nullerr.products/linux/nullerr";
    const std::string running = "Running " + program + "\n";

    tk::PushDialogAnswer({tk::DialogMessage, tk::AnswerOk, {}, -1, {}});
    Build(true);
    ASSERT_TRUE(RunUntil([&] {
        return LogText().find(running) != std::string::npos ||
               OutputText().find(running) != std::string::npos;
    }));
    testfixture::WriteText(home_ + "/proj/nullerr.products/linux/go-print", "");
    ASSERT_TRUE(WaitForIdle());
    EXPECT_EQ(Status(), "Launching 'nullerr.wx'" + kDots + " error!");
    EXPECT_EQ(OnlyBoxText(), "Error:\n --> SIGNAL: Memory access violation");
    // wake's report of the failed program, after it ended, is wake's too.
    const std::string log = LogText();
    const std::string wakeLines = "Compiling...\nApplication built: " + program + "\n" + running +
                                  "error: in building: System command failed:\n\"" + program +
                                  "\"\nerrors:\nwake: fatal error: Internal wake build error\n";
    ASSERT_GE(log.size(), wakeLines.size());
    EXPECT_EQ(log.substr(log.size() - wakeLines.size()), wakeLines) << log;
    EXPECT_EQ(OutputText(),
              "before the crash\nWonkey Runtime Error: SIGNAL: Memory access violation\n"
              "GC state=IDLE\n");
    EXPECT_EQ(tk::GetWidgetState(mainwindow::kLogPanel), mainwindow::kProgramOutputTab);
    EXPECT_EQ(tk::UnexpectedDialogCount(), 0);
    EXPECT_EQ(app::ExitProgram(0), 0);
}

class CppToolTest : public BuildInstallationsTest {
  protected:
    // Monkey V1.87: transcc lists the C++ tool as C++_Tool; the installation's
    // targets/cpptool/TARGET.MONKEY names it, and its builds go to "cpptool".
    void SetUp() override {
        BuildInstallationsTest::SetUp();
        if (HasFatalFailure()) return;
        const std::string root = home_ + "/tools/MonkeyX";
        compilerFolder_ = testfixture::MakeInstallation(root, {"transcc_linux"});
        testfixture::WriteText(root + "/VERSIONS.TXT", "***** v87a *****\n");
        const struct {
            const char* folder;
            const char* name;
        } targets[] = {{"android", "Android Game"},
                       {"cpptool", "C++ Tool"},
                       {"glfw", "Desktop Game"},
                       {"html5", "Html5 Game"}};
        for (const auto& t : targets)
            testfixture::WriteText(
                root + "/targets/" + t.folder + "/TARGET.MONKEY",
                std::string("#TARGET_NAME=\"") + t.name + "\"\n#TARGET_SYSTEM=\"" + t.folder + "\"\n");
        source_ = home_ + "/game/main.monkey";
        testfixture::WriteText(source_, SourceOfLines(14));
        programFolder_ = home_ + "/game/main.buildv87a/cpptool/";
        WriteSettings(compilerFolder_ + "transcc_linux", "C++_Tool");
    }

    // Build and Launch: the compiler runs the program from the build folder once
    // "go-launch" exists (written once its own lines are shown, which are then surely
    // the compiler's); the program prints once the test saw it start.
    void LaunchUntilTheProgramRuns() {
        Build(true);
        ASSERT_TRUE(RunUntil([] { return LogText().find("Building...\n") != std::string::npos; }));
        testfixture::WriteText(compilerFolder_ + "go-launch", "");
        ASSERT_TRUE(RunUntil([] {
            return tk::GetWidgetState(mainwindow::kLogPanel) == mainwindow::kProgramOutputTab;
        })) << LogText();
        testfixture::WriteText(programFolder_ + "go-print", "");
    }

    std::string source_;
    std::string programFolder_;
};

TEST_F(CppToolTest, TheCppToolBuildsInItsFolderOpensErrorsAndShowsTheProgramsOutput) {
    SetMode("cpptool:main.buildv87a/cpptool");
    ASSERT_EQ(Start(source_), app::kProgramReady);
    EXPECT_EQ(SelectedText(mainwindow::kCompilerBox), "Monkey V87a");
    EXPECT_EQ(BoxTexts(mainwindow::kTargetBox),
              (std::vector<std::string>{"Android", "GLFW (PC)", "HTML5", "STDCPP"}));
    EXPECT_EQ(SelectedText(mainwindow::kTargetBox), "STDCPP");

    tk::PostMenuChoice(mainwindow::kMainWindow, core::SWM_Pin);
    ASSERT_NO_FATAL_FAILURE(LaunchUntilTheProgramRuns());
    ASSERT_TRUE(WaitForIdle());
    EXPECT_EQ(Status(), "Launching 'main.monkey'" + kDots + " done.");
    EXPECT_EQ(LastBuildArguments(compilerFolder_ + "fake_log.txt"),
              (std::vector<std::string>{"-target=C++_Tool", "-config=Release", "-run", source_}));
    EXPECT_EQ(
        OutputText(),
        "Hello from the program\nmain.monkey<3> : Error : the program's own text\nan error it reports\n");
    EXPECT_EQ(LogText().find("Hello"), std::string::npos) << LogText();
    EXPECT_TRUE(tk::TakeShownDialogs().empty());

    // Edit Target Configuration opens the configuration of that folder.
    testfixture::WriteText(programFolder_ + "CONFIG.MONKEY", "#CC_OPTS=\"\"\n");
    tk::PostMenuChoice(mainwindow::kMainWindow, core::SWM_EditConfig);
    ASSERT_TRUE(RunUntil([&] {
        return editor::ActiveDocument() && editor::ActiveDocument()->path == programFolder_ + "CONFIG.MONKEY";
    }));

    // An error of the build opens the build file at its line.
    SetMode("error-old");
    tk::PushDialogAnswer({tk::DialogMessage, tk::AnswerOk, {}, -1, {}});
    Build(false);
    ASSERT_TRUE(RunUntil([] { return Status() == "Building 'main.monkey'" + kDots + " error!"; }))
        << Status();
    EXPECT_EQ(OnlyBoxText(), "Error on Line 12 of 'main.monkey'\n --> Identifier 'x' not found.");
    ASSERT_NE(editor::ActiveDocument(), nullptr);
    EXPECT_EQ(editor::ActiveDocument()->path, source_);
    EXPECT_EQ(CaretLine(), 11);
    EXPECT_EQ(tk::UnexpectedDialogCount(), 0);
    EXPECT_EQ(app::ExitProgram(0), 0);
}

// transcc runs the C++ tool's program straight after g++ without a line saying so; a
// program that prints and ends at once is gone before the poll could see it run. What
// it printed is its own, in the program output view, however like a compiler's error it
// reads. g++ failing after "Building..." is still the build's error, also with the
// program of an earlier build lying in the folder.
TEST_F(CppToolTest, AProgramThatPrintsAndEndsAtOnceWritesToTheProgramOutput) {
    const std::string program = home_ + "/game/good.monkey<4> : Error : value out of range\n";
    testfixture::WriteText(home_ + "/game/good.monkey", SourceOfLines(6));
    SetMode("cpptool-quick:main.buildv87a/cpptool");
    ASSERT_EQ(Start(source_), app::kProgramReady);
    tk::PostMenuChoice(mainwindow::kMainWindow, core::SWM_Pin);
    // Each launch is a new chance for the poll to miss the program.
    constexpr int kLaunches = 3;
    for (int launch = 0; launch < kLaunches; ++launch) {
        SCOPED_TRACE(launch);
        ASSERT_TRUE(BuildToTheEnd(true));
        EXPECT_EQ(Status(), "Launching 'main.monkey'" + kDots + " done.");
        EXPECT_EQ(OutputText(), program);
        const std::string log = LogText();
        EXPECT_EQ(log.substr(log.size() - std::string("Building...\n").size()), "Building...\n") << log;
        EXPECT_EQ(tk::GetWidgetState(mainwindow::kLogPanel), mainwindow::kProgramOutputTab);
        EXPECT_TRUE(tk::TakeShownDialogs().empty());
        EXPECT_EQ(editor::ActiveDocument()->path, source_);
    }
    ASSERT_TRUE(fs::exists(programFolder_ + "main_linux"));

    SetMode("cpptool-gxx-error:main.buildv87a/cpptool");
    tk::PushDialogAnswer({tk::DialogMessage, tk::AnswerOk, {}, -1, {}});
    ASSERT_TRUE(BuildToTheEnd(true));
    EXPECT_EQ(Status(), "Launching 'main.monkey'" + kDots + " error!");
    EXPECT_EQ(OnlyBoxText(),
              "Error in file 'main.monkey'\n --> Build failed.\n\nTry deleting the Build folder?");
    EXPECT_NE(LogText().find("main.cpp:2345:5: error: 'bb_undefined' was not declared in this scope\n"),
              std::string::npos)
        << LogText();
    EXPECT_EQ(OutputText(), "");
    EXPECT_EQ(tk::UnexpectedDialogCount(), 0);
    EXPECT_EQ(app::ExitProgram(0), 0);
}

// A build folder on a file system that shows every file executable (vfat, exFAT, NTFS:
// a project on a USB stick): transcc's rewritten main.cpp is no program of the launch,
// so g++'s errors after "Building..." are the build's; the program it runs when all is
// well still writes to the program output.
TEST_F(CppToolTest, OnAFileSystemThatMarksEveryFileExecutableOnlyTheProgramCounts) {
    testfixture::WriteText(compilerFolder_ + "every-file-executable", "");
    const std::string program = home_ + "/game/good.monkey<4> : Error : value out of range\n";
    SetMode("cpptool-quick:main.buildv87a/cpptool");
    ASSERT_EQ(Start(source_), app::kProgramReady);
    tk::PostMenuChoice(mainwindow::kMainWindow, core::SWM_Pin);
    ASSERT_TRUE(BuildToTheEnd(true));
    EXPECT_EQ(Status(), "Launching 'main.monkey'" + kDots + " done.");
    EXPECT_EQ(OutputText(), program);
    for (const char* file : {"main.cpp", "fake_mode", "main_linux"})
        EXPECT_EQ(fs::status(programFolder_ + file).permissions() & fs::perms::owner_exec,
                  fs::perms::owner_exec)
            << file;

    SetMode("cpptool-gxx-error:main.buildv87a/cpptool");
    tk::PushDialogAnswer({tk::DialogMessage, tk::AnswerOk, {}, -1, {}});
    ASSERT_TRUE(BuildToTheEnd(true));
    EXPECT_EQ(Status(), "Launching 'main.monkey'" + kDots + " error!");
    EXPECT_EQ(OnlyBoxText(),
              "Error in file 'main.monkey'\n --> Build failed.\n\nTry deleting the Build folder?");
    EXPECT_NE(LogText().find("main.cpp:2345:5: error: 'bb_undefined' was not declared in this scope\n"),
              std::string::npos)
        << LogText();
    EXPECT_EQ(OutputText(), "");
    EXPECT_EQ(tk::GetWidgetState(mainwindow::kLogPanel), mainwindow::kBuildLogTab);
    EXPECT_EQ(tk::UnexpectedDialogCount(), 0);
    EXPECT_EQ(app::ExitProgram(0), 0);
}

// A debug build's run-time error: the program prints it in the program output view, then
// stops at the debug-stop marker; the box tells the error and its place.
TEST_F(CppToolTest, ARunTimeErrorIsShownInTheBoxWithItsPlace) {
    SetMode("cpptool-crash:main.buildv87a/cpptool");
    ASSERT_EQ(Start(source_), app::kProgramReady);
    tk::PostMenuChoice(mainwindow::kMainWindow, core::SWM_Pin);
    tk::PushDialogAnswer({tk::DialogMessage, tk::AnswerOk, {}, -1, {}});
    ASSERT_NO_FATAL_FAILURE(LaunchUntilTheProgramRuns());
    ASSERT_TRUE(WaitForIdle());
    EXPECT_EQ(Status(), "Launching 'main.monkey'" + kDots + " error!");
    EXPECT_NE(OutputText().find("Monkey Runtime Error : Array index out of range\n"), std::string::npos)
        << OutputText();
    const std::string log = LogText();
    EXPECT_EQ(log.substr(log.size() - std::string("Ended at DebugStop.\n").size()), "Ended at DebugStop.\n");
    EXPECT_EQ(OnlyBoxText(), "Error on Line 5 of 'main.monkey'\n --> Array index out of range");
    EXPECT_EQ(CaretLine(), 4);
    EXPECT_EQ(tk::UnexpectedDialogCount(), 0);
    EXPECT_EQ(app::ExitProgram(0), 0);
}

}  // namespace
