// The help's first showing (run under a display, e.g. xvfb-run): the browser engine's
// module loads on a worker thread while the loop goes on, then the view is made, as the
// help tab does it. Reported: the longest the loop was blocked meanwhile (the largest
// gap between two of its passes, the view's making included), the time until the engine
// was loaded and the time the view's making took. The engine loads once per process:
// one round only.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>

#include "bench_documents.h"
#include "mainwindow/window_numbers.h"
#include "toolkit/events.h"
#include "toolkit/webview.h"
#include "toolkit/widgets.h"

namespace {

constexpr int kPassWaitMs = 5;
constexpr int kLoadLimitMs = 120000;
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
    if (tk::IsWebViewModuleLoaded()) {
        state.SkipWithError("the engine was loaded before");
        return;
    }
    tk::SetWebViewModuleFile(ModuleBesideProgram());
    double longest = 0, loadMs = 0, viewMs = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        tk::StartLoadingWebViewModule();
        auto last = start;
        while (!tk::IsWebViewModuleLoaded() && MsBetween(start, Clock::now()) < kLoadLimitMs) {
            tk::EventWait(kPassWaitMs);
            const auto now = Clock::now();
            longest = std::max(longest, MsBetween(last, now));
            last = now;
        }
        loadMs = MsBetween(start, Clock::now());
        const auto viewStart = Clock::now();
        const int view = tk::CreateWebView(mainwindow::kHelpView, tk::WidgetParent{mainwindow::kMainWindow},
                                           tk::Rect{0, 0, kViewSize, kViewSize});
        viewMs = MsBetween(viewStart, Clock::now());
        longest = std::max(longest, viewMs);
        if (view < 0) {
            state.SkipWithError(("no web view: " + tk::WebViewModuleError()).c_str());
            return;
        }
        tk::FreeWidget(view);
    }
    state.counters["longest_block_ms"] = longest;
    state.counters["engine_load_ms"] = loadMs;
    state.counters["view_ms"] = viewMs;
}
BENCHMARK(BM_HelpFirstOpen)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
