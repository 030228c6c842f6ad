#include "controls/control_support.h"

#include <cmath>
#include <string>
#include <unordered_map>

#include "toolkit/canvas.h"
#include "toolkit/clipboard.h"
#include "toolkit/events.h"
#include "toolkit/fonts.h"
#include "toolkit/menus.h"
#include "toolkit/system_colors.h"

namespace controls {
namespace {

constexpr int kGradientBoxRadius = 3;
// Printable ASCII, the characters a bound is made of.
constexpr unsigned char kFirstBoundChar = 0x20;
constexpr unsigned char kLastBoundChar = 0x7E;
// An advance is a run's width over its length: the width is whole pixels, so the run
// gets one pixel more and the advance errs by at most this share of a pixel upwards.
// The characters of a run are kept apart by a zero-width non-joiner, which takes no
// room and stops a font from joining them into a ligature narrower than both ("ff").
constexpr int kAdvanceRunLength = 32;
constexpr char kNoJoin[] = "\xE2\x80\x8C";
// Room in a bound for what laying out a whole text can add over its characters' own
// advances (a kerning pair that widens, rounding of the total): a share of the width
// and a few pixels.
constexpr double kBoundWidthShare = 1.04;
constexpr int kBoundExtraPixels = 3;
constexpr std::uint32_t kGradientBoxShade = 0x404040;
constexpr unsigned kGradientBoxBorderAlpha = 0x80;

// Texts measured in a font, kept: a bar of many tabs measures every tab's text at each
// layout, and a font's measures never change (a font number is not soon reused).
using MeasureTable = std::unordered_map<std::string, int>;
struct MeasureCache {
    std::unordered_map<int, MeasureTable> byFont;
    std::size_t size = 0;
};

ControlHooks& HookState() {
    static ControlHooks state;
    return state;
}

// Forgotten whole when it holds this many texts.
constexpr std::size_t kMeasuredTextsAtMost = 16384;

MeasureCache& MeasuredWidths() {
    static MeasureCache state;
    return state;
}
MeasureCache& MeasuredHeights() {
    static MeasureCache state;
    return state;
}

int RememberMeasure(MeasureCache& cache, int font, const std::string& text,
                    int (*measure)(int, const std::string&)) {
    MeasureTable& table = cache.byFont[font];
    if (const auto found = table.find(text); found != table.end()) return found->second;
    const int value = measure(font, text);
    if (cache.size >= kMeasuredTextsAtMost) {
        cache.byFont.clear();
        cache.size = 0;
    }
    cache.byFont[font].emplace(text, value);
    ++cache.size;
    return value;
}

}  // namespace

ControlHooks& Hooks() {
    return HookState();
}
void ResetControlHooks() {
    HookState() = ControlHooks{};
}

void PostControlEvent(int window, std::int64_t object, int subtype, std::int64_t payload) {
    auto& h = Hooks();
    if (h.postEvent) {
        h.postEvent(window, object, subtype, payload);
        return;
    }
    tk::EventPost(tk::ToolkitEvent{tk::WidgetEvent, window, object, subtype, payload});
}

int MeasureWidth(int font, const std::string& text) {
    auto& h = Hooks();
    if (h.textWidth) return h.textWidth(font, text);
    return RememberMeasure(MeasuredWidths(), font, text, tk::MeasureTextWidth);
}

int MeasureHeight(int font, const std::string& text) {
    auto& h = Hooks();
    if (h.textHeight) return h.textHeight(font, text);
    return RememberMeasure(MeasuredHeights(), font, text, tk::MeasureTextHeight);
}

void PrepareAsciiAdvances(AsciiAdvances& table, int font) {
    if (table.font == font) return;
    table.advance.fill(0.0);
    for (unsigned c = kFirstBoundChar; c <= kLastBoundChar; ++c) {
        std::string run(1, static_cast<char>(c));
        for (int i = 1; i < kAdvanceRunLength; ++i) run.append(kNoJoin).push_back(static_cast<char>(c));
        table.advance[c] = static_cast<double>(MeasureWidth(font, run) + 1) / kAdvanceRunLength;
    }
    table.font = font;
}

int BoundTextWidth(const AsciiAdvances& table, std::string_view text) {
    if (table.font == kAdvancesNotMeasured) return -1;
    double width = 0;
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < kFirstBoundChar || c > kLastBoundChar) return -1;
        width += table.advance[c];
    }
    return static_cast<int>(std::ceil(width * kBoundWidthShare)) + kBoundExtraPixels;
}

