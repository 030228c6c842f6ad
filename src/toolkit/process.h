// Child processes, started from an argument vector (never a shell string).
//
// A captured child runs in its own process group with its own environment and working
// folder; standard input comes from /dev/null unless a pipe is asked for. Reader threads
// split standard output and standard error into lines (CR, LF and NUL end a line, empty
// lines are dropped, a line keeps at most kMaxOutputLineBytes bytes) and queue them for
// the caller, who takes them on its own thread in the order they were read. Every
// blocking wait has a time limit and drains both streams, so a child that floods one
// stream or waits on its input cannot freeze the caller. Stopping a child ends its whole
// process group.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tk {

// Starts the program detached (it outlives us) in the working folder. True on success.
bool StartDetachedProcess(const std::string& program, const std::vector<std::string>& args,
                          const std::string& workingFolder);

// The absolute path of an executable program found on PATH, or "". Only absolute PATH
// entries count: an empty or relative one would mean the current folder, where a file of
// the same name may have been planted.
std::string FindProgramOnPath(const std::string& program);

// Hands the file or address to the desktop's opener (xdg-open found on PATH) as its one
// argument, in a session of its own (it outlives us), in the file's folder; the file itself
// is never run. False when there is no opener or it could not start.
bool OpenWithSystem(const std::string& path);
// Told on the GUI thread, from the toolkit's loop, of a path or address nothing opened:
// there was no opener, it could not start, or it gave up (ended with a code other than
// 0: no program for the type, a failed action). nullptr: nobody is told.
using OpenFailedHandler = void (*)(const std::string& target);
void SetOpenFailedHandler(OpenFailedHandler handler);

// ---- Captured child processes ----

// Bytes a line keeps; the rest of a longer line is dropped until the line ends.
inline constexpr std::size_t kMaxOutputLineBytes = 4095;
// Lines and bytes queued per stream before the reader stops reading (and the child
// waits on its pipe) until the caller takes some. Room for well over a second of a
// compiler's fastest output, so that a caller polling a few times a second never holds
// it back, while a flood nobody takes stays bounded.
inline constexpr std::size_t kMaxQueuedLines = 262144;
inline constexpr std::size_t kMaxQueuedBytes = std::size_t{16} << 20;
// How long a stopped child's group gets to end after SIGTERM before SIGKILL follows.
inline constexpr int kStopGraceMs = 300;

enum class OutputStream { Output = 1, Error = 2 };

struct OutputLine {
    OutputStream stream = OutputStream::Output;
    std::string text;  // UTF-8 bytes as the child wrote them, without the line end
};

struct ChildOptions {
    std::string workingFolder;  // empty: the caller's
    // Start from an empty environment instead of the caller's.
    bool clearEnvironment = false;
    // Variables set (or replaced) in the child's environment, in order.
    std::vector<std::pair<std::string, std::string>> environment;
    // Give the child a pipe on standard input (WriteChildInput); else /dev/null.
    bool pipeInput = false;
    // Standard output and error go to /dev/null: nothing is read, no reader runs.
    bool discardOutput = false;
    // Standard error goes into the pipe of standard output, as on a terminal: the lines
    // keep exactly the order the child (and what it started) wrote them, across both
    // streams, and all come as OutputStream::Output. Two separate pipes can only keep
    // the order in which their lines happened to be read.
    bool mergeErrorOutput = false;
    // Each reader thread is counted before it starts and uncounts itself as its last
    // step (called on that thread), so an orderly exit can wait for them. May be null.
    void (*countWorker)() = nullptr;
    void (*uncountWorker)() = nullptr;
};

// A child handle. 0 is no child; numbers are never reused, so a stale handle is
// recognised and ignored.
using ChildProcess = std::int64_t;
inline constexpr ChildProcess kNoChild = 0;

// Starts the child; kNoChild when it could not be started (missing program, not
// executable, no working folder). A program without "/" is looked up in PATH.
ChildProcess StartChildProcess(const std::string& program, const std::vector<std::string>& args,
                               const ChildOptions& options = {});

// Windows: runs a command line of the command interpreter, the cmd.exe of the system
// folder (named by its absolute path, so no cmd.exe on the search path or in the working
// folder is taken), handed over exactly as given. The other systems have no such
// interpreter: kNoChild.
ChildProcess StartCommandInterpreter(const std::string& commandLine, const ChildOptions& options = {});

bool IsChildValid(ChildProcess child);
int GetChildProcessId(ChildProcess child);  // 0 for an invalid handle

