#include "editor/html_export_command.h"

#include <algorithm>
#include <atomic>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "core/settings.h"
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

HtmlExportSettings CurrentExportSettings() {
    const auto& s = core::CurrentSettings();
    return HtmlExportSettings{s.FontName, s.FontSize, s.TabWidth, s.SyntaxHighlighting};
}

void ReportFailure() {
    ShowDocumentStatus(HtmlExportJob().status + " " + core::Translate("Misc.Error"));
    tk::MessageBox(kProgramTitle, core::Translate("Tools.CouldNotGenerate"), tk::MessageWarning);
}

void LetGoOfCopy() {
    std::string().swap(HtmlExportJob().text);
    std::vector<std::uint8_t>().swap(HtmlExportJob().styles);
}

// The component stops warning of changes unless a parse on a worker reads its text.
void StopChangeWarnings(EditorDocument* document) {
    if (document && !IsParsingInBackground(*document) && tk::IsEditorWidget(HtmlExportJob().editor))
        SetEditorChangeWarnings(HtmlExportJob().editor, false);
}

void ShowProgress() {
    // The worker owns the copy while it writes.
    const std::size_t copied = HtmlExportJob().phase == ExportJob::Phase::Copying
                                   ? HtmlExportJob().text.size()
                                   : HtmlExportJob().length;
    const std::size_t converted = HtmlExportJob().converted.load(std::memory_order_relaxed);
    const int percent =
        HtmlExportJob().length == 0
            ? kPercent
            : static_cast<int>((copied * kCopyPercent + converted * (kPercent - kCopyPercent)) /
                               HtmlExportJob().length);
    if (percent == HtmlExportJob().shownPercent) return;
    HtmlExportJob().shownPercent = percent;
    ShowDocumentStatus(HtmlExportJob().status + " " + std::to_string(percent) + "%");
}

