// One running instance: a later start of the real program hands its files to the one
// already running and ends, and files handed to one that died are opened by the next
// start; names planted where the hand-over file goes are refused without stopping the
// program; the heartbeat does not depend on the GUI thread, and nothing polls for a
// hand-over at rest.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "app/shutdown.h"
#include "core/single_instance.h"
#include "editor/documents.h"
#include "gui_helpers.h"
#include "mainwindow/window_numbers.h"
#include "real_program.h"
#include "toolkit/events.h"

namespace {

namespace fs = std::filesystem;

// Longer than the pace of any poll the program might keep.
constexpr int kRestWatchMs = core::kHandOverPollMs * 3 / 2;
// Well beyond the age at which a hand-over file counts as stale.
constexpr auto kLongPast = std::chrono::milliseconds(core::kHandOverStaleMs) + std::chrono::seconds(3);

fs::path RuntimeFolder() {
    return fs::path(std::getenv("XDG_RUNTIME_DIR"));
}
fs::path HandOverPath() {
    return RuntimeFolder() / ".Vostrel";
}
fs::path SettingsFile() {
    return fs::path(std::getenv("XDG_CONFIG_HOME")) / "Vostrel" / "Vostrel.ini";
}

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Settings of a user who keeps one instance and has no files remembered.
void WriteSettings() {
    fs::create_directories(SettingsFile().parent_path());
    std::ofstream(SettingsFile(), std::ios::binary) << "\xEF\xBB\xBF\n[Interface]\nSingleInstance=1\n";
}

// A program that is not ours, which runs until it is killed.
pid_t StartUnrelatedProcess() {
    const pid_t pid = fork();
    if (pid == 0) {
        execlp("sleep", "sleep", "infinity", static_cast<char*>(nullptr));
        _exit(127);
    }
    return pid;
}

// A source file in a folder beside the runtime folder, as a user's file to open.
fs::path MakeWorkFile(const std::string& name) {
    const fs::path work = RuntimeFolder().parent_path() / "work";
    fs::create_directories(work);
    std::ofstream(work / name) << "Function Main()\nEnd\n";
    return work / name;
}

bool WaitFor(const std::function<bool()>& done, int limitMs = real_program::kWaitLimitMs) {
    for (int waited = 0; waited < limitMs; waited += real_program::kPollMs) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(real_program::kPollMs));
    }
    return done();
}

class RealInstances : public ::testing::Test {
  protected:
    void SetUp() override {
        display = XOpenDisplay(nullptr);
        ASSERT_NE(display, nullptr);
        ASSERT_TRUE(getenv("XDG_RUNTIME_DIR"));
        WriteSettings();
    }
    void TearDown() override {
        for (pid_t pid : started) real_program::KillProgram(pid);
        if (display) XCloseDisplay(display);
    }
    // Starts the program and waits for its window.
    Window Start(const std::vector<std::string>& args, pid_t& pid) {
        pid = real_program::StartProgram(args);
        started.push_back(pid);
        return real_program::WaitForWindowOfProcess(display, pid);
    }
    // Starts the program and waits for its window, or for its end (0, with the exit code
    // kept) when it ends without one. With `beatMeanwhile` the hand-over file's heartbeat
    // looks alive meanwhile, as a first instance's would, however slow the start.
    Window StartAndWatch(const std::vector<std::string>& args, pid_t& pid, int& exitCode,
                         bool beatMeanwhile = false) {
        pid = real_program::StartProgram(args);
        started.push_back(pid);
        for (int waited = 0; waited < real_program::kWaitLimitMs; waited += real_program::kPollMs) {
            if (beatMeanwhile) {
                std::error_code gone;
                fs::last_write_time(HandOverPath(), fs::file_time_type::clock::now(), gone);
            }
            if (const Window window = real_program::FindWindowOfProcess(display, pid)) return window;
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid) {
                std::erase(started, pid);
                exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128;
                return 0;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(real_program::kPollMs));
        }
        return 0;
    }
    // Kills a started process as a crash ends it.
    void KillStarted(pid_t pid) {
        ASSERT_EQ(kill(pid, SIGKILL), 0);
        ASSERT_EQ(waitpid(pid, nullptr, 0), pid);
        std::erase(started, pid);
    }
    // The window shows the named document (the one last opened) in its title.
    bool WaitForTitleWith(Window window, const std::string& name) {
        const bool shown = WaitFor(
            [&] { return real_program::WindowTitle(display, window).find(name) != std::string::npos; });
        if (!shown) ADD_FAILURE() << real_program::WindowTitle(display, window);
        return shown;
    }
    int CloseAndWait(Window window, pid_t pid) {
        real_program::SendCloseRequest(display, window);
        const int code = real_program::WaitForExit(pid);
        std::erase(started, pid);
        return code;
    }
    Display* display = nullptr;
    std::vector<pid_t> started;
};

