// The Export as HTML command: the active document written as a stand-alone page that
// looks like the editor (see html_export.h for the page), then opened by the desktop's
// program for such files.
#pragma once

#include "editor/documents.h"

namespace editor {

// Asks where to write the page (the folder used last for this document, else beside
// it), asks before replacing a file, writes it through the checked writer and opens it
// as a local file. False when cancelled or the page could not be written (the user was
// told).
bool RunHtmlExport(EditorDocument* document);

}  // namespace editor
