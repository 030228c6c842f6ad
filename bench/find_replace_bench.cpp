// Find/replace and HTML export on the generated 20 MB source: Find Next over the whole
// document (a text it does not hold: the search runs to the end and once round), Replace
// All of a word with about 100,000 matches, and the export page's generator.
#include <benchmark/benchmark.h>

#include <optional>
#include <string>
#include <string_view>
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

// A 65-character find text that misses by its last character all through 100 MB
// (the text holds its first 64 characters over and over), so each position compares
// far before it fails. Argument 0: ignoring case; 1: with Match case; 2 and 3 the
// same searched as before, one position after the other (the case-ignoring way
// compared from every position that could start a match, Match case took each
// occurrence of the first character).
void BM_FindNearMissIn100MB(benchmark::State& state) {
    static const std::string text = [] {
        const std::string unit = std::string(64, 'x') + "y";
        std::string t;
        t.reserve(100u * 1024u * 1024u + unit.size());
        while (t.size() < 100u * 1024u * 1024u) t += unit;
        return t;
    }();
    const int way = static_cast<int>(state.range(0));
    const bool matchCase = way == 1 || way == 3;
    const std::string find = matchCase ? std::string(64, 'x') + "z" : std::string(64, 'X') + "z";
    const auto pattern = editor::PrepareSearchPattern(find, editor::FindOptions{.matchCase = matchCase});
    for (auto _ : state) {
        std::optional<editor::TextMatch> found;
        if (way < 2) {
            found = editor::FindMatchForward(text, pattern, 0, text.size());
        } else if (matchCase) {
            const std::size_t at = std::string_view(text).find(pattern.text);
            if (at != std::string_view::npos) found = editor::TextMatch{at, at + pattern.text.size()};
        } else {
            const unsigned char first = static_cast<unsigned char>(pattern.text[0]);
            for (std::size_t at = 0; at + pattern.text.size() <= text.size() && !found; ++at) {
                const unsigned char c = static_cast<unsigned char>(text[at]);
                if ((c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c) != first) continue;
                if (auto end = editor::MatchPatternAt(text, at, pattern, text.size()))
                    found = editor::TextMatch{at, *end};
            }
        }
        if (found) state.SkipWithError("a near miss was found");
        benchmark::DoNotOptimize(found);
    }
    SetBytes(state, text);
}
BENCHMARK(BM_FindNearMissIn100MB)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->Iterations(1);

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