TEST_F(RealInstances, ASecondStartHandsItsFileToTheFirstAndEndsWithoutWritingSettings) {
    pid_t first = 0;
    const Window window = Start({}, first);
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(fs::exists(HandOverPath()));
    EXPECT_EQ(fs::status(HandOverPath()).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);

    // The file is named relative to the second start's own folder.
    const fs::path work = RuntimeFolder().parent_path() / "work";
    fs::create_directories(work);
    std::ofstream(work / "handed.monkey") << "Function Main()\nEnd\n";
    const std::string settingsBefore = ReadText(SettingsFile());
    const auto settingsTimeBefore = fs::last_write_time(SettingsFile());

    const pid_t second = real_program::StartProgram({"handed.monkey"}, {}, work.string());
    EXPECT_EQ(real_program::WaitForExit(second), 0);
    EXPECT_EQ(ReadText(SettingsFile()), settingsBefore);
    EXPECT_EQ(fs::last_write_time(SettingsFile()), settingsTimeBefore);

    // The first instance opens it: its document becomes the window's title.
    EXPECT_TRUE(WaitFor([&] {
        return real_program::WindowTitle(display, window).find("handed.monkey") != std::string::npos;
    })) << real_program::WindowTitle(display, window);

    EXPECT_EQ(CloseAndWait(window, first), 0);
    EXPECT_FALSE(fs::exists(fs::symlink_status(HandOverPath())));
    // Quitting wrote the settings, with the handed-over file among the open ones.
    EXPECT_NE(ReadText(SettingsFile()).find((work / "handed.monkey").string()), std::string::npos);
}

// A first instance that is killed (as a crash ends it) leaves its file behind, its last
// heartbeat still fresh: the next start becomes the first instance and opens its file
// itself, and a start after that hands over to it.
TEST_F(RealInstances, AStartRightAfterTheFirstInstanceWasKilledOpensItsFileInAWindowOfItsOwn) {
    pid_t first = 0;
    ASSERT_NE(Start({}, first), 0u);
    KillStarted(first);
    // Killed just after a heartbeat.
    ASSERT_TRUE(fs::exists(HandOverPath()));
    fs::last_write_time(HandOverPath(), fs::file_time_type::clock::now());

    const fs::path mine = MakeWorkFile("after the crash.monkey");
    const fs::path later = MakeWorkFile("later.monkey");
    pid_t second = 0;
    int ended = -1;
    const Window window = StartAndWatch({mine.string()}, second, ended);
    ASSERT_NE(window, 0u) << "the start ended with " << ended << " without a window";
    WaitForTitleWith(window, "after the crash.monkey");

    const pid_t third = real_program::StartProgram({later.string()});
    EXPECT_EQ(real_program::WaitForExit(third), 0);
    WaitForTitleWith(window, "later.monkey");
    EXPECT_EQ(CloseAndWait(window, second), 0);
    EXPECT_FALSE(fs::exists(fs::symlink_status(HandOverPath())));
}

