// One painter for every owner-drawn surface: a canvas widget, a numbered image or an
// off-screen bitmap for tests. Colours are 0xAABBGGRR (red in the low byte); alpha 0xFF
// is opaque. Every shape either blends its colour over what is there (PaintBlend) or
// replaces the pixels with it, alpha included (PaintReplace). Shapes are clipped to the
// surface. Pixels are exact (no anti-aliasing) except text, so tests can check them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tk {

struct Painter;  // an open drawing target; opaque

enum PaintMode : int {
    PaintBlend = 0,
    PaintReplace = 1,
};

struct ColorStop {
    double position = 0.0;  // 0.0 .. 1.0 along the gradient
    std::uint32_t color = 0;
};

// A linear gradient from (x1, y1) to (x2, y2): every pixel takes the colour of its
// projection onto that line, stops interpolated per channel (alpha included).
struct LinearGradient {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    std::vector<ColorStop> stops;
};

// Opens drawing on a canvas widget (nullptr when it is none or not on the screen); EndPaint
// shows the result.
Painter* BeginCanvasPaint(int canvas);
// Opens drawing on a numbered image (nullptr when it is none).
Painter* BeginImagePaint(int image);
// Opens drawing on a new off-screen bitmap of the size, filled with `fill`. Works without
// a display for everything but text.
Painter* BeginBitmapPaint(int width, int height, std::uint32_t fill = 0);
// Ends drawing; a canvas shows what was drawn, an image keeps it. The painter is freed.
void EndPaint(Painter* painter);

int PaintWidth(const Painter& p);
int PaintHeight(const Painter& p);

// Font used by the text operations (0 or an unknown number: the default interface font).
void SetPaintFont(Painter& p, int font);
int PaintFont(const Painter& p);

// Restricts every operation to the rectangle (a width of -1 clears the restriction).
void SetPaintClip(Painter& p, int x, int y, int width, int height);

void FillBox(Painter& p, int x, int y, int width, int height, std::uint32_t color, int mode = PaintBlend);
void OutlineBox(Painter& p, int x, int y, int width, int height, std::uint32_t color, int mode = PaintBlend);
// Boxes whose corners are rounded with the radius.
void FillRoundBox(Painter& p, int x, int y, int width, int height, int radius, std::uint32_t color,
                  int mode = PaintBlend);
void OutlineRoundBox(Painter& p, int x, int y, int width, int height, int radius, std::uint32_t color,
                     int mode = PaintBlend);
void FillGradientBox(Painter& p, int x, int y, int width, int height, const LinearGradient& gradient,
                     int mode = PaintBlend);
void FillGradientRoundBox(Painter& p, int x, int y, int width, int height, int radius,
                          const LinearGradient& gradient, int mode = PaintBlend);
// A one-pixel line including both end points.
void DrawLine(Painter& p, int x1, int y1, int x2, int y2, std::uint32_t color, int mode = PaintBlend);
// Inverts red, green and blue inside the box (alpha kept): carets and text selections.
void InvertBox(Painter& p, int x, int y, int width, int height);
void SetPixel(Painter& p, int x, int y, std::uint32_t color, int mode = PaintReplace);
std::uint32_t GetPixel(const Painter& p, int x, int y);  // 0 outside
// Draws a numbered image scaled to width x height (-1 keeps its own size), blended with an
// overall opacity 0 .. 255.
void DrawImage(Painter& p, int image, int x, int y, int width = -1, int height = -1, int opacity = 255);

// One line of text with its top-left corner at x, y, blended in the colour (its alpha is
// the text's opacity). Rotated text turns counter-clockwise by `degrees` around x, y.
void DrawText(Painter& p, int x, int y, const std::string& text, std::uint32_t color);
void DrawRotatedText(Painter& p, int x, int y, const std::string& text, double degrees, std::uint32_t color);
int TextWidth(const Painter& p, const std::string& text);
int TextHeight(const Painter& p, const std::string& text);

// The pixels of the last EndPaint of a canvas (tests; 0 outside or without one).
std::uint32_t CanvasPixel(int canvas, int x, int y);
// Saves what a canvas shows as a PNG file (tests and screenshots).
bool SaveCanvasPng(int canvas, const std::string& path);

// A new numbered image holding a copy of the pixels of `image` (-1 when it is none).
int CopyImage(int number, int image);

// Per-channel colour arithmetic on red, green and blue, keeping the alpha of `a`.
std::uint32_t AddColors(std::uint32_t a, std::uint32_t b);
std::uint32_t SubtractColors(std::uint32_t a, std::uint32_t b);
inline std::uint32_t WithAlpha(std::uint32_t color, unsigned alpha) {
    return (color & 0xFFFFFFu) | ((alpha & 0xFFu) << 24);
}

}  // namespace tk
