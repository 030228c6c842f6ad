// External tools in the started program, with copies of the fake tool configured in the
// settings file: what a tool is given, a Cancel tool's veto of a save, a build and the
// start-up, the wait for a tool that hangs (its time limit and the Stop), the Tools menu
// and the tool shortcuts; and the installation's commands beside them: the documentation
// builder, the examples menu, the target configuration file and the log files.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "../unit/build_fixture.h"
#include "app/event_loop.h"
#include "app/shutdown.h"
#include "compile/build_state.h"
#include "compile/installation_commands.h"
#include "core/settings_location.h"
#include "editor/documents.h"
#include "editor/editor_text.h"
#include "gui_helpers.h"
#include "logic/command_ranges.h"
#include "logic/ids.h"
#include "mainwindow/help_view.h"
#include "mainwindow/requesters.h"
#include "mainwindow/window_numbers.h"
#include "toolkit/dialogs.h"
#include "toolkit/events.h"
#include "toolkit/menus.h"
#include "toolkit/simulate.h"
#include "toolkit/statusbar.h"
#include "toolkit/webview.h"
#include "toolkit/widget_extras.h"
#include "toolkit/widgets.h"
#include "toolkit/windows.h"

namespace {

namespace fs = std::filesystem;
using mainwindow::kMainWindow;

// The longest Command waits for its menu choice to be dispatched, and the longest the build-log
// test waits for a tool's closing line; going past it fails the assertion instead of hanging the
// run.
constexpr int kCommandLimitMs = 60000;
// Long enough that a requester shows (a run that ends at once shows none).
constexpr int kShortWaitLimitMs = 1500;
// Sits between the running text and its outcome in every expected status line, as in "Running
// 'Copier'" + kDots + " done." and "Rebuilding help" + kDots + " done.".
const std::string kDots = "\xE2\x80\xA6";
// Each test document starts with this text, so a save can be checked by comparing the file with
// it; typing "x" at the start makes the saved text "x" + kSource.
constexpr const char* kSource = "Function Main()\n  Print \"hi\"\nEnd\n";

// One configured tool as WriteSettings writes it: each field becomes a ToolN_ key in the
// [ExtTools] section, where N is the spec's position counted from 1.
struct ToolSpec {
    std::string exe;
    std::string name;
    std::string params;
    std::string triggers;
    std::string flags;
};

// What one run of the fake tool logged.
struct ToolRecord {
    // One entry per "arg=" line, in the order the tool logged them, so an argument holding spaces
    // stays one entry.
    std::vector<std::string> args;
    std::string cwd;
    // Raw "NAME=value" entries; Variable searches them.
    std::vector<std::string> env;
    std::string temp;
    // Tells a logged empty temp copy apart from a run that logged no "temp=" line at all.
    bool hasTemp = false;

    // The "=" is part of the searched prefix, so "Vostrel_File" does not match
    // "Vostrel_FileName=..."; a variable set to "" returns "", and only a missing one returns
    // "<unset>".
    std::string Variable(const std::string& name) const {
        for (const std::string& entry : env)
            if (entry.rfind(name + "=", 0) == 0) return entry.substr(name.size() + 1);
        return "<unset>";
    }
};

// Undoes the log's escaping: backslash-n becomes a newline, backslash-r a carriage return, and a
// backslash before any other character keeps only that character (two backslashes give one). A
// lone backslash at the very end is kept as it is. For example, the characters a, backslash, n, b
// become a, newline, b.
std::string Unescape(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        // The pre-increment consumes the escaped character, so the loop does not visit it again.
        const char next = text[++i];
        out += next == 'n' ? '\n' : next == 'r' ? '\r' : next;
    }
    return out;
}

