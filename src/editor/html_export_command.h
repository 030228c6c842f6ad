// The Export as HTML command: the active document written as a stand-alone page that
// looks like the editor (see html_export.h for the page), then opened by the desktop's
// program for such files.
#pragma once

#include "editor/documents.h"

namespace editor {

// Asks where to write the page (the folder used last for this document, else beside
// it), asks before replacing a file and starts the export: the page is made over the
// following passes of the event loop (ContinueHtmlExportJob), with its progress in the
// status bar, then written through the checked writer and opened as a local file; a page
// that cannot be written is reported. The document stays read-only until its page is
// made. False when cancelled or while another export is under way.
bool RunHtmlExport(EditorDocument* document);
// One step of the export under way (an idle task); true while it has work left.
bool ContinueHtmlExportJob();
bool IsHtmlExportRunning();

}  // namespace editor
