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

void ReleaseDocument() {
    if (FindDocument(Job().document) && tk::IsEditorWidget(Job().editor))
        SetEditorReadOnly(Job().editor, Job().wasReadOnly);
}

void EndWithError() {
    ReleaseDocument();
    Job().phase = ExportJob::Phase::Idle;
    std::vector<std::string>().swap(Job().pieces);
    ShowDocumentStatus(Job().status + " " + core::Translate("Misc.Error"));
    tk::MessageBox(kProgramTitle, core::Translate("Tools.CouldNotGenerate"), tk::MessageWarning);
}

void ShowProgress() {
    const int percent =
        Job().length == 0 ? kPercent : static_cast<int>(Job().writer.position * kPercent / Job().length);
    if (percent == Job().shownPercent) return;
    Job().shownPercent = percent;
    ShowDocumentStatus(Job().status + " " + std::to_string(percent) + "%");
}

// The converted page goes to the checked writer on a worker: syncing tens of megabytes
// to the disk would hold the window.
void StartWriting() {
    ReleaseDocument();
    Job().phase = ExportJob::Phase::Writing;
    Job().written = false;
    Job().worker = std::thread([] {
        const std::vector<std::string_view> views(Job().pieces.begin(), Job().pieces.end());
        Job().writeSucceeded = tk::WriteFileAtomically(Job().path, views);
        // Let go of the page here too: tens of megabytes take a while to give back.
        std::vector<std::string>().swap(Job().pieces);
        Job().written = true;
    });
}

void FinishWriting() {
    Job().worker.join();
    Job().phase = ExportJob::Phase::Idle;
    if (!Job().writeSucceeded) {
        ShowDocumentStatus(Job().status + " " + core::Translate("Misc.Error"));
        tk::MessageBox(kProgramTitle, core::Translate("Tools.CouldNotGenerate"), tk::MessageWarning);
        return;
    }
    ShowDocumentStatus(Job().status + " " + core::Translate("Misc.Done"));
    // The page is handed over as the local file it is, never as an address.
    tk::OpenWithSystem(Job().path);
}

void ConvertSlice() {
    EditorDocument* document = FindDocument(Job().document);
    if (!document || !tk::IsEditorWidget(Job().editor)) return EndWithError();  // closed meanwhile
    const int start = static_cast<int>(Job().writer.position);
    const int end = std::min(start + kSliceBytes, static_cast<int>(Job().length));
    // Every style of the slice current before it is read.
    EnsureStyledTo(*document, std::min(end + kLongestCharacter, static_cast<int>(Job().length)));
    const std::vector<std::uint8_t> styles =
        GetEditorStyleRange(Job().editor, start, end + kLongestCharacter);
    std::string& piece = Job().pieces.emplace_back();
    piece.reserve(static_cast<std::size_t>(end - start) * kPieceGrowth);
    ContinueHtmlExport(Job().writer, piece, PeekEditorText(Job().editor), styles,
                       static_cast<std::size_t>(start), static_cast<std::size_t>(end));
    if (Job().writer.position < Job().length) return ShowProgress();
    FinishHtmlExport(Job().writer, piece);
    StartWriting();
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

    Job().phase = ExportJob::Phase::Converting;
    Job().document = document->id;
    Job().editor = document->editor;
    Job().wasReadOnly = IsEditorReadOnly(document->editor);
    SetEditorReadOnly(document->editor, true);
    Job().path = path;
    Job().status = core::Translate("Tools.GeneratingHTML");
    Job().length = static_cast<std::size_t>(GetEditorLength(document->editor));
    Job().shownPercent = -1;
    Job().pieces.clear();
    Job().writer = BeginHtmlExport(Job().pieces.emplace_back(), PeekEditorText(document->editor),
                                   core::CurrentThemeTable(), CurrentExportSettings(), document->name);
    ShowProgress();
    return true;
}

bool ContinueHtmlExportJob() {
    switch (Job().phase) {
        case ExportJob::Phase::Idle:
            return false;
        case ExportJob::Phase::Converting:
            ConvertSlice();
            break;
        case ExportJob::Phase::Writing:
            if (Job().written) FinishWriting();
            break;
    }
    return Job().phase != ExportJob::Phase::Idle;
}

bool IsHtmlExportRunning() {
    return Job().phase != ExportJob::Phase::Idle;
}

}  // namespace editor
