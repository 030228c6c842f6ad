#include "editor/html_export_command.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "core/settings.h"
#include "core/theme_state.h"
#include "editor/editor_language.h"
#include "editor/editor_text.h"
#include "editor/file_requesters.h"
#include "logic/html_export.h"
#include "logic/paths.h"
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
// The text read from the document at a time, and how long a pass of the event loop reads
// at most.
constexpr std::size_t kReadPartBytes = 64 * 1024;
constexpr std::int64_t kReadSliceMs = 10;
// The most text read ahead of the worker: the window waits for the conversion instead of
// holding the text a second time.
constexpr std::size_t kQueuedTextBytes = 8 * kReadPartBytes;
// Room made for a piece of the page at once: most sources grow by less.
constexpr std::size_t kPieceGrowth = 4;
constexpr int kPercent = 100;

HtmlExportSettings CurrentExportSettings() {
    const auto& s = core::CurrentSettings();
    return HtmlExportSettings{s.FontName, s.FontSize, s.TabWidth, s.SyntaxHighlighting};
}

void ReportFailure() {
    ShowDocumentStatus(HtmlExportJob().status + " " + core::Translate("Misc.Error"));
    tk::MessageBox(kProgramTitle, core::Translate("Tools.CouldNotGenerate"), tk::MessageWarning);
}

// The component stops warning of changes unless a parse on a worker reads its text.
void StopChangeWarnings(EditorDocument* document) {
    if (document && !IsParsingInBackground(*document) && tk::IsEditorWidget(HtmlExportJob().editor))
        SetEditorChangeWarnings(HtmlExportJob().editor, false);
}

void ShowProgress() {
    ExportJob& job = HtmlExportJob();
    const std::size_t converted = job.converted.load(std::memory_order_relaxed);
    // "done" stands for the whole: the file is still synced after the last piece.
    const int percent =
        job.length == 0 ? 0 : std::min(kPercent - 1, static_cast<int>(converted * kPercent / job.length));
    if (percent == job.shownPercent) return;
    job.shownPercent = percent;
    ShowDocumentStatus(job.status + " " + std::to_string(percent) + "%");
}

// Hands the next `bytes` of text not read yet and their styles to the worker, with the
// bytes just past them that a character cut at their end needs. False when the text is no
// longer the one the export began with.
bool HandNextPart(EditorDocument& document, std::size_t bytes) {
    ExportJob& job = HtmlExportJob();
    const std::size_t first = job.readTo;
    const std::size_t end = std::min(first + bytes, job.length);
    const std::size_t covered = std::min(end + kHtmlExportPartMargin, job.length);
    EnsureStyledTo(document, static_cast<int>(covered));
    if (GetEditorLength(job.editor) != static_cast<int>(job.length)) return false;
    ExportPart part;
    part.text = PeekEditorSpan(job.editor, static_cast<int>(first), static_cast<int>(covered));
    if (part.text.size() != covered - first) return false;
    part.styles = GetEditorStyleRange(job.editor, static_cast<int>(first), static_cast<int>(covered));
    part.first = first;
    part.end = end;
    {
        std::lock_guard lock(job.mutex);
        job.queuedBytes += end - first;
        job.parts.push_back(std::move(part));
    }
    job.handed.notify_one();
    job.readTo = end;
    return true;
}

std::size_t QueuedTextBytes() {
    std::lock_guard lock(HtmlExportJob().mutex);
    return HtmlExportJob().queuedBytes;
}

// The next piece of the page for the checked writer (on the worker): the head, then one
// piece per part of the text handed over, then, once every part is, the end.
class PageSource {
  public:
    tk::PieceStatus operator()(std::string_view& piece) {
        ExportJob& job = HtmlExportJob();
        ExportPart part;
        {
            std::unique_lock lock(job.mutex);
            job.handed.wait(lock, [&] {
                return job.cancelled ||
                       (!job.writerHeld && (job.readFailed || job.made || !job.parts.empty()));
            });
            if (job.cancelled || job.readFailed) return tk::PieceStatus::Failed;
            if (!job.parts.empty()) {
                part = std::move(job.parts.front());
                job.parts.pop_front();
                job.queuedBytes -= part.end - part.first;
            } else if (finished_) {
                return tk::PieceStatus::Done;
            }
        }
        piece_.clear();
        if (!begun_) {
            piece_.swap(job.head);
            begun_ = true;
        }
        if (part.end > part.first) {  // else no part is left
            piece_.reserve(piece_.size() + (part.end - part.first) * kPieceGrowth);
            ContinueHtmlExportFromPart(job.writer, piece_, part.text, part.first, part.styles, part.end);
            job.converted.store(job.writer.position, std::memory_order_relaxed);
        } else {
            FinishHtmlExport(job.writer, piece_);
            finished_ = true;
        }
        piece = piece_;
        return tk::PieceStatus::Piece;
    }

  private:
    std::string piece_;
    bool begun_ = false;
    bool finished_ = false;
};

// The page is written on a worker from the start: converting the text and syncing tens of
// megabytes to the disk would hold the window.
void StartWriter() {
    HtmlExportJob().worker = std::thread([] {
        ExportJob& job = HtmlExportJob();
        job.writeSucceeded = tk::WriteFileAtomically(job.path, tk::PieceSource(PageSource{}));
        job.written = true;
        tk::WakeEventWait();
    });
}

