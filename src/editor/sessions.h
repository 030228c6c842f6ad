// Sessions: the open tabs (each file's path, and the whole text of documents never
// saved), the active tab, the main build file and the build settings saved in a session
// file, and the tabs of a session (or of a start) opened again.
//
// The active tab is opened and shown at once, the others a batch per pass of the event
// loop (ContinueSessionRestore, an idle task), each unshown and put in its place among
// the tabs, so the window answers while a session of many files opens. The file a tab
// names is always opened as text, also a session file. A session file is read, and the
// open documents closed for it, by OpenSession (document_open).
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "editor/document_records.h"
#include "logic/session_files.h"

namespace editor {

// The tabs of the session (or the files of a start) being opened: the one to show
// first, then the others in their order, a batch per pass. Each goes to its own place
// among the tabs opened before it.
struct SessionRestore {
    std::vector<SessionTab> tabs;
    std::vector<std::size_t> order;  // indices into tabs, in the order they are opened
    std::size_t next = 0;            // into order
    // The tabs opened so far (their index, their document), to place the next ones.
    std::vector<std::pair<std::size_t, DocumentId>> opened;
    bool silent = false;
    // Once all are open, the last file in the tabs' order that was loaded for them is
    // told as Opened, as if the files had been opened one after another.
    bool tellLastOpened = true;
};
SessionRestore& SessionRestoreState();

// The requesters' filter for session files.
std::string SessionFileFilter();
// 7 written, 6 not written (the user was told), 2 cancelled.
int SaveSession();

// Opens the tabs as a session's: the active one (a later mark wins) now, shown, the
// others by ContinueSessionRestore. `silent` tells of no file that fails to open;
// `tellLastOpened` tells the last file loaded in the tabs' order as Opened once all are
// open.
void StartOpeningTabs(std::vector<SessionTab> tabs, bool silent, bool tellLastOpened);
// Opens the next tabs of the session being opened, for a short slice of time. True
// while tabs are left.
bool ContinueSessionRestore();
bool IsSessionRestoring();
// Forgets the tabs not restored yet (the quit; another session).
void DropSessionRestore();

}  // namespace editor