// Turns a fake tool's log into one record per run. Lines before the first "run" are skipped, and
// lines without "=" or with an unknown key are ignored. Each line is split at its first "=", so a
// value may itself contain "=". A missing log file gives an empty vector, because the first
// getline fails.
std::vector<ToolRecord> ReadToolLog(const std::string& path) {
    std::vector<ToolRecord> records;
    std::ifstream log(path);
    for (std::string line; std::getline(log, line);) {
        // "run" holds no "=", so after opening the record it reaches the npos check below and
        // stops there.
        if (line == "run") records.emplace_back();
        if (records.empty()) continue;
        ToolRecord& r = records.back();
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos) continue;
        const std::string key = line.substr(0, equals);
        const std::string value = Unescape(line.substr(equals + 1));
        if (key == "arg")
            r.args.push_back(value);
        else if (key == "cwd")
            r.cwd = value;
        else if (key == "env")
            r.env.push_back(value);
        else if (key == "temp")
            r.temp = value, r.hasTemp = true;
    }
    return records;
}

// A variable of the environment this process was started with, as the system keeps it
// ("<unset>" when it had none, as ToolRecord::Variable says).
std::string StartVariable(const std::string& name) {
    // On Linux this file holds the environment the process began with, NUL-separated, and later
    // setenv calls do not change it; getenv would show the current value instead.
    std::ifstream environment("/proc/self/environ", std::ios::binary);
    for (std::string entry; std::getline(environment, entry, '\0');)
        if (entry.rfind(name + "=", 0) == 0) return entry.substr(name.size() + 1);
    return "<unset>";
}

