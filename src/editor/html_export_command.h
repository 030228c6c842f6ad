// The Export as HTML command: the active document written as a stand-alone page that
// looks like the editor (see html_export.h for the page), then opened by the desktop's
// program for such files.
#pragma once

#include "editor/document_records.h"
#include "editor/html_export_job.h"

namespace editor {

// Asks where to write the page (the folder used last for this document, else beside
// it), asks before replacing a file and starts the export: the text and its styles as
// they are now are read a part per pass of the event loop (ContinueHtmlExportJob), and a
// worker makes the page from each part and writes it through the checked writer; the
// progress shows in the status bar, and the page is opened as a local file, or one that
// cannot be written is reported. The document may be edited meanwhile: the page shows it
// as it was. False when cancelled or while another export is under way.
bool RunHtmlExport(EditorDocument* document);
// One step of the export under way (an idle task); true while it has work left.
bool ContinueHtmlExportJob();
bool IsHtmlExportRunning();
// The component must warn of every change to a document the export still reads
// (IsHtmlExportReading); told of one, this copies the text not read yet at once, and
// the page is made from that copy.
void KeepHtmlExportCopy(EditorDocument& document);
// Test seam: the most text a pass reads for the export (0: as much as its time allows).
void SetHtmlExportSliceLimit(int bytes);
// Test seam: while held, the worker makes and writes no more of the page.
void HoldHtmlExportWriter(bool held);

}  // namespace editor
