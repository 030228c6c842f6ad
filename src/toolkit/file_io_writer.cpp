// The checked file writer: atomic replacement where it keeps the file as it was (owner,
// group, mode, links), writing in place behind a backup everywhere else, and the
// clean-up of what writers that were killed left behind.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <climits>
#include <ctime>
#include <fstream>
#include <iterator>
#include <limits>

#include "toolkit/file_io.h"

namespace tk {
namespace {

constexpr mode_t kNewFileMode = 0666;  // narrowed by the umask, as for any new file
constexpr mode_t kPermissionBits = 07777;
constexpr int kMaxLinkHops = 40;
constexpr std::string_view kTemporaryKind = "tmp";
constexpr std::string_view kRandomTemplate = "XXXXXX";
constexpr char kFieldSeparator = '-';
constexpr char kInodeSeparator = '_';
constexpr int kHexBase = 16;
constexpr int kDecimalBase = 10;
constexpr const char* kBootIdPath = "/proc/sys/kernel/random/boot_id";
constexpr std::size_t kBootMarkerLength = 8;
constexpr const char* kUnknownBoot = "0";
// A writer's temporary file from another system start (or from another machine that
// shares the folder) is taken as abandoned once it has not changed for this long.
constexpr std::time_t kForeignWriterFileAgeSeconds = 3600;
constexpr const char* kProcessFolder = "/proc/";
constexpr const char* kProcessStatFile = "/stat";
// In /proc/<pid>/stat the process's start (field 22) is the 20th field after its name
// (field 2), whose end is the last ")" of the text: the name itself may hold any of
// ") (" and blanks.
constexpr char kProcessNameEnd = ')';
constexpr int kStartFieldAfterName = 20;
constexpr char kStatFieldSeparator = ' ';
constexpr std::string_view kStatFieldEnds = " \n";
// A writer file's name has these fields after the prefix; older versions wrote no start.
constexpr std::size_t kWriterNameFields = 5;
constexpr std::size_t kOlderWriterNameFields = 4;

void SetReason(std::string* reason, int error) {
    if (reason) *reason = DescribeFileError(error);
}

// Resolves a chain of symbolic links so that saving through a link writes the file it
// points to rather than replacing the link itself.
std::string ResolveLinkTarget(const std::string& path) {
    std::string current = path;
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        struct stat st {};
        if (lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return current;
        std::string target(PATH_MAX, '\0');
        ssize_t n = readlink(current.c_str(), target.data(), target.size() - 1);
        if (n <= 0) return current;
        target.resize(static_cast<std::size_t>(n));
        if (target.front() != '/') {
            auto slash = current.rfind('/');
            target = (slash == std::string::npos ? std::string() : current.substr(0, slash + 1)) + target;
        }
        current = target;
    }
    return current;
}

std::string FolderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return path.substr(0, slash == 0 ? 1 : slash);
}

std::string InFolder(const std::string& folder, const std::string& name) {
    return folder + (folder.back() == '/' ? "" : "/") + name;
}

bool WriteAll(int fd, const std::uint8_t* bytes, std::size_t size) {
    while (size > 0) {
        ssize_t n = write(fd, bytes, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// Writes the source's pieces; `total` counts the bytes written. A source that fails
// fails the write (errno ECANCELED).
bool WriteAll(int fd, const PieceSource& next, std::size_t& total) {
    total = 0;
    for (;;) {
        std::string_view piece;
        switch (next(piece)) {
            case PieceStatus::Done:
                return true;
            case PieceStatus::Failed:
                errno = ECANCELED;
                return false;
            case PieceStatus::Piece:
                break;
        }
        if (!WriteAll(fd, reinterpret_cast<const std::uint8_t*>(piece.data()), piece.size())) return false;
        total += piece.size();
    }
}

// Makes a new writer file in the folder: its descriptor (path filled in), or -1.
int CreateWriterFile(const std::string& folder, WriterFileName name, std::string& path) {
    name.writer = CurrentProcessMark();
    name.random = std::string(kRandomTemplate);
    path = InFolder(folder, FormatWriterFileName(name));
    return mkostemp(path.data(), O_CLOEXEC);
}

void SyncFolder(const std::string& folder) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

// Hands each writer file of the folder (a regular file with a writer's name) to `visit`.
void VisitWriterFiles(const std::string& folder,
                      const std::function<void(int dirFd, const char* entry, const WriterFileName& name,
                                               const struct stat& info)>& visit) {
    DIR* dir = opendir(folder.c_str());
    if (!dir) return;
    const int dirFd = dirfd(dir);
    while (const dirent* entry = readdir(dir)) {
        const std::optional<WriterFileName> parsed = ParseWriterFileName(entry->d_name);
        if (!parsed) continue;
        struct stat info {};
        if (fstatat(dirFd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode))
            visit(dirFd, entry->d_name, *parsed, info);
    }
    closedir(dir);
}

// Removes the temporary files of gone writers from the folder: they hold new bytes
// that never reached their file. A gone writer's backup is never removed here: it may
// hold the only whole copy of a file that writer left half-written.
void RemoveAbandonedTemporaryFiles(const std::string& folder) {
    VisitWriterFiles(folder,
                     [](int dirFd, const char* entry, const WriterFileName& name, const struct stat& info) {
                         if (name.backup) return;
                         switch (CheckProcessFate(name.writer)) {
                             case ProcessFate::Running:
                                 return;
                             case ProcessFate::Gone:
                                 break;
                             case ProcessFate::Unknown:
                                 if (std::time(nullptr) - info.st_mtime <= kForeignWriterFileAgeSeconds)
                                     return;
                                 break;
                         }
                         unlinkat(dirFd, entry, 0);
                     });
}

mode_t CurrentUmask() {
    const mode_t mask = umask(0);
    umask(mask);
    return mask;
}

enum class Replaced { Done, Failed, NotPossible };

// The atomic way: a temporary file beside the target, renamed over it. NotPossible
// when no temporary file can be made there or it cannot carry the old file's group and
// mode; the target is then untouched.
Replaced WriteByReplacing(const std::string& target, const std::string& folder, const struct stat* old,
                          const PieceSource& pieces, std::string* reason) {
    std::string temporary;
    const int fd = CreateWriterFile(folder, WriterFileName{}, temporary);
    if (fd < 0) {
        SetReason(reason, errno);
        return Replaced::NotPossible;
    }
    const mode_t mode = old ? (old->st_mode & kPermissionBits) : (kNewFileMode & ~CurrentUmask());
    bool carries = true;
    struct stat made {};
    if (old && fstat(fd, &made) == 0 && made.st_gid != old->st_gid)
        carries = fchown(fd, static_cast<uid_t>(-1), old->st_gid) == 0;
    // The system may drop a set-group bit it does not allow; then the file keeps its own.
    carries =
        carries && fchmod(fd, mode) == 0 && fstat(fd, &made) == 0 && (made.st_mode & kPermissionBits) == mode;
    if (!carries) {
        SetReason(reason, EPERM);
        close(fd);
        unlink(temporary.c_str());
        return Replaced::NotPossible;
    }
    std::size_t written = 0;
    bool ok = WriteAll(fd, pieces, written) && fsync(fd) == 0;
    int error = errno;
    if (close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok && rename(temporary.c_str(), target.c_str()) != 0) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        unlink(temporary.c_str());
        SetReason(reason, error);
        return Replaced::Failed;
    }
    SyncFolder(folder);
    return Replaced::Done;
}

// Copies the file's bytes to the descriptor from its start, cutting what follows.
bool CopyFileTo(const std::string& from, int to) {
    if (lseek(to, 0, SEEK_SET) != 0) return false;
    std::uint64_t copied = 0;
    bool written = true;
    const bool read =
        ReadFileInPieces(from, std::numeric_limits<std::uint64_t>::max(), [&](std::string_view piece) {
            written = WriteAll(to, reinterpret_cast<const std::uint8_t*>(piece.data()), piece.size());
            copied += piece.size();
            return written;
        });
    return read && written && ftruncate(to, static_cast<off_t>(copied)) == 0 && fsync(to) == 0;
}

// A synced copy of the target beside it, else in the private runtime folder; its path,
// or "" (with the reason) when no copy could be made.
std::string MakeBackup(const std::string& target, const std::string& folder, const struct stat& info,
                       std::string* reason) {
    WriterFileName name;
    name.backup = true;
    name.device = static_cast<std::uint64_t>(info.st_dev);
    name.inode = static_cast<std::uint64_t>(info.st_ino);
    int error = EACCES;
    for (const bool beside : {true, false}) {
        const std::string place = beside ? folder : PrivateRuntimeFolder();
        if (place.empty()) continue;
        std::string backup;
        const int fd = CreateWriterFile(place, name, backup);
        if (fd < 0) {
            error = errno;
            continue;
        }
        const bool copied = CopyFileTo(target, fd);
        error = errno;
        if (close(fd) == 0 && copied) return backup;
        unlink(backup.c_str());
    }
    SetReason(reason, error);
    return {};
}

// Writes the target where it is, behind a backup of its old bytes, which are put back
// when the write fails.
bool WriteInPlace(const std::string& target, const struct stat& old, const PieceSource& pieces,
                  std::string* reason) {
    const int fd = open(target.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        SetReason(reason, errno);
        return false;
    }
    struct stat now {};
    if (fstat(fd, &now) != 0 || !S_ISREG(now.st_mode)) {
        SetReason(reason, EINVAL);
        close(fd);
        return false;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    const std::string backup = MakeBackup(target, FolderOf(target), old, reason);
    if (backup.empty()) {
        close(fd);
        return false;
    }
    std::size_t written = 0;
    bool ok =
        WriteAll(fd, pieces, written) && ftruncate(fd, static_cast<off_t>(written)) == 0 && fsync(fd) == 0;
    int error = errno;
    // Without the old bytes back the backup stays: it is the only copy left of them.
    const bool keepBackup = !ok && !CopyFileTo(backup, fd);
    if (close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (!keepBackup) unlink(backup.c_str());
    if (!ok) SetReason(reason, error);
    return ok;
}

bool ParseNumber(std::string_view text, int base, std::uint64_t& value) {
    if (text.empty()) return false;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value, base);
    return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

std::string ToHex(std::uint64_t value) {
    char buffer[2 * sizeof value + 1];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, kHexBase);
    return std::string(buffer, result.ptr);
}

// When the process started after the system start; nothing when the system does not
// say (it has ended, or there is no /proc).
std::optional<std::uint64_t> ReadProcessStartTime(pid_t pid) {
    std::ifstream in(kProcessFolder + std::to_string(pid) + kProcessStatFile, std::ios::binary);
    if (!in) return std::nullopt;
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return ParseProcessStartTime(text);
}

}  // namespace

std::string CurrentBootMarker() {
    static const std::string marker = [] {
        std::ifstream in(kBootIdPath);
        std::string id, hex;
        std::getline(in, id);
        for (char c : id)
            if (std::isxdigit(static_cast<unsigned char>(c)) && hex.size() < kBootMarkerLength) hex += c;
        return hex.empty() ? std::string(kUnknownBoot) : hex;
    }();
    return marker;
}

std::optional<std::uint64_t> ParseProcessStartTime(std::string_view stat) {
    const std::size_t nameEnd = stat.rfind(kProcessNameEnd);
    if (nameEnd == std::string_view::npos) return std::nullopt;
    std::string_view rest = stat.substr(nameEnd + 1);
    std::string_view field;
    for (int index = 0; index < kStartFieldAfterName; ++index) {
        // Each field follows one separator.
        if (rest.empty() || rest.front() != kStatFieldSeparator) return std::nullopt;
        rest.remove_prefix(1);
        const std::size_t end = std::min(rest.find_first_of(kStatFieldEnds), rest.size());
        field = rest.substr(0, end);
        rest.remove_prefix(end);
    }
    std::uint64_t started = 0;
    if (!ParseNumber(field, kDecimalBase, started)) return std::nullopt;
    return started;
}

ProcessMark CurrentProcessMark() {
    const pid_t self = getpid();
    // Read each time: a child forked from this process is a process of its own.
    return {static_cast<long>(self), CurrentBootMarker(), ReadProcessStartTime(self).value_or(0)};
}

ProcessFate CheckProcessFate(const ProcessMark& mark) {
    if (mark.boot != CurrentBootMarker() || mark.pid <= 0 || mark.pid > INT_MAX) return ProcessFate::Unknown;
    const auto pid = static_cast<pid_t>(mark.pid);
    if (kill(pid, 0) != 0 && errno == ESRCH) return ProcessFate::Gone;
    // The number is in use: by the process the mark names only if that one started
    // when the mark says (a mark without its start cannot tell).
    if (mark.started != 0) {
        const std::optional<std::uint64_t> started = ReadProcessStartTime(pid);
        if (started && *started != mark.started) return ProcessFate::Gone;
    }
    return ProcessFate::Running;
}

std::vector<std::string> FindInterruptedSaveBackups(const std::string& path) {
    std::vector<std::string> found;
    const std::string target = ResolveLinkTarget(path);
    struct stat file {};
    if (stat(target.c_str(), &file) != 0 || !S_ISREG(file.st_mode)) return found;
    for (const std::string& folder : {FolderOf(target), PrivateRuntimeFolder()}) {
        if (folder.empty()) continue;
        VisitWriterFiles(folder, [&](int, const char* entry, const WriterFileName& name, const struct stat&) {
            if (name.backup && name.device == static_cast<std::uint64_t>(file.st_dev) &&
                name.inode == static_cast<std::uint64_t>(file.st_ino) &&
                CheckProcessFate(name.writer) != ProcessFate::Running)
                found.push_back(InFolder(folder, entry));
        });
    }
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}

std::string FormatWriterFileName(const WriterFileName& name) {
    std::string text(kWriterFilePrefix);
    text += std::to_string(name.writer.pid);
    text += kFieldSeparator;
    text += ToHex(name.writer.started);
    text += kFieldSeparator;
    text += name.writer.boot;
    text += kFieldSeparator;
    text +=
        name.backup ? ToHex(name.device) + kInodeSeparator + ToHex(name.inode) : std::string(kTemporaryKind);
    text += kFieldSeparator;
    text += name.random;
    return text;
}

std::optional<WriterFileName> ParseWriterFileName(std::string_view text) {
    if (text.substr(0, kWriterFilePrefix.size()) != kWriterFilePrefix) return std::nullopt;
    text.remove_prefix(kWriterFilePrefix.size());
    std::vector<std::string_view> fields;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find(kFieldSeparator, start);
        fields.push_back(
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    if (fields.size() != kWriterNameFields && fields.size() != kOlderWriterNameFields) return std::nullopt;
    if (std::any_of(fields.begin(), fields.end(), [](std::string_view field) { return field.empty(); }))
        return std::nullopt;
    WriterFileName name;
    std::uint64_t pid = 0;
    // Only a real process number: 0 and negative numbers address groups of processes.
    if (!ParseNumber(fields[0], kDecimalBase, pid) || pid == 0 || pid > static_cast<std::uint64_t>(INT_MAX))
        return std::nullopt;
    name.writer.pid = static_cast<long>(pid);
    std::size_t next = 1;
    if (fields.size() == kWriterNameFields && !ParseNumber(fields[next++], kHexBase, name.writer.started))
        return std::nullopt;
    name.writer.boot = std::string(fields[next++]);
    const std::string_view kind = fields[next++];
    if (kind != kTemporaryKind) {
        const std::size_t split = kind.find(kInodeSeparator);
        if (split == std::string_view::npos || !ParseNumber(kind.substr(0, split), kHexBase, name.device) ||
            !ParseNumber(kind.substr(split + 1), kHexBase, name.inode))
            return std::nullopt;
        name.backup = true;
    }
    name.random = std::string(fields[next]);
    return name;
}

bool WriteFileAtomically(const std::string& path, std::span<const std::string_view> pieces,
                         std::string* reason) {
    std::size_t next = 0;
    return WriteFileAtomically(
        path,
        [&](std::string_view& piece) {
            if (next >= pieces.size()) return PieceStatus::Done;
            piece = pieces[next++];
            return PieceStatus::Piece;
        },
        reason);
}

bool WriteFileAtomically(const std::string& path, const PieceSource& pieces, std::string* reason) {
    if (path.empty()) {
        SetReason(reason, ENOENT);
        return false;
    }
    const std::string target = ResolveLinkTarget(path);
    const std::string folder = FolderOf(target);
    struct stat old {};
    const bool exists = stat(target.c_str(), &old) == 0;
    const bool regular = exists && S_ISREG(old.st_mode);
    // Replacing a file with other names or another owner would cut the links or make
    // the file this user's; such a file is written where it is.
    bool inPlace = regular && (old.st_nlink > 1 || old.st_uid != geteuid());
    bool written = false;
    if (!inPlace) {
        switch (WriteByReplacing(target, folder, exists ? &old : nullptr, pieces, reason)) {
            case Replaced::Done:
                written = true;
                break;
            case Replaced::Failed:
                break;
            // A folder this user may not write can still hold a file they may.
            case Replaced::NotPossible:
                inPlace = regular;
                break;
        }
    }
    if (inPlace) written = WriteInPlace(target, old, pieces, reason);
    if (written) RemoveAbandonedTemporaryFiles(folder);
    return written;
}

bool WriteFileAtomically(const std::string& path, const void* data, std::size_t size, std::string* reason) {
    const std::string_view whole(static_cast<const char*>(data), size);
    return WriteFileAtomically(path, std::span<const std::string_view>(&whole, 1), reason);
}

bool WriteFileAtomically(const std::string& path, const std::string& text, std::string* reason) {
    return WriteFileAtomically(path, text.data(), text.size(), reason);
}

}  // namespace tk