// Every test first writes its files and settings, then calls Start, because the program reads the
// settings when it starts; TearDown exits the program only when Start got that far.
class ExternalToolsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        REQUIRE_FAKE_COMPILER();
        // Everything the test creates lives below HOME/work, so paths in the expectations are
        // built with Path.
        root_ = fs::path(std::getenv("HOME")) / "work";
        fs::create_directories(root_);
        // bin_ is used as a prefix that names are appended to directly ("transcc_linux",
        // "fake_log.txt"), so it ends with a separator, as the cwd comparison in the help-rebuild
        // test also shows.
        bin_ =
            testfixture::MakeInstallation((root_ / "MonkeyX").string(), {"transcc_linux", "makedocs_linux"});
        tk::ResetDialogScript();
    }

    void TearDown() override {
        // The callback captures locals of the test body that no longer exist by TearDown, so it is
        // cleared before the program gets a chance to show another requester.
        mainwindow::Requesters().onShown = nullptr;
        // A test whose start failed, or one where the program ended by itself (the start-up veto),
        // leaves started_ false.
        if (started_) app::ExitProgram(0);
    }

    std::string Path(const std::string& relative) const { return (root_ / relative).string(); }

    // A copy of the fake tool in a folder of its own, behaving by the mode.
    std::string MakeTool(const std::string& folder, const std::string& mode = "") const {
        // Each copy gets its own folder so that its fake_log.txt, read by ToolRuns, holds only
        // that copy's runs; the optional mode file beside it (such as "exit:1" or "hang") selects
        // how the copy behaves.
        const fs::path place = root_ / "tools" / folder;
        fs::create_directories(place);
        fs::copy_file(testfixture::FakeCompilerPath(), place / "tool", fs::copy_options::overwrite_existing);
        if (!mode.empty()) testfixture::WriteText((place / "fake_mode").string(), mode + "\n");
        return (place / "tool").string();
    }
    std::vector<ToolRecord> ToolRuns(const std::string& folder) const {
        return ReadToolLog((root_ / "tools" / folder / "fake_log.txt").string());
    }

    void WriteSettings(const std::vector<ToolSpec>& tools, const std::string& groups = "") const {
        // The optional groups text comes before [Compiler], which points at the installation's
        // compiler and selects the html5 target; the [ExtTools] section follows.
        std::string text = "\xEF\xBB\xBF\n" + groups + "[Compiler]\nPath-Linux=" + bin_ +
                           "transcc_linux\nTarget=html5\n\n[ExtTools]\n";
        int n = 0;
        for (const ToolSpec& tool : tools) {
            // For example, the second spec writes Tool2_Exe, Tool2_Name, Tool2_Params,
            // Tool2_Triggers and Tool2_Flags, in that order.
            const std::string stem = "Tool" + std::to_string(++n) + "_";
            text += stem + "Exe=" + tool.exe + "\n" + stem + "Name=" + tool.name + "\n" + stem +
                    "Params=" + tool.params + "\n" + stem + "Triggers=" + tool.triggers + "\n" + stem +
                    "Flags=" + tool.flags + "\n";
        }
        // The settings file is looked up below XDG_CONFIG_HOME, so the test environment must set
        // that variable.
        const fs::path folder = fs::path(std::getenv("XDG_CONFIG_HOME")) / "Vostrel";
        fs::create_directories(folder);
        std::ofstream(folder / "Vostrel.ini", std::ios::binary) << text;
    }

    void Start(const std::vector<std::string>& files = {}) {
        // Anything other than kProgramReady, such as the 0 returned after a start-up veto, fails
        // here and leaves started_ false.
        ASSERT_EQ(testing_gui::StartProgramWith(files), app::kProgramReady);
        started_ = true;
        // Build and tool temp files go below HOME/work/runtime, which the copier test's expected
        // temp path depends on.
        compile::Builds().tempRootOverride = Path("runtime");
        fs::create_directories(Path("runtime"));
        testing_gui::PumpFor(50, app::DispatchEvent);
    }

    // A command of the main window, as a menu choice; returns once it has run.
    static void Command(int command) {
        // The choice goes through the event queue like a real menu pick, so it reaches the same
        // dispatch path a user's click would.
        tk::PostMenuChoice(kMainWindow, command);
        bool ran = false;
        ASSERT_TRUE(testing_gui::PumpUntil([&] { return ran; }, kCommandLimitMs,
                                           [&](const tk::ToolkitEvent& e) {
                                               app::DispatchEvent(e);
                                               // ran becomes true only after the matching choice
                                               // has been dispatched, so Command returns after the
                                               // handler has finished, including any wait for tools
                                               // it started; events handled before that are
                                               // dispatched too.
                                               ran = ran || (e.kind == tk::MenuChoiceEvent &&
                                                             e.window == kMainWindow && e.object == command);
                                           }));
    }

    // Types into the active document's editor with real keys.
    static void Type(const std::string& text) {
        editor::EditorDocument* document = editor::ActiveDocument();
        ASSERT_NE(document, nullptr);
        // The length before typing is what the wait below compares against.
        const std::string before = editor::GetEditorText(document->editor);
        tk::SetWidgetFocus(document->editor);
        testing_gui::PumpFor(50, app::DispatchEvent);
        ASSERT_TRUE(tk::SimulateText(text));
        // Typing is complete once the text has grown by text.size() bytes, which assumes each
        // typed character adds exactly that many bytes.
        ASSERT_TRUE(testing_gui::PumpUntil(
            [&] { return editor::GetEditorText(document->editor).size() == before.size() + text.size(); },
            testing_gui::kDefaultWaitMs, app::DispatchEvent));
    }

    // Field 0 of the main window's status bar, where tool and builder progress is reported.
    static std::string Status() { return tk::GetStatusText(kMainWindow, 0); }

    static std::vector<std::string> ShownTexts() {
        std::vector<std::string> texts;
        // Taking the recorded dialogs also clears them, so a second call reports only dialogs
        // shown since the first.
        for (const tk::ShownDialog& dialog : tk::TakeShownDialogs()) texts.push_back(dialog.text);
        return texts;
    }

    fs::path root_;
    std::string bin_;
    bool started_ = false;
};

