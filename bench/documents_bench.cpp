// Opening and saving a 20 MB source document in a live editing component (run under a
// display, e.g. xvfb-run), with the memory the opening took above the memory at rest.
// Each open runs twice: the text as a plain text file (argument 0), which the language
// only styles plainly, and as a source file (argument 1), whose outline parse runs as
// part of the load and whose identifiers are styled. Besides: log and source files of
// 10 to 100 MB opened until the program rests, in processor time per MB.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include "bench_documents.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/event_loop.h"
#include "editor/document_files.h"
#include "editor/documents.h"
#include "editor/editor_language.h"
#include "editor/editor_text.h"
#include "editor/jump_to_line.h"
#include "editor/notifications.h"
#include "mainwindow/outline_panel.h"
#include "toolkit/editor_messages.h"
#include "toolkit/editor_widget.h"
#include "toolkit/events.h"
#include "toolkit/scintilla_ids.h"
#include "toolkit/toolkit.h"

namespace {

constexpr std::size_t kSourceBytes = bench::kLargeSourceBytes;
constexpr int kPaintWaitLimitMs = 5000;
// The parse of an edit and its outline rows take some idle steps more.
constexpr int kSettleLimitMs = 20000;
constexpr int kPumpStepMs = 1;
// A repaint that follows the first one comes within a few frames.
constexpr int kSecondPaintWaitMs = 50;
// Longer than the moment a jump keeps its line selected.
constexpr int kSettleAfterJumpMs = 600;
// The lines one notch of the wheel scrolls.
constexpr int kWheelStepLines = 3;

// The generated source on disk for the whole run, as a source file and as a plain text
// file; removed when the run ends.
struct SourceFile {
    std::string path;
    explicit SourceFile(const char* extension)
        : path("/tmp/vostrel_documents_bench_" + std::to_string(getpid()) + extension) {
        std::ofstream out(path, std::ios::binary);
        const std::string text = bench::MakeLargeSource();
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
    }
    ~SourceFile() { std::remove(path.c_str()); }
};

const std::string& SourcePath(bool source = true) {
    static const SourceFile sourceFile(".monkey");
    static const SourceFile textFile(".txt");
    return source ? sourceFile.path : textFile.path;
}

// Opens `path` in the bench window and counts the component's paints in `paints`
// (handing every notification on as the program does); null, with the bench marked,
// when there is no display or the file does not open.
editor::EditorDocument* OpenCountingPaints(benchmark::State& state, const std::string& path, int& paints) {
    if (!bench::PrepareDocumentWindow()) {
        state.SkipWithError("no display");
        return nullptr;
    }
    editor::EditorDocument* document = editor::LoadDocumentFile(path, nullptr);
    if (!document) {
        state.SkipWithError("the file did not open");
        return nullptr;
    }
    tk::SetEditorNotifyCallback(document->editor, [&paints](int widget, const tk::EditorNotification& n) {
        if (n.code == sci::SCN_PAINTED) ++paints;
        editor::HandleEditorNotification(widget, n);
    });
    return document;
}

void BM_OpenDocument(benchmark::State& state) {
    if (!bench::PrepareDocumentWindow()) {
        state.SkipWithError("no display");
        return;
    }
    const std::string& path = SourcePath(state.range(0) != 0);
    double peakPerByte = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const long rest = bench::StatusKilobytes("VmRSS:");
        bench::ResetPeakMemory();
        state.ResumeTiming();
        editor::EditorDocument* document = editor::LoadDocumentFile(path, nullptr);
        state.PauseTiming();
        if (!document) {
            state.SkipWithError("the file did not open");
            return;
        }
        const long peak = bench::StatusKilobytes("VmHWM:");
        // Freed memory may stay with the process, so later rounds reuse it: the largest
        // rise (the first round) is the one that counts.
        peakPerByte = std::max(peakPerByte,
                               static_cast<double>(peak - rest) * 1024.0 / static_cast<double>(kSourceBytes));
        editor::FreeDocument(document);
        state.ResumeTiming();
    }
    state.counters["peak_bytes_per_file_byte"] = peakPerByte;
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(kSourceBytes));
}
BENCHMARK(BM_OpenDocument)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

