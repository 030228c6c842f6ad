// Sessions: the open tabs (each file's path, and the whole text of documents never
// saved), the active tab, the main build file and the build settings saved in a session
// file, and a session file opened again in their place.
//
// Opening a session closes every document first (asking to save, as Close All does);
// the session's tabs are then restored one file per pass of the event loop
// (ContinueSessionRestore, an idle task), so the window answers while a session of many
// files opens. The file a session names is always opened as text, also a session file.
#pragma once

#include <string>

#include "editor/documents.h"

namespace editor {

// 7 written, 6 not written (the user was told), 2 cancelled.
int SaveSession();
// "" shows the open requester. 7 read (its tabs are being restored), 6 unreadable (the
// path leaves the recent lists), 2 cancelled (also when a save question was cancelled).
int OpenSession(const std::string& path);

// Restores the next tab of the session being opened; at the last one the marked tab is
// activated. True while tabs are left.
bool ContinueSessionRestore();
bool IsSessionRestoring();
// Forgets the tabs not restored yet (the quit; another session).
void DropSessionRestore();

}  // namespace editor
