// Each document's outline list, made by the document chrome when the document is first
// shown and freed when it closes; the outline panel fills them.
#pragma once

#include <utility>
#include <vector>

#include "controls/tree_list.h"
#include "editor/documents.h"

namespace mainwindow {

void ForgetOutlineLists();
void KeepOutlineList(editor::DocumentId id, controls::TreeListId list);
// The document's list leaves the table; the list itself is the caller's to free (0: none).
controls::TreeListId TakeOutlineList(editor::DocumentId id);

controls::TreeListId DocumentOutline(editor::DocumentId id);
controls::TreeListId ActiveOutline();
// Every document's list, in the documents' order.
std::vector<controls::TreeListId> DocumentOutlines();
// Every list with its document, in no particular order.
std::vector<std::pair<editor::DocumentId, controls::TreeListId>> OutlineListsByDocument();

}  // namespace mainwindow
