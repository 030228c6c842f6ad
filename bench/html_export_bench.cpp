// Exporting the 20 MB source as an HTML page from a live, fully styled editing component
// (run under a display, e.g. xvfb-run), through the command as the user starts it: the
// longest single pass of the event loop (how long the window could not answer at
// worst), the whole time to the written page, and the memory the export took above the
// memory before it, next to the page's size.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/event_loop.h"
#include "bench_documents.h"
#include "editor/document_files.h"
#include "editor/documents.h"
#include "editor/editor_language.h"
#include "editor/editor_text.h"
#include "editor/html_export_command.h"
#include "toolkit/dialogs.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kMebibyte = 1024.0 * 1024.0;

// The source, the page's place and a stand-in for the desktop's opener (the page must
// not open in a browser), for the whole run.
struct ExportFolder {
    std::string folder;
    std::string source;
    std::string page;
    ExportFolder() : folder("/tmp/vostrel_export_bench_" + std::to_string(getpid())) {
        std::filesystem::create_directories(folder + "/bin");
        source = folder + "/large.monkey";
        page = folder + "/large.htm";
        std::ofstream(source, std::ios::binary) << bench::MakeLargeSource();
        const std::string opener = folder + "/bin/xdg-open";
        std::ofstream(opener) << "#!/bin/sh\nexit 0\n";
        std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
    }
    ~ExportFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
};

// Runs the loop until the work that follows an open (fold levels, the outline) is done:
// a long run of passes that each return at once.
void SettleEventLoop() {
    constexpr int kQuietPasses = 50;
    constexpr double kQuietPassMs = 5;
    constexpr auto kSettleLimit = std::chrono::seconds(60);
    const auto start = Clock::now();
    for (int quiet = 0; quiet < kQuietPasses && Clock::now() - start < kSettleLimit;) {
        const auto before = Clock::now();
        app::RunEventLoopPass(app::kWatchedPassWaitMs);
        quiet = std::chrono::duration<double, std::milli>(Clock::now() - before).count() < kQuietPassMs
                    ? quiet + 1
                    : 0;
    }
}

void BM_HtmlExportCommand(benchmark::State& state) {
    if (!bench::PrepareDocumentWindow()) {
        state.SkipWithError("no display");
        return;
    }
    static const ExportFolder files;
    editor::EditorDocument* document = editor::LoadDocumentFile(files.source, nullptr);
    if (!document) {
        state.SkipWithError("the file did not open");
        return;
    }
    editor::StyleDocumentRange(*document, 0, editor::GetEditorLength(document->editor));
    SettleEventLoop();
    const std::string savedPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", (files.folder + "/bin").c_str(), 1);
    tk::ScriptDialogs(true);
    double longestMs = 0;
    double peakMiB = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove(files.page);
        tk::ScriptedAnswer answer;
        answer.kind = tk::DialogSaveFile;
        answer.paths.push_back(files.page);
        tk::PushDialogAnswer(answer);
        const long rest = bench::StatusKilobytes("VmRSS:");
        bench::ResetPeakMemory();
        state.ResumeTiming();
        auto before = Clock::now();
        editor::RunHtmlExport(document);
        for (;;) {
            const auto now = Clock::now();
            longestMs = std::max(longestMs, std::chrono::duration<double, std::milli>(now - before).count());
            if (!editor::IsHtmlExportRunning()) break;
            before = Clock::now();
            app::RunEventLoopPass(app::kWatchedPassWaitMs);
        }
        state.PauseTiming();
        peakMiB = std::max(peakMiB, static_cast<double>(bench::StatusKilobytes("VmHWM:") - rest) / 1024.0);
        state.ResumeTiming();
    }
    std::error_code ec;
    const auto pageBytes = std::filesystem::file_size(files.page, ec);
    state.counters["longest_block_ms"] = longestMs;
    state.counters["peak_extra_MiB"] = peakMiB;
    state.counters["page_MiB"] = ec ? 0.0 : static_cast<double>(pageBytes) / kMebibyte;
    tk::TakeShownDialogs();
    tk::ResetDialogScript();
    setenv("PATH", savedPath.c_str(), 1);
    editor::FreeDocument(document);
}
BENCHMARK(BM_HtmlExportCommand)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
