// Find/replace and HTML export on the generated 20 MB source: Find Next over the whole
// document (a text it does not hold: the search runs to the end and once round), Replace
// All of a word with about 100,000 matches, and the export page's generator.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench_source.h"
#include "logic/find_replace_logic.h"
#include "logic/html_export.h"
#include "logic/keywords.h"
#include "logic/lexer.h"
#include "logic/search_text.h"
#include "logic/themes.h"

namespace {

const std::string& LargeSource() {
    static const std::string source = bench::MakeLargeSource(false);
    return source;
}

void SetBytes(benchmark::State& state, const std::string& text) {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}

// Arguments: match case (0/1), direction (1 forward, -1 backward).
void BM_FindNextWholeDocument(benchmark::State& state) {
    const std::string& text = LargeSource();
    const editor::FindOptions options{.matchCase = state.range(0) != 0, .wholeWord = false};
    const int direction = static_cast<int>(state.range(1));
    const auto pattern = editor::PrepareSearchPattern("hitSounds", options);
    const std::size_t from = direction > 0 ? 0 : text.size();
    for (auto _ : state) {
        auto found = editor::FindNextMatch(text, pattern, from, direction);
        benchmark::DoNotOptimize(found);
    }
    SetBytes(state, text);
}
BENCHMARK(BM_FindNextWholeDocument)
    ->Args({0, 1})
    ->Args({1, 1})
    ->Args({0, -1})
    ->Args({1, -1})
    ->Unit(benchmark::kMillisecond);

// A word of the text, whole words, ignoring case: the plan and the changed text.
void BM_ReplaceAllWord(benchmark::State& state) {
    const std::string& text = LargeSource();
    const editor::FindOptions options{.matchCase = false, .wholeWord = true};
    const auto pattern = editor::PrepareSearchPattern("Float", options);
    const std::string replacement = "Double";
    std::size_t count = 0;
    for (auto _ : state) {
        const auto plan = editor::PlanReplaceAll(text, 0, text.size(), pattern, replacement.size());
        std::string changed = editor::ApplyReplaceAll(text, plan, replacement);
        count = plan.matches.size();
        benchmark::DoNotOptimize(changed.data());
    }
    state.counters["replaced"] = static_cast<double>(count);
    SetBytes(state, text);
}
BENCHMARK(BM_ReplaceAllWord)->Unit(benchmark::kMillisecond);

// Argument: SyntaxHighlighting (0/1). The styles are the lexer's with the built-in keywords.
void BM_HtmlExportPage(benchmark::State& state) {
    const std::string& text = LargeSource();
    static const std::vector<unsigned char> styles = [&] {
        editor::KeywordTables tables;
        editor::BuildKeywordMaps(tables, "", "");
        editor::LexContext context;
        context.words = &tables.lexerWords;
        return editor::StyleText(text, context);
    }();
    core::ThemeTable theme{};
    const editor::HtmlExportSettings settings{"DejaVu Sans Mono", 10, 2, state.range(0) != 0};
    std::size_t pageBytes = 0;
    for (auto _ : state) {
        std::string page = editor::WriteHtmlExport(text, styles, theme, settings, "bench.monkey");
        pageBytes = page.size();
        benchmark::DoNotOptimize(page.data());
    }
    state.counters["page MB"] = static_cast<double>(pageBytes) / 1e6;
    SetBytes(state, text);
}
BENCHMARK(BM_HtmlExportPage)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace
