// The main window under a window manager, as a user meets it: the first start's panel
// sizes and look in both themes, a maximised window that keeps its restored size from
// start to start, and a start and quit that print nothing.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "app/dispatcher.h"
#include "app/shutdown.h"
#include "core/ids.h"
#include "core/settings.h"
#include "core/settings_hooks.h"
#include "gui_helpers.h"
#include "mainwindow/appearance_rules.h"
#include "mainwindow/layout.h"
#include "mainwindow/main_window.h"
#include "real_program.h"
#include "toolkit/system_colors.h"
#include "toolkit/windows.h"
#include "wm_helpers.h"

namespace {

using namespace real_program;

// A moment in which a started program settles as it would before a user acts.
constexpr int kSettleMs = 1000;

TEST(FirstStart, HasTheDefaultPanelSizesInBothThemes) {
    // No settings file: the window takes its share of the 1280 x 800 screen, the sidebar
    // 320 and the log panel 200 pixels (not fractions of the new window).
    ASSERT_FALSE(std::filesystem::exists(SettingsFolder() / "Vostrel.ini"));
    ASSERT_EQ(testing_gui::StartProgramWith(), app::kProgramReady);
    const auto& s = core::CurrentSettings();
    EXPECT_EQ(s.SidebarWidth, 320);
    EXPECT_EQ(s.LogHeight, 200);
    EXPECT_TRUE(wm_testing::RunLoopUntil([] {
        return !tk::IsWindowHidden(mainwindow::kMainWindow) && mainwindow::GetSidebarWidth() == 320 &&
               mainwindow::GetLogPanelHeight() == 200;
    })) << "sidebar "
        << mainwindow::GetSidebarWidth() << ", log " << mainwindow::GetLogPanelHeight();
    wm_testing::RunLoopFor(300);
    EXPECT_TRUE(wm_testing::SaveScreenshot("first-start-light"));
    app::RunCommand(core::SWM_LightOff);
    wm_testing::RunLoopFor(300);
    EXPECT_TRUE(wm_testing::SaveScreenshot("first-start-dark"));
    EXPECT_EQ(mainwindow::GetSidebarWidth(), 320);
    EXPECT_EQ(mainwindow::GetLogPanelHeight(), 200);
    app::ExitProgram(0);
}

bool IsDark(int color) {
    return mainwindow::WantsDarkTheme(color & 0xFFFFFF);
}

TEST(DarkTheme, TheWindowChromeFollowsTheColourThemeAndComesBack) {
    // The dark theme once darkened only the editor and the lists: menus, toolbar and
    // panels stayed light.
    ASSERT_EQ(testing_gui::StartProgramWith(), app::kProgramReady);
    ASSERT_FALSE(tk::IsDarkWindowChrome());
    const auto& startup = core::SettingsStartup();
    ASSERT_FALSE(IsDark(static_cast<int>(tk::SystemColor(tk::ColorButtonFace))));
    app::RunCommand(core::SWM_LightOff);
    EXPECT_TRUE(wm_testing::RunLoopUntil([&] {
        return tk::IsDarkWindowChrome() && IsDark(static_cast<int>(tk::SystemColor(tk::ColorButtonFace))) &&
               IsDark(startup.faceColor);
    }));
    app::RunCommand(core::SWM_LightOn);
    EXPECT_TRUE(wm_testing::RunLoopUntil([&] {
        return !tk::IsDarkWindowChrome() && !IsDark(static_cast<int>(tk::SystemColor(tk::ColorButtonFace))) &&
               !IsDark(startup.faceColor);
    }));
    app::ExitProgram(0);
}

// Asks the window manager to maximise or restore a window, as its title bar button does.
void RequestMaximized(Display* display, Window window, bool maximized) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "_NET_WM_STATE", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = maximized ? 1 : 0;  // add / remove
    event.xclient.data.l[1] = static_cast<long>(XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_VERT", False));
    event.xclient.data.l[2] = static_cast<long>(XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_HORZ", False));
    event.xclient.data.l[3] = 1;  // a normal application
    XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &event);
    XFlush(display);
}

bool IsMaximized(Display* display, Window window) {
    for (const std::string& state : AtomListProperty(display, window, "_NET_WM_STATE"))
        if (state == "_NET_WM_STATE_MAXIMIZED_VERT") return true;
    return false;
}

int WindowHeight(Display* display, Window window) {
    XWindowAttributes attributes{};
    return XGetWindowAttributes(display, window, &attributes) ? attributes.height : -1;
}

bool WaitFor(const std::function<bool()>& done) {
    for (int waited = 0; waited < kWaitLimitMs; waited += kPollMs) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
    }
    return false;
}

