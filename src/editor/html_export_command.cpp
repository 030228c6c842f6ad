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
#include "toolkit/events.h"
#include "toolkit/file_io.h"
#include "toolkit/process.h"
#include "toolkit/toolkit.h"

namespace editor {
namespace {

constexpr int kPatternByExtension = -1;
// The text (and its styles) copied for the export at a time, between readings of the
// clock, and how long a pass of the event loop copies at most.
constexpr int kCopyPartBytes = 64 * 1024;
constexpr std::int64_t kCopySliceMs = 20;
// The text converted into one piece of the page that is then written.
constexpr std::size_t kPieceTextBytes = 256 * 1024;
// Room made for a piece of the page at once: most sources grow by less.
constexpr std::size_t kPieceGrowth = 4;
constexpr int kPercent = 100;
// Copying the text is counted as this share of the export's progress; converting and
// writing it as the rest.
constexpr int kCopyPercent = 20;

// Remembered between exports of one run.
struct ExportMemory {
    std::string document;  // the path of the document exported last
    std::string folder;    // the folder exported to last
};
ExportMemory memory;

// The export under way. The text and its styles as they were when it was asked for are
// copied a part per pass of the event loop (the rest at once when the document is about
// to change first), so the document stays editable; then a worker converts the copy a
// piece at a time into the checked writer, so the page is never held whole.
struct ExportJob {
    enum class Phase { Idle, Copying, Writing };
    Phase phase = Phase::Idle;
    DocumentId document = kNoDocument;
    int editor = -1;
    std::string path;
    std::string name;
    std::string status;  // "Generating HTML..."
    HtmlExportSettings settings;
    core::ThemeTable theme{};
    std::string text;
    std::vector<std::uint8_t> styles;
    std::size_t length = 0;
    int shownPercent = -1;
    int copyLimitBytes = 0;  // test seam: the most a pass copies (0: as its time allows)
    std::thread worker;
    std::atomic<std::size_t> converted{0};
    std::atomic<bool> written{false};
    std::atomic<bool> cancelled{false};
    bool writeSucceeded = false;
    ~ExportJob() {
        cancelled = true;
        if (worker.joinable()) worker.join();
    }
};
ExportJob job;

HtmlExportSettings CurrentExportSettings() {
    const auto& s = core::CurrentSettings();
    return HtmlExportSettings{s.FontName, s.FontSize, s.TabWidth, s.SyntaxHighlighting};
}

void ReportFailure() {
    ShowDocumentStatus(job.status + " " + core::Translate("Misc.Error"));
    tk::MessageBox(kProgramTitle, core::Translate("Tools.CouldNotGenerate"), tk::MessageWarning);
}

void LetGoOfCopy() {
    std::string().swap(job.text);
    std::vector<std::uint8_t>().swap(job.styles);
}

// The component stops warning of changes unless a parse on a worker reads its text.
void StopChangeWarnings(EditorDocument* document) {
    if (document && !IsParsingInBackground(*document) && tk::IsEditorWidget(job.editor))
        SetEditorChangeWarnings(job.editor, false);
}

void ShowProgress() {
    // The worker owns the copy while it writes.
    const std::size_t copied = job.phase == ExportJob::Phase::Copying ? job.text.size() : job.length;
    const std::size_t converted = job.converted.load(std::memory_order_relaxed);
    const int percent =
        job.length == 0
            ? kPercent
            : static_cast<int>((copied * kCopyPercent + converted * (kPercent - kCopyPercent)) / job.length);
    if (percent == job.shownPercent) return;
    job.shownPercent = percent;
    ShowDocumentStatus(job.status + " " + std::to_string(percent) + "%");
}

// The next piece of the page, made from the copy (on the worker).
class PageSource {
  public:
    tk::PieceStatus operator()(std::string_view& piece) {
        if (job.cancelled.load(std::memory_order_relaxed)) return tk::PieceStatus::Failed;
        piece_.clear();
        if (!begun_) {
            writer_ = BeginHtmlExport(piece_, job.text, job.theme, job.settings, job.name);
            begun_ = true;
        } else if (writer_.position < job.length) {
            piece_.reserve(kPieceTextBytes * kPieceGrowth);
            ContinueHtmlExport(writer_, piece_, job.text, job.styles, 0,
                               std::min(writer_.position + kPieceTextBytes, job.length));
            job.converted.store(writer_.position, std::memory_order_relaxed);
        } else if (!finished_) {
            FinishHtmlExport(writer_, piece_);
            finished_ = true;
        } else {
            return tk::PieceStatus::Done;
        }
        piece = piece_;
        return tk::PieceStatus::Piece;
    }

