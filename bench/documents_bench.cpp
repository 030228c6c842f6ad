// Opening and saving a 20 MB source document in a live editing component (run under a
// display, e.g. xvfb-run), with the memory the opening took above the memory at rest.
#include <benchmark/benchmark.h>

#include "bench_documents.h"
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>

#include "controls/tab_bar.h"
#include "core/settings.h"
#include "core/settings_hooks.h"
#include "core/themes.h"
#include "editor/document_files.h"
#include "editor/documents.h"
#include "toolkit/toolkit.h"
#include "toolkit/widgets.h"
#include "toolkit/windows.h"

namespace {

constexpr std::size_t kSourceBytes = bench::kLargeSourceBytes;

std::string MakeSource() { return bench::MakeLargeSource(); }

// Kilobytes of a "Vm..." line of /proc/self/status.
long StatusKilobytes(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(field, 0) == 0) return std::stol(line.substr(std::string(field).size()));
    return 0;
}

void ResetPeakMemory() {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
}

bool PrepareWindow() { return bench::PrepareDocumentWindow(); }

std::string SourcePath() {
    static const std::string path = [] {
        std::string p = "/tmp/vostrel_documents_bench_" + std::to_string(getpid()) + ".monkey";
        std::ofstream out(p, std::ios::binary);
        const std::string text = MakeSource();
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        return p;
    }();
    return path;
}

void BM_OpenDocument(benchmark::State& state) {
    if (!PrepareWindow()) {
        state.SkipWithError("no display");
        return;
    }
    const std::string path = SourcePath();
    double peakPerByte = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const long rest = StatusKilobytes("VmRSS:");
        ResetPeakMemory();
        state.ResumeTiming();
        editor::EditorDocument* document = editor::LoadDocumentFile(path, nullptr);
        state.PauseTiming();
        if (!document) {
            state.SkipWithError("the file did not open");
            return;
        }
        const long peak = StatusKilobytes("VmHWM:");
        // Freed memory may stay with the process, so later rounds reuse it: the largest
        // rise (the first round) is the one that counts.
        peakPerByte = std::max(peakPerByte, static_cast<double>(peak - rest) * 1024.0 / static_cast<double>(kSourceBytes));
        editor::FreeDocument(document);
        state.ResumeTiming();
    }
    state.counters["peak_bytes_per_file_byte"] = peakPerByte;
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(kSourceBytes));
}
BENCHMARK(BM_OpenDocument)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_SaveDocument(benchmark::State& state) {
    if (!PrepareWindow()) {
        state.SkipWithError("no display");
        return;
    }
    const std::string path = SourcePath();
    editor::EditorDocument* document = editor::LoadDocumentFile(path, nullptr);
    if (!document) {
        state.SkipWithError("the file did not open");
        return;
    }
    const std::string target = path + ".saved";
    for (auto _ : state)
        if (!editor::WriteDocumentFile(document, target)) state.SkipWithError("the save failed");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(kSourceBytes));
    editor::FreeDocument(document);
    std::remove(target.c_str());
}
BENCHMARK(BM_SaveDocument)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
