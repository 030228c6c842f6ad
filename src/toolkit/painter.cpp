/*
 * Software drawing onto buffers of packed 32-bit pixels. One of the Begin functions creates a
 * Painter aimed at a canvas's buffer, at a registered image's pixels, or at a bitmap the Painter
 * owns itself. Every drawing call ends in Put, which drops pixels outside the clip rectangle and
 * either replaces or blends. Boxes, round boxes and gradients share FillShape, which tests each
 * pixel inside the clipped bounds; text is drawn by wxWidgets into a grey mask that is then
 * blended, rotated or straight. EndPaint presents a canvas and deletes the Painter, so it must
 * follow every Begin that did not return null.
 */
#include "toolkit/painter.h"

#include <wx/dcmemory.h>
#include <wx/mstream.h>

#include <algorithm>
#include <cmath>

#include "toolkit/file_io.h"
#include "toolkit/fonts.h"
#include "toolkit/images.h"
#include "toolkit/internal.h"
#include "toolkit/toolkit.h"

namespace tk {

// Only Canvas changes what EndPaint does; Image and Bitmap differ only in where surface points.
enum class PaintTarget { Canvas, Image, Bitmap };

struct Painter {
    PaintTarget target = PaintTarget::Bitmap;
    // -1 for Bitmap targets.
    int number = -1;            // canvas or image
    // For Bitmap targets surface points here, inside the Painter itself; for the others it points
    // at pixels held elsewhere, and all drawing goes through surface.
    internal::ImagePixels own;  // the off-screen bitmap
    internal::ImagePixels* surface = nullptr;
    int font = 0;
    // Half-open rectangle: clipX and clipY are the first pixels inside, clipRight and clipBottom
    // the first outside.
    int clipX = 0, clipY = 0, clipRight = 0, clipBottom = 0;
};

namespace {

constexpr double kPi = 3.14159265358979323846;

unsigned Channel(std::uint32_t c, int shift) {
    return (c >> shift) & 0xFFu;
}

std::uint32_t Pack(unsigned r, unsigned g, unsigned b, unsigned a) {
    // Red sits in the low byte and alpha in the top byte, e.g. Pack(0x12, 0x34, 0x56, 0xFF) is
    // 0xFF563412.
    return r | (g << 8) | (b << 16) | (a << 24);
}

// Non-premultiplied "source over".
std::uint32_t Blend(std::uint32_t dst, std::uint32_t src) {
    unsigned sa = Channel(src, 24);
    if (sa == 0xFF) return src;
    if (sa == 0) return dst;
    unsigned da = Channel(dst, 24);
    unsigned outA = sa + da * (255 - sa) / 255;
    if (outA == 0) return 0;
    auto mix = [&](int shift) {
        unsigned s = Channel(src, shift), d = Channel(dst, shift);
        // Each channel is weighted by its alpha and divided by the result alpha; adding half the
        // divisor rounds to nearest. White at alpha 128 over opaque black gives outA 128 +
        // 255*127/255 = 255 and red (255*128*255 + 32512) / 65025 = 128.
        return (s * sa * 255 + d * da * (255 - sa) + outA * 255 / 2) / (outA * 255);
    };
    return Pack(mix(0), mix(8), mix(16), outA);
}

void ResetClip(Painter& p) {
    p.clipX = 0;
    p.clipY = 0;
    // The clip covers the whole surface, so it must be reset whenever the surface size changes.
    p.clipRight = p.surface->width;
    p.clipBottom = p.surface->height;
}

inline bool InClip(const Painter& p, int x, int y) {
    return x >= p.clipX && y >= p.clipY && x < p.clipRight && y < p.clipBottom;
}

inline void Put(Painter& p, int x, int y, std::uint32_t color, int mode) {
    if (!InClip(p, x, y)) return;
    std::uint32_t& px =
        p.surface->pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(p.surface->width) +
                          static_cast<std::size_t>(x)];
    // PaintReplace stores the colour, alpha included, as it is; any other mode blends it over the
    // pixel.
    px = mode == PaintReplace ? color : Blend(px, color);
}

std::uint32_t Interpolate(std::uint32_t a, std::uint32_t b, double t) {
    auto lerp = [&](int shift) {
        // Alpha is interpolated like the colours; halfway between 0 and 255 gives 127.5, which
        // rounds to 128.
        double v = Channel(a, shift) + (static_cast<double>(Channel(b, shift)) - Channel(a, shift)) * t;
        return static_cast<unsigned>(std::lround(std::clamp(v, 0.0, 255.0)));
    };
    return Pack(lerp(0), lerp(8), lerp(16), lerp(24));
}

std::uint32_t GradientColor(const LinearGradient& g, int x, int y) {
    if (g.stops.empty()) return 0;
    double dx = g.x2 - g.x1, dy = g.y2 - g.y1;
    double len2 = dx * dx + dy * dy;
    // t is the pixel's projection onto the line from (x1, y1) to (x2, y2) as a fraction of its
    // length: for a line from 0,0 to 10,0, a pixel at x 5 gives 0.5. A line of zero length gives t
    // 0, the first stop.
    double t = len2 > 0 ? ((x - g.x1) * dx + (y - g.y1) * dy) / len2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    const ColorStop* prev = &g.stops.front();
    if (t <= prev->position) return prev->color;
    // Walks the stops in order, so they are expected sorted by position; the first stop at or past
    // t is blended with the one before it, two stops at one position make a hard edge in the later
    // colour, and a t past the last stop takes the last colour.
    for (const auto& stop : g.stops) {
        if (t <= stop.position) {
            double span = stop.position - prev->position;
            return span > 0 ? Interpolate(prev->color, stop.color, (t - prev->position) / span) : stop.color;
        }
        prev = &stop;
    }
    return g.stops.back().color;
}

// Whether a pixel lies inside a box whose corners are rounded with the radius.
bool InRoundBox(int px, int py, int x, int y, int w, int h, int r) {
    if (px < x || py < y || px >= x + w || py >= y + h) return false;
    // The radius is capped at half the shorter side: a 10 by 4 box with radius 5 uses 2.
    r = std::min({r, w / 2, h / 2});
    if (r <= 0) return true;
    double cx = px + 0.5, cy = py + 0.5;
    double left = x + r, right = x + w - r, top = y + r, bottom = y + h - r;
    double ox = cx < left ? left - cx : (cx > right ? cx - right : 0.0);
    double oy = cy < top ? top - cy : (cy > bottom ? cy - bottom : 0.0);
    // Tests the squared distance from the pixel's centre to the box shrunk by the radius against
    // the radius squared plus 0.25, so centres a little beyond the arc still count as inside.
    return ox * ox + oy * oy <= static_cast<double>(r) * r + 0.25;
}

template <typename ColorAt>
void FillShape(Painter& p, int x, int y, int w, int h, int radius, bool outline, int mode, ColorAt colorAt) {
    // A negative size flips the box so it runs left or up from the given point.
    if (w < 0) {
        x += w;
        w = -w;
    }
    if (h < 0) {
        y += h;
        h = -h;
    }
    int x0 = std::max(x, p.clipX), y0 = std::max(y, p.clipY);
    int x1 = std::min(x + w, p.clipRight), y1 = std::min(y + h, p.clipBottom);
    for (int py = y0; py < y1; ++py) {
        for (int px = x0; px < x1; ++px) {
            if (!InRoundBox(px, py, x, y, w, h, radius)) continue;
            // An outline pixel is one inside the shape with at least one of its four neighbours
            // outside, so the border is one pixel wide and lies within the box.
            if (outline && InRoundBox(px - 1, py, x, y, w, h, radius) &&
                InRoundBox(px + 1, py, x, y, w, h, radius) && InRoundBox(px, py - 1, x, y, w, h, radius) &&
                InRoundBox(px, py + 1, x, y, w, h, radius))
                continue;
            Put(p, px, py, colorAt(px, py), mode);
        }
    }
}

struct TextMask {
    int width = 0, height = 0;
    std::vector<unsigned char> coverage;
};

// Renders white text on black and keeps its brightness as coverage, so any colour and
// opacity can be blended with it.
TextMask RenderTextMask(int font, const std::string& text) {
    TextMask mask;
    if (!IsToolkitStarted() || text.empty()) return mask;
    wxFont wxf = internal::FontOf(font);
    mask.width = MeasureTextWidth(font, text);
    mask.height = MeasureTextHeight(font, text);
    if (mask.width <= 0 || mask.height <= 0) return mask;
    // A 24-bit bitmap has no alpha, which is why brightness stands in for coverage.
    wxBitmap bitmap(mask.width, mask.height, 24);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxBLACK_BRUSH);
        dc.Clear();
        dc.SetFont(wxf);
        dc.SetTextForeground(*wxWHITE);
        dc.SetBackgroundMode(wxTRANSPARENT);
        dc.DrawText(internal::ToWx(text), 0, 0);
    }
    wxImage image = bitmap.ConvertToImage();
    const unsigned char* rgb = image.GetData();
    mask.coverage.resize(static_cast<std::size_t>(mask.width) * static_cast<std::size_t>(mask.height));
    for (std::size_t i = 0; i < mask.coverage.size(); ++i)
        mask.coverage[i] = static_cast<unsigned char>((rgb[i * 3] + rgb[i * 3 + 1] + rgb[i * 3 + 2]) / 3);
    return mask;
}

