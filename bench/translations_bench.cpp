// Placeholder expansion of one language entry that holds many placeholders: the time
// should grow with the length of the entry, not with its square.
#include <benchmark/benchmark.h>

#include <string>

#include "logic/translations.h"

namespace {

void BM_ExpandManyPlaceholders(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    core::IniDocument document;
    core::IniEntry entry;
    entry.key = "language.author";
    for (std::size_t i = 0; i < count; ++i) entry.raw += "a {SOFTWARE} b|";
    document.entries.push_back(entry);
    core::SetPlaceholder(&document, "SOFTWARE", "Vostrel", false);
    core::SetPlaceholder(&document, "EXPLORER", "Files", false);
    for (auto _ : state) {
        core::ExpandAllPlaceholders(&document);
        benchmark::DoNotOptimize(document.entries.front().resolved.data());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ExpandManyPlaceholders)
    ->RangeMultiplier(3)
    ->Range(1000, 30000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

}  // namespace
