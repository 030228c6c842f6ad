// POSIX child processes: posix_spawn into a process group of the child's own, close-on-exec
// pipes, two reader threads per child that queue lines for the caller.
#include "toolkit/process.h"

#include <dirent.h>
#include <fcntl.h>
#include <glib.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string_view>
#include <thread>

#include "toolkit/file_system.h"
#include "toolkit/internal.h"

// The process environment as a null-terminated array of "NAME=value" strings; it is read again on
// every spawn, so variables set later with setenv are seen.
extern char** environ;

namespace tk {
namespace {

// Variables the program put into its own environment for its own libraries, where the
// environment it was started with had none; no child gets them. Written once before any
// thread runs; never destroyed (internal.h).
std::vector<std::string>& OwnVariables() {
    // Allocated on first call and never freed, so calls made while other statics are being
    // destroyed still find a live vector.
    static auto* names = new std::vector<std::string>;
    return *names;
}

// A name matches only when it is followed by '=': with the name "FOO", "FOO=1" matches, while
// "FOOBAR=1" and a bare "FOO" do not, because the entry must be longer than the name.
bool IsOwnVariable(std::string_view entry) {
    for (const std::string& name : OwnVariables())
        if (entry.size() > name.size() && entry.compare(0, name.size(), name) == 0 &&
            entry[name.size()] == '=')
            return true;
    return false;
}

// The environment a child starts from: ours as it was when the program started, without
// what the program set there for itself since.
std::vector<std::string> InheritedEnvironment() {
    std::vector<std::string> env;
    // The null check on environ itself makes an empty or cleared environment give an empty list.
    for (char** entry = environ; entry && *entry; ++entry)
        if (!IsOwnVariable(*entry)) env.emplace_back(*entry);
    return env;
}

// The pointer array posix_spawn takes, over the strings of `env` (kept alive by the caller).
std::vector<char*> EnvironmentPointers(std::vector<std::string>& env) {
    // The pointers point into the strings of `env`, so they stay valid only while `env` lives and
    // is not resized; the trailing nullptr is the end marker posix_spawn needs.
    std::vector<char*> pointers;
    for (std::string& entry : env) pointers.push_back(entry.data());
    pointers.push_back(nullptr);
    return pointers;
}

}  // namespace

namespace internal {

// A variable the program was started with is left as it is and still reaches children; only a name
// set here for the first time is recorded, so InheritedEnvironment drops it again.
void SetOwnEnvironmentVariable(const char* name, const char* value) {
    if (std::getenv(name)) return;
    OwnVariables().emplace_back(name);
    setenv(name, value, 1);
}

}  // namespace internal

// Returns true when the intermediate process exits with 0, which means posix_spawn started the
// program; it tells nothing about how the program itself ends. The program path is used as given,
// with no PATH search.
bool StartDetachedProcess(const std::string& program, const std::vector<std::string>& args,
                          const std::string& workingFolder) {
    // Made before the fork: the child of a process with threads may not allocate.
    std::vector<char*> argv;
    // posix_spawn takes non-const pointers but does not change the strings; they must outlive the
    // spawn, which they do as the caller's arguments.
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<std::string> env = InheritedEnvironment();
    std::vector<char*> envp = EnvironmentPointers(env);
    // Fork once more so the program is not our child: it may outlive us and we never
    // have to reap it.
    pid_t middle = fork();
    // fork failed: no process was made.
    if (middle < 0) return false;
    if (middle == 0) {
        // The intermediate process starts a new session, so the program is detached from our
        // terminal and process group.
        setsid();
        // Exit code 127 reports the failed chdir to the waitpid below as a failure.
        if (!workingFolder.empty() && chdir(workingFolder.c_str()) != 0) _exit(127);
        pid_t child = 0;
        // No file actions: the program inherits every descriptor of ours that is not
        // close-on-exec.
        int rc = posix_spawn(&child, program.c_str(), nullptr, nullptr, argv.data(), envp.data());
        // _exit skips atexit handlers and the stdio buffers copied from us; once this process
        // ends, the program is no longer a child of ours.
        _exit(rc == 0 ? 0 : 127);
    }
    int status = 0;
    // Retries a wait interrupted by a signal, so the intermediate process is always reaped.
    while (waitpid(middle, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Walks PATH entry by entry and skips empty and relative entries. With PATH "/usr/bin:bin::/opt/x"
// and program "ls", it tries "/usr/bin/ls", skips "bin" and "", then tries "/opt/x/ls". Returns an
// empty string when PATH is unset or nothing matches.
std::string FindProgramOnPath(const std::string& program) {
    const char* pathVariable = std::getenv("PATH");
    std::string_view rest = pathVariable ? pathVariable : "";
    while (!rest.empty()) {
        const std::size_t colon = rest.find(':');
        std::string folder(rest.substr(0, colon));
        if (!folder.empty() && folder.front() == '/') {
            // Adds a separator only when the entry lacks one, so "/opt/x/" and "/opt/x" give the
            // same candidate.
            if (folder.back() != '/') folder += '/';
            const std::string candidate = folder + program;
            if (IsRunnableFile(candidate)) return candidate;
        }
        // The last entry has no colon after it, so the walk ends here.
        if (colon == std::string_view::npos) break;
        rest.remove_prefix(colon + 1);
    }
    return {};
}

namespace {

OpenFailedHandler& OpenFailed() {
    // One handler for the whole program; nullptr means failures are not reported.
    static OpenFailedHandler handler = nullptr;
    return handler;
}

void TellOpenFailed(const std::string& target) {
    if (OpenFailedHandler handler = OpenFailed()) handler(target);
}

// GLib reaps the opener (a child of ours, in a session of its own) when it ends and
// calls this from the loop.
void OnOpenerEnded(GPid pid, gint status, gpointer data) {
    // Takes ownership of the string allocated in OpenWithSystem, so it is freed when the callback
    // returns.
    std::unique_ptr<std::string> target(static_cast<std::string*>(data));
    // GLib requires the pid to be released this way after a child watch fires.
    g_spawn_close_pid(pid);
    // A nonzero exit code or death by a signal counts as a failed open.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) TellOpenFailed(*target);
}

// The opener as our child, so its exit code tells whether anything opened; its own
// session keeps it (and what it starts) apart from ours.
pid_t StartOpener(const std::string& opener, const std::string& path, const std::string& folder) {
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_t actions;
    posix_spawnattr_init(&attributes);
    posix_spawn_file_actions_init(&actions);
    // POSIX_SPAWN_SETSID puts the opener in a session of its own.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    // The opener starts in the folder of the file; for an address it keeps our current folder.
    if (!folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    std::vector<char*> argv{const_cast<char*>(opener.c_str()), const_cast<char*>(path.c_str()), nullptr};
    std::vector<std::string> env = InheritedEnvironment();
    std::vector<char*> envp = EnvironmentPointers(env);
    pid_t pid = 0;
    // No stdio file actions are given, so the opener shares our standard input, output and error.
    const int result = posix_spawn(&pid, opener.c_str(), &actions, &attributes, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    // 0 is the failure value, which OpenWithSystem checks for.
    return result == 0 ? pid : 0;
}

}  // namespace

// Replaces the handler for every later report; nullptr turns reporting off.
void SetOpenFailedHandler(OpenFailedHandler handler) {
    OpenFailed() = handler;
}

// A missing or unstartable opener is reported at once through the handler and gives false.
// Otherwise the result is true, and a failure is reported later from the GLib loop, once the
// opener exits.
bool OpenWithSystem(const std::string& path) {
    static constexpr const char* kSystemOpener = "xdg-open";
    const std::string opener = FindProgramOnPath(kSystemOpener);
    // An address ("https://host/page") has no folder to start the opener in.
    const std::size_t slash = path.find_last_of('/');
    const bool localPath = !path.empty() && path.front() == '/';
    const std::string folder = localPath ? path.substr(0, slash + 1) : std::string();
    const pid_t pid = opener.empty() ? 0 : StartOpener(opener, path, folder);
    if (pid == 0) {
        TellOpenFailed(path);
        return false;
    }
    // The callback runs only while a GLib main loop serves the default context; it frees the
    // string.
    g_child_watch_add(pid, OnOpenerEnded, new std::string(path));
    return true;
}

namespace {

using Clock = std::chrono::steady_clock;

// Bytes read from a pipe per read call.
constexpr std::size_t kReadChunkBytes = 4096;
// Pause between reaping attempts in WaitReaped.
constexpr int kReapPollMs = 5;
// How long closing waits for a killed child to be reaped before leaving it.
constexpr int kReapLimitMs = 2000;
// Total time a single WriteChildInput call may wait for room in the input pipe.
constexpr int kInputWriteLimitMs = 2000;
// A child killed by a signal reports 128 plus the signal number, as shells do; SIGKILL (9) gives
// 137.
constexpr int kSignalExitBase = 128;
constexpr const char* kNullDevice = "/dev/null";
constexpr const char* kProcFolder = "/proc";
// A /proc/<pid>/stat text is a few hundred bytes.
constexpr std::size_t kStatReadBytes = 1024;

// Reads at most kStatReadBytes with one read call; a file that cannot be opened, or an empty or
// failed read, gives an empty string.
std::string ReadSmallFile(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {};
    char buffer[kStatReadBytes];
    ssize_t got;
    do got = read(fd, buffer, sizeof buffer);
    while (got < 0 && errno == EINTR);
    close(fd);
    return got > 0 ? std::string(buffer, static_cast<std::size_t>(got)) : std::string();
}

// One captured stream. fd is -1 when the stream is not captured. queuedBytes is the total size of
// the lines in `lines` and is checked against the queue limit. `ended` is set once the reader has
// stopped, or at start when there is none.
struct StreamState {
    int fd = -1;
    std::deque<QueuedLine> lines;
    std::size_t queuedBytes = 0;
    bool ended = false;
    std::thread reader;
};

// Shared by the caller's threads and the two reader threads; the fields above the mutex are set
// before the readers start, and only teardown changes them afterwards.
struct Child {
    pid_t pid = 0;
    // Our write end of the child's standard input, non-blocking; -1 unless input is piped or after
    // CloseChildInput.
    int inputFd = -1;
    // The wake pipe: DropPipes writes a byte into it so readers stuck in poll return.
    int wakeRead = -1;
    int wakeWrite = -1;
    // Optional callbacks run before each reader thread starts and after it stops, or when it fails
    // to start.
    void (*countWorker)() = nullptr;
    void (*uncountWorker)() = nullptr;

    std::mutex mutex;  // guards everything below
    std::condition_variable changed;
    StreamState streams[2];  // 0 standard output, 1 standard error
    // One counter for both streams, so every queued line gets a sequence number that orders it
    // against lines of the other stream.
    std::uint64_t nextSequence = 0;
    // Set by DropPipes; readers blocked in QueueLine wake, and the lines they carry are dropped.
    bool closing = false;
    bool reaped = false;
    int exitCode = 0;
};

struct ProcessState {
    std::mutex mutex;
    std::map<ChildProcess, std::shared_ptr<Child>> children;
    // Handles are counted up from 1 and never handed out twice while the program runs.
    ChildProcess nextHandle = 1;
};

// The registry from handles to children, shared by every thread.
ProcessState& Processes() {
    // Never destroyed (internal.h).
    static auto* state = new ProcessState;
    return *state;
}

// Returns a shared_ptr copy, so the Child stays alive while the caller uses it, even if another
// thread closes the handle meanwhile.
std::shared_ptr<Child> FindChild(ChildProcess handle) {
    auto& state = Processes();
    std::lock_guard lock(state.mutex);
    auto it = state.children.find(handle);
    return it == state.children.end() ? nullptr : it->second;
}

// Resetting to -1 makes a second call for the same descriptor do nothing.
void CloseFd(int& fd) {
    if (fd >= 0) close(fd);
    fd = -1;
}

// Blocks the reader while the queue is at its line or byte limit; the reader then stops reading,
// the pipe fills, and the child blocks on its writes. The limit is checked before adding, so one
// long line can push queuedBytes above kMaxQueuedBytes by its own size.
void QueueLine(Child& child, int index, std::string&& line) {
    std::unique_lock lock(child.mutex);
    StreamState& stream = child.streams[index];
    child.changed.wait(lock, [&] {
        return child.closing ||
               (stream.lines.size() < kMaxQueuedLines && stream.queuedBytes < kMaxQueuedBytes);
    });
    // After closing starts, the line is dropped and nothing more is queued.
    if (child.closing) return;
    stream.queuedBytes += line.size();
    stream.lines.push_back({child.nextSequence++, std::move(line)});
    child.changed.notify_all();
}

// Body of a reader thread. It polls the stream and the wake pipe with no timeout, and stops on a
// wake byte, end of file or a read error. It then passes on any unfinished last line, marks the
// stream ended, and reports the stopped thread last.
void ReadStream(Child* child, int index) {
    LineSplitter splitter;
    LineSink emit = [&](std::string&& line) { QueueLine(*child, index, std::move(line)); };
    int fd = child->streams[index].fd;
    char buffer[kReadChunkBytes];
    for (;;) {
        pollfd fds[2] = {{fd, POLLIN, 0}, {child->wakeRead, POLLIN, 0}};
        int ready = poll(fds, 2, -1);
        if (ready < 0) {
            if (errno == EINTR) continue;
            break;
        }
        // When closing, the flush below still runs, but QueueLine drops its text.
        if (fds[1].revents != 0) break;  // closing: the caller no longer wants output
        ssize_t got = read(fd, buffer, sizeof buffer);
        if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        // Zero means every writer has closed the pipe, including any process the child started
        // that inherited it.
        if (got <= 0) break;
        FeedLineBytes(splitter, buffer, static_cast<std::size_t>(got), emit);
    }
    FlushLineBytes(splitter, emit);
    {
        std::lock_guard lock(child->mutex);
        child->streams[index].ended = true;
        child->changed.notify_all();
    }
    // Called after the last use of the Child, so a counted worker never touches it afterwards.
    if (child->uncountWorker) child->uncountWorker();
}

// Collects the exit status when the process has ended; never blocks. Caller holds mutex.
bool ReapLocked(Child& child) {
    if (child.reaped) return true;
    int status = 0;
    // With WNOHANG, waitpid returns 0 while the child still runs, and the state stays unreaped.
    pid_t got = waitpid(child.pid, &status, WNOHANG);
    if (got == child.pid) {
        child.reaped = true;
        // Exit 3 gives 3, SIGTERM (15) gives 143, and any other status gives -1.
        child.exitCode = WIFEXITED(status)     ? WEXITSTATUS(status)
                         : WIFSIGNALED(status) ? kSignalExitBase + WTERMSIG(status)
                                               : -1;
    } else if (got < 0 && errno == ECHILD) {
        // Someone else reaped it; it has ended all the same.
        child.reaped = true;
        child.exitCode = -1;
    }
    return child.reaped;
}

// Locking wrapper for callers that do not hold the mutex.
bool Reap(Child& child) {
    std::lock_guard lock(child.mutex);
    return ReapLocked(child);
}

// Tries to reap every kReapPollMs until limitMs has passed; limitMs 0 tries once. Returns whether
// the child was reaped.
bool WaitReaped(Child& child, int limitMs) {
    auto deadline = Clock::now() + std::chrono::milliseconds(limitMs);
    while (!Reap(child)) {
        if (Clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(kReapPollMs));
    }
    return true;
}

// True once both readers have stopped, or were never started.
bool StreamsEnded(Child& child) {
    std::lock_guard lock(child.mutex);
    return child.streams[0].ended && child.streams[1].ended;
}

// Each option replaces any entry of the same name: with "LANG=C" inherited and option LANG "en",
// the result ends in "LANG=en" alone. A repeated option name keeps its last value.
std::vector<std::string> ChildEnvironment(const ChildOptions& options) {
    std::vector<std::string> env;
    if (!options.clearEnvironment) env = InheritedEnvironment();
    for (const auto& [name, value] : options.environment) {
        std::string prefix = name + "=";
        // rfind with position 0 tests only whether the entry starts with the prefix.
        std::erase_if(env, [&](const std::string& e) { return e.rfind(prefix, 0) == 0; });
        env.push_back(prefix + value);
    }
    return env;
}

// Nothing happens when no process was started. A child that has already ended gets no SIGTERM and
// no grace wait, but its group still gets SIGKILL.
void StopChild(Child& child) {
    if (child.pid <= 0) return;
    // The child leads its own group: the signal reaches every process it started.
    if (!Reap(child)) {
        killpg(child.pid, SIGTERM);
        WaitReaped(child, kStopGraceMs);
    }
    // Also for members of the group that ignore SIGTERM or outlived the child.
    killpg(child.pid, SIGKILL);
}

// A stream without a descriptor is marked ended at once, so waits on both streams do not hang. A
// thread that fails to start is uncounted and marked ended the same way. The raw pointer stays
// valid because DropPipes joins every reader before the Child can go away.
void StartReaders(const std::shared_ptr<Child>& child) {
    for (int index = 0; index < 2; ++index) {
        if (child->streams[index].fd < 0) {
            child->streams[index].ended = true;  // merged into the other stream
            continue;
        }
        if (child->countWorker) child->countWorker();
        try {
            child->streams[index].reader = std::thread(ReadStream, child.get(), index);
        } catch (...) {
            if (child->uncountWorker) child->uncountWorker();
            std::lock_guard lock(child->mutex);
            child->streams[index].ended = true;
        }
    }
}

// Closes, on every return, each pipe end still held. Ends moved into the Child are first swapped
// for -1 and so stay open. The child-side ends are closed here after spawning, so end of file
// arrives once the child's side is gone.
struct SpawnPipes {
    int output[2] = {-1, -1};
    int error[2] = {-1, -1};
    int input[2] = {-1, -1};
    int wake[2] = {-1, -1};

    ~SpawnPipes() {
        for (int* pair : {output, error, input, wake}) {
            CloseFd(pair[0]);
            CloseFd(pair[1]);
        }
    }
};

}  // namespace

ChildProcess StartChildProcess(const std::string& program, const std::vector<std::string>& args,
                               const ChildOptions& options) {
    // An empty program starts nothing.
    if (program.empty()) return kNoChild;
    const bool capture = !options.discardOutput;
    SpawnPipes pipes;
    // The wake pipe is made in every case; DropPipes writes to it.
    if (pipe2(pipes.wake, O_CLOEXEC) != 0) return kNoChild;
    // Each early return closes the pipes already made, through the SpawnPipes destructor.
    if (capture && pipe2(pipes.output, O_CLOEXEC) != 0) return kNoChild;
    if (capture && !options.mergeErrorOutput && pipe2(pipes.error, O_CLOEXEC) != 0) return kNoChild;
    if (options.pipeInput && pipe2(pipes.input, O_CLOEXEC) != 0) return kNoChild;

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // dup2 clears close-on-exec on the new standard descriptor, while the O_CLOEXEC originals
    // close in the child at exec.
    if (options.pipeInput)
        posix_spawn_file_actions_adddup2(&actions, pipes.input[0], STDIN_FILENO);
    else
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, kNullDevice, O_RDONLY, 0);
    if (capture) {
        posix_spawn_file_actions_adddup2(&actions, pipes.output[1], STDOUT_FILENO);
        // When the streams are merged, both standard output and standard error go into the output
        // pipe. pipes.error then stays -1, and stream 1 gets no reader.
        posix_spawn_file_actions_adddup2(
            &actions, options.mergeErrorOutput ? pipes.output[1] : pipes.error[1], STDERR_FILENO);
    } else {
        // Nothing reads them: no stream ends up with a reader (StartReaders).
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, kNullDevice, O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, kNullDevice, O_WRONLY, 0);
    }
    if (!options.workingFolder.empty())
        posix_spawn_file_actions_addchdir_np(&actions, options.workingFolder.c_str());

    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // SETSIGMASK and SETSIGDEF make the child start with no blocked signals and default handling
    // for every signal, whatever the spawning thread blocks or ignores (for example SIGPIPE in
    // WriteChildInput).
    posix_spawnattr_setflags(&attributes,
                             POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    // Group 0 makes the child lead a new group whose id is its pid, which StopChild and
    // ListChildGroupExecutables rely on.
    posix_spawnattr_setpgroup(&attributes, 0);
    sigset_t signals;
    sigemptyset(&signals);
    posix_spawnattr_setsigmask(&attributes, &signals);
    sigfillset(&signals);
    posix_spawnattr_setsigdefault(&attributes, &signals);

    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<std::string> env = ChildEnvironment(options);
    std::vector<char*> envp = EnvironmentPointers(env);

    pid_t pid = 0;
    // A name with no '/' is searched for on PATH; "bin/tool" or "./tool" is used as a path.
    bool searchPath = program.find('/') == std::string::npos;
    int rc = searchPath ? posix_spawnp(&pid, program.c_str(), &actions, &attributes, argv.data(), envp.data())
                        : posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    // No process was made; the SpawnPipes destructor closes every pipe.
    if (rc != 0) return kNoChild;

    auto child = std::make_shared<Child>();
    child->pid = pid;
    child->countWorker = options.countWorker;
    child->uncountWorker = options.uncountWorker;
    // std::exchange leaves -1 behind, so the SpawnPipes destructor does not close the ends the
    // Child now owns.
    child->streams[0].fd = std::exchange(pipes.output[0], -1);
    child->streams[1].fd = std::exchange(pipes.error[0], -1);
    child->wakeRead = std::exchange(pipes.wake[0], -1);
    child->wakeWrite = std::exchange(pipes.wake[1], -1);
    if (options.pipeInput) {
        child->inputFd = std::exchange(pipes.input[1], -1);
        // Non-blocking, so WriteChildInput can wait with its own deadline instead of blocking
        // without limit.
        fcntl(child->inputFd, F_SETFL, fcntl(child->inputFd, F_GETFL) | O_NONBLOCK);
    }
    // Readers start before the handle is registered, so output is queued from the start.
    StartReaders(child);

    auto& state = Processes();
    std::lock_guard lock(state.mutex);
    ChildProcess handle = state.nextHandle++;
    state.children[handle] = child;
    return handle;
}

ChildProcess StartCommandInterpreter(const std::string&, const ChildOptions&) {
    return kNoChild;
}

// False for a handle never issued or already closed or released.
bool IsChildValid(ChildProcess handle) {
    return FindChild(handle) != nullptr;
}

// 0 for an unknown handle; the pid is still returned after the child has been reaped.
int GetChildProcessId(ChildProcess handle) {
    auto child = FindChild(handle);
    return child ? child->pid : 0;
}

// True while any line of either stream is queued, even after the child has ended.
bool IsChildLineReady(ChildProcess handle) {
    auto child = FindChild(handle);
    if (!child) return false;
    std::lock_guard lock(child->mutex);
    return !child->streams[0].lines.empty() || !child->streams[1].lines.empty();
}

// Moves at most maxLines queued lines into `lines` and returns how many it moved. The byte counts
// of the taken lines are subtracted from each stream's total, and readers blocked by a full queue
// are woken.
std::size_t TakeChildLines(ChildProcess handle, std::size_t maxLines, std::vector<OutputLine>& lines) {
    auto child = FindChild(handle);
    if (!child) return 0;
    std::size_t takenBytes[2] = {0, 0};
    std::lock_guard lock(child->mutex);
    const std::size_t taken =
        TakeOlderLines(child->streams[0].lines, child->streams[1].lines, maxLines, lines, takenBytes);
    if (taken > 0) {
        for (int index = 0; index < 2; ++index) child->streams[index].queuedBytes -= takenBytes[index];
        // A reader held back by a full queue may go on.
        child->changed.notify_all();
    }
    return taken;
}

// Waits up to timeoutMs for a queued line, or until both streams have ended. It returns true only
// when a line is queued, so a timeout, an unknown handle or finished output with nothing left
// gives false; 0 checks once.
bool WaitChildLine(ChildProcess handle, int timeoutMs) {
    auto child = FindChild(handle);
    if (!child) return false;
    std::unique_lock lock(child->mutex);
    auto anyLine = [&] { return !child->streams[0].lines.empty() || !child->streams[1].lines.empty(); };
    child->changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] {
        return anyLine() || (child->streams[0].ended && child->streams[1].ended);
    });
    return anyLine();
}

// A child counts as running until it is reaped and both streams have ended, for instance while a
// process it started still holds a pipe open.
bool IsChildRunning(ChildProcess handle) {
    auto child = FindChild(handle);
    if (!child) return false;
    std::lock_guard lock(child->mutex);
    bool exited = ReapLocked(*child);
    return !exited || !child->streams[0].ended || !child->streams[1].ended;
}

// nullopt for an unknown handle or while the child runs; otherwise the code set by ReapLocked,
// which can be 128 plus a signal number, or -1.
std::optional<int> GetChildExitCode(ChildProcess handle) {
    auto child = FindChild(handle);
    if (!child) return std::nullopt;
    std::lock_guard lock(child->mutex);
    if (!ReapLocked(*child)) return std::nullopt;
    return child->exitCode;
}

// Writes all the bytes or returns false. False also comes when input is not piped, the pipe is
// closed (EPIPE), or kInputWriteLimitMs runs out. A partial write carries on from where it
// stopped. A full pipe waits in poll for the remaining time; once none is left, the next EAGAIN
// ends the loop with false.
bool WriteChildInput(ChildProcess handle, const std::string& bytes) {
    auto child = FindChild(handle);
    if (!child || child->inputFd < 0) return false;
    // A child that closed its input would raise SIGPIPE: keep it pending for this
    // thread only and swallow it afterwards.
    sigset_t pipeSignal, previous;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    // SIGPIPE is blocked in this thread only, so a write to a closed pipe fails with EPIPE instead
    // of stopping the program.
    pthread_sigmask(SIG_BLOCK, &pipeSignal, &previous);
    auto deadline = Clock::now() + std::chrono::milliseconds(kInputWriteLimitMs);
    std::size_t done = 0;
    bool ok = true;
    while (done < bytes.size()) {
        ssize_t put = write(child->inputFd, bytes.data() + done, bytes.size() - done);
        if (put > 0) {
            done += static_cast<std::size_t>(put);
            continue;
        }
        if (put < 0 && errno == EINTR) continue;
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (put < 0 && errno == EAGAIN && left.count() > 0) {
            pollfd fd{child->inputFd, POLLOUT, 0};
            poll(&fd, 1, static_cast<int>(left.count()));
            continue;
        }
        ok = false;
        break;
    }
    timespec none{0, 0};
    // A zero timeout takes every pending SIGPIPE without waiting, so none is delivered when the
    // mask is restored.
    while (sigtimedwait(&pipeSignal, nullptr, &none) > 0) {
    }
    // Restores the mask the thread had before the call.
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    return ok;
}

// The child sees end of file on its input; later WriteChildInput calls return false.
void CloseChildInput(ChildProcess handle) {
    auto child = FindChild(handle);
    if (child) CloseFd(child->inputFd);
}

// The handle stays registered: queued output can still be taken, and the exit code can still be
// read.
void StopChildProcess(ChildProcess handle) {
    auto child = FindChild(handle);
    if (child) StopChild(*child);
}

namespace {

// After this, every call with the handle treats it as unknown; the caller holds the last reference
// it needs for teardown.
std::shared_ptr<Child> TakeChild(ChildProcess handle) {
    auto& state = Processes();
    std::lock_guard lock(state.mutex);
    auto it = state.children.find(handle);
    if (it == state.children.end()) return nullptr;
    std::shared_ptr<Child> child = it->second;
    state.children.erase(it);
    return child;
}

// Ends the readers and closes our ends of the pipes.
void DropPipes(Child& child) {
    {
        std::lock_guard lock(child.mutex);
        // Set first, so readers blocked in QueueLine return before the join below.
        child.closing = true;
        child.changed.notify_all();
    }
    // Wakes readers that still wait on a pipe some outside process holds open.
    char wake = 1;
    // One byte is enough: it is never read, so the wake pipe stays readable for both readers.
    [[maybe_unused]] ssize_t ignored = write(child.wakeWrite, &wake, 1);
    for (auto& stream : child.streams) {
        // Joined before its descriptor is closed, so no reader polls a closed or reused
        // descriptor.
        if (stream.reader.joinable()) stream.reader.join();
        CloseFd(stream.fd);
    }
    CloseFd(child.inputFd);
    CloseFd(child.wakeRead);
    CloseFd(child.wakeWrite);
}

}  // namespace

// A child still running, or with a stream still open, has its group stopped first. Queued output
// is then discarded with the pipes. The last step waits up to kReapLimitMs, so the child is reaped
// in most cases.
void CloseChildProcess(ChildProcess handle) {
    std::shared_ptr<Child> child = TakeChild(handle);
    if (!child) return;
    if (!Reap(*child) || !StreamsEnded(*child)) StopChild(*child);
    DropPipes(*child);
    WaitReaped(*child, kReapLimitMs);
}

void ReleaseChildProcess(ChildProcess handle) {
    // The process is left running with no signal; only our pipe ends close, and this code no
    // longer reaps it.
    if (std::shared_ptr<Child> child = TakeChild(handle)) DropPipes(*child);
}

// The handles are copied under the lock and closed after it is released, because CloseChildProcess
// locks the same non-recursive mutex in TakeChild.
void CloseAllChildProcesses() {
    std::vector<ChildProcess> handles;
    {
        auto& state = Processes();
        std::lock_guard lock(state.mutex);
        for (const auto& entry : state.children) handles.push_back(entry.first);
    }
    for (ChildProcess handle : handles) CloseChildProcess(handle);
}

// Scans /proc for every process whose group id equals the child's pid, and collects the executable
// paths of those whose link can be read. Empty for an unknown handle or when /proc cannot be
// opened.
std::vector<std::string> ListChildGroupExecutables(ChildProcess handle) {
    std::vector<std::string> executables;
    const int group = GetChildProcessId(handle);  // the child leads its own group
    if (group <= 0) return executables;
    DIR* processes = opendir(kProcFolder);
    if (!processes) return executables;
    while (const dirent* entry = readdir(processes)) {
        const std::string_view name = entry->d_name;
        // Only names made of digits are processes; entries such as "self" are skipped.
        if (name.empty() || name.find_first_not_of("0123456789") != std::string_view::npos) continue;
        const std::string folder = std::string(kProcFolder) + "/" + entry->d_name;
        if (ParseStatProcessGroup(ReadSmallFile(folder + "/stat")) != group) continue;
        // Fails for a process that has just ended: it runs nothing any more.
        char target[PATH_MAX];
        // readlink does not add a terminating zero, so the string is built from the returned
        // length.
        const ssize_t length = readlink((folder + "/exe").c_str(), target, sizeof target - 1);
        if (length > 0) executables.emplace_back(target, static_cast<std::size_t>(length));
    }
    closedir(processes);
    return executables;
}

}  // namespace tk
