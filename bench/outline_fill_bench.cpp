// The code outline's fill of sources made of nothing but functions (run under a display,
// e.g. xvfb-run): 10,000, 100,000 and 700,000 rows (argument), written in the idle steps
// that follow the opening. Each step adds a part of the rows; when a step costs the same
// however many rows the list holds already, the cost per row (us_per_row) is the same
// for every size. rss_growth_mb is what the process's resident memory grew by from
// before the opening to the end of the fill, its peak (peak_growth_mb) from the same
// start: the document's text, its styles, its outline entries and the list's rows;
// opened_growth_mb the part of it that the opening took before the first idle step.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>

#include "bench_documents.h"
#include "controls/tree_list.h"
#include "editor/document_files.h"
#include "mainwindow/document_chrome.h"
#include "mainwindow/outline_lists.h"
#include "mainwindow/outline_panel.h"

namespace {

constexpr double kKilobytesPerMegabyte = 1024.0;

void BM_OutlineFillOfManyFunctions(benchmark::State& state) {
    if (!bench::PrepareDocumentWindow()) {
        state.SkipWithError("no display");
        return;
    }
    const int functions = static_cast<int>(state.range(0));
    const std::string path = "/tmp/vostrel_outline_fill_bench_" + std::to_string(getpid()) + "_" +
                             std::to_string(functions) + ".monkey";
    {
        const std::string text = bench::MakeFunctionsSource(functions);
        std::ofstream out(path, std::ios::binary);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
    }
    double stepWork = 0, steps = 0, longest = 0, rssGrowth = 0, peakGrowth = 0, openedGrowth = 0;
    int rows = 0;
    for (auto _ : state) {
        const long rssBefore = bench::StatusKilobytes("VmRSS:");
        bench::ResetPeakMemory();
        const long peakBefore = bench::StatusKilobytes("VmHWM:");
        editor::EditorDocument* document = editor::LoadDocumentFile(path, nullptr);
        if (!document) {
            state.SkipWithError("the file did not open");
            break;
        }
        openedGrowth +=
            static_cast<double>(bench::StatusKilobytes("VmRSS:") - rssBefore) / kKilobytesPerMegabyte;
        const bench::IdleStepTimes idle = bench::RunIdleStepsAfterOpening(document->id);
        stepWork += idle.fillMs;
        longest = std::max(longest, idle.longestFillMs);
        steps += idle.fillSteps;
        rows = controls::CountTreeListRows(mainwindow::DocumentOutline(document->id));
        rssGrowth +=
            static_cast<double>(bench::StatusKilobytes("VmRSS:") - rssBefore) / kKilobytesPerMegabyte;
        peakGrowth +=
            static_cast<double>(bench::StatusKilobytes("VmHWM:") - peakBefore) / kKilobytesPerMegabyte;
        state.PauseTiming();
        editor::FreeDocument(document);
        state.ResumeTiming();
    }
    const double rounds = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["rows"] = rows;
    state.counters["fill_steps"] = steps / rounds;
    state.counters["fill_ms"] = stepWork / rounds;
    state.counters["longest_step_ms"] = longest;
    state.counters["us_per_row"] = rows > 0 ? stepWork / rounds * 1e3 / rows : 0;
    state.counters["rss_growth_mb"] = rssGrowth / rounds;
    state.counters["peak_growth_mb"] = peakGrowth / rounds;
    state.counters["opened_growth_mb"] = openedGrowth / rounds;
    std::remove(path.c_str());
}
BENCHMARK(BM_OutlineFillOfManyFunctions)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(700000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
