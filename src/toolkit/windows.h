// Numbered top-level windows.
#pragma once

#include <cstdint>
#include <string>

namespace tk {

enum WindowFlag : unsigned {
    WindowTitleBar = 1u << 0,
    WindowSystemMenu = 1u << 1,
    WindowSizeable = 1u << 2,
    WindowMinimizeBox = 1u << 3,
    WindowMaximizeBox = 1u << 4,
    WindowInvisible = 1u << 5,
    WindowMaximized = 1u << 6,
    WindowScreenCentered = 1u << 7,
    WindowParentCentered = 1u << 8,
    WindowToolWindow = 1u << 9,
    // A dialog: the window manager treats it as one (kept with its parent, no
    // minimise or maximise button when those boxes are not asked for).
    WindowDialog = 1u << 10,
    WindowNormalFlags =
        WindowTitleBar | WindowSystemMenu | WindowSizeable | WindowMinimizeBox | WindowMaximizeBox,
};

enum WindowState : int { WindowStateNormal = 0, WindowStateMinimized = 1, WindowStateMaximized = 2 };

// Opens a window at the outer position and the inner size given. Returns its number
// (the one given, or a new one for AnyNumber), or -1 on failure.
int OpenWindow(int number, int x, int y, int innerWidth, int innerHeight, const std::string& title,
               unsigned flags, int parentWindow = -1);
// Opens a window laid over the inner area of another window, at the position and size
// given in that area, without border or title, hidden until shown. A child of its
// parent, it is placed exactly where asked on every window manager (a top-level window
// may be moved by it). It is numbered and used like any window: its widgets, shortcuts
// (a key pressed inside it goes to its own table only, never to the parent's) and
// events are its own; it reports WindowDeactivateEvent when the keyboard focus moves to
// a widget outside it or its parent is deactivated, and it closes with its parent.
// Returns its number, or -1 (no such parent, or the parent is itself an overlay).
int OpenOverlayWindow(int number, int parentWindow, int x, int y, int width, int height);
void CloseWindow(int window);
bool IsWindow(int window);
bool IsOverlayWindow(int window);

void HideWindow(int window, bool hide);
bool IsWindowHidden(int window);
// The window system's own number of a window, or of a widget that has a native window
// of its own (the X11 window id on an X11 display); 0 where there is none. Programs the
// user starts may address the window by it.
std::uint64_t NativeWindowId(int window);
std::uint64_t NativeWidgetId(int widget);
void SetActiveWindow(int window);
int GetActiveWindow();  // -1 when none of ours is active
void DisableWindow(int window, bool disable);
void SetWindowTitle(int window, const std::string& title);
std::string GetWindowTitle(int window);
void SetWindowStayOnTop(int window, bool onTop);
bool IsWindowStayOnTop(int window);
void SetWindowState(int window, int state);
int GetWindowState(int window);
void SetWindowFullScreen(int window, bool on);
bool IsWindowFullScreen(int window);

// Geometry: outer position, inner (client) size.
int WindowX(int window);
int WindowY(int window);
int WindowInnerWidth(int window);
int WindowInnerHeight(int window);
int WindowOuterWidth(int window);
int WindowOuterHeight(int window);
void SetWindowMinSize(int window, int innerWidth, int innerHeight);
// -1 keeps a value.
void ResizeWindow(int window, int x, int y, int innerWidth, int innerHeight);

// Accept files dropped from other programs; they arrive as WidgetDropEvent.
void EnableWindowFileDrop(int window, bool enable);

// Desktops (monitors).
int CountDesktops();
struct DesktopRect {
    int x = 0, y = 0, width = 0, height = 0;
};
DesktopRect GetDesktopRect(int desktop);

}  // namespace tk
