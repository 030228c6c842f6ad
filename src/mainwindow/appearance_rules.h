// Appearance decisions as plain functions: the tab bar height from its font, the
// highlight colour of a sidebar list, the brightness that picks the light or dark
// theme, the button colours from a base colour.
#pragma once

namespace mainwindow {

inline constexpr int kMinimumTabHeight = 25;
inline constexpr int kTabTextPadding = 7;
inline constexpr int kSystemHighlight = -1;
inline constexpr int kDarkLuminanceLimit = 128;

// TabHeight for a tab font whose "ABC123" is `textHeight` high (no font: 0).
int ComputeTabHeight(bool hasFont, int textHeight);
// A list whose background equals the outline's uses the outline highlight; others the
// system's highlight.
int ListHighlightColor(int listBackground, int outlineBackground, int outlineHighlight);
// Brightness 0..255 of a 0x00BBGGRR colour: 0.3 red + 0.59 green + 0.11 blue.
double ColorLuminance(int color);
bool WantsDarkTheme(int color);
struct ButtonColors {
    int normal = 0, border = 0, hover = 0, pressed = 0;
};
ButtonColors ComputeButtonColors(int normal, int border);
// Theme row style bits to toolkit font style bits.
unsigned FontStyleFromThemeStyle(int style);

}  // namespace mainwindow
