// Additions to the generic widget operations that the main window needs: moving an
// existing widget into another parent, a synchronous size callback, background colours,
// combo box item images and a choice list (plain, checked or tree) for requesters.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "toolkit/widgets.h"

namespace tk {

// Moves an existing widget (with its children) into another parent; false when either
// does not exist. The widget keeps its number and its window.
bool MoveWidgetToParent(int widget, const WidgetParent& parent);

// Runs right after the widget changed its size (also inside modal loops). One callback
// per widget; an empty function removes it.
void SetWidgetResizeCallback(int widget, std::function<void(int widget)> callback);

// Background colour (0x00BBGGRR); -1 returns to the system's colour.
void SetWidgetBackground(int widget, std::int64_t color);

// A read-only combo box whose items may show an image; the generic item operations
// work on it as on CreateComboBox's boxes.
int CreateImageComboBox(int number, const WidgetParent& parent, const Rect& rect);
// The image shown beside an item of such a box (-1: none).
void SetComboItemImage(int widget, int index, int image);

// Text entry restrictions.
enum EntryFlag : unsigned {
    EntryDigitsOnly = 1u << 0,
};
void SetEntryFlags(int widget, unsigned flags);
// Selects the whole text of an entry.
void SelectEntryText(int widget);
// Puts the text in place of an entry's selection (at its caret when nothing is selected).
void ReplaceEntrySelection(int widget, const std::string& text);
// Width the widget would like for its text (labels, check boxes, buttons).
int WidgetBestWidth(int widget);

// A list of rows for choosing: a one-column list, a list box or a tree, with check boxes
// in check mode. A double click reports WidgetLeftDoubleClick with the row as payload.
enum ChoiceListKind : int { ChoiceColumnList = 0, ChoiceListBox = 1, ChoiceTree = 2 };
inline constexpr int ChoiceListWidget = 65;  // widget kind
int CreateChoiceList(int number, const WidgetParent& parent, const Rect& rect, int kind, bool checkMode,
                     bool showLevels);
// Appends a row; its level places it in the tree (ignored by lists). Returns its index.
int AddChoiceRow(int widget, const std::string& text, int image, int level);
int CountChoiceRows(int widget);
void SetChoiceRowChecked(int widget, int row, bool checked);
bool IsChoiceRowChecked(int widget, int row);
void SelectChoiceRow(int widget, int row);
// The selected row, or -1.
int SelectedChoiceRow(int widget);

}  // namespace tk

namespace tk {

// Suspends (true) and resumes (false) the redrawing of a window and its children; the
// calls nest, and the window is redrawn whole when the last one resumes.
void FreezeWindowRedraw(int window, bool freeze);
// Runs `task` once the native event being handled now is over, also inside modal loops.
// A window's new size is reported while the window system is still laying the window
// out; widgets resized then keep their old size on screen, and so do later resizes of
// the widgets inside them. Whatever answers a new window size by moving widgets runs
// through here.
void RunAfterNativeEvent(std::function<void()> task);
// A window's inner area as placed on the screen (outer position plus the frame's
// decoration), for centring one window's content on another's.
int WindowInnerX(int window);
int WindowInnerY(int window);

}  // namespace tk

namespace tk {

// Runs when the system's colours or light/dark appearance change while the window is
// open.
void SetSystemColorsChangedCallback(int window, std::function<void()> callback);

}  // namespace tk

namespace tk {

// A label whose text is centred in its rectangle.
int CreateCenteredLabel(int number, const WidgetParent& parent, const Rect& rect, const std::string& text);
// The height the toolkit's theme wants for a widget (entries and buttons are taller on
// some desktops than the program's layouts assume).
int WidgetBestHeight(int widget);

}  // namespace tk

namespace tk {

// Saves what the screen shows of the window (its outer rectangle) as a PNG file.
bool SaveWindowScreenshot(int window, const std::string& path);
// The whole screen (with menus open over windows) as a PNG file.
bool SaveScreenScreenshot(const std::string& path);

}  // namespace tk

namespace tk {

// Whether the window takes no input (DisableWindow).
bool IsWindowDisabled(int window);

}  // namespace tk

namespace tk {

// Where the widget lies in its window's inner area (the coordinates an overlay window
// is placed in); false when there is no such widget.
bool GetWidgetWindowPosition(int widget, int* x, int* y);

}  // namespace tk

namespace tk {

// A titled frame drawn around widgets created after it in the same parent (it holds
// none itself).
inline constexpr int FrameWidget = 66;  // widget kind
int CreateFrame(int number, const WidgetParent& parent, const Rect& rect, const std::string& text);

}  // namespace tk

namespace tk {

// Runs `callback` each time the window system is about to draw a frame of the window,
// before any of its widgets paints: whatever the callback changes is drawn in that
// same frame instead of one frame later. One callback per window; an empty function
// removes it.
void SetWindowBeforePaintCallback(int window, std::function<void()> callback);

}  // namespace tk
