// Opening and closing documents as the user asks for it: one or many files (the open
// requester, lists of paths, drops, recent files, panels, the hand-over of
// a second instance), session files recognised and opened as sessions in place of the
// open documents; closing one document or all of them with the save question, quitting
// included.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "editor/document_files.h"
#include "editor/document_records.h"

namespace editor {

// Unknown files larger than this are offered to the system instead of the editor.
inline constexpr std::int64_t kLargeFileBytes = 0x500000;

// How a session file among the files is taken.
enum class SessionFileChoice {
    Ask,     // the user chooses between the session and its text (never in silent mode)
    AsText,  // always its text: the files a session names
};

// An empty list shows the open requester; what was loaded, already open or failed is
// reported. The result is the document of the last path handled.
EditorDocument* OpenDocumentFiles(const std::vector<std::string>& paths, bool silent,
                                  SessionFileChoice sessions = SessionFileChoice::Ask);
// Opens a session file in place of the open documents: they are all closed first
// (asking to save, as Close All does), then the session's tabs are opened (see
// StartOpeningTabs). "" shows the open requester. 7 read (its tabs are being restored),
// 6 unreadable (the path leaves the recent lists), 2 cancelled (also when a save
// question was cancelled).
int OpenSession(const std::string& path);
// Start-up: the remembered and command-line files, silently.
void OpenStartupFiles();
// Start-up, after OpenStartupFiles: the remembered active and main build documents, or
// one new untitled document when none is open.
void ActivateStartupDocuments();
// A file the explorer or the projects panel opens, as its type says (the panels' one rule
// of file types): in the editor, with the system's application, or, for a type nobody
// knows, in the editor unless it is larger than kLargeFileBytes and the user chooses the
// system's application. Nothing for "" or a path where nothing is.
void OpenPanelFile(const std::string& path);
int CloseAllDocuments(bool quit, EditorDocument* keep);

// Opens the most recent file that is not open (at the tab it was closed from).
void ReopenClosedFile();

}  // namespace editor