// The value of a key of the settings file's [Window] group.
std::string WindowKey(const std::string& settings, const std::string& key) {
    std::smatch match;
    const std::regex line("\\[Window\\][^\\[]*\\n" + key + "=([^\\n]*)\\n");
    return std::regex_search(settings, match, line) ? match[1].str() : std::string();
}

TEST(RealProgramUnderAWindowManager, MaximisedStartsKeepTheRestoredSize) {
    // Each start of a maximised window once lost the menu and status bars' height from
    // the size it is restored to: 553, 506, 459, ...
    const std::filesystem::path file = SettingsFolder() / "Vostrel.ini";
    WriteFile(file,
              "\xEF\xBB\xBF\n[Window]\nDisplay=0\ndx=90\ndy=40\nWidth=760\nHeight=553\nMaximized=1\n"
              "SidebarWidth=320\nLogHeight=200\n");
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    int restoredHeight = -1;
    for (int cycle = 1; cycle <= 3; ++cycle) {
        SCOPED_TRACE("start " + std::to_string(cycle));
        const pid_t pid = StartProgram({});
        const Window window = WaitForWindowOfProcess(display, pid);
        ASSERT_NE(window, 0u);
        ASSERT_TRUE(WaitFor([&] { return IsMaximized(display, window); }));
        const int maximizedHeight = WindowHeight(display, window);
        RequestMaximized(display, window, false);
        ASSERT_TRUE(WaitFor([&] {
            return !IsMaximized(display, window) && WindowHeight(display, window) < maximizedHeight;
        }));
        // The same restored window every time.
        if (restoredHeight < 0) restoredHeight = WindowHeight(display, window);
        EXPECT_EQ(WindowHeight(display, window), restoredHeight);
        // Let the program take note of the restore before it is closed.
        std::this_thread::sleep_for(std::chrono::milliseconds(kSettleMs));
        SendCloseRequest(display, window);
        ASSERT_EQ(WaitForExit(pid, kWaitLimitMs), 0);
        std::string settings = ReadFile(file);
        EXPECT_EQ(WindowKey(settings, "Width"), "760");
        EXPECT_EQ(WindowKey(settings, "Height"), "553");
        EXPECT_EQ(WindowKey(settings, "Maximized"), "0");
        // Maximised again for the next start.
        settings = std::regex_replace(settings, std::regex("\\nMaximized=0\\n"), "\nMaximized=1\n");
        WriteFile(file, settings);
    }
    XCloseDisplay(display);
}

TEST(RealProgramUnderAWindowManager, ANormalStartAndQuitPrintNothing) {
    // The toolkit's debug log once reported every mouse position asked of a window that
    // was still being built, a dozen lines at every start.
    const std::filesystem::path output =
        std::filesystem::temp_directory_path() / ("vostrel-output-" + std::to_string(getpid()) + ".txt");
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    const pid_t pid = StartProgram({}, output.string());
    const Window window = WaitForWindowOfProcess(display, pid);
    ASSERT_NE(window, 0u);
    // Closed as a user closes it: after it was shown, made the active window and had a
    // moment to settle. (Closed within a few milliseconds of that, wx may still log that
    // its record of the keyboard focus is behind the window system's.)
    EXPECT_TRUE(WaitFor([&] { return ActiveWindow(display) == window; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(kSettleMs));
    SendCloseRequest(display, window);
    EXPECT_EQ(WaitForExit(pid, kWaitLimitMs), 0);
    XCloseDisplay(display);
    EXPECT_EQ(ReadFile(output), "");
    std::filesystem::remove(output);
}

}  // namespace
