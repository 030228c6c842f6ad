// The toolkit's file facts on real files: stamps, the trust rule for running a found
// program, and folders only the running user can reach, against planted links, modes
// and (when the tests run as the superuser) files of another owner.
#include "toolkit/file_system.h"
#include "toolkit/file_io.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "build_fixture.h"

namespace {

namespace fs = std::filesystem;
using testfixture::TempFolder;

constexpr uid_t kSomeoneElse = 65534;  // "nobody" on Debian
// Modes in octal: private 0700, open folder and program 0755, everyone writes 0777, plain file
// 0644, nobody writes 0444.
constexpr auto kPrivateMode = fs::perms::owner_all;
constexpr auto kOpenFolderMode = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                 fs::perms::others_read | fs::perms::others_exec;
constexpr auto kProgramMode = kOpenFolderMode;
constexpr auto kEveryoneWrites = fs::perms::all;
constexpr auto kPlainFileMode =
    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read;
constexpr auto kNobodyWrites = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;

// chown to another user needs an effective user id of 0. Cases marked needsForeignFiles are
// skipped otherwise.
bool CanPlantForeignFiles() {
    return geteuid() == 0;
}

// The mode is set after writing, so the process umask does not decide it. The default text starts
// with "#!", so an executable plant counts as a script.
std::string Plant(const std::string& path, fs::perms mode, const std::string& text = "#!/bin/sh\n") {
    // The temporary stream is closed at the end of this statement, before the permissions are
    // changed.
    std::ofstream(path, std::ios::binary) << text;
    fs::permissions(path, mode);
    return path;
}

std::string PlantFolder(const std::string& path, fs::perms mode) {
    fs::create_directory(path);
    fs::permissions(path, mode);
    return path;
}

void GiveAway(const std::string& path) {
    // An ASSERT inside a void helper returns only from the helper; the calling test goes on after
    // a failed chown.
    ASSERT_EQ(chown(path.c_str(), kSomeoneElse, kSomeoneElse), 0) << path;
}

fs::perms ModeOf(const std::string& path) {
    // symlink_status reads a link's own entry, so the mode of a link itself is checked and not its
    // target's.
    return fs::symlink_status(path).permissions();
}

TEST(FileSystem, StampsTellFoldersDevicesMissingFilesAndSubSecondChanges) {
    EXPECT_FALSE(tk::ReadFileStamp("").exists);
    EXPECT_FALSE(tk::ReadFileStamp("/no/such/file").exists);
    EXPECT_TRUE(tk::ReadFileStamp("/tmp").folder);
    EXPECT_FALSE(tk::ReadFileStamp("/tmp").regular);
    EXPECT_FALSE(tk::ReadFileStamp("/tmp").readOnly);
    // A device exists but is neither a regular file nor a folder.
    EXPECT_TRUE(tk::ReadFileStamp("/dev/null").exists);
    EXPECT_FALSE(tk::ReadFileStamp("/dev/null").regular);
    TempFolder root;
    const std::string path = Plant(root.path + "/stamp.txt", kPlainFileMode, "one");
    const tk::FileStamp first = tk::ReadFileStamp(path);
    EXPECT_TRUE(first.exists);
    EXPECT_TRUE(first.regular);
    EXPECT_FALSE(first.folder);
    EXPECT_EQ(first.size, 3);
    // "one" and "two" are both 3 bytes and are written within 20 ms. Only the sub-second part of
    // the change time can tell the two stamps apart, and equality has to take it into account.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::ofstream(path, std::ios::binary) << "two";  // same size, within the same second
    const tk::FileStamp second = tk::ReadFileStamp(path);
    EXPECT_NE(first.modifiedNs, second.modifiedNs);
    EXPECT_FALSE(first == second);
}

TEST(FileSystem, AFileNobodyMayWriteIsReadOnlyEvenForTheSuperuser) {
    TempFolder root;
    EXPECT_FALSE(tk::ReadFileStamp(Plant(root.path + "/open.txt", kPlainFileMode)).readOnly);
    // readOnly follows the mode bits alone: 0444 counts as read-only even when the tests run as
    // the superuser.
    EXPECT_TRUE(tk::ReadFileStamp(Plant(root.path + "/locked.txt", kNobodyWrites)).readOnly);
}

// A later name or a link reaches the same file; a copy is another file.
TEST(FileSystem, StampsNameTheFileWhateverPathReachesIt) {
    TempFolder root;
    const std::string file = Plant(root.path + "/file.txt", kPlainFileMode);
    fs::create_hard_link(file, root.path + "/second-name.txt");
    fs::create_symlink(file, root.path + "/link.txt");
    fs::copy_file(file, root.path + "/copy.txt");
    const tk::FileStamp original = tk::ReadFileStamp(file);
    // Both the hard link and the symbolic link give the original's device and inode, so stamps
    // follow links.
    for (const char* same : {"/second-name.txt", "/link.txt"}) {
        const tk::FileStamp other = tk::ReadFileStamp(root.path + same);
        EXPECT_EQ(other.device, original.device) << same;
        EXPECT_EQ(other.inode, original.inode) << same;
    }
    const tk::FileStamp copy = tk::ReadFileStamp(root.path + "/copy.txt");
    // A copy is a separate file, so at least one of device and inode differs.
    EXPECT_FALSE(copy.device == original.device && copy.inode == original.inode);
}

// Links are followed: what counts is the file that would run.
TEST(FileSystem, OnlyOwnProgramsNoOtherUserMayChangeAreTrusted) {
    struct Case {
        const char* name;
        std::function<std::string(const std::string& root)> plant;
        bool runnable;
        bool trusted;
        bool needsForeignFiles = false;
    } cases[] = {
        {"own program", [](const std::string& r) { return Plant(r + "/wake", kProgramMode); }, true, true},
        {"writable by everyone", [](const std::string& r) { return Plant(r + "/wake", kEveryoneWrites); },
         true, false},
        {"not executable", [](const std::string& r) { return Plant(r + "/wake", kPlainFileMode); }, false,
         false},
        {"a folder", [](const std::string& r) { return PlantFolder(r + "/bin", kOpenFolderMode); }, false,
         false},
        {"missing", [](const std::string& r) { return r + "/missing"; }, false, false},
        {"link to an own program",
         [](const std::string& r) {
             fs::create_symlink(Plant(r + "/real", kProgramMode), r + "/wake");
             return r + "/wake";
         },
         true, true},
        {"link to a program everyone may write",
         [](const std::string& r) {
             fs::create_symlink(Plant(r + "/real", kEveryoneWrites), r + "/wake");
             return r + "/wake";
         },
         true, false},
        {"someone else's program",
         [](const std::string& r) {
             const std::string path = Plant(r + "/wake", kProgramMode);
             GiveAway(path);
             return path;
         },
         true, false, true},
    };
    // Each case gets a new TempFolder, so the /wake and /real names of one case never meet those
    // of another.
    for (const Case& c : cases) {
        if (c.needsForeignFiles && !CanPlantForeignFiles()) continue;
        TempFolder root;
        const std::string path = c.plant(root.path);
        EXPECT_EQ(tk::IsRunnableFile(path), c.runnable) << c.name;
        EXPECT_EQ(tk::IsTrustedExecutable(path), c.trusted) << c.name;
    }
}

// What the system would run as a program: not every file with an execute bit, as
// file systems without Unix modes (vfat, exFAT, NTFS) give every file one.
TEST(FileSystem, OnlyExecutableImagesAndScriptsAreProgramFiles) {
    // The literal is split because a \x escape takes every hex digit after it. Written together,
    // the E after 7f would join the escape.
    const std::string elfStart = std::string(
        "\x7f"
        "ELF\x02",
        5);
    // Five start bytes, two endianness-dependent bytes and nine zero bytes make 16. Each case adds
    // two more bytes whose meaning its name gives, and the "cut short" case stops at the 16.
    const std::string littleEndian = elfStart + std::string("\x01\x01", 2) + std::string(9, '\0');
    const std::string bigEndian = elfStart + std::string("\x02\x01", 2) + std::string(9, '\0');
    // The running test binary is read as a real program image to go beside the hand-made headers.
    const std::string self = testfixture::ReadText("/proc/self/exe");
    const struct {
        const char* name;
        std::string text;
        fs::perms mode;
        bool program;
    } cases[] = {
        {"this test's own executable", self, kProgramMode, true},
        {"a script naming its interpreter", "#!/bin/sh\necho hi\n", kProgramMode, true},
        {"an executable", littleEndian + std::string("\x02\x00", 2), kProgramMode, true},
        {"a position-independent executable", littleEndian + std::string("\x03\x00", 2), kProgramMode, true},
        {"a big-endian executable", bigEndian + std::string("\x00\x02", 2), kProgramMode, true},
        {"an object file", littleEndian + std::string("\x01\x00", 2), kProgramMode, false},
        {"a big-endian object file", bigEndian + std::string("\x00\x01", 2), kProgramMode, false},
        {"a C++ source", "int main() { return 0; }\n", kProgramMode, false},
        {"a header cut short", littleEndian, kProgramMode, false},
        {"an empty file", "", kProgramMode, false},
        {"a program without an execute bit", self, kPlainFileMode, false},
    };
    TempFolder root;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case reuses the one path, and removing it afterwards makes every case start from a
        // new file.
        const std::string path = Plant(root.path + "/file", c.mode, c.text);
        EXPECT_EQ(tk::IsProgramFile(path), c.program);
        fs::remove(path);
    }
    // A folder and a missing path are never program files.
    EXPECT_FALSE(tk::IsProgramFile(root.path));
    EXPECT_FALSE(tk::IsProgramFile(root.path + "/missing"));
}

