// Opening many documents at once costs per document what opening one costs.
//
// A batch (a list of files opened together, or one pass of a session being restored)
// draws the file tab bar and tells the recent lists' observers (the File menu) once, when
// it ends, instead of once per document.
//
// A document loaded without being shown holds its text but is not yet measured (line
// number margin, scroll width), parsed (outline entries, fold levels), given its colours
// nor its remembered caret and folds: that waits until it is first shown. Its outline
// entries, which completion offers from every document, are parsed before that in idle
// steps, a document per step.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "editor/batch_updates.h"
#include "editor/document_records.h"

namespace editor {

// Loads the file into a new document as LoadDocumentFile does, but unshown; its
// preparation waits until it is first shown. Null (with the reason, or `declined` set
// when the user chose not to open it) when the file was not opened.
EditorDocument* LoadDocumentUnshown(const std::string& path, std::string* reason, bool* declined = nullptr);

// The paths of the documents in this tab order, with the files of a session's tabs
// still to be opened in their places: what the program keeps open when it quits
// meanwhile.
std::vector<std::string> TabPathsWithUnopened(const std::vector<DocumentId>& order);

// The document was loaded unshown: what it waits for, with the widest line's columns.
void DeferDocumentPreparation(const EditorDocument& document, std::size_t widestColumns);
bool IsDocumentPreparationDeferred(const EditorDocument& document);
// Called as the document is shown: fits its scroll width, parses, colours and positions
// it once (its margin is measured once it shows).
void PrepareDeferredDocument(EditorDocument& document);
// Idle step: parses the outline entries of one document still waiting; true while some
// are left.
bool ParseDeferredDocumentStep();
// The document is freed (or its text replaced): nothing waits for it any more.
void ForgetDeferredDocument(const EditorDocument& document);

}  // namespace editor
