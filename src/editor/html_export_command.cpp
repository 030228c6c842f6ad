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
#include "editor/editor_state.h"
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

ExportMemory& Memory() {
    return EditorSubsystem().exportMemory;
}

ExportJob& Job() {
    return EditorSubsystem().exportJob;
}

HtmlExportSettings CurrentExportSettings() {
    const auto& s = core::CurrentSettings();
    return HtmlExportSettings{s.FontName, s.FontSize, s.TabWidth, s.SyntaxHighlighting};
}

void ReportFailure() {
    ShowDocumentStatus(Job().status + " " + core::Translate("Misc.Error"));
    tk::MessageBox(kProgramTitle, core::Translate("Tools.CouldNotGenerate"), tk::MessageWarning);
}

void LetGoOfCopy() {
    std::string().swap(Job().text);
    std::vector<std::uint8_t>().swap(Job().styles);
}

// The component stops warning of changes unless a parse on a worker reads its text.
void StopChangeWarnings(EditorDocument* document) {
    if (document && !IsParsingInBackground(*document) && tk::IsEditorWidget(Job().editor))
        SetEditorChangeWarnings(Job().editor, false);
}

void ShowProgress() {
    // The worker owns the copy while it writes.
    const std::size_t copied = Job().phase == ExportJob::Phase::Copying ? Job().text.size() : Job().length;
    const std::size_t converted = Job().converted.load(std::memory_order_relaxed);
    const int percent =
        Job().length == 0 ? kPercent
                          : static_cast<int>((copied * kCopyPercent + converted * (kPercent - kCopyPercent)) /
                                             Job().length);
    if (percent == Job().shownPercent) return;
    Job().shownPercent = percent;
    ShowDocumentStatus(Job().status + " " + std::to_string(percent) + "%");
}

// The next piece of the page, made from the copy (on the worker).
class PageSource {
  public:
    tk::PieceStatus operator()(std::string_view& piece) {
        if (Job().cancelled.load(std::memory_order_relaxed)) return tk::PieceStatus::Failed;
        piece_.clear();
        if (!begun_) {
            writer_ = BeginHtmlExport(piece_, Job().text, Job().theme, Job().settings, Job().name);
            begun_ = true;
        } else if (writer_.position < Job().length) {
            piece_.reserve(kPieceTextBytes * kPieceGrowth);
            ContinueHtmlExport(writer_, piece_, Job().text, Job().styles, 0,
                               std::min(writer_.position + kPieceTextBytes, Job().length));
            Job().converted.store(writer_.position, std::memory_order_relaxed);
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
    Job().phase = ExportJob::Phase::Writing;
    Job().written = false;
    Job().converted = 0;
    Job().worker = std::thread([] {
        Job().writeSucceeded = tk::WriteFileAtomically(Job().path, tk::PieceSource(PageSource{}));
        // Let go of the copy here too: tens of megabytes take a while to give back.
        LetGoOfCopy();
        Job().written = true;
        tk::WakeEventWait();
    });
}

void FinishWriting() {
    Job().worker.join();
    Job().phase = ExportJob::Phase::Idle;
    if (!Job().writeSucceeded) return ReportFailure();
    ShowDocumentStatus(Job().status + " " + core::Translate("Misc.Done"));
    // The page is handed over as the local file it is, never as an address.
    tk::OpenWithSystem(Job().path);
}

// Copies the next parts of the text and their styles, every style current before it is
// read, until the copy is whole or (with `timed`) the pass's time is up. False when the
// text is no longer the one the copy began with.
bool CopyParts(EditorDocument& document, bool timed) {
    const std::int64_t started = tk::ElapsedMs();
    const int limit = timed && Job().copyLimitBytes > 0 ? Job().copyLimitBytes : kCopyPartBytes;
    do {
        const int start = static_cast<int>(Job().text.size());
        const int end = std::min(start + limit, static_cast<int>(Job().length));
        EnsureStyledTo(document, end);
        const std::string_view part = PeekEditorSpan(Job().editor, start, end);
        if (GetEditorLength(Job().editor) != static_cast<int>(Job().length) ||
            part.size() != static_cast<std::size_t>(end - start))
            return false;
        Job().text.append(part);
        const std::vector<std::uint8_t> styles = GetEditorStyleRange(Job().editor, start, end);
        Job().styles.insert(Job().styles.end(), styles.begin(), styles.end());
    } while (Job().text.size() < Job().length &&
             (!timed || (Job().copyLimitBytes <= 0 && tk::ElapsedMs() - started < kCopySliceMs)));
    return true;
}

void EndCopyWithError(EditorDocument* document) {
    StopChangeWarnings(document);
    Job().phase = ExportJob::Phase::Idle;
    LetGoOfCopy();
    ReportFailure();
}

void CopySlice() {
    EditorDocument* document = FindDocument(Job().document);
    // Closed meanwhile.
    if (!document || !tk::IsEditorWidget(Job().editor)) return EndCopyWithError(nullptr);
    if (!CopyParts(*document, true)) return EndCopyWithError(document);
    if (Job().text.size() < Job().length) return ShowProgress();
    StartWriting(document);
}

}  // namespace

bool RunHtmlExport(EditorDocument* document) {
    if (!document || !tk::IsEditorWidget(document->editor)) return false;
    if (Job().phase != ExportJob::Phase::Idle) return false;  // one export at a time
    const std::string suggested =
        SuggestHtmlExportPath(document->path, Memory().document, Memory().folder, tk::CurrentFolder());
    const std::string path =
        RequestSaveFile(core::TranslatePlain("Tools.ExportHTML"), suggested,
                        core::TranslateFilter("Filters.ExportHTML"), kPatternByExtension);
    if (path.empty() || !ConfirmReplacingFile(path)) return false;
    Memory().document = document->path;
    Memory().folder = core::PathFolder(path);

    Job().phase = ExportJob::Phase::Copying;
    Job().document = document->id;
    Job().editor = document->editor;
    Job().path = path;
    Job().name = document->name;
    Job().status = core::Translate("Tools.GeneratingHTML");
    Job().settings = CurrentExportSettings();
    Job().theme = core::CurrentThemeTable();
    Job().length = static_cast<std::size_t>(GetEditorLength(document->editor));
    Job().shownPercent = -1;
    Job().converted = 0;
    Job().cancelled = false;
    LetGoOfCopy();
    Job().text.reserve(Job().length);
    Job().styles.reserve(Job().length);
    // Told before the document changes, the copy is made whole first.
    SetEditorChangeWarnings(document->editor, true);
    CopySlice();
    return true;
}

bool IsHtmlExportCopying(const EditorDocument& document) {
    return Job().phase == ExportJob::Phase::Copying && Job().document == document.id;
}

void KeepHtmlExportCopy(EditorDocument& document) {
    if (!IsHtmlExportCopying(document)) return;
    if (!CopyParts(document, false)) return EndCopyWithError(&document);
    StartWriting(&document);
}

void SetHtmlExportCopyLimit(int bytes) {
    Job().copyLimitBytes = bytes;
}

bool ContinueHtmlExportJob() {
    switch (Job().phase) {
        case ExportJob::Phase::Idle:
            return false;
        case ExportJob::Phase::Copying:
            CopySlice();
            break;
        case ExportJob::Phase::Writing:
            if (Job().written)
                FinishWriting();
            else
                ShowProgress();
            break;
    }
    return Job().phase != ExportJob::Phase::Idle;
}

bool IsHtmlExportRunning() {
    return Job().phase != ExportJob::Phase::Idle;
}

}  // namespace editor
