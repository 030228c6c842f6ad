// The code outline of the 20 MB source in a live window (run under a display, e.g.
// xvfb-run): the part of its rows written while the document opens, the idle steps that
// write the rest, and the reparse after a keystroke, which changes one row.
#include <benchmark/benchmark.h>

#include "bench_documents.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <string>
#include <thread>

#include "controls/tree_list.h"
#include "editor/document_files.h"
#include "editor/editor_language.h"
#include "editor/editor_setup.h"
#include "editor/editor_text.h"
#include "mainwindow/document_chrome.h"
#include "mainwindow/outline_panel.h"

namespace {

using Clock = std::chrono::steady_clock;

using bench::ThreadMs;

// About a screen of text.
constexpr int kScreenBytes = 4096;

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// Counters: open_ms (read, and the parse when it is not left to a worker), fill_steps
// and longest_step_ms (the idle steps that write the rows), all_rows_ms (the steps'
// work), fold_levels_ms (the idle steps that take the worker's parse and give the
// component its fold levels), keystroke_ms (a character typed in a remark in the middle:
// the reparse and the refill of the rows), and the number of rows. The idle steps are
// timed in processor time of this thread, so a worker's parse does not count.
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
    double opened = 0, steps = 0, stepWork = 0, longest = 0, keystroke = 0, foldWork = 0;
    int rows = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        editor::EditorDocument* document = editor::LoadDocumentFile(path, nullptr);
        if (!document) {
            state.SkipWithError("the file did not open");
            break;
        }
        opened += Ms(Clock::now() - start);
        const bench::IdleStepTimes idle = bench::RunIdleStepsAfterOpening(document->id);
        foldWork += idle.foldMs;
        stepWork += idle.fillMs;
        longest = std::max(longest, idle.longestFillMs);
        steps += idle.fillSteps;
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
    state.counters["fold_levels_ms"] = foldWork / rounds;
    state.counters["keystroke_ms"] = keystroke / rounds;
    state.counters["rows"] = rows;
    std::remove(path.c_str());
}
BENCHMARK(BM_OutlineOfLargeDocument)->Unit(benchmark::kMillisecond)->Iterations(2);

// A pause in typing in the 20 MB source as the window goes through it: the lexer
// timer's tick, then idle steps (the rest of a reparse, fold levels, outline rows) and
// the styling of the lines on screen, each timed on its own (processor time).
// longest_step_ms is the longest the window stops answering; all_steps_ms their sum. The edit (argument):
// 0 a character in a remark in the middle, 1 a character added to a declared name in
// the middle (the completion and identifier indexes change), 2 a class opened near the
// top and never closed (every later line's block depth changes).
void BM_PauseAfterTyping(benchmark::State& state) {
    if (!bench::PrepareDocumentWindow()) {
        state.SkipWithError("no display");
        return;
    }
    const std::string path = "/tmp/vostrel_pause_bench_" + std::to_string(getpid()) + ".monkey";
    const std::string text = bench::MakeLargeSource();
    {
        std::ofstream out(path, std::ios::binary);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
    }
    std::size_t at = 0;
    std::string typed = "X";
    switch (state.range(0)) {
        case 0:
            at = text.find("' ", text.size() / 2) + 2;
            break;
        case 1:
            at = text.find("Local speed", text.size() / 2) + 11;
            break;
        default:
            at = text.find("Class ");
            typed = "Class Open\n";
            break;
    }
    editor::EditorSetup().identifierStyling = true;
    double longest = 0, all = 0, steps = 0;
    // The longest step of each kind: the timer's tick, idle steps of the reparse and
    // levels, of the outline rows, the styling on screen, the completion index.
    double timerTick = 0, idleParse = 0, idleRows = 0, screen = 0, completion = 0;
    for (auto _ : state) {
        state.PauseTiming();
        editor::EditorDocument* document = editor::LoadDocumentFile(path, nullptr);
        if (!document) {
            state.SkipWithError("the file did not open");
            break;
        }
        while (mainwindow::StepOutlineFills() || editor::ApplyPendingFoldLevels()) {
        }
        const int editor = document->editor;
        const int line = editor::GetEditorLineOfPosition(editor, static_cast<int>(at));
        const int shown = editor::GetEditorLineStart(editor, line);
        // The screen shows the place being typed at.
        editor::SetEditorFirstVisibleLine(editor, line);
        // In use as while typing: the completion index and the styles on screen current.
        editor::CurrentCompletionIndex();
        editor::StyleDocumentRange(*document, shown, shown + kScreenBytes);
        // Typed before the byte at `at` (a range of one byte: an empty one is no edit).
        editor::ReplaceEditorRange(editor, static_cast<int>(at), static_cast<int>(at) + 1, typed + text[at]);
        editor::StyleDocumentRange(*document, shown, shown + kScreenBytes);
        state.ResumeTiming();
        auto timed = [&](auto step, double& phase) {
            const double start = ThreadMs();
            const bool more = step();
            const double ms = ThreadMs() - start;
            phase = std::max(phase, ms);
            longest = std::max(longest, ms);
            all += ms;
            steps += 1;
            return more;
        };
        timed(
            [] {
                editor::ReparsePendingDocuments();
                return true;
            },
            timerTick);
        for (bool more = true; more;) {
            more = timed([] { return editor::ApplyPendingFoldLevels(); }, idleParse);
            more = timed([] { return mainwindow::StepOutlineFills(); }, idleRows) || more;
        }
        timed(
            [&] {
                editor::StyleDocumentRange(*document, shown, shown + kScreenBytes);
                return true;
            },
            screen);
        timed(
            [] {
                editor::CurrentCompletionIndex();
                return true;
            },
            completion);
        state.PauseTiming();
        editor::FreeDocument(document);
        state.ResumeTiming();
    }
    const double rounds = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["longest_step_ms"] = longest;
    state.counters["all_steps_ms"] = all / rounds;
    state.counters["steps"] = steps / rounds;
    state.counters["tick_ms"] = timerTick;
    state.counters["idle_parse_ms"] = idleParse;
    state.counters["idle_rows_ms"] = idleRows;
    state.counters["screen_ms"] = screen;
    state.counters["completion_ms"] = completion;
    std::remove(path.c_str());
}
BENCHMARK(BM_PauseAfterTyping)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
