// Opening and closing documents as the user asks for it: one or many files (the open
// requester, lists of paths, drops, recent files, panels, the hand-over of
// a second instance), session files recognised, what was loaded, already open or failed
// reported; closing one document or all of them with the save question, quitting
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

// An empty list shows the open requester. The result is the document of the last path
// handled.
EditorDocument* OpenDocumentFiles(const std::vector<std::string>& paths, bool silent,
                                  SessionFileChoice sessions = SessionFileChoice::Ask);
// Start-up: the remembered and command-line files, silently.
void OpenStartupFiles();
// Start-up, after OpenStartupFiles: the remembered active and main build documents, or
// one new untitled document when none is open.
void ActivateStartupDocuments();
void OpenPanelFile(const std::string& path);
std::string FormatFilesNotLoaded(int count, const std::string& list);
int CloseAllDocuments(bool quit, EditorDocument* keep);

// Opens the most recent file that is not open (at the tab it was closed from).
void ReopenClosedFile();

}  // namespace editor
