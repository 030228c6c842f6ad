// Replace All in a live editing component: a word of the generated 20 MB source with
// about 100,000 matches replaced as one undo step (run under a display, e.g. xvfb-run).
#include <benchmark/benchmark.h>

#include "bench_documents.h"
#include "editor/documents.h"
#include "editor/editor_text.h"
#include "editor/find_replace.h"

namespace {

void BM_ReplaceAllInEditor(benchmark::State& state) {
    if (!bench::PrepareDocumentWindow()) {
        state.SkipWithError("no display");
        return;
    }
    static const std::string source = bench::MakeLargeSource(false);
    editor::EditorDocument* document = editor::NewDocument(true, "");
    if (!document) {
        state.SkipWithError("no document");
        return;
    }
    int count = 0;
    for (auto _ : state) {
        state.PauseTiming();
        editor::SetEditorText(document->editor, source);
        editor::EmptyEditorUndoHistory(document->editor);
        state.ResumeTiming();
        count =
            editor::ReplaceAllMatches(*document, "Float", "Double", editor::FindOptions{false, true}, false);
    }
    state.counters["replacements"] = count;
    editor::FreeDocument(document);
}
BENCHMARK(BM_ReplaceAllInEditor)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
