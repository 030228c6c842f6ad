// Throughput of the lexer and the outline parser on the generated source.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "logic/identifier_classes.h"
#include "logic/keywords.h"
#include "logic/lexer.h"
#include "logic/outline_parser.h"

#include "bench_source.h"

namespace {

const std::string& LargeSource() {
    static const std::string source = bench::MakeLargeSource(false);
    return source;
}

const std::string& DenseSource() {
    static const std::string source = bench::MakeLargeSource(true);
    return source;
}

// The built-in keyword tables, made once: the lexer's context points into them.
const editor::KeywordTables& BuiltinTables() {
    static const editor::KeywordTables tables = [] {
        editor::KeywordTables t;
        editor::BuildKeywordMaps(t, "", "");
        return t;
    }();
    return tables;
}

// A source document's lexing context with the built-in keywords.
editor::LexContext SourceContext() {
    editor::LexContext context;
    context.words = &BuiltinTables().lexerWords;
    return context;
}

void SetSourceCounters(benchmark::State& state, const std::string& text = LargeSource()) {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
    state.counters["lines"] = static_cast<double>(std::count(text.begin(), text.end(), '\n') + 1);
    state.counters["MB"] = static_cast<double>(text.size()) / 1e6;
}

void BM_LexWholeText(benchmark::State& state) {
    const std::string& text = LargeSource();
    editor::LexContext context = SourceContext();
    for (auto _ : state) {
        auto styles = editor::StyleText(text, context);
        benchmark::DoNotOptimize(styles.data());
    }
    SetSourceCounters(state);
}
BENCHMARK(BM_LexWholeText)->Unit(benchmark::kMillisecond);

void BM_LexWholeTextWithLineStates(benchmark::State& state) {
    const std::string& text = LargeSource();
    editor::LexContext context = SourceContext();
    for (auto _ : state) {
        editor::LexLineStates states;
        auto chunk = editor::StyleLines(text, 0, 0, static_cast<int>(text.size()), &states, context);
        benchmark::DoNotOptimize(chunk.styles.data());
    }
    SetSourceCounters(state);
}
BENCHMARK(BM_LexWholeTextWithLineStates)->Unit(benchmark::kMillisecond);

void BM_LexWholeTextClassifyingIdentifiers(benchmark::State& state) {
    const std::string& text = LargeSource();
    auto parse = editor::ParseSourceOutline(text, 1);
    editor::IdentifierIndex index = editor::BuildIdentifierIndex(parse.entries, 1);
    editor::LexContext context = SourceContext();
    context.identifiers = &index;
    for (auto _ : state) {
        auto styles = editor::StyleText(text, context);
        benchmark::DoNotOptimize(styles.data());
    }
    SetSourceCounters(state);
    state.counters["entries"] = static_cast<double>(parse.entries.size());
}
BENCHMARK(BM_LexWholeTextClassifyingIdentifiers)->Unit(benchmark::kMillisecond);

// Parses as the application does: into the process-wide list and the document's level
// vector, whose storage the previous parse left (another document's entries stay).
void ParseRepeatedly(benchmark::State& state, const std::string& text) {
    editor::OutlineEntryList list = editor::ParseSourceOutline("Global other:Int\n", 2).entries;
    std::vector<int> levels;
    editor::ParseSourceOutlineInto(text, 1, {}, list, levels);
    for (auto _ : state) {
        bool hasMain = editor::ParseSourceOutlineInto(text, 1, {}, list, levels);
        benchmark::DoNotOptimize(hasMain);
        benchmark::DoNotOptimize(levels.data());
    }
    SetSourceCounters(state, text);
    state.counters["entries"] = static_cast<double>(list.size() - 1);
}

void BM_ParseOutline(benchmark::State& state) {
    ParseRepeatedly(state, LargeSource());
}
BENCHMARK(BM_ParseOutline)->Unit(benchmark::kMillisecond);

void BM_ParseDeclarationDenseOutline(benchmark::State& state) {
    ParseRepeatedly(state, DenseSource());
}
BENCHMARK(BM_ParseDeclarationDenseOutline)->Unit(benchmark::kMillisecond);

// A first parse: every entry goes to fresh memory.
void BM_ParseOutlineIntoFreshStorage(benchmark::State& state) {
    const std::string& text = LargeSource();
    for (auto _ : state) {
        auto parse = editor::ParseSourceOutline(text, 1);
        benchmark::DoNotOptimize(parse.entries.data());
    }
    SetSourceCounters(state);
}
BENCHMARK(BM_ParseOutlineIntoFreshStorage)->Unit(benchmark::kMillisecond);

}  // namespace