// A line is waiting on either stream.
bool IsChildLineReady(ChildProcess child);
// Takes the next line in the order the lines were read across both streams; nothing
// when none waits.
std::optional<OutputLine> TakeChildLine(ChildProcess child);
// Appends up to maxLines waiting lines to `lines`, in the same order as TakeChildLine
// gives them, under one lock; the number taken.
std::size_t TakeChildLines(ChildProcess child, std::size_t maxLines, std::vector<OutputLine>& lines);
// Waits at most timeoutMs for a line or for both streams to end. True when a line waits.
bool WaitChildLine(ChildProcess child, int timeoutMs);

// True while the process has not ended or either stream is still open (a program it
// started may still hold them).
bool IsChildRunning(ChildProcess child);
// The exit code once the process has ended (128 + signal for a killed one).
std::optional<int> GetChildExitCode(ChildProcess child);

// Writes to the child's input pipe (pipeInput). False when there is none or it closed.
bool WriteChildInput(ChildProcess child, const std::string& bytes);
void CloseChildInput(ChildProcess child);

// Ends the child and every process of its group: SIGTERM, then SIGKILL after
// kStopGraceMs unless the child ended. Queued lines stay takeable.
void StopChildProcess(ChildProcess child);
// Releases the handle: a child still running is stopped first (nobody reads its output
// any more), the reader threads are joined, the process is reaped.
void CloseChildProcess(ChildProcess child);
// Lets go of the child without stopping it: it runs on by itself (a program the user
// started that outlives us); its output is no longer read.
void ReleaseChildProcess(ChildProcess child);
// Closes every child still held (shut-down; tests between cases).
void CloseAllChildProcesses();

// The executables (absolute, links resolved) that the processes of the child's process
// group run at this moment: the child and whatever it started that stayed in its group.
// Empty for an invalid handle, and where the system does not tell (the Windows form).
std::vector<std::string> ListChildGroupExecutables(ChildProcess child);

struct CollectedOutput {
    bool started = false;
    bool timedOut = false;        // the limit passed and the child was stopped
    std::optional<int> exitCode;  // when it ended by itself
    std::string output;           // standard output, each line followed by "\n"
    std::string errorOutput;      // standard error, the same way
};

// Runs the program to its end, collecting both streams, stopping it (whole group) when
// timeoutMs passes.
CollectedOutput RunAndCollectOutput(const std::string& program, const std::vector<std::string>& args,
                                    const ChildOptions& options, int timeoutMs);

// ---- Pieces shared by the platform implementations ----

// Splits a byte stream into lines the way the capture hands them over.
struct LineSplitter {
    std::string line;
    bool overflow = false;  // the current line passed the cap; bytes are dropped
};
using LineSink = std::function<void(std::string&&)>;
void FeedLineBytes(LineSplitter& splitter, const char* data, std::size_t size, const LineSink& emit);
// Hands over a non-empty partial line when the stream ends.
void FlushLineBytes(LineSplitter& splitter, const LineSink& emit);

// A line waiting to be taken, numbered in the order the readers queued it across both
// streams.
struct QueuedLine {
    std::uint64_t sequence = 0;
    std::string text;
};
// Takes the older of the two first lines (the caller holds the child's lock): a
// program's message on one stream stays before what it wrote on the other afterwards.
// Nothing when both queues are empty.
std::optional<OutputLine> TakeOlderLine(std::deque<QueuedLine>& output, std::deque<QueuedLine>& error);
// Up to maxLines lines one after the other by TakeOlderLine, appended to `lines`
// (the caller holds the child's lock); the bytes taken from each stream added to
// takenBytes[0] (output) and takenBytes[1] (error).
std::size_t TakeOlderLines(std::deque<QueuedLine>& output, std::deque<QueuedLine>& error,
                           std::size_t maxLines, std::vector<OutputLine>& lines, std::size_t takenBytes[2]);

// The process group field of a Linux /proc/<pid>/stat text ("pid (name) state ppid
// pgrp ..."; the name may hold blanks and ")"); nothing when the text has no such field.
std::optional<int> ParseStatProcessGroup(std::string_view statText);

// The processes below `target` in a snapshot of process id -> parent id: every process
// whose parent chain reaches `target` (a chain with a loop or a missing link stops).
std::vector<std::uint32_t> FindProcessDescendants(const std::map<std::uint32_t, std::uint32_t>& parentOf,
                                                  std::uint32_t target);

// A Windows command line whose parsing (by the C runtime's rules) gives back exactly
// the program and the arguments: blanks, tabs and quotes never split or add arguments.
std::string BuildWindowsCommandLine(const std::string& program, const std::vector<std::string>& args);

}  // namespace tk