TEST_F(ExternalToolsTest, ASaveToolGetsTheFileAsOneArgumentAndItsVariablesInItsOwnEnvironment) {
    const std::string saver = MakeTool("saver");
    const std::string copier = MakeTool("copier");
    WriteSettings({{saver, "Saver", "%File% --line=%Line% %Word%", "save", "wait"},
                   {copier, "Copier", "%TempFile%", "save", "wait,tempfile"}});
    const std::string file = Path("my game/main.monkey");
    testfixture::WriteText(file, kSource);
    Start({file});
    Type("x");
    Command(core::SWM_Save);
    ASSERT_EQ(testfixture::ReadText(file), "x" + std::string(kSource));

    const auto saves = ToolRuns("saver");
    ASSERT_EQ(saves.size(), 1u);
    const ToolRecord& run = saves[0];
    // The path containing a space stays a single argument; the typed "x" joins the first word of
    // the text, so %Word% gives "xFunction".
    EXPECT_EQ(run.args, (std::vector<std::string>{file, "--line=1", "xFunction"}));
    // The logged folder has no trailing separator, so one is added before comparing with Path("my
    // game/").
    EXPECT_EQ(run.cwd + "/", Path("my game/"));  // no folder given: the document's
    EXPECT_EQ(run.Variable("Vostrel_File"), file);
    EXPECT_EQ(run.Variable("Vostrel_FileName"), "main.monkey");
    EXPECT_EQ(run.Variable("Vostrel_Trigger"), "save");
    EXPECT_EQ(run.Variable("Vostrel_Target"), "html5");
    EXPECT_EQ(run.Variable("Vostrel_Compiler"), bin_ + "transcc_linux");
    EXPECT_EQ(run.Variable("Vostrel_TempFile"), "");
    // The main window's id in the window system, for tools that address it.
    EXPECT_NE(run.Variable("Vostrel_Window"), "0");
    // The tool receives the native id of the main window, not the toolkit's own window number.
    EXPECT_EQ(run.Variable("Vostrel_Window"), std::to_string(tk::NativeWindowId(kMainWindow)));
    // The variables went to the tool only.
    EXPECT_EQ(std::getenv("Vostrel_File"), nullptr);
    // Copier is the later of the two save tools, so its run is the one the status line reports.
    EXPECT_EQ(Status(), "Running 'Copier'" + kDots + " done.");

    // The copy: the saved text, under an unguessable name in the per-user folder, gone
    // once the tool has ended.
    const auto copies = ToolRuns("copier");
    ASSERT_EQ(copies.size(), 1u);
    ASSERT_EQ(copies[0].args.size(), 1u);
    const std::string copy = copies[0].args[0];
    EXPECT_EQ(copies[0].Variable("Vostrel_TempFile"), copy);
    // The copy keeps the document's base name and extension, with 16 hex digits inserted, in a
    // temp folder under the redirected runtime root.
    EXPECT_TRUE(
        std::regex_match(copy, std::regex(Path("runtime") + "/VostrelTemp/main-[0-9a-f]{16}\\.monkey")))
        << copy;
    ASSERT_TRUE(copies[0].hasTemp);
    // The fake tool logged the copy's contents while it ran; they match the text that was just
    // saved.
    EXPECT_EQ(copies[0].temp, "x" + std::string(kSource));
    // The copy has been removed once the tool ended.
    EXPECT_FALSE(fs::exists(copy));
}

// An "echo %File%" tool on save: what a tool that is not hidden writes, on either stream,
// comes into the build log in its order, closed by the tool's name and exit code, for a
// tool nobody waits for and one the program waits for alike. A hidden tool is heard
// nowhere.
TEST_F(ExternalToolsTest, AVisibleToolsOutputComesInTheBuildLogWithItsNameAndExitCode) {
    // Prints its first argument on stdout, "warning: " plus its second argument on stderr, then
    // exits with code 3; for Echo, whose parameters are "%File% Echo", that is the file path
    // followed by "warning: Echo".
    const std::string script = "#!/bin/sh\necho \"$1\"\necho \"warning: $2\" >&2\nexit 3\n";
    std::vector<ToolSpec> tools;
    for (const std::string name : {"Echo", "Waited", "Quiet"}) {
        const std::string exe = Path("tools/" + name + "/echo");
        testfixture::WriteText(exe, script);
        fs::permissions(exe, fs::perms::owner_all);
        // Only Quiet is hidden; Waited gets the "wait" flag below, so Echo is the one tool the
        // save does not wait for.
        tools.push_back({exe, name, "%File% " + name, "save", name == "Quiet" ? "hidden" : ""});
    }
    tools[1].flags = "wait";
    WriteSettings(tools);
    const std::string file = Path("game/main.monkey");
    testfixture::WriteText(file, kSource);
    Start({file});
    Type("x");
    Command(core::SWM_Save);
    const auto log = [] { return editor::GetEditorText(mainwindow::kBuildLog); };
    const std::string echoEnd = "'Echo' ended with exit code 3.";
    // Echo is not waited for and may finish after the save command returns, so the test waits
    // until its closing line appears in the log.
    ASSERT_TRUE(testing_gui::PumpUntil([&] { return log().find(echoEnd) != std::string::npos; },
                                       kCommandLimitMs, app::DispatchEvent))
        << log();
    const std::string text = log();
    for (const std::string name : {"Echo", "Waited"}) {
        SCOPED_TRACE(name);
        // Stdout, then stderr, then the closing line, next to each other in the log, for each
        // visible tool.
        const std::string lines = file + "\nwarning: " + name + "\n'" + name + "' ended with exit code 3.";
        EXPECT_NE(text.find(lines), std::string::npos) << text;
    }
    // Neither Quiet's output nor a closing line naming it appears.
    EXPECT_EQ(text.find("Quiet"), std::string::npos) << text;
    EXPECT_EQ(tk::UnexpectedDialogCount(), 0);
}

