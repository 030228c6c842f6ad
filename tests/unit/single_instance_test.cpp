// The hand-over file between a first instance and later starts, on real files: who
// becomes the first instance, what a later start leaves there, what the first one takes,
// and which names in the folder are refused.
#include "core/single_instance.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "../common/process_marks.h"
#include "toolkit/file_io.h"

namespace {

namespace fs = std::filesystem;
using core::ClaimHandOverFile;
using core::InstanceRole;
using core::TakeHandOverFromFile;

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// What the file holds while this process watches it and nothing is handed over.
std::string OwnedByThisProcess() {
    return core::FormatHandOverOwner(tk::CurrentProcessMark());
}

class HandOverFile : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/vostrel-handover-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        path = (folder / ".Vostrel").string();
    }
    void TearDown() override {
        for (auto file : opened) tk::CloseOwnFile(file);
        fs::remove_all(folder);
    }
    core::HandOverClaim Claim(const std::string& text) {
        auto claim = ClaimHandOverFile(path, text);
        if (claim.file != tk::kNoOwnFile) opened.push_back(claim.file);
        return claim;
    }
    void MakeFile(const std::string& content,
                  fs::perms perms = fs::perms::owner_read | fs::perms::owner_write) {
        std::ofstream(path, std::ios::binary) << content;
        fs::permissions(path, perms);
    }
    fs::path folder;
    std::string path;
    std::vector<tk::OwnFileHandle> opened;
};

TEST_F(HandOverFile, TheFirstStartWatchesAndALaterOneHandsItsParametersOver) {
    const auto first = Claim("\nignored");
    ASSERT_EQ(first.role, InstanceRole::First);
    struct stat info {};
    ASSERT_EQ(lstat(path.c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(ReadText(path), OwnedByThisProcess());
    EXPECT_FALSE(TakeHandOverFromFile(first.file));  // nothing waits

    const auto second = Claim("\na\nb");
    EXPECT_EQ(second.role, InstanceRole::HandedOver);
    EXPECT_EQ(second.file, tk::kNoOwnFile);
    EXPECT_EQ(TakeHandOverFromFile(first.file), "a\nb");
    EXPECT_EQ(ReadText(path), OwnedByThisProcess());
    EXPECT_FALSE(TakeHandOverFromFile(first.file));

    // A start without parameters still reaches the first instance (its window comes up).
    EXPECT_EQ(Claim("\n").role, InstanceRole::HandedOver);
    EXPECT_EQ(TakeHandOverFromFile(first.file), "");
}

TEST_F(HandOverFile, HandOversThatArriveBeforeThePollAreAllKept) {
    const auto first = Claim("\n");
    ASSERT_EQ(first.role, InstanceRole::First);
    EXPECT_EQ(Claim("\na").role, InstanceRole::HandedOver);
    EXPECT_EQ(Claim("\nb\nc").role, InstanceRole::HandedOver);
    EXPECT_EQ(TakeHandOverFromFile(first.file), "a\nb\nc");
}

// A file whose heartbeat stopped long ago has no first instance watching it any more,
// whoever it names: a start takes it over with what was handed to the one that went and
// never taken, however long ago that was.
TEST_F(HandOverFile, AStartTakesOverAStaleFileWithTheFilesStillWaitingThere) {
    const tk::ProcessMark ended = process_marks::EndedProcess();
    const struct {
        const char* owner;
        std::string ownerLine;
    } cases[] = {
        {"ended", core::FormatHandOverOwner(ended)},
        {"not named (an older start's file)", ""},
        {"of another system start", core::FormatHandOverOwner({ended.pid, ended.boot + "0"})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.owner);
        fs::remove(path);
        MakeFile(c.ownerLine + "\nfor the dead one.monkey\nand this.monkey");
        fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::hours(1));
        const auto claim = Claim("\nmine");
        ASSERT_EQ(claim.role, InstanceRole::First);
        EXPECT_EQ(ReadText(path), OwnedByThisProcess() + "\nfor the dead one.monkey\nand this.monkey");
        EXPECT_EQ(TakeHandOverFromFile(claim.file), "for the dead one.monkey\nand this.monkey");
        // Its heartbeat is fresh again, so the next start hands over to it.
        EXPECT_EQ(Claim("\nnext").role, InstanceRole::HandedOver);
    }

    // One too large to read is made anew.
    fs::remove(path);
    MakeFile(std::string(core::kMaxHandOverBytes + 1, 'x'));
    fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::hours(1));
    ASSERT_EQ(Claim("\nmine").role, InstanceRole::First);
    EXPECT_EQ(ReadText(path), OwnedByThisProcess());
}

