// What the operating system says about files and folders, in plain values: a file's
// stamp, whether we may run it and whether it is safe to, and folders that only the
// running user can reach. The POSIX forms are in file_system.cpp, the Win32 forms in
// platform/windows/file_system_win32.cpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace tk {

// The state of a path on disk, links followed. An outside change to a file shows in
// the modification time (to the nanosecond) or the size; device and inode tell which
// file it is, whatever name or link it is reached by.
struct FileStamp {
    bool exists = false;
    bool folder = false;
    bool regular = false;   // a plain file (not a folder, pipe or device)
    bool readOnly = false;  // a file nobody may write, or we may not
    std::int64_t modifiedNs = 0;
    std::int64_t size = -1;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    bool operator==(const FileStamp&) const = default;
};

// Nothing exists for an empty path or one that cannot be looked at.
FileStamp ReadFileStamp(const std::string& path);
// Whole seconds of the stamp's modification time, rounded down as the system keeps them.
std::int64_t ModifiedSeconds(const FileStamp& stamp);

// A regular file the running user may execute (links followed).
bool IsRunnableFile(const std::string& path);
// A runnable file the system starts as a program of its own: an executable image (an
// ELF executable, also a position-independent one; on Windows what the system loads as
// one) or a script that names its interpreter ("#!"). On file systems that mark every
// file executable (vfat, exFAT, NTFS) the execute bit alone says nothing.
bool IsProgramFile(const std::string& path);

// A runnable file that no one else could have put there or changed: owned by the
// running user or the system's administrator and not writable by other users.
bool IsTrustedExecutable(const std::string& path);

// The path itself (not a link) is a folder of the running user's. (Making a private
// folder: EnsurePrivateFolder in file_io.h.)
bool IsOwnFolder(const std::string& folder);

// A new folder named prefix + an unguessable suffix, open only to the running user; its
// path without a trailing separator, or "" when it could not be made.
std::string MakePrivateFolder(const std::string& prefix);

enum class NewFileResult { Created, Exists, Failed };
// A new file holding the bytes, open only to the running user. Whatever is already at
// the path (a file, a folder, a link, even a dangling one) is never opened: the result
// is then Exists. A failed write removes the file again.
NewFileResult CreatePrivateFile(const std::string& path, const void* data, std::size_t size);

enum class RenameResult { Renamed, Exists, Failed };
// Gives a file or folder another name without ever replacing what is at the new name,
// even when that appears between a check and the rename: the result is then Exists and
// both stay as they are. Another entry is anything but the renamed entry itself: a link
// to it, what it links to, another hard link of its file. A new name that differs in
// letter case alone and leads to the entry itself (a file system that ignores case) is
// taken: the entry is renamed to it.
RenameResult RenameWithoutReplacing(const std::string& from, const std::string& to);

// 64 bits from the system's random source, fit for names others must not guess;
// nothing when the system gave none.
std::optional<std::uint64_t> DrawRandomBits();

}  // namespace tk