void BlendMask(Painter& p, const TextMask& mask, int x, int y, double degrees, std::uint32_t color) {
    if (mask.coverage.empty()) return;
    // Each pixel's opacity is the colour's alpha scaled by coverage: alpha 200 at coverage 128
    // gives 200*128/255 = 100.
    const unsigned alpha = Channel(color, 24);
    double rad = degrees * kPi / 180.0;
    double c = std::cos(rad), s = std::sin(rad);
    // At exact right angles the cosine or sine comes out as a tiny non-zero number, which floor
    // could push to -1; snapping it to zero keeps the box edges and mask lookups exact.
    if (std::fabs(c) < 1e-9) c = 0;
    if (std::fabs(s) < 1e-9) s = 0;
    // Bounding box of the rotated text around (x, y).
    double cornersX[4] = {0, mask.width * c, mask.height * s, mask.width * c + mask.height * s};
    double cornersY[4] = {0, -mask.width * s, mask.height * c, -mask.width * s + mask.height * c};
    int minX = x + static_cast<int>(std::floor(*std::min_element(cornersX, cornersX + 4)));
    int maxX = x + static_cast<int>(std::ceil(*std::max_element(cornersX, cornersX + 4)));
    int minY = y + static_cast<int>(std::floor(*std::min_element(cornersY, cornersY + 4)));
    int maxY = y + static_cast<int>(std::ceil(*std::max_element(cornersY, cornersY + 4)));
    for (int py = std::max(minY, p.clipY); py < std::min(maxY, p.clipBottom); ++py) {
        for (int px = std::max(minX, p.clipX); px < std::min(maxX, p.clipRight); ++px) {
            double u = px + 0.5 - x, v = py + 0.5 - y;
            // Each target pixel's centre is rotated back into mask coordinates and the nearest
            // mask pixel is sampled, so a rotated string has no holes.
            int sx = static_cast<int>(std::floor(u * c - v * s));
            int sy = static_cast<int>(std::floor(u * s + v * c));
            if (sx < 0 || sy < 0 || sx >= mask.width || sy >= mask.height) continue;
            unsigned cov = mask.coverage[static_cast<std::size_t>(sy) * static_cast<std::size_t>(mask.width) +
                                         static_cast<std::size_t>(sx)];
            if (cov == 0) continue;
            Put(p, px, py, WithAlpha(color, alpha * cov / 255), PaintBlend);
        }
    }
}

