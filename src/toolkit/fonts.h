// Numbered fonts. Font 0 is never a loaded font; DefaultGuiFont() gives the number of
// the system's default interface font, loaded once.
#pragma once

#include <string>

namespace tk {

enum FontStyle : unsigned {
    FontBold = 1u << 0,
    FontItalic = 1u << 1,
    FontUnderline = 1u << 2,
    FontStrikeOut = 1u << 3,
};

struct FontRecord {
    std::string name;
    int size = 0;  // points
    unsigned style = 0;
};

// Loads a font by face name and point size; returns its number (the given one, or a new
// one for AnyNumber), or -1 when no display is available.
int LoadFont(int number, const std::string& name, int size, unsigned style = 0);
void FreeFont(int font);
bool IsFont(int font);
FontRecord DescribeFont(int font);
// The system's default interface font (the same number on every call).
int DefaultGuiFont();

// Text extents in a font (the default interface font when `font` is no font). Without a
// display a fixed measure stands in: 7 pixels per code point, 13 pixels high.
int MeasureTextWidth(int font, const std::string& text);
int MeasureTextHeight(int font, const std::string& text);

}  // namespace tk
