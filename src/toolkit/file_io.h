// Whole-file reading, the one checked file writer every subsystem saves through, and the
// user's private folder for runtime files. No GUI here: the packer that runs at build
// time uses it too.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tk {

using ByteBuffer = std::vector<std::uint8_t>;

// Files larger than this are refused instead of being read into memory.
inline constexpr std::uint64_t kMaxWholeFileBytes = std::uint64_t{1} << 30;

// Every read below opens without blocking (a pipe or a device named like a file must
// not hang the program), takes only regular files and refuses one larger than the
// limit before reading. Where a `reason` is given, a failure puts the system's words
// for it there ("Permission denied", "Is a directory", "File too large"...).

// The whole file, or nothing when it cannot be opened or read (or exceeds the cap).
std::optional<ByteBuffer> ReadWholeFile(const std::string& path, std::uint64_t maxBytes = kMaxWholeFileBytes,
                                        std::string* reason = nullptr);
// Hands the file to `consume` piece by piece until it returns false or the file ends:
// a reader that needs only the start of a file reads no more. False when the file
// could not be opened or read.
bool ReadFileInPieces(const std::string& path, std::uint64_t maxBytes,
                      const std::function<bool(std::string_view piece)>& consume,
                      std::string* reason = nullptr);
// The file opened for reading in binary mode, or null.
std::FILE* OpenRegularFile(const std::string& path, std::uint64_t maxBytes = kMaxWholeFileBytes,
                           std::string* reason = nullptr);

// The system's words for an error number.
std::string DescribeFileError(int error);

// Writes the bytes to a file; false (with the reason) when that failed, and then the
// original is as it was. A symbolic link is followed so its target is written.
// A file this user owns, with one name, in a folder the user may write, is replaced
// atomically: the bytes go to a temporary file beside it, which is synced and renamed
// over it with the file's mode and group. Any other file (several names, another
// owner, a folder the user may not write) is written in place, so it keeps its owner,
// its links and its inode: the original is first copied to a backup (beside it, else
// in the private runtime folder), and the backup goes once the new bytes are synced.
// The writer's temporary and backup files carry the writer's process in their short
// names; the temporary files of writers that are gone are removed beside a file when it
// is next saved. A gone writer's backup is never removed: the writer may have died
// part-way through the file (see FindInterruptedSaveBackups).
bool WriteFileAtomically(const std::string& path, const void* data, std::size_t size,
                         std::string* reason = nullptr);
bool WriteFileAtomically(const std::string& path, const std::string& text, std::string* reason = nullptr);
// The same with the bytes in pieces, written one after another (a large page made in
// slices is never copied into one buffer).
bool WriteFileAtomically(const std::string& path, std::span<const std::string_view> pieces,
                         std::string* reason = nullptr);
// The same with the bytes made while they are written (a large page is never held
// whole): `next` hands out one piece after another, each valid until it is called
// again, and then says they are done; when it says making them failed, so does the
// write, and the original stays as it was.
enum class PieceStatus { Piece, Done, Failed };
using PieceSource = std::function<PieceStatus(std::string_view& piece)>;
bool WriteFileAtomically(const std::string& path, const PieceSource& next, std::string* reason = nullptr);

// A process as the files it leaves name it: its id, the system start it runs in, and
// when it started after that (clock ticks; 0 where a file does not say), which tells it
// from a later process that was given the same id.
struct ProcessMark {
    long pid = 0;
    std::string boot;
    std::uint64_t started = 0;
    bool operator==(const ProcessMark&) const = default;
};
ProcessMark CurrentProcessMark();
enum class ProcessFate {
    Running,  // that process runs (for a mark without its start: a process has that id)
    Gone,     // none has that id in this system start, or one that started later has it
    Unknown,  // it ran in another system start, or on another machine that shares the folder
};
ProcessFate CheckProcessFate(const ProcessMark& mark);
// The start of a process (field 22) from the text of its /proc/<pid>/stat; nothing when
// the text is not such a line.
std::optional<std::uint64_t> ParseProcessStartTime(std::string_view stat);

// The name parts of the writer's own temporary and backup files:
// ".~vostrel-<pid>-<started>-<boot>-<kind>-<random>", where pid, started and boot mark
// the writer's process (started in hexadecimal; older versions wrote no started), kind
// is "tmp" for a temporary file or "<device>_<inode>" (hexadecimal) of the file a backup
// holds the old bytes of.
inline constexpr std::string_view kWriterFilePrefix = ".~vostrel-";
struct WriterFileName {
    ProcessMark writer;
    bool backup = false;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::string random;
};
std::string FormatWriterFileName(const WriterFileName& name);
std::optional<WriterFileName> ParseWriterFileName(std::string_view name);
// The marker of this system start (the same for every process until the next boot).
std::string CurrentBootMarker();

// The backups of the file's old bytes left by writers that no longer run (killed or
// crashed while they wrote it in place, or in another system start), so the file may be
// half written: their paths, beside the file and in the private runtime folder, sorted.
// The backup of a writer that is still saving the file is not among them.
std::vector<std::string> FindInterruptedSaveBackups(const std::string& path);

// Makes the folder when it is missing and checks it: a real folder (not a link) owned
// by this user that no one else may write; group and others lose any access they had.
// False (with the reason) when it is none of that.
bool EnsurePrivateFolder(const std::string& folder, std::string* reason = nullptr);
// The user's own folder for the program's runtime files, made when missing:
// "$XDG_RUNTIME_DIR/<program file name>" when that variable names this user's private
// folder, else "<temporary folder>/<program file name>-<user id>". Ends with "/";
// "" when no such folder can be had.
std::string PrivateRuntimeFolder();

}  // namespace tk