// The next piece of the page, made from the copy (on the worker).
class PageSource {
  public:
    tk::PieceStatus operator()(std::string_view& piece) {
        if (HtmlExportJob().cancelled.load(std::memory_order_relaxed)) return tk::PieceStatus::Failed;
        piece_.clear();
        if (!begun_) {
            writer_ = BeginHtmlExport(piece_, HtmlExportJob().text, HtmlExportJob().theme,
                                      HtmlExportJob().settings, HtmlExportJob().name);
            begun_ = true;
        } else if (writer_.position < HtmlExportJob().length) {
            piece_.reserve(kPieceTextBytes * kPieceGrowth);
            ContinueHtmlExport(writer_, piece_, HtmlExportJob().text, HtmlExportJob().styles, 0,
                               std::min(writer_.position + kPieceTextBytes, HtmlExportJob().length));
            HtmlExportJob().converted.store(writer_.position, std::memory_order_relaxed);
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
    HtmlExportJob().phase = ExportJob::Phase::Writing;
    HtmlExportJob().written = false;
    HtmlExportJob().converted = 0;
    HtmlExportJob().worker = std::thread([] {
        HtmlExportJob().writeSucceeded =
            tk::WriteFileAtomically(HtmlExportJob().path, tk::PieceSource(PageSource{}));
        // Let go of the copy here too: tens of megabytes take a while to give back.
        LetGoOfCopy();
        HtmlExportJob().written = true;
        tk::WakeEventWait();
    });
}

void FinishWriting() {
    HtmlExportJob().worker.join();
    HtmlExportJob().phase = ExportJob::Phase::Idle;
    if (!HtmlExportJob().writeSucceeded) return ReportFailure();
    ShowDocumentStatus(HtmlExportJob().status + " " + core::Translate("Misc.Done"));
    // The page is handed over as the local file it is, never as an address.
    tk::OpenWithSystem(HtmlExportJob().path);
}

// Copies the next parts of the text and their styles, every style current before it is
// read, until the copy is whole or (with `timed`) the pass's time is up. False when the
// text is no longer the one the copy began with.
bool CopyParts(EditorDocument& document, bool timed) {
    const std::int64_t started = tk::ElapsedMs();
    const int limit =
        timed && HtmlExportJob().copyLimitBytes > 0 ? HtmlExportJob().copyLimitBytes : kCopyPartBytes;
    do {
        const int start = static_cast<int>(HtmlExportJob().text.size());
        const int end = std::min(start + limit, static_cast<int>(HtmlExportJob().length));
        EnsureStyledTo(document, end);
        const std::string_view part = PeekEditorSpan(HtmlExportJob().editor, start, end);
        if (GetEditorLength(HtmlExportJob().editor) != static_cast<int>(HtmlExportJob().length) ||
            part.size() != static_cast<std::size_t>(end - start))
            return false;
        HtmlExportJob().text.append(part);
        const std::vector<std::uint8_t> styles = GetEditorStyleRange(HtmlExportJob().editor, start, end);
        HtmlExportJob().styles.insert(HtmlExportJob().styles.end(), styles.begin(), styles.end());
    } while (HtmlExportJob().text.size() < HtmlExportJob().length &&
             (!timed || (HtmlExportJob().copyLimitBytes <= 0 && tk::ElapsedMs() - started < kCopySliceMs)));
    return true;
}

void EndCopyWithError(EditorDocument* document) {
    StopChangeWarnings(document);
    HtmlExportJob().phase = ExportJob::Phase::Idle;
    LetGoOfCopy();
    ReportFailure();
}

void CopySlice() {
    EditorDocument* document = FindDocument(HtmlExportJob().document);
    // Closed meanwhile.
    if (!document || !tk::IsEditorWidget(HtmlExportJob().editor)) return EndCopyWithError(nullptr);
    if (!CopyParts(*document, true)) return EndCopyWithError(document);
    if (HtmlExportJob().text.size() < HtmlExportJob().length) return ShowProgress();
    StartWriting(document);
}

}  // namespace

bool RunHtmlExport(EditorDocument* document) {
    if (!document || !tk::IsEditorWidget(document->editor)) return false;
    if (HtmlExportJob().phase != ExportJob::Phase::Idle) return false;  // one export at a time
    const std::string suggested = SuggestHtmlExportPath(document->path, HtmlExportMemory().document,
                                                        HtmlExportMemory().folder, tk::CurrentFolder());
    const std::string path =
        RequestSaveFile(core::TranslatePlain("Tools.ExportHTML"), suggested,
                        core::TranslateFilter("Filters.ExportHTML"), kPatternByExtension);
    if (path.empty() || !ConfirmReplacingFile(path)) return false;
    HtmlExportMemory().document = document->path;
    HtmlExportMemory().folder = core::PathFolder(path);

    HtmlExportJob().phase = ExportJob::Phase::Copying;
    HtmlExportJob().document = document->id;
    HtmlExportJob().editor = document->editor;
    HtmlExportJob().path = path;
    HtmlExportJob().name = document->name;
    HtmlExportJob().status = core::Translate("Tools.GeneratingHTML");
    HtmlExportJob().settings = CurrentExportSettings();
    HtmlExportJob().theme = core::CurrentThemeTable();
    HtmlExportJob().length = static_cast<std::size_t>(GetEditorLength(document->editor));
    HtmlExportJob().shownPercent = -1;
    HtmlExportJob().converted = 0;
    HtmlExportJob().cancelled = false;
    LetGoOfCopy();
    HtmlExportJob().text.reserve(HtmlExportJob().length);
    HtmlExportJob().styles.reserve(HtmlExportJob().length);
    // Told before the document changes, the copy is made whole first.
    SetEditorChangeWarnings(document->editor, true);
    CopySlice();
    return true;
}

void KeepHtmlExportCopy(EditorDocument& document) {
    if (!IsHtmlExportCopying(document)) return;
    if (!CopyParts(document, false)) return EndCopyWithError(&document);
    StartWriting(&document);
}

void SetHtmlExportCopyLimit(int bytes) {
    HtmlExportJob().copyLimitBytes = bytes;
}

bool ContinueHtmlExportJob() {
    switch (HtmlExportJob().phase) {
        case ExportJob::Phase::Idle:
            return false;
        case ExportJob::Phase::Copying:
            CopySlice();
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
