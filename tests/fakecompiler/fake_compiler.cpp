// A stand-in for the language compilers in tests. Copied into fixture installations
// under the compiler names (trans_linux, transcc_linux, mx2cc_linux, wake,
// makedocs_linux), or as an external tool under a name beginning "tool", it answers by
// its own name and a mode:
//   - the mode comes from VOSTREL_FAKE_MODE, else from the first line of the file
//     "fake_mode" beside the executable, else "default";
//   - every run appends what it was given (arguments, working folder, environment) to
//     VOSTREL_FAKE_LOG, else to "fake_log.txt" beside the executable (not when run as
//     the build's own vostrel_fakecompiler without a log variable).
// Log format, one record per run: "run" then lines "name=", "arg=", "cwd=", "env=",
// "temp=" (the contents of the file the Vostrel_TempFile variable names, when it can be
// read) (values with "\" and line ends escaped as \\, \n, \r), then "end".
// A tool ends with exit code 0 unless its mode is "exit:N" (code N) or "hang" (it waits,
// until its parent is gone, at most a minute).
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "../fixtures/wake_debug_stop.h"
#include "../fixtures/wake_null_error.h"
#include "../fixtures/wake_usage.h"

extern char** environ;

namespace {

constexpr int kHangSeconds = 60;
constexpr int kLongLineBytes = 5000;
constexpr int kFloodLines = 50000;
constexpr int kPauseMs = 100;
// Lines per stream of the modes that write to both streams in turn.
constexpr int kInterleavedLines = 2000;
constexpr int kLinkerErrors = 1500;
constexpr int kBurstUnits = 500;
// Units of the large burst: a log of tens of thousands of lines and megabytes.
constexpr int kLargeBurstUnits = 20000;
// Lines a launched program prints before its run-time error.
constexpr int kProgramLines = 40;
constexpr int kFilePollMs = 10;

// Modes of a wake 1.1 installation: the usage (the shared fixture) and version; a build that succeeds
// and runs the program, or reports its error in wake's form ("[LINE:COL]") or in the
// newer sources' form (":LINE:COL").
constexpr const char* kWakeModePrefix = "wake-1.1";
// Modes of a Monkey V1.87 installation that lists the C++ tool target: "cpptool:<folder>"
// runs the program it builds from <folder> below the build file's; "cpptool-crash:<folder>"
// runs one that ends with a run-time error and the debug stop. Both wait for the test's
// files. "cpptool-quick:<folder>" translates to <folder>/main.cpp, builds and runs a
// program that prints at once and ends, as transcc does (no line tells that it starts);
// "cpptool-gxx-error:<folder>" translates, then fails in g++ after "Building...". The
// file "every-file-executable" beside the compiler makes every file they write in the
// folder executable, as a file system without Unix modes (vfat, exFAT, NTFS) shows it.
constexpr const char* kCppToolFamily = "cpptool";
constexpr const char* kCppToolMode = "cpptool:";
constexpr const char* kCppToolCrashMode = "cpptool-crash:";
constexpr const char* kCppToolQuickMode = "cpptool-quick:";
constexpr const char* kCppToolCompileErrorMode = "cpptool-gxx-error:";
// The C++ tool's program as transcc names it below the target's build folder.
constexpr const char* kCppToolProgram = "main_linux";
constexpr const char* kCppToolLines =
    "TRANS monkey compiler V1.87a\nParsing...\nSemanting...\nTranslating...\nBuilding...\n";
// transcc's translation of the build file, which g++ compiles.
constexpr const char* kCppToolSource = "main.cpp";
constexpr mode_t kEveryFileMode = 0755;
// wake 1.1's run of a debug build that stops at a run-time error (the shared fixture).
constexpr const char* kWakeDebugStopMode = "wake-1.1-debug-stop";
// wake 1.1's runs of a program that reads a null object's field (the shared fixture): a
// debug build, and a release build whose program wake starts before the poll has read
// wake's own lines (the program runs, waiting for "go-print" beside it, before wake
// writes "Application built" and "Running").
constexpr const char* kWakeNullDebugMode = "wake-1.1-null-debug";
constexpr const char* kWakeNullReleaseMode = "wake-1.1-null-release";
// The release program of that mode.
constexpr const char* kWakeNullProgramMode = "wake-null-program";
// What a release program's -1 leaves as its exit code.
constexpr int kMinusOneExitCode = 255;

std::string ExecutableFolder() {
    char buffer[4096];
    ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) return ".";
    std::string path(buffer, static_cast<std::size_t>(n));
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

std::string BaseName(const char* path) {
    std::string p = path ? path : "";
    std::size_t slash = p.rfind('/');
    return slash == std::string::npos ? p : p.substr(slash + 1);
}

std::string Escape(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else
            out += c;
    }
    return out;
}

