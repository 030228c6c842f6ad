// Real input for display tests: key presses and mouse actions sent through the window
// system (XTest under Xvfb), so they travel the same path as a user's.
#pragma once

#include <string>
#include <vector>

namespace tk {

// Presses and releases the key of a shortcut code (key code plus modifier bits) in the
// window that has the keyboard focus.
bool SimulateShortcut(int shortcut);
// Types the text (ASCII) into the focused window.
bool SimulateText(const std::string& text);
// Moves the mouse to the centre of a widget / clicks it.
bool SimulateMouseOverWidget(int widget);
bool SimulateClickWidget(int widget);
// Moves the mouse to a point of a widget (in the widget's own coordinates), no button held.
bool SimulateMouseOverWidgetAt(int widget, int x, int y);
// Moves the mouse to a point of a widget (in the widget's own coordinates) and clicks
// there with the left button, once or twice.
bool SimulateClickWidgetAt(int widget, int x, int y, bool doubleClick = false);
// Clicks the tab of a tabbed panel's page (on its label), as a user picks the page; false
// (and no click) while the panel is not on the screen or not laid out yet.
bool SimulateClickPanelTab(int panel, int page);
// Presses the left button at one point of a widget, moves the mouse with the button
// held to another point (widget coordinates) and releases it there.
bool SimulateDragWidget(int widget, int fromX, int fromY, int toX, int toY);
// Moves the mouse to the centre of a widget and turns the wheel by whole notches
// (positive away from the user, as EventInput's wheel).
bool SimulateWheelOverWidget(int widget, int notches);
// Where a widget is on the screen (x, y, width, height in screen pixels).
bool GetWidgetScreenRect(int widget, int& x, int& y, int& width, int& height);
// Moves the mouse to a point of the screen and clicks there: the button pressed, then
// released, with the modifier keys of `modifiers` (kShortcutShift, kShortcutCtrl,
// kShortcutAlt) held meanwhile.
enum SimulatedButton { SimulateLeftButton, SimulateRightButton, SimulateMiddleButton };
bool SimulateClickAt(int screenX, int screenY, SimulatedButton button, int modifiers = 0);

// A control the window shows on the screen now, for checks of its layout: its box in
// screen pixels, its text (labels, check boxes, option buttons, buttons, frames) and the
// width that text needs there (0 for a control without text). Controls of one parent
// are siblings; a frame's box holds the controls drawn inside it.
struct ShownControl {
    int parent = 0;  // identifies the parent: equal for siblings
    std::string text;
    int x = 0, y = 0, width = 0, height = 0;
    int neededWidth = 0;
    bool frame = false;
};
std::vector<ShownControl> ListShownControls(int window);

// The window hears that the system's colours or theme changed, as the desktop tells it.
bool SimulateSystemColorsChanged(int window);

// The system asks the running program to open the files, as the macOS Finder does.
void SimulateFilesHandedOver(const std::vector<std::string>& paths);

// The desktop's text caret settings change: whether carets blink, the time of one blink
// (shown and hidden) and the seconds they blink after an input.
void SimulateDesktopCaretSettings(bool blink, int cycleMs, int timeoutSeconds);

// The desktop's double-click time changes: two presses of a button at most that far
// apart make a double click. A test whose clicks reach the program one by one, each
// answered before the next, sets a time that no busy machine outlasts.
void SimulateDesktopDoubleClickTime(int ms);

// Holds the window's drawing, or lets it go on. While held, what the program asks to be
// drawn waits; let go, all of it is drawn in one pass. A test that holds the drawing
// until the program has answered an input counts the passes the program asked for,
// however the machine's speed spread its answer over the window system's frames.
void HoldWindowPaints(int window, bool hold);

// Counts the passes in which the window system had the window draw anything (each
// repaint of the screen for it, whichever of its widgets changed): the first call
// starts the count at 0, later calls return how many passes came since.
long CountWindowPaintPasses(int window);

}  // namespace tk
