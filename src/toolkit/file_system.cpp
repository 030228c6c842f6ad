// POSIX forms of the file facts (toolkit/file_system.h).
#include "toolkit/file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <utility>

#include "toolkit/file_io.h"

namespace tk {
namespace {

constexpr std::int64_t kNanosecondsPerSecond = 1000000000;
constexpr mode_t kPrivateFileMode = 0600;
constexpr mode_t kAnyWrite = S_IWUSR | S_IWGRP | S_IWOTH;
constexpr uid_t kSuperuser = 0;
constexpr const char* kUniqueSuffixPattern = "XXXXXX";
// The name an entry has for a moment while its letter case changes. Not the file
// writer's prefix: the writer removes its own files when it finds them left behind.
constexpr const char* kCaseRenamePrefix = ".~case-";
constexpr std::size_t kRandomHexDigits = 16;

// The start of a program file: a script's mark, or an ELF file's magic, its byte order
// and its type (at the same place in 32- and 64-bit files).
constexpr std::string_view kScriptMark = "#!";
constexpr std::string_view kElfMagic =
    "\x7f"
    "ELF";
constexpr std::size_t kElfByteOrderAt = 5;
constexpr unsigned char kElfBigEndian = 2;
constexpr std::size_t kElfTypeAt = 16;
constexpr std::size_t kProgramHeadBytes = kElfTypeAt + 2;
constexpr unsigned kElfExecutable = 2;
// Also what a position-independent executable is (and a shared library).
constexpr unsigned kElfSharedObject = 3;
constexpr unsigned kBitsPerByte = 8;

bool IsProgramHead(std::string_view head) {
    if (head.starts_with(kScriptMark)) return true;
    if (head.size() < kProgramHeadBytes || !head.starts_with(kElfMagic)) return false;
    unsigned first = static_cast<unsigned char>(head[kElfTypeAt]);
    unsigned second = static_cast<unsigned char>(head[kElfTypeAt + 1]);
    if (static_cast<unsigned char>(head[kElfByteOrderAt]) == kElfBigEndian) std::swap(first, second);
    const unsigned type = first | second << kBitsPerByte;
    return type == kElfExecutable || type == kElfSharedObject;
}

bool IsRunnable(const std::string& path, const struct stat& info) {
    return S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
}

bool IsOwnFolder(const struct stat& info) {
    return S_ISDIR(info.st_mode) && info.st_uid == getuid();
}

RenameResult FromErrno(int error) {
    return error == EEXIST || error == ENOTEMPTY ? RenameResult::Exists : RenameResult::Failed;
}

// For file systems without a no-replace rename. A file gets its new name as a second
// link, which fails on anything already there, and then loses the old one.
RenameResult RenameFileByLinking(const std::string& from, const std::string& to) {
    if (link(from.c_str(), to.c_str()) != 0) return FromErrno(errno);
    if (unlink(from.c_str()) == 0) return RenameResult::Renamed;
    unlink(to.c_str());
    return RenameResult::Failed;
}

// A folder cannot be linked: an empty folder of our own takes the name first (made
// exclusively), and a rename may replace only an empty folder, so nothing that appears
// there afterwards is lost either.
RenameResult RenameFolderOverPlaceholder(const std::string& from, const std::string& to) {
    if (mkdir(to.c_str(), S_IRWXU) != 0) return FromErrno(errno);
    if (rename(from.c_str(), to.c_str()) == 0) return RenameResult::Renamed;
    const int error = errno;
    rmdir(to.c_str());
    return FromErrno(error);
}

// The system's no-replace rename; where the file system has none, a link or a
// placeholder folder takes the name first.
RenameResult RenameNeverReplacing(const std::string& from, const std::string& to) {
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return RenameResult::Renamed;
    const int error = errno;
    if (error != EINVAL && error != ENOSYS && error != ENOTSUP) return FromErrno(error);
    struct stat info {};
    if (lstat(from.c_str(), &info) != 0) return RenameResult::Failed;
    return S_ISDIR(info.st_mode) ? RenameFolderOverPlaceholder(from, to) : RenameFileByLinking(from, to);
}

// The folder part of a path and its last name ("." for a bare name).
std::pair<std::string, std::string> SplitLastName(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return {".", path};
    return {slash == 0 ? std::string("/") : path.substr(0, slash), path.substr(slash + 1)};
}

// Whether the folder holds an entry written exactly so (letter case included); when the
// folder cannot be read it is taken to hold one.
bool FolderHoldsExactName(const std::string& folder, std::string_view name) {
    DIR* dir = opendir(folder.c_str());
    if (!dir) return true;
    bool found = false;
    while (const dirent* entry = readdir(dir)) {
        if (name == entry->d_name) {
            found = true;
            break;
        }
    }
    closedir(dir);
    return found;
}

// The new name leads to the renamed entry itself, and only because the file system
// ignores letter case: both names reach one entry (links not followed, so a link and
// what it points to are two entries) and the folder holds no entry written exactly as
// the new name (two hard links of one file are two entries there).
bool ReachesTheSameEntry(const std::string& from, const std::string& to) {
    struct stat source {
    }, target{};
    if (lstat(from.c_str(), &source) != 0 || lstat(to.c_str(), &target) != 0) return false;
    if (source.st_dev != target.st_dev || source.st_ino != target.st_ino) return false;
    const auto [folder, name] = SplitLastName(to);
    return !FolderHoldsExactName(folder, name);
}

// A change of letter case alone where the file system ignores it: a plain rename would
// find the new name taken by the entry itself and do nothing. The entry takes a name of
// its own in the folder first, then the new one, each step never replacing anything; a
// second step that fails gives the entry its old name back.
RenameResult RenameThroughTemporaryName(const std::string& from, const std::string& to) {
    const std::optional<std::uint64_t> bits = DrawRandomBits();
    if (!bits) return RenameResult::Failed;
    char suffix[kRandomHexDigits + 1] = {};
    std::snprintf(suffix, sizeof suffix, "%016llx", static_cast<unsigned long long>(*bits));
    const std::string temporary = SplitLastName(to).first + "/" + kCaseRenamePrefix + suffix;
    if (RenameNeverReplacing(from, temporary) != RenameResult::Renamed) return RenameResult::Failed;
    const RenameResult result = RenameNeverReplacing(temporary, to);
    if (result != RenameResult::Renamed) RenameNeverReplacing(temporary, from);
    return result;
}

}  // namespace

RenameResult RenameWithoutReplacing(const std::string& from, const std::string& to) {
    if (from.empty() || to.empty()) return RenameResult::Failed;
    const RenameResult result = RenameNeverReplacing(from, to);
    if (result == RenameResult::Exists && ReachesTheSameEntry(from, to))
        return RenameThroughTemporaryName(from, to);
    return result;
}

FileStamp ReadFileStamp(const std::string& path) {
    FileStamp stamp;
    struct stat info {};
    if (path.empty() || stat(path.c_str(), &info) != 0) return stamp;
    stamp.exists = true;
    stamp.folder = S_ISDIR(info.st_mode);
    stamp.regular = S_ISREG(info.st_mode);
    stamp.size = static_cast<std::int64_t>(info.st_size);
    stamp.modifiedNs =
        static_cast<std::int64_t>(info.st_mtim.tv_sec) * kNanosecondsPerSecond + info.st_mtim.tv_nsec;
    stamp.device = static_cast<std::uint64_t>(info.st_dev);
    stamp.inode = static_cast<std::uint64_t>(info.st_ino);
    // A file nobody may write counts as read-only also for a user whom the system would
    // let write it anyway (the superuser).
    stamp.readOnly = !stamp.folder && ((info.st_mode & kAnyWrite) == 0 || access(path.c_str(), W_OK) != 0);
    return stamp;
}

std::int64_t ModifiedSeconds(const FileStamp& stamp) {
    const std::int64_t seconds = stamp.modifiedNs / kNanosecondsPerSecond;
    return stamp.modifiedNs % kNanosecondsPerSecond < 0 ? seconds - 1 : seconds;
}

bool IsRunnableFile(const std::string& path) {
    struct stat info {};
    return !path.empty() && stat(path.c_str(), &info) == 0 && IsRunnable(path, info);
}

bool IsProgramFile(const std::string& path) {
    if (!IsRunnableFile(path)) return false;
    std::string head;
    ReadFileInPieces(path, kMaxWholeFileBytes, [&](std::string_view piece) {
        head.append(piece.substr(0, kProgramHeadBytes - head.size()));
        return head.size() < kProgramHeadBytes;
    });
    return IsProgramHead(head);
}

bool IsTrustedExecutable(const std::string& path) {
    struct stat info {};
    if (path.empty() || stat(path.c_str(), &info) != 0) return false;
    const bool ownerTrusted = info.st_uid == getuid() || info.st_uid == kSuperuser;
    const bool othersMayWrite = (info.st_mode & S_IWOTH) != 0;
    return ownerTrusted && !othersMayWrite && IsRunnable(path, info);
}

bool IsOwnFolder(const std::string& folder) {
    struct stat info {};
    return !folder.empty() && lstat(folder.c_str(), &info) == 0 && IsOwnFolder(info);
}

std::string MakePrivateFolder(const std::string& prefix) {
    std::string pattern = prefix + kUniqueSuffixPattern;
    // mkdtemp makes the folder open to its owner only.
    return mkdtemp(pattern.data()) ? pattern : std::string();
}

NewFileResult CreatePrivateFile(const std::string& path, const void* data, std::size_t size) {
    if (path.empty()) return NewFileResult::Failed;
    // O_EXCL with O_CREAT never follows a link and fails on anything already there.
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, kPrivateFileMode);
    if (fd < 0) return errno == EEXIST ? NewFileResult::Exists : NewFileResult::Failed;
    const auto* bytes = static_cast<const char*>(data);
    bool written = true;
    while (size > 0) {
        const ssize_t put = write(fd, bytes, size);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) {
            written = false;
            break;
        }
        bytes += put;
        size -= static_cast<std::size_t>(put);
    }
    written = close(fd) == 0 && written;
    if (written) return NewFileResult::Created;
    unlink(path.c_str());
    return NewFileResult::Failed;
}

std::optional<std::uint64_t> DrawRandomBits() {
    std::uint64_t bits = 0;
    auto* bytes = reinterpret_cast<unsigned char*>(&bits);
    std::size_t got = 0;
    while (got < sizeof bits) {
        const ssize_t n = getrandom(bytes + got, sizeof bits - got, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return std::nullopt;
        got += static_cast<std::size_t>(n);
    }
    return bits;
}

}  // namespace tk
