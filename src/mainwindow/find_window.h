// The find/replace window (window 2): a small window floating over the main window with
// the find and replace texts, their options and buttons, made hidden at start-up and
// shown on demand. It is the main window's because it is a window; what it asks for is
// done by the documents' find and replace (editor/find_replace.h) on the active
// document. The main window's Find Next and Find Previous search with its texts too.
#pragma once

#include "toolkit/events.h"

namespace mainwindow {

// Builds window 2 hidden; false when it cannot be made.
bool CreateFindWindow();
void ResetFindWindowState();
// Shows and focuses the window (commands Find/Replace with false, Replace with true):
// a selection of the active editor becomes the find text.
void ShowFindWindow(bool replace);
// Hides the window and gives the active editor the focus back.
void HideFindWindow();
bool IsFindWindowShown();
// One event of window 2.
void HandleFindWindowEvent(const tk::ToolkitEvent& event);
// Find (replace false), Replace or Replace All (all) with the window's texts and options
// in the direction (editor::kSearchForward, kSearchBackward).
void RunFindCommand(bool replace, int direction, bool all);

}  // namespace mainwindow
