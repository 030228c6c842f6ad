// The pop-out help window (window 4): the help in a window of its own beside the main
// window, with its own toolbar (back, forward, home, open file, bookmarks, pop in) over
// web view 19. Popping out carries the sidebar view's page over, popping in carries it
// back.
#pragma once

#include "mainwindow/layout_desktops.h"
#include "toolkit/events.h"

namespace mainwindow {

struct HelpWindowPlace {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool maximized = false;
};

// Where the window opens. A stored place is taken as it is (a stored y that was never
// written counts as 0). Without one the window takes nearly half of a desktop: of the
// only one, on the half the main window's centre is not on; with several, of a desktop
// the main window is not on, on the half next to the main window's desktop.
HelpWindowPlace ChooseHelpWindowPlace(const DesktopList& desktops, int mainDesktop, int mainCentreX,
                                      const HelpWindowPlace& stored, bool storedPlace);

// Command 130 and button 18: pops the help out; the sidebar leaves its help tab.
void ShowHelpWindow();
// Pops the help back into the sidebar's view.
void CloseHelpWindow();
void ToggleHelpPopout();
// Events of window 4 (the event loop hands them here).
void HandleHelpWindowEvent(const tk::ToolkitEvent& event);
void LayoutHelpWindow();

}  // namespace mainwindow
