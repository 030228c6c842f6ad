// The program's recent files and recent sessions and the positions remembered for
// closed files (caret, first visible line, folds, tab): the lists themselves, when they
// change, and their place in the settings file. A change of either recent list is told
// to the documents' observers (RecentListsChanged); the main window rebuilds its menu
// items from it.
#pragma once

#include <string>

#include "editor/document_records.h"
#include "logic/recent_lists.h"

namespace editor {

struct RecentState {
    RecentList files = MakeRecentFileList();
    RecentList sessions = MakeRecentSessionList();
    FilePositionList positions;
};

RecentState& RecentLists();
void ResetRecentLists();

// Both do nothing while RememberRecent is off.
void AddRecentFile(const std::string& path);
void AddRecentSession(const std::string& path);
// Removes the path from both lists (a file or session that could not be opened).
void ForgetRecentPath(const std::string& path);
// A file or folder was renamed: its paths, and those of the files inside it, move in
// both lists and in the remembered positions.
void MoveRecentPaths(const std::string& from, const std::string& to);
void ClearRecentFiles();
void ClearRecentSessions();
// The path in a slot of each list, "" for an empty slot.
std::string RecentFileAt(int slot);
std::string RecentSessionAt(int slot);

// Takes the position of a saved document that is being closed (always; the settings
// decide what is restored and stored).
void RememberFilePosition(const EditorDocument& document);
// Applies the remembered position to a file just loaded, when the file has not changed
// since the position was taken: the folds (RememberFolding with Folding) and the caret
// and view (RememberPositions).
void RestoreFilePosition(EditorDocument& document);
// The tab index + 1 the file had when it was closed (0: none); asked once.
int TakeClosedTabPosition(const std::string& path);

// Lets the settings file fill and store the three lists.
void RegisterRecentListSettings();

}  // namespace editor
