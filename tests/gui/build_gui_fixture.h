// A main window stand-in for build tests: the documents' window (status bar, tab bar,
// editor area) plus the log panel with the build log 2 and program output 3, the
// target box 48, the Debug box 49, the compiler box 50 and the build buttons 44 and 45,
// each at its fixed number, the build presenting itself in them as in the program.
// Fixture installations hold copies of the fake compiler.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../unit/build_fixture.h"
#include "compile/build_output.h"
#include "compile/build_rules.h"
#include "compile/build_run.h"
#include "compile/build_state.h"
#include "compile/build_ui.h"
#include "compile/compiler_box.h"
#include "compile/compilers.h"
#include "compile/target_box.h"
#include "compile/target_state.h"
#include "controls/canvas_button.h"
#include "core/settings_hooks.h"
#include "documents_gui_fixture.h"
#include "mainwindow/build_view.h"
#include "mainwindow/main_window.h"
#include "mainwindow/output_views.h"
#include "toolkit/editor_widget.h"
#include "toolkit/events.h"
#include "toolkit/process.h"
#include "toolkit/widget_extras.h"

namespace build_test {

namespace fs = std::filesystem;

inline constexpr int kLogPanelHeight = 160;
inline constexpr int kBoxWidth = 150;
inline constexpr int kBoxHeight = 26;
inline constexpr int kJobLimitMs = 60000;
// The language files show "..." as one character.
inline const std::string kDots = "\xE2\x80\xA6";

// Whether a process still runs (a zombie waiting for its parent counts as ended).
inline bool IsProcessAlive(int pid) {
    if (pid <= 0 || kill(pid, 0) != 0) return false;
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const std::size_t close = text.rfind(')');
    return close == std::string::npos || close + 2 >= text.size() || text[close + 2] != 'Z';
}

// Processes running the executable at the path.
inline int CountProcessesOf(const std::string& path) {
    int count = 0;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator("/proc", error)) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::error_code linkError;
        fs::path exe = fs::read_symlink(entry.path() / "exe", linkError);
        if (!linkError && exe.string() == path && IsProcessAlive(std::stoi(name))) ++count;
    }
    return count;
}

// The arguments of the last run the fake compiler logged.
inline std::vector<std::string> LastLoggedArguments(const std::string& logPath) {
    std::vector<std::string> args;
    std::ifstream log(logPath);
    for (std::string line; std::getline(log, line);) {
        if (line == "run") args.clear();
        if (line.rfind("arg=", 0) == 0) args.push_back(line.substr(4));
    }
    return args;
}

inline std::string ViewText(int view) {
    return editor::GetEditorText(view);
}

class BuildTest : public documents_test::DocumentsTest {
  protected:
    void SetUp() override {
        DocumentsTest::SetUp();
        if (HasFatalFailure()) return;
        compile::ResetBuildState();
        compile::ResetCompilers();
        compile::ResetTargetState();
        core::ResetSettingsHooks();
        compile::RegisterBuildHooks();
        // The start-up search stays inside the fixture, whatever the machine holds.
        compile::Compilers().searchSystemRoot = folder_ + "/system-root/";
        compile::Compilers().searchOptFolder = folder_ + "/opt/";
        home_ = folder_ + "/home";
        fs::create_directories(home_);
        setenv("HOME", home_.c_str(), 1);
        unsetenv("XDG_DOWNLOAD_DIR");
        compile::Builds().tempRootOverride = folder_ + "/runtime";
        fs::create_directories(compile::Builds().tempRootOverride);
        CreateBuildWidgets();
        mainwindow::InstallBuildOutput();
    }

    void TearDown() override {
        compile::ResetBuildState();
        compile::ResetBuildOutput();
        tk::RemoveWindowTimer(mainwindow::kMainWindow, mainwindow::kBuildPollTimer);
        tk::CloseAllChildProcesses();
        for (int button : {mainwindow::kBuildButton, mainwindow::kLaunchButton})
            controls::FreeCanvasButton(button);
        compile::ResetCompilers();
        compile::ResetTargetState();
        core::ResetSettingsHooks();
        DocumentsTest::TearDown();
    }

    void CreateBuildWidgets() {
        const tk::WidgetParent window{mainwindow::kMainWindow, -1, -1};
        const int top = documents_test::kHeight - 40 - kLogPanelHeight;
        tk::CreateTabbedPanel(mainwindow::kLogPanel, window,
                              tk::Rect{0, top, documents_test::kWidth, kLogPanelHeight});
        tk::AddWidgetItem(mainwindow::kLogPanel, -1, "Build Log");
        tk::AddWidgetItem(mainwindow::kLogPanel, -1, "Program Output");
        const int views[] = {mainwindow::kBuildLog, mainwindow::kProgramOutput};
        for (int page = 0; page < 2; ++page) {
            tk::CreateEditorWidget(views[page],
                                   tk::WidgetParent{mainwindow::kMainWindow, mainwindow::kLogPanel, page},
                                   tk::Rect{0, 0, tk::TabPanelPageWidth(mainwindow::kLogPanel),
                                            tk::TabPanelPageHeight(mainwindow::kLogPanel)});
            mainwindow::SetupOutputView(views[page]);
        }
        mainwindow::StyleOutputViews();
        tk::CreateImageComboBox(mainwindow::kTargetBox, window, tk::Rect{300, 0, kBoxWidth, kBoxHeight});
        tk::CreateCheckBox(mainwindow::kDebugBox, window, tk::Rect{460, 0, 80, kBoxHeight}, "Debug");
        tk::CreateImageComboBox(mainwindow::kCompilerBox, window, tk::Rect{550, 0, kBoxWidth, kBoxHeight});
        controls::CreateCanvasButton(mainwindow::kBuildButton, window, 230, 0, 28, 28, -1);
        controls::CreateCanvasButton(mainwindow::kLaunchButton, window, 260, 0, 28, 28, -1);
        testing_gui::PumpFor(30);
    }

    // An installation below the folder with the fake compiler under the names; the
    // path of the last name's executable.
    static std::string MakeInstallation(const std::string& root, const std::vector<std::string>& names,
                                        const std::string& mode = "") {
        return testfixture::MakeInstallation(root, names, mode) + names.back();
    }

    // The compiler the user configured, its targets refreshed.
    static void UseCompiler(const std::string& path) {
        compile::SetCompilerPath(path);
        compile::TrustCompilerPath(path);
        compile::AddCompilerToBox(path, compile::CompilerOrigin::Configured);
        compile::RefreshTargets(true);
    }

    // Timer 0 of the main window polls the build, as the dispatcher does.
    static void HandleEvent(const tk::ToolkitEvent& e) {
        if (e.kind == tk::TimerTickEvent && e.window == mainwindow::kMainWindow &&
            e.object == mainwindow::kBuildPollTimer)
            compile::PollBuildOutput();
    }

    static bool PumpUntil(const std::function<bool()>& done, int limitMs = kJobLimitMs) {
        return testing_gui::PumpUntil(done, limitMs, HandleEvent);
    }

    static bool WaitForJobEnd() {
        return PumpUntil([] { return compile::GetBuildState() == compile::BuildIdle; });
    }

    // A source file on disk, opened and locked as the build file.
    editor::EditorDocument* OpenBuildFile(const std::string& name, const std::string& text) {
        const std::string path = Path(name);
        documents_test::WriteBytes(path, text);
        editor::EditorDocument* document = Open(path);
        if (document) compile::ToggleBuildFileLock(document);
        return document;
    }

    std::string home_;
};

}  // namespace build_test