std::string ReadMode(const std::string& folder) {
    if (const char* mode = std::getenv("VOSTREL_FAKE_MODE")) return mode;
    std::ifstream file(folder + "/fake_mode");
    std::string line;
    if (file && std::getline(file, line)) return line;
    return "default";
}

void WriteLog(const std::string& folder, const std::string& name, int argc, char** argv) {
    std::string path;
    if (const char* log = std::getenv("VOSTREL_FAKE_LOG"))
        path = log;
    else if (name != "vostrel_fakecompiler")
        path = folder + "/fake_log.txt";
    if (path.empty()) return;
    std::ofstream log(path, std::ios::app);
    log << "run\nname=" << Escape(name) << "\n";
    for (int i = 1; i < argc; ++i) log << "arg=" << Escape(argv[i]) << "\n";
    char cwd[4096];
    log << "cwd=" << Escape(getcwd(cwd, sizeof cwd) ? cwd : "") << "\n";
    for (char** e = environ; e && *e; ++e) log << "env=" << Escape(*e) << "\n";
    if (const char* temp = std::getenv("Vostrel_TempFile"); temp && *temp) {
        std::ifstream copy(temp, std::ios::binary);
        if (copy) log << "temp=" << Escape(std::string(std::istreambuf_iterator<char>(copy), {})) << "\n";
    }
    log << "end\n";
}

void Out(const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}