Painter* Open(PaintTarget target, int number, internal::ImagePixels* surface) {
    auto* p = new Painter;
    p->target = target;
    p->number = number;
    p->surface = surface ? surface : &p->own;
    ResetClip(*p);
    return p;
}

}  // namespace

Painter* BeginCanvasPaint(int canvas) {
    internal::ImagePixels* buffer = internal::CanvasBuffer(canvas);
    // A canvas off the screen has no pixels to paint on.
    if (!buffer || buffer->pixels.empty()) return nullptr;
    return Open(PaintTarget::Canvas, canvas, buffer);
}

Painter* BeginImagePaint(int image) {
    internal::ImagePixels* pixels = internal::FindImagePixels(image);
    if (!pixels) return nullptr;
    return Open(PaintTarget::Image, image, pixels);
}

Painter* BeginBitmapPaint(int width, int height, std::uint32_t fill) {
    if (width <= 0 || height <= 0) return nullptr;
    // Open reset the clip while own was still 0 by 0, so it is reset again once the size is known.
    auto* p = Open(PaintTarget::Bitmap, -1, nullptr);
    p->own.width = width;
    p->own.height = height;
    p->own.pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill);
    ResetClip(*p);
    return p;
}

void EndPaint(Painter* painter) {
    if (!painter) return;
    // Only a canvas is presented; a bitmap's pixels go with the Painter, so read them with
    // GetPixel before this call.
    if (painter->target == PaintTarget::Canvas) internal::PresentCanvas(painter->number);
    delete painter;
}

int PaintWidth(const Painter& p) {
    return p.surface->width;
}
int PaintHeight(const Painter& p) {
    return p.surface->height;
}
void SetPaintFont(Painter& p, int font) {
    p.font = font;
}
int PaintFont(const Painter& p) {
    return p.font;
}

void SetPaintClip(Painter& p, int x, int y, int width, int height) {
    ResetClip(p);
    // A negative width leaves the whole surface as the clip, while a negative height gives an
    // empty one. A clip from x -5 with width 20 becomes 0 to 15.
    if (width < 0) return;
    p.clipX = std::max(0, x);
    p.clipY = std::max(0, y);
    p.clipRight = std::min(p.surface->width, x + width);
    p.clipBottom = std::min(p.surface->height, y + std::max(0, height));
}

void FillBox(Painter& p, int x, int y, int width, int height, std::uint32_t color, int mode) {
    FillShape(p, x, y, width, height, 0, false, mode, [color](int, int) { return color; });
}

void OutlineBox(Painter& p, int x, int y, int width, int height, std::uint32_t color, int mode) {
    FillShape(p, x, y, width, height, 0, true, mode, [color](int, int) { return color; });
}

void FillRoundBox(Painter& p, int x, int y, int width, int height, int radius, std::uint32_t color,
                  int mode) {
    FillShape(p, x, y, width, height, radius, false, mode, [color](int, int) { return color; });
}

void OutlineRoundBox(Painter& p, int x, int y, int width, int height, int radius, std::uint32_t color,
                     int mode) {
    FillShape(p, x, y, width, height, radius, true, mode, [color](int, int) { return color; });
}

void FillGradientBox(Painter& p, int x, int y, int width, int height, const LinearGradient& gradient,
                     int mode) {
    FillShape(p, x, y, width, height, 0, false, mode,
              [&](int px, int py) { return GradientColor(gradient, px, py); });
}

void FillGradientRoundBox(Painter& p, int x, int y, int width, int height, int radius,
                          const LinearGradient& gradient, int mode) {
    FillShape(p, x, y, width, height, radius, false, mode,
              [&](int px, int py) { return GradientColor(gradient, px, py); });
}

void DrawLine(Painter& p, int x1, int y1, int x2, int y2, std::uint32_t color, int mode) {
    // Integer line stepping with a single error term, dy kept negative; both end points are drawn,
    // and a line whose ends coincide draws one pixel.
    int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
    int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        Put(p, x1, y1, color, mode);
        if (x1 == x2 && y1 == y2) break;
        int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x1 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y1 += sy;
        }
    }
}

void InvertBox(Painter& p, int x, int y, int width, int height) {
    if (width < 0) {
        x += width;
        width = -width;
    }
    for (int py = std::max(y, p.clipY); py < std::min(y + height, p.clipBottom); ++py) {
        for (int px = std::max(x, p.clipX); px < std::min(x + width, p.clipRight); ++px) {
            std::uint32_t& c =
                p.surface->pixels[static_cast<std::size_t>(py) * static_cast<std::size_t>(p.surface->width) +
                                  static_cast<std::size_t>(px)];
            // Inverts red, green and blue and keeps alpha; the paint mode plays no part here.
            c = (c & 0xFF000000u) | (~c & 0xFFFFFFu);
        }
    }
}

void SetPixel(Painter& p, int x, int y, std::uint32_t color, int mode) {
    Put(p, x, y, color, mode);
}

std::uint32_t GetPixel(const Painter& p, int x, int y) {
    // Only the surface bounds are checked, not the clip; anything outside reads as 0.
    if (x < 0 || y < 0 || x >= p.surface->width || y >= p.surface->height) return 0;
    return p.surface->pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(p.surface->width) +
                             static_cast<std::size_t>(x)];
}