// A first instance killed a moment ago leaves a file whose heartbeat still looks fresh:
// a start hands over only when the process the file names may still run.
TEST_F(HandOverFile, AStartTakesOverTheFreshFileOfAnInstanceThatIsGone) {
    const tk::ProcessMark ended = process_marks::EndedProcess();
    const process_marks::LiveProcess unrelated;
    ASSERT_NE(unrelated.mark().started, 0u);
    tk::ProcessMark tookTheNumber = unrelated.mark();
    --tookTheNumber.started;  // the first instance started before the process that has its number now
    tk::ProcessMark withoutStart = unrelated.mark();
    withoutStart.started = 0;
    const struct {
        const char* owner;
        std::string ownerLine;
        InstanceRole role;
    } cases[] = {
        {"ended", core::FormatHandOverOwner(ended), InstanceRole::First},
        {"this process", OwnedByThisProcess(), InstanceRole::HandedOver},
        {"whose number another process has now", core::FormatHandOverOwner(tookTheNumber),
         InstanceRole::First},
        // An older version names no start: a process with that number may be it.
        {"by its number alone", "owner " + std::to_string(withoutStart.pid) + " " + withoutStart.boot + "\n",
         InstanceRole::HandedOver},
        // Another system start, or another machine sharing the folder: only the
        // heartbeat tells.
        {"of another system start", core::FormatHandOverOwner({ended.pid, ended.boot + "0"}),
         InstanceRole::HandedOver},
        {"not named (an older start's file)", "", InstanceRole::HandedOver},
        {"named unreadably", "owner x " + ended.boot + "\n", InstanceRole::HandedOver},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.owner);
        fs::remove(path);
        // A start handed its file over just before the first instance went.
        const std::string earlier = "\nearlier.monkey";
        MakeFile(c.ownerLine + earlier);
        const auto claim = Claim("\nmine.monkey");
        EXPECT_EQ(claim.role, c.role);
        if (c.role == InstanceRole::HandedOver) {
            EXPECT_EQ(ReadText(path), c.ownerLine + earlier + "\nmine.monkey");
            continue;
        }
        // The file is this start's now, with what was handed to the one that went.
        ASSERT_NE(claim.file, tk::kNoOwnFile);
        EXPECT_EQ(ReadText(path), OwnedByThisProcess() + earlier);
        EXPECT_EQ(TakeHandOverFromFile(claim.file), "earlier.monkey");
        EXPECT_EQ(ReadText(path), OwnedByThisProcess());
        // And the next start hands over to it.
        EXPECT_EQ(Claim("\nnext").role, InstanceRole::HandedOver);
    }
}

// A first instance that stopped (its heartbeat with it) for longer than the stale limit
// finds, when it goes on, its file taken over by a later start: from then on it neither
// takes that start's hand-overs nor removes its file when it ends.
TEST_F(HandOverFile, AnInstanceWhoseFileWasTakenOverLeavesItToTheNewFirstInstance) {
    const auto first = Claim("\n");
    ASSERT_EQ(first.role, InstanceRole::First);
    fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::hours(1));
    // Another process starts and takes the file over; it runs on.
    int channel[2];
    ASSERT_EQ(pipe(channel), 0);
    const pid_t later = fork();
    if (later == 0) {
        const char role = ClaimHandOverFile(path, "\n").role == InstanceRole::First ? 'F' : 'x';
        if (write(channel[1], &role, 1) != 1) _exit(1);
        pause();
        _exit(0);
    }
    char role = 0;
    ASSERT_EQ(read(channel[0], &role, 1), 1);
    close(channel[0]);
    close(channel[1]);
    EXPECT_EQ(role, 'F');

    EXPECT_EQ(Claim("\nfor the new one").role, InstanceRole::HandedOver);
    EXPECT_FALSE(TakeHandOverFromFile(first.file));
    const std::string left = ReadText(path);
    EXPECT_EQ(left.substr(left.find('\n')), "\n\nfor the new one");
    core::ReleaseHandOverFile(path, first.file);
    std::erase(opened, first.file);
    EXPECT_EQ(ReadText(path), left);

    kill(later, SIGKILL);
    waitpid(later, nullptr, 0);
}

