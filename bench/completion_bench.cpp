// The completion index over the 20 MB source's outline entries: building it, the lookups
// a keystroke makes (the word list for a typed prefix, the member list after "."), and
// the splice after a one-line edit.
#include <benchmark/benchmark.h>

#include <string>
#include <string_view>
#include <vector>

#include "bench_source.h"
#include "logic/completion.h"
#include "logic/keywords.h"
#include "logic/outline_parser.h"

namespace {

constexpr int kDocument = 1;

struct Parsed {
    std::string text;
    editor::OutlineEntryList entries;
    editor::FoldLevelList levels;
    editor::OutlineCheckpoints checkpoints;
};

const Parsed& LargeParse() {
    static const Parsed parsed = [] {
        Parsed p;
        p.text = bench::MakeLargeSource();
        editor::ParseSourceOutlineInto(p.text, kDocument, editor::FoldOptions{}, p.entries, p.levels,
                                       &p.checkpoints, nullptr);
        return p;
    }();
    return parsed;
}

const editor::CompletionIndex& LargeIndex() {
    static const editor::CompletionIndex index = editor::BuildCompletionIndex(LargeParse().entries);
    return index;
}

void BM_IndexCompletion(benchmark::State& state) {
    const Parsed& parsed = LargeParse();
    for (auto _ : state) {
        editor::CompletionIndex index;
        editor::IndexDocumentCompletion(index, parsed.entries, kDocument);
        benchmark::DoNotOptimize(index.documents.data());
    }
}
BENCHMARK(BM_IndexCompletion)->Unit(benchmark::kMillisecond)->Iterations(10);

// The word lists for a few typed prefixes inside a method in the middle of the text.
void BM_CompletionWordList(benchmark::State& state) {
    const Parsed& parsed = LargeParse();
    const editor::CompletionIndex& index = LargeIndex();
    editor::KeywordTables tables;
    editor::BuildKeywordMaps(tables, "", "");
    const int position = static_cast<int>(parsed.text.find("Local speed", parsed.text.size() / 2));
    const int length = static_cast<int>(parsed.text.size());
    constexpr std::string_view kPrefixes[] = {"sp", "It", "ac", "PX", "na", "Up", "zz"};
    for (auto _ : state) {
        for (std::string_view prefix : kPrefixes) {
            int count = 0;
            std::string list =
                editor::ComputeWordList(tables, index, kDocument, position, length, prefix, true, &count);
            benchmark::DoNotOptimize(list.data());
        }
    }
}
BENCHMARK(BM_CompletionWordList)->Unit(benchmark::kMicrosecond);

// The member lists for typed variables, untyped names given many times and a name not
// declared at all.
void BM_CompletionMemberList(benchmark::State& state) {
    const editor::CompletionIndex& index = LargeIndex();
    constexpr std::string_view kExpressions[] = {"items", "Speed", "x", "name", "New", "Update", "nothing"};
    for (auto _ : state) {
        for (std::string_view expression : kExpressions) {
            std::string list = editor::ComputeMemberList(index, kDocument, expression, true);
            benchmark::DoNotOptimize(list.data());
        }
    }
}
BENCHMARK(BM_CompletionMemberList)->Unit(benchmark::kMicrosecond);

// A declaration typed into a method in the middle: the reparse (untimed), then the splice
// of the index.
void BM_SpliceCompletion(benchmark::State& state) {
    const Parsed& parsed = LargeParse();
    const std::string typed = "Local added:Float\n\t\t";
    const std::size_t at = parsed.text.find("Local speed", parsed.text.size() / 2);
    std::string edited = parsed.text;
    edited.insert(at, typed);
    for (auto _ : state) {
        state.PauseTiming();
        editor::OutlineEntryList entries = parsed.entries;
        editor::FoldLevelList levels = parsed.levels;
        editor::OutlineCheckpoints checkpoints = parsed.checkpoints;
        editor::CompletionIndex index = editor::BuildCompletionIndex(entries);
        editor::OutlineEdit edit;
        editor::NoteOutlineInsertion(edit, static_cast<int>(at), static_cast<int>(typed.size()));
        editor::OutlineSplice splice;
        const bool reparsed = editor::ReparseSourceOutline(edited, kDocument, editor::FoldOptions{}, edit,
                                                           entries, levels, checkpoints, &splice);
        state.ResumeTiming();
        const bool spliced =
            reparsed && editor::SpliceDocumentCompletion(index, entries, kDocument, splice, edit);
        if (!spliced) state.SkipWithError("the index was not spliced");
        benchmark::DoNotOptimize(index.documents.data());
    }
}
BENCHMARK(BM_SpliceCompletion)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
