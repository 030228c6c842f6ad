// The operations on the open documents that reach the rest of the editor: a new
// document with its editing component, showing and switching them, a rename outside
// the editor, freeing one and opening the last closed file again. The records and
// lookups they work on are in document_records.h.
#pragma once

#include <string>

#include "editor/document_records.h"

namespace editor {

EditorDocument* NewDocument(bool show, const std::string& name);
// A new document (NewDocument) that is neither shown nor made the active one: the
// document being edited stays in view and keeps the keyboard focus.
EditorDocument* NewDocumentUnshown(const std::string& name);
// A new untitled document for the user (the "new" tools run for it).
EditorDocument* NewUntitledDocument();
void ShowActiveDocument(bool focus);
EditorDocument* ActivateDocument(EditorDocument* document);
// The document order is the order of the tabs: index 0 is the first tab.
void ActivateTab(int index);
EditorDocument* SwitchTab(int step);
// A file or folder was renamed outside the editor (a folder's paths may end with a
// separator): the open documents of the old path, or inside the old folder, take their
// new paths and names, and so do their entries in the recent lists and the remembered
// positions. Their unsaved edits stay and are saved at the new paths.
void RenameDocumentFile(const std::string& oldPath, const std::string& newPath);
int FreeDocument(EditorDocument* document);

}  // namespace editor
