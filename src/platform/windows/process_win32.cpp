// Win32 child processes behind the toolkit's process interface (toolkit/process.h): three
// pipes, two reader threads per child that queue lines, a process-tree kill. Built in
// place of toolkit/process.cpp in the Windows build; it reaches the OS only through winos.
#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <deque>

#include "platform/windows/win_os.h"
#include "toolkit/process.h"

namespace tk {

namespace {

using Clock = std::chrono::steady_clock;

// Size of the reader's stack buffer and the most one ReadPipe call returns, so a longer line
// reaches the splitter over several reads.
constexpr std::size_t kReadChunkBytes = 4096;
// Sleep between checks both in QueueLine's wait for queue room and in WaitChildLine's poll.
constexpr int kPollMs = 1;
// How long DropChild waits for each reader after cancelling its read; a reader still running then
// makes DropChild keep the Child record instead of deleting it.
constexpr int kThreadJoinLimitMs = 2000;
// Wait after each descendant's termination in KillProcessTree; with three descendants that do not
// end, the walk can take up to 3 × 2000 = 6000 ms.
constexpr int kTerminateWaitMs = 2000;

// Holds a winos lock for one scope: entered on construction, left on destruction, so early returns
// such as FindChild's still release it; copying is deleted so the lock is never left twice.
class LockGuard {
  public:
    explicit LockGuard(winos::Handle lock) : lock_(lock) { winos::EnterLock(lock_); }
    ~LockGuard() { winos::LeaveLock(lock_); }
    LockGuard(const LockGuard&) = delete;
    LockGuard& operator=(const LockGuard&) = delete;

  private:
    winos::Handle lock_;
};

// Declared ahead so StreamState can point back at the Child that holds it.
struct Child;

// One captured stream: the pipe its reader thread drains and the queue that thread fills and the
// public take and ready calls empty.
struct StreamState {
    Child* child = nullptr;
    // The stream's slot in Child::streams (0 or 1), which QueueLine uses to count only its own
    // queue.
    int index = 0;
    winos::Handle pipe = nullptr;  // our read end
    winos::Handle thread = nullptr;
    std::deque<QueuedLine> lines;  // guarded by the child's lock
    // Set by the reader after its last flush, or at start when the stream gets no reader;
    // WaitChildLine and IsChildRunning read it without the lock.
    std::atomic<bool> ended{false};
};

// Allocated in StartWithCommandLine, put in the registry only after its readers start, and deleted
// only by DropChild once both readers have been joined.
struct Child {
    // Guards both streams' queues and nextSequence together, so lines of the two streams are
    // numbered in one order.
    winos::Handle lock = winos::CreateLock();
    winos::Handle process = nullptr;
    std::uint32_t processId = 0;
    winos::Handle input = nullptr;  // our write end of standard input
    // Optional callbacks from ChildOptions: countWorker runs before each reader thread is started,
    // and uncountWorker runs once when that reader ends or when it fails to start.
    void (*countWorker)() = nullptr;
    void (*uncountWorker)() = nullptr;
    // Set by DropChild; stops readers between reads and ends QueueLine's wait for room, so the
    // readers can be joined.
    std::atomic<bool> closing{false};
    StreamState streams[2];          // 0 standard output, 1 standard error
    std::uint64_t nextSequence = 0;  // guarded by the lock
};

// Maps the public ChildProcess numbers to Child records under one lock; numbers are handed out
// upward from 1, so a stale number finds nothing.
struct ProcessState {
    winos::Handle lock = winos::CreateLock();
    std::map<ChildProcess, Child*> children;
    ChildProcess nextHandle = 1;
};

// Created on first use and never destroyed, so reader threads and CloseAllChildProcesses can reach
// it at any point in shutdown.
ProcessState& Processes() {
    static ProcessState* state = new ProcessState;
    return *state;
}

// Holds the registry lock only for the lookup; nullptr for a number never given out or already
// removed by TakeChild.
Child* FindChild(ChildProcess handle) {
    auto& state = Processes();
    LockGuard guard(state.lock);
    auto it = state.children.find(handle);
    return it == state.children.end() ? nullptr : it->second;
}

// Takes the child's lock just for the count, so QueueLine's wait loop never sleeps while holding
// it.
std::size_t QueuedLines(Child& child, int index) {
    LockGuard guard(child.lock);
    return child.streams[index].lines.size();
}

// Back-pressure: the reader waits while its own queue holds kMaxQueuedLines or more, so a child
// that writes faster than the caller takes lines fills its pipe and waits, instead of the queue
// growing without bound.
void QueueLine(StreamState& stream, std::string&& line) {
    Child& child = *stream.child;
    while (!child.closing && QueuedLines(child, stream.index) >= kMaxQueuedLines) winos::SleepMs(kPollMs);
    // Once closing is set the line is dropped, letting the reader finish and be joined.
    if (child.closing) return;
    LockGuard guard(child.lock);
    // The sequence number is drawn under the same lock as the push, so numbers follow queue order
    // across both streams.
    stream.lines.push_back({child.nextSequence++, std::move(line)});
}

// Thread body of one reader: reads until end of pipe, a failed or cancelled read, or closing, and
// turns the bytes into lines through the splitter.
void ReadPipeLines(void* argument) {
    auto& stream = *static_cast<StreamState*>(argument);
    LineSplitter splitter;
    LineSink emit = [&](std::string&& line) { QueueLine(stream, std::move(line)); };
    char buffer[kReadChunkBytes];
    while (!stream.child->closing) {
        // Blocks until data arrives or the pipe ends; DropChild's CancelThreadRead is what frees
        // it when a process outside the killed tree still holds the write end.
        std::size_t got = winos::ReadPipe(stream.pipe, buffer, sizeof buffer);
        if (got == 0) break;  // closed, failed or cancelled
        FeedLineBytes(splitter, buffer, got, emit);
    }
    // Emits a last line that had no line end; QueueLine still drops it if the child is closing.
    FlushLineBytes(splitter, emit);
    // Set only after the flush, so a waiter that sees both streams ended knows no more lines will
    // arrive.
    stream.ended = true;
    // Balances the countWorker call made before this thread was started.
    if (stream.child->uncountWorker) stream.child->uncountWorker();
}

// False when there is no process handle; the exit code IsProcessRunning reports is thrown away.
bool ProcessRunning(Child& child) {
    int code = 0;
    return child.process && winos::IsProcessRunning(child.process, code);
}

void KillProcessTree(Child& child) {
    // Descendants first, so none of them is left without the parent the walk needs.
    auto parents = winos::SnapshotProcessParents();
    // Each descendant is terminated and then awaited up to kTerminateWaitMs, one after another.
    for (std::uint32_t id : FindProcessDescendants(parents, child.processId))
        winos::TerminateProcessById(id, kTerminateWaitMs);
    // The child itself is terminated last, through the handle we hold, without waiting.
    if (child.process) winos::TerminateProcessHandle(child.process);
}

// Starts from this process's environment unless clearEnvironment is set, then for each option
// removes every entry whose name matches regardless of case and appends NAME=value; with "Path=a"
// present, the option {"PATH", "x"} leaves "PATH=x".
std::vector<std::string> ChildEnvironment(const ChildOptions& options) {
    std::vector<std::string> env;
    if (!options.clearEnvironment) env = winos::CurrentEnvironment();
    for (const auto& [name, value] : options.environment) {
        std::string prefix = name + "=";
        // Windows variable names ignore letter case.
        std::erase_if(env, [&](const std::string& e) {
            // An entry shorter than "NAME=" cannot start with it.
            if (e.size() < prefix.size()) return false;
            // The '=' takes part in the comparison, so the option "PATH" does not remove
            // "PATHEXT=...".
            for (std::size_t i = 0; i < prefix.size(); ++i)
                if (std::tolower(static_cast<unsigned char>(e[i])) !=
                    std::tolower(static_cast<unsigned char>(prefix[i])))
                    return false;
            return true;
        });
        env.push_back(prefix + value);
    }
    return env;
}

}  // namespace

// Starts a process with no pipes, no registry entry and this process's environment; its handle is
// closed at once, so the result only says whether it started.
bool StartDetachedProcess(const std::string& program, const std::vector<std::string>& args,
                          const std::string& workingFolder) {
    winos::StartRequest request;
    request.commandLine = BuildWindowsCommandLine(program, args);
    request.workingFolder = workingFolder;
    request.environment = winos::CurrentEnvironment();
    request.detached = true;
    winos::Handle process = nullptr;
    std::uint32_t id = 0;
    if (!winos::StartProcess(request, process, id)) return false;
    winos::CloseOsHandle(process);
    return true;
}

namespace {

// Appended to SystemFolder() so the interpreter is named by full path rather than found through a
// search.
constexpr const char* kCommandInterpreter = "\\cmd.exe";

// Starts the application (empty: the command line's first word) with the command line
// and the options; the captured child's handle or kNoChild.
ChildProcess StartWithCommandLine(const std::string& application, const std::string& commandLine,
                                  const ChildOptions& options) {
    // With discardOutput the child writes into the null device and no reader threads are started.
    const bool capture = !options.discardOutput;
    winos::PipeEnds output, error, input;
    winos::Handle childOutput = nullptr, childError = nullptr;
    if (capture) {
        // A merged child needs only the output pipe; if either pipe fails, the output pipe's ends
        // are closed (null ends are skipped) and nothing is started.
        if (!winos::CreateChildPipe(output, winos::ChildEnd::Write) ||
            (!options.mergeErrorOutput && !winos::CreateChildPipe(error, winos::ChildEnd::Write))) {
            winos::CloseOsHandle(output.read);
            winos::CloseOsHandle(output.write);
            return kNoChild;
        }
        childOutput = output.write;
        // Merged: standard error gets the very same write end as standard output, which
        // StartProcess then names only once in its inherit list.
        childError = options.mergeErrorOutput ? output.write : error.write;
    } else {
        // Nothing reads them: no stream gets a reader.
        childOutput = winos::OpenNullOutput();
        childError = winos::OpenNullOutput();
    }
    // Stays null when the input pipe cannot be made, and the start check below then fails the
    // whole start.
    winos::Handle childInput = nullptr;
    if (options.pipeInput) {
        if (winos::CreateChildPipe(input, winos::ChildEnd::Read)) childInput = input.read;
    } else {
        childInput = winos::OpenNullInput();
    }

    winos::StartRequest request;
    request.application = application;
    request.commandLine = commandLine;
    request.workingFolder = options.workingFolder;
    request.environment = ChildEnvironment(options);
    request.input = childInput;
    request.output = childOutput;
    request.error = childError;
    // Allocated before the start so StartProcess can fill process and processId in place.
    auto* child = new Child;
    // Any missing end (a failed pipe or null device) fails the start without calling StartProcess.
    bool started = childInput && childOutput && childError &&
                   winos::StartProcess(request, child->process, child->processId);

    // The child's ends belong to the child now (or to nobody).
    winos::CloseOsHandle(childInput);
    // Closing our copies of the child's write ends is what lets ReadPipe see the end of the pipe
    // once the child and whatever inherited them exit; kept open, the readers would never end.
    if (capture) {
        winos::CloseOsHandle(output.write);
        // error.write is null when output is merged, and CloseOsHandle skips null.
        winos::CloseOsHandle(error.write);
    } else {
        // Without capture the two are separate null-device handles and both must be closed.
        winos::CloseOsHandle(childOutput);
        winos::CloseOsHandle(childError);
    }
    // Our own ends of every pipe are closed; ends that were never made are null and skipped.
    if (!started) {
        winos::CloseOsHandle(output.read);
        winos::CloseOsHandle(error.read);
        winos::CloseOsHandle(input.write);
        delete child;
        return kNoChild;
    }
    // Null unless pipeInput was set and its pipe was made, so WriteChildInput then returns false.
    child->input = input.write;
    child->countWorker = options.countWorker;
    child->uncountWorker = options.uncountWorker;
    child->streams[0].pipe = output.read;
    child->streams[1].pipe = error.read;
    // Each stream that has a pipe gets its own reader; streams without one are marked ended at
    // once.
    for (int index = 0; index < 2; ++index) {
        StreamState& stream = child->streams[index];
        stream.child = child;
        stream.index = index;
        if (!stream.pipe) {
            stream.ended = true;  // merged into the other stream, or discarded
            continue;
        }
        // Counted before the thread exists, so a reader that ends at once cannot uncount first.
        if (child->countWorker) child->countWorker();
        // The reader gets a pointer into this Child, which is why DropChild keeps the record when
        // a reader cannot be joined.
        stream.thread = winos::StartThread(ReadPipeLines, &stream);
        // A reader that failed to start is uncounted at once and its stream marked ended, so waits
        // do not hang on it; its pipe stays open until DropChild.
        if (!stream.thread) {
            if (child->uncountWorker) child->uncountWorker();
            stream.ended = true;
        }
    }
    // Published last: until here no other thread can find the child, and its readers are already
    // running.
    auto& state = Processes();
    LockGuard guard(state.lock);
    ChildProcess handle = state.nextHandle++;
    state.children[handle] = child;
    return handle;
}

// Removes the number and hands over the record under the registry lock, so when several threads
// close one child only one of them gets it.
Child* TakeChild(ChildProcess handle) {
    auto& state = Processes();
    LockGuard guard(state.lock);
    auto it = state.children.find(handle);
    if (it == state.children.end()) return nullptr;
    Child* child = it->second;
    state.children.erase(it);
    return child;
}

// Ends the readers and closes our handles; the record goes unless a reader is stuck.
void DropChild(Child* child) {
    // Set first, so readers woken by the cancel below leave their loop and a reader waiting in
    // QueueLine stops waiting.
    child->closing = true;
    bool joined = true;
    for (auto& stream : child->streams) {
        if (!stream.thread) continue;
        // A process outside the tree may still hold the pipe: cancel the read.
        winos::CancelThreadRead(stream.thread);
        // The thread is awaited before the && reads the earlier result, so every reader gets its
        // wait even after one has timed out.
        joined = winos::WaitThread(stream.thread, kThreadJoinLimitMs) && joined;
        winos::CloseOsHandle(stream.thread);
    }
    // Pipes are closed only after their readers ended or were given up on.
    for (auto& stream : child->streams) winos::CloseOsHandle(stream.pipe);
    winos::CloseOsHandle(child->input);
    winos::CloseOsHandle(child->process);
    // A reader that did not end in time still points at the record: keep it.
    if (joined) delete child;
}

}  // namespace

// An empty program is refused; otherwise the application is left empty, so the start takes the
// program from the first word of the built command line.
ChildProcess StartChildProcess(const std::string& program, const std::vector<std::string>& args,
                               const ChildOptions& options) {
    if (program.empty()) return kNoChild;
    return StartWithCommandLine("", BuildWindowsCommandLine(program, args), options);
}

// The command line is handed on unchanged, with the interpreter from the system folder as the
// application; an unreadable system folder or empty command line gives kNoChild.
ChildProcess StartCommandInterpreter(const std::string& commandLine, const ChildOptions& options) {
    const std::string system = winos::SystemFolder();
    if (system.empty() || commandLine.empty()) return kNoChild;
    return StartWithCommandLine(system + kCommandInterpreter, commandLine, options);
}

bool IsChildValid(ChildProcess handle) {
    return FindChild(handle) != nullptr;
}

int GetChildProcessId(ChildProcess handle) {
    Child* child = FindChild(handle);
    return child ? static_cast<int>(child->processId) : 0;
}

// Looks at both queues under the child's lock.
bool IsChildLineReady(ChildProcess handle) {
    Child* child = FindChild(handle);
    if (!child) return false;
    LockGuard guard(child->lock);
    return !child->streams[0].lines.empty() || !child->streams[1].lines.empty();
}

// Hands the work to TakeOlderLines under the child's lock and returns its result; 0 for an unknown
// number.
std::size_t TakeChildLines(ChildProcess handle, std::size_t maxLines, std::vector<OutputLine>& lines) {
    Child* child = FindChild(handle);
    if (!child) return 0;
    std::size_t takenBytes[2] = {0, 0};
    LockGuard guard(child->lock);
    return TakeOlderLines(child->streams[0].lines, child->streams[1].lines, maxLines, lines, takenBytes);
}

// Polls every kPollMs; queued lines are checked before the ended flags, so lines queued just
// before both readers ended are still reported, and a timeout of 0 gives exactly one check.
bool WaitChildLine(ChildProcess handle, int timeoutMs) {
    auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        if (IsChildLineReady(handle)) return true;
        Child* child = FindChild(handle);
        if (!child || (child->streams[0].ended && child->streams[1].ended)) return false;
        if (Clock::now() >= deadline) return false;
        winos::SleepMs(kPollMs);
    }
}