TEST_F(ExternalToolsTest, ACancelToolThatFailsBeforeASaveKeepsTheDocumentUnsavedAndStopsTheRest) {
    // The cancel tool exits with code 1, which here counts as a veto.
    const std::string vetoer = MakeTool("vetoer", "exit:1");
    const std::string later = MakeTool("later");
    WriteSettings(
        {{vetoer, "Check", "%File%", "pre-save", "cancel"}, {later, "Later", "", "pre-save,save", ""}});
    const std::string file = Path("main.monkey");
    testfixture::WriteText(file, kSource);
    Start({file});
    Type("y");
    Command(core::SWM_Save);

    EXPECT_EQ(testfixture::ReadText(file), kSource);
    // The veto leaves the modified flag set, so the typed "y" still counts as an unsaved change.
    EXPECT_TRUE(editor::HasFlag(*editor::ActiveDocument(), editor::DocModified));
    const auto checks = ToolRuns("vetoer");
    ASSERT_EQ(checks.size(), 1u);
    EXPECT_EQ(checks[0].Variable("Vostrel_Trigger"), "pre-save");
    EXPECT_TRUE(ToolRuns("later").empty());
    EXPECT_TRUE(ShownTexts().empty());  // a veto is no failure to report
}

TEST_F(ExternalToolsTest, ACancelToolThatFailsBeforeABuildStopsIt) {
    // Here exit code 2 is what vetoes the build.
    const std::string vetoer = MakeTool("vetoer", "exit:2");
    const std::string after = MakeTool("after");
    WriteSettings(
        {{vetoer, "Check", "%BuildFile%", "pre-build", "cancel"}, {after, "After", "", "build", ""}});
    const std::string file = Path("game.monkey");
    testfixture::WriteText(file, kSource);
    Start({file});
    Command(core::SWM_Build);

    EXPECT_EQ(compile::GetBuildState(), compile::BuildIdle);
    // A vetoed build stays idle and explains why in the status line, rather than in a dialog.
    EXPECT_EQ(Status(), "Not started: an external tool refused it.");
    const auto checks = ToolRuns("vetoer");
    ASSERT_EQ(checks.size(), 1u);
    EXPECT_EQ(checks[0].args, std::vector<std::string>{file});
    // The compiler was asked for its targets but never given the file.
    for (const ToolRecord& run : ReadToolLog(bin_ + "fake_log.txt"))
        for (const std::string& arg : run.args) EXPECT_NE(arg, file);
    EXPECT_TRUE(ToolRuns("after").empty());
}

TEST_F(ExternalToolsTest, AStartupToolsVetoEndsTheProgramWithExitCodeZero) {
    const std::string guard = MakeTool("guard", "exit:1");
    WriteSettings({{guard, "Guard", "%File%", "startup", "cancel"}});
    // A start-up veto ends the program with exit code 0 and the main window never opens.
    EXPECT_EQ(testing_gui::StartProgramWith(), 0);
    EXPECT_FALSE(tk::IsWindow(kMainWindow));
    const auto runs = ToolRuns("guard");
    ASSERT_EQ(runs.size(), 1u);
    // With no document yet, %File% expands to an empty string, which is still passed as one
    // argument.
    EXPECT_EQ(runs[0].args, std::vector<std::string>{""});  // no document yet
    EXPECT_EQ(runs[0].Variable("Vostrel_Trigger"), "startup");
}

