/*
 * Pure appearance rules with no widget access: a tab height from a text height, a list highlight
 * choice, a brightness and a light-or-dark decision from a 0x00BBGGRR colour, hover and pressed
 * button colours blended from a base and a border, and a mapping from theme style bits to font
 * style bits.
 */
#include "mainwindow/appearance_rules.h"

#include <algorithm>

#include "logic/colors.h"
#include "toolkit/fonts.h"

namespace mainwindow {

namespace {
constexpr double kHoverBlend = 0.15;
constexpr double kPressedBlend = 0.35;
}  // namespace

int ComputeTabHeight(bool hasFont, int textHeight) {
    const int height = hasFont ? textHeight + kTabTextPadding : 0;
    // The height is never below 25: a text height of 20 gives 27, one of 15 gives 22 and so 25,
    // and no font gives 25.
    return std::max(kMinimumTabHeight, height);
}

int ListHighlightColor(int listBackground, int outlineBackground, int outlineHighlight) {
    return listBackground == outlineBackground ? outlineHighlight : kSystemHighlight;
}

double ColorLuminance(int color) {
    const int red = color & 0xFF, green = (color >> 8) & 0xFF, blue = (color >> 16) & 0xFF;
    return 0.3 * red + 0.59 * green + 0.11 * blue;
}

bool WantsDarkTheme(int color) {
    // In hundredths, so that a grey of exactly 128 is not lost to rounding.
    const int red = color & 0xFF, green = (color >> 8) & 0xFF, blue = (color >> 16) & 0xFF;
    // A grey of 128 sums to 12800, which is not below the limit, so it stays light; a grey of 127
    // gives 12700 and picks dark.
    return 30 * red + 59 * green + 11 * blue < kDarkLuminanceLimit * 100;
}

ButtonColors ComputeButtonColors(int normal, int border) {
    ButtonColors c;
    c.normal = normal;
    c.border = border;
    c.hover = core::BlendColors(normal, border, kHoverBlend);
    c.pressed = core::BlendColors(normal, border, kPressedBlend);
    return c;
}

unsigned FontStyleFromThemeStyle(int style) {
    unsigned bits = 0;
    if (style & core::kStyleBold) bits |= tk::FontBold;
    if (style & core::kStyleItalic) bits |= tk::FontItalic;
    if (style & core::kStyleUnderline) bits |= tk::FontUnderline;
    if (style & core::kStyleStrikeout) bits |= tk::FontStrikeOut;
    return bits;
}

}  // namespace mainwindow