// The GUI thread hands over no more parts; with `failed` the write fails too.
void EndReading(EditorDocument* document, bool failed) {
    ExportJob& job = HtmlExportJob();
    StopChangeWarnings(document);
    job.phase = ExportJob::Phase::Writing;
    {
        std::lock_guard lock(job.mutex);
        job.made = true;
        job.readFailed = failed;
    }
    job.handed.notify_one();
}

void FinishWriting() {
    ExportJob& job = HtmlExportJob();
    job.worker.join();
    job.phase = ExportJob::Phase::Idle;
    job.parts.clear();
    job.queuedBytes = 0;
    std::string().swap(job.head);
    if (!job.writeSucceeded) return ReportFailure();
    ShowDocumentStatus(job.status + " " + core::Translate("Misc.Done"));
    // The page is handed over as the local file it is, never as an address.
    tk::OpenWithSystem(job.path);
}

void ReadSlice() {
    ExportJob& job = HtmlExportJob();
    EditorDocument* document = FindDocument(job.document);
    // Closed meanwhile.
    if (!document || !tk::IsEditorWidget(job.editor)) return EndReading(nullptr, true);
    // The writer gave up early (a folder that cannot be written): nothing takes the parts.
    if (job.written) return EndReading(document, true);
    const std::int64_t started = tk::ElapsedMs();
    const bool limited = job.sliceLimitBytes > 0;
    const std::size_t partBytes = limited ? static_cast<std::size_t>(job.sliceLimitBytes) : kReadPartBytes;
    do {
        if (job.readTo >= job.length) return EndReading(document, false);
        // The worker is behind: the window answers while it catches up.
        if (QueuedTextBytes() >= kQueuedTextBytes) break;
        if (!HandNextPart(*document, partBytes)) return EndReading(document, true);
    } while (!limited && tk::ElapsedMs() - started < kReadSliceMs);
    ShowProgress();
}

}  // namespace

bool RunHtmlExport(EditorDocument* document) {
    if (!document || !tk::IsEditorWidget(document->editor)) return false;
    ExportJob& job = HtmlExportJob();
    if (job.phase != ExportJob::Phase::Idle) return false;  // one export at a time
    const std::string suggested = SuggestHtmlExportPath(document->path, HtmlExportMemory().document,
                                                        HtmlExportMemory().folder, tk::CurrentFolder());
    const std::string path =
        RequestSaveFile(core::TranslatePlain("Tools.ExportHTML"), suggested,
                        core::TranslateFilter("Filters.ExportHTML"), kPatternByExtension);
    if (path.empty() || !ConfirmReplacingFile(path)) return false;
    HtmlExportMemory().document = document->path;
    HtmlExportMemory().folder = core::PathFolder(path);

    job.phase = ExportJob::Phase::Reading;
    job.document = document->id;
    job.editor = document->editor;
    job.path = path;
    job.name = document->name;
    job.status = core::Translate("Tools.GeneratingHTML");
    job.settings = CurrentExportSettings();
    job.theme = core::CurrentThemeTable();
    job.length = static_cast<std::size_t>(GetEditorLength(document->editor));
    job.readTo = 0;
    job.shownPercent = -1;
    job.converted = 0;
    job.written = false;
    job.parts.clear();
    job.queuedBytes = 0;
    job.made = job.readFailed = false;
    // The head's tab size is the whole text's indentation.
    job.head.clear();
    job.writer =
        BeginHtmlExport(job.head, PeekEditorText(document->editor), job.theme, job.settings, job.name);
    StartWriter();
    // Told before the document changes, the export copies what it has not read yet.
    SetEditorChangeWarnings(document->editor, true);
    ReadSlice();
    return true;
}

void KeepHtmlExportCopy(EditorDocument& document) {
    if (!IsHtmlExportReading(document)) return;
    ExportJob& job = HtmlExportJob();
    // In parts as it is read otherwise: the styles are fetched with the text beside them.
    while (job.readTo < job.length)
        if (!HandNextPart(document, kReadPartBytes)) return EndReading(&document, true);
    EndReading(&document, false);
}

void SetHtmlExportSliceLimit(int bytes) {
    HtmlExportJob().sliceLimitBytes = bytes;
}

void HoldHtmlExportWriter(bool held) {
    {
        std::lock_guard lock(HtmlExportJob().mutex);
        HtmlExportJob().writerHeld = held;
    }
    HtmlExportJob().handed.notify_all();
}

bool ContinueHtmlExportJob() {
    switch (HtmlExportJob().phase) {
        case ExportJob::Phase::Idle:
            return false;
        case ExportJob::Phase::Reading:
            ReadSlice();
            break;
        case ExportJob::Phase::Writing:
            if (HtmlExportJob().written)
                FinishWriting();
            else
                ShowProgress();
            break;
    }
    return HtmlExportJob().phase != ExportJob::Phase::Idle;
}

bool IsHtmlExportRunning() {
    return HtmlExportJob().phase != ExportJob::Phase::Idle;
}

}  // namespace editor
