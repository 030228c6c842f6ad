// The pure transformations of the line-comment and indentation commands over the
// generated 20 MB source: every line selected, as a select-all followed by the command.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

#include "bench_source.h"
#include "logic/indentation.h"
#include "logic/line_comments.h"

namespace {

// One tab width serves every command here, so the blank-indented input is built with the same
// width the conversion back to tabs then uses.
constexpr int kTabWidth = 4;

// Built once on the first call and shared by every benchmark, so generating the 20 MB text is kept
// out of the timed rounds.
const std::string& LargeSource() {
    static const std::string source = bench::MakeLargeSource(false);
    return source;
}

// The source commented once, for the toggle that uncomments.
const std::string& CommentedSource() {
    // The lambda runs once; with every line in the input and the caret at the text's end, the
    // toggle's replacements are applied to give the commented text.
    static const std::string source = [] {
        const std::string& text = LargeSource();
        editor::LineCommandInput input;
        input.lines = text;
        input.caret = static_cast<int>(text.size());
        input.tabWidth = kTabWidth;
        return editor::ApplyReplacements(text, editor::ToggleLineComments(input));
    }();
    return source;
}

// The source indented with blanks, for the conversion to tabs.
const std::string& BlankIndentedSource() {
    static const std::string source = [] {
        const std::string& text = LargeSource();
        return editor::ApplyReplacements(text, editor::ConvertIndentation(text, false, kTabWidth, 0, 0).edit);
    }();
    return source;
}

// Bytes are iterations times the text's size; lines are newlines plus one, so a text without a
// newline counts one line; MB is decimal.
void SetCounters(benchmark::State& state, const std::string& text) {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
    state.counters["lines"] = static_cast<double>(std::count(text.begin(), text.end(), '\n') + 1);
    state.counters["MB"] = static_cast<double>(text.size()) / 1e6;
}

// The input is filled once, before the loop, so copying the 20 MB text into it is not timed; each
// round computes the edit without applying it.
void ToggleAll(benchmark::State& state, const std::string& text) {
    editor::LineCommandInput input;
    input.lines = text;
    input.caret = static_cast<int>(text.size());
    input.tabWidth = kTabWidth;
    for (auto _ : state) {
        editor::MultiRangeEdit edit = editor::ToggleLineComments(input);
        benchmark::DoNotOptimize(edit.replacements.data());
    }
    SetCounters(state, text);
}

void BM_ToggleCommentsOnEveryLine(benchmark::State& state) {
    ToggleAll(state, LargeSource());
}
BENCHMARK(BM_ToggleCommentsOnEveryLine)->Unit(benchmark::kMillisecond);

// The input is the already commented text, so this toggle takes the uncommenting path.
void BM_ToggleCommentsOffEveryLine(benchmark::State& state) {
    ToggleAll(state, CommentedSource());
}
BENCHMARK(BM_ToggleCommentsOffEveryLine)->Unit(benchmark::kMillisecond);

void BM_ConvertTabsToSpaces(benchmark::State& state) {
    const std::string& text = LargeSource();
    for (auto _ : state) {
        // False converts to blanks, as BlankIndentedSource uses it; the replacements are only
        // computed, never applied.
        editor::IndentConversion converted = editor::ConvertIndentation(text, false, kTabWidth, 0, 0);
        benchmark::DoNotOptimize(converted.edit.replacements.data());
    }
    SetCounters(state, text);
}
BENCHMARK(BM_ConvertTabsToSpaces)->Unit(benchmark::kMillisecond);

void BM_ConvertSpacesToTabs(benchmark::State& state) {
    const std::string& text = BlankIndentedSource();
    for (auto _ : state) {
        // True turns the blank indentation back into tabs.
        editor::IndentConversion converted = editor::ConvertIndentation(text, true, kTabWidth, 0, 0);
        benchmark::DoNotOptimize(converted.edit.replacements.data());
    }
    SetCounters(state, text);
}
BENCHMARK(BM_ConvertSpacesToTabs)->Unit(benchmark::kMillisecond);

}  // namespace
