// Opening many small source files (10 kB each) at once in live editing components (run
// under a display, e.g. xvfb-run): as the command line hands them to a start
// (argument: the number of files), and as a session file restores them (the last tab
// the active one). Reported besides the whole time: the time per file, which stays the
// same for 1 and for 500 files when opening costs no more for a file the more are open;
// how long until the active file was shown; and the longest pass of the event loop
// meanwhile, the longest the window could not answer.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/event_loop.h"
#include "bench_documents.h"
#include "core/settings.h"
#include "core/settings_hooks.h"
#include "editor/document_open.h"
#include "editor/documents.h"
#include "editor/sessions.h"
#include "logic/session_files.h"
#include "toolkit/events.h"

namespace {

constexpr int kMostFiles = 500;
constexpr std::size_t kFileBytes = 10 * 1024;
// A pass waits at most this long for an event when the program has nothing left to do.
constexpr int kPassWaitMs = 1;
constexpr int kOpenLimitMs = 600000;

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The files and a session naming the first n of them, on disk for the whole run.
struct ManyFiles {
    std::string folder;
    std::vector<std::string> files;
    ManyFiles() : folder("/tmp/vostrel_many_files_bench_" + std::to_string(getpid())) {
        std::filesystem::create_directories(folder);
        std::string text = bench::MakeLargeSource().substr(0, kFileBytes);
        text.resize(text.rfind('\n') + 1);
        for (int i = 0; i < kMostFiles; ++i) {
            files.push_back(folder + "/unit" + std::to_string(i) + ".monkey");
            std::ofstream(files.back(), std::ios::binary) << text;
        }
    }
    ~ManyFiles() {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    std::vector<std::string> First(int count) const { return {files.begin(), files.begin() + count}; }
    std::string Session(int count) const {
        editor::SessionRecord record;
        for (int i = 0; i < count; ++i)
            record.tabs.push_back(
                editor::SessionTab{files[static_cast<std::size_t>(i)], "", i == count - 1, false});
        const std::string path = folder + "/many" + std::to_string(count) + ".vsesh";
        std::ofstream(path, std::ios::binary) << editor::FormatSessionText(record);
        return path;
    }
};

const ManyFiles& Files() {
    static const ManyFiles files;
    return files;
}

struct OpenTimes {
    double firstShownMs = -1;
    double allMs = 0;
    double longestPassMs = 0;
};

// Runs the program's loop passes from `start` until every file is open; the time the
// active file was shown is taken at the first pass that finds it shown.
bool RunUntilOpen(int count, const std::string& activePath, Clock::time_point start, OpenTimes& times) {
    auto shown = [&] {
        const editor::EditorDocument* shownDocument = editor::ShownDocument();
        return shownDocument && shownDocument->path == activePath &&
               shownDocument == editor::ActiveDocument();
    };
    if (shown()) times.firstShownMs = MsSince(start);
    while (editor::IsSessionRestoring() || editor::DocumentCount() < count) {
        if (MsSince(start) > kOpenLimitMs) return false;
        const auto passStart = Clock::now();
        app::RunEventLoopPass(kPassWaitMs);
        times.longestPassMs = std::max(times.longestPassMs, MsSince(passStart));
        if (times.firstShownMs < 0 && shown()) times.firstShownMs = MsSince(start);
    }
    times.allMs = MsSince(start);
    if (times.firstShownMs < 0 && shown()) times.firstShownMs = times.allMs;
    return editor::DocumentCount() == count && times.firstShownMs >= 0;
}

void Report(benchmark::State& state, int count, const OpenTimes& worst, double totalMs) {
    const double rounds = static_cast<double>(state.iterations());
    state.counters["ms_per_file"] = totalMs / rounds / count;
    state.counters["first_shown_ms"] = worst.firstShownMs;
    state.counters["longest_pass_ms"] = worst.longestPassMs;
    state.counters["files"] = count;
}

// One run's times: the sum of the whole openings and the worst of the rest.
void AddOpenTimes(const OpenTimes& times, OpenTimes& worst, double& totalMs) {
    totalMs += times.allMs;
    worst.firstShownMs = std::max(worst.firstShownMs, times.firstShownMs);
    worst.longestPassMs = std::max(worst.longestPassMs, times.longestPassMs);
}

// As the command line hands files to a start (the program's start-up opens what the
// settings and the command line name, then activates the one to show).
void BM_OpenManyFilesFromCommandLine(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const std::vector<std::string> paths = Files().First(count);
    OpenTimes worst;
    double totalMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (!bench::PrepareDocumentWindow()) {
            state.SkipWithError("no display");
            return;
        }
        core::EditableSettingsStartup().commandLineFiles = paths;
        core::EditableSettingsStartup().startupFiles = paths;
        core::EditableSettings().Active = paths.back();
        state.ResumeTiming();
        const auto start = Clock::now();
        editor::OpenStartupFiles();
        editor::ActivateStartupDocuments();
        OpenTimes times;
        const bool opened = RunUntilOpen(count, paths.back(), start, times);
        state.PauseTiming();
        if (!opened) {
            state.SkipWithError("the files did not open");
            return;
        }
        AddOpenTimes(times, worst, totalMs);
        core::EditableSettingsStartup().commandLineFiles.clear();
        core::EditableSettingsStartup().startupFiles.clear();
        state.ResumeTiming();
    }
    Report(state, count, worst, totalMs);
}
BENCHMARK(BM_OpenManyFilesFromCommandLine)
    ->Arg(1)
    ->Arg(50)
    ->Arg(100)
    ->Arg(200)
    ->Arg(500)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

// A session file naming the files, opened as the Open Session command does.
void BM_RestoreSessionOfManyFiles(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const std::string session = Files().Session(count);
    const std::string activePath = Files().files[static_cast<std::size_t>(count - 1)];
    OpenTimes worst;
    double totalMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (!bench::PrepareDocumentWindow()) {
            state.SkipWithError("no display");
            return;
        }
        state.ResumeTiming();
        const auto start = Clock::now();
        OpenTimes times;
        const bool opened = editor::OpenSession(session) == editor::kDocumentDone &&
                            RunUntilOpen(count, activePath, start, times);
        state.PauseTiming();
        if (!opened) {
            state.SkipWithError("the session did not open");
            return;
        }
        AddOpenTimes(times, worst, totalMs);
        state.ResumeTiming();
    }
    Report(state, count, worst, totalMs);
}
BENCHMARK(BM_RestoreSessionOfManyFiles)
    ->Arg(1)
    ->Arg(50)
    ->Arg(100)
    ->Arg(200)
    ->Arg(500)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

}  // namespace
