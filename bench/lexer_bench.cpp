// Throughput of the lexer and the outline parser on the generated source.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <string>
#include <string_view>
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

// The yardstick for the lexer: a bare state machine that walks the same bytes and
// writes a style byte for each, telling identifiers, numbers, strings and comments
// apart, with no keywords, no line states and no classes.
enum ReferenceStyle : char { kPlain, kWord, kNumber, kText, kNote };

constexpr bool IsBetween(unsigned c, char low, char high) {
    return c - static_cast<unsigned char>(low) <= static_cast<unsigned>(high - low);
}

std::vector<char> StyleWithBareStateMachine(std::string_view text) {
    std::vector<char> styles(text.size());
    ReferenceStyle style = kPlain;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const bool wordChar =
            IsBetween(c | 0x20, 'a', 'z') || IsBetween(c, '0', '9') || c == '_' || c >= 0x80;
        switch (style) {
            case kWord:
            case kNumber:
                if (!wordChar && c != '.') style = kPlain;
                break;
            case kText:
                if (c == '"' || c == '\n') style = kPlain;
                styles[i] = kText;
                continue;
            case kNote:
                if (c == '\n') style = kPlain;
                break;
            case kPlain:
                break;
        }
        if (style == kPlain) {
            if (IsBetween(c, '0', '9') || c == '$' || c == '%') {
                style = kNumber;
            } else if (wordChar) {
                style = kWord;
            } else if (c == '"') {
                style = kText;
            } else if (c == '\'') {
                style = kNote;
            }
        }
        styles[i] = style;
    }
    return styles;
}

void BM_BareStateMachine(benchmark::State& state) {
    const std::string& text = LargeSource();
    for (auto _ : state) {
        auto styles = StyleWithBareStateMachine(text);
        benchmark::DoNotOptimize(styles.data());
    }
    SetSourceCounters(state);
}
BENCHMARK(BM_BareStateMachine)->Unit(benchmark::kMillisecond);

// The processor time of this thread: the machine may be busy with other work.
double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The bare state machine's processor time over the source, best of a few runs.
double BareStateMachineSeconds() {
    static const double seconds = [] {
        constexpr int kRuns = 5;
        double best = 1e9;
        for (int run = 0; run < kRuns; ++run) {
            const double start = ThreadSeconds();
            auto styles = StyleWithBareStateMachine(LargeSource());
            benchmark::DoNotOptimize(styles.data());
            best = std::min(best, ThreadSeconds() - start);
        }
        return best;
    }();
    return seconds;
}

// Runs `lex` as the benchmark's body and reports its speed as a share of the bare
// state machine's (percent_of_bare: 100 is as fast).
template <typename Lex>
void LexAgainstBareStateMachine(benchmark::State& state, Lex lex) {
    const double bare = BareStateMachineSeconds();
    double best = 1e9;
    for (auto _ : state) {
        const double start = ThreadSeconds();
        lex();
        best = std::min(best, ThreadSeconds() - start);
    }
    SetSourceCounters(state);
    state.counters["percent_of_bare"] = 100.0 * bare / best;
}

void BM_LexWholeText(benchmark::State& state) {
    const std::string& text = LargeSource();
    editor::LexContext context = SourceContext();
    LexAgainstBareStateMachine(state, [&] {
        auto styles = editor::StyleText(text, context);
        benchmark::DoNotOptimize(styles.data());
    });
}
BENCHMARK(BM_LexWholeText)->Unit(benchmark::kMillisecond);

void BM_LexWholeTextWithLineStates(benchmark::State& state) {
    const std::string& text = LargeSource();
    editor::LexContext context = SourceContext();
    LexAgainstBareStateMachine(state, [&] {
        editor::LexLineStates states;
        auto chunk = editor::StyleLines(text, 0, 0, static_cast<int>(text.size()), &states, context);
        benchmark::DoNotOptimize(chunk.styles.data());
    });
}
BENCHMARK(BM_LexWholeTextWithLineStates)->Unit(benchmark::kMillisecond);

void BM_LexWholeTextClassifyingIdentifiers(benchmark::State& state) {
    const std::string& text = LargeSource();
    auto parse = editor::ParseSourceOutline(text, 1);
    editor::IdentifierIndex index = editor::BuildIdentifierIndex(parse.entries, 1);
    editor::LexContext context = SourceContext();
    context.identifiers = &index;
    LexAgainstBareStateMachine(state, [&] {
        auto styles = editor::StyleText(text, context);
        benchmark::DoNotOptimize(styles.data());
    });
    state.counters["entries"] = static_cast<double>(parse.entries.size());
}
BENCHMARK(BM_LexWholeTextClassifyingIdentifiers)->Unit(benchmark::kMillisecond);

// Parses as the application does: into the process-wide list and the document's level
// vector, whose storage the previous parse left (another document's entries stay).
void ParseRepeatedly(benchmark::State& state, const std::string& text) {
    editor::OutlineEntryList list = editor::ParseSourceOutline("Global other:Int\n", 2).entries;
    editor::FoldLevelList levels;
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
