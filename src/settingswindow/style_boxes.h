// The bold, italic and underline boxes of a colour row, read and set as style bits; the
// colours page and the font choice both keep them in step.
#pragma once

namespace settingswindow {

// Style bits from a row's boxes; the boxes from style bits (skipUnderline keeps that box).
int StyleFlagsFromBoxes(int row);
void ShowStyleFlags(int row, int style, bool skipUnderline);

}  // namespace settingswindow
