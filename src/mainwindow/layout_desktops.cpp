/*
 * Finds and converts places on the desktops the toolkit reports, used to choose and restore where
 * windows open. Every call that takes no list reads the desktops anew through CurrentDesktops, so
 * results follow desktops being added or removed. Points and windows map to desktop indexes, which
 * fall back to desktop 0 when nothing matches. Positions are converted to offsets within a
 * desktop, windows are centred on a desktop or over each other, and the dialog text height is
 * measured.
 */
#include "mainwindow/layout_desktops.h"

#include "mainwindow/window_numbers.h"
#include "toolkit/fonts.h"
#include "toolkit/toolkit.h"
#include "toolkit/widget_extras.h"
#include "toolkit/widgets.h"

namespace mainwindow {
namespace {

constexpr int kFallbackTextHeight = 13;
constexpr const char* kMeasureText = "ABC123";

// The rectangle is half-open. Example: a desktop at x 0 with width 1920 holds x 1919 but not 1920,
// which belongs to a desktop on its right.
bool Holds(const tk::DesktopRect& r, int x, int y) {
    return x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height;
}

tk::DesktopRect DesktopOrEmpty(int n) {
    const DesktopList desktops = CurrentDesktops();
    // An index out of range gives a value-initialised rectangle instead of failing.
    if (n < 0 || n >= static_cast<int>(desktops.size())) return {};
    return desktops[static_cast<std::size_t>(n)];
}

}  // namespace

DesktopList CurrentDesktops() {
    DesktopList desktops;
    for (int i = 0; i < tk::CountDesktops(); ++i) desktops.push_back(tk::GetDesktopRect(i));
    return desktops;
}

int FindDesktopAt(const DesktopList& desktops, int x, int y) {
    for (std::size_t i = 0; i < desktops.size(); ++i)
        if (Holds(desktops[i], x, y)) return static_cast<int>(i);
    // A point on no desktop, or an empty list, counts as desktop 0.
    return 0;
}

int FindWindowDesktop(const DesktopList& desktops, int x, int y, int width, int height) {
    // The point tested is the horizontal centre a quarter of the way down. Example: a window at
    // (100, 50) sized 800×600 is tested at (500, 200).
    return FindDesktopAt(desktops, x + width / 2, y + height / 4);
}

int FindDesktopOfSize(const DesktopList& desktops, int width, int height, int fallback) {
    // Returns the first exact match; a size of zero or less never matches.
    if (width <= 0 || height <= 0) return fallback;
    for (std::size_t i = 0; i < desktops.size(); ++i)
        if (desktops[i].width == width && desktops[i].height == height) return static_cast<int>(i);
    return fallback;
}

bool IsDesktopSize(const DesktopList& desktops, int n, int width, int height) {
    if (width <= 0 || height <= 0 || n < 0 || n >= static_cast<int>(desktops.size())) return false;
    const auto& r = desktops[static_cast<std::size_t>(n)];
    return r.width == width && r.height == height;
}

int CountDesktops() {
    return tk::CountDesktops();
}

int FindDesktopAt(int x, int y) {
    return FindDesktopAt(CurrentDesktops(), x, y);
}

int GetWindowDisplay(int window) {
    return FindWindowDesktop(CurrentDesktops(), tk::WindowX(window), tk::WindowY(window),
                             tk::WindowOuterWidth(window), tk::WindowOuterHeight(window));
}

bool IsSameDisplay(int windowA, int windowB) {
    return GetWindowDisplay(windowA) == GetWindowDisplay(windowB);
}

int GetXOnDesktop(int x, int n) {
    return x - DesktopOrEmpty(n).x;
}
int GetYOnDesktop(int y, int n) {
    return y - DesktopOrEmpty(n).y;
}

int GetWindowXOnDisplay(int window, int n) {
    return GetXOnDesktop(tk::WindowX(window), n < 0 ? GetWindowDisplay(window) : n);
}
int GetWindowYOnDisplay(int window, int n) {
    return GetYOnDesktop(tk::WindowY(window), n < 0 ? GetWindowDisplay(window) : n);
}

bool IsDesktopSize(int n, int width, int height) {
    return IsDesktopSize(CurrentDesktops(), n, width, height);
}

bool CenterWindowOnDesktop(int window, int n, bool maximize) {
    const DesktopList desktops = CurrentDesktops();
    if (n < 0 || n >= static_cast<int>(desktops.size()) || !tk::IsWindow(window)) return false;
    // Restored first, so the outer size used for centring is the normal size rather than the
    // maximised one.
    if (tk::GetWindowState(window) != tk::WindowStateNormal)
        tk::SetWindowState(window, tk::WindowStateNormal);
    const auto& r = desktops[static_cast<std::size_t>(n)];
    // Example: a desktop at x 1920 and width 1920 with an 800-wide window gives x 1920 + 560 =
    // 2480.
    tk::ResizeWindow(window, r.x + (r.width - tk::WindowOuterWidth(window)) / 2,
                     r.y + (r.height - tk::WindowOuterHeight(window)) / 2, -1, -1);
    // Maximising after the move makes the window maximise on that desktop.
    if (maximize) tk::SetWindowState(window, tk::WindowStateMaximized);
    return true;
}

// Centres window a's inner area on the centre of window b's inner area; the frame offsets turn
// that into an outer position.
void CenterWindowOn(int a, int b) {
    if (!tk::IsWindow(a) || !tk::IsWindow(b)) return;
    if (tk::GetWindowState(a) != tk::WindowStateNormal) tk::SetWindowState(a, tk::WindowStateNormal);
    const int centreX = tk::WindowInnerX(b) + tk::WindowInnerWidth(b) / 2;
    const int centreY = tk::WindowInnerY(b) + tk::WindowInnerHeight(b) / 2;
    // The outer position that puts a's inner area around that centre.
    const int frameX = tk::WindowInnerX(a) - tk::WindowX(a);
    const int frameY = tk::WindowInnerY(a) - tk::WindowY(a);
    tk::ResizeWindow(a, centreX - tk::WindowInnerWidth(a) / 2 - frameX,
                     centreY - tk::WindowInnerHeight(a) / 2 - frameY, -1, -1);
}

void CenterOnParentDisplay(int a, int b) {
    // Moves a only when it is not already on b's desktop.
    if (!IsSameDisplay(a, b)) CenterWindowOn(a, b);
}

// Falls back to 13 when there is no main window, the label cannot be made, or the measured height
// is not positive. The temporary label is freed before returning.
int GetDialogTextHeight() {
    if (!tk::IsWindow(kMainWindow)) return kFallbackTextHeight;
    const int label =
        tk::CreateLabel(tk::AnyNumber, tk::WidgetParent{kMainWindow, -1, -1}, tk::Rect{0, 0, 10, 10}, "");
    if (label < 0) return kFallbackTextHeight;
    const int height = tk::MeasureTextHeight(tk::DefaultGuiFont(), kMeasureText);
    tk::FreeWidget(label);
    return height > 0 ? height : kFallbackTextHeight;
}

}  // namespace mainwindow