TEST_F(HandOverFile, AFileThatCannotBeMadeLeavesTheStartRunningWithoutAWatch) {
    path = (folder / "gone" / ".Vostrel").string();
    const auto claim = Claim("\na");
    EXPECT_EQ(claim.role, InstanceRole::Alone);
    EXPECT_EQ(claim.file, tk::kNoOwnFile);
    EXPECT_FALSE(fs::exists(folder / "gone"));
}

TEST_F(HandOverFile, TheHeartbeatOfAPollKeepsTheFileFresh) {
    const auto first = Claim("\n");
    ASSERT_EQ(first.role, InstanceRole::First);
    fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::hours(1));
    TakeHandOverFromFile(first.file);  // nothing waits, but the poll renews the date
    EXPECT_EQ(Claim("\nnext").role, InstanceRole::HandedOver);
}

TEST_F(HandOverFile, NamesThatAreNotOurPrivateFileAreRefusedAndLeftAlone) {
    const fs::path target = folder / "target.txt";
    struct Case {
        const char* name;
        std::function<bool()> plant;  // false: cannot be set up here
    };
    const Case cases[] = {
        {"a link to a file",
         [&] {
             std::ofstream(target) << "keep";
             fs::create_symlink(target, path);
             return true;
         }},
        {"a dangling link",
         [&] {
             fs::create_symlink(folder / "nowhere", path);
             return true;
         }},
        {"a file others may write",
         [&] {
             MakeFile("", fs::perms::owner_all | fs::perms::others_write);
             return true;
         }},
        {"a file others may read",
         [&] {
             MakeFile("", fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
             return true;
         }},
        {"a folder", [&] { return fs::create_directory(path); }},
        {"a pipe", [&] { return mkfifo(path.c_str(), 0600) == 0; }},
        {"a file of another user",
         [&] {
             MakeFile("");
             return chown(path.c_str(), 65534, 65534) == 0;
         }},
    };
    for (const auto& c : cases) {
        fs::remove_all(path);
        fs::remove(target);
        if (!c.plant()) {
            // Only the superuser may give a file away.
            if (getuid() == 0) ADD_FAILURE() << "could not plant " << c.name;
            continue;
        }
        std::error_code error;
        const auto before = fs::symlink_status(path).type();
        EXPECT_EQ(Claim("\n/etc/shadow").role, InstanceRole::Alone) << c.name;
        EXPECT_EQ(fs::symlink_status(path, error).type(), before) << c.name;
        if (fs::exists(target)) {
            EXPECT_EQ(ReadText(target), "keep") << c.name;
        }
        EXPECT_FALSE(fs::exists(folder / "nowhere")) << c.name;
    }
}

// What ends a first instance's sleep on its file: a later start's hand-over and a
// wake-up do, its own heartbeat does not.
TEST_F(HandOverFile, TheWatchWakesForAHandOverAndAWakeUpButNotForTheHeartbeat) {
    const auto first = Claim("\n");
    ASSERT_EQ(first.role, InstanceRole::First);
    const tk::OwnFileWatch watch = tk::WatchOwnFileWrites(path);
    ASSERT_NE(watch, tk::kNoOwnFileWatch);
    using End = tk::OwnFileWaitEnd;
    const struct {
        const char* event;
        std::function<void()> cause;
        End end;
    } cases[] = {
        {"nothing", [] {}, End::TimedOut},
        {"the heartbeat", [&] { tk::TouchOwnFile(first.file); }, End::TimedOut},
        {"a hand-over", [&] { Claim("\na"); }, End::Written},
        {"the hand-over taken", [&] { TakeHandOverFromFile(first.file); }, End::Written},
        {"a wake-up", [&] { tk::WakeOwnFileWatch(watch); }, End::Woken},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.event);
        c.cause();
        // What happened before the wait is kept for it; waiting again finds nothing new.
        EXPECT_EQ(tk::WaitForOwnFileWrite(watch, 0), c.end);
        EXPECT_EQ(tk::WaitForOwnFileWrite(watch, 0), End::TimedOut);
    }
    tk::StopOwnFileWatch(watch);
    EXPECT_EQ(tk::WatchOwnFileWrites((folder / "missing").string()), tk::kNoOwnFileWatch);
}

