// Reading files, error texts and the private runtime folder. The checked writer is in
// file_io_writer.cpp.
#include "toolkit/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace tk {
namespace {

// Each read call fills at most this many bytes, so every piece a consumer sees is 64 KiB or less;
// the buffer lives on the stack of ReadPieces.
constexpr std::size_t kReadPieceBytes = 65536;
// Owner-only access; the two masks below pick out group/other bits. Example: a folder at 0755
// passes the write test (0755 & 022 is 0) but has access bits (0755 & 077 is 055), so it is
// changed to 0700, while 0775 is refused.
constexpr mode_t kPrivateFolderMode = 0700;
constexpr mode_t kGroupOtherAccess = 077;
constexpr mode_t kGroupOtherWrite = 022;
constexpr const char* kDefaultTemporaryFolder = "/tmp";
constexpr const char* kNotRegularReason = "Not a regular file";

// A null `reason` means the caller wants no text, so every failure path below may call this
// unconditionally.
void SetReason(std::string* reason, const std::string& text) {
    if (reason) *reason = text;
}

// A descriptor of the regular file at the path, opened without waiting for a writer or
// a device, or -1. The size is checked before anything is read.
int OpenRegularDescriptor(const std::string& path, std::uint64_t maxBytes, std::uint64_t* size,
                          std::string* reason) {
    // O_NONBLOCK keeps the open from waiting on a FIFO with no writer; O_NOCTTY keeps a terminal
    // from becoming the controlling one.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        SetReason(reason, DescribeFileError(errno));
        return -1;
    }
    struct stat st {};
    // Stays empty only when the file is regular and within the limit.
    std::string why;
    if (fstat(fd, &st) != 0)
        why = DescribeFileError(errno);
    else if (S_ISDIR(st.st_mode))
        why = DescribeFileError(EISDIR);
    else if (!S_ISREG(st.st_mode))
        why = kNotRegularReason;
    else if (static_cast<std::uint64_t>(st.st_size) > maxBytes)
        why = DescribeFileError(EFBIG);
    if (!why.empty()) {
        close(fd);
        SetReason(reason, why);
        return -1;
    }
    // Regular files never block; reads go on as usual.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // Callers use this size only as a hint (ReadWholeFile reserves it); the real length is what
    // ReadPieces gets.
    if (size) *size = static_cast<std::uint64_t>(st.st_size);
    return fd;
}

bool ReadPieces(int fd, std::uint64_t maxBytes, const std::function<bool(std::string_view piece)>& consume,
                std::string* reason) {
    char buffer[kReadPieceBytes];
    std::uint64_t total = 0;
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            SetReason(reason, DescribeFileError(errno));
            return false;
        }
        // A zero-length read is end of file, which counts as success.
        if (n == 0) return true;
        total += static_cast<std::uint64_t>(n);
        // A file that grows while it is read is not taken past the limit.
        if (total > maxBytes) {
            SetReason(reason, DescribeFileError(EFBIG));
            return false;
        }
        // A consumer that returns false ends the read early, and that is still reported as
        // success, not as an error.
        if (!consume(std::string_view(buffer, static_cast<std::size_t>(n)))) return true;
    }
}

std::string ProgramFileName() {
    std::string path(PATH_MAX, '\0');
    // readlink writes no terminating NUL, so `n` is the length; the last byte is kept free.
    const ssize_t n = readlink("/proc/self/exe", path.data(), path.size() - 1);
    if (n <= 0) return "vostrel";
    path.resize(static_cast<std::size_t>(n));
    // With no slash, rfind gives npos, npos + 1 wraps to 0, and the whole string is kept.
    return path.substr(path.rfind('/') + 1);
}

// $XDG_RUNTIME_DIR when it names a folder of this user's that only they may enter.
std::string OwnRuntimeDirectory() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    // An unset or relative value yields empty, and the caller falls back to a temporary folder.
    if (!runtime || runtime[0] != '/') return {};
    struct stat st {};
    // lstat does not follow a symlink, so a link to a folder fails the S_ISDIR test.
    if (lstat(runtime, &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != geteuid() ||
        (st.st_mode & kGroupOtherAccess) != 0)
        return {};
    return runtime;
}

}  // namespace