// A child counts as running while either reader still runs, even after its process exited, so
// callers keep reading until every line is queued.
bool IsChildRunning(ChildProcess handle) {
    Child* child = FindChild(handle);
    if (!child) return false;
    return !child->streams[0].ended || !child->streams[1].ended || ProcessRunning(*child);
}

// Empty while the process runs or for an unknown number; a child ended by KillProcessTree reads as
// -1, since TerminateProcessHandle exits it with (UINT)-1 and IsProcessRunning casts that back to
// int.
std::optional<int> GetChildExitCode(ChildProcess handle) {
    Child* child = FindChild(handle);
    int code = 0;
    if (!child || !child->process || winos::IsProcessRunning(child->process, code)) return std::nullopt;
    return code;
}

// WritePipe blocks until every byte is written; false for an unknown number, a child without an
// input pipe, or a failed write.
bool WriteChildInput(ChildProcess handle, const std::string& bytes) {
    Child* child = FindChild(handle);
    return child && child->input && winos::WritePipe(child->input, bytes.data(), bytes.size());
}

// Closing our write end makes the child's reads of standard input reach the end; CloseOsHandle
// nulls the field, so later writes return false.
void CloseChildInput(ChildProcess handle) {
    Child* child = FindChild(handle);
    if (child) winos::CloseOsHandle(child->input);
}

