// The main window's part of the documents: each document's tab in the file tab bar and
// its outline list on the sidebar's code page, the placing of the shown editor below the
// tab bar, the window title, the message and caret fields of the status bar, the Open
// and Save buttons, the Undo, Redo and line-ending menu items and the lexer timer. It
// follows the documents through their observer list; the documents know none of it.
#pragma once

#include <string>
#include <vector>

#include "controls/tree_list.h"
#include "editor/documents.h"
#include "mainwindow/outline_lists.h"

namespace mainwindow {

// Follows the documents from now on and makes the editor area the host of their
// editing components (the window's tab bar, editor area and sidebar may come later).
void InstallDocumentChrome();
// What the chrome remembers between notices, back to the start.
void ResetDocumentChrome();
// The observer: what the main window shows of each document notice.
void FollowDocuments(const editor::DocumentNotice& notice);

// The outline list of a document, of the active one, and of every document (0: none).

// The document of a file tab (by the tab's user data); null for none.
editor::EditorDocument* TabDocument(int tab);
// The user moved tabs: the documents take the tab bar's order.
void TakeTabOrder();

// Every tab's text and image and the window title again, after a setting they show
// changed.
void RefreshDocumentChrome();

// The window title of the active document.
std::string FormatWindowTitle(const editor::EditorDocument& document);
// The ImageTable entry of a document's tab: read-only before modified before clean,
// each in its pinned form for the main build document.
int ChooseTabImage(bool readOnly, bool modified, bool pinned);

}  // namespace mainwindow