TEST_F(ExternalToolsTest, AHangingWaitToolIsGivenUpAfterItsLimitWhileTheWindowAnswers) {
    const std::string hanger = MakeTool("hanger", "hang");
    WriteSettings({{hanger, "Hanger", "", "menu", "wait"}});
    Start();
    // The shortened limit makes the wait give up after 1.5 s instead of the default.
    compile::Builds().toolWaitLimitMs = kShortWaitLimitMs;
    bool shown = false;
    mainwindow::Requesters().onShown = [&](const mainwindow::OpenRequester& r) {
        shown = true;
        // The requester over the disabled main window answers: the pointer reaches its Stop.
        EXPECT_TRUE(tk::IsWindowDisabled(kMainWindow));
        EXPECT_TRUE(tk::IsWidget(r.cancel));
        EXPECT_TRUE(tk::SimulateMouseOverWidget(r.cancel));
    };
    // Answers the message dialog that reports the abandoned wait.
    tk::PushDialogAnswer(tk::ScriptedAnswer{});
    Command(core::kToolMenuFirst);

    EXPECT_TRUE(shown);
    EXPECT_EQ(ShownTexts(), std::vector<std::string>{"Stopped waiting for:\n" + hanger});
    // Giving up on the wait enables the main window again.
    EXPECT_FALSE(tk::IsWindowDisabled(kMainWindow));
    EXPECT_EQ(ToolRuns("hanger").size(), 1u);
    // The program goes on: the next command runs.
    Command(core::SWM_New);
    // Start with no files leaves one document, so New brings the count to two.
    EXPECT_EQ(editor::DocumentCount(), 2);
}

TEST_F(ExternalToolsTest, StopEndsTheWaitAndTheToolAndACancelToolThenVetoes) {
    const std::string hanger = MakeTool("hanger", "hang");
    WriteSettings({{hanger, "Hanger", "", "pre-save", "wait,cancel"}});
    const std::string file = Path("main.monkey");
    testfixture::WriteText(file, kSource);
    Start({file});
    Type("z");
    mainwindow::Requesters().onShown = [](const mainwindow::OpenRequester& r) {
        // The pointer is moved onto Stop before the click.
        EXPECT_TRUE(tk::SimulateMouseOverWidget(r.cancel));  // lets the requester settle
        EXPECT_TRUE(tk::SimulateClickWidget(r.cancel));
    };
    Command(core::SWM_Save);

    EXPECT_EQ(testfixture::ReadText(file), kSource);
    // A stopped wait reports "stopped"; because this tool has the cancel flag, the stop also acts
    // as a veto, so the file keeps its old text.
    EXPECT_EQ(Status(), "Running 'Hanger'" + kDots + " stopped.");
    // Stop ends the hanging tool as well, so no tool run is left recorded.
    EXPECT_TRUE(compile::Builds().toolRuns.empty());  // stopped, not left running
    EXPECT_TRUE(ShownTexts().empty());
}

TEST_F(ExternalToolsTest, MenuToolsRunFromTheToolsMenuAndTheToolShortcuts) {
    const std::string lister = MakeTool("lister");
    const std::string off = MakeTool("off");
    WriteSettings(
        {{off, "Off", "", "menu", "disabled"}, {lister, "Lister", "%FileList%", "menu,shortcut2", "wait"}});
    Start();
    // The disabled Off tool still takes kToolMenuFirst, so the menu numbers tools by their place
    // in the settings and Lister is first + 1.
    const int listerCommand = core::kToolMenuFirst + 1;
    bool listed = false;
    for (const tk::MenuItemInfo& item : tk::GetMenuItems(mainwindow::kMainMenu)) {
        EXPECT_NE(item.command, core::kToolMenuFirst) << "a disabled tool has no menu item";
        listed = listed || (item.command == listerCommand && item.text == "Lister");
    }
    EXPECT_TRUE(listed);

    Command(listerCommand);
    Command(core::SWM_Addon2);
    // Nothing is configured for shortcut 3, so this choice runs nothing and Lister's log still
    // shows only two runs.
    Command(core::SWM_Addon3);  // no tool on this shortcut
    const auto runs = ToolRuns("lister");
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].Variable("Vostrel_Trigger"), "menu");
    EXPECT_EQ(runs[1].Variable("Vostrel_Trigger"), "shortcut2");
    // With only the untitled start-up document open, %FileList% gives its name in angle brackets.
    EXPECT_EQ(runs[0].args, std::vector<std::string>{"<" + editor::ActiveDocument()->name + ">"});
    EXPECT_TRUE(ToolRuns("off").empty());
}