// From the open command to the first paint of the document's editor in the window.
void BM_OpenDocumentUntilShown(benchmark::State& state) {
    if (!bench::PrepareDocumentWindow()) {
        state.SkipWithError("no display");
        return;
    }
    const std::string& path = SourcePath(state.range(0) != 0);
    int painted = 0;
    double peakPerByte = 0;
    for (auto _ : state) {
        state.PauseTiming();
        painted = 0;
        const long rest = bench::StatusKilobytes("VmRSS:");
        bench::ResetPeakMemory();
        state.ResumeTiming();
        editor::EditorDocument* document = editor::LoadDocumentFile(path, nullptr);
        if (!document) {
            state.SkipWithError("the file did not open");
            break;
        }
        // The paint is seen on its way to the documents' own handler (nothing is painted
        // before the events are pumped).
        tk::SetEditorNotifyCallback(document->editor,
                                    [&painted](int widget, const tk::EditorNotification& n) {
                                        if (n.code == sci::SCN_PAINTED) painted = widget;
                                        editor::HandleEditorNotification(widget, n);
                                    });
        const auto start = tk::ElapsedMs();
        while (painted != document->editor && tk::ElapsedMs() - start < kPaintWaitLimitMs)
            tk::EventWait(kPumpStepMs);
        state.PauseTiming();
        const bool shown = painted == document->editor;
        // The first paint styles the lines shown, which with the language builds the
        // identifier index: the real program's peak of an open is this one. Run it on
        // its own: memory an earlier benchmark freed stays with the process and hides
        // the rise.
        const long peak = bench::StatusKilobytes("VmHWM:");
        peakPerByte = std::max(peakPerByte,
                               static_cast<double>(peak - rest) * 1024.0 / static_cast<double>(kSourceBytes));
        editor::FreeDocument(document);
        state.ResumeTiming();
        if (!shown) {
            state.SkipWithError("the editor was never painted");
            break;
        }
    }
    state.counters["peak_bytes_per_file_byte"] = peakPerByte;
}
BENCHMARK(BM_OpenDocumentUntilShown)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

// A file of about `megabytes` MB for one benchmark, removed when it ends: a log of
// plain lines (a .txt file), or the generated source repeated or cut at a line end (a
// .monkey file).
struct SizedFile {
    std::string path;
    std::size_t bytes = 0;
    SizedFile(int megabytes, bool source)
        : path("/tmp/vostrel_rest_bench_" + std::to_string(getpid()) + (source ? ".monkey" : ".txt")) {
        const std::size_t wanted = static_cast<std::size_t>(megabytes) * 1024u * 1024u;
        std::string text;
        text.reserve(wanted + 4096);
        if (source) {
            const std::string unit = bench::MakeLargeSource();
            while (text.size() < wanted) text += unit;
        } else {
            for (int n = 0; text.size() < wanted; ++n)
                text += "2024-05-01 12:" + std::to_string(10 + n % 50) + ":" + std::to_string(10 + n % 49) +
                        ".123 INFO worker-" + std::to_string(n % 8) + " request " + std::to_string(n) +
                        " handled in " + std::to_string(n % 97) + " ms\n";
        }
        text.resize(text.rfind('\n', wanted) + 1);
        bytes = text.size();
        std::ofstream out(path, std::ios::binary);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
    }
    ~SizedFile() { std::remove(path.c_str()); }
};

// Processor time of the whole process (a parse's worker counts too), in milliseconds.
double ProcessMs() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}

