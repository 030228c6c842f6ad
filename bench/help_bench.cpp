// The help's first showing (run under a display, e.g. xvfb-run): the first web view is
// made as the help tab makes it, loading the browser engine's module on the way.
// Reported: the longest the loop was blocked (the view's making, in one piece) and how
// much more the first view took than a second one (the engine's load). The engine loads
// once per process: one round only.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>

#include "bench_documents.h"
#include "mainwindow/window_numbers.h"
#include "toolkit/webview.h"
#include "toolkit/widgets.h"

namespace {

constexpr int kViewSize = 400;

using Clock = std::chrono::steady_clock;

double MsBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// The module is built beside the program, one folder above the benchmarks.
std::string ModuleBesideProgram() {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return (self.parent_path().parent_path() / "vostrel-webview.so").string();
}

void BM_HelpFirstOpen(benchmark::State& state) {
    if (!bench::PrepareDocumentWindow()) {
        state.SkipWithError("no display");
        return;
    }
    tk::SetWebViewModuleFile(ModuleBesideProgram());
    double longest = 0, viewMs = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        const int view = tk::CreateWebView(mainwindow::kHelpView, tk::WidgetParent{mainwindow::kMainWindow},
                                           tk::Rect{0, 0, kViewSize, kViewSize});
        longest = std::max(longest, MsBetween(start, Clock::now()));
        if (view < 0) {
            state.SkipWithError(("no web view: " + tk::WebViewModuleError()).c_str());
            return;
        }
        // A second view costs the view alone: the rest of the first was the engine's load.
        const auto second = Clock::now();
        const int other =
            tk::CreateWebView(mainwindow::kHelpWindowView, tk::WidgetParent{mainwindow::kMainWindow},
                              tk::Rect{0, 0, kViewSize, kViewSize});
        viewMs = MsBetween(second, Clock::now());
        if (other >= 0) tk::FreeWidget(other);
        tk::FreeWidget(view);
    }
    state.counters["longest_block_ms"] = longest;
    state.counters["first_view_extra_ms"] = longest - viewMs;
    state.counters["view_ms"] = viewMs;
}
BENCHMARK(BM_HelpFirstOpen)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
