#include "editor/html_export_command.h"

#include <algorithm>
#include <atomic>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "core/settings.h"
#include "editor/document_files.h"
#include "editor/editor_language.h"
#include "editor/editor_text.h"
#include "editor/file_requesters.h"
#include "logic/html_export.h"
#include "logic/paths.h"
#include "logic/themes.h"
#include "logic/translations.h"
#include "toolkit/dialogs.h"
#include "toolkit/editor_widget.h"
#include "toolkit/file_io.h"
#include "toolkit/process.h"
#include "toolkit/toolkit.h"

namespace editor {
namespace {

constexpr int kPatternByExtension = -1;
// The text converted per pass of the event loop: a few milliseconds of work, so the
// window answers while a large document is exported.
constexpr int kSliceBytes = 128 * 1024;
// Style bytes fetched past a slice: a character that starts in it may end after it.
constexpr int kLongestCharacter = 4;
// Room made for a slice's part of the page at once: most sources grow by less.
constexpr std::size_t kPieceGrowth = 4;
constexpr int kPercent = 100;

// Remembered between exports of one run.
struct ExportMemory {
    std::string document;  // the path of the document exported last
    std::string folder;    // the folder exported to last
};
ExportMemory memory;

// The export under way: the page is made a slice per pass from the document itself,
// which stays read-only meanwhile so that the text and its styles are the ones the export
// started with, without a copy of either; then a worker writes the file.
struct ExportJob {
    enum class Phase { Idle, Converting, Writing };
    Phase phase = Phase::Idle;
    DocumentId document = kNoDocument;
    int editor = -1;
    bool wasReadOnly = false;
    std::string path;
    std::string status;  // "Generating HTML..."
    // The page in pieces, one per slice: never copied into one buffer, which would hold
    // the window while it grows and need twice the page's memory meanwhile.
    std::vector<std::string> pieces;
    HtmlBodyWriter writer;
    std::size_t length = 0;
    int shownPercent = -1;
    std::thread worker;
    std::atomic<bool> written{false};
    bool writeSucceeded = false;
    ~ExportJob() {
        if (worker.joinable()) worker.join();
    }
};
ExportJob job;

HtmlExportSettings CurrentExportSettings() {
    const auto& s = core::CurrentSettings();
    return HtmlExportSettings{s.FontName, s.FontSize, s.TabWidth, s.SyntaxHighlighting};
}

void ReleaseDocument() {
    if (FindDocument(job.document) && tk::IsEditorWidget(job.editor))
        SetEditorReadOnly(job.editor, job.wasReadOnly);
}

void EndWithError() {
    ReleaseDocument();
    job.phase = ExportJob::Phase::Idle;
    std::vector<std::string>().swap(job.pieces);
    ShowDocumentStatus(job.status + " " + core::Translate("Misc.Error"));
    tk::MessageBox(kProgramTitle, core::Translate("Tools.CouldNotGenerate"), tk::MessageWarning);
}

void ShowProgress() {
    const int percent =
        job.length == 0 ? kPercent : static_cast<int>(job.writer.position * kPercent / job.length);
    if (percent == job.shownPercent) return;
    job.shownPercent = percent;
    ShowDocumentStatus(job.status + " " + std::to_string(percent) + "%");
}

// The converted page goes to the checked writer on a worker: syncing tens of megabytes
// to the disk would hold the window.
void StartWriting() {
    ReleaseDocument();
    job.phase = ExportJob::Phase::Writing;
    job.written = false;
    job.worker = std::thread([] {
        const std::vector<std::string_view> views(job.pieces.begin(), job.pieces.end());
        job.writeSucceeded = tk::WriteFileAtomically(job.path, views);
        // Let go of the page here too: tens of megabytes take a while to give back.
        std::vector<std::string>().swap(job.pieces);
        job.written = true;
    });
}

void FinishWriting() {
    job.worker.join();
    job.phase = ExportJob::Phase::Idle;
    if (!job.writeSucceeded) {
        ShowDocumentStatus(job.status + " " + core::Translate("Misc.Error"));
        tk::MessageBox(kProgramTitle, core::Translate("Tools.CouldNotGenerate"), tk::MessageWarning);
        return;
    }
    ShowDocumentStatus(job.status + " " + core::Translate("Misc.Done"));
    // The page is handed over as the local file it is, never as an address.
    tk::OpenWithSystem(job.path);
}

void ConvertSlice() {
    EditorDocument* document = FindDocument(job.document);
    if (!document || !tk::IsEditorWidget(job.editor)) return EndWithError();  // closed meanwhile
    const int start = static_cast<int>(job.writer.position);
    const int end = std::min(start + kSliceBytes, static_cast<int>(job.length));
    // Every style of the slice current before it is read.
    EnsureStyledTo(*document, std::min(end + kLongestCharacter, static_cast<int>(job.length)));
    const std::vector<std::uint8_t> styles = GetEditorStyleRange(job.editor, start, end + kLongestCharacter);
    std::string& piece = job.pieces.emplace_back();
    piece.reserve(static_cast<std::size_t>(end - start) * kPieceGrowth);
    ContinueHtmlExport(job.writer, piece, PeekEditorText(job.editor), styles, static_cast<std::size_t>(start),
                       static_cast<std::size_t>(end));
    if (job.writer.position < job.length) return ShowProgress();
    FinishHtmlExport(job.writer, piece);
    StartWriting();
}

}  // namespace

bool RunHtmlExport(EditorDocument* document) {
    if (!document || !tk::IsEditorWidget(document->editor)) return false;
    if (job.phase != ExportJob::Phase::Idle) return false;  // one export at a time
    const std::string suggested =
        SuggestHtmlExportPath(document->path, memory.document, memory.folder, tk::CurrentFolder());
    const std::string path =
        RequestSaveFile(core::TranslatePlain("Tools.ExportHTML"), suggested,
                        core::TranslateFilter("Filters.ExportHTML"), kPatternByExtension);
    if (path.empty() || !ConfirmReplacingFile(path)) return false;
    memory.document = document->path;
    memory.folder = core::PathFolder(path);

    job.phase = ExportJob::Phase::Converting;
    job.document = document->id;
    job.editor = document->editor;
    job.wasReadOnly = IsEditorReadOnly(document->editor);
    SetEditorReadOnly(document->editor, true);
    job.path = path;
    job.status = core::Translate("Tools.GeneratingHTML");
    job.length = static_cast<std::size_t>(GetEditorLength(document->editor));
    job.shownPercent = -1;
    job.pieces.clear();
    job.writer = BeginHtmlExport(job.pieces.emplace_back(), PeekEditorText(document->editor),
                                 core::CurrentThemeTable(), CurrentExportSettings(), document->name);
    ShowProgress();
    return true;
}

bool ContinueHtmlExportJob() {
    switch (job.phase) {
        case ExportJob::Phase::Idle:
            return false;
        case ExportJob::Phase::Converting:
            ConvertSlice();
            break;
        case ExportJob::Phase::Writing:
            if (job.written) FinishWriting();
            break;
    }
    return job.phase != ExportJob::Phase::Idle;
}

bool IsHtmlExportRunning() {
    return job.phase != ExportJob::Phase::Idle;
}

}  // namespace editor
