// Building through the program itself: the real start-up finds the configured
// installation, and menu commands, the toolbar's build buttons and the poll timer reach
// the build through the main window's event loop and dispatcher.
#include <gtest/gtest.h>
#include <signal.h>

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
#include "compile/build_ui.h"
#include "compile/compiler_box.h"
#include "editor/documents.h"
#include "editor/editor_text.h"
#include "editor/text_commands.h"
#include "gui_helpers.h"
#include "logic/ids.h"
#include "mainwindow/main_window.h"
#include "mainwindow/window_numbers.h"
#include "settingswindow/settings_state.h"
#include "toolkit/dialogs.h"
#include "toolkit/events.h"
#include "toolkit/shortcuts.h"
#include "toolkit/simulate.h"
#include "toolkit/splitter.h"
#include "toolkit/statusbar.h"
#include "toolkit/toolkit.h"
#include "toolkit/widgets.h"
#include "toolkit/windows.h"

namespace {

namespace fs = std::filesystem;

constexpr int kJobLimitMs = 60000;
const std::string kDots = "\xE2\x80\xA6";

bool RunUntil(const std::function<bool()>& done, int limitMs = kJobLimitMs) {
    return testing_gui::RunProgramUntil(done, limitMs);
}

std::string LogText() {
    return editor::GetEditorText(mainwindow::kBuildLog);
}
std::string Status() {
    return tk::GetStatusText(mainwindow::kMainWindow, 0);
}

std::string SelectedText(int box) {
    return tk::GetWidgetItemText(box, tk::GetWidgetState(box));
}

// The import names the Import submenu is made from.
std::vector<std::string> ImportNames() {
    std::vector<std::string> names;
    for (const auto& module : editor::ImportModules()) names.push_back(module.importName);
    return names;
}

// The key the main window runs the command by.
int KeyOf(int command) {
    for (const auto& [key, bound] : tk::GetWindowShortcuts(mainwindow::kMainWindow))
        if (bound == command) return key;
    return 0;
}

// The main window comes to the front with the keyboard in the active document.
bool ActivateMainWindow() {
    tk::SetActiveWindow(mainwindow::kMainWindow);
    if (const editor::EditorDocument* document = editor::ActiveDocument())
        tk::SetWidgetFocus(document->editor);
    return RunUntil([] { return tk::GetActiveWindow() == mainwindow::kMainWindow; });
}

class BuildProgramTest : public ::testing::Test {
  protected:
    void SetUp() override {
        REQUIRE_FAKE_COMPILER();
        const std::string home = std::getenv("HOME");
        root_ = home + "/tools/MonkeyX";
        compiler_ = testfixture::MakeInstallation(root_, {"transcc_linux"}) + "transcc_linux";
        testfixture::WriteText(root_ + "/VERSIONS.TXT", "***** v86 *****\n");
        source_ = home + "/game/main.monkey";
        testfixture::WriteText(source_, "Function Main()\n  Print \"hi\"\nEnd\n");
        const fs::path settings = fs::path(std::getenv("XDG_CONFIG_HOME")) / "Vostrel";
        fs::create_directories(settings);
        // The user's own compiler setting: run without a question.
        std::ofstream(settings / "Vostrel.ini")
            << "\xEF\xBB\xBF\n[Compiler]\nPath-Linux=" << compiler_ << "\nTarget=html5\nDebug=0\n";
    }

    void TearDown() override {
        if (tk::IsWindow(mainwindow::kMainWindow)) app::ExitProgram(0);
    }

    int Start() { return testing_gui::StartProgramWith({source_}); }

    void SetMode(const std::string& mode) { testfixture::WriteText(root_ + "/bin/fake_mode", mode + "\n"); }