// Opening a file and running the program's loop until it rests: the text styled to its
// end in the component's idle slices, the parse, fold levels and outline rows done. The
// time given is the processor time of the whole process from the open on; cpu_ms_per_mb
// is that of the median round per MB of the file (a round on a busy machine, or the
// first one of a run, may take longer), which stays flat as the file grows when every
// piece is styled once. Arguments: size in MB, then 0 a plain log file or 1 a source
// file.
void BM_OpenUntilRest(benchmark::State& state) {
    if (!bench::PrepareDocumentWindow()) {
        state.SkipWithError("no display");
        return;
    }
    const SizedFile file(static_cast<int>(state.range(0)), state.range(1) != 0);
    std::vector<double> rounds;
    for (auto _ : state) {
        const double start = ProcessMs();
        editor::EditorDocument* document = editor::LoadDocumentFile(file.path, nullptr);
        if (!document) {
            state.SkipWithError("the file did not open");
            return;
        }
        const int editor = document->editor;
        auto atRest = [&] {
            return tk::SendEditorMessage(editor, sci::SCI_GETENDSTYLED) ==
                       tk::SendEditorMessage(editor, sci::SCI_GETLENGTH) &&
                   app::IdleTasksAtRest() && !editor::IsAnyDocumentParsingInBackground();
        };
        while (!atRest()) app::RunEventLoopPass(kPumpStepMs);
        const double spent = ProcessMs() - start;
        state.SetIterationTime(spent / 1e3);
        rounds.push_back(spent);
        state.PauseTiming();
        editor::FreeDocument(document);
        state.ResumeTiming();
    }
    if (rounds.empty()) return;
    std::ranges::sort(rounds);
    const double megabytes = static_cast<double>(file.bytes) / (1024.0 * 1024.0);
    state.counters["cpu_ms_per_mb"] = rounds[rounds.size() / 2] / megabytes;
}
BENCHMARK(BM_OpenUntilRest)
    ->ArgsProduct({{10, 40, 100}, {0, 1}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// Control+End in the source once everything is styled and folded: from the key's
// command to the component's next paint (wall clock), and the processor time of it.
void BM_DocumentEndKey(benchmark::State& state) {
    int painted = 0;
    editor::EditorDocument* document = OpenCountingPaints(state, SourcePath(true), painted);
    if (!document) return;
    const int editor = document->editor;
    auto pumpUntilPainted = [&] {
        painted = 0;
        const auto start = tk::ElapsedMs();
        while (painted == 0 && tk::ElapsedMs() - start < kPaintWaitLimitMs) tk::EventWait(kPumpStepMs);
    };
    editor::StyleDocumentRange(*document, 0, static_cast<int>(kSourceBytes) * 2);
    while (editor::ApplyPendingFoldLevels()) {
    }
    pumpUntilPainted();
    double cpu = 0;
    for (auto _ : state) {
        state.PauseTiming();
        tk::SendEditorMessage(editor, sci::SCI_DOCUMENTSTART);
        pumpUntilPainted();
        timespec before{}, after{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &before);
        state.ResumeTiming();
        tk::SendEditorMessage(editor, sci::SCI_DOCUMENTEND);
        pumpUntilPainted();
        state.PauseTiming();
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &after);
        cpu += static_cast<double>(after.tv_sec - before.tv_sec) * 1e3 +
               static_cast<double>(after.tv_nsec - before.tv_nsec) * 1e-6;
        state.ResumeTiming();
    }
    state.counters["cpu_ms"] =
        cpu / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    editor::FreeDocument(document);
}
BENCHMARK(BM_DocumentEndKey)->Unit(benchmark::kMillisecond)->Iterations(5);

// Go to line in the source just opened, as the user asks for it: the last line
// (argument 0), the last "End" line (1, a line of one word, which the selection
// highlights everywhere) or one in the middle (2). Wall time from the jump to the
// component's next paint; over the moment the line stays selected and a little after,
// the processor time and the paints (a jump that costs what Control+End costs paints
// once, and once more when the selection goes).
void BM_GoToLine(benchmark::State& state) {
    int paints = 0;
    editor::EditorDocument* document = OpenCountingPaints(state, SourcePath(true), paints);
    if (!document) return;
    const int editor = document->editor;
    auto pumpUntilPainted = [&] {
        paints = 0;
        const auto start = tk::ElapsedMs();
        while (paints == 0 && tk::ElapsedMs() - start < kPaintWaitLimitMs) app::RunEventLoopPass(kPumpStepMs);
    };
    auto pumpFor = [&](int ms) {
        const auto start = tk::ElapsedMs();
        while (tk::ElapsedMs() - start < ms) app::RunEventLoopPass(kPumpStepMs);
    };
    pumpUntilPainted();
    const int lineCount = editor::GetEditorLineCount(editor);
    const int line = state.range(0) == 0 ? lineCount : state.range(0) == 1 ? lineCount - 2 : lineCount / 2;
    double cpu = 0;
    int allPaints = 0;
    for (auto _ : state) {
        state.PauseTiming();
        editor::JumpToLine(editor, 1, false, false);
        pumpUntilPainted();
        pumpFor(kSettleAfterJumpMs);
        timespec before{}, after{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &before);
        state.ResumeTiming();
        editor::JumpToLine(editor, line, true, true);
        pumpUntilPainted();
        state.PauseTiming();
        int settlePaints = paints;
        paints = 0;
        pumpFor(kSettleAfterJumpMs);
        settlePaints += paints;
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &after);
        cpu += static_cast<double>(after.tv_sec - before.tv_sec) * 1e3 +
               static_cast<double>(after.tv_nsec - before.tv_nsec) * 1e-6;
        allPaints += settlePaints;
        state.ResumeTiming();
    }
    const double jumps = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["cpu_ms_with_moment"] = cpu / jumps;
    state.counters["paints"] = allPaints / jumps;
    editor::FreeDocument(document);
}
BENCHMARK(BM_GoToLine)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(5);