// A start hands its file to a first instance that has stopped (and its heartbeat with
// it); the stopped one is killed later. The next start, however long after, takes the
// file over and opens the file that waits there besides its own.
TEST_F(RealInstances, AFileHandedToAnInstanceThatDiedIsOpenedByTheNextStartHoweverLongAfter) {
    pid_t first = 0;
    ASSERT_NE(Start({}, first), 0u);
    ASSERT_EQ(kill(first, SIGSTOP), 0);
    const fs::path waiting = MakeWorkFile("waiting.monkey");
    const fs::path mine = MakeWorkFile("mine.monkey");
    // Its heartbeat looks alive until the start has handed over.
    pid_t second = 0;
    int ended = -1;
    EXPECT_EQ(StartAndWatch({waiting.string()}, second, ended, true), 0u);
    EXPECT_EQ(ended, 0);
    KillStarted(first);
    // Its last heartbeat is long past now.
    fs::last_write_time(HandOverPath(), fs::file_time_type::clock::now() - kLongPast);

    pid_t third = 0;
    ended = -1;
    const Window window = StartAndWatch({mine.string()}, third, ended);
    ASSERT_NE(window, 0u) << "the start ended with " << ended << " without a window";
    WaitForTitleWith(window, "waiting.monkey");
    EXPECT_EQ(CloseAndWait(window, third), 0);
    const std::string settings = ReadText(SettingsFile());
    EXPECT_NE(settings.find(mine.string()), std::string::npos);
    EXPECT_NE(settings.find(waiting.string()), std::string::npos);
}

// A killed first instance's process number is given to another program: a start that
// finds the file (its heartbeat still fresh) naming that number does not hand over to
// it, but runs as the first instance with its own file.
TEST_F(RealInstances, AStartDoesNotHandOverToAnUnrelatedProcessThatGotTheFirstInstancesNumber) {
    pid_t first = 0;
    ASSERT_NE(Start({}, first), 0u);
    KillStarted(first);
    const pid_t unrelated = StartUnrelatedProcess();
    ASSERT_GT(unrelated, 0);
    started.push_back(unrelated);
    // The file as the killed one left it, but its number is the other process's now.
    const std::string left = ReadText(HandOverPath());
    const std::string number = "owner " + std::to_string(first) + " ";
    ASSERT_EQ(left.rfind(number, 0), 0u) << left;
    std::ofstream(HandOverPath(), std::ios::binary | std::ios::trunc)
        << "owner " + std::to_string(unrelated) + " " + left.substr(number.size());

    // Its heartbeat looks alive throughout: only the process it names tells.
    const fs::path mine = MakeWorkFile("after the number was reused.monkey");
    pid_t second = 0;
    int ended = -1;
    const Window window = StartAndWatch({mine.string()}, second, ended, true);
    ASSERT_NE(window, 0u) << "the start ended with " << ended << " without a window";
    WaitForTitleWith(window, "after the number was reused.monkey");
    EXPECT_EQ(CloseAndWait(window, second), 0);
}

TEST_F(RealInstances, NamesPlantedWhereTheHandOverFileGoesAreRefusedAndTheProgramStarts) {
    const fs::path target = RuntimeFolder() / "target.txt";
    struct Case {
        const char* name;
        std::function<bool()> plant;
    };
    const Case cases[] = {
        {"a link",
         [&] {
             std::ofstream(target) << "keep";
             fs::create_symlink(target, HandOverPath());
             return true;
         }},
        {"a file of another user",
         [&] {
             std::ofstream(HandOverPath()) << "\n/etc/shadow";
             fs::permissions(HandOverPath(), fs::perms::owner_read | fs::perms::owner_write);
             return chown(HandOverPath().c_str(), 65534, 65534) == 0;
         }},
    };
    for (const auto& c : cases) {
        fs::remove(HandOverPath());
        fs::remove(target);
        if (!c.plant()) {
            if (getuid() == 0) ADD_FAILURE() << "could not plant " << c.name;
            continue;
        }
        const auto before = ReadText(HandOverPath());
        ASSERT_FALSE(before.empty()) << c.name;
        pid_t pid = 0;
        const Window window = Start({}, pid);
        ASSERT_NE(window, 0u) << c.name;
        EXPECT_EQ(CloseAndWait(window, pid), 0) << c.name;
        EXPECT_TRUE(fs::exists(fs::symlink_status(HandOverPath()))) << c.name;
        EXPECT_EQ(ReadText(HandOverPath()), before) << c.name;  // through the link: its target
    }
}

