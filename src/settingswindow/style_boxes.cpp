/*
 * Translates between a colour row's bold, italic and underline check boxes and the style bit mask
 * kept for that row. Reading ORs in one bit for each box whose state is 1. Showing sets each box
 * to 1 or 0 from its bit.
 */
#include "settingswindow/style_boxes.h"

#include "logic/colors.h"
#include "settingswindow/settings_state.h"
#include "toolkit/widgets.h"

namespace settingswindow {
namespace {

using core::kStyleBold;
using core::kStyleItalic;
using core::kStyleUnderline;

}  // namespace

// A box the row does not have adds no bit, so a row without boxes yields 0.
int StyleFlagsFromBoxes(int row) {
    const ColorRowWidgets& e = ColorRow(row);
    int style = 0;
    if (e.boldBox && tk::GetWidgetState(e.boldBox) == 1) style |= kStyleBold;
    if (e.italicBox && tk::GetWidgetState(e.italicBox) == 1) style |= kStyleItalic;
    if (e.underlineBox && tk::GetWidgetState(e.underlineBox) == 1) style |= kStyleUnderline;
    return style;
}

void ShowStyleFlags(int row, int style, bool skipUnderline) {
    const ColorRowWidgets& e = ColorRow(row);
    if (e.boldBox) tk::SetWidgetState(e.boldBox, (style & kStyleBold) ? 1 : 0);
    if (e.italicBox) tk::SetWidgetState(e.italicBox, (style & kStyleItalic) ? 1 : 0);
    // With skipUnderline the underline box keeps its current state, while bold and italic still
    // follow the bits.
    if (e.underlineBox && !skipUnderline)
        tk::SetWidgetState(e.underlineBox, (style & kStyleUnderline) ? 1 : 0);
}

}  // namespace settingswindow
