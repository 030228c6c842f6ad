#include "editor/html_export_job.h"

namespace editor {

bool IsHtmlExportCopying(const EditorDocument& document) {
    return HtmlExportJob().phase == ExportJob::Phase::Copying && HtmlExportJob().document == document.id;
}

}  // namespace editor
