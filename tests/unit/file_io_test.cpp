// The file layer: reads that never block and take only regular files, the checked
// writer's two ways (atomic replacement, writing in place behind a backup), what killed
// writers leave behind, and the private runtime folder.
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "../common/process_marks.h"
#include "toolkit/file_io.h"
#include "toolkit/file_io_seams.h"

namespace {

namespace fs = std::filesystem;

// Owner and group that the superuser hands files to, and that RunInChild becomes, so that
// permission checks apply to the test's own writes.
constexpr uid_t kOrdinaryUser = 65534;  // "nobody"
constexpr gid_t kOrdinaryGroup = 65534;
// One MiB, 256 times kKillAtBytes, so any write of this size is sure to pass the limit long before
// it ends.
constexpr std::size_t kLargeWrite = std::size_t{1} << 20;
// File size limit for RLIMIT_FSIZE in KillWriterMidway and for the writer's test seam; writing
// past it fails with EFBIG ("File too large") or, under RLIMIT_FSIZE with the default action,
// kills the process with SIGXFSZ.
constexpr rlim_t kKillAtBytes = 4096;

// The file's whole content as raw bytes; a path that cannot be opened gives an empty string, not
// an error.
std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Creates the file or empties it and puts the bytes in; failures go unreported, and later reads in
// the tests show them.
void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Names in the folder that begin with the writer prefix (rfind at position 0 is a prefix test);
// subfolders such as tmp are not searched, and the order is whatever the directory gives.
std::vector<std::string> WriterFiles(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(std::string(tk::kWriterFilePrefix), 0) == 0) names.push_back(name);
    }
    return names;
}

