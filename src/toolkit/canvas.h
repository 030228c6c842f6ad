// Canvas widgets: owner-drawn surfaces that report raw input as widget events.
//
// The event contract: every mouse, wheel, key and focus event of a canvas is delivered as
// a WidgetEvent with a Canvas* subtype and the canvas as object. Widget bindings run
// first (BindWidgetEvent) and may consume it; EventInput() gives the event's own snapshot
// of mouse position (canvas coordinates), buttons, wheel notches and modifiers, both in a
// binding and later when the window handler reads the queued event.
// - A press captures the mouse until the release; a lost capture is reported as the
//   release of the held button (CanvasLeftUp etc.), so no press is left hanging.
// - The second press of a double click is reported as a press (CanvasLeftDown) followed
//   by CanvasLeftDoubleClick.
// - CanvasMouseEnter and CanvasMouseLeave follow the pointer whatever moves it: a leave
//   also comes when a menu or a modal box takes the pointer or the canvas's window is
//   disabled, and an enter when that ends with the pointer over the canvas.
// - Wheel events come in whole notches; smooth deltas are accumulated until a notch is
//   full.
// - CanvasKeyDown / CanvasKeyUp carry the program's key code (shortcuts.h) in the
//   snapshot's key and the payload; CanvasInput carries a typed code point.
// - CanvasResize follows a size change; the canvas keeps its last picture until redrawn.
// - A canvas holds its picture only while it is on the screen. Hidden (itself, its page
//   or its window) it holds none, and painting it (BeginCanvasPaint) gives no painter;
//   shown again it reports CanvasShown, and its owner draws all of it then.
#pragma once

#include <cstdint>

#include "toolkit/widgets.h"

namespace tk {

enum CanvasFlag : unsigned {
    CanvasBorder = 1u << 0,
    CanvasKeyboard = 1u << 1,  // takes the keyboard focus on a press and receives keys
};

// Scroll bars belong with canvases: owner-drawn lists scroll with them.

enum CursorShape : int {
    CursorDefault = 0,
    CursorIBeam = 1,
    CursorHand = 2,
    CursorCross = 3,
    CursorSizeWE = 4,
    CursorSizeNS = 5,
};

int CreateCanvas(int number, const WidgetParent& parent, const Rect& rect, unsigned flags = 0);
// Asks the canvas to show its picture again (its owner draws with BeginCanvasPaint).
void RedrawCanvas(int canvas);
void SetCanvasCursor(int canvas, int shape);
// The mouse position relative to the canvas now (not of an event); false while the
// pointer is not over the canvas (elsewhere, or taken by a menu or a box, or the
// canvas's window is disabled) and while its window is not shown.
bool GetCanvasMousePosition(int canvas, int* x, int* y);
// Whether the left mouse button is held now (false without a display).
bool IsLeftButtonHeld();

// Hands a canvas one native input as the window system would (display tests of the
// contract above). The mouse is at x, y; a wheel turn is in the system's units (120 a
// notch); a lost capture also takes the capture away.
enum CanvasNativeInput : int {
    NativeLeftDown,
    NativeLeftUp,
    NativeLeftDoubleClick,
    NativeWheel,
    NativeHorizontalWheel,
    NativeCaptureLost,
};
bool InjectCanvasInput(int canvas, int input, int x, int y, int wheelRotation = 0);

// Scroll bar from 0 to `maximum` (the largest value) showing `page` units per page.
int CreateScrollBar(int number, const WidgetParent& parent, const Rect& rect, bool vertical, int maximum = 0,
                    int page = 1);
void SetScrollBarRange(int bar, int maximum, int page);
void SetScrollBarValue(int bar, int value);
int GetScrollBarValue(int bar);
int GetScrollBarMaximum(int bar);
// The shortest length the desktop draws a scroll bar in (its arrows and smallest thumb);
// a bar given less room must stay hidden. 0 when it is no scroll bar.
int ScrollBarMinimumLength(int bar);

}  // namespace tk
