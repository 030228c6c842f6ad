// The window's thread while a large source's parse arrives from its worker (run under a
// display, e.g. xvfb-run): a source of 10,000, 100,000 or 700,000 functions (first
// argument) is opened, alone or beside a small source opened before it (second argument
// 1), and the program's loop runs pass by pass until the parse's results are in, its fold
// levels applied and its outline rows written. Each pass (an event handled, timer ticks
// included, or the idle tasks) is a block in which the window answers nothing.
// Counters: arrival_ms, the pass that took the parse's results in; longest_pass_ms, the
// longest pass of all; both in this thread's processor time and on the wall clock
// (..._wall_ms, which counts the pass's wait for an event while idle work is left, 1 ms
// at most, and on a busy machine other programs' turns too); open_ms, the opening
// itself (before the loop ran, not part of the arrival); passes, how many the loop took.
//
// BM_KeyBeforeParseArrival: the same source, alone, with a line typed at its top right
// after the opening, before the worker's parse arrived: that stops the parse, and the
// lexer timer's tick parses the changed text. The loop runs until that parse is in and
// everything is at rest. Counters: key_ms, the insertion itself (it waits for the worker
// to stop); longest_pass_ms and longest_pass_wall_ms as above, over the passes after it.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

#include "app/event_loop.h"
#include "bench_documents.h"
#include "editor/document_files.h"
#include "mainwindow/outline_panel.h"
#include "toolkit/editor_messages.h"
#include "toolkit/events.h"
#include "toolkit/scintilla_ids.h"

namespace {

using Clock = std::chrono::steady_clock;
using bench::ThreadMs;

// The loop gives up on a parse that never arrives.
constexpr auto kArrivalLimit = std::chrono::minutes(5);
// A pass that found nothing to do is followed by this pause (not timed), while the worker
// still parses.
constexpr auto kQuietPause = std::chrono::milliseconds(1);
constexpr double kQuietPassMs = 0.5;

double WallMs(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

// The longest passes of the loop, and the pass in which the parse was taken in.
struct PassTimes {
    double arrival = 0, arrivalWall = 0, longest = 0, longestWall = 0, passes = 0;
};

bool IsParseUnderWay(const editor::EditorDocument& document) {
    return editor::IsParsingInBackground(document) || editor::HasPendingParses();
}

// Runs the program's loop pass by pass until the document's parse is in and everything
// it brings is done; false when it never arrived.
bool RunUntilParsedAtRest(const editor::EditorDocument& document, PassTimes& times) {
    bool parsing = true;
    for (const auto begun = Clock::now(); Clock::now() - begun < kArrivalLimit;) {
        const double cpuStart = ThreadMs();
        const auto wallStart = Clock::now();
        app::RunEventLoopPass(tk::kWaitReady);
        const double cpu = ThreadMs() - cpuStart;
        const double wall = WallMs(Clock::now() - wallStart);
        times.passes += 1;
        times.longest = std::max(times.longest, cpu);
        times.longestWall = std::max(times.longestWall, wall);
        if (parsing && !IsParseUnderWay(document)) {
            parsing = false;
            times.arrival += cpu;
            times.arrivalWall += wall;
        }
        if (!parsing && !editor::HasPendingFoldLevels(document) &&
            !mainwindow::IsOutlineFilling(document.id) && app::IdleTasksAtRest())
            return true;
        if (parsing && cpu < kQuietPassMs) std::this_thread::sleep_for(kQuietPause);
    }
    return false;
}

void BM_ParseArrival(benchmark::State& state) {
    if (!bench::PrepareDocumentWindow()) {
        state.SkipWithError("no display");
        return;
    }
    const int functions = static_cast<int>(state.range(0));
    const bool besideAnother = state.range(1) != 0;
    const std::string stem = "/tmp/vostrel_parse_arrival_bench_" + std::to_string(getpid()) + "_";
    const std::string path = stem + std::to_string(functions) + ".monkey";
    const std::string otherPath = stem + "other.monkey";
    WriteFile(path, bench::MakeFunctionsSource(functions));
    WriteFile(otherPath, "Class Other\n\tField count:Int\n\tMethod Count:Int()\n\tEnd\nEnd\n");
    double opened = 0;
    PassTimes times;
    for (auto _ : state) {
        editor::EditorDocument* other =
            besideAnother ? editor::LoadDocumentFile(otherPath, nullptr) : nullptr;
        const double openStart = ThreadMs();
        editor::EditorDocument* document = editor::LoadDocumentFile(path, nullptr);
        opened += ThreadMs() - openStart;
        if (!document || (besideAnother && !other)) {
            state.SkipWithError("the file did not open");
            break;
        }
        if (!editor::IsParsingInBackground(*document)) {
            state.SkipWithError("the source was not parsed on a worker");
            break;
        }
        if (!RunUntilParsedAtRest(*document, times)) state.SkipWithError("the parse never arrived");
        state.PauseTiming();
        editor::FreeDocument(document);
        if (other) editor::FreeDocument(other);
        state.ResumeTiming();
    }
    const double rounds = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["open_ms"] = opened / rounds;
    state.counters["arrival_ms"] = times.arrival / rounds;
    state.counters["arrival_wall_ms"] = times.arrivalWall / rounds;
    state.counters["longest_pass_ms"] = times.longest;
    state.counters["longest_pass_wall_ms"] = times.longestWall;
    state.counters["passes"] = times.passes / rounds;
    std::remove(path.c_str());
    std::remove(otherPath.c_str());
}
BENCHMARK(BM_ParseArrival)
    ->ArgsProduct({{10000, 100000, 700000}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

void BM_KeyBeforeParseArrival(benchmark::State& state) {
    if (!bench::PrepareDocumentWindow()) {
        state.SkipWithError("no display");
        return;
    }
    const int functions = static_cast<int>(state.range(0));
    const std::string path = "/tmp/vostrel_key_before_parse_bench_" + std::to_string(getpid()) + "_" +
                             std::to_string(functions) + ".monkey";
    WriteFile(path, bench::MakeFunctionsSource(functions));
    double keyMs = 0;
    PassTimes times;
    for (auto _ : state) {
        editor::EditorDocument* document = editor::LoadDocumentFile(path, nullptr);
        if (!document || !editor::IsParsingInBackground(*document)) {
            state.SkipWithError("the source was not parsed on a worker");
            break;
        }
        const double keyStart = ThreadMs();
        tk::SendEditorMessageText(document->editor, sci::SCI_INSERTTEXT, 0, "Global typed:Int\n");
        keyMs += ThreadMs() - keyStart;
        if (!RunUntilParsedAtRest(*document, times)) state.SkipWithError("the parse never arrived");
        state.PauseTiming();
        editor::FreeDocument(document);
        state.ResumeTiming();
    }
    const double rounds = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["key_ms"] = keyMs / rounds;
    state.counters["longest_pass_ms"] = times.longest;
    state.counters["longest_pass_wall_ms"] = times.longestWall;
    state.counters["passes"] = times.passes / rounds;
    std::remove(path.c_str());
}
BENCHMARK(BM_KeyBeforeParseArrival)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(700000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