void Err(const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

void Pause(int ms) {
    usleep(static_cast<useconds_t>(ms) * 1000);
}

// Waits (bounded) until the test creates the file: the step after it happens only once
// the test has seen what came before.
void WaitForFile(const std::string& path) {
    for (int waited = 0; waited < kHangSeconds * 1000 && access(path.c_str(), F_OK) != 0;
         waited += kFilePollMs)
        Pause(kFilePollMs);
}

std::string FolderOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

bool IsNewStyle(const std::string& name) {
    return name.rfind("mx2cc_", 0) == 0 || name.rfind("wake", 0) == 0;
}

bool HasArg(const std::vector<std::string>& args, const std::string& arg) {
    for (const auto& a : args)
        if (a == arg) return true;
    return false;
}

// The last argument that is not an option: the file being built.
std::string BuildFile(const std::vector<std::string>& args) {
    for (auto it = args.rbegin(); it != args.rend(); ++it)
        if (!it->empty() && (*it)[0] != '-') return *it;
    return "";
}

bool StartsWith(const std::string& text, const char* prefix) {
    return text.rfind(prefix, 0) == 0;
}

int PrintVersion(const std::string& name, const std::string& mode) {
    if (name.rfind("wake", 0) == 0 && StartsWith(mode, kWakeModePrefix)) {
        Out("wake 1.1.0\n");
    } else if (name.rfind("wake", 0) == 0) {
        Out("Wonkey compiler\nwake 2021.04 (linux)\n");
    } else if (mode == "monkey2-old") {
        Out("Monkey2 compiler V1.1.05\n");
    } else {
        Out("mx2cc version 1.1.15\n");
    }
    return 0;
}

int PrintUsage(const std::string& name, const std::string& mode) {
    if (name.rfind("wake", 0) == 0 && StartsWith(mode, kWakeModePrefix)) {
        Out(kWakeUsage);
        return 0;
    }
    if (name.rfind("wake", 0) == 0) {
        Out("Wonkey build tool\nwake 2021.04\nUsage: wake app|mods|docs [options]\n");
        Out("  -target=   target, one of: desktop, emscripten, wasm, windows.\n");
        return 0;
    }
    if (IsNewStyle(name)) {
        if (mode == "makeapp") {
            Out("Mx2cc version 1.1.15\nUsage: mx2cc makeapp|makemods|makedocs [options]\n");
            Out("  -target= target, one of: desktop, emscripten, wasm.\n");
        } else {
            Out("Mx2cc version 1.0.0\nUsage: mx2cc makeapp|makemods [-target=desktop|emscripten]\n");
        }
        return 0;
    }
    if (StartsWith(mode, kCppToolFamily)) {
        Out("TRANS monkey compiler V1.87a\nValid targets: Android_Game C++_Tool Desktop_Game Html5_Game\n");
    } else if (mode == "cerberus") {
        Out("TRANS cerberus compiler V2018-08-09\nValid targets: glfw html5 android\n");
    } else if (mode == "no-targets") {
        Out("TRANS monkey compiler V1.86\n");
    } else if (mode == "unknown-target") {
        Out("TRANS monkey compiler V1.86\nValid targets: glfw html5 frobnitz\n");
    } else {
        Out("TRANS monkey compiler V1.86\nValid targets: glfw html5 android\n");
    }
    return 0;
}

// A grandchild in the same process group that prints its id and waits: stopping the
// build must end it too.
int RunGrandchild() {
    pid_t pid = fork();
    if (pid == 0) {
        Out("grandchild " + std::to_string(getpid()) + "\n");
        sleep(kHangSeconds);
        _exit(0);
    }
    waitpid(pid, nullptr, 0);
    return 0;
}

// Whether the build folder stands on a file system that shows every file executable.
bool EveryFileExecutable() {
    return access((ExecutableFolder() + "/every-file-executable").c_str(), F_OK) == 0;
}

// A file the compiler writes below the build folder.
void WriteBuildFolderFile(const std::string& path, const std::string& text) {
    std::error_code error;
    std::filesystem::create_directories(FolderOf(path), error);
    std::ofstream(path, std::ios::trunc) << text;
    if (EveryFileExecutable()) chmod(path.c_str(), kEveryFileMode);
}

// Copies this executable to <folder>/<name> with the mode beside it: the program a
// compiler built. False when it could not be made.
bool MakeProgram(const std::string& folder, const std::string& name, const std::string& programMode) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    std::filesystem::copy_file("/proc/self/exe", folder + "/" + name,
                               std::filesystem::copy_options::overwrite_existing, error);
    if (error) return false;
    WriteBuildFolderFile(folder + "/fake_mode", programMode + "\n");
    return true;
}

