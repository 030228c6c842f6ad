/*
 * Keeps one export job and one export memory as function-local statics, shared by every caller and
 * created on first use.
 */
#include "editor/html_export_job.h"

namespace editor {

bool IsHtmlExportReading(const EditorDocument& document) {
    return HtmlExportJob().phase == ExportJob::Phase::Reading && HtmlExportJob().document == document.id;
}

ExportMemory& HtmlExportMemory() {
    static ExportMemory state;
    return state;
}

ExportJob& HtmlExportJob() {
    static ExportJob state;
    return state;
}

}  // namespace editor
