// Keystroke to styled text in a live document editor (run under a display, e.g.
// xvfb-run): one character typed in the middle of a 20 MB source document against the
// same in an empty one. A keystroke is the component's own insertion (its modification
// notification reaches the handler), the character-added notification (completion or
// case correction) and the style request a repaint makes for the lines on screen.
// Besides: the first keystroke after a parse, opening the 20 MB document until it is
// outlined, folded and styled at its start and at its end, the lexer timer's parse and a
// whole restyle.
#include <benchmark/benchmark.h>

#include "bench_documents.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

#include "app/event_loop.h"
#include "controls/tab_bar.h"
#include "core/deferred_jobs.h"
#include "core/settings.h"
#include "core/settings_hooks.h"
#include "editor/document_files.h"
#include "editor/documents.h"
#include "editor/editor_language.h"
#include "editor/notifications.h"
#include "logic/themes.h"
#include "toolkit/editor_messages.h"
#include "toolkit/editor_widget.h"
#include "toolkit/scintilla_ids.h"
#include "toolkit/toolkit.h"
#include "toolkit/widgets.h"
#include "toolkit/windows.h"

namespace {

using bench::MakeLargeSource;
constexpr std::size_t kLargeBytes = bench::kLargeSourceBytes;

bool PrepareWindow() {
    return bench::PrepareDocumentWindow();
}

// Whether the notifications of the bench document reach the language's handler.
bool notifyLanguage = true;

// A new document in the bench window, or null (the benchmark is then skipped). Without
// the language its notifications go nowhere: only the component's own work remains.
editor::EditorDocument* NewBenchDocument(benchmark::State& state, bool language = true) {
    if (!PrepareWindow()) {
        state.SkipWithError("no display");
        return nullptr;
    }
    editor::EditorDocument* document = editor::NewDocument(true, "bench.monkey");
    if (!document) {
        state.SkipWithError("no editor");
        return nullptr;
    }
    notifyLanguage = language;
    if (!language) tk::SetEditorNotifyCallback(document->editor, nullptr);
    return document;
}

std::intptr_t Send(int editor, unsigned message, std::uintptr_t wParam = 0, std::intptr_t lParam = 0) {
    return tk::SendEditorMessage(editor, message, wParam, lParam);
}

// Delivered as the component delivers its own, to the language's handler unless the
// baseline without the language is measured.
void Notify(int editor, int code, int position, int ch = 0) {
    tk::EditorNotification n;
    n.code = code;
    n.position = position;
    n.ch = ch;
    if (notifyLanguage) editor::HandleEditorNotification(editor, n);
}

// One keystroke: the component inserts the character (its modification notification
// reaches the handler), then come the character-added notification, the style request
// of a repaint of the lines on screen and the caret update. A function of its own so
// that a profiler can be told to look at the keystrokes alone.
[[gnu::noinline]] std::intptr_t TypeKey(int editor, const std::string& typed, std::intptr_t linesOnScreen) {
    tk::SendEditorMessageText(editor, sci::SCI_ADDTEXT, 1, typed);
    const int caret = static_cast<int>(Send(editor, sci::SCI_GETCURRENTPOS));
    Notify(editor, sci::SCN_CHARADDED, caret, static_cast<unsigned char>(typed[0]));
    const auto line = Send(editor, sci::SCI_LINEFROMPOSITION, static_cast<std::uintptr_t>(caret));
    const auto screenEnd =
        Send(editor, sci::SCI_GETLINEENDPOSITION, static_cast<std::uintptr_t>(line + linesOnScreen));
    Notify(editor, sci::SCN_STYLENEEDED, static_cast<int>(screenEnd));
    Notify(editor, sci::SCN_UPDATEUI, caret);
    return Send(editor, sci::SCI_GETENDSTYLED);
}

// The component keeps its text and its styles in buffers with a gap at the place of the
// last edit. A buffer whose gap is used up grows by a sixth of its size, copying the
// whole text once (BM_ComponentBufferGrowth); after that, typing finds room for a long
// time. The keystroke benchmarks measure that typing, so they start with grown buffers.
void GrowBuffers(int editor) {
    const auto length = Send(editor, sci::SCI_GETLENGTH);
    Send(editor, sci::SCI_ALLOCATE, static_cast<std::uintptr_t>(length + length / 6));
}

// Types `ch` at the caret `state.range(1)` times per round in a document of
// state.range(0) bytes (0: empty), with the lines on screen styled after each key.
void BM_KeystrokeToStyled(benchmark::State& state) {
    const bool large = state.range(0) != 0;
    const char ch = static_cast<char>(state.range(1));
    // Without the language (the third argument 0) only the component's own work
    // remains: the baseline the language's share is read against.
    editor::EditorDocument* document = NewBenchDocument(state, state.range(2) != 0);
    if (!document) return;
    const int editor = document->editor;
    if (large) {
        tk::SendEditorMessageText(editor, sci::SCI_SETTEXT, 0, MakeLargeSource());
        GrowBuffers(editor);
        editor::ParseSourceOutline(document);
        editor::RestyleWholeDocument(*document);
        // The caret in the middle, at the start of a method body line.
        const auto middle = Send(editor, sci::SCI_GETLINECOUNT) / 2;
        const auto position = Send(editor, sci::SCI_POSITIONFROMLINE, static_cast<std::uintptr_t>(middle));
        Send(editor, sci::SCI_GOTOPOS, static_cast<std::uintptr_t>(position));
    }
    const auto linesOnScreen = Send(editor, sci::SCI_LINESONSCREEN);
    const std::string typed(1, ch);
    // The first keystroke at a new place pays for the component moving its text buffers
    // there (BM_FirstKeystrokeAfterParse); typing goes on from there.
    TypeKey(editor, typed, linesOnScreen);
    for (auto _ : state) benchmark::DoNotOptimize(TypeKey(editor, typed, linesOnScreen));
    state.counters["lines_on_screen"] = static_cast<double>(linesOnScreen);
    core::ResetDeferredJobs();
    editor::FreeDocument(document);
}
// Arguments: document (0 empty, 1 the 20 MB source), typed character, language on.
BENCHMARK(BM_KeystrokeToStyled)
    ->Args({0, 'x', 1})
    ->Args({1, 'x', 1})
    ->Args({0, ' ', 1})
    ->Args({1, ' ', 1})
    ->Args({0, ' ', 0})
    ->Args({1, ' ', 0})
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(2000);

// The first keystroke in the middle of the 20 MB document after its text was read
// whole: by the lexer timer's parse (argument 1), or only by the component handing out
// its text in one piece (0, the component's own share: it moves the text after the
// caret back into place).
void BM_FirstKeystrokeAfterParse(benchmark::State& state) {
    editor::EditorDocument* document = NewBenchDocument(state);
    if (!document) return;
    const int editor = document->editor;
    tk::SendEditorMessageText(editor, sci::SCI_SETTEXT, 0, MakeLargeSource());
    GrowBuffers(editor);
    editor::ParseSourceOutline(document);
    editor::RestyleWholeDocument(*document);
    const auto middle = Send(editor, sci::SCI_GETLINECOUNT) / 2;
    Send(editor, sci::SCI_GOTOPOS,
         static_cast<std::uintptr_t>(
             Send(editor, sci::SCI_POSITIONFROMLINE, static_cast<std::uintptr_t>(middle))));
    const auto linesOnScreen = Send(editor, sci::SCI_LINESONSCREEN);
    const std::string typed = " ";
    for (auto _ : state) {
        state.PauseTiming();
        if (state.range(0) != 0) {
            document->pendingParse = {0, 1};
            editor::ReparsePendingDocuments();
        } else {
            Send(editor, sci::SCI_GETCHARACTERPOINTER);
        }
        state.ResumeTiming();
        benchmark::DoNotOptimize(TypeKey(editor, typed, linesOnScreen));
    }
    core::ResetDeferredJobs();
    editor::FreeDocument(document);
}
BENCHMARK(BM_FirstKeystrokeAfterParse)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(5);

// The component alone: the first keystrokes in the middle of the 20 MB document just
// after its text was put in, whose buffers then have no room to spare and grow once.
void BM_ComponentBufferGrowth(benchmark::State& state) {
    editor::EditorDocument* document = NewBenchDocument(state, false);
    if (!document) return;
    const int editor = document->editor;
    const std::string text = MakeLargeSource();
    constexpr int kKeys = 64;
    for (auto _ : state) {
        state.PauseTiming();
        tk::SendEditorMessageText(editor, sci::SCI_SETTEXT, 0, text);
        Send(editor, sci::SCI_GOTOPOS, static_cast<std::uintptr_t>(text.size() / 2));
        state.ResumeTiming();
        for (int key = 0; key < kKeys; ++key)
            Send(editor, sci::SCI_ADDTEXT, 1, reinterpret_cast<std::intptr_t>(" "));
    }
    state.counters["keys"] = kKeys;
    editor::FreeDocument(document);
}
BENCHMARK(BM_ComponentBufferGrowth)->Unit(benchmark::kMillisecond)->Iterations(3);

// Opening the 20 MB document as the program opens a file (its outline parsed and the
// fold levels around the screen set on the way): the window answers again after that
// and the first screen styled. Then the idle steps that give the component the other
// fold levels, then Control+End: the caret at the end and the last screen styled.
// Argument 1: every fold level applied before the window answers (all at once).
// Counters: milliseconds of each step; all_folded_ms adds the event loop's quiet wait
// before each idle step to the steps' work.
void BM_OpenHighlightOutlineFold(benchmark::State& state) {
    if (!PrepareWindow()) {
        state.SkipWithError("no display");
        return;
    }
    const bool allAtOnce = state.range(0) != 0;
    const std::string path = "/tmp/vostrel_editing_bench_" + std::to_string(getpid()) + ".monkey";
    {
        std::ofstream out(path, std::ios::binary);
        const std::string text = MakeLargeSource();
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
    }
    using Clock = std::chrono::steady_clock;
    auto ms = [](Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
    double opened = 0, firstScreen = 0, foldSteps = 0, foldWork = 0, longestStep = 0, atEnd = 0;
    std::intptr_t lineCount = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        editor::EditorDocument* document = editor::LoadDocumentFile(path, nullptr);
        if (!document) {
            state.SkipWithError("the file did not open");
            break;
        }
        if (allAtOnce) editor::CompletePendingFoldLevels(*document);
        const int editor = document->editor;
        const auto loaded = Clock::now();
        lineCount = Send(editor, sci::SCI_GETLINECOUNT);
        const auto linesOnScreen = static_cast<std::uintptr_t>(Send(editor, sci::SCI_LINESONSCREEN));
        editor::EnsureStyledTo(*document,
                               static_cast<int>(Send(editor, sci::SCI_GETLINEENDPOSITION, linesOnScreen)));
        const auto shown = Clock::now();
        for (bool more = editor::HasPendingFoldLevels(*document); more;) {
            const auto stepStart = Clock::now();
            more = editor::ApplyPendingFoldLevels();
            const double step = ms(Clock::now() - stepStart);
            foldWork += step;
            longestStep = std::max(longestStep, step);
            foldSteps += 1;
        }
        const auto folded = Clock::now();
        Send(editor, sci::SCI_DOCUMENTEND);
        editor::EnsureStyledTo(*document, static_cast<int>(Send(editor, sci::SCI_GETLENGTH)));
        const auto end = Clock::now();
        opened += ms(loaded - start);
        firstScreen += ms(shown - loaded);
        atEnd += ms(end - folded);
        state.PauseTiming();
        editor::FreeDocument(document);
        state.ResumeTiming();
    }
    const double rounds = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["open_parse_ms"] = opened / rounds;
    state.counters["first_screen_ms"] = firstScreen / rounds;
    state.counters["fold_steps"] = foldSteps / rounds;
    state.counters["fold_steps_ms"] = foldWork / rounds;
    state.counters["longest_step_ms"] = longestStep;
    state.counters["all_folded_ms"] =
        (opened + firstScreen + foldWork) / rounds + foldSteps / rounds * app::kIdleWorkWaitMs;
    state.counters["ctrl_end_ms"] = atEnd / rounds;
    state.counters["lines"] = static_cast<double>(lineCount);
    std::remove(path.c_str());
}
BENCHMARK(BM_OpenHighlightOutlineFold)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

// A document holding the large source, or null (the benchmark is then skipped).
editor::EditorDocument* OpenLargeDocument(benchmark::State& state) {
    editor::EditorDocument* document = NewBenchDocument(state);
    if (!document) return nullptr;
    tk::SendEditorMessageText(document->editor, sci::SCI_SETTEXT, 0, MakeLargeSource());
    return document;
}

// The lexer timer's parse of the 20 MB document with its fold levels applied.
void BM_ReparseLargeDocument(benchmark::State& state) {
    editor::EditorDocument* document = OpenLargeDocument(state);
    if (!document) return;
    for (auto _ : state) {
        document->pendingParse = {0, 1};
        editor::ReparsePendingDocuments();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(kLargeBytes));
    editor::FreeDocument(document);
}
BENCHMARK(BM_ReparseLargeDocument)->Unit(benchmark::kMillisecond)->Iterations(3);

// Styling the whole 20 MB document from scratch, as after opening it.
void BM_StyleLargeDocument(benchmark::State& state) {
    editor::EditorDocument* document = OpenLargeDocument(state);
    if (!document) return;
    for (auto _ : state) editor::RestyleWholeDocument(*document);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(kLargeBytes));
    editor::FreeDocument(document);
}
BENCHMARK(BM_StyleLargeDocument)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
