// Desktops (monitors) and placing windows on them. The rectangle helpers take the
// desktop list as a parameter so they are checked without a display; the window ones
// read the toolkit's desktops.
#pragma once

#include <vector>

#include "toolkit/windows.h"

namespace mainwindow {

using DesktopList = std::vector<tk::DesktopRect>;
DesktopList CurrentDesktops();

// Index of the first desktop whose rectangle holds the point, 0 when none.
int FindDesktopAt(const DesktopList& desktops, int x, int y);
// The desktop of a window placed at x, y with the given width and height: the one
// holding its left plus half its width and its top plus a quarter of its height.
int FindWindowDesktop(const DesktopList& desktops, int x, int y, int width, int height);
// The first desktop of exactly that size; `fallback` when none or the size is not
// positive.
int FindDesktopOfSize(const DesktopList& desktops, int width, int height, int fallback);
bool IsDesktopSize(const DesktopList& desktops, int n, int width, int height);

int CountDesktops();
int FindDesktopAt(int x, int y);
int GetWindowDisplay(int window);
bool IsSameDisplay(int windowA, int windowB);
int GetXOnDesktop(int x, int n);
int GetYOnDesktop(int y, int n);
// n < 0: the window's own desktop.
int GetWindowXOnDisplay(int window, int n);
int GetWindowYOnDisplay(int window, int n);
bool IsDesktopSize(int n, int width, int height);
// Centres the window on desktop n (restored first, maximised afterwards when asked);
// false when n is out of range.
bool CenterWindowOnDesktop(int window, int n, bool maximize);
// Restores window a when minimised or maximised and centres its inner area on b's.
void CenterWindowOn(int a, int b);
// CenterWindowOn only when the two windows lie on different desktops.
void CenterOnParentDisplay(int a, int b);
// Height of "ABC123" in the default widget font; 13 when it cannot be measured.
int GetDialogTextHeight();

}  // namespace mainwindow