bool LeftButtonHeldNow() {
    auto& h = Hooks();
    return h.leftButtonHeld ? h.leftButtonHeld() : tk::IsLeftButtonHeld();
}

bool IsPopupMenu(int menu) {
    auto& h = Hooks();
    return h.isMenu ? h.isMenu(menu) : tk::IsMenu(menu);
}

void ShowControlPopupMenu(int menu, int window) {
    auto& h = Hooks();
    if (h.showPopupMenu)
        h.showPopupMenu(menu, window);
    else
        tk::ShowPopupMenu(menu, window);
}

int CountCharacters(const std::string& text) {
    int n = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

std::size_t CharacterOffset(const std::string& text, int index) {
    if (index <= 0) return 0;
    int seen = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            if (seen == index) return i;
            ++seen;
        }
    }
    return text.size();
}

std::string LeadingCharacters(const std::string& text, int count) {
    return text.substr(0, CharacterOffset(text, count));
}

std::int64_t GetWidgetDefault(int kind) {
    switch (kind) {
        case DefaultWindowText:
            return tk::SystemColor(tk::ColorWindowText) & 0xFFFFFF;
        case DefaultWindowBackground:
            return tk::SystemColor(tk::ColorWindowBackground) & 0xFFFFFF;
        case DefaultHighlight:
            return tk::SystemColor(tk::ColorHighlight) & 0xFFFFFF;
        case DefaultInterfaceFont:
            return tk::DefaultGuiFont();
        case DefaultScrollBarWidth:
            return tk::SystemMetric(tk::MetricScrollBarWidth);
        case DefaultDoubleEdge:
            return 2 * tk::SystemMetric(tk::MetricEdgeWidth);
        default:
            return 0;
    }
}

void DrawGradientBox(tk::Painter& p, int x, int y, int width, int height, int look, std::uint32_t color,
                     bool vertical, std::uint32_t borderColor) {
    if (look == 0) return;
    std::uint32_t light = tk::AddColors(color, kGradientBoxShade);
    std::uint32_t dark = tk::SubtractColors(color, kGradientBoxShade);
    if (look < 0) std::swap(light, dark);
    tk::LinearGradient g;
    g.x1 = x;
    g.y1 = y;
    g.x2 = vertical ? x + width - 1 : x;
    g.y2 = vertical ? y : y + height - 1;
    g.stops = {{0.0, light}, {0.5, color}, {1.0, dark}};
    tk::FillGradientRoundBox(p, x, y, width, height, kGradientBoxRadius, g);
    tk::OutlineRoundBox(p, x, y, width, height, kGradientBoxRadius,
                        tk::WithAlpha(borderColor, kGradientBoxBorderAlpha));
}

void DrawCloseCross(tk::Painter& p, int x, int y, int size, std::uint32_t color) {
    const int last = size - 1;
    const std::uint32_t soft = tk::WithAlpha(color, (color >> 24) / 4);
    tk::DrawLine(p, x, y, x + last, y + last, color);
    tk::DrawLine(p, x + last, y, x, y + last, color);
    // One pixel shorter neighbours of both diagonals at a quarter of the opacity.
    tk::DrawLine(p, x + 1, y, x + last, y + last - 1, soft);
    tk::DrawLine(p, x, y + 1, x + last - 1, y + last, soft);
    tk::DrawLine(p, x + last - 1, y, x, y + last - 1, soft);
    tk::DrawLine(p, x + last, y + 1, x + 1, y + last, soft);
}

}  // namespace controls