// PageDown (argument 0) and one wheel step (argument 1) through the source, as a user
// pages through a document just opened: the lines that come into view are styled as
// they come. The processor time of a step runs from the command until the repaints it
// causes are over (a second repaint included, which the paints counter shows), with
// the program's idle tasks run as its loop runs them.
void BM_DocumentPageMove(benchmark::State& state) {
    int paints = 0;
    editor::EditorDocument* document = OpenCountingPaints(state, SourcePath(true), paints);
    if (!document) return;
    const int editor = document->editor;
    // Until the first paint, then as long again as a second repaint would take to come.
    auto pumpUntilRepainted = [&] {
        paints = 0;
        const auto start = tk::ElapsedMs();
        while (paints == 0 && tk::ElapsedMs() - start < kPaintWaitLimitMs) app::RunEventLoopPass(kPumpStepMs);
        const auto painted = tk::ElapsedMs();
        while (tk::ElapsedMs() - painted < kSecondPaintWaitMs) app::RunEventLoopPass(kPumpStepMs);
    };
    // The document's start is shown, its fold levels applied and its outline filled,
    // as once an open is over.
    pumpUntilRepainted();
    while (editor::ApplyPendingFoldLevels() || mainwindow::StepOutlineFills()) {
    }
    pumpUntilRepainted();
    const bool wheel = state.range(0) != 0;
    int allPaints = 0;
    for (auto _ : state) {
        timespec before{}, after{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &before);
        if (wheel)
            tk::SendEditorMessage(editor, sci::SCI_LINESCROLL, 0, kWheelStepLines);
        else
            tk::SendEditorMessage(editor, sci::SCI_PAGEDOWN);
        pumpUntilRepainted();
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &after);
        allPaints += paints;
        state.SetIterationTime(static_cast<double>(after.tv_sec - before.tv_sec) +
                               static_cast<double>(after.tv_nsec - before.tv_nsec) * 1e-9);
    }
    const double steps = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["paints"] = allPaints / steps;
    editor::FreeDocument(document);
}
// The time given is the processor time of a step.
BENCHMARK(BM_DocumentPageMove)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(30);

using bench::ThreadMs;

