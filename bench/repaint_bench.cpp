// One repaint of a live document editor (run under a display, e.g.
// xvfb-run): the 20 MB source shown in the bench window, scrolled by a wheel step or a
// page, and the event loop run until the component reports its paint. The time is the
// process's CPU: waiting for the window system's next frame costs none, the paint does
// (with the styling of lines shown for the first time, which the paint asks for).
// Argument: 0 a wheel step (three lines, as GTK's wheel gives), 1 a page down, 2 the
// caret's blink (a paint of the caret alone, what the window costs at rest).
#include <benchmark/benchmark.h>

#include <cstdint>

#include "app/event_loop.h"
#include "bench_documents.h"
#include "core/deferred_jobs.h"
#include "editor/documents.h"
#include "editor/editor_language.h"
#include "editor/notifications.h"
#include "mainwindow/outline_panel.h"
#include "toolkit/editor_messages.h"
#include "toolkit/editor_widget.h"
#include "toolkit/scintilla_ids.h"
#include "toolkit/toolkit.h"

namespace {

enum Action { WheelStep = 0, PageDown = 1, CaretBlink = 2 };
constexpr int kWheelLines = 3;
// Short, so that the bench waits little between the blink's paints.
constexpr int kBlinkPeriodMs = 20;
// A paint comes within a frame or two; a pass that waits longer has missed nothing.
constexpr int kPassWaitMs = 5;
constexpr int kSettleMs = 300;
constexpr int kQuietLimitMs = 60000;
constexpr int kPaintLimitMs = 2000;

int paints = 0;

std::intptr_t Send(int editor, unsigned message, std::uintptr_t wParam = 0, std::intptr_t lParam = 0) {
    return tk::SendEditorMessage(editor, message, wParam, lParam);
}

void RunFor(long ms) {
    const auto start = tk::ElapsedMs();
    while (tk::ElapsedMs() - start < ms) app::RunEventLoopPass(kPassWaitMs);
}

// Runs the loop until the component has painted once more; false when it did not.
bool RunUntilPainted() {
    const int before = paints;
    const auto start = tk::ElapsedMs();
    while (paints == before) {
        if (tk::ElapsedMs() - start > kPaintLimitMs) return false;
        app::RunEventLoopPass(kPassWaitMs);
    }
    return true;
}

// Runs the loop until the document's parse and what follows it (fold levels, outline
// rows) are done, so that the timed paints meet none of that work.
void RunUntilQuiet(const editor::EditorDocument& document) {
    for (const auto start = tk::ElapsedMs(); tk::ElapsedMs() - start < kQuietLimitMs;) {
        editor::ReparsePendingDocuments();
        const bool more = editor::IsParsingInBackground(document) || editor::HasPendingParses() ||
                          editor::ApplyPendingFoldLevels() || mainwindow::StepOutlineFills();
        if (!more) break;
        app::RunEventLoopPass(kPassWaitMs);
    }
}

void Act(int editor, Action action) {
    if (action == PageDown)
        Send(editor, sci::SCI_PAGEDOWN);
    else if (action == WheelStep)
        Send(editor, sci::SCI_LINESCROLL, 0, kWheelLines);
}

void BM_EditorRepaint(benchmark::State& state) {
    if (!bench::PrepareDocumentWindow()) {
        state.SkipWithError("no display");
        return;
    }
    const auto action = static_cast<Action>(state.range(0));
    editor::EditorDocument* document = editor::NewDocument(true, "bench.monkey");
    if (!document) {
        state.SkipWithError("no editor");
        return;
    }
    const int editor = document->editor;
    tk::SendEditorMessageText(editor, sci::SCI_SETTEXT, 0, bench::MakeLargeSource());
    editor::ParseSourceOutline(document);
    // The caret's blinking paints on its own clock; it is measured alone.
    Send(editor, sci::SCI_SETCARETPERIOD, action == CaretBlink ? kBlinkPeriodMs : 0);
    tk::SetEditorNotifyCallback(editor, [](int widget, const tk::EditorNotification& n) {
        if (n.code == sci::SCN_PAINTED) ++paints;
        editor::HandleEditorNotification(widget, n);
    });
    // Some way into the text, where every line on screen has been styled once.
    const auto line = Send(editor, sci::SCI_GETLINECOUNT) / 4;
    Send(editor, sci::SCI_GOTOLINE, static_cast<std::uintptr_t>(line));
    RunUntilQuiet(*document);
    RunFor(kSettleMs);
    for (auto _ : state) {
        Act(editor, action);
        if (!RunUntilPainted()) {
            state.SkipWithError("no paint");
            break;
        }
    }
    state.counters["lines_on_screen"] = static_cast<double>(Send(editor, sci::SCI_LINESONSCREEN));
    core::ResetDeferredJobs();
    editor::FreeDocument(document);
}
BENCHMARK(BM_EditorRepaint)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(200);

}  // namespace