TEST(InstanceWatch, TheHeartbeatGoesOnWhileTheGuiThreadIsBusyAndTheFileGoesAtExit) {
    WriteSettings();
    ASSERT_EQ(testing_gui::StartProgramWith(), app::kProgramReady);
    ASSERT_TRUE(core::InstanceWatch().active);
    const fs::path path = HandOverPath();
    ASSERT_TRUE(fs::is_regular_file(fs::symlink_status(path)));

    // The GUI thread neither pumps nor polls here, as in a long blocking wait; a file
    // that looked stale must become fresh again all the same.
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(1);
    fs::last_write_time(path, old);
    EXPECT_TRUE(WaitFor([&] { return fs::last_write_time(path) > old + std::chrono::minutes(59); }));
    // A start at this moment hands over instead of becoming a second first instance.
    EXPECT_EQ(core::ClaimHandOverFile(path.string(), "\n").role, core::InstanceRole::HandedOver);

    EXPECT_EQ(app::ExitProgram(0), 0);
    EXPECT_FALSE(core::InstanceWatch().active);
    EXPECT_FALSE(fs::exists(fs::symlink_status(path)));
}

// A timer's tick or an event the program posts; not the window system's news.
bool IsWakeTheProgramAskedFor(int kind) {
    return kind == tk::TimerTickEvent || kind >= tk::FirstProgramEvent;
}

TEST(InstanceWatch, NothingWakesTheProgramAtRestAndAHandOverIsTakenAsItComes) {
    WriteSettings();
    ASSERT_EQ(testing_gui::StartProgramWith(), app::kProgramReady);
    ASSERT_TRUE(core::InstanceWatch().active);
    EXPECT_FALSE(tk::IsWindowTimerRunning(mainwindow::kMainWindow, mainwindow::kInstancePollTimer));
    // The start-up's own work (the first parse's timer among it) ends first.
    ASSERT_TRUE(testing_gui::RunProgramUntil([] {
        return tk::PendingEventCount() == 0 &&
               !tk::IsWindowTimerRunning(mainwindow::kMainWindow, mainwindow::kLexerTimer);
    }));
    // Longer than any poll's pace: at rest the loop hears of nothing it asked for (a busy
    // machine's window system may still be telling the window of its focus and sizes).
    int wakes = 0;
    const auto restUntil = tk::ElapsedMs() + kRestWatchMs;
    while (tk::ElapsedMs() < restUntil)
        if (IsWakeTheProgramAskedFor(app::RunEventLoopPass(app::kWatchedPassWaitMs))) ++wakes;
    EXPECT_EQ(wakes, 0);

    const fs::path file = RuntimeFolder().parent_path() / "handed at rest.monkey";
    std::ofstream(file) << "Function Main()\nEnd\n";
    ASSERT_EQ(
        core::ClaimHandOverFile(HandOverPath().string(), core::FormatHandOverText({file.string()}, "")).role,
        core::InstanceRole::HandedOver);
    EXPECT_TRUE(testing_gui::RunProgramUntil([&] { return editor::FindDocumentByPath(file.string()); }));
    EXPECT_EQ(app::ExitProgram(0), 0);
}

}  // namespace
