// Sizes and places of the program's own requesters as plain functions, so they are
// checked without a display.
#pragma once

#include <string_view>

namespace mainwindow {

struct RequesterRect {
    int x = 0, y = 0, width = 0, height = 0;
};

// The choice requester's size when none is given (0 or less): width from the message's
// average line length, height from the number of rows.
int DefaultChoiceWidth(std::string_view message);
int DefaultChoiceHeight(int rowCount);
int CountMessageLines(std::string_view message);

struct ChoiceRequesterLayout {
    RequesterRect label, ok, cancel, list;
};
// `textHeight` is the height of one line of the dialog font; `okLeft` puts OK at the
// left edge and Cancel at the right edge.
ChoiceRequesterLayout LayoutChoiceRequester(int width, int height, int textHeight, int messageLines,
                                            bool okLeft);

struct TextRequesterLayout {
    int width = 0, height = 0;
    RequesterRect label, entry, ok, cancel;
};
// The rows grow to the entry's and buttons' natural heights when the desktop's theme
// wants them taller than the compact layout; the window grows with them.
TextRequesterLayout LayoutTextRequester(int entryHeight, int buttonHeight);

struct WaitRequesterLayout {
    int width = 0, height = 0;
    RequesterRect label, stop;
};
// The wait requester: one line of text over a centred Stop button, which grows to the
// theme's button height.
WaitRequesterLayout LayoutWaitRequester(int buttonHeight);

struct ShortcutDialogLayout {
    int width = 0, height = 0;
    RequesterRect label, field, ok, remove, cancel;
};
ShortcutDialogLayout LayoutShortcutDialog(int fieldHeight, int buttonHeight);

}  // namespace mainwindow
