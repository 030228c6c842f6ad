// The code outline of the 20 MB source in a live window (run under a display, e.g.
// xvfb-run): the part of its rows written while the document opens, the idle steps that
// write the rest, and the reparse after a keystroke, which changes one row.
#include <benchmark/benchmark.h>

#include "bench_documents.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

#include "controls/tree_list.h"
#include "editor/document_files.h"
#include "editor/editor_text.h"
#include "mainwindow/document_chrome.h"
#include "mainwindow/outline_panel.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// Counters: open_ms (read, parse and the first part of the rows), fill_steps and
// longest_step_ms (the idle steps that write the rest), all_rows_ms (the steps' work),
// keystroke_ms (a character typed in a remark in the middle: the reparse and the refill
// of the rows), and the number of rows.
void BM_OutlineOfLargeDocument(benchmark::State& state) {
    if (!bench::PrepareDocumentWindow()) {
        state.SkipWithError("no display");
        return;
    }
    const std::string path = "/tmp/vostrel_outline_bench_" + std::to_string(getpid()) + ".monkey";
    const std::string text = bench::MakeLargeSource();
    {
        std::ofstream out(path, std::ios::binary);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
    }
    // A remark in the middle of the text: typing there changes no outline row.
    const std::size_t middle = text.find("' ", text.size() / 2) + 2;
    double opened = 0, steps = 0, stepWork = 0, longest = 0, keystroke = 0;
    int rows = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        editor::EditorDocument* document = editor::LoadDocumentFile(path, nullptr);
        if (!document) {
            state.SkipWithError("the file did not open");
            break;
        }
        opened += Ms(Clock::now() - start);
        for (bool more = mainwindow::IsOutlineFilling(document->id); more;) {
            const auto stepStart = Clock::now();
            more = mainwindow::StepOutlineFills();
            const double step = Ms(Clock::now() - stepStart);
            stepWork += step;
            longest = std::max(longest, step);
            steps += 1;
        }
        rows = controls::CountTreeListRows(mainwindow::DocumentOutline(document->id));
        const auto typed = Clock::now();
        editor::ReplaceEditorRange(document->editor, static_cast<int>(middle), static_cast<int>(middle) + 1,
                                   "X");
        editor::ReparsePendingDocuments();
        while (mainwindow::StepOutlineFills()) {
        }
        keystroke += Ms(Clock::now() - typed);
        state.PauseTiming();
        editor::FreeDocument(document);
        state.ResumeTiming();
    }
    const double rounds = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["open_ms"] = opened / rounds;
    state.counters["fill_steps"] = steps / rounds;
    state.counters["longest_step_ms"] = longest;
    state.counters["all_rows_ms"] = stepWork / rounds;
    state.counters["keystroke_ms"] = keystroke / rounds;
    state.counters["rows"] = rows;
    std::remove(path.c_str());
}
BENCHMARK(BM_OutlineOfLargeDocument)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
