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
void CloseOsHandle(Handle& handle);

struct StartRequest {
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

}  // namespace winos
