// Finding text in the shown help page: a small window of the program's own (window 5)
// with the text, "match case" and "wrap", Next and Previous. It searches the view that
// shows the help: the pop-out window's while the help is popped out, else the sidebar's.
#pragma once

#include <string>

#include "toolkit/events.h"

namespace mainwindow {

// Window 5's widgets (numbers chosen by the toolkit) and where it was placed.
struct FindInHelpState {
    int entry = -1;
    int matchCase = -1;
    int wrap = -1;
    int next = -1;
    int previous = -1;
    bool placed = false;
    std::string lastText;  // the entry's text at the last search
};
FindInHelpState& FindInHelp();
void ResetFindInHelp();

// Button 17, button 25 and the find command while the help has the keyboard.
void OpenHelpFind(int view);
void OpenFindInHelpWindow();
// Hides window 5 and activates the main window.
void CloseHelpFindWindow();
// Events of window 5 (the event loop hands them here).
void HandleFindInHelpEvent(const tk::ToolkitEvent& event);
// Selects the next (or previous) match of the entry's text in the view that shows the
// help; false when there is none.
bool FindInHelpPage(bool forward);

}  // namespace mainwindow
