// What the owner-drawn controls share: the seams to the toolkit that tests replace (event
// posting, text measuring, the mouse button, the clipboard, popup menus), the system
// defaults of the controls and the drawing helpers of buttons and glyphs.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "toolkit/painter.h"

namespace controls {

// Seams to the toolkit. Empty functions mean "use the toolkit".
struct ControlHooks {
    // Posts a widget event (kind WidgetEvent) to a window.
    std::function<void(int window, std::int64_t object, int subtype, std::int64_t payload)> postEvent;
    // Text extents in a font (tk::MeasureTextWidth / Height).
    std::function<int(int font, const std::string& text)> textWidth;
    std::function<int(int font, const std::string& text)> textHeight;
    // Whether the left mouse button is held now.
    std::function<bool()> leftButtonHeld;
    // The mouse position relative to a canvas now (hover refresh after scrolling).
    std::function<bool(int canvas, int* x, int* y)> canvasMouse;
    std::function<std::string()> clipboardText;
    std::function<void(const std::string&)> setClipboardText;
    std::function<bool(int menu)> isMenu;
    std::function<void(int menu, int window)> showPopupMenu;
};

ControlHooks& Hooks();
// Restores every hook to the toolkit's behaviour.
void ResetControlHooks();

void PostControlEvent(int window, std::int64_t object, int subtype, std::int64_t payload);
int MeasureWidth(int font, const std::string& text);
int MeasureHeight(int font, const std::string& text);

// Upper bounds of text widths in one font, from the advance of each printable ASCII
// character: adding up a row's advances costs far less than laying the text out, so a
// long list can measure exactly only the texts that may be the widest. Each advance is
// taken from a run of the character, rounded up, and a bound keeps room for kerning.
inline constexpr int kAdvancesNotMeasured = -0x7FFFFFFF;
struct AsciiAdvances {
    int font = kAdvancesNotMeasured;
    std::array<double, 128> advance{};  // pixels; 0 for a character without a bound
};
// Measures the table for `font` unless it already holds that font's advances.
void PrepareAsciiAdvances(AsciiAdvances& table, int font);
// At least MeasureWidth(table.font, text); -1 when the text holds a character the table
// has no advance for (control characters, anything beyond ASCII), which must be measured.
int BoundTextWidth(const AsciiAdvances& table, std::string_view text);

bool LeftButtonHeldNow();
bool IsPopupMenu(int menu);
void ShowControlPopupMenu(int menu, int window);

// Code points of UTF-8 text (the controls cut and edit texts by characters).
int CountCharacters(const std::string& text);
// The first `count` characters.
std::string LeadingCharacters(const std::string& text, int count);
// Byte offset of character `index` (the size for index >= count).
std::size_t CharacterOffset(const std::string& text, int index);

// System defaults of the canvas controls by kind.
enum WidgetDefaultKind : int {
    DefaultWindowText = 1,
    DefaultWindowBackground = 2,
    DefaultHighlight = 4,
    DefaultInterfaceFont = 8,
    DefaultScrollBarWidth = 0x10000,
    DefaultDoubleEdge = 0x20000,
};
std::int64_t GetWidgetDefault(int kind);

// Colours of the controls are 0xAABBGGRR; the tree list and canvas button keep 0x00BBGGRR
// values and make them opaque to draw.
inline std::uint32_t Opaque(std::int64_t color) {
    return static_cast<std::uint32_t>(color) | 0xFF000000u;
}

// A raised (look 1) or pressed (look -1) button box; look 0 draws nothing.
void DrawGradientBox(tk::Painter& p, int x, int y, int width, int height, int look, std::uint32_t color,
                     bool vertical, std::uint32_t borderColor);
// A cross in a size x size square with a simple anti-aliasing on both sides.
void DrawCloseCross(tk::Painter& p, int x, int y, int size, std::uint32_t color);

}  // namespace controls
