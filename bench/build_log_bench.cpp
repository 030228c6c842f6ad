// A build's output into the build log, as the program shows it (run under a display,
// e.g. xvfb-run): a child writes 200,000 lines of about 100 bytes (a log of 20 MB, so
// the cost of a log's growth shows) as fast as it can; the poll timer's
// ticks take them into the log view until the job ends. Reported: lines per second
// from the start to the last line shown, and the longest freeze, read as the largest
// lateness of a probe timer that ticks all along (an input event would have waited
// that long; it includes the paints between the ticks), and the longest poll tick.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

#include "compile/build_output.h"
#include "compile/build_run.h"
#include "compile/build_state.h"
#include "core/settings.h"
#include "core/settings_hooks.h"
#include "logic/themes.h"
#include "mainwindow/build_view.h"
#include "mainwindow/output_views.h"
#include "mainwindow/window_numbers.h"
#include "toolkit/dialogs.h"
#include "toolkit/editor_widget.h"
#include "toolkit/events.h"
#include "toolkit/process.h"
#include "toolkit/toolkit.h"
#include "toolkit/widgets.h"
#include "toolkit/windows.h"

#include "bench_process.h"

namespace {

constexpr int kLines = 200000;
constexpr const char* kLineFormat =
    "Compiling unit %.0f of the generated sources: imports checked, types resolved, code written out";
constexpr int kWindowWidth = 1000;
constexpr int kWindowHeight = 700;
constexpr int kLogHeight = 300;
// A timer number the main window does not use: the freeze probe.
constexpr int kProbeTimer = 90;
constexpr int kProbeIntervalMs = 5;
constexpr int kJobLimitMs = 120000;

// Makes what window 0 still lacks of the log panel and its two views (another
// benchmark may have made the window for something else); message boxes take scripted
// answers, so the benchmark never waits on one.
bool PrepareLogWindow() {
    if (!bench::StartBenchToolkit()) return false;
    tk::ScriptDialogs(true);
    if (!tk::IsWindow(mainwindow::kMainWindow) &&
        tk::OpenWindow(mainwindow::kMainWindow, 0, 0, kWindowWidth, kWindowHeight, "bench",
                       tk::WindowNormalFlags) < 0)
        return false;
    if (tk::IsWidget(mainwindow::kLogPanel)) return true;
    if (tk::CreateTabbedPanel(mainwindow::kLogPanel, tk::WidgetParent{mainwindow::kMainWindow},
                              tk::Rect{0, kWindowHeight - kLogHeight, kWindowWidth, kLogHeight}) < 0)
        return false;
    tk::AddWidgetItem(mainwindow::kLogPanel, -1, "Build Log");
    tk::AddWidgetItem(mainwindow::kLogPanel, -1, "Program Output");
    const int views[] = {mainwindow::kBuildLog, mainwindow::kProgramOutput};
    for (int page = 0; page < 2; ++page) {
        if (tk::CreateEditorWidget(views[page],
                                   tk::WidgetParent{mainwindow::kMainWindow, mainwindow::kLogPanel, page},
                                   tk::Rect{0, 0, tk::TabPanelPageWidth(mainwindow::kLogPanel),
                                            tk::TabPanelPageHeight(mainwindow::kLogPanel)}) < 0)
            return false;
        mainwindow::SetupOutputView(views[page]);
    }
    mainwindow::StyleOutputViews();
    mainwindow::InstallBuildOutput();
    return true;
}

void BM_BuildOutputIntoLog(benchmark::State& state) {
    if (!PrepareLogWindow()) {
        state.SkipWithError("no display");
        return;
    }
    std::int64_t totalMs = 0;
    std::int64_t longestFreezeMs = 0;
    std::int64_t longestTickMs = 0;
    for (auto _ : state) {
        mainwindow::ClearLogView(mainwindow::kBuildLog);
        compile::BuildJob& job = compile::Builds().job;
        job = compile::BuildJob{};
        job.process = tk::StartChildProcess("seq", {"-f", kLineFormat, "1", std::to_string(kLines)});
        if (job.process == tk::kNoChild) {
            state.SkipWithError("seq did not start");
            return;
        }
        job.state = compile::BuildBuilding;
        const std::int64_t start = tk::ElapsedMs();
        compile::Output().startPolling(compile::kBuildPollIntervalMs);
        tk::AddWindowTimer(mainwindow::kMainWindow, kProbeTimer, kProbeIntervalMs);
        std::int64_t lastProbe = start;
        while (compile::GetBuildState() != compile::BuildIdle && tk::ElapsedMs() - start < kJobLimitMs) {
            const tk::ToolkitEvent e = tk::EventWait(kProbeIntervalMs);
            if (e.kind != tk::TimerTickEvent || e.window != mainwindow::kMainWindow) continue;
            if (e.object == mainwindow::kBuildPollTimer) {
                const std::int64_t tickStart = tk::ElapsedMs();
                compile::PollBuildOutput();
                longestTickMs = std::max(longestTickMs, tk::ElapsedMs() - tickStart);
            }
            if (e.object == kProbeTimer) {
                const std::int64_t now = tk::ElapsedMs();
                longestFreezeMs = std::max(longestFreezeMs, now - lastProbe - kProbeIntervalMs);
                lastProbe = now;
            }
        }
        const std::int64_t elapsed = std::max<std::int64_t>(1, tk::ElapsedMs() - start);
        tk::RemoveWindowTimer(mainwindow::kMainWindow, kProbeTimer);
        tk::RemoveWindowTimer(mainwindow::kMainWindow, mainwindow::kBuildPollTimer);
        if (compile::GetBuildState() != compile::BuildIdle) {
            state.SkipWithError("the job did not end");
            return;
        }
        totalMs += elapsed;
    }
    state.counters["lines_per_s"] = static_cast<double>(kLines) * static_cast<double>(state.iterations()) *
                                    1000.0 / static_cast<double>(totalMs);
    state.counters["longest_freeze_ms"] = static_cast<double>(longestFreezeMs);
    state.counters["longest_tick_ms"] = static_cast<double>(longestTickMs);
}
BENCHMARK(BM_BuildOutputIntoLog)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