// Starts the program with the build file as its argument.
pid_t StartProgram(const std::string& program, const std::string& file) {
    pid_t child = fork();
    if (child == 0) {
        execl(program.c_str(), program.c_str(), file.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    return child;
}

// Waits for a started program; its exit code.
int WaitForProgram(pid_t child) {
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

int RunProgram(const std::string& program, const std::string& file) {
    return WaitForProgram(StartProgram(program, file));
}

// Like a compiler that runs the program it built from the target's build folder: the
// executable (a copy of this one, mode "game") goes to <build file's folder>/<folder>/.
// It is started only once the file "go-launch" beside the compiler exists. The program
// runs in `programMode` and is given the build file.
int LaunchFromBuildFolder(const std::string& file, const std::string& folder,
                          const std::string& programMode = "game") {
    Out("TRANS monkey compiler V1.86\nParsing...\nSemanting...\nTranslating...\nBuilding...\n");
    WaitForFile(ExecutableFolder() + "/go-launch");
    const std::string target = FolderOf(file) + "/" + folder;
    if (!MakeProgram(target, "MonkeyGame", programMode)) return 1;
    return RunProgram(target + "/MonkeyGame", file);
}

// transcc's C++ tool launch: its steps (the translation written), then g++ (silent when
// all is well) makes <folder>/main_linux, which runs at once with nothing printed before
// its own lines.
int LaunchCppTool(const std::string& file, const std::string& folder) {
    const std::string target = FolderOf(file) + "/" + folder;
    Out(kCppToolLines);
    WriteBuildFolderFile(target + "/" + kCppToolSource, "int main() { return 0; }\n");
    if (!MakeProgram(target, kCppToolProgram, "quick-program")) return 1;
    return RunProgram(target + "/" + kCppToolProgram, file);
}

// g++ fails on the translated source: its errors, then transcc gives up.
int FailCppToolCompile(const std::string& file, const std::string& folder) {
    const std::string source = FolderOf(file) + "/" + folder + "/" + kCppToolSource;
    Out(kCppToolLines);
    WriteBuildFolderFile(source, "int bbMain() {\n    bb_undefined();\n}\n");
    Out(source + ": In function 'int bbMain()':\n" + source +
        ":2345:5: error: 'bb_undefined' was not declared in this scope\n");
    Out("TRANS FAILED: Error executing 'g++ -o main_linux main.cpp', return code=256\n");
    return 1;
}

// The build file's path without its extension.
std::string PathStem(const std::string& file) {
    const std::string name = BaseName(file.c_str());
    return FolderOf(file) + "/" + name.substr(0, name.rfind('.'));
}

// wake puts the program to <name>.products/<host>/<name>.
std::string WakeProgramPath(const std::string& file) {
    const std::string stem = PathStem(file);
    return stem + ".products/linux/" + BaseName(stem.c_str());
}

// A fixture's text of the program built from `file`: its stem in place of the
// fixture's.
std::string ForBuildFile(std::string text, const std::string& fixtureStem, const std::string& file) {
    const std::string stem = PathStem(file);
    for (std::size_t at = text.find(fixtureStem); at != std::string::npos;
         at = text.find(fixtureStem, at + stem.size()))
        text.replace(at, fixtureStem.size(), stem);
    return text;
}

// wake's steps up to compiling, and its two lines that name the program it built and
// then runs.
constexpr const char* kWakeSteps = "Parsing...\nSemanting...\nTranslating...\nCompiling...\n";

std::string WakeBuiltLine(const std::string& program) {
    return "Application built: " + program + "\n";
}

std::string WakeRunningLine(const std::string& program) {
    return "Running " + program + "\n";
}

// wake 1.1 launches a program and prints what it and the program printed (a fixture's
// text); the program failed.
int LaunchWakePrinting(const std::string& file, const char* fixtureStem, const std::string& text) {
    const std::string program = WakeProgramPath(file);
    Out(kWakeSteps + WakeBuiltLine(program) + WakeRunningLine(program));
    Out(ForBuildFile(text, fixtureStem, file));
    return 1;
}

// wake 1.1 runs a release build's program that ends at a null object: the program is
// started, and seen running, before wake's own lines about it are written.
int LaunchWakeNullRelease(const std::string& file) {
    const std::string program = WakeProgramPath(file);
    Out(kWakeSteps);
    if (!MakeProgram(FolderOf(program), BaseName(program.c_str()), kWakeNullProgramMode)) return 1;
    const pid_t child = StartProgram(program, file);
    WaitForFile(FolderOf(program) + "/started");
    Out(WakeBuiltLine(program) + WakeRunningLine(program));
    WaitForProgram(child);
    Out(ForBuildFile(kWakeNullErrorReport, kWakeNullErrorStem, file));
    return 1;
}

int Build(const std::string& name, const std::string& mode, const std::vector<std::string>& args) {
    bool launch = HasArg(args, "-run");
    std::string file = BuildFile(args);
    bool newStyle = IsNewStyle(name);
    if (mode == "error-old") {
        Out("TRANS monkey compiler V1.86\nParsing...\n");
        Out(file + "<12> : Error : Identifier 'x' not found.\n");
        return 1;
    }
    if (mode.rfind("error-at:", 0) == 0) {
        // An error reported in another file: the path follows the mode's colon.
        Out(mode.substr(9) + "<3> : Error : Bad file\n");
        return 1;
    }
    if (mode == "error-new") {
        Out("Parsing...\n" + file + " [7] : Error : Unexpected token 'End'\n");
        return 1;
    }
    if (mode == "warning") {
        Out(file + "<3> : Warning : Unused local 'y'\nBuild succeeded\n");
        return 0;
    }
    if (mode == "wake-escapes") {
        Out("\x1b[1;31m" + file + " [9] : Error : Type mismatch\x1b[0m\a\n");
        return 1;
    }
    if (mode == "trans-failed") {
        Out("TRANS FAILED: Error executing 'g++', return code=1\n");
        return 1;
    }
    if (mode == "msbuild-failed") {
        Out("Build FAILED.\n");
        return 1;
    }
    if (mode == "lnk1168") {
        Out("LINK : fatal error LNK1168: cannot open main.exe for writing\n");
        return 1;
    }
    if (mode == "program-flood" && launch) {
        // The launched program prints in a tight loop until it is stopped.
        Out("Time Elapsed 00:00:01\n");
        pid_t program = fork();
        if (program == 0) {
            Out("program " + std::to_string(getpid()) + "\n");
            for (long tick = 0;; ++tick) Out("tick " + std::to_string(tick) + "\n");
        }
        waitpid(program, nullptr, 0);
        return 0;
    }
    if (mode.rfind("program-in:", 0) == 0 && launch) return LaunchFromBuildFolder(file, mode.substr(11));
    if (StartsWith(mode, kCppToolMode) && launch)
        return LaunchFromBuildFolder(file, mode.substr(std::strlen(kCppToolMode)));
    if (StartsWith(mode, kCppToolCrashMode) && launch)
        return LaunchFromBuildFolder(file, mode.substr(std::strlen(kCppToolCrashMode)), "game-crash");
    if (StartsWith(mode, kCppToolQuickMode) && launch)
        return LaunchCppTool(file, mode.substr(std::strlen(kCppToolQuickMode)));
    if (StartsWith(mode, kCppToolCompileErrorMode))
        return FailCppToolCompile(file, mode.substr(std::strlen(kCppToolCompileErrorMode)));
    if (mode == kWakeDebugStopMode && launch)
        return LaunchWakePrinting(file, kWakeDebugStopStem, kWakeDebugStop);
    if (mode == kWakeNullDebugMode && launch)
        return LaunchWakePrinting(
            file, kWakeNullErrorStem,
            std::string(kWakeNullErrorProgram) + kWakeNullErrorDebugBlock + kWakeNullErrorReport);
    if (mode == kWakeNullReleaseMode && launch) return LaunchWakeNullRelease(file);
    if (mode == "wake-1.1-error") {
        Out("Parsing...\nSemanting...\n" + file +
            " [4:1]: error: in semanting: Identifier 'UndefinedThing' Not found\n");
        return 1;
    }
    if (mode == "wake-1.1-error-colon") {
        Out("Parsing...\n" + file + ":4:1: error: in semanting: Identifier 'UndefinedThing' Not found\n");
        return 1;
    }
    if (mode == "wake-1.1" && name.rfind("wake", 0) == 0) {
        // wake names the program it built, then runs it.
        const std::string program = WakeProgramPath(file);
        Out(kWakeSteps + WakeBuiltLine(program));
        if (launch) Out(WakeRunningLine(program) + "Hello from the program\nan error: of its own\n");
        return 0;
    }
    if (mode == "runtime-error" && launch) {
        // A program built in debug mode: its error and call stack on standard output,
        // flushed, then the debug-stop marker on standard error; then it waits, stopped.
        Out("TRANS monkey compiler V1.86\nParsing...\nSemanting...\nTranslating...\nBuilding...\n");
        for (int i = 0; i < kProgramLines; ++i) Out("frame " + std::to_string(i) + "\n");
        Out("Monkey Runtime Error : Array index out of range\n\nCall stack:\n  Main " + file + "<5>\n");
        Err("{{~~" + file + "<5>~~}}\n");
        sleep(kHangSeconds);
        return 0;
    }
    if (mode == "linker-flood") {
        // make echoes each command on standard output; the linker complains on standard
        // error right after it.
        for (int i = 0; i < kLinkerErrors; ++i) {
            Out("g++ -o MonkeyGame main_" + std::to_string(i) + ".o\n");
            Err("main_" + std::to_string(i) + ".o: undefined reference to `bb_" + std::to_string(i) + "'\n");
        }
        Err("collect2: error: ld returned 1 exit status\n");
        Out("make: *** [Makefile:12: MonkeyGame] Error 1\n");
        return 1;
    }
    if (mode == "mixed-burst" || mode == "large-burst") {
        // Plain, warning and indented lines at once, as a compiler's burst comes; many
        // reach the log within one poll.
        const int units = mode == "mixed-burst" ? kBurstUnits : kLargeBurstUnits;
        for (int i = 0; i < units; ++i) {
            const std::string n = std::to_string(i);
            Out("unit" + n + ".monkey\n  unit" + n + ".monkey<3> : Warning : unused\nunit" + n +
                " : a warning here\n");
        }
        return 0;
    }
    if (mode == "server-missing" && launch) {
        // An HTML5 launch whose server is not there: the shell says so, the compiler
        // still ends with 0.
        Out("TRANS monkey compiler V1.86\nParsing...\nSemanting...\nTranslating...\nBuilding...\n");
        Err("sh: 1: " + ExecutableFolder() + "/mserver_linux: not found\n");
        return 0;
    }
    if (mode.rfind("launch-exit:", 0) == 0 && launch) {
        // The program ran, then the launcher ended with an error.
        Out("TRANS monkey compiler V1.86\nBuilding...\nTime Elapsed 00:00:01\nHello from the program\n");
        return std::atoi(mode.c_str() + 12);
    }
    if (mode == "debugstop") {
        Out("Running: main\n{{~~" + file + "<5>~~}}\n");
        return 0;
    }
    if (mode == "returncode") {
        Out("Running: main\nProcess ended, return code=65280\n");
        return 0;
    }
    // Success.
    if (newStyle) {
        Out("Parsing...\nSemanting...\nTranslating...\nCompiling...\nBuild succeeded\n");
        if (launch) Out("Running: " + file + "\nHello from the program\n");
    } else {
        Out("TRANS monkey compiler V1.86\nParsing...\nSemanting...\nTranslating...\nBuilding...\n");
        if (launch) Out("Time Elapsed 00:00:01\nHello from the program\n");
    }
    return 0;
}

// Output shapes for the capture tests; `file` is the first argument (a launched
// program's build file).
int RunShape(const std::string& mode, const std::string& file) {
    if (mode == "long-line") {
        Out(std::string(kLongLineBytes, 'x') + "\nafter\n");
    } else if (mode == "crlf") {
        Out("one\r\ntwo\r\n\r\nthree");
    } else if (mode == "nul") {
        Out(std::string("a\0b\0\0c\n", 7));
    } else if (mode.rfind("out-then-err:", 0) == 0) {
        // The second line, on the other stream, is written once the test saw the first.
        Out("out line\n");
        WaitForFile(mode.substr(13));
        Err("err line\n");
    } else if (mode == "interleave") {
        for (int i = 0; i < kInterleavedLines; ++i) {
            Out("out " + std::to_string(i) + "\n");
            Err("err " + std::to_string(i) + "\n");
        }
    } else if (mode == "game") {
        // The launched program: prints once the test saw that it runs.
        WaitForFile(ExecutableFolder() + "/go-print");
        Out("Hello from the program\nmain.monkey<3> : Error : the program's own text\nan error it reports\n");
    } else if (mode == "quick-program") {
        // A program that prints a line like a compiler's error about a file beside the
        // build file, and ends at once.
        Out(FolderOf(file) + "/good.monkey<4> : Error : value out of range\n");
    } else if (mode == "game-crash") {
        // The launched program's run-time error in a debug build, then the debug stop.
        WaitForFile(ExecutableFolder() + "/go-print");
        Out("Hello from the program\nMonkey Runtime Error : Array index out of range\n\nCall stack:\n");
        Err("{{~~" + file + "<5>~~}}\n");
        sleep(kHangSeconds);
    } else if (mode == kWakeNullProgramMode) {
        // wake's release program: tells that it runs, prints once the test saw that it
        // runs, and ends at a null object with -1.
        const std::string folder = ExecutableFolder();
        std::ofstream(folder + "/started").close();
        WaitForFile(folder + "/go-print");
        Out(ForBuildFile(kWakeNullErrorProgram, kWakeNullErrorStem, file));
        return kMinusOneExitCode;
    } else if (mode == "endless-flood") {
        // Writes until it is stopped, however fast its lines are taken.
        const std::string line = std::string(100, 'e') + "\n";
        for (;;) Err(line);
    } else if (mode == "flood") {
        std::string line(100, 'e');
        line += '\n';
        for (int i = 0; i < kFloodLines; ++i) Err(line);
        Out("flood done\n");
    } else if (mode == "grandchild") {
        return RunGrandchild();
    } else if (mode == "hang") {
        Out("hanging\n");
        // A hanging tool that the program let go of ends once the program is gone.
        const pid_t parent = getppid();
        for (int second = 0; second < kHangSeconds && getppid() == parent; ++second) sleep(1);
    } else if (mode == "stdin") {
        std::string all;
        char buffer[4096];
        ssize_t n;
        while ((n = read(STDIN_FILENO, buffer, sizeof buffer)) > 0)
            all.append(buffer, static_cast<std::size_t>(n));
        Out("stdin " + std::to_string(all.size()) + "\n");
        if (!all.empty()) Out(all);
    } else if (mode == "slow") {
        Out("first\n");
        Pause(kPauseMs);
        Out("second\n");
    } else if (mode.rfind("exit:", 0) == 0) {
        return std::atoi(mode.c_str() + 5);
    } else {
        return -1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string name = BaseName(argv[0]);
    std::string folder = ExecutableFolder();
    std::string mode = ReadMode(folder);
    WriteLog(folder, name, argc, argv);
    std::vector<std::string> args(argv + 1, argv + argc);

    int shaped = RunShape(mode, args.empty() ? std::string() : args.front());
    if (shaped >= 0) return shaped;
    if (mode == "echo-args") {
        for (const auto& a : args) Out("arg:" + a + "\n");
        char cwd[4096];
        Out(std::string("cwd:") + (getcwd(cwd, sizeof cwd) ? cwd : "") + "\n");
        return 0;
    }
    if (name.rfind("tool", 0) == 0) return 0;
    if (name.rfind("makedocs", 0) == 0) {
        Out("Making docs...\nDone.\n");
        return 0;
    }
    if (args.empty()) return PrintUsage(name, mode);
    if (args.size() == 1 && args[0] == "version") return PrintVersion(name, mode);
    return Build(name, mode, args);
}
