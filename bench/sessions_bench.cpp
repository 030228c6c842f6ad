// Opening a session of 50 source files (about 1,500 lines each) in live editing
// components, every file with a remembered caret, view and folds to restore (run under
// a display, e.g. xvfb-run). The tabs are restored one per pass of the event loop;
// besides the whole time the longest single pass is reported: how long the window
// could not answer at worst.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench_documents.h"
#include "core/settings.h"
#include "editor/document_open.h"
#include "editor/documents.h"
#include "editor/editor_text.h"
#include "editor/folding.h"
#include "editor/sessions.h"
#include "logic/session_files.h"
#include "toolkit/events.h"

namespace {

constexpr int kSessionFiles = 50;
constexpr std::size_t kFileBytes = 60 * 1024;
constexpr int kFoldedClasses = 6;
constexpr int kFirstVisibleLine = 400;
constexpr const char* kClassStart = "\nClass ";

using Clock = std::chrono::steady_clock;

// The files and the session naming them, on disk for the whole run.
struct SessionFolder {
    std::string folder;
    std::string session;
    std::vector<std::string> files;
    SessionFolder() : folder("/tmp/vostrel_sessions_bench_" + std::to_string(getpid())) {
        std::filesystem::create_directories(folder);
        std::string text = bench::MakeLargeSource().substr(0, kFileBytes);
        text.resize(text.rfind('\n') + 1);
        editor::SessionRecord record;
        for (int i = 0; i < kSessionFiles; ++i) {
            files.push_back(folder + "/file" + std::to_string(i) + ".monkey");
            std::ofstream(files.back(), std::ios::binary) << text;
            record.tabs.push_back(editor::SessionTab{files.back(), "", i == 0, false});
        }
        session = folder + "/fifty.vsesh";
        std::ofstream(session, std::ios::binary) << editor::FormatSessionText(record);
    }
    ~SessionFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
};

const SessionFolder& Files() {
    static const SessionFolder files;
    return files;
}

// Runs the event loop's share of a pass: the queued events, as the loop would.
void HandleQueuedEvents() {
    for (tk::ToolkitEvent e = tk::EventWait(0); e.kind != tk::NoEvent; e = tk::EventWait(0)) {
    }
}

// Opens the session and restores its tabs a pass at a time; the longest pass in ms.
double OpenSessionByPasses(const std::string& session) {
    double longest = 0;
    auto start = Clock::now();
    if (editor::OpenSession(session) != editor::kDocumentDone) return -1;
    for (bool more = true; more;) {
        more = editor::ContinueSessionRestore();
        HandleQueuedEvents();
        const auto now = Clock::now();
        longest = std::max(longest, std::chrono::duration<double, std::milli>(now - start).count());
        start = now;
    }
    return longest;
}

// What a user left in each file: some classes folded, the caret and the view further
// down. Closing the files makes the program remember it.
bool LeavePositions() {
    if (OpenSessionByPasses(Files().session) < 0 || editor::DocumentCount() != kSessionFiles) return false;
    for (editor::DocumentId id : editor::DocumentIds()) {
        editor::EditorDocument* document = editor::FindDocument(id);
        const std::string_view text = editor::PeekEditorText(document->editor);
        std::size_t at = 0;
        for (int folded = 0; folded < kFoldedClasses; ++folded) {
            at = text.find(kClassStart, at + 1);
            if (at == std::string_view::npos) break;
            editor::ToggleFoldAt(
                document, editor::GetEditorLineOfPosition(document->editor, static_cast<int>(at)) + 1, true);
        }
        const int caret = static_cast<int>(text.size() / 2);
        editor::SetEditorSelection(document->editor, caret, caret);
        editor::SetEditorFirstVisibleLine(document->editor, kFirstVisibleLine);
    }
    return editor::CloseAllDocuments(false, nullptr) == editor::kDocumentDone;
}

void BM_OpenSessionOfFiftyFiles(benchmark::State& state) {
    if (!bench::PrepareDocumentWindow()) {
        state.SkipWithError("no display");
        return;
    }
    auto& settings = core::EditableSettings();
    settings.RememberPositions = settings.RememberFolding = settings.Folding = true;
    if (!LeavePositions()) {
        state.SkipWithError("the session did not open");
        return;
    }
    double longest = 0;
    for (auto _ : state) {
        const double pass = OpenSessionByPasses(Files().session);
        if (pass < 0 || editor::DocumentCount() != kSessionFiles) {
            state.SkipWithError("the session did not open");
            return;
        }
        longest = std::max(longest, pass);
        if (editor::GetFoldState(editor::ActiveDocument()->editor).empty()) {
            state.SkipWithError("the folds were not restored");
            return;
        }
    }
    state.counters["longest_pass_ms"] = longest;
    state.counters["files"] = kSessionFiles;
}
BENCHMARK(BM_OpenSessionOfFiftyFiles)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
