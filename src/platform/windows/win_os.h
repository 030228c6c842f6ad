// The small slice of the Win32 API the Windows procedures use, in plain values. Only
// win_os.cpp includes <windows.h>; the logic above it stays readable and portable.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace winos {

using Handle = void*;  // an OS handle; nullptr is none

struct PipeEnds {
    Handle read = nullptr;
    Handle write = nullptr;
};

// An anonymous pipe whose `childEnd` side (read for standard input, write for the
// output streams) is inheritable and whose other side is not.
enum class ChildEnd { Read, Write };
bool CreateChildPipe(PipeEnds& ends, ChildEnd childEnd);
// The null device opened for reading, inheritable: standard input at its end.
Handle OpenNullInput();
// The null device opened for writing, inheritable: output nobody reads.
Handle OpenNullOutput();
void CloseOsHandle(Handle& handle);

struct StartRequest {
    // The program file by its absolute path; empty: the first word of the command line,
    // looked up by the system's search rules.
    std::string application;
    std::string commandLine;               // UTF-8, already quoted
    std::string workingFolder;             // empty: ours
    std::vector<std::string> environment;  // "NAME=value" entries, complete
    Handle input = nullptr;
    Handle output = nullptr;
    Handle error = nullptr;
    bool detached = false;  // no pipes, no console, outlives us
};
// Starts the process hidden in a new process group; only the three standard handles
// are inherited. False when it could not be created.
bool StartProcess(const StartRequest& request, Handle& process, std::uint32_t& processId);

// Bytes read (0 at the end of the pipe, on failure or when the read was cancelled).
std::size_t ReadPipe(Handle pipe, char* buffer, std::size_t size);
bool WritePipe(Handle pipe, const char* data, std::size_t size);

// True while the process runs; else its exit code is stored.
bool IsProcessRunning(Handle process, int& exitCode);
bool WaitProcess(Handle process, int limitMs);
void TerminateProcessHandle(Handle process);
void TerminateProcessById(std::uint32_t processId, int limitMs);
// Process id -> parent process id of every process; empty when no snapshot could be made.
std::map<std::uint32_t, std::uint32_t> SnapshotProcessParents();

std::vector<std::string> CurrentEnvironment();

using ThreadBody = void (*)(void* argument);
Handle StartThread(ThreadBody body, void* argument);
// Cancels a blocking pipe read of that thread.
void CancelThreadRead(Handle thread);
bool WaitThread(Handle thread, int limitMs);
void SleepMs(int ms);

// A lock for the few shared tables; created once, never freed.
Handle CreateLock();
void EnterLock(Handle lock);
void LeaveLock(Handle lock);

// --- Files ---

// What a path reaches; times are nanoseconds since 1970.
struct FileFacts {
    bool folder = false;
    bool disk = false;  // a file or folder on a disk (not a device, pipe or console)
    bool link = false;  // a reparse point: a symbolic link or a junction
    bool readOnlyAttribute = false;
    std::uint64_t size = 0;
    std::int64_t modifiedNs = 0;
    std::uint64_t volume = 0;  // with fileIndex: which file this is, whatever its name
    std::uint64_t fileIndex = 0;
};
// False when nothing can be opened there. With followLinks false the facts are a
// link's own, not its target's.
bool ReadFileFacts(const std::string& path, bool followLinks, FileFacts& facts);

// User: the running user (or the owner its new files get); Administrator: the system,
// the administrators or the installer service.
enum class FileOwner { Unknown, User, Administrator, Other };
struct FileSecurity {
    FileOwner owner = FileOwner::Unknown;
    // Accounts other than the running user and the administrators are allowed to write
    // the file or change who may.
    bool othersMayWrite = false;
    // Accounts other than the running user and the administrators are allowed in at all.
    bool othersMayEnter = false;
};
bool ReadFileSecurity(const std::string& path, FileSecurity& security);

// Whether Windows would start the file as a program.
bool IsProgramImage(const std::string& path);

enum class FolderCreated { Made, AlreadyThere, Failed };
// A new folder that admits the running user only and does not inherit its parent's
// access list.
FolderCreated CreateUserOnlyFolder(const std::string& path);
// Replaces the path's access list with one that admits the running user only.
bool RestrictToUser(const std::string& path);

// Bytes from the system's random generator, fit for names others must not guess.
bool FillRandomBytes(void* bytes, std::size_t size);

// The system folder (where cmd.exe lives), without a trailing separator; "" on failure.
std::string SystemFolder();

enum class NewFileResult { Created, Exists, Failed };
// A new file with the bytes that admits the running user only, never an existing file
// or link opened instead. A failed write removes it again.
NewFileResult CreateNewFile(const std::string& path, const void* data, std::size_t size);

enum class RenameResult { Renamed, Exists, Failed };
// Gives a file or folder another name in the same volume; what already has that name is
// never replaced (the result is then Exists).
RenameResult RenameWithoutReplacing(const std::string& from, const std::string& to);

// --- Files of the user's own that other processes of the user open too ---

// A new empty file open for reading and writing (shared with the user's other processes)
// whose access list admits the running user only; nullptr when anything has the name
// already (a link included) or it cannot be made.
Handle CreateUserOnlyFile(const std::string& path);
// An existing file opened for reading and writing; a link is opened itself, never what
// it points to. nullptr when nothing can be opened there.
Handle OpenFileNoFollow(const std::string& path);
// True only when the name is certainly not there (not when it cannot be looked at).
bool IsNameMissing(const std::string& path);
bool ReadOpenFileFacts(Handle file, FileFacts& facts);
bool ReadOpenFileSecurity(Handle file, FileSecurity& security);
// An exclusive lock on the whole file between processes; waits for it.
bool LockWholeFile(Handle file);
void UnlockWholeFile(Handle file);
// Reads up to `size` bytes at the offset into `got` (0 at the end); false on failure.
bool ReadFileAt(Handle file, std::uint64_t offset, char* buffer, std::size_t size, std::size_t& got);
bool WriteFileAt(Handle file, std::uint64_t offset, const char* data, std::size_t size);
// Cuts the file to length 0.
bool EmptyOpenFile(Handle file);
// Sets the file's modification time to now.
bool TouchOpenFile(Handle file);
// Removes the name (a link itself, never what it points to).
bool DeleteFileName(const std::string& path);
// Nanoseconds since 1970 by the wall clock, the clock file times are kept in.
std::int64_t WallClockNs();

}  // namespace winos
