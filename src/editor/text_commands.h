// The editing commands applied to a document: each reads what it needs from the
// document's editing component, lets the pure transformation decide the change and
// applies it as one undo step, so one Undo takes the whole command back. Every command
// does nothing without a document (or its editing component).
//
// The commands that change many lines (comments, indentation) replace each changed
// line's bytes on their own: no line is removed and put back, so folded blocks stay
// folded and markers (bookmarks) stay on their lines.
#pragma once

#include <string>
#include <string_view>

#include "editor/document_records.h"
#include "logic/context_help.h"
#include "logic/import_modules.h"

namespace editor {

// The import modules found by the last scan (ScanImportModules).
ImportModuleList& ImportModuleStore();

// The document's line end ("\n", "\r\n" or "\r").
std::string_view DocumentLineEnd(const EditorDocument& document);

// Comments (`comment` true) or uncomments the selected lines; only in a source document.
void CommentLines(EditorDocument* document, bool comment);
// Comments the selected lines, or uncomments them when all are commented; only in a
// source document.
void ToggleLineComments(EditorDocument* document);
// The selection between "(" and ")", still selected inside them.
void WrapInParentheses(EditorDocument* document);

// Converts the document's indentation to tabs (width as the text shows it) or every tab
// to TabWidth blanks, with the status text meanwhile and a message box with the result.
// The number of tabs created or replaced.
int ConvertIndentation(EditorDocument* document, bool toTabs);

// Asks for a file (starting in the document's .data folder when it has one) and puts
// its path in double quotes in place of the selection; relative to the start folder
// with "/" separators in a source document.
void InsertFilePath(EditorDocument* document);

// Moves the caret to the nearest declaration above (kJumpUp) or below (kJumpDown) the
// caret's line, or a page in a document that is not source; the editor gets the focus.
void JumpToDefinition(EditorDocument* document, int direction);

// --- Import modules of the current compiler ---

// The importable modules of the compiler at the path (its installation's modules
// folder), kept for the Import submenu; "" empties the list. The number listed.
int ScanImportModules(const std::string& compilerPath);
const ImportModuleList& ImportModules();
// The entry carrying the menu id, null when none does.
const ImportModuleEntry* FindImportModule(int menuId);
// Inserts "Import <module>" as a line of its own above the caret's line, the caret at
// its start; nothing for an id no entry carries.
void InsertImportLine(EditorDocument* document, int menuId);
void ResetImportModules();

// --- Context help ---

// What the context help for the word at the document's caret does.
ContextHelpChoice ChooseContextHelp(const EditorDocument* document, const HelpSource& help);

}  // namespace editor
