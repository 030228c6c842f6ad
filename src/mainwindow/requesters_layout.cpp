/*
 * Computes the sizes and positions of the program's requesters from fixed pixel constants, with no
 * toolkit calls, so each result depends only on its arguments. The default choice size comes from
 * the message text and the row count. Each Layout function starts from a compact layout and grows
 * rows by how much the theme's natural heights exceed the compact ones. A caller can lay out once
 * with zero heights, create the widgets, measure them and lay out again, as the shortcut dialog
 * does.
 */
#include "mainwindow/requesters_layout.h"

#include <algorithm>
#include <cmath>

namespace mainwindow {
namespace {

constexpr int kChoiceWidthPerChar = 3;
constexpr int kChoiceBaseWidth = 190;
constexpr double kChoiceHeightPerLogRow = 60.0;
constexpr int kChoiceBaseHeight = 100;
constexpr int kButtonWidth = 80;
constexpr int kButtonHeight = 25;
constexpr int kButtonBottom = 35;
constexpr int kTextWidth = 300;
constexpr int kTextHeight = 90;
constexpr int kTextEntryHeight = 20;
constexpr int kShortcutWidth = 360;
constexpr int kShortcutHeight = 120;
constexpr int kShortcutButtonWidth = 100;
constexpr int kShortcutFieldHeight = 22;
constexpr int kWaitWidth = 320;
constexpr int kWaitHeight = 80;

// Counts UTF-8 code points by skipping continuation bytes (10xxxxxx), so a two-byte character
// counts once; any other byte counts as one.
int CodePoints(std::string_view text) {
    int count = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++count;
    return count;
}

}  // namespace

// One more than the newline count, so an empty message is one line and a trailing newline adds an
// empty last line.
int CountMessageLines(std::string_view message) {
    return 1 + static_cast<int>(std::count(message.begin(), message.end(), '\n'));
}

// Average code points per line times 3, plus 190, with integer division: 60 characters on two
// lines give 30 * 3 + 190 = 280.
int DefaultChoiceWidth(std::string_view message) {
    return CodePoints(message) / CountMessageLines(message) * kChoiceWidthPerChar + kChoiceBaseWidth;
}

int DefaultChoiceHeight(int rowCount) {
    if (rowCount < 1) rowCount = 1;
    return static_cast<int>(std::lround(std::log(static_cast<double>(rowCount)) * kChoiceHeightPerLogRow)) +
           kChoiceBaseHeight;
}

ChoiceRequesterLayout LayoutChoiceRequester(int width, int height, int textHeight, int messageLines,
                                            bool okLeft) {
    ChoiceRequesterLayout l;
    const int h = textHeight * messageLines;
    l.label = {0, 5, width, h + 7};
    // Buttons sit 35 above the bottom edge: with height 238 they start at y 203 and end at 228.
    const int y = height - kButtonBottom;
    if (okLeft) {
        l.ok = {5, y, kButtonWidth, kButtonHeight};
        l.cancel = {width - kButtonWidth - 5, y, kButtonWidth, kButtonHeight};
    } else {
        // Centred pair: OK ends 10 left of the centre and Cancel starts 10 right of it; for width
        // 280, OK spans 50..130 and Cancel 150..230.
        l.ok = {width / 2 - 90, y, kButtonWidth, kButtonHeight};
        l.cancel = {width / 2 + 10, y, kButtonWidth, kButtonHeight};
    }
    // The list fills the space between label and buttons: with height 238, a 16-pixel font and one
    // line, it starts at 28, is 165 high and ends at 193, 10 above the buttons.
    l.list = {5, h + 12, width - 10, height - h - 57};
    return l;
}

TextRequesterLayout LayoutTextRequester(int entryHeight, int buttonHeight) {
    TextRequesterLayout l;
    // Growth is clamped at 0, so zero heights give the compact layout; an entry 26 high grows both
    // the entry and the window by 6.
    const int entryGrow = std::max(0, entryHeight - kTextEntryHeight);
    const int buttonGrow = std::max(0, buttonHeight - kButtonHeight);
    l.width = kTextWidth;
    l.height = kTextHeight + entryGrow + buttonGrow;
    l.label = {5, 5, l.width - 10, 20};
    l.entry = {10, 25, l.width - 20, kTextEntryHeight + entryGrow};
    // The window grew by both amounts, so the buttons move down only by the entry's growth while
    // their own height takes the button growth.
    const int y = l.height - kButtonBottom - buttonGrow;
    l.ok = {50, y, kButtonWidth, kButtonHeight + buttonGrow};
    l.cancel = {l.width - 130, y, kButtonWidth, kButtonHeight + buttonGrow};
    return l;
}

WaitRequesterLayout LayoutWaitRequester(int buttonHeight) {
    WaitRequesterLayout l;
    const int buttonGrow = std::max(0, buttonHeight - kButtonHeight);
    l.width = kWaitWidth;
    l.height = kWaitHeight + buttonGrow;
    l.label = {5, 10, l.width - 10, 20};
    // Stop is centred horizontally: (320 - 80) / 2 = 120.
    l.stop = {(l.width - kButtonWidth) / 2, l.height - kButtonBottom - buttonGrow, kButtonWidth,
              kButtonHeight + buttonGrow};
    return l;
}

ShortcutDialogLayout LayoutShortcutDialog(int fieldHeight, int buttonHeight) {
    ShortcutDialogLayout l;
    // With a 28-pixel field and 30-pixel buttons the window is 360 x 131 and the buttons start at
    // y 81 with height 30.
    const int fieldGrow = std::max(0, fieldHeight - kShortcutFieldHeight);
    const int buttonGrow = std::max(0, buttonHeight - kButtonHeight);
    l.width = kShortcutWidth;
    l.height = kShortcutHeight + fieldGrow + buttonGrow;
    const int w = l.width;
    l.label = {5, 15, w - 10, 22};
    // The 160-wide field is centred at x 100; the buttons below start at 20, 130 and 240, each 100
    // wide with 10 between them.
    l.field = {w / 2 - 80, 40, 160, kShortcutFieldHeight + fieldGrow};
    const int y = 75 + fieldGrow;
    const int bh = kButtonHeight + buttonGrow;
    l.ok = {w / 2 - 160, y, kShortcutButtonWidth, bh};
    l.remove = {w / 2 - 50, y, kShortcutButtonWidth, bh};
    l.cancel = {w / 2 + 60, y, kShortcutButtonWidth, bh};
    return l;
}

}  // namespace mainwindow