// A missing folder is made at 0700, and an own folder open to others is tightened to 0700. A file
// or a folder of another owner is refused and its mode left unchanged.
TEST(FileSystem, PrivateFoldersAreMadeClosedOrRefused) {
    struct Case {
        const char* name;
        std::function<void(const std::string& path)> plant;
        bool accepted;
        fs::perms modeAfter;
        bool own;  // a folder of ours, whether or not it could be made private
        bool needsForeignFiles = false;
    } cases[] = {
        {"missing", [](const std::string&) {}, true, kPrivateMode, true},
        {"already private", [](const std::string& p) { PlantFolder(p, kPrivateMode); }, true, kPrivateMode,
         true},
        {"open to others", [](const std::string& p) { PlantFolder(p, kOpenFolderMode); }, true, kPrivateMode,
         true},
        {"a file", [](const std::string& p) { Plant(p, kPlainFileMode); }, false, kPlainFileMode, false},
        {"someone else's folder",
         [](const std::string& p) {
             PlantFolder(p, kOpenFolderMode);
             GiveAway(p);
         },
         false, kOpenFolderMode, false, true},
    };
    for (const Case& c : cases) {
        if (c.needsForeignFiles && !CanPlantForeignFiles()) continue;
        TempFolder root;
        const std::string path = root.path + "/private";
        c.plant(path);
        EXPECT_EQ(tk::EnsurePrivateFolder(path), c.accepted) << c.name;
        EXPECT_EQ(ModeOf(path), c.modeAfter) << c.name;
        EXPECT_EQ(tk::IsOwnFolder(path), c.own) << c.name;
    }
    // A link, even to a folder of our own, is refused and its target left as it was.
    TempFolder root;
    fs::create_directory_symlink(PlantFolder(root.path + "/real", kOpenFolderMode), root.path + "/link");
    EXPECT_FALSE(tk::EnsurePrivateFolder(root.path + "/link"));
    EXPECT_FALSE(tk::IsOwnFolder(root.path + "/link"));
    EXPECT_EQ(ModeOf(root.path + "/real"), kOpenFolderMode);
    // A missing parent is not created, so the call fails.
    EXPECT_FALSE(tk::EnsurePrivateFolder(root.path + "/no/parent"));
    EXPECT_FALSE(tk::EnsurePrivateFolder(""));
}

