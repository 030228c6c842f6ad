// The document editors' notification handler and what it drives directly: the caret
// status with its word highlighting, and Control+double-click on an import line.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/documents.h"
#include "toolkit/editor_widget.h"

namespace editor {

// The editing components' callback: every notification of a document editor.
void HandleEditorNotification(int widget, const tk::EditorNotification& notification);

// The caret status (line, column, selected characters) told to the observers, and the
// selected word's highlight.
void UpdateCaretStatus(EditorDocument* document);
// The caret status text: "12 : 5", with " [3]" when 3 characters are selected.
std::string FormatCaretStatus(int line, int column, int selected);

// Marks every occurrence of the text (trimmed of tabs and blanks) with indicator 0.
void HighlightOccurrences(int editor, const std::string& text);
// Removes indicator 0 from the whole text.
void ClearEditorHighlights(int editor);

// The file name an import line names ("" when none): the quoted name of a "#Import",
// else the word after "import "; angle brackets removed, separators the platform's.
std::string ImportNameFromLine(std::string_view line);
// The places to look for an imported name, in order (up to 12): the document's folder,
// the modules, the current folder; then the same with ".monkey", ".monkey2", ".cxs".
// `findModule` resolves a name below the compiler's modules ("" when none).
std::vector<std::string> ImportCandidates(const std::string& name, const std::string& documentPath,
                                          const std::string& compilerPath,
                                          const std::function<std::string(const std::string&)>& findModule);
// Opens (through the deferred jobs) the file imported on the line, or queues a warning.
void OpenImportAtLine(EditorDocument* document, int line);

}  // namespace editor