TEST(HandOverText, ParametersFollowANulEachAndRelativeFilesBecomeAbsolute) {
    using namespace std::string_literals;
    char pattern[] = "/tmp/vostrel-cwd-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string cwd = pattern;
    std::ofstream(cwd + "/here.monkey") << "x";
    std::ofstream(cwd + "/two\nlines.txt") << "x";
    EXPECT_EQ(core::FormatHandOverText({}, cwd), "\0"s);
    EXPECT_EQ(core::FormatHandOverText({"a", "b"}, cwd), "\0a\0b"s);
    EXPECT_EQ(core::FormatHandOverText({"here.monkey", "/abs/x.txt", "--restarted"}, cwd),
              "\0"s + cwd + "/here.monkey\0/abs/x.txt\0--restarted"s);
    // A file name with a line feed stays one parameter all the way through.
    const std::string text = core::FormatHandOverText({"two\nlines.txt", "b"}, cwd);
    EXPECT_EQ(core::SplitHandOverText(text.substr(1)),
              (std::vector<std::string>{cwd + "/two\nlines.txt", "b"}));
    EXPECT_TRUE(core::SplitHandOverText("").empty());
    fs::remove_all(cwd);
}

class HandOverFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/vostrel-folders-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        base = pattern;
        for (const char* name : {"XDG_RUNTIME_DIR", "XDG_CONFIG_HOME"})
            if (const char* value = std::getenv(name)) saved.emplace_back(name, value);
        setenv("XDG_CONFIG_HOME", (base / "config").c_str(), 1);
    }
    void TearDown() override {
        unsetenv("XDG_RUNTIME_DIR");
        unsetenv("XDG_CONFIG_HOME");
        for (const auto& [name, value] : saved) setenv(name.c_str(), value.c_str(), 1);
        fs::remove_all(base);
    }
    fs::path base;
    std::vector<std::pair<std::string, std::string>> saved;
};

TEST_F(HandOverFolder, TheRuntimeFolderIsUsedOnlyWhenItIsPrivate) {
    const fs::path runtime = base / "run";
    const std::string settingsFolder = (base / "config" / "Vostrel").string() + "/";
    fs::create_directory(runtime);
    fs::permissions(runtime, fs::perms::owner_all);
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    EXPECT_EQ(core::FindHandOverFolder(), runtime.string() + "/");

    // Open to others, a link, relative or unset: the per-user settings folder (made).
    fs::permissions(runtime, fs::perms::owner_all | fs::perms::others_all);
    EXPECT_EQ(core::FindHandOverFolder(), settingsFolder);
    fs::permissions(runtime, fs::perms::owner_all);
    fs::create_directory_symlink(runtime, base / "link");
    setenv("XDG_RUNTIME_DIR", (base / "link").c_str(), 1);
    EXPECT_EQ(core::FindHandOverFolder(), settingsFolder);
    setenv("XDG_RUNTIME_DIR", "run", 1);
    EXPECT_EQ(core::FindHandOverFolder(), settingsFolder);
    unsetenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(core::FindHandOverFolder(), settingsFolder);
    EXPECT_TRUE(fs::is_directory(settingsFolder));

    // A settings folder others may write is no place for it either.
    fs::permissions(settingsFolder, fs::perms::owner_all | fs::perms::group_write);
    EXPECT_EQ(core::FindHandOverFolder(), "");
    EXPECT_EQ(core::HandOverFilePath("", "Vostrel"), "");
    EXPECT_EQ(core::HandOverFilePath(runtime.string(), "Vostrel"), runtime.string() + "/.Vostrel");
}

}  // namespace