TEST(FileSystem, UniquePrivateFoldersKeepTheirPrefixAndNeverRepeat) {
    TempFolder root;
    const std::string prefix = root.path + "/copy-";
    // Each call yields a new folder whose name starts with the prefix and is longer than it, owned
    // by the user, with mode 0700.
    const std::string first = tk::MakePrivateFolder(prefix);
    const std::string second = tk::MakePrivateFolder(prefix);
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(second.empty());
    EXPECT_NE(first, second);
    for (const std::string& folder : {first, second}) {
        EXPECT_EQ(folder.rfind(prefix, 0), 0u) << folder;
        EXPECT_GT(folder.size(), prefix.size()) << folder;
        EXPECT_TRUE(tk::IsOwnFolder(folder)) << folder;
        EXPECT_EQ(ModeOf(folder), kPrivateMode) << folder;
    }
    // A prefix under a missing folder yields an empty string rather than a folder.
    EXPECT_EQ(tk::MakePrivateFolder(root.path + "/no/parent/copy-"), "");
}

TEST(FileSystem, PrivateFilesAreNewOrNotMadeAtAll) {
    TempFolder root;
    const std::string fresh = root.path + "/copy.monkey";
    const std::string text = std::string("Print \"a\"\0\n", 12);
    ASSERT_EQ(tk::CreatePrivateFile(fresh, text.data(), text.size()), tk::NewFileResult::Created);
    EXPECT_EQ(testfixture::ReadText(fresh), text);
    // A new private file gets mode 0600.
    EXPECT_EQ(ModeOf(fresh), fs::perms::owner_read | fs::perms::owner_write);

    // Anything already at the path is left as it is: a file, a folder, a link (to a file
    // of the user's or to nothing yet).
    const std::string other = Plant(root.path + "/other", kPlainFileMode, "other");
    fs::create_symlink(other, root.path + "/link");
    fs::create_symlink(root.path + "/not-yet", root.path + "/dangling");
    for (const std::string& taken : {fresh, other, root.path + "/link", root.path + "/dangling", root.path}) {
        EXPECT_EQ(tk::CreatePrivateFile(taken, "x", 1), tk::NewFileResult::Exists) << taken;
    }
    EXPECT_EQ(testfixture::ReadText(other), "other");
    EXPECT_FALSE(fs::exists(root.path + "/not-yet"));
    // A missing parent or an empty path reports Failed, which is kept apart from Exists.
    EXPECT_EQ(tk::CreatePrivateFile(root.path + "/no/parent", "x", 1), tk::NewFileResult::Failed);
    EXPECT_EQ(tk::CreatePrivateFile("", "x", 1), tk::NewFileResult::Failed);
}

