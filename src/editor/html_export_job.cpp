#include "editor/html_export_job.h"

namespace editor {

bool IsHtmlExportReading(const EditorDocument& document) {
    return HtmlExportJob().phase == ExportJob::Phase::Reading && HtmlExportJob().document == document.id;
}

}  // namespace editor
