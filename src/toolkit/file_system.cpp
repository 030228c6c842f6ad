// POSIX forms of the file facts (toolkit/file_system.h).
#include "toolkit/file_system.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace tk {
namespace {

constexpr std::int64_t kNanosecondsPerSecond = 1000000000;
constexpr mode_t kPrivateFileMode = 0600;
constexpr mode_t kAnyWrite = S_IWUSR | S_IWGRP | S_IWOTH;
constexpr uid_t kSuperuser = 0;
constexpr const char* kUniqueSuffixPattern = "XXXXXX";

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

}  // namespace

RenameResult RenameWithoutReplacing(const std::string& from, const std::string& to) {
    if (from.empty() || to.empty()) return RenameResult::Failed;
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return RenameResult::Renamed;
    const int error = errno;
    if (error != EINVAL && error != ENOSYS && error != ENOTSUP) return FromErrno(error);
    struct stat info {};
    if (lstat(from.c_str(), &info) != 0) return RenameResult::Failed;
    return S_ISDIR(info.st_mode) ? RenameFolderOverPlaceholder(from, to) : RenameFileByLinking(from, to);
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