// Whatever has the new name stays, also an empty folder (which a plain rename of a
// folder would take the place of) and a dangling link.
TEST(FileSystem, ARenameNeverReplacesWhatHasTheNewName) {
    TempFolder root;
    const std::string file = root.path + "/a.txt";
    const std::string folder = root.path + "/src";
    std::ofstream(file) << "first";
    fs::create_directories(folder + "/deep");
    std::ofstream(root.path + "/b.txt") << "second";
    fs::create_directories(root.path + "/empty");
    fs::create_symlink(root.path + "/nowhere", root.path + "/dangling");
    // Names in other letters alone: this file system tells them apart, so each is another
    // entry, whatever it has to do with the renamed one.
    std::ofstream(root.path + "/README.txt") << "readme";
    fs::create_symlink("README.txt", root.path + "/readme.txt");  // points to what has the new name
    std::ofstream(root.path + "/x") << "hard";
    fs::create_hard_link(root.path + "/x", root.path + "/X");  // another name of the same file
    fs::create_symlink("src", root.path + "/Src");             // a link to the renamed folder
    struct Case {
        std::string from;
        std::string to;
        tk::RenameResult result;
    } cases[] = {
        {root.path + "/readme.txt", root.path + "/README.txt", tk::RenameResult::Exists},
        {root.path + "/README.txt", root.path + "/readme.txt", tk::RenameResult::Exists},
        {root.path + "/x", root.path + "/X", tk::RenameResult::Exists},
        {folder, root.path + "/Src", tk::RenameResult::Exists},
        {file, root.path + "/b.txt", tk::RenameResult::Exists},
        {file, root.path + "/empty", tk::RenameResult::Exists},
        {file, root.path + "/dangling", tk::RenameResult::Exists},
        {folder, root.path + "/empty", tk::RenameResult::Exists},
        {folder, root.path + "/b.txt", tk::RenameResult::Exists},
        {root.path + "/missing", root.path + "/new", tk::RenameResult::Failed},
        {file, "", tk::RenameResult::Failed},
        {file, root.path + "/c.txt", tk::RenameResult::Renamed},
        {folder, root.path + "/lib", tk::RenameResult::Renamed},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tk::RenameWithoutReplacing(c.from, c.to), c.result) << c.from << " -> " << c.to;
    EXPECT_EQ(testfixture::ReadText(root.path + "/c.txt"), "first");
    EXPECT_EQ(testfixture::ReadText(root.path + "/b.txt"), "second");
    EXPECT_TRUE(fs::is_empty(root.path + "/empty"));
    EXPECT_TRUE(fs::is_symlink(root.path + "/dangling"));
    EXPECT_TRUE(fs::is_directory(root.path + "/lib/deep"));
    EXPECT_FALSE(fs::exists(file));
    EXPECT_FALSE(fs::exists(folder));
    // README.txt is still the plain file and readme.txt the link to it, so neither refused rename
    // between them changed anything.
    EXPECT_FALSE(fs::is_symlink(root.path + "/README.txt"));
    EXPECT_EQ(testfixture::ReadText(root.path + "/readme.txt"), "readme");
    EXPECT_EQ(testfixture::ReadText(root.path + "/x"), "hard");
    EXPECT_EQ(testfixture::ReadText(root.path + "/X"), "hard");
    EXPECT_TRUE(fs::is_symlink(root.path + "/Src"));
    // No name of a moment is left behind.
    for (const auto& entry : fs::directory_iterator(root.path))
        EXPECT_NE(entry.path().filename().string().rfind(".~", 0), 0u) << entry.path();
}

// Two 64-bit draws match by chance about once in 2^64. Both must hold a value for the test to go
// on.
TEST(FileSystem, RandomBitsDiffer) {
    const std::optional<std::uint64_t> a = tk::DrawRandomBits();
    const std::optional<std::uint64_t> b = tk::DrawRandomBits();
    ASSERT_TRUE(a && b);
    EXPECT_NE(*a, *b);
}

}  // namespace
