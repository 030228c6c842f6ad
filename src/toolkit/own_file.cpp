// POSIX forms of the own files (toolkit/own_file.h).
#include "toolkit/own_file.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/eventfd.h>
#include <sys/inotify.h>
#endif

#include <cerrno>
#include <ctime>

namespace tk {
namespace {

// Owner read and write only; CreateOwnFile asks for it at open and then sets it with fchmod,
// because the umask may have removed bits.
constexpr mode_t kOwnerOnlyMode = 0600;
// Any permission bit of group or others; a file with one set is Refused, e.g. mode 0640 because of
// the group read bit.
constexpr mode_t kGroupAndOthers = 077;
// Folders are checked only for write bits of group and others, so a folder that others may read or
// enter still counts as closed.
constexpr mode_t kOthersWrite = S_IWGRP | S_IWOTH;
constexpr std::int64_t kNanosecondsPerSecond = 1000000000;
constexpr std::size_t kReadChunkBytes = 4096;

// Joins seconds and nanoseconds into one count: 3 s and 250 ns give 3000000250.
std::int64_t ModifiedNs(const struct stat& info) {
    return static_cast<std::int64_t>(info.st_mtim.tv_sec) * kNanosecondsPerSecond + info.st_mtim.tv_nsec;
}

// All three must hold: a regular file, which rules out a link seen by lstat, owned by the real
// user id, and with no group or other bits.
bool IsUsable(const struct stat& info) {
    return S_ISREG(info.st_mode) && info.st_uid == getuid() && (info.st_mode & kGroupAndOthers) == 0;
}

// On this platform a handle is the descriptor widened to intptr_t, so narrowing it back is exact.
int Descriptor(OwnFileHandle file) {
    return static_cast<int>(file);
}

// Size, time and identity are filled in even when the status is Refused.
OwnFileFacts FactsOf(const struct stat& info) {
    OwnFileFacts facts;
    facts.status = IsUsable(info) ? OwnFileStatus::Usable : OwnFileStatus::Refused;
    facts.size = static_cast<std::int64_t>(info.st_size);
    facts.modifiedNs = ModifiedNs(info);
    facts.device = static_cast<std::uint64_t>(info.st_dev);
    facts.inode = static_cast<std::uint64_t>(info.st_ino);
    return facts;
}

// lstat of a path with a trailing separator would follow a link to a folder.
std::string WithoutTrailingSeparators(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

}  // namespace

OwnFileFacts InspectOwnFile(const std::string& path) {
    OwnFileFacts facts;
    struct stat info {};
    // lstat describes a link itself, which is not a regular file and is therefore Refused.
    if (path.empty() || lstat(path.c_str(), &info) != 0) {
        // Only a name that is not there counts as missing; one we may not look at is refused.
        if (path.empty() || errno != ENOENT) facts.status = OwnFileStatus::Refused;
        return facts;
    }
    return FactsOf(info);
}

OwnFileFacts InspectOpenOwnFile(OwnFileHandle file) {
    struct stat info {};
    // Brace initialisation sets only the status; size, time and identity stay zero.
    if (file == kNoOwnFile || fstat(Descriptor(file), &info) != 0) return {OwnFileStatus::Refused};
    return FactsOf(info);
}

// Missing facts all carry device and inode zero and would match each other, so either one being
// Missing gives false.
bool IsSameOwnFile(const OwnFileFacts& a, const OwnFileFacts& b) {
    return a.status != OwnFileStatus::Missing && b.status != OwnFileStatus::Missing && a.device == b.device &&
           a.inode == b.inode;
}

bool IsClosedOwnFolder(const std::string& folder) {
    struct stat info {};
    return !folder.empty() && lstat(WithoutTrailingSeparators(folder).c_str(), &info) == 0 &&
           S_ISDIR(info.st_mode) && info.st_uid == getuid() && (info.st_mode & kOthersWrite) == 0;
}

OwnFileHandle CreateOwnFile(const std::string& path) {
    if (path.empty()) return kNoOwnFile;
    // O_EXCL with O_CREAT fails when the name exists in any form, a dangling link included;
    // O_CLOEXEC keeps the descriptor out of child processes.
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kOwnerOnlyMode);
    if (fd < 0) return kNoOwnFile;
    // The umask may have taken bits away, never added any; make the mode exact.
    if (fchmod(fd, kOwnerOnlyMode) != 0) {
        close(fd);
        // The name was just created by this call, so removing it leaves no half-made file behind.
        unlink(path.c_str());
        return kNoOwnFile;
    }
    return fd;
}

OwnFileHandle OpenOwnFile(const std::string& path) {
    if (path.empty()) return kNoOwnFile;
    // O_NONBLOCK: a planted pipe must not hold us in open(); it is refused below.
    const int fd = open(path.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return kNoOwnFile;
    struct stat info {};
    // The checks run on the descriptor, so the file checked is the file that will be used.
    if (fstat(fd, &info) != 0 || !IsUsable(info)) {
        close(fd);
        return kNoOwnFile;
    }
    const int flags = fcntl(fd, F_GETFL);
    // Blocking is restored for later reads and writes; if F_GETFL fails the descriptor stays
    // non-blocking.
    if (flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

void CloseOwnFile(OwnFileHandle file) {
    if (file != kNoOwnFile) close(Descriptor(file));
}

bool LockOwnFile(OwnFileHandle file) {
    if (file == kNoOwnFile) return false;
    int rc = 0;
    // A signal that interrupts the wait restarts it instead of reporting failure.
    while ((rc = flock(Descriptor(file), LOCK_EX)) != 0 && errno == EINTR) {
    }
    return rc == 0;
}

void UnlockOwnFile(OwnFileHandle file) {
    if (file != kNoOwnFile) flock(Descriptor(file), LOCK_UN);
}

std::optional<std::string> ReadOwnFile(OwnFileHandle file, std::size_t maxBytes) {
    if (file == kNoOwnFile) return std::nullopt;
    std::string bytes;
    char chunk[kReadChunkBytes];
    for (;;) {
        // pread at the running total reads from the start whatever the descriptor's offset is, and
        // leaves that offset unchanged.
        const ssize_t got = pread(Descriptor(file), chunk, sizeof chunk, static_cast<off_t>(bytes.size()));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return std::nullopt;
        if (got == 0) return bytes;
        // Checked before appending: with maxBytes 4096, a 4096-byte file is returned, while a
        // 4097-byte file fails on the second chunk of 1 byte.
        if (bytes.size() + static_cast<std::size_t>(got) > maxBytes) return std::nullopt;
        bytes.append(chunk, static_cast<std::size_t>(got));
    }
}

bool ReplaceOwnFileContent(OwnFileHandle file, const std::string& bytes) {
    // Truncating first keeps a shorter new content free of the old tail; if a later write fails,
    // the file holds only what was written before it.
    if (file == kNoOwnFile || ftruncate(Descriptor(file), 0) != 0) return false;
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t put = pwrite(Descriptor(file), bytes.data() + written, bytes.size() - written,
                                   static_cast<off_t>(written));
        if (put < 0 && errno == EINTR) continue;
        // A zero-byte write counts as failure, so the loop cannot spin without progress.
        if (put <= 0) return false;
        written += static_cast<std::size_t>(put);
    }
    return true;
}

bool TouchOwnFile(OwnFileHandle file) {
    // Both times "now" (a null array).
    return file != kNoOwnFile && futimens(Descriptor(file), nullptr) == 0;
}

bool RemoveOwnFileName(const std::string& path) {
    return !path.empty() && unlink(path.c_str()) == 0;
}

std::int64_t WallClockNs() {
    struct timespec now {};
    // CLOCK_REALTIME is the clock st_mtim is kept in, so the result compares directly with
    // modifiedNs.
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<std::int64_t>(now.tv_sec) * kNanosecondsPerSecond + now.tv_nsec;
}

#ifdef __linux__

namespace {

constexpr int kWatchFdBits = 32;
// The wake descriptor takes the upper 32 bits and the inotify descriptor the lower 32: notify 5
// and wake 6 pack to (6 << 32) | 5.
constexpr std::uint64_t kWatchFdMask = 0xFFFFFFFFu;
constexpr std::size_t kNotifyBufferBytes = 4096;

// A watch is two descriptors in one number: the file's inotify queue and an event
// counter that wakes the waiting thread.
struct WatchDescriptors {
    int notify = -1;
    int wake = -1;
};

// Both descriptors are non-negative by the time this is called, so the packed value never equals
// kNoOwnFileWatch.
OwnFileWatch PackWatch(WatchDescriptors d) {
    return static_cast<OwnFileWatch>((static_cast<std::uint64_t>(d.wake) << kWatchFdBits) |
                                     static_cast<std::uint64_t>(d.notify));
}

WatchDescriptors UnpackWatch(OwnFileWatch watch) {
    const auto bits = static_cast<std::uint64_t>(watch);
    return {static_cast<int>(bits & kWatchFdMask), static_cast<int>(bits >> kWatchFdBits)};
}

// Empties a non-blocking descriptor; true when anything was there.
bool DrainDescriptor(int fd) {
    char buffer[kNotifyBufferBytes];
    bool any = false;
    for (;;) {
        // Reads until read returns 0 or fails with anything but EINTR, EAGAIN on an emptied
        // non-blocking descriptor; a single read of an eventfd resets its counter.
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got > 0) {
            any = true;
            continue;
        }
        if (got < 0 && errno == EINTR) continue;
        return any;
    }
}

}  // namespace

OwnFileWatch WatchOwnFileWrites(const std::string& path) {
    if (path.empty()) return kNoOwnFileWatch;
    WatchDescriptors d;
    d.notify = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    d.wake = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    const bool watched =
        d.notify >= 0 && d.wake >= 0 &&
        inotify_add_watch(d.notify, path.c_str(), IN_MODIFY | IN_CLOSE_WRITE | IN_DONT_FOLLOW) >= 0;
    if (watched) return PackWatch(d);
    // Whichever descriptor did open is closed when the other part failed.
    if (d.notify >= 0) close(d.notify);
    if (d.wake >= 0) close(d.wake);
    return kNoOwnFileWatch;
}

OwnFileWaitEnd WaitForOwnFileWrite(OwnFileWatch watch, int timeoutMs) {
    if (watch == kNoOwnFileWatch) return OwnFileWaitEnd::Failed;
    const WatchDescriptors d = UnpackWatch(watch);
    pollfd fds[] = {{d.notify, POLLIN, 0}, {d.wake, POLLIN, 0}};
    int ready = 0;
    // An interrupted poll is restarted with the full timeout again.
    while ((ready = poll(fds, 2, timeoutMs)) < 0 && errno == EINTR) {
    }
    if (ready < 0) return OwnFileWaitEnd::Failed;
    if (ready == 0) return OwnFileWaitEnd::TimedOut;
    // A wake-up wins: the waiting thread is asked to stop.
    if (fds[1].revents != 0 && DrainDescriptor(d.wake)) return OwnFileWaitEnd::Woken;
    if (fds[0].revents & (POLLERR | POLLNVAL)) return OwnFileWaitEnd::Failed;
    // All queued events are read at once, so several writes since the last wait end just one wait;
    // readiness with nothing to read counts as a timeout.
    return DrainDescriptor(d.notify) ? OwnFileWaitEnd::Written : OwnFileWaitEnd::TimedOut;
}

void WakeOwnFileWatch(OwnFileWatch watch) {
    if (watch == kNoOwnFileWatch) return;
    // eventfd takes 8-byte writes; the counter stays readable until a wait drains it, which is how
    // a wake with nobody waiting ends the next wait.
    const std::uint64_t one = 1;
    ssize_t put = 0;
    while ((put = write(UnpackWatch(watch).wake, &one, sizeof one)) < 0 && errno == EINTR) {
    }
}

void StopOwnFileWatch(OwnFileWatch watch) {
    if (watch == kNoOwnFileWatch) return;
    const WatchDescriptors d = UnpackWatch(watch);
    close(d.notify);
    close(d.wake);
}

#else

// No watch without inotify: the hand-over is polled.
OwnFileWatch WatchOwnFileWrites(const std::string&) {
    // Every watch here is kNoOwnFileWatch, so the functions below only ever see that value.
    return kNoOwnFileWatch;
}

OwnFileWaitEnd WaitForOwnFileWrite(OwnFileWatch, int) {
    return OwnFileWaitEnd::Failed;
}

void WakeOwnFileWatch(OwnFileWatch) {}

void StopOwnFileWatch(OwnFileWatch) {}

#endif

}  // namespace tk