// Kills the tree but keeps the record, so remaining output and the exit code can still be read.
void StopChildProcess(ChildProcess handle) {
    Child* child = FindChild(handle);
    if (child) KillProcessTree(*child);
}

// The record leaves the registry first, so no new lookup finds it; the tree is killed only when
// the process or a reader is still active, then the record is dropped.
void CloseChildProcess(ChildProcess handle) {
    Child* child = TakeChild(handle);
    if (!child) return;
    if (ProcessRunning(*child) || !child->streams[0].ended || !child->streams[1].ended)
        KillProcessTree(*child);
    DropChild(child);
}

// Drops the record without killing anything: the process runs on, and its readers are cancelled
// and joined.
void ReleaseChildProcess(ChildProcess handle) {
    if (Child* child = TakeChild(handle)) DropChild(child);
}

// Numbers are copied under the lock and each child closed after it is released, since one close
// can wait seconds for readers and would otherwise hold up every other lookup.
void CloseAllChildProcesses() {
    std::vector<ChildProcess> handles;
    {
        auto& state = Processes();
        LockGuard guard(state.lock);
        for (const auto& entry : state.children) handles.push_back(entry.first);
    }
    for (ChildProcess handle : handles) CloseChildProcess(handle);
}

// The Windows compilers print a line when the program they built starts, so the build
// never needs to look at the processes there.
std::vector<std::string> ListChildGroupExecutables(ChildProcess) {
    return {};
}

}  // namespace tk