  private:
    HtmlBodyWriter writer_;
    std::string piece_;
    bool begun_ = false;
    bool finished_ = false;
};

// The copy is whole: the document is free to change, and the page is written on a worker
// (syncing tens of megabytes to the disk would hold the window too).
void StartWriting(EditorDocument* document) {
    StopChangeWarnings(document);
    job.phase = ExportJob::Phase::Writing;
    job.written = false;
    job.converted = 0;
    job.worker = std::thread([] {
        job.writeSucceeded = tk::WriteFileAtomically(job.path, tk::PieceSource(PageSource{}));
        // Let go of the copy here too: tens of megabytes take a while to give back.
        LetGoOfCopy();
        job.written = true;
        tk::WakeEventWait();
    });
}

void FinishWriting() {
    job.worker.join();
    job.phase = ExportJob::Phase::Idle;
    if (!job.writeSucceeded) return ReportFailure();
    ShowDocumentStatus(job.status + " " + core::Translate("Misc.Done"));
    // The page is handed over as the local file it is, never as an address.
    tk::OpenWithSystem(job.path);
}

// Copies the next parts of the text and their styles, every style current before it is
// read, until the copy is whole or (with `timed`) the pass's time is up. False when the
// text is no longer the one the copy began with.
bool CopyParts(EditorDocument& document, bool timed) {
    const std::int64_t started = tk::ElapsedMs();
    const int limit = timed && job.copyLimitBytes > 0 ? job.copyLimitBytes : kCopyPartBytes;
    do {
        const int start = static_cast<int>(job.text.size());
        const int end = std::min(start + limit, static_cast<int>(job.length));
        EnsureStyledTo(document, end);
        const std::string_view part = PeekEditorSpan(job.editor, start, end);
        if (GetEditorLength(job.editor) != static_cast<int>(job.length) ||
            part.size() != static_cast<std::size_t>(end - start))
            return false;
        job.text.append(part);
        const std::vector<std::uint8_t> styles = GetEditorStyleRange(job.editor, start, end);
        job.styles.insert(job.styles.end(), styles.begin(), styles.end());
    } while (job.text.size() < job.length &&
             (!timed || (job.copyLimitBytes <= 0 && tk::ElapsedMs() - started < kCopySliceMs)));
    return true;
}

void EndCopyWithError(EditorDocument* document) {
    StopChangeWarnings(document);
    job.phase = ExportJob::Phase::Idle;
    LetGoOfCopy();
    ReportFailure();
}

void CopySlice() {
    EditorDocument* document = FindDocument(job.document);
    // Closed meanwhile.
    if (!document || !tk::IsEditorWidget(job.editor)) return EndCopyWithError(nullptr);
    if (!CopyParts(*document, true)) return EndCopyWithError(document);
    if (job.text.size() < job.length) return ShowProgress();
    StartWriting(document);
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

    job.phase = ExportJob::Phase::Copying;
    job.document = document->id;
    job.editor = document->editor;
    job.path = path;
    job.name = document->name;
    job.status = core::Translate("Tools.GeneratingHTML");
    job.settings = CurrentExportSettings();
    job.theme = core::CurrentThemeTable();
    job.length = static_cast<std::size_t>(GetEditorLength(document->editor));
    job.shownPercent = -1;
    job.converted = 0;
    job.cancelled = false;
    LetGoOfCopy();
    job.text.reserve(job.length);
    job.styles.reserve(job.length);
    // Told before the document changes, the copy is made whole first.
    SetEditorChangeWarnings(document->editor, true);
    CopySlice();
    return true;
}

bool IsHtmlExportCopying(const EditorDocument& document) {
    return job.phase == ExportJob::Phase::Copying && job.document == document.id;
}

void KeepHtmlExportCopy(EditorDocument& document) {
    if (!IsHtmlExportCopying(document)) return;
    if (!CopyParts(document, false)) return EndCopyWithError(&document);
    StartWriting(&document);
}

void SetHtmlExportCopyLimit(int bytes) {
    job.copyLimitBytes = bytes;
}

bool ContinueHtmlExportJob() {
    switch (job.phase) {
        case ExportJob::Phase::Idle:
            return false;
        case ExportJob::Phase::Copying:
            CopySlice();
            break;
        case ExportJob::Phase::Writing:
            if (job.written)
                FinishWriting();
            else
                ShowProgress();
            break;
    }
    return job.phase != ExportJob::Phase::Idle;
}

bool IsHtmlExportRunning() {
    return job.phase != ExportJob::Phase::Idle;
}

}  // namespace editor
