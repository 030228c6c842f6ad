#include "editor/html_export_command.h"

#include <string>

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

// Remembered between exports of one run.
struct ExportMemory {
    std::string document;  // the path of the document exported last
    std::string folder;    // the folder exported to last
};
ExportMemory memory;

HtmlExportSettings CurrentExportSettings() {
    const auto& s = core::CurrentSettings();
    return HtmlExportSettings{s.FontName, s.FontSize, s.TabWidth, s.SyntaxHighlighting};
}

}  // namespace

bool RunHtmlExport(EditorDocument* document) {
    if (!document || !tk::IsEditorWidget(document->editor)) return false;
    const std::string suggested =
        SuggestHtmlExportPath(document->path, memory.document, memory.folder, tk::CurrentFolder());
    const std::string path =
        RequestSaveFile(core::TranslatePlain("Tools.ExportHTML"), suggested,
                        core::TranslateFilter("Filters.ExportHTML"), kPatternByExtension);
    if (path.empty() || !ConfirmReplacingFile(path)) return false;
    memory.document = document->path;
    memory.folder = core::PathFolder(path);

    // Every style current before the styles are read.
    StyleDocumentRange(*document, 0, GetEditorLength(document->editor));
    const std::string generating = core::Translate("Tools.GeneratingHTML");
    ShowDocumentStatus(generating);
    const std::string page =
        WriteHtmlExport(PeekEditorText(document->editor), GetEditorStyles(document->editor),
                        core::CurrentThemeTable(), CurrentExportSettings(), document->name);
    if (!tk::WriteFileAtomically(path, page)) {
        ShowDocumentStatus(generating + " " + core::Translate("Misc.Error"));
        tk::MessageBox(kProgramTitle, core::Translate("Tools.CouldNotGenerate"), tk::MessageWarning);
        return false;
    }
    ShowDocumentStatus(generating + " " + core::Translate("Misc.Done"));
    // The page is handed over as the local file it is, never as an address.
    tk::OpenWithSystem(path);
    return true;
}

}  // namespace editor
