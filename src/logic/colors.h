// Colour values and their text forms. In memory a colour is 0x00BBGGRR (red in the
// lowest byte); in settings and theme files it is written "#RRGGBB".
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace core {

inline constexpr int kNoColor = -1;
inline constexpr int kColorMask = 0xFFFFFF;

// Style bits of a theme row.
inline constexpr int kStyleBold = 0x100;
inline constexpr int kStyleItalic = 0x200;
inline constexpr int kStyleUnderline = 0x4;
inline constexpr int kStyleStrikeout = 0x8;

// "#RRGGBB", "#RGB", "$BBGGRR", "0xBBGGRR" or "rgb(r,g,b)", blanks anywhere; kNoColor for
// anything malformed (bad digits, wrong length, components above 255).
int ParseColor(std::string_view text);
// "#" and six upper-case hexadecimal digits, red first.
std::string FormatColor(int color);
int SwapRedBlue(int color);
// Per channel a + (b - a) * factor, truncated towards zero.
int BlendColors(int a, int b, double factor);

// The colour dialog's remembered colours, most recent first. A list whose first slot
// is kNoColor was never filled: it starts as a grey ramp (slot k holds grey k * 17).
void EnsureRecentColors(std::span<int> slots);
// A chosen colour enters slot 0 and the others move down one place (the last one
// drops out); a colour already in the list moves up from its place, or with
// `keepPlace` stays where it is.
void RememberRecentColor(std::span<int> slots, int color, bool keepPlace);

// "bold", "italic", "under…", "strike…" anywhere in the text (case and blanks ignored).
int ParseStyleWords(std::string_view text);
// "bold,italic,underline,strikeout" for the set bits; "normal" when none is set.
std::string FormatStyleWords(int bits);

}  // namespace core
