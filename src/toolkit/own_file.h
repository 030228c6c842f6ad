// Small files that only the running user may touch, kept where other processes of the
// same user find them (the single-instance hand-over). They are made exclusively, never
// through a link, and checked for owner, kind and mode before any byte is read or
// written; all further work goes through the open handle, so swapping the name for a
// link or another file in between changes nothing. POSIX forms in own_file.cpp, the
// Win32 forms in platform/windows/own_file_win32.cpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace tk {

using OwnFileHandle = std::intptr_t;
inline constexpr OwnFileHandle kNoOwnFile = -1;

enum class OwnFileStatus {
    Missing,  // nothing has that name
    Usable,   // a regular file of the running user's that nobody else may read or write
    Refused,  // anything else: a link, a folder, another owner, a file open to others
};

struct OwnFileFacts {
    OwnFileStatus status = OwnFileStatus::Missing;
    std::int64_t size = 0;
    std::int64_t modifiedNs = 0;  // wall-clock nanoseconds since 1970
    // Which file it is, whatever name reaches it.
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
};

// Looks at the name itself; a link is reported, not followed.
OwnFileFacts InspectOwnFile(const std::string& path);
// The same facts of an open file.
OwnFileFacts InspectOpenOwnFile(OwnFileHandle file);
// Both name the same file.
bool IsSameOwnFile(const OwnFileFacts& a, const OwnFileFacts& b);

// A folder of the running user's (not a link) that nobody else may write, so no one
// else can put a name into it.
bool IsClosedOwnFolder(const std::string& folder);

// Makes a new empty file open to the running user only; kNoOwnFile when anything
// already has the name (a link included) or it cannot be made.
OwnFileHandle CreateOwnFile(const std::string& path);
// Opens an existing file for reading and writing without following a link; kNoOwnFile
// unless what was opened is a Usable file.
OwnFileHandle OpenOwnFile(const std::string& path);
void CloseOwnFile(OwnFileHandle file);

// An exclusive lock between processes that use the same file; waits for it.
bool LockOwnFile(OwnFileHandle file);
void UnlockOwnFile(OwnFileHandle file);

// The whole content from the start; nothing when it cannot be read or passes maxBytes.
std::optional<std::string> ReadOwnFile(OwnFileHandle file, std::size_t maxBytes);
// Cuts the file to nothing, then writes the bytes from its start.
bool ReplaceOwnFileContent(OwnFileHandle file, const std::string& bytes);
// Sets the modification time to now.
bool TouchOwnFile(OwnFileHandle file);

// Removes the name (a link itself, never what it points to).
bool RemoveOwnFileName(const std::string& path);

// Wall-clock nanoseconds since 1970, the clock file times are kept in.
std::int64_t WallClockNs();

// --- Waiting for writes instead of polling ---

// A watch of one file's content that a thread sleeps on until the file is written.
using OwnFileWatch = std::intptr_t;
inline constexpr OwnFileWatch kNoOwnFileWatch = -1;

enum class OwnFileWaitEnd {
    Written,   // some process (this one too) wrote the file or closed it after writing
    Woken,     // WakeOwnFileWatch
    TimedOut,  // the time passed first
    Failed,    // the watch cannot be waited on
};

// Starts watching the content of the file at `path`; a new modification time alone is
// no write. kNoOwnFileWatch where the system cannot tell: the caller polls instead.
OwnFileWatch WatchOwnFileWrites(const std::string& path);
// Sleeps until the file is written (writes since the last wait count at once), the
// watch is woken, or `timeoutMs` passed.
OwnFileWaitEnd WaitForOwnFileWrite(OwnFileWatch watch, int timeoutMs);
// Ends the wait of the thread sleeping on the watch, or the next wait when none
// sleeps now. Safe from any thread.
void WakeOwnFileWatch(OwnFileWatch watch);
// Ends the watch; no thread may be waiting on it.
void StopOwnFileWatch(OwnFileWatch watch);

}  // namespace tk
