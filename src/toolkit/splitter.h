// A splitter shows two existing widgets side by side (or stacked) with a sash between
// them that the user drags. Moving the sash reports WidgetChanged on the splitter.
#pragma once

#include "toolkit/widgets.h"

namespace tk {

inline constexpr int kSplitterSashSize = 6;

// `stacked`: first pane above the second; otherwise first pane on the left.
// `secondKeepsSize`: when the splitter is resized, the second pane keeps its size.
int CreateSplitter(int number, const WidgetParent& parent, const Rect& rect, int first, int second,
                   bool stacked, bool secondKeepsSize);
// Puts other widgets into the panes (the previous ones move back to the window).
void SetSplitterPanes(int splitter, int first, int second);
int GetSplitterPane(int splitter, int pane);  // pane 0 or 1; -1 when none
bool IsSplitterStacked(int splitter);
// The sash position is the size of the first pane, clamped to the panes' minimums.
void SetSplitterPosition(int splitter, int position);
int GetSplitterPosition(int splitter);
// The room the two panes share (the splitter's size less the sash).
int GetSplitterTotal(int splitter);
void SetSplitterMinimums(int splitter, int firstMinimum, int secondMinimum);

}  // namespace tk