std::string DescribeFileError(int error) {
    return std::strerror(error);
}

std::optional<ByteBuffer> ReadWholeFile(const std::string& path, std::uint64_t maxBytes,
                                        std::string* reason) {
    std::uint64_t size = 0;
    const int fd = OpenRegularDescriptor(path, maxBytes, &size, reason);
    if (fd < 0) return std::nullopt;
    ByteBuffer data;
    // The file may still grow; ReadPieces stops it at `maxBytes`.
    data.reserve(static_cast<std::size_t>(size));
    const bool read = ReadPieces(
        fd, maxBytes,
        [&data](std::string_view piece) {
            data.insert(data.end(), piece.begin(), piece.end());
            return true;
        },
        reason);
    // Closed on both outcomes before the result is checked.
    close(fd);
    if (!read) return std::nullopt;
    return data;
}

bool ReadFileInPieces(const std::string& path, std::uint64_t maxBytes,
                      const std::function<bool(std::string_view piece)>& consume, std::string* reason) {
    const int fd = OpenRegularDescriptor(path, maxBytes, nullptr, reason);
    if (fd < 0) return false;
    const bool read = ReadPieces(fd, maxBytes, consume, reason);
    close(fd);
    return read;
}

std::FILE* OpenRegularFile(const std::string& path, std::uint64_t maxBytes, std::string* reason) {
    const int fd = OpenRegularDescriptor(path, maxBytes, nullptr, reason);
    if (fd < 0) return nullptr;
    // On success the FILE owns the descriptor and fclose closes it; only the failure path closes
    // it here.
    std::FILE* file = fdopen(fd, "rb");
    if (!file) {
        SetReason(reason, DescribeFileError(errno));
        close(fd);
    }
    return file;
}

bool EnsurePrivateFolder(const std::string& folder, std::string* reason) {
    if (folder.empty()) {
        SetReason(reason, DescribeFileError(ENOENT));
        return false;
    }
    // An existing entry is accepted here and checked below, since it may not be a folder of ours.
    if (mkdir(folder.c_str(), kPrivateFolderMode) != 0 && errno != EEXIST) {
        SetReason(reason, DescribeFileError(errno));
        return false;
    }
    // O_NOFOLLOW makes a symlink fail with ELOOP, reported as ENOTDIR.
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        SetReason(reason, DescribeFileError(errno == ELOOP ? ENOTDIR : errno));
        return false;
    }
    struct stat st {};
    bool ok = fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid() &&
              (st.st_mode & kGroupOtherWrite) == 0;
    // Read access of others is taken away; a folder others could write may already
    // hold what they put there, so it is refused instead.
    if (ok && (st.st_mode & kGroupOtherAccess) != 0) ok = fchmod(fd, kPrivateFolderMode) == 0;
    close(fd);
    // Every refusal after the open, including a failed fchmod, is reported as EACCES.
    if (!ok) SetReason(reason, DescribeFileError(EACCES));
    return ok;
}

std::string PrivateRuntimeFolder() {
    std::string folder = OwnRuntimeDirectory();
    if (!folder.empty()) {
        folder += "/" + ProgramFileName();
    } else {
        const char* temporary = std::getenv("TMPDIR");
        folder = (temporary && temporary[0] == '/') ? temporary : kDefaultTemporaryFolder;
        // The user id suffix keeps users of a shared temporary folder apart, giving for example
        // "/tmp/<program>-1000".
        folder += "/" + ProgramFileName() + "-" + std::to_string(geteuid());
    }
    // The trailing slash lets callers append a file name directly; an empty result means no usable
    // folder.
    return EnsurePrivateFolder(folder) ? folder + "/" : std::string();
}

}  // namespace tk