void DrawImage(Painter& p, int image, int x, int y, int width, int height, int opacity) {
    const internal::ImagePixels* src = internal::FindImagePixels(image);
    if (!src || src->width <= 0 || src->height <= 0) return;
    if (width < 0) width = src->width;
    if (height < 0) height = src->height;
    if (width == 0 || height == 0) return;
    // Drawing an image into itself reads from a copy.
    internal::ImagePixels copy;
    // Without the copy, scaled drawing of an image into itself would read pixels it had already
    // overwritten.
    if (src == p.surface) {
        copy = *src;
        src = &copy;
    }
    opacity = std::clamp(opacity, 0, 255);
    for (int py = std::max(y, p.clipY); py < std::min(y + height, p.clipBottom); ++py) {
        // Nearest-pixel scaling: a 10-row image drawn 20 rows high uses each source row twice. The
        // long long product keeps large sizes from overflowing int.
        int sy = static_cast<int>(static_cast<long long>(py - y) * src->height / height);
        for (int px = std::max(x, p.clipX); px < std::min(x + width, p.clipRight); ++px) {
            int sx = static_cast<int>(static_cast<long long>(px - x) * src->width / width);
            std::uint32_t c =
                src->pixels[static_cast<std::size_t>(sy) * static_cast<std::size_t>(src->width) +
                            static_cast<std::size_t>(sx)];
            // Opacity scales the image's own alpha, so alpha 255 at opacity 128 gives 128; the
            // result is always blended, whatever mode earlier calls used.
            unsigned a = Channel(c, 24) * static_cast<unsigned>(opacity) / 255;
            Put(p, px, py, WithAlpha(c, a), PaintBlend);
        }
    }
}

void DrawText(Painter& p, int x, int y, const std::string& text, std::uint32_t color) {
    BlendMask(p, RenderTextMask(p.font, text), x, y, 0.0, color);
}

void DrawRotatedText(Painter& p, int x, int y, const std::string& text, double degrees, std::uint32_t color) {
    BlendMask(p, RenderTextMask(p.font, text), x, y, degrees, color);
}

int TextWidth(const Painter& p, const std::string& text) {
    return MeasureTextWidth(p.font, text);
}
int TextHeight(const Painter& p, const std::string& text) {
    return MeasureTextHeight(p.font, text);
}

std::uint32_t CanvasPixel(int canvas, int x, int y) {
    const internal::ImagePixels* buffer = internal::CanvasBuffer(canvas);
    if (!buffer || x < 0 || y < 0 || x >= buffer->width || y >= buffer->height) return 0;
    return buffer->pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(buffer->width) +
                          static_cast<std::size_t>(x)];
}

bool SaveCanvasPng(int canvas, const std::string& path) {
    const internal::ImagePixels* buffer = internal::CanvasBuffer(canvas);
    if (!buffer || buffer->width <= 0 || buffer->height <= 0) return false;
    wxImage image = internal::ImageToWx(*buffer);
    // The PNG handler is added the first time it is needed, and only once.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
    wxMemoryOutputStream out;
    if (!image.SaveFile(out, wxBITMAP_TYPE_PNG)) return false;
    std::vector<std::uint8_t> bytes(out.GetSize());
    out.CopyTo(bytes.data(), bytes.size());
    return WriteFileAtomically(path, bytes.data(), bytes.size());
}

int CopyImage(int number, int image) {
    const internal::ImagePixels* src = internal::FindImagePixels(image);
    if (!src) return -1;
    internal::ImagePixels copy = *src;
    // Returns whatever RegisterImagePixels gives for the copy; -1 when the source image is not
    // found.
    return internal::RegisterImagePixels(number, std::move(copy));
}

std::uint32_t AddColors(std::uint32_t a, std::uint32_t b) {
    // Each colour channel saturates at 255 (200 plus 100 gives 255), and the alpha of a is kept
    // unchanged.
    auto add = [&](int shift) { return std::min(255u, Channel(a, shift) + Channel(b, shift)); };
    return Pack(add(0), add(8), add(16), Channel(a, 24));
}

std::uint32_t SubtractColors(std::uint32_t a, std::uint32_t b) {
    auto sub = [&](int shift) {
        unsigned x = Channel(a, shift), y = Channel(b, shift);
        // Each colour channel stops at 0 rather than wrapping around; the alpha of a is kept.
        return x > y ? x - y : 0u;
    };
    return Pack(sub(0), sub(8), sub(16), Channel(a, 24));
}

}  // namespace tk