// The help's browser engine is told through the program's own environment to draw
// without shared graphics buffers. A tool run after the help has shown gets the
// environment the program was started with: without that variable, or with the user's
// own value of it (the test runs a second time with one, tests/CMakeLists.txt).
TEST_F(ExternalToolsTest, AToolRunAfterTheHelpShowedGetsTheEnvironmentTheProgramWasStartedWith) {
    constexpr const char* kEngineVariable = "WEBKIT_DISABLE_DMABUF_RENDERER";
    fs::copy(fs::path(VOSTREL_SOURCE_DIR) / "tests/fixtures/help/install/docs", root_ / "MonkeyX" / "docs",
             fs::copy_options::recursive);
    const std::string tool = MakeTool("environment");
    WriteSettings({{tool, "Environment", "", "menu", "wait"}},
                  "[Window]\nSidebarPanel=" + std::to_string(mainwindow::kSidebarCodeTab) + "\n");
    Start();
    // The help must be found before its home page can be requested.
    ASSERT_TRUE(testing_gui::RunProgramUntil([] { return mainwindow::HelpView().help.available; }));
    Command(core::SWM_HelpHome);
    ASSERT_TRUE(testing_gui::RunProgramUntil([] {
        const int view = mainwindow::ActiveHelpView();
        const std::string shown = tk::IsWebView(view) ? tk::WebViewLoadedUrl(view) : std::string();
        // The loaded URL must end in "/home.html", which is 10 characters long.
        return shown.size() > 10 && shown.substr(shown.size() - 10) == "/home.html";
    }));
    // The engine draws with it.
    ASSERT_NE(std::getenv(kEngineVariable), nullptr);

    Command(core::kToolMenuFirst);
    const auto runs = ToolRuns("environment");
    ASSERT_EQ(runs.size(), 1u);
    // Either "<unset>", or the user's own value when the run starts with the variable already set.
    EXPECT_EQ(runs[0].Variable(kEngineVariable), StartVariable(kEngineVariable));
}

TEST_F(ExternalToolsTest, RebuildHelpRunsTheBuilderInItsFolderThenShowsTheHelpHome) {
    fs::copy(fs::path(VOSTREL_SOURCE_DIR) / "tests/fixtures/help/install/docs", root_ / "MonkeyX" / "docs",
             fs::copy_options::recursive);
    WriteSettings({}, "[Window]\nSidebarPanel=" + std::to_string(mainwindow::kSidebarCodeTab) + "\n");
    Start();
    ASSERT_TRUE(testing_gui::RunProgramUntil([] { return mainwindow::HelpView().help.available; }));
    // The settings opened the sidebar on the code tab, so switching to the help tab afterwards is
    // the builder command's doing.
    ASSERT_EQ(tk::GetWidgetState(mainwindow::kSidebar), mainwindow::kSidebarCodeTab);
    Command(core::SWM_RunMakedocs);
    const auto runs = ReadToolLog(bin_ + "fake_log.txt");
    ASSERT_FALSE(runs.empty());
    // The builder runs in the installation's bin folder and is given no arguments.
    EXPECT_EQ(runs.back().cwd + "/", bin_);
    EXPECT_TRUE(runs.back().args.empty());
    EXPECT_EQ(Status(), "Rebuilding help" + kDots + " done.");
    // The help comes forward with the documentation's home page.
    EXPECT_EQ(tk::GetWidgetState(mainwindow::kSidebar), mainwindow::kSidebarHelpTab);
    const std::string shown = mainwindow::GetHelpViewUrl(mainwindow::ActiveHelpView());
    EXPECT_TRUE(shown.size() > 10 && shown.substr(shown.size() - 10) == "/home.html") << shown;

    // With the builder removed, the command reports the missing path in a dialog instead of
    // running anything.
    fs::remove(bin_ + "makedocs_linux");
    tk::PushDialogAnswer(tk::ScriptedAnswer{});
    Command(core::SWM_RunMakedocs);
    EXPECT_EQ(ShownTexts(), std::vector<std::string>{"File not found:\n\n" + bin_ + "makedocs_linux"});
}