    std::string root_;
    std::string compiler_;
    std::string source_;
};

TEST_F(BuildProgramTest, CommandsAndToolbarButtonsBuildLaunchAndStop) {
    ASSERT_EQ(Start(), app::kProgramReady);
    // Start-up found the configured installation and asked it for its targets.
    EXPECT_EQ(SelectedText(mainwindow::kCompilerBox), "Monkey V86");
    EXPECT_EQ(SelectedText(mainwindow::kTargetBox), "HTML5");
    ASSERT_NE(editor::ActiveDocument(), nullptr);
    EXPECT_EQ(editor::ActiveDocument()->path, source_);

    // Lock it as the build file, then Build from the menu.
    tk::PostMenuChoice(mainwindow::kMainWindow, core::SWM_Pin);
    tk::PostMenuChoice(mainwindow::kMainWindow, core::SWM_Build);
    ASSERT_TRUE(RunUntil([] { return Status() == "Building 'main.monkey'" + kDots + " done."; })) << Status();
    EXPECT_NE(LogText().find("Translating...\nBuilding...\n"), std::string::npos) << LogText();
    EXPECT_EQ(editor::MainBuildDocument(), editor::ActiveDocument());

    // Build and Launch from its toolbar button: the program's output goes to the second view.
    ASSERT_TRUE(tk::SimulateClickWidget(mainwindow::kLaunchButton));
    ASSERT_TRUE(RunUntil([] { return Status() == "Launching 'main.monkey'" + kDots + " done."; }))
        << Status();
    EXPECT_EQ(editor::GetEditorText(mainwindow::kProgramOutput), "Hello from the program\n");
    EXPECT_EQ(tk::GetWidgetState(mainwindow::kLogPanel), mainwindow::kProgramOutputTab);

    // A build that does not end: the menu's Build leaves it running, Stop ends it.
    SetMode("hang");
    tk::PostMenuChoice(mainwindow::kMainWindow, core::SWM_Build);
    ASSERT_TRUE(RunUntil([] { return LogText().find("hanging") != std::string::npos; }));
    tk::PostMenuChoice(mainwindow::kMainWindow, core::SWM_Build);
    RunUntil([] { return false; }, 200);
    EXPECT_EQ(compile::GetBuildState(), compile::BuildBuilding);
    tk::PostMenuChoice(mainwindow::kMainWindow, core::SWM_Stop);
    ASSERT_TRUE(RunUntil([] { return compile::GetBuildState() == compile::BuildIdle; }));
    EXPECT_EQ(Status(), "Building 'main.monkey'" + kDots + " stopped.");

    // The Build button stops the build it started.
    ASSERT_TRUE(tk::SimulateClickWidget(mainwindow::kBuildButton));
    ASSERT_TRUE(RunUntil([] { return compile::GetBuildState() == compile::BuildBuilding; }));
    const int pid = tk::GetChildProcessId(compile::Builds().job.process);
    ASSERT_TRUE(RunUntil([] { return LogText().find("hanging") != std::string::npos; }));
    ASSERT_TRUE(tk::SimulateClickWidget(mainwindow::kBuildButton));
    ASSERT_TRUE(RunUntil([] { return compile::GetBuildState() == compile::BuildIdle; }));
    EXPECT_NE(kill(pid, 0), 0);  // ended and reaped
    EXPECT_EQ(Status(), "Building 'main.monkey'" + kDots + " stopped.");

    EXPECT_EQ(app::ExitProgram(0), 0);
}

// While the settings window is open a build command only brings it to the front: what
// is being set there (the compiler, its targets) decides the build. Closed, the same
// key builds.
TEST_F(BuildProgramTest, BuildCommandsWhileTheSettingsAreOpenBringThemToTheFront) {
    ASSERT_EQ(Start(), app::kProgramReady);
    tk::PostMenuChoice(mainwindow::kMainWindow, core::SWM_Pin);
    tk::PostMenuChoice(mainwindow::kMainWindow, core::SWM_Preferences);
    ASSERT_TRUE(RunUntil([] { return settingswindow::IsSettingsOpen(); }));
    const int buildKey = KeyOf(core::SWM_Build);
    ASSERT_NE(buildKey, 0);

    // The build key in the main window, and Build and Launch from its menu.
    ASSERT_TRUE(ActivateMainWindow());
    ASSERT_TRUE(tk::SimulateShortcut(buildKey));
    ASSERT_TRUE(RunUntil([] { return tk::GetActiveWindow() == mainwindow::kSettingsWindow; }));
    EXPECT_EQ(compile::GetBuildState(), compile::BuildIdle);
    ASSERT_TRUE(ActivateMainWindow());
    tk::PostMenuChoice(mainwindow::kMainWindow, core::SWM_Launch);
    ASSERT_TRUE(RunUntil([] { return tk::GetActiveWindow() == mainwindow::kSettingsWindow; }));
    EXPECT_EQ(compile::GetBuildState(), compile::BuildIdle);
    EXPECT_EQ(LogText(), "");
    EXPECT_TRUE(settingswindow::IsSettingsOpen());
    EXPECT_TRUE(tk::TakeShownDialogs().empty());
    EXPECT_EQ(tk::UnexpectedDialogCount(), 0);

    tk::PostMenuChoice(mainwindow::kSettingsWindow, core::SWM_Escape);
    ASSERT_TRUE(RunUntil([] { return !settingswindow::IsSettingsOpen(); }));
    ASSERT_TRUE(ActivateMainWindow());
    ASSERT_TRUE(tk::SimulateShortcut(buildKey));
    ASSERT_TRUE(RunUntil([] { return Status() == "Building 'main.monkey'" + kDots + " done."; })) << Status();
    EXPECT_EQ(app::ExitProgram(0), 0);
}

// A log panel kept low, as the user left it in a session before and then dragged lower
// still, has less room under its tabs than an output view's scroll bars need (at the
// dragged height a line or less). A build's lines filling the build log there make GTK
// print nothing, and the view still follows its panel down after the panel was tall.
TEST_F(BuildProgramTest, ABuildIntoALowLogPanelMakesGtkPrintNothing) {
    constexpr int kStoredLogHeight = 40;
    constexpr int kTallLogHeight = 150;
    constexpr int kDraggedLogHeight = 30;
    constexpr int kMoreThanItsBarsNeed = 100;
    const fs::path settings = fs::path(std::getenv("XDG_CONFIG_HOME")) / "Vostrel" / "Vostrel.ini";
    std::ofstream(settings, std::ios::app) << "[Window]\nLogHeight=" << kStoredLogHeight << "\n";
    ASSERT_EQ(Start(), app::kProgramReady);
    SetMode("mixed-burst");  // more lines than the view shows, some wider than it
    tk::PostMenuChoice(mainwindow::kMainWindow, core::SWM_Pin);
    for (const int height : {kStoredLogHeight, kTallLogHeight, kDraggedLogHeight}) {
        SCOPED_TRACE(height);
        if (tk::WidgetHeight(mainwindow::kLogPanel) != height) {
            const int splitter = mainwindow::kLogSplitter;
            tk::SetSplitterPosition(splitter, tk::GetSplitterTotal(splitter) - height);
            tk::EventPost(
                tk::ToolkitEvent{tk::WidgetEvent, mainwindow::kMainWindow, splitter, tk::WidgetChanged, 0});
        }
        ASSERT_TRUE(RunUntil([&] { return tk::WidgetHeight(mainwindow::kLogPanel) == height; }));
        ASSERT_FALSE(tk::IsWidgetHidden(mainwindow::kLogPanel));
        testing_gui::StderrCapture printed;
        tk::PostMenuChoice(mainwindow::kMainWindow, core::SWM_Build);
        ASSERT_TRUE(RunUntil([] { return compile::GetBuildState() == compile::BuildBuilding; }));
        ASSERT_TRUE(RunUntil([] { return compile::GetBuildState() == compile::BuildIdle; }));
        RunUntil([] { return false; }, 200);  // the last lines laid out and painted
        EXPECT_EQ(Status(), "Building 'main.monkey'" + kDots + " done.");
        EXPECT_NE(LogText().find("unit0.monkey\n"), std::string::npos);
        EXPECT_EQ(printed.TakeGtkComplaints(), "");
        // The view takes its page's room, more only where its bars need it.
        const int view = tk::WidgetHeight(mainwindow::kBuildLog);
        if (height >= kMoreThanItsBarsNeed)
            EXPECT_LE(view, height);
        else
            EXPECT_LE(view, kMoreThanItsBarsNeed);
    }
    EXPECT_EQ(app::ExitProgram(0), 0);
}

// Refresh Targets while a build runs is refused, but the Import submenu still lists the
// installation's modules as they are now.
TEST_F(BuildProgramTest, RefreshingTargetsDuringABuildStillListsTheModulesAgain) {
    testfixture::WriteText(root_ + "/modules/mojo/app.monkey", "");
    ASSERT_EQ(Start(), app::kProgramReady);
    EXPECT_EQ(ImportNames(), std::vector<std::string>{"mojo.app"});

    SetMode("hang");
    tk::PostMenuChoice(mainwindow::kMainWindow, core::SWM_Pin);
    tk::PostMenuChoice(mainwindow::kMainWindow, core::SWM_Build);
    ASSERT_TRUE(RunUntil([] { return LogText().find("hanging") != std::string::npos; }));
    testfixture::WriteText(root_ + "/modules/brl/pool.monkey", "");
    tk::PushDialogAnswer({tk::DialogMessage, tk::AnswerOk, {}, -1, {}});
    tk::PostMenuChoice(mainwindow::kMainWindow, core::SWM_RefreshTargets);
    ASSERT_TRUE(RunUntil([] { return ImportNames() == std::vector<std::string>{"brl.pool", "mojo.app"}; }));
    EXPECT_EQ(compile::GetBuildState(), compile::BuildBuilding);
    EXPECT_EQ(SelectedText(mainwindow::kTargetBox), "HTML5");

    tk::PostMenuChoice(mainwindow::kMainWindow, core::SWM_Stop);
    ASSERT_TRUE(RunUntil([] { return compile::GetBuildState() == compile::BuildIdle; }));
    tk::TakeShownDialogs();
    EXPECT_EQ(tk::UnexpectedDialogCount(), 0);
    EXPECT_EQ(app::ExitProgram(0), 0);
}

// Saving the compiler's configuration file through the program asks the compiler for
// its targets again and tells when their number changed.
TEST_F(BuildProgramTest, SavingTheCompilerConfigurationTellsTheNewNumberOfTargets) {
    SetMode("no-targets");
    const std::string config = root_ + "/bin/config.linux.txt";
    testfixture::WriteText(config, "HTML_PLAYER=\n");
    ASSERT_EQ(Start(), app::kProgramReady);
    EXPECT_EQ(SelectedText(mainwindow::kTargetBox), "No Targets");

    tk::PostMenuChoice(mainwindow::kMainWindow, core::SWM_EditTrans);
    ASSERT_TRUE(
        RunUntil([&] { return editor::ActiveDocument() && editor::ActiveDocument()->path == config; }));
    SetMode("default");
    ASSERT_TRUE(tk::SimulateText("x"));
    ASSERT_TRUE(RunUntil([&] {
        return editor::GetEditorText(editor::ActiveDocument()->editor).find('x') != std::string::npos;
    }));
    tk::PushDialogAnswer({tk::DialogMessage, tk::AnswerOk, {}, -1, {}});
    tk::PostMenuChoice(mainwindow::kMainWindow, core::SWM_Save);
    ASSERT_TRUE(RunUntil([] { return SelectedText(mainwindow::kTargetBox) == "GLFW (PC)"; }));
    const auto shown = tk::TakeShownDialogs();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "There are now 3 targets available.");
    EXPECT_EQ(tk::UnexpectedDialogCount(), 0);

    // Saved again with the same targets: nothing to tell.
    ASSERT_TRUE(tk::SimulateText("y"));
    ASSERT_TRUE(RunUntil([&] {
        return editor::GetEditorText(editor::ActiveDocument()->editor).find('y') != std::string::npos;
    }));
    tk::PostMenuChoice(mainwindow::kMainWindow, core::SWM_Save);
    ASSERT_TRUE(RunUntil([&] { return testfixture::ReadText(config).find('y') != std::string::npos; }));
    RunUntil([] { return false; }, 100);
    EXPECT_TRUE(tk::TakeShownDialogs().empty());
    EXPECT_EQ(tk::UnexpectedDialogCount(), 0);
    EXPECT_EQ(app::ExitProgram(0), 0);
}

}  // namespace