// Runs the step in a child process and tells whether it ended normally with true.
// With `asOrdinaryUser` and the superuser running the tests, the child first becomes
// an ordinary user, for whom permissions count.
bool RunInChild(const std::function<bool()>& step, bool asOrdinaryUser) {
    const pid_t child = fork();
    if (child == 0) {
        // The group list and group ids are dropped before the user id, because after setresuid the
        // process can no longer change its groups; any failure exits with 2, which the parent
        // reads as false.
        if (asOrdinaryUser && geteuid() == 0 &&
            (setgroups(0, nullptr) != 0 || setresgid(kOrdinaryGroup, kOrdinaryGroup, kOrdinaryGroup) != 0 ||
             setresuid(kOrdinaryUser, kOrdinaryUser, kOrdinaryUser) != 0))
            _exit(2);
        // _exit skips atexit handlers and static destructors, so the test framework's cleanup runs
        // only in the parent.
        _exit(step() ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // Death by a signal or any exit code other than 0 counts as false.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Starts a writer in a child that the system kills part-way through its write, as a
// full quota or a kill would. True when it died that way.
bool KillWriterMidway(const std::string& path) {
    const pid_t child = fork();
    if (child == 0) {
        // The child is meant to die, so no core file is written.
        const rlimit noCore{0, 0};
        setrlimit(RLIMIT_CORE, &noCore);
        const rlimit small{kKillAtBytes, kKillAtBytes};
        setrlimit(RLIMIT_FSIZE, &small);
        // The default action makes crossing the size limit end the process rather than just fail
        // the write, in case SIGXFSZ was inherited as ignored.
        std::signal(SIGXFSZ, SIG_DFL);
        // At 256 times the limit, the write crosses it partway, which leaves whatever files the
        // writer had made at that moment.
        tk::WriteFileAtomically(path, std::string(kLargeWrite, 'k'));
        // Reached only if the writer survived, which the parent reports as false.
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ;
}

class FileIo : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id and test name keep folders of parallel runs and of separate tests apart.
        folder_ = fs::temp_directory_path().string() + "/vostrel-fileio-" + std::to_string(getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // Clears what an earlier run with the same process id and test left.
        fs::remove_all(folder_);
        fs::create_directories(folder_ + "/tmp");
        // Mode 0777, so a child running as the ordinary user may also create files here.
        fs::permissions(folder_, fs::perms::all);
        // World-writable with the sticky bit, like the system's temporary folder, since TMPDIR
        // points here.
        fs::permissions(folder_ + "/tmp", fs::perms::all | fs::perms::sticky_bit);
        // Backups that cannot go beside a file and the runtime folder stay in here.
        saved_runtime_ = std::getenv("XDG_RUNTIME_DIR") ? std::getenv("XDG_RUNTIME_DIR") : "";
        saved_tmpdir_ = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "";
        // With no runtime directory and TMPDIR inside the test folder, nothing a test makes lands
        // outside folder_; the last test sets its own runtime directory.
        unsetenv("XDG_RUNTIME_DIR");
        setenv("TMPDIR", (folder_ + "/tmp").c_str(), 1);
    }
    void TearDown() override {
        // Done here as well, so a test that stopped before clearing the limit does not cut the
        // next test's writes short.
        tk::ClearWrittenFileSizeLimitForTests();
        // A variable that was empty before is unset, not set back to empty.
        RestoreVariable("XDG_RUNTIME_DIR", saved_runtime_);
        RestoreVariable("TMPDIR", saved_tmpdir_);
        std::error_code ignored;
        // One test leaves "ro" at mode 0555; giving the owner its rights back lets remove_all
        // delete inside it. Errors are ignored because most tests never make it.
        fs::permissions(folder_ + "/ro", fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(folder_, ignored);
    }
    static void RestoreVariable(const char* name, const std::string& value) {
        if (value.empty())
            unsetenv(name);
        else
            setenv(name, value.c_str(), 1);
    }
    std::string Path(const std::string& name) const { return folder_ + "/" + name; }

    std::string folder_, saved_runtime_, saved_tmpdir_;
};

TEST_F(FileIo, ReadsOnlyRegularFilesAndSaysWhyNot) {
    const std::string fifo = Path("pipe.ini");
    // A FIFO with no writer: a blocking open would wait forever, so this case also shows the
    // reader does not block.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    WriteBytes(Path("big.ini"), std::string(100, 'b'));
    WriteBytes(Path("plain.ini"), "text");
    struct Case {
        std::string path;
        std::uint64_t limit;
        const char* reason;  // "" when the read succeeds
    };
    // Each reason is the system's error text; the 100-byte file against a limit of 99 is one byte
    // over.
    const Case cases[] = {
        {fifo, tk::kMaxWholeFileBytes, "Not a regular file"},  // returns at once, no writer needed
        {folder_, tk::kMaxWholeFileBytes, "Is a directory"},
        {Path("big.ini"), 99, "File too large"},
        {Path("missing.ini"), tk::kMaxWholeFileBytes, "No such file or directory"},
        {Path("plain.ini"), tk::kMaxWholeFileBytes, ""},
    };
    for (const auto& c : cases) {
        std::string reason;
        const auto bytes = tk::ReadWholeFile(c.path, c.limit, &reason);
        // An empty reason marks the case that must succeed.
        EXPECT_EQ(bytes.has_value(), *c.reason == '\0') << c.path;
        if (*c.reason) {
            EXPECT_EQ(reason, c.reason) << c.path;
        }
        // The same cases through the opener: it refuses exactly the paths the whole-file reader
        // refuses.
        std::FILE* file = tk::OpenRegularFile(c.path, c.limit);
        EXPECT_EQ(file != nullptr, *c.reason == '\0') << c.path;
        if (file) std::fclose(file);
    }
}

TEST_F(FileIo, PieceReaderStopsWhenTheReaderHasEnough) {
    const std::string path = Path("long.ini");
    WriteBytes(path, std::string(1 << 20, 'x'));
    int pieces = 0;
    std::size_t seen = 0;
    // The callback asks to stop after its first piece by returning false, yet the call as a whole
    // still reports success.
    ASSERT_TRUE(tk::ReadFileInPieces(path, tk::kMaxWholeFileBytes, [&](std::string_view piece) {
        ++pieces;
        seen += piece.size();
        return false;
    }));
    EXPECT_EQ(pieces, 1);
    // Fewer bytes than the file prove the reader hands out pieces smaller than the whole and reads
    // no further once told to stop.
    EXPECT_LT(seen, std::size_t{1} << 20);
}

TEST_F(FileIo, WriterFileNamesRoundTripAndRejectOthers) {
    // The fields, in order, are the writer's mark {pid, boot, started}, the backup flag, device,
    // inode and random part; the temporary carries zeros for device and inode.
    tk::WriterFileName temporary{{4242, "0a1b2c3d", 0x5f3a21}, false, 0, 0, "Ab9XyZ"};
    tk::WriterFileName backup{{7, "0a1b2c3d", 1}, true, 0x803, 0x1234abcd, "q1w2e3"};
    for (const auto& name : {temporary, backup}) {
        const std::string text = tk::FormatWriterFileName(name);
        // Every formatted name must stay under 80 characters.
        EXPECT_LT(text.size(), 80u);
        const auto parsed = tk::ParseWriterFileName(text);
        ASSERT_TRUE(parsed) << text;
        EXPECT_EQ(parsed->writer, name.writer);
        EXPECT_EQ(parsed->backup, name.backup);
        EXPECT_EQ(parsed->device, name.device);
        EXPECT_EQ(parsed->inode, name.inode);
        EXPECT_EQ(parsed->random, name.random);
    }
    // Older versions named no start.
    const auto older = tk::ParseWriterFileName(".~vostrel-12-0a1b2c3d-803_1f-xxxxxx");
    ASSERT_TRUE(older);
    EXPECT_EQ(older->writer, (tk::ProcessMark{12, "0a1b2c3d", 0}));
    EXPECT_TRUE(older->backup);
    EXPECT_EQ(older->inode, 0x1fu);
    // Refused: a zero or negative process number, an empty or missing random part, extra parts,
    // parts that are not hex, an empty boot part, a prefix without the tilde, and an unrelated
    // name.
    for (const char* other :
         {".~vostrel-0-ab-tmp-xxxxxx", ".~vostrel--1-ab-tmp-xxxxxx", ".~vostrel-12-ab-tmp-",
          ".~vostrel-12-ab-tmp-xx-yy-zz", ".~vostrel-12-ab-zz_1-xxxxxx", ".~vostrel-12-ab-tmp",
          ".~vostrel-12-zz-ab-tmp-xxxxxx", ".~vostrel-12--ab-tmp-xxxxxx", ".vostrel-12-ab-tmp-xxxxxx",
          "notes.txt"})
        EXPECT_FALSE(tk::ParseWriterFileName(other)) << other;
}

// The start of a process from its line in /proc: its name may hold blanks and
// parentheses, so the fields are counted from the last ")".
TEST_F(FileIo, AProcessStartIsReadAfterItsNameWhateverTheNameHolds) {
    // After ")" the state "S" is field 3, the eighteen numbers are fields 4 to 21, and 987654 is
    // field 22, the start time.
    const std::string after = " S 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 987654 19 20\n";
    const struct {
        std::string stat;
        std::optional<std::uint64_t> started;
    } cases[] = {
        {"4242 (vostrel)" + after, 987654},
        {"4242 (a b) 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20)" + after, 987654},
        {"4242 ()) (()" + after, 987654},
        {"4242 (vostrel) S 1 2 3", std::nullopt},
        {"4242 (vostrel) S 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 x 19", std::nullopt},
        {"4242 vostrel S 1", std::nullopt},
        {"", std::nullopt},
    };
    // The failing cases have too few fields, a non-number in field 22, no parentheses, or nothing
    // at all.
    for (const auto& c : cases) EXPECT_EQ(tk::ParseProcessStartTime(c.stat), c.started) << c.stat;
}

// A process is the one a mark names only while a process with that number runs that
// started when the mark says; a number given to a later process is the mark's no more.
TEST_F(FileIo, AProcessMarkNamesOnlyTheProcessThatMadeIt) {
    const tk::ProcessMark self = tk::CurrentProcessMark();
    ASSERT_NE(self.started, 0u);
    // The test treats the child as running for as long as this object lives.
    const process_marks::LiveProcess child;
    ASSERT_GT(child.mark().pid, 0);
    EXPECT_GT(child.mark().started, 0u);
    tk::ProcessMark earlier = child.mark();
    // The same number with a start one tick earlier stands for a previous holder of that number,
    // so it must count as gone.
    --earlier.started;
    tk::ProcessMark numberOnly = child.mark();
    // A start of 0 leaves only the number to check, so a running process with that number counts
    // as running.
    numberOnly.started = 0;
    const struct {
        const char* what;
        tk::ProcessMark mark;
        tk::ProcessFate fate;
    } cases[] = {
        {"this process", self, tk::ProcessFate::Running},
        {"a child", child.mark(), tk::ProcessFate::Running},
        {"one that had the child's number before it", earlier, tk::ProcessFate::Gone},
        {"the child's number without a start", numberOnly, tk::ProcessFate::Running},
        {"one that ended",
         {process_marks::EndedProcess().pid, self.boot, self.started},
         tk::ProcessFate::Gone},
        {"of another system start", {self.pid, self.boot + "0", self.started}, tk::ProcessFate::Unknown},
    };
    // A mark from another system start cannot be judged from this system's processes, so it is
    // Unknown rather than Gone.
    for (const auto& c : cases) EXPECT_EQ(tk::CheckProcessFate(c.mark), c.fate) << c.what;
}

TEST_F(FileIo, SavingAFileWithTwoNamesKeepsBothOnTheNewText) {
    const std::string first = Path("first.monkey");
    const std::string second = Path("second.monkey");
    WriteBytes(first, "old text\n");
    // Replacing the file by rename would leave the second name on the old inode; the checks below
    // expect the file written in place.
    fs::create_hard_link(first, second);
    struct stat before {};
    ASSERT_EQ(stat(first.c_str(), &before), 0);

    std::string reason;
    ASSERT_TRUE(tk::WriteFileAtomically(first, std::string("new text\n"), &reason)) << reason;
    EXPECT_EQ(ReadBytes(first), "new text\n");
    EXPECT_EQ(ReadBytes(second), "new text\n");
    struct stat after {};
    ASSERT_EQ(stat(second.c_str(), &after), 0);
    // The inode is unchanged and both names remain, so the new bytes went into the same file.
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_nlink, 2u);
    // No temporary or backup file is left beside it after success.
    EXPECT_TRUE(WriterFiles(folder_).empty());
}

TEST_F(FileIo, AFailedWriteInPlacePutsTheOldBytesBack) {
    const std::string path = Path("linked.monkey");
    WriteBytes(path, "original\n");
    // The second link forces writing in place, where a failure partway must restore the bytes from
    // the backup.
    fs::create_hard_link(path, Path("other.monkey"));
    // The seam makes the writer's own writes fail at 4096 bytes without killing the process, so
    // the writer's error path runs.
    ASSERT_TRUE(tk::LimitWrittenFileSizeForTests(kKillAtBytes));
    std::string reason;
    EXPECT_FALSE(tk::WriteFileAtomically(path, std::string(kLargeWrite, 'n'), &reason));
    // Cleared before any further writes; TearDown clears it again.
    tk::ClearWrittenFileSizeLimitForTests();
    EXPECT_EQ(reason, "File too large");
    // The old bytes are read back through the other name, which proves they went back into the
    // same inode.
    EXPECT_EQ(ReadBytes(Path("other.monkey")), "original\n");
    EXPECT_TRUE(WriterFiles(folder_).empty());
}

// Bytes made while they are written: the pieces in order, and a source that fails
// part-way leaves the original file as it was, whichever way the file is written.
TEST_F(FileIo, PiecesMadeWhileWritingLandWholeOrNotAtAll) {
    // A small head, a one MiB body and a small tail; the body alone crosses any small buffer.
    const std::vector<std::string> pieces{"<head>", std::string(kLargeWrite, 'x'), "</body>"};
    std::string whole;
    for (const auto& piece : pieces) whole += piece;
    for (const bool linked : {false, true}) {
        const std::string path = Path(linked ? "linked.htm" : "page.htm");
        WriteBytes(path, "original");
        if (linked) fs::create_hard_link(path, Path("other.htm"));
        const auto source = [&](std::size_t failAt) {
            // Each call to source makes a fresh counter. With failAt 2, the head and body are
            // handed out and the third request fails; with failAt 4 the pieces run 0, 1, 2, then
            // next is 3 and Done comes before 4 is reached.
            return [&pieces, failAt, next = std::size_t{0}](std::string_view& piece) mutable {
                if (next == failAt) return tk::PieceStatus::Failed;
                if (next >= pieces.size()) return tk::PieceStatus::Done;
                piece = pieces[next++];
                return tk::PieceStatus::Piece;
            };
        };
        std::string reason;
        // The source fails after most of the bytes were handed over; the file must still read
        // "original" whether it was replaced or written in place.
        EXPECT_FALSE(tk::WriteFileAtomically(path, source(2), &reason)) << linked;
        EXPECT_EQ(ReadBytes(path), "original") << linked;
        EXPECT_TRUE(tk::WriteFileAtomically(path, source(pieces.size() + 1), &reason)) << linked << reason;
        EXPECT_EQ(ReadBytes(path), whole) << linked;
        // Neither the failed nor the successful save leaves a writer file behind.
        EXPECT_TRUE(WriterFiles(folder_).empty()) << linked;
    }
}

TEST_F(FileIo, AFileNameOfTwoHundredFiftyBytesSaves) {
    // Seven bytes are ".monkey", so the names are 250 and 255 bytes long; each is saved twice, so
    // the second save replaces an existing file of that name.
    for (std::size_t length : {std::size_t{250}, std::size_t{255}}) {
        const std::string path = Path(std::string(length - 7, 'n') + ".monkey");
        std::string reason;
        ASSERT_TRUE(tk::WriteFileAtomically(path, std::string("one"), &reason)) << length << " " << reason;
        ASSERT_TRUE(tk::WriteFileAtomically(path, std::string("two"), &reason)) << length << " " << reason;
        EXPECT_EQ(ReadBytes(path), "two");
    }
    std::string reason;
    // 256 bytes is over the file system's name limit, and the reason given is the system's text
    // for that error.
    EXPECT_FALSE(tk::WriteFileAtomically(Path(std::string(256, 'n')), std::string("x"), &reason));
    EXPECT_EQ(reason, "File name too long");
}

TEST_F(FileIo, AWritableFileInAFolderTheUserCannotWriteSaves) {
    // The superuser may write any folder; the save then runs as an ordinary user.
    const std::string folder = Path("ro");
    fs::create_directories(folder);
    const std::string path = folder + "/kept.monkey";
    WriteBytes(path, "old\n");
    if (geteuid() == 0) {
        ASSERT_EQ(chown(path.c_str(), kOrdinaryUser, kOrdinaryGroup), 0);
    }
    ASSERT_EQ(chmod(path.c_str(), 0644), 0);
    ASSERT_EQ(chmod(folder.c_str(), 0555), 0);

    EXPECT_TRUE(RunInChild([&] { return tk::WriteFileAtomically(path, std::string("new\n")); }, true));
    EXPECT_EQ(ReadBytes(path), "new\n");
    // Any backup had to go elsewhere, since the folder refused new files, and nothing is left
    // inside it.
    EXPECT_TRUE(WriterFiles(folder).empty());
    // A new file cannot be made there, and the reason says so.
    EXPECT_TRUE(RunInChild(
        [&] {
            std::string reason;
            return !tk::WriteFileAtomically(folder + "/new.monkey", std::string("x"), &reason) &&
                   reason == "Permission denied";
        },
        true));
}

TEST_F(FileIo, SavingAnotherUsersFileKeepsItsOwnerAndMode) {
    if (geteuid() != 0) GTEST_SKIP() << "only the superuser can make a file of another user's";
    const std::string path = Path("theirs");
    WriteBytes(path, "#!/bin/sh\n");
    ASSERT_EQ(chown(path.c_str(), kOrdinaryUser, kOrdinaryGroup), 0);
    // 04755 includes the set-user-id bit, which has to survive the save along with the owner and
    // group.
    ASSERT_EQ(chmod(path.c_str(), 04755), 0);
    ASSERT_TRUE(tk::WriteFileAtomically(path, std::string("#!/bin/sh\necho\n")));
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, kOrdinaryUser);
    EXPECT_EQ(info.st_gid, kOrdinaryGroup);
    EXPECT_EQ(info.st_mode & 07777, 04755u);
    EXPECT_EQ(ReadBytes(path), "#!/bin/sh\necho\n");

    // An own file of another group is replaced atomically and keeps the group.
    const std::string grouped = Path("grouped");
    WriteBytes(grouped, "a");
    // Owned by the superuser but of the ordinary group, with set-group-id in mode 02640.
    ASSERT_EQ(chown(grouped.c_str(), 0, kOrdinaryGroup), 0);
    ASSERT_EQ(chmod(grouped.c_str(), 02640), 0);
    ASSERT_TRUE(tk::WriteFileAtomically(grouped, std::string("b")));
    ASSERT_EQ(stat(grouped.c_str(), &info), 0);
    EXPECT_EQ(info.st_gid, kOrdinaryGroup);
    EXPECT_EQ(info.st_mode & 07777, 02640u);
    EXPECT_TRUE(WriterFiles(folder_).empty());
}

// A killed writer's temporary file holds nothing of the user's: the next save removes
// it. Its backup may hold the only whole copy of a file it left half-written: it stays.
TEST_F(FileIo, AKilledWritersTemporaryFileGoesAtTheNextSaveButItsBackupStays) {
    struct Case {
        const char* name;
        bool linked;  // written in place: the killed writer leaves its backup
    };
    // Single files are replaced through a temporary; linked ones are written in place behind a
    // backup.
    for (const Case c : {Case{"single.monkey", false}, Case{"linked.monkey", true}}) {
        SCOPED_TRACE(c.name);
        const std::string path = Path(c.name);
        WriteBytes(path, "original\n");
        if (c.linked) fs::create_hard_link(path, path + ".link");
        // Must die from SIGXFSZ, not finish or fail in some other way.
        ASSERT_TRUE(KillWriterMidway(path));
        const auto left = WriterFiles(folder_);
        // Exactly one leftover each time: the temporary for the single file, the backup for the
        // linked one.
        ASSERT_EQ(left.size(), 1u);
        // The linked file itself may be half-written, so the original bytes are checked in its
        // backup; the single file was never replaced.
        if (c.linked)
            EXPECT_EQ(ReadBytes(Path(left.front())), "original\n");
        else
            EXPECT_EQ(ReadBytes(path), "original\n");

        ASSERT_TRUE(tk::WriteFileAtomically(path, std::string("saved\n")));
        EXPECT_EQ(ReadBytes(path), "saved\n");
        // The next save removes the dead writer's temporary but keeps its backup.
        EXPECT_EQ(WriterFiles(folder_), c.linked ? left : std::vector<std::string>{});
        if (c.linked) {
            EXPECT_EQ(ReadBytes(Path(left.front())), "original\n");
            // Removed by hand, so the folder holds no writer files afterwards.
            fs::remove(Path(left.front()));
        }
    }
}

TEST_F(FileIo, OnlyTemporaryFilesOfGoneWritersAreRemoved) {
    const std::string boot = tk::CurrentBootMarker();
    const std::string target = Path("target.monkey");
    WriteBytes(target, "x");
    struct stat info {};
    ASSERT_EQ(stat(target.c_str(), &info), 0);
    // Device and inode of the target, so backup names can claim to belong to it.
    const auto device = static_cast<std::uint64_t>(info.st_dev);
    const auto inode = static_cast<std::uint64_t>(info.st_ino);
    struct Case {
        tk::WriterFileName name;
        bool old;  // last changed two hours ago
        bool removed;
    };
    const long gone = process_marks::EndedProcess().pid;
    const tk::ProcessMark self = tk::CurrentProcessMark();
    // This process's number with an earlier start, like a writer whose number was later given to
    // this process.
    tk::ProcessMark numberReused = self;
    --numberReused.started;
    // Only temporaries whose writer is known to be gone are removed, and of another start only old
    // ones; backups stay, whether they name this file or another.
    const Case cases[] = {
        {{{gone, boot}, false, 0, 0, "aaaaaa"}, false, true},
        {{self, false, 0, 0, "bbbbbb"}, false, false},                // still writing
        {{{gone, "ffffffff"}, false, 0, 0, "cccccc"}, false, false},  // another start, recent
        {{{gone, "ffffffff"}, false, 0, 0, "dddddd"}, true, true},
        {{numberReused, false, 0, 0, "gggggg"}, false, true},          // its number is another process's now
        {{{gone, boot}, true, device, inode, "eeeeee"}, true, false},  // this file's old bytes: kept
        {{{gone, boot}, true, device, inode + 1, "ffffff"}, false, false},  // another file's
    };
    for (const auto& c : cases) {
        const std::string path = Path(tk::FormatWriterFileName(c.name));
        WriteBytes(path, "left");
        if (c.old) {
            // Access and change times are both set two hours back.
            const timeval twoHoursAgo[2] = {{time(nullptr) - 7200, 0}, {time(nullptr) - 7200, 0}};
            ASSERT_EQ(utimes(path.c_str(), twoHoursAgo), 0);
        }
    }
    // Saving the target is what makes the writer tidy the folder.
    ASSERT_TRUE(tk::WriteFileAtomically(target, std::string("y")));
    for (const auto& c : cases) {
        // The random part in the message tells which case failed.
        EXPECT_EQ(fs::exists(Path(tk::FormatWriterFileName(c.name))), !c.removed) << c.name.random;
    }
}

// Which backups of a file tell that a save of it died part-way: those of writers that
// no longer run, beside it or in the runtime folder, whatever their age.
TEST_F(FileIo, TheBackupsOfWritersThatDiedAreFoundForTheirFile) {
    const std::string path = Path("linked.monkey");
    WriteBytes(path, "original\n");
    fs::create_hard_link(path, Path("other.monkey"));
    ASSERT_TRUE(KillWriterMidway(path));
    const auto left = WriterFiles(folder_);
    ASSERT_EQ(left.size(), 1u);
    const std::string killed = Path(left.front());

    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    // The runtime folder already ends in "/", so the folder given for beside-the-file names gets
    // one added.
    const auto backupOf = [&](const tk::ProcessMark& writer, std::uint64_t inode, const std::string& folder,
                              const char* random) {
        return folder + tk::FormatWriterFileName(
                            {writer, true, static_cast<std::uint64_t>(info.st_dev), inode, random});
    };
    // Fails if no runtime folder can be had, since one case puts a backup there.
    const std::string runtime = tk::PrivateRuntimeFolder();
    ASSERT_FALSE(runtime.empty());
    const tk::ProcessMark self = tk::CurrentProcessMark();
    const auto inode = static_cast<std::uint64_t>(info.st_ino);
    const struct {
        std::string backup;
        bool found;
    } cases[] = {
        {backupOf({process_marks::EndedProcess().pid, self.boot}, inode, runtime, "runtim"), true},
        {backupOf({self.pid, "ffffffff", self.started}, inode, folder_ + "/", "reboot"), true},
        {backupOf(self, inode, folder_ + "/", "saving"), false},  // a writer at work
        {backupOf({process_marks::EndedProcess().pid, self.boot}, inode + 1, folder_ + "/", "others"), false},
    };
    // The backup the killed writer left is always among those found.
    std::vector<std::string> expected{killed};
    for (const auto& c : cases) {
        WriteBytes(c.backup, "old");
        if (c.found) expected.push_back(c.backup);
    }
    // Compared against a sorted list, so the result has to come back sorted.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(tk::FindInterruptedSaveBackups(path), expected);
    // Found through the other name too, because the names are matched by device and inode, not
    // path.
    EXPECT_EQ(tk::FindInterruptedSaveBackups(Path("other.monkey")), expected);
    // A file that does not exist has no backups to match.
    EXPECT_TRUE(tk::FindInterruptedSaveBackups(Path("missing.monkey")).empty());
}

TEST_F(FileIo, PrivateFoldersAreOwnAndClosedToOthers) {
    const std::string fresh = Path("fresh");
    // A new folder is made with mode 0700.
    ASSERT_TRUE(tk::EnsurePrivateFolder(fresh));
    EXPECT_EQ(fs::status(fresh).permissions(), fs::perms::owner_all);

    const std::string readable = Path("readable");
    fs::create_directories(readable);
    // Mode 0741: rights for others are taken away rather than refused.
    fs::permissions(readable, fs::perms::owner_all | fs::perms::group_read | fs::perms::others_exec);
    EXPECT_TRUE(tk::EnsurePrivateFolder(readable));
    EXPECT_EQ(fs::status(readable).permissions(), fs::perms::owner_all);

    const std::string open = Path("open");
    fs::create_directories(open);
    fs::permissions(open, fs::perms::all);
    std::string reason;
    // A world-writable folder is refused, not tightened, with the system's text for EACCES.
    EXPECT_FALSE(tk::EnsurePrivateFolder(open, &reason));
    EXPECT_EQ(reason, "Permission denied");

    const std::string link = Path("link");
    fs::create_directory_symlink(fresh, link);
    // A symbolic link to a private folder is refused, as is a folder whose parent is missing;
    // parents are not made.
    EXPECT_FALSE(tk::EnsurePrivateFolder(link));
    EXPECT_FALSE(tk::EnsurePrivateFolder(Path("missing/below")));

    if (geteuid() == 0) {
        const std::string theirs = Path("theirs");
        fs::create_directories(theirs);
        fs::permissions(theirs, fs::perms::owner_all);
        ASSERT_EQ(chown(theirs.c_str(), kOrdinaryUser, kOrdinaryGroup), 0);
        // A folder owned by another user is refused even with mode 0700.
        EXPECT_FALSE(tk::EnsurePrivateFolder(theirs));
    }
}

TEST_F(FileIo, TheRuntimeFolderIsTakenFromAPrivateRuntimeDirectoryOnly) {
    const std::string runtime = Path("run");
    fs::create_directories(runtime);
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    // The folder names carry the name of the running test program.
    const std::string program = fs::read_symlink("/proc/self/exe").filename().string();

    // Mode 0750 is readable by the group, so the runtime directory is passed over for TMPDIR with
    // the user id added.
    fs::permissions(runtime, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
    EXPECT_EQ(tk::PrivateRuntimeFolder(),
              folder_ + "/tmp/" + program + "-" + std::to_string(geteuid()) + "/");

    fs::permissions(runtime, fs::perms::owner_all);
    const std::string folder = tk::PrivateRuntimeFolder();
    // Once it is 0700 the runtime directory is used, with a subfolder that is made private.
    EXPECT_EQ(folder, runtime + "/" + program + "/");
    EXPECT_EQ(fs::status(folder).permissions(), fs::perms::owner_all);
}

}  // namespace
