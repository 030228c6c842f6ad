// Auto-completion, keyword case correction and auto-indent in a document editor: the
// decisions of completion.h, case_correction.h and auto_indent.h carried out on the
// editing component.
#pragma once

#include <string>

#include "editor/document_records.h"

namespace editor {

// Shows, refreshes or cancels the completion list of the document's editor: members
// after ".", else the words starting with the two or more typed characters.
void ShowAutoComplete(EditorDocument* document);
// The Return key of the main window (command 195): completes or cancels a showing
// list by EnterComplete, and breaks the line with case correction and indentation.
void HandleReturnKey();

// Queues the case correction of the word that ends `bytesAfterWord` bytes before the
// caret; the idle pass applies it.
void QueueKeywordCase(EditorDocument* document, int bytesAfterWord);
// Inserts the indentation of the line above at the caret.
void AutoIndentLine(int editor);

}  // namespace editor