TEST_F(ExternalToolsTest, TheExamplesMenuOpensAnExample) {
    testfixture::WriteText(Path("MonkeyX/bananas/games/tetris/tetris.monkey"), kSource);
    // A file not named after its folder, such as other.monkey, gets no menu item.
    testfixture::WriteText(Path("MonkeyX/bananas/games/tetris/other.monkey"), kSource);
    testfixture::WriteText(Path("MonkeyX/bananas/apps/paint/paint.monkey"), kSource);
    WriteSettings({});
    Start();
    std::vector<std::pair<int, std::string>> items;
    for (const tk::MenuItemInfo& item : tk::GetMenuItems(mainwindow::kMainMenu))
        if (item.command >= core::kExampleMenuFirst && item.command <= core::kExampleMenuLast)
            items.emplace_back(item.command, item.text);
    const std::vector<std::pair<int, std::string>> expected = {
        {core::kExampleMenuFirst, "paint.monkey"}, {core::kExampleMenuFirst + 1, "tetris.monkey"}};
    // paint sorts before tetris, and the commands are numbered from kExampleMenuFirst in that
    // order.
    EXPECT_EQ(items, expected);

    Command(core::kExampleMenuFirst + 1);
    ASSERT_NE(editor::ActiveDocument(), nullptr);
    EXPECT_EQ(editor::ActiveDocument()->path, Path("MonkeyX/bananas/games/tetris/tetris.monkey"));
}

TEST_F(ExternalToolsTest, TargetConfigurationOpensTheFirstConfigFileOfTheBuildFolder) {
    WriteSettings({});
    const std::string file = Path("game.monkey");
    testfixture::WriteText(file, kSource);
    Start({file});
    tk::PushDialogAnswer(tk::ScriptedAnswer{});
    Command(core::SWM_EditConfig);
    // The message names the target in upper case even though the settings give html5.
    EXPECT_EQ(ShownTexts(),
              std::vector<std::string>{
                  "No configuration file found for target 'HTML5'.\n\nTry building the project first."});

    // The upper-case name sits next to config.cxs; only config.cxs is expected to open.
    testfixture::WriteText(Path("game.build/html5/CONFIG.MONKEY"), "' old\n");
    testfixture::WriteText(Path("game.build/html5/config.cxs"), "' new\n");
    Command(core::SWM_EditConfig);
    ASSERT_NE(editor::ActiveDocument(), nullptr);
    EXPECT_EQ(editor::ActiveDocument()->path, Path("game.build/html5/config.cxs"));
}

TEST_F(ExternalToolsTest, DeletingTheLogsTakesOnlyTheProgramsLogs) {
    WriteSettings({});
    Start();
    const std::string folder = core::GetSettingsFolder(false);
    ASSERT_FALSE(folder.empty());
    // The match ignores case ("vostrel-old.LOG") and reaches into the Logs subfolder, which is
    // removed along with its log; other.log does not match and stays.
    for (const char* name : {"Vostrel.log", "vostrel-old.LOG", "Logs/Vostrel1.log"})
        testfixture::WriteText(folder + "/" + name, "log\n");
    testfixture::WriteText(folder + "/other.log", "keep\n");
    tk::PushDialogAnswer(tk::ScriptedAnswer{});
    compile::DeleteProgramLogs();  // the settings window's (hidden) button
    EXPECT_EQ(ShownTexts(), std::vector<std::string>{"Deleted 3 logs."});
    EXPECT_FALSE(fs::exists(folder + "/Vostrel.log"));
    EXPECT_FALSE(fs::exists(folder + "/Logs"));
    EXPECT_TRUE(fs::exists(folder + "/other.log"));
}

}  // namespace
