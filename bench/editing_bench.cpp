// Keystroke to styled text in a live document editor (run under a display, e.g.
// xvfb-run): one character typed in the middle of a 20 MB source document against the
// same in an empty one. A keystroke is the component's own insertion (its modification
// notification reaches the handler), the character-added notification (completion or
// case correction) and the style request a repaint makes for the lines on screen.
#include <benchmark/benchmark.h>

#include "bench_documents.h"

#include <string>

#include "controls/tab_bar.h"
#include "core/deferred_jobs.h"
#include "core/settings.h"
#include "core/settings_hooks.h"
#include "core/themes.h"
#include "editor/documents.h"
#include "editor/editor_language.h"
#include "editor/notifications.h"
#include "toolkit/editor_widget.h"
#include "toolkit/scintilla_ids.h"
#include "toolkit/toolkit.h"
#include "toolkit/widgets.h"
#include "toolkit/windows.h"

namespace {

using bench::MakeLargeSource;
constexpr std::size_t kLargeBytes = bench::kLargeSourceBytes;

bool PrepareWindow() {
    const bool ready = bench::PrepareDocumentWindow();
    if (ready) {
        editor::InstallLanguageHooks();
        editor::BuildKeywordMaps();
    }
    return ready;
}

std::intptr_t Send(int editor, unsigned message, std::uintptr_t wParam = 0, std::intptr_t lParam = 0) {
    return tk::SendEditorMessage(editor, message, wParam, lParam);
}

void Notify(int editor, int code, int position, int ch = 0) {
    tk::EditorNotification n;
    n.code = code;
    n.position = position;
    n.ch = ch;
    editor::HandleEditorNotification(editor, n);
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

// Types `ch` at the caret `state.range(1)` times per round in a document of
// state.range(0) bytes (0: empty), with the lines on screen styled after each key.
void BM_KeystrokeToStyled(benchmark::State& state) {
    if (!PrepareWindow()) {
        state.SkipWithError("no display");
        return;
    }
    const bool large = state.range(0) != 0;
    const char ch = static_cast<char>(state.range(1));
    // Without the language (the third argument 0) only the component's own work
    // remains: the baseline the language's share is read against.
    if (state.range(2) == 0)
        editor::Documents().hooks.editorNotification = [](int, const tk::EditorNotification&) {};
    editor::EditorDocument* document = editor::NewDocument(true, "bench.monkey");
    if (!document) {
        state.SkipWithError("no editor");
        return;
    }
    const int editor = document->editor;
    if (large) {
        tk::SendEditorMessageText(editor, sci::SCI_SETTEXT, 0, MakeLargeSource());
        editor::ParseSourceOutline(document);
        editor::RestyleWholeDocument(*document);
        // The caret in the middle, at the start of a method body line.
        const auto middle = Send(editor, sci::SCI_GETLINECOUNT) / 2;
        const auto position = Send(editor, sci::SCI_POSITIONFROMLINE, static_cast<std::uintptr_t>(middle));
        Send(editor, sci::SCI_GOTOPOS, static_cast<std::uintptr_t>(position));
    }
    const auto linesOnScreen = Send(editor, sci::SCI_LINESONSCREEN);
    const std::string typed(1, ch);
    for (auto _ : state) benchmark::DoNotOptimize(TypeKey(editor, typed, linesOnScreen));
    state.counters["lines_on_screen"] = static_cast<double>(linesOnScreen);
    core::PendingDeferredJobs() = {};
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

// A document holding the large source, or null (the benchmark is then skipped).
editor::EditorDocument* OpenLargeDocument(benchmark::State& state) {
    if (!PrepareWindow()) {
        state.SkipWithError("no display");
        return nullptr;
    }
    editor::EditorDocument* document = editor::NewDocument(true, "bench.monkey");
    if (!document) {
        state.SkipWithError("no editor");
        return nullptr;
    }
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
