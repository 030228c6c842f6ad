// The help's first showing (run under a display, e.g. xvfb-run): the browser engine is
// prepared from the loop's passes as the help's idle task does it (the module loading on
// a worker thread, the engine's start and the view each a step of their own), then the
// view's first page comes. Reported: the longest the loop was blocked on the way (the
// largest gap between two of its passes), the time until the view stood and until its
// first page had loaded, the longest of the engine's steps, the view's making, and the
// memory the engine added to the process. The engine loads once per process: one round only.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>

#include "bench_documents.h"
#include "bench_process.h"
#include "mainwindow/window_numbers.h"
#include "toolkit/events.h"
#include "toolkit/webview.h"
#include "toolkit/widgets.h"

namespace {

constexpr int kPassWaitMs = 5;
constexpr int kQuietPasses = 20;
constexpr int kLoadLimitMs = 120000;
constexpr int kViewSize = 400;
constexpr double kKilobytesPerMegabyte = 1024.0;
constexpr const char* kFirstPage = "<html><body><h1>Help</h1><p>The first page.</p></body></html>";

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

// The loop's passes, timed: the longest gap between two of them.
struct PassClock {
    Clock::time_point start = Clock::now();
    Clock::time_point last = start;
    double longest = 0;
    void Pass() {
        const auto now = Clock::now();
        longest = std::max(longest, MsBetween(last, now));
        last = now;
    }
    bool TimeUp() const { return MsBetween(start, Clock::now()) > kLoadLimitMs; }
};

void BM_HelpFirstOpen(benchmark::State& state) {
    if (!bench::PrepareDocumentWindow()) {
        state.SkipWithError("no display");
        return;
    }
    tk::SetWebViewModuleFile(ModuleBesideProgram());
    // The help is first opened in a window that stands: its own first events are done.
    for (int quiet = 0; quiet < kQuietPasses;)
        quiet = tk::EventWait(kPassWaitMs).kind == tk::NoEvent ? quiet + 1 : 0;
    const long rssBefore = bench::StatusKilobytes("VmRSS:");
    double viewReadyMs = 0, pageMs = 0, longestStep = 0, viewMs = 0, longestBeforeView = 0;
    PassClock passes;
    for (auto _ : state) {
        passes = PassClock{};
        int view = -1;
        while (view < 0 && !passes.TimeUp()) {
            const auto stepStart = Clock::now();
            const tk::WebViewEngineStep step = tk::PrepareWebViewEngine();
            longestStep = std::max(longestStep, MsBetween(stepStart, Clock::now()));
            if (step == tk::WebViewEngineStep::Ready) {
                const auto viewStart = Clock::now();
                view = tk::CreateWebView(mainwindow::kHelpView, tk::WidgetParent{mainwindow::kMainWindow},
                                         tk::Rect{0, 0, kViewSize, kViewSize});
                viewMs = MsBetween(viewStart, Clock::now());
                if (view < 0) break;
            }
            tk::EventWait(step == tk::WebViewEngineStep::MoreToDo ? 0 : kPassWaitMs);
            passes.Pass();
        }
        if (view < 0) {
            state.SkipWithError(("no web view: " + tk::WebViewModuleError()).c_str());
            return;
        }
        viewReadyMs = MsBetween(passes.start, Clock::now());
        longestBeforeView = passes.longest;
        tk::WebViewSetHtml(view, kFirstPage);
        while (tk::WebViewLoadedUrl(view).empty() && !passes.TimeUp()) {
            tk::EventWait(kPassWaitMs);
            passes.Pass();
        }
        pageMs = MsBetween(passes.start, Clock::now());
        tk::FreeWidget(view);
    }
    state.counters["longest_block_ms"] = passes.longest;
    state.counters["longest_block_to_view_ms"] = longestBeforeView;
    state.counters["longest_engine_step_ms"] = longestStep;
    state.counters["view_ms"] = viewMs;
    state.counters["view_ready_ms"] = viewReadyMs;
    state.counters["first_page_ms"] = pageMs;
    state.counters["extra_rss_mib"] = (bench::StatusKilobytes("VmRSS:") - rssBefore) / kKilobytesPerMegabyte;
}
BENCHMARK(BM_HelpFirstOpen)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
