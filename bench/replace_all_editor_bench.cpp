// Replace All in a live editing component (run under a display, e.g. xvfb-run): a word
// of the generated 20 MB source with about 100,000 matches, and 1.29 million matches in
// a 10 MB text, each as one undo step, then undone. The program's way runs in slices
// behind the main window's requester: the longest slice is the longest the event loop
// waited for one, and the window manager's ping, sent all along, says how long the
// window did not answer (the slices, and what the turns between them left undone). The
// one-replacement-per-match way the program had before, in one go, is measured beside it. The text is a file
// opened as the program opens one, or set by one edit, which leaves the component's buffers no room to
// lengthen the text into.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>

#include "bench_documents.h"
#include "editor/document_files.h"
#include "editor/documents.h"
#include "editor/editor_text.h"
#include "editor/find_replace.h"
#include "logic/find_replace_logic.h"
#include "mainwindow/requesters.h"
#include "toolkit/editor_messages.h"
#include "toolkit/editor_widget.h"
#include "toolkit/scintilla_ids.h"
#include "toolkit/toolkit.h"
#include "toolkit/windows.h"

// Last: Xlib's macros (None, Status) must not reach the headers above.
#include "window_ping.h"

namespace {

constexpr std::size_t kDenseBytes = 10u * 1024u * 1024u;

// 16 bytes a line, two whole-word matches of "a" in each: 1.31 million in 10 MB.
const std::string& DenseText() {
    static const std::string text = [] {
        std::string t;
        t.reserve(kDenseBytes + 16);
        while (t.size() < kDenseBytes) t += "sum = a + a * 2\n";
        return t;
    }();
    return text;
}

const std::string& LargeSource() {
    static const std::string source = bench::MakeLargeSource(false);
    return source;
}

// The text written to a file of its own for the benchmarks that open it.
struct TextFile {
    std::string path;
    TextFile(const std::string& text, const char* name)
        : path("/tmp/vostrel_replace_all_bench_" + std::to_string(getpid()) + name) {
        std::ofstream(path, std::ios::binary) << text;
    }
    ~TextFile() { std::remove(path.c_str()); }
};

struct Case {
    const std::string* text;
    const std::string* path;
    const char* find;
    const char* replacement;
};

Case CaseOf(benchmark::State& state) {
    if (state.range(0) == 0) {
        static const TextFile file(LargeSource(), "_source.txt");
        return {&LargeSource(), &file.path, "Float", "Double"};
    }
    static const TextFile file(DenseText(), "_dense.txt");
    return {&DenseText(), &file.path, "a", "bb"};
}

double MsSince(std::int64_t start) {
    return static_cast<double>(tk::ElapsedMs() - start);
}

// Argument 0: the 20 MB source; 1: the dense 10 MB text. Argument 1: the program's
// sliced Replace All (1), or one replacement per match in one go as before (0).
// Argument 2: the text opened from a file, in a new document each time (0), or set by
// one edit in the same document (1).
void BM_ReplaceAllInEditor(benchmark::State& state) {
    if (!bench::PrepareDocumentWindow()) {
        state.SkipWithError("no display");
        return;
    }
    const Case c = CaseOf(state);
    const bool sliced = state.range(1) != 0;
    const bool opened = state.range(2) == 0;
    editor::EditorDocument* document = opened ? nullptr : editor::NewDocument(true, "");
    if (!opened && !document) {
        state.SkipWithError("no document");
        return;
    }
    const editor::FindOptions options{false, true};
    double longestBlock = 0;
    double longestUnanswered = 0;
    double undoMs = 0;
    int count = 0;
    std::int64_t blockStart = 0;
    bool slicesRan = false;
    // The main window's requester, the slices timed: from the call to the first slice's
    // return (planning included), then each slice.
    editor::SetSlicedWorkRunner(
        [&](const std::function<bool()>& step, const std::function<std::string()>& progress) {
            longestBlock = std::max(longestBlock, MsSince(blockStart));
            slicesRan = true;
            return mainwindow::WaitWithStop(
                "bench", "", "Stop",
                [&] {
                    const std::int64_t sliceStart = tk::ElapsedMs();
                    const bool done = step();
                    longestBlock = std::max(longestBlock, MsSince(sliceStart));
                    return done;
                },
                mainwindow::kMainWindow, progress);
        });
    for (auto _ : state) {
        state.PauseTiming();
        if (opened) {
            if (document) editor::FreeDocument(document);
            document = editor::LoadDocumentFile(*c.path, nullptr);
            if (!document) {
                state.SkipWithError("the file did not open");
                break;
            }
        } else {
            editor::SetEditorText(document->editor, *c.text);
            editor::EmptyEditorUndoHistory(document->editor);
        }
        const int editor = document->editor;
        state.ResumeTiming();
        blockStart = tk::ElapsedMs();
        slicesRan = false;
        if (sliced) {
            bench::WindowPinger pinger(tk::NativeWindowId(mainwindow::kMainWindow));
            count = editor::ReplaceAllMatches(*document, c.find, c.replacement, options, false);
            longestUnanswered = std::max(longestUnanswered, pinger.Stop());
            // All in the first slice: the whole call was one block.
            if (!slicesRan) longestBlock = std::max(longestBlock, MsSince(blockStart));
        } else {
            const auto plan = editor::PlanReplaceAll(editor::PeekEditorText(editor), 0, c.text->size(),
                                                     editor::PrepareSearchPattern(c.find, options),
                                                     std::string(c.replacement).size());
            editor::BeginEditorUndoStep(editor);
            for (auto match = plan.matches.rbegin(); match != plan.matches.rend(); ++match)
                editor::ReplaceEditorRange(editor, static_cast<int>(match->start),
                                           static_cast<int>(match->end), c.replacement);
            editor::EndEditorUndoStep(editor);
            count = static_cast<int>(plan.matches.size());
            longestBlock = std::max(longestBlock, MsSince(blockStart));
        }
        state.PauseTiming();
        const std::int64_t undoStart = tk::ElapsedMs();
        tk::SendEditorMessage(editor, sci::SCI_UNDO);
        undoMs = std::max(undoMs, MsSince(undoStart));
        state.ResumeTiming();
    }
    editor::SetSlicedWorkRunner(nullptr);
    state.counters["replacements"] = count;
    state.counters["longest_block_ms"] = longestBlock;
    if (sliced) state.counters["longest_unanswered_ms"] = longestUnanswered;
    state.counters["undo_ms"] = undoMs;
    if (document) editor::FreeDocument(document);
}
BENCHMARK(BM_ReplaceAllInEditor)
    ->Args({0, 1, 0})
    ->Args({0, 0, 0})
    ->Args({1, 1, 0})
    ->Args({1, 0, 0})
    ->Args({0, 1, 1})
    ->Args({1, 1, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

}  // namespace