// An edit at the top of the styled source that changes the start state of every later
// line, and the program's loop until the component has all of it styled again. The edit
// (argument): 0 a remark opened ("#Rem" and a line end typed at the top), 1 that remark
// closed again, 2 the opening taken back by Undo. Counters (processor time):
// longest_step_ms, the longest the window stops answering (the edit, or one pass of the
// loop: a paint, an idle slice); to_paint_ms from the edit to the end of the loop's pass
// that painted; all_styled_ms the steps' sum; requests, the style requests it took.
void BM_RemarkAtTheTop(benchmark::State& state) {
    // The source's region ends are comments starting "'#End", which would close a remark
    // opened above them: reworded, the remark opened at the top stays open to the end.
    const std::string path = "/tmp/vostrel_remark_bench_" + std::to_string(getpid()) + ".monkey";
    {
        std::string text = bench::MakeLargeSource();
        constexpr std::string_view kRegionEnd = "'#End\n";
        constexpr std::string_view kReworded = "'#Fin\n";
        for (std::size_t at = text.find(kRegionEnd); at != std::string::npos; at = text.find(kRegionEnd, at))
            text.replace(at, kRegionEnd.size(), kReworded);
        std::ofstream out(path, std::ios::binary);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
    }
    int paints = 0;
    editor::EditorDocument* document = OpenCountingPaints(state, path, paints);
    if (!document) {
        std::remove(path.c_str());
        return;
    }
    const int editor = document->editor;
    int requests = 0;
    tk::SetEditorNotifyCallback(editor, [&](int widget, const tk::EditorNotification& n) {
        if (n.code == sci::SCN_PAINTED) ++paints;
        if (n.code == sci::SCN_STYLENEEDED) ++requests;
        editor::HandleEditorNotification(widget, n);
    });
    auto styledToEnd = [&] {
        return tk::SendEditorMessage(editor, sci::SCI_GETENDSTYLED) ==
               tk::SendEditorMessage(editor, sci::SCI_GETLENGTH);
    };
    // Until the styles, the parses and what follows them (fold levels, outline rows) are
    // all done, so that a timed edit meets none of the work the one before left.
    auto settle = [&] {
        for (const auto start = tk::ElapsedMs(); tk::ElapsedMs() - start < kSettleLimitMs;) {
            editor::ReparsePendingDocuments();
            const bool more = editor::IsParsingInBackground(*document) || editor::HasPendingParses() ||
                              editor::ApplyPendingFoldLevels() || mainwindow::StepOutlineFills() ||
                              !styledToEnd();
            if (!more) break;
            app::RunEventLoopPass(kPumpStepMs);
        }
    };
    auto insert = [&](int at, const char* text) {
        tk::SendEditorMessage(editor, sci::SCI_INSERTTEXT, static_cast<std::uintptr_t>(at),
                              reinterpret_cast<std::intptr_t>(text));
    };
    constexpr const char* kOpen = "#Rem\n";
    constexpr const char* kClose = "#End\n";
    const int openLength = static_cast<int>(std::char_traits<char>::length(kOpen));
    const int edit = static_cast<int>(state.range(0));
    // The first edit after the load grows the component's buffers, a cost of its own
    // that no later edit pays: made before the timed ones.
    insert(0, kOpen);
    settle();
    tk::SendEditorMessage(editor, sci::SCI_UNDO);
    settle();
    double longest = 0, toPaint = 0, all = 0, allRequests = 0;
    for (auto _ : state) {
        state.PauseTiming();
        tk::SendEditorMessage(editor, sci::SCI_EMPTYUNDOBUFFER);
        if (edit != 0) insert(0, kOpen);
        settle();
        paints = 0;
        requests = 0;
        state.ResumeTiming();
        double start = ThreadMs();
        if (edit == 0)
            insert(0, kOpen);
        else if (edit == 1)
            insert(openLength, kClose);
        else
            tk::SendEditorMessage(editor, sci::SCI_UNDO);
        double step = ThreadMs() - start;
        bool painted = false;
        for (const auto begun = tk::ElapsedMs();;) {
            longest = std::max(longest, step);
            all += step;
            if (!painted) toPaint += step;
            painted = paints > 0;
            if (styledToEnd() || tk::ElapsedMs() - begun > kPaintWaitLimitMs) break;
            start = ThreadMs();
            app::RunEventLoopPass(kPumpStepMs);
            step = ThreadMs() - start;
        }
        allRequests += requests;
        state.PauseTiming();
        // Back to the source as it was, styled.
        settle();
        while (tk::SendEditorMessage(editor, sci::SCI_CANUNDO)) tk::SendEditorMessage(editor, sci::SCI_UNDO);
        settle();
        state.ResumeTiming();
    }
    const double rounds = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["longest_step_ms"] = longest;
    state.counters["to_paint_ms"] = toPaint / rounds;
    state.counters["all_styled_ms"] = all / rounds;
    state.counters["requests"] = allRequests / rounds;
    editor::FreeDocument(document);
    std::remove(path.c_str());
}
BENCHMARK(BM_RemarkAtTheTop)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SaveDocument(benchmark::State& state) {
    if (!bench::PrepareDocumentWindow()) {
        state.SkipWithError("no display");
        return;
    }
    const std::string& path = SourcePath(false);
    editor::EditorDocument* document = editor::LoadDocumentFile(path, nullptr);
    if (!document) {
        state.SkipWithError("the file did not open");
        return;
    }
    const std::string target = path + ".saved";
    for (auto _ : state)
        if (!editor::WriteDocumentFile(document, target)) state.SkipWithError("the save failed");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(kSourceBytes));
    editor::FreeDocument(document);
    std::remove(target.c_str());
}
BENCHMARK(BM_SaveDocument)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
