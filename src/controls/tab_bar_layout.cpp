// Tab bar measuring and layout. Everything is computed in bar coordinates (along the
// tabs from the bar's start, across from the far side towards the content) for the plain
// horizontal bar, then turned into canvas coordinates for vertical, mirrored and
// reversed bars. The layout never draws.
#include <algorithm>
#include <cmath>

#include "controls/control_support.h"
#include "controls/tab_bar.h"
#include "toolkit/widgets.h"

namespace controls {
namespace {

// Room a tab needs for its close button beyond the padding: button + spacing - margin.
int CloseRoom(const TabBarDefaults& d) {
    // The margin is subtracted because the text padding on the close side already covers part of
    // the button's room. ExtraLength and LayoutOneTab both use this value, so the measured length
    // and the laid-out text room stay equal.
    return d.closeButtonSize + d.spacing - d.margin;
}
// Added both when a tab is measured and when it is laid out; the check box is followed by one
// spacing before the text.
int CheckRoom(const TabBarDefaults& d) {
    return d.checkBoxSize + d.spacing;
}
// Where the close button starts, counted back from the tab's end.
int CloseInset(const TabBarDefaults& d) {
    // LayoutOneTab places the close box this far before the tab's far end, whatever the text
    // alignment.
    return d.closeButtonSize + d.spacing;
}
// Extra room for the new-tab item without image and text.
constexpr int kEmptyItemLength = 16;
// Pixels from its slot within which a dragged tab eases towards the pointer instead of jumping to
// it (see SetDraggedTabPosition).
constexpr int kDragGlideDistance = 24;
// Appended to every cut text; its width counts in the measured length of the cut candidate.
const char kShortenMark[] = "..";

bool IsVertical(const TabBarGadget& bar) {
    return (bar.attributes & TabBarVertical) != 0;
}
bool FlipAlong(const TabBarGadget& bar) {
    const bool mirrored = (bar.attributes & TabBarMirrored) != 0,
               reversed = (bar.attributes & TabBarReversed) != 0;
    // A horizontal bar flips along only when reversed. A vertical bar flips when mirrored and
    // reversed are equal: with neither set the bar's start is at the canvas bottom, with both set
    // too, and with exactly one set it runs from the top.
    return IsVertical(bar) ? !(mirrored != reversed) : reversed;
}
bool FlipAcross(const TabBarGadget& bar) {
    return (bar.attributes & TabBarMirrored) != 0;
}

// A detached bar has no canvas, so it keeps the size given when it was made.
void SyncSize(TabBarGadget& bar) {
    if (bar.detached) return;
    bar.width = tk::WidgetWidth(bar.canvas);
    bar.height = tk::WidgetHeight(bar.canvas);
}

int TextLength(const TabBarGadget& bar, const std::string& text) {
    int w = MeasureWidth(bar.font, text);
    // Vertical bars scale the measured width by the zoom and round to the nearest pixel.
    if (IsVertical(bar)) w = static_cast<int>(std::lround(w * GetTabBarDefaults().verticalTextZoom));
    return w;
}

// The bar lays out every tab at each change: a lookup in the measured texts per tab and
// layout would make a batch of n new tabs cost n times n lookups.
void MeasureShownText(const TabBarGadget& bar, TabItem& tab) {
    // The cache is keyed on both the font and the shown text, so changing either one, including
    // cutting the text, remeasures.
    if (tab.measuredFont == bar.font && tab.measuredText == tab.shownText) return;
    tab.measuredText = tab.shownText;
    tab.measuredFont = bar.font;
    tab.measuredWidth = MeasureWidth(bar.font, tab.shownText);
    // An empty text is measured on a bar character for its height, so an empty tab still gets one
    // line's height for centering.
    tab.measuredHeight = MeasureHeight(bar.font, tab.shownText.empty() ? "|" : tab.shownText);
}

int ShownTextLength(const TabBarGadget& bar, TabItem& tab) {
    MeasureShownText(bar, tab);
    int w = tab.measuredWidth;
    // The zoom is applied after the cache lookup, so the cache holds the unzoomed width and stays
    // valid if only the orientation changes.
    if (IsVertical(bar)) w = static_cast<int>(std::lround(w * GetTabBarDefaults().verticalTextZoom));
    return w;
}

// Everything a tab needs besides its text: padding on both sides, close button, check box and
// image. The spacing after the image counts only when there is text beside it.
int ExtraLength(const TabItem& tab) {
    const auto& d = GetTabBarDefaults();
    int extra = 2 * d.textPadding;
    if (ShowsCloseButton(tab)) extra += CloseRoom(d);
    if (tab.tabFlags & TabBarCheckBoxes) extra += CheckRoom(d);
    if (tab.image >= 0) {
        extra += d.imageSize;
        if (!tab.shownText.empty()) extra += d.spacing;
    }
    return extra;
}

int RunLength(const std::vector<TabItem>& tabs) {
    // Neighbouring tabs share one border pixel, so the run is the sum of lengths less one per
    // joint. For lengths 50 and 60 this gives 1 + 49 + 59 = 109; an empty list gives 1.
    int sum = 1;
    for (const auto& t : tabs) sum += t.length - 1;
    return sum;
}

}  // namespace

int TabBarLength(const TabBarGadget& bar) {
    return IsVertical(bar) ? bar.height : bar.width;
}
int TabBarCrossSize(const TabBarGadget& bar) {
    return IsVertical(bar) ? bar.width : bar.height;
}

// Uses the same flip rule as ToCanvas, so a mouse position and a laid-out tab compare in the same
// bar coordinates.
int TabBarMouseAlong(const TabBarGadget& bar, int x, int y) {
    const int a = IsVertical(bar) ? y : x;
    return FlipAlong(bar) ? TabBarLength(bar) - a : a;
}

namespace {

int MouseAcross(const TabBarGadget& bar, int x, int y) {
    const int c = IsVertical(bar) ? x : y;
    return FlipAcross(bar) ? TabBarCrossSize(bar) - c : c;
}

// Takes a box at along a and across c with extents len and thick in bar coordinates. A flip
// measures from the opposite edge and subtracts the extent: with L = 300, a = 10 and len = 50 a
// flipped box spans 240 to 290, the mirror of 10 to 60. Vertical bars then swap x with y and width
// with height.
TabRect ToCanvas(const TabBarGadget& bar, int a, int c, int len, int thick) {
    const int L = TabBarLength(bar), H = TabBarCrossSize(bar);
    const int a2 = FlipAlong(bar) ? L - a - len : a;
    const int c2 = FlipAcross(bar) ? H - c - thick : c;
    return IsVertical(bar) ? TabRect{c2, a2, thick, len} : TabRect{a2, c2, len, thick};
}

// For points no extent is subtracted, so a flipped point is just the distance from the other edge.
void PointToCanvas(const TabBarGadget& bar, int a, int c, int* x, int* y) {
    const int a2 = FlipAlong(bar) ? TabBarLength(bar) - a : a;
    const int c2 = FlipAcross(bar) ? TabBarCrossSize(bar) - c : c;
    *x = IsVertical(bar) ? c2 : a2;
    *y = IsVertical(bar) ? a2 : c2;
}

}  // namespace

// Sets tab.length, returns it, and may replace tab.shownText with a cut text. The new-tab item is
// never held to the bar's minimum or maximum length and gets kEmptyItemLength when it shows
// neither image nor text.
int MeasureTab(TabBarGadget& bar, TabItem& tab, bool isNewTabItem) {
    int textWidth = ShownTextLength(bar, tab);
    int extra = ExtraLength(tab);
    if (isNewTabItem) {
        tab.length = textWidth + extra + (tab.image < 0 && tab.shownText.empty() ? kEmptyItemLength : 0);
        return tab.length;
    }
    // A short tab is widened through its padding, not its text, so LayoutOneTab spreads the
    // surplus according to the text alignment.
    if (textWidth + extra < bar.minTabLength) extra = bar.minTabLength - textWidth;
    // The tab being edited shows its whole text.
    if (textWidth + extra <= bar.maxTabLength || tab.id == bar.edited) {
        tab.length = textWidth + extra;
        return tab.length;
    }
    // Cuts from the full text, not the shown text, trying one character less each time. Each
    // candidate is measured with TextLength, outside the per-tab cache. One character plus the
    // mark is accepted even when it is still too long.
    const int chars = CountCharacters(tab.text);
    for (int n = chars - 1; n >= 1; --n) {
        std::string candidate = LeadingCharacters(tab.text, n) + kShortenMark;
        int w = TextLength(bar, candidate);
        if (w + extra <= bar.maxTabLength || n == 1) {
            tab.shownText = candidate;
            tab.length = w + extra;
            return tab.length;
        }
    }
    // A text of one character cannot be cut: it keeps its own length.
    tab.length = textWidth + extra;
    return tab.length;
}

// Along length left for tabs: the bar's length less a margin at each end and the room of whichever
// arrows, new-tab item and new-tab button the attributes hold now. The item needs one pixel less
// because it shares a border with the last tab, and a forward arrow before the item takes an extra
// margin between them.
int GetTabBarSpace(const TabBarGadget& bar, bool withItemRoom) {
    const auto& d = GetTabBarDefaults();
    int space = TabBarLength(bar) - 2 * d.margin;
    const bool item = (bar.attributes & TabBarNewTabItem) != 0;
    if (item && withItemRoom) space -= bar.newTabItem.length - 1;
    if (bar.attributes & TabBarBackArrow) space -= d.arrowButtonLength;
    if (bar.attributes & TabBarForwardArrow) {
        space -= d.arrowButtonLength;
        if (item) space -= d.margin;
    }
    if (bar.attributes & TabBarNewTabButton) space -= d.newTabButtonSize;
    return space;
}

// Restores every tab's full text, then shortens greedily: each step takes off one character from
// the currently longest tab that may still be cut, until the run fits or nothing is left to cut.
// The edited tab is never cut. Returns the run length reached, which can still exceed available.
int ShortenTabTexts(TabBarGadget& bar, int available) {
    struct Work {
        TabItem* tab;
        int chars;
    };
    std::vector<Work> work;
    for (auto& t : bar.tabs) {
        t.shownText = t.text;
        MeasureTab(bar, t, false);
        if (t.id != bar.edited) work.push_back(Work{&t, CountCharacters(t.text)});
    }
    auto longer = [](const Work& a, const Work& b) { return a.tab->length > b.tab->length; };
    // Stable, so tabs of equal length keep their list order in the queue.
    std::stable_sort(work.begin(), work.end(), longer);
    // The total counts every tab, including the edited one that is not in the queue.
    int total = RunLength(bar.tabs);
    while (total > available && !work.empty()) {
        Work w = work.front();
        // A tab of three characters or fewer, or already at the minimum length, leaves the queue
        // for good.
        if (w.chars <= 3 || w.tab->length <= bar.minTabLength) {
            work.erase(work.begin());
            continue;
        }
        const int before = w.tab->length;
        --w.chars;
        w.tab->shownText = LeadingCharacters(w.tab->text, w.chars) + kShortenMark;
        MeasureTab(bar, *w.tab, false);
        // The run length changes by exactly the change of this one tab.
        total += w.tab->length - before;
        work.erase(work.begin());
        // Reinserting after any equal-length entries keeps the queue longest first and lets tabs
        // of equal length take turns being cut.
        auto at = std::upper_bound(work.begin(), work.end(), w, longer);
        work.insert(at, w);
    }
    return total;
}

namespace {

// A thickness of zero means not yet measured; a font or orientation change resets it. A cross size
// below 2 means the bar has no real size yet, so the font's line height plus padding on both sides
// is used instead of the bar's own size.
void MeasureThickness(TabBarGadget& bar) {
    if (bar.rowThickness > 0) return;
    const auto& d = GetTabBarDefaults();
    const int cross = TabBarCrossSize(bar);
    bar.rowThickness = cross < 2 ? MeasureHeight(bar.font, "|") + 2 * d.crossPadding : cross - d.margin;
    // At least one pixel, since TabBarRowAt divides by this thickness.
    if (bar.rowThickness < 1) bar.rowThickness = 1;
}

// Turns a tab's position, length and row, set by the row layouts, into canvas boxes for the tab,
// text, image, check box and close button. prev and next are the list neighbours, used only to
// widen selected tabs.
void LayoutOneTab(TabBarGadget& bar, TabItem& tab, const TabItem* prev, const TabItem* next) {
    const auto& d = GetTabBarDefaults();
    const int T = bar.rowThickness, H = TabBarCrossSize(bar);
    int a = tab.position, len = tab.length;
    // Row 0 lies against the content side, so with H = 30 and T = 28 row 0 starts across at 2.
    // Each row is one pixel thicker than the step between rows, so rows share a border.
    int c = H - T * (tab.row + 1), h = T + 1;
    if (tab.selected) {
        // A selected tab extends a margin further away from the content, so it stands taller than
        // its neighbours.
        c -= d.margin;
        h += d.margin;
    }
    const bool close = ShowsCloseButton(tab);
    const bool check = (tab.tabFlags & TabBarCheckBoxes) != 0;
    const bool image = tab.image >= 0;
    const int textWidth = ShownTextLength(bar, tab);
    const int textHeight = tab.measuredHeight;
    int freeLength = len - 2 * d.textPadding - (close ? CloseRoom(d) : 0) - (check ? CheckRoom(d) : 0) -
                     (image ? d.imageSize + d.spacing : 0);
    // Alignment -1, 0 and 1 put (free - text) * (alignment + 1) / 2 before the text: with 80 free
    // pixels and a 50 pixel text the offsets are 0, 15 and 30.
    int textA = a + d.textPadding + (freeLength - textWidth) * (bar.textAlignment + 1) / 2;
    int textC = c + (h - textHeight) / 2;
    tab.paddingAlong = d.textPadding;
    tab.paddingAcross = (h - textHeight) / 2;
    if (image) {
        // The image stays right after the leading padding and does not move with the alignment.
        tab.imageBox = ToCanvas(bar, a + d.textPadding, c + (h - d.imageSize) / 2, d.imageSize, d.imageSize);
        textA += d.imageSize + d.spacing;
    }
    if (check) {
        // The check box sits right before the text, so it moves with the alignment offset.
        textA += CheckRoom(d);
        tab.checkBox =
            ToCanvas(bar, textA - CheckRoom(d), c + (h - d.checkBoxSize) / 2, d.checkBoxSize, d.checkBoxSize);
    }
    if (close) {
        tab.closeBox = ToCanvas(bar, a + len - CloseInset(d), c + (h - d.closeButtonSize) / 2,
                                d.closeButtonSize, d.closeButtonSize);
    }
    tab.textBox = ToCanvas(bar, textA, textC, textWidth, textHeight);
    // The selected tab widens by half a margin on each side that it does not share with another
    // selected tab. This comes after the inner boxes, so its content does not shift, and two
    // adjacent selected tabs do not grow into each other.
    if (tab.selected) {
        const int grow = d.margin / 2;
        if (!prev || !prev->selected) {
            a -= grow;
            len += grow;
        }
        if (!next || !next->selected) len += grow;
    }
    tab.rect = ToCanvas(bar, a, c, len, h);
}

// Computes the centres of the arrows and the new-tab button in bar coordinates, then maps them to
// the canvas. Across, they are centred between the margin and the far side.
void LayoutButtons(TabBarGadget& bar) {
    const auto& d = GetTabBarDefaults();
    const int L = TabBarLength(bar), H = TabBarCrossSize(bar);
    const int across = (d.margin + H) / 2;
    const int arrowAcross = d.newTabButtonSize;  // the arrows are as high as the new-tab button
    int forward = L - d.arrowButtonLength / 2;
    // The forward arrow moves back past the new-tab item and button, which sit at the bar's end.
    if (bar.attributes & TabBarNewTabItem) forward -= bar.newTabItem.length + d.margin;
    if (bar.attributes & TabBarNewTabButton) forward -= d.newTabButtonSize;
    PointToCanvas(bar, d.arrowButtonLength / 2, across, &bar.backX, &bar.backY);
    PointToCanvas(bar, forward, across, &bar.forwardX, &bar.forwardY);
    PointToCanvas(bar, L - d.newTabButtonSize / 2, across, &bar.newButtonX, &bar.newButtonY);
    // Vertical bars swap the arrows' width and height.
    bar.arrowWidth = IsVertical(bar) ? arrowAcross : d.arrowButtonLength;
    bar.arrowHeight = IsVertical(bar) ? d.arrowButtonLength : arrowAcross;
    bar.newButtonSize = d.newTabButtonSize;
}

// The scroll maximum: the smallest first tab at which the tail of the list fits.
int ComputeScrollMaximum(const TabBarGadget& bar, int available) {
    const auto& d = GetTabBarDefaults();
    if (bar.tabs.empty()) return 0;
    int last = static_cast<int>(bar.tabs.size()) - 1;
    int sum = bar.tabs[static_cast<std::size_t>(last)].length;
    int first = last;
    for (int i = last - 1; i >= 0; --i) {
        const int len = bar.tabs[static_cast<std::size_t>(i)].length;
        if (available - (i > 0 ? d.fadeLength : 0) < sum + len - 1) break;
        sum += len - 1;
        first = i;
    }
    return first;
}

int FadeRoom(const TabBarGadget& bar, int position) {
    // One fade at each end that hides tabs: before when scrolled past the first tab, after when
    // not yet at the maximum, giving zero, one or two fades.
    return ((position > 0 ? 1 : 0) + (position < bar.scrollMaximum ? 1 : 0)) * GetTabBarDefaults().fadeLength;
}

// Clears makeVisible, the one-time request SelectTabItem sets. A selected tab at or before the
// first shown tab becomes the first one; otherwise the bar scrolls forward one tab at a time until
// the selected tab fits in the room left after the fades, or the maximum is reached.
void ScrollSelectedIntoView(TabBarGadget& bar, int available) {
    const int selected = IndexOfTab(bar, bar.selected);
    bar.makeVisible = false;
    if (selected < 0) return;
    if (bar.scrollPosition >= selected) {
        bar.scrollPosition = selected;
        return;
    }
    while (bar.scrollPosition < bar.scrollMaximum) {
        const int room = available - FadeRoom(bar, bar.scrollPosition);
        int sum = 0;
        bool reached = false;
        for (int i = bar.scrollPosition; i < static_cast<int>(bar.tabs.size()); ++i) {
            const int len = bar.tabs[static_cast<std::size_t>(i)].length;
            // The first tab counts whole, later ones one pixel less for the shared border.
            sum += i == bar.scrollPosition ? len : len - 1;
            if (sum > room) break;
            if (i == selected) {
                reached = true;
                break;
            }
        }
        if (reached) break;
        ++bar.scrollPosition;
    }
}

// Sets the cross size to the rows' thickness plus one margin and posts TabEventResized. A detached
// bar only records the size.
void ResizeForRows(TabBarGadget& bar, int rows) {
    if (rows == bar.rowCount) return;
    // Not while the left button is held on the bar: a drag would lose its place.
    if (bar.mouseButtons & tk::InputLeftButton) return;
    const int size = rows * bar.rowThickness + GetTabBarDefaults().margin;
    if (IsVertical(bar))
        bar.width = size;
    else
        bar.height = size;
    if (!bar.detached)
        tk::ResizeWidget(bar.canvas, -1, -1, IsVertical(bar) ? size : -1, IsVertical(bar) ? -1 : size);
    PostControlEvent(bar.window, bar.canvas, TabEventResized, -1);
    // rowCount changes only when the resize happened, so a resize skipped while the button is held
    // is retried by the next layout.
    bar.rowCount = rows;
}

void LayoutSingleRow(TabBarGadget& bar) {
    const auto& d = GetTabBarDefaults();
    const bool item = (bar.attributes & TabBarNewTabItem) != 0;
    int available = GetTabBarSpace(bar, true);
    if (bar.attributes & TabBarShortenTexts) {
        // When shortened texts fit, nothing needs scrolling, so the view goes back to the first
        // tab.
        if (ShortenTabTexts(bar, available) <= available) bar.scrollPosition = 0;
    }
    for (auto& t : bar.tabs) {
        // MeasureTab measures the shown text, so texts shortened just above keep their cut
        // lengths.
        MeasureTab(bar, t, false);
        t.row = 0;
    }
    bar.needed = RunLength(bar.tabs);
    const bool arrows = available < bar.needed;
    if (arrows) {
        bar.attributes |= TabBarBackArrow | TabBarForwardArrow;
        // Measured again because the space now leaves room for the arrows just switched on.
        available = GetTabBarSpace(bar, true);
    }
    // All tabs fit: nothing to scroll.
    bar.scrollMaximum = arrows ? ComputeScrollMaximum(bar, available) : 0;
    if (!arrows) bar.scrollPosition = 0;
    if (bar.makeVisible) ScrollSelectedIntoView(bar, available);
    // Also pulls back a position left stale by removed tabs or set through options.
    bar.scrollPosition = std::clamp(bar.scrollPosition, 0, bar.scrollMaximum);
    // The fade room is taken off only after the final scroll position is known.
    available -= FadeRoom(bar, bar.scrollPosition);
    bar.available = available;

    int start = d.margin;
    // With arrows, tabs start after the back arrow and, when tabs are hidden before, after a fade
    // as well.
    if (arrows) start = d.arrowButtonLength + d.margin + (bar.scrollPosition > 0 ? d.fadeLength : 0);
    const int count = static_cast<int>(bar.tabs.size());
    for (int i = 0; i < count; ++i) {
        auto& t = bar.tabs[static_cast<std::size_t>(i)];
        t.visible = false;
        // Tabs left hidden keep a sentinel position telling on which side of the view they are.
        t.position = i < bar.scrollPosition ? kTabHiddenBefore : kTabHiddenAfter;
    }
    if (arrows && bar.scrollPosition > 0) {
        auto& before = bar.tabs[static_cast<std::size_t>(bar.scrollPosition - 1)];
        // The tab just before the first shown one ends exactly at the start, so its last pixel
        // peeks out under the fade.
        before.position = start - before.length + 1;
        before.visible = true;
    }
    int offset = 0;
    int i = bar.scrollPosition;
    while (i < count) {
        auto& t = bar.tabs[static_cast<std::size_t>(i)];
        t.position = start + offset;
        t.visible = true;
        offset += t.length - 1;
        ++i;
        // The break comes after the tab is placed, so the last shown tab may run past the
        // available room.
        if (offset > available) break;
    }
    // With a forward arrow, one more tab past the end is placed too, so it shows partly under the
    // fade.
    if ((bar.attributes & TabBarForwardArrow) && i < count) {
        auto& t = bar.tabs[static_cast<std::size_t>(i)];
        t.position = start + offset;
        t.visible = true;
    }
    if (item) {
        auto& it = bar.newTabItem;
        it.row = 0;
        it.visible = true;
        // With arrows the item is pinned near the bar's end, before the new-tab button; otherwise
        // it follows the last tab.
        if (bar.attributes & TabBarForwardArrow) {
            it.position = TabBarLength(bar) - 2 - it.length -
                          ((bar.attributes & TabBarNewTabButton) ? d.newTabButtonSize : 0);
        } else {
            it.position = start + offset;
        }
    }
    // Length the row takes from its first margin; SetDraggedTabPosition uses it to keep a dragged
    // tab inside the row.
    bar.rowUsedLength.assign(1, start + offset - d.margin + 1);
    ResizeForRows(bar, 1);
}

// Shares `free` pixels among the tabs [first, last): each takes the integer share of
// what is left, so the row ends exactly where it should.
void Justify(std::vector<TabItem>& tabs, int first, int last, int free) {
    for (int k = first; k < last; ++k) {
        // With 10 pixels over three tabs the shares are 3, 3 and 4. A negative amount shrinks the
        // tabs the same way, since integer division truncates towards zero.
        const int share = free / (last - k);
        tabs[static_cast<std::size_t>(k)].length += share;
        free -= share;
    }
}

// No scrolling here: tabs are broken into rows greedily, every row but the last is justified to
// the full space, and the bar grows to the number of rows.
void LayoutMultiRow(TabBarGadget& bar) {
    const auto& d = GetTabBarDefaults();
    const bool item = (bar.attributes & TabBarNewTabItem) != 0;
    bar.scrollPosition = 0;
    bar.scrollMaximum = 0;
    const int space = GetTabBarSpace(bar, false);
    const int spaceWithItem = GetTabBarSpace(bar, true);
    bar.available = space;
    const int count = static_cast<int>(bar.tabs.size());
    for (auto& t : bar.tabs) MeasureTab(bar, t, false);
    bar.needed = RunLength(bar.tabs);
    // Rows as index ranges.
    std::vector<std::pair<int, int>> rows;
    int rowStart = 0, rowSum = 1;
    for (int i = 0; i < count; ++i) {
        const int len = bar.tabs[static_cast<std::size_t>(i)].length;
        // Only the last tab is checked against the space left after the new-tab item, so the item
        // can follow it on the same row.
        const int limit = i == count - 1 ? spaceWithItem : space;
        // A row always takes at least one tab, even one longer than the whole space.
        if (i > rowStart && rowSum + len - 1 > limit) {
            rows.emplace_back(rowStart, i);
            rowStart = i;
            rowSum = 1;
        }
        rowSum += len - 1;
    }
    if (count > 0) rows.emplace_back(rowStart, count);
    bool itemOwnRow = false;
    // The last row is justified only when it overflows, or when the new-tab item does not fit
    // after it; then the item gets a row of its own and this row is stretched to full length.
    for (std::size_t r = 0; r < rows.size(); ++r) {
        auto [first, last] = rows[r];
        int sum = 1;
        for (int k = first; k < last; ++k) sum += bar.tabs[static_cast<std::size_t>(k)].length - 1;
        const bool lastRow = r + 1 == rows.size();
        int target = space;
        if (lastRow && item) {
            if (sum + bar.newTabItem.length - 1 > space) {
                itemOwnRow = true;
                target = space;
                Justify(bar.tabs, first, last, target - sum);
                sum = target;
            }
        }
        if (!lastRow || sum > target) Justify(bar.tabs, first, last, target - sum);
    }
    bar.rowUsedLength.clear();
    for (std::size_t r = 0; r < rows.size(); ++r) {
        int offset = 0;
        for (int k = rows[r].first; k < rows[r].second; ++k) {
            auto& t = bar.tabs[static_cast<std::size_t>(k)];
            t.row = static_cast<int>(r);
            // Every row starts at the margin; LayoutOneTab stacks the row numbers away from the
            // content.
            t.position = d.margin + offset;
            t.visible = true;
            offset += t.length - 1;
        }
        bar.rowUsedLength.push_back(offset + 1);
    }
    // An empty bar keeps one row.
    int rowCount = std::max<int>(1, static_cast<int>(rows.size()));
    if (item) {
        auto& it = bar.newTabItem;
        it.visible = true;
        if (itemOwnRow) {
            it.row = static_cast<int>(rows.size());
            it.position = d.margin;
            ++rowCount;
        } else {
            it.row = rows.empty() ? 0 : static_cast<int>(rows.size()) - 1;
            // The item follows the last row's tabs, sharing one border pixel; with no tabs it sits
            // at the margin of row 0.
            it.position = d.margin + (bar.rowUsedLength.empty() ? 0 : bar.rowUsedLength.back() - 1);
        }
    }
    ResizeForRows(bar, rowCount);
}

}  // namespace

// Runs right after the row layout, so tab.position is still the tab's own slot. The target puts
// the tab's centre under the pointer.
void SetDraggedTabPosition(TabBarGadget& bar, TabItem& tab) {
    const auto& d = GetTabBarDefaults();
    const int m = TabBarMouseAlong(bar, bar.mouseX, bar.mouseY);
    const int L = tab.length;
    const int p = tab.position;
    const double target = m - L / 2.0;
    const double distance = std::fabs(p - target);
    int position;
    if (distance > kDragGlideDistance) {
        position = m - L / 2;
    } else {
        // Within reach of its place the tab is pulled towards it.
        const double f = (distance / kDragGlideDistance) * (distance / kDragGlideDistance);
        // The slot is blended with the target by the squared share of the glide distance: 12
        // pixels away gives f = 0.25, a quarter of the way to the pointer.
        position = static_cast<int>(std::lround((1 - f) * p + f * target));
    }
    const bool arrows = (bar.attributes & TabBarBackArrow) != 0;
    // At the first scroll position the tab cannot cover the back arrow; without arrows it cannot
    // pass the first margin.
    if (arrows && bar.scrollPosition == 0) position = std::max(position, d.margin + d.arrowButtonLength);
    if (!arrows) position = std::max(position, d.margin);
    const bool moreAhead = (bar.attributes & TabBarForwardArrow) && bar.scrollPosition < bar.scrollMaximum;
    // A negative row is taken as row 0.
    const std::size_t row = static_cast<std::size_t>(std::max(0, tab.row));
    const int used = row < bar.rowUsedLength.size() ? bar.rowUsedLength[row] : 0;
    // Unless more tabs lie ahead to scroll to, the tab cannot be dragged past the end of its row.
    if (!moreAhead && position + L > used + 2) position = used + d.margin - L;
    tab.position = position;
}

void LayoutTabBar(TabBarGadget& bar) {
    SyncSize(bar);
    // The arrow flags are cleared so the single-row layout decides again whether they are needed.
    bar.attributes &= ~static_cast<std::uint32_t>(TabBarBackArrow | TabBarForwardArrow);
    MeasureThickness(bar);
    const bool item = (bar.attributes & TabBarNewTabItem) != 0;
    if (item) {
        // Measured before the row layout, since GetTabBarSpace reads the item's length.
        MeasureTab(bar, bar.newTabItem, true);
        bar.newTabItem.row = 0;
    } else {
        bar.newTabItem.visible = false;
    }
    if (bar.attributes & TabBarMultiRow)
        LayoutMultiRow(bar);
    else
        LayoutSingleRow(bar);

    TabItem* dragged = FindTabById(bar, bar.dragged);
    if (dragged && dragged != &bar.newTabItem) SetDraggedTabPosition(bar, *dragged);

    for (auto& t : bar.tabs) {
        // Disabled wins over dragged, then selected, then hovered.
        if (t.disabled)
            t.drawState = TabDrawDisabled;
        else if (t.id == bar.dragged)
            t.drawState = TabDrawDragged;
        else if (t.selected || t.id == bar.selected)
            t.drawState = TabDrawSelected;
        else if (t.id == bar.hovered)
            t.drawState = TabDrawHovered;
        else
            t.drawState = TabDrawNormal;
    }
    bar.newTabItem.drawState = bar.hovered == bar.newTabItem.id ? TabDrawHovered : TabDrawNormal;
    // Neighbours are passed so a selected tab only widens on sides not shared with another
    // selected tab.
    const int count = static_cast<int>(bar.tabs.size());
    for (int i = 0; i < count; ++i) {
        const TabItem* prev = i > 0 ? &bar.tabs[static_cast<std::size_t>(i - 1)] : nullptr;
        const TabItem* next = i + 1 < count ? &bar.tabs[static_cast<std::size_t>(i + 1)] : nullptr;
        LayoutOneTab(bar, bar.tabs[static_cast<std::size_t>(i)], prev, next);
    }
    if (item) LayoutOneTab(bar, bar.newTabItem, nullptr, nullptr);
    LayoutButtons(bar);
    // Cleared last, so a change after this layout posts a new update event.
    bar.updatePending = false;
}

// Used by the input handler for multi-row bars: the row under a cross coordinate.
int TabBarRowAt(const TabBarGadget& bar, int x, int y) {
    if (bar.rowThickness <= 0) return 0;
    // Rows count from the content side. A point beyond the content edge gives row 0, and nothing
    // limits the result to the number of rows.
    const int fromContent = TabBarCrossSize(bar) - MouseAcross(bar, x, y);
    return std::max(0, fromContent / bar.rowThickness);
}

}  // namespace controls
