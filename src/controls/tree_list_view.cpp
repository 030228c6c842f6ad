// Tree list layout (row height, visible rows, widths, scroll bars), drawing of the rows
// that need it, and input: hover, presses, toggling, the wheel and keys.
//
// A layout looks only at the rows the operations since the last one noted (placed,
// measured): an outline of hundreds of thousands of rows is written a part at a time,
// each part laid out, and a layout over every row would make the whole fill cost the
// square of its rows. The widest shown row is kept with the number of shown rows as wide,
// so a change finds the new widest among its own rows unless it took the last of them.
#include <algorithm>
#include <climits>
#include <functional>
#include <utility>
#include <vector>

#include "controls/control_support.h"
#include "controls/tree_list.h"
#include "toolkit/canvas.h"
#include "toolkit/images.h"
#include "toolkit/shortcuts.h"
#include "toolkit/widgets.h"

namespace controls {
namespace {

constexpr int kDefaultMinRowHeight = 5;
constexpr int kDefaultIndent = 20;
constexpr int kMinContentWidth = 5;
const char kRowHeightSample[] = "ABC123";

int ImageWidthOr0(int image) {
    return image >= 0 ? tk::ImageWidth(image) : 0;
}

// The rows of a long list share a few images: a pass over the rows looks each one up
// once, not once per row (a list with very many images looks the rest up each time).
struct ImageSize {
    int image = -1;
    int width = 0, height = 0;
};
constexpr std::size_t kImagesRemembered = 32;
using ImageSizes = std::vector<ImageSize>;

ImageSize LookUpImage(ImageSizes& known, int image) {
    for (const ImageSize& size : known)
        if (size.image == image) return size;
    const ImageSize size{image, ImageWidthOr0(image), image >= 0 ? tk::ImageHeight(image) : 0};
    if (known.size() < kImagesRemembered) known.push_back(size);
    return size;
}

bool MarksShown(const TreeListGadget& list) {
    return (list.flags & TreeListMarksShown) != 0;
}

int RowIndent(const TreeListGadget& list, const TreeListRow& r) {
    return list.indentStep * (list.markColumns + r.level);
}

// The row's width from the list's left edge: its indent and its full width.
int RowExtent(const TreeListGadget& list, const TreeListRow& r) {
    return r.fullWidth + RowIndent(list, r);
}

bool Spans(const TreeListGadget& list, const TreeListRow& r) {
    return r.text.empty() || (list.flags & TreeListFullWidthRows);
}

int CountRows(const TreeListGadget& list) {
    return static_cast<int>(list.rows.size());
}

int RowOfVisibleIndex(const TreeListGadget& list, int visible) {
    if (visible >= 0 && visible < static_cast<int>(list.shownRows.size())) {
        const int row = list.shownRows[static_cast<std::size_t>(visible)];
        if (row < CountRows(list) && list.rows[static_cast<std::size_t>(row)].visibleIndex == visible)
            return row;
    }
    // Rows changed while the list was locked and not laid out since.
    for (std::size_t i = 0; i < list.rows.size(); ++i)
        if (list.rows[i].visibleIndex == visible) return static_cast<int>(i);
    return -1;
}

// Calls `visit` with each row shown on the page, top down.
template <typename Visit>
void VisitPageRows(const TreeListGadget& list, Visit visit) {
    const int end = std::min(list.visibleRows, list.firstRow + list.rowsPerPage + 1);
    for (int visible = std::max(0, list.firstRow); visible < end; ++visible) {
        const int row = RowOfVisibleIndex(list, visible);
        if (row >= 0) visit(static_cast<std::size_t>(row));
    }
}

void MarkRow(TreeListGadget& list, int row) {
    if (row >= 0 && row < static_cast<int>(list.rows.size()))
        list.rows[static_cast<std::size_t>(row)].flags |= TreeRowRedraw;
}

void Post(TreeListGadget& list, int subtype, std::int64_t payload) {
    PostControlEvent(list.eventWindow, list.id, subtype, payload);
}

void SetTooltip(TreeListGadget& list, const std::string& text) {
    if (text == list.tooltipShown) return;
    list.tooltipShown = text;
    if (!list.detached) tk::SetWidgetTooltip(list.canvas, text);
}

int TextRowWidth(const TreeListGadget& list, const TreeListRow& r, ImageSizes& images) {
    return r.textWidth + 2 * list.padding + LookUpImage(images, r.image).width;
}

// The row's text as laid out, no longer a bound.
void MeasureRowText(const TreeListGadget& list, TreeListRow& r) {
    r.textWidth = MeasureWidth(list.font, r.text) + 1;
    r.flags &= ~static_cast<std::uint32_t>(TreeRowWidthBound);
}

// Widens a range of rows [from, to) to hold [first, end).
void WidenRange(int& from, int& to, int first, int end) {
    from = std::min(from, first);
    to = std::max(to, end);
}

// The range follows the rows it named when `removed` rows at `at` gave way to `added`.
void MoveRange(int& from, int& to, int at, int removed, int added) {
    if (from == kNoTreeRow) return;
    const int gone = at + removed;
    from = from < at ? from : from >= gone ? from - removed + added : at;
    to = to <= at ? to : to >= gone ? to - removed + added : at + added;
}

// The row counts among the shown rows as wide as the widest, or is the new widest.
void CountWidest(TreeListGadget& list, TreeListRow& r) {
    if (r.flags & TreeRowCountedWidest) return;
    const int extent = RowExtent(list, r);
    if (extent > list.widestExtent) {
        list.widestExtent = extent;
        list.widestRows = 0;
        list.flags &= ~static_cast<std::uint32_t>(TreeListWidestLost);
    }
    if (extent == list.widestExtent) {
        ++list.widestRows;
        r.flags |= TreeRowCountedWidest;
    }
}

// Laying out a text costs much more than adding up its advances: a list with this many
// rows to measure takes the font's advances first and measures only the rows that may
// be the widest (and those shown shaded or under the mouse, when they are). Rows of a
// full-width list are as wide as the list and are measured as they come.
constexpr int kRowsWorthAdvances = 200;

bool UseAdvances(TreeListGadget& list, int from, int to) {
    if (list.flags & TreeListFullWidthRows) return false;
    if (list.advances.font != list.font) {
        int stale = 0;
        for (int i = from; i < to && stale < kRowsWorthAdvances; ++i)
            if (list.rows[static_cast<std::size_t>(i)].flags & TreeRowWidthStale) ++stale;
        if (stale < kRowsWorthAdvances) return false;
        PrepareAsciiAdvances(list.advances, list.font);
    }
    return true;
}

// Only rows whose text changed are measured again: a refill that keeps most rows (a
// reparse after a keystroke) measures only the rows it changed.
void MeasureWidths(TreeListGadget& list, int from, int to) {
    const bool bounds = UseAdvances(list, from, to);
    ImageSizes images;
    for (int i = from; i < to; ++i) {
        auto& r = list.rows[static_cast<std::size_t>(i)];
        if (r.flags & TreeRowWidthStale) {
            // An empty row's width is the list's own, or nothing to measure.
            const int bound = bounds && !r.text.empty() ? BoundTextWidth(list.advances, r.text) : -1;
            if (bound >= 0) {
                r.textWidth = bound + 1;
                r.flags |= TreeRowWidthBound;
            } else {
                MeasureRowText(list, r);
            }
            r.flags &= ~static_cast<std::uint32_t>(TreeRowWidthStale);
        }
        r.fullWidth = TextRowWidth(list, r, images);
    }
}

// One layout measures at most this many rows that may be the widest (a few ms): when
// most rows of a long list were written again (a class opened above them all and closed
// again), thousands of bounds may beat the widest row, and the rest are measured by the
// layouts that follow.
constexpr int kRowsSettledPerLayout = 256;

bool IsCandidate(const TreeListRow& r) {
    return r.visibleIndex >= 0 && (r.flags & TreeRowWidthBound);
}

void AddCandidate(TreeListGadget& list, int row) {
    const auto& r = list.rows[static_cast<std::size_t>(row)];
    list.widestCandidates.emplace_back(RowExtent(list, r), row);
    std::push_heap(list.widestCandidates.begin(), list.widestCandidates.end());
}

// The rows measured since the last layout join the widest, or wait as candidates.
void CountWidestOfRange(TreeListGadget& list, int from, int to) {
    for (int i = from; i < to; ++i) {
        auto& r = list.rows[static_cast<std::size_t>(i)];
        if (r.visibleIndex >= 0 && !(r.flags & TreeRowWidthBound)) CountWidest(list, r);
    }
    for (int i = from; i < to; ++i) {
        const auto& r = list.rows[static_cast<std::size_t>(i)];
        if (IsCandidate(r) && RowExtent(list, r) > list.widestExtent) AddCandidate(list, i);
    }
}

// The widest among every shown row, counted afresh.
void CountWidestOfAll(TreeListGadget& list) {
    list.widestExtent = kMinContentWidth;
    list.widestRows = 0;
    list.widestCandidates.clear();
    list.flags &= ~static_cast<std::uint32_t>(TreeListWidestLost);
    for (auto& r : list.rows) r.flags &= ~static_cast<std::uint32_t>(TreeRowCountedWidest);
    CountWidestOfRange(list, 0, CountRows(list));
    list.rowsLaidOut += CountRows(list);
}

// The widest shown row from its indent to its end. A row with only a bound is measured
// when its bound beats the widest row known exactly, widest bound first, so the result
// is what measuring every row would give; with more such rows than one layout measures,
// the widest bound left stands for them (TreeListWidthsUnsettled).
int WidestRowExtent(TreeListGadget& list, int from, int to) {
    if (list.flags & TreeListWidestLost)
        CountWidestOfAll(list);
    else
        CountWidestOfRange(list, from, to);
    auto& heap = list.widestCandidates;
    list.flags &= ~static_cast<std::uint32_t>(TreeListWidthsUnsettled);
    int settled = 0;
    while (!heap.empty()) {
        const auto [extent, row] = heap.front();
        // An entry whose row changed since, or went, stands for nothing.
        const bool stands = row < CountRows(list) && IsCandidate(list.rows[static_cast<std::size_t>(row)]) &&
                            RowExtent(list, list.rows[static_cast<std::size_t>(row)]) == extent;
        if (stands && extent <= list.widestExtent) {
            heap.clear();  // no bound left passes the widest
            break;
        }
        if (stands && settled++ == kRowsSettledPerLayout) {
            list.flags |= TreeListWidthsUnsettled;
            return extent;
        }
        std::pop_heap(heap.begin(), heap.end());
        heap.pop_back();
        if (stands) SettleTreeRowWidth(list, list.rows[static_cast<std::size_t>(row)]);
    }
    if (heap.capacity() > 0 && heap.empty()) std::vector<std::pair<int, int>>().swap(heap);
    return list.widestExtent;
}

// Which rows have children, for rows from..to.
void MarkParentsIn(TreeListGadget& list, int from, int to) {
    const int n = CountRows(list);
    for (int i = std::max(0, from); i < std::min(to, n); ++i) {
        auto& r = list.rows[static_cast<std::size_t>(i)];
        const bool children = i + 1 < n && list.rows[static_cast<std::size_t>(i) + 1].level == r.level + 1;
        if (children == ((r.flags & TreeRowHasChildren) != 0)) continue;
        r.flags ^= TreeRowHasChildren;
        r.flags |= TreeRowRedraw;  // its expand mark comes or goes
    }
}

// Visible rows: a collapsed parent hides the deeper rows that follow it. Only the rows
// from the first one noted are placed again, starting at the shown row before them (it
// stands where it stood), and once past the noted rows, a row that comes to the place
// it had shows that every row after it stands too. A row that comes to another place is
// drawn there; the others stand.
void PlaceRows(TreeListGadget& list) {
    if (list.placesFrom == kNoTreeRow) return;
    const int n = CountRows(list);
    const int from = std::min(list.placesFrom, n);
    const int to = std::min(std::max(list.placesTo, from), n);
    MarkParentsIn(list, from - 1, to);
    list.flags &= ~static_cast<std::uint32_t>(TreeListParentsStale);
    int i = from - 1;
    while (i >= 0 && list.rows[static_cast<std::size_t>(i)].visibleIndex < 0) --i;
    int visible = 0;
    if (i < 0)
        i = 0;
    else
        visible = list.rows[static_cast<std::size_t>(i)].visibleIndex;
    const bool shifted = (list.flags & TreeListRowsShifted) != 0;
    int hideDeeperThan = INT_MAX;
    bool restStands = false;
    for (; i < n; ++i) {
        ++list.rowsLaidOut;
        auto& r = list.rows[static_cast<std::size_t>(i)];
        if (r.level > hideDeeperThan) {
            if (r.visibleIndex >= 0) {
                NoteTreeRowLeaving(list, r);
                r.visibleIndex = -1;
            }
            continue;
        }
        hideDeeperThan = INT_MAX;
        if (!shifted && i >= to && r.visibleIndex == visible) {
            restStands = true;
            break;
        }
        if (r.visibleIndex != visible) {
            if (r.visibleIndex < 0) NoteTreeRowsToMeasure(list, i, i + 1);  // shown again
            r.visibleIndex = visible;
            r.flags |= TreeRowRedraw;
        }
        if (visible < static_cast<int>(list.shownRows.size()))
            list.shownRows[static_cast<std::size_t>(visible)] = i;
        else
            list.shownRows.push_back(i);
        ++visible;
        if ((r.flags & TreeRowCollapsed) && (r.flags & TreeRowHasChildren)) hideDeeperThan = r.level;
    }
    if (!restStands) {
        list.visibleRows = visible;
        list.shownRows.resize(static_cast<std::size_t>(visible));
    }
    list.placesFrom = kNoTreeRow;
    list.placesTo = 0;
    list.flags &= ~static_cast<std::uint32_t>(TreeListRowsShifted);
}

// The tallest image of the rows and marks, looked for among all rows only when it may
// have shrunk and it sets the row height (the rows' images are mostly no taller than the
// text).
void FindTallestImage(TreeListGadget& list) {
    list.flags &= ~static_cast<std::uint32_t>(TreeListImagesChanged);
    int tallest = 0;
    for (int image : {list.expandedImage, list.collapsedImage})
        if (tk::IsImage(image)) tallest = std::max(tallest, tk::ImageHeight(image) + 2);
    if (list.tallestImage > std::max(list.minRowHeight, list.textHeight + 2)) {
        ImageSizes images;
        for (const auto& r : list.rows)
            if (r.image >= 0) tallest = std::max(tallest, LookUpImage(images, r.image).height + 2);
        list.rowsLaidOut += CountRows(list);
    } else {
        tallest = std::max(tallest, list.tallestImage);
    }
    if (tallest != list.tallestImage) list.flags |= TreeListRedrawAll;
    list.tallestImage = tallest;
}

void PlaceWidget(int widget, int x, int y, int width, int height) {
    if (widget < 0) return;
    if (tk::WidgetX(widget) != x || tk::WidgetY(widget) != y || tk::WidgetWidth(widget) != width ||
        tk::WidgetHeight(widget) != height)
        tk::ResizeWidget(widget, x, y, std::max(1, width), std::max(1, height));
}

void ShowBar(TreeListGadget& list, int bar, bool show, int x, int y, int width, int height, int maximum,
             int value, int page) {
    if (list.detached || bar < 0) return;
    // A bar squeezed below the length it can be drawn in (a list not laid out yet) hides.
    const bool vertical = bar == list.vbar;
    const int length = vertical ? height : width;
    if (show && length < tk::ScrollBarMinimumLength(bar)) show = false;
    if (!show) {
        tk::HideWidget(bar, true);
        return;
    }
    PlaceWidget(bar, x, y, width, height);
    // A bar given the same range and value again would still be drawn again.
    int& shownMaximum = vertical ? list.vbarMaximum : list.hbarMaximum;
    int& shownPage = vertical ? list.vbarPage : list.hbarPage;
    if (shownMaximum != maximum || shownPage != page) {
        tk::SetScrollBarRange(bar, maximum, page);
        shownMaximum = maximum;
        shownPage = page;
    }
    if (tk::GetScrollBarValue(bar) != value) tk::SetScrollBarValue(bar, value);
    tk::HideWidget(bar, (list.flags & TreeListHidden) != 0);
}

// A shown row that was marked, or every shown row when all are redrawn.
bool RowDue(const TreeListGadget& list, const TreeListRow& r, bool all) {
    if (!all && !(r.flags & TreeRowRedraw)) return false;
    if (r.visibleIndex < 0) return false;
    const int slot = r.visibleIndex - list.firstRow;
    return slot >= 0 && slot <= list.rowsPerPage;
}

// Rows went away since the last drawing: the band below the last shown row is stale.
bool BandBelowStale(const TreeListGadget& list) {
    return list.visibleRows < list.paintedRows && list.visibleRows - list.firstRow <= list.rowsPerPage;
}

bool DrawingDue(const TreeListGadget& list) {
    if ((list.flags & TreeListRedrawAll) || BandBelowStale(list)) return true;
    bool due = false;
    VisitPageRows(list, [&](std::size_t row) { due = due || RowDue(list, list.rows[row], false); });
    return due;
}

// Marks of rows off the page stay: a row comes onto the page only by a scroll, which
// draws the whole page, or by moving to another place, which marks it anyway.
void ClearRowMarks(TreeListGadget& list) {
    VisitPageRows(
        list, [&](std::size_t row) { list.rows[row].flags &= ~static_cast<std::uint32_t>(TreeRowRedraw); });
}

}  // namespace

void NoteTreeRowsPlaced(TreeListGadget& list, int from, int to) {
    WidenRange(list.placesFrom, list.placesTo, from, to);
    list.flags |= TreeListParentsStale;
}

void NoteTreeRowsToMeasure(TreeListGadget& list, int from, int to) {
    if (from < to) WidenRange(list.widthsFrom, list.widthsTo, from, to);
}

void NoteTreeRowsReplaced(TreeListGadget& list, int at, int removed, int added) {
    MoveRange(list.placesFrom, list.placesTo, at, removed, added);
    MoveRange(list.widthsFrom, list.widthsTo, at, removed, added);
    if (at + added < CountRows(list)) list.flags |= TreeListRowsShifted;
    NoteTreeRowsPlaced(list, at, at + added);
    NoteTreeRowsToMeasure(list, at, at + added);
}

void NoteTreeRowLeaving(TreeListGadget& list, TreeListRow& row) {
    if (row.flags & TreeRowCountedWidest) {
        row.flags &= ~static_cast<std::uint32_t>(TreeRowCountedWidest);
        if (RowExtent(list, row) == list.widestExtent && --list.widestRows <= 0)
            list.flags |= TreeListWidestLost;
    }
}

void SettleTreeListParents(TreeListGadget& list) {
    if (!(list.flags & TreeListParentsStale) || list.placesFrom == kNoTreeRow) return;
    MarkParentsIn(list, list.placesFrom - 1, std::max(list.placesTo, list.placesFrom));
    list.flags &= ~static_cast<std::uint32_t>(TreeListParentsStale);
}

int TreeRowShownWidth(const TreeListGadget& list, const TreeListRow& row) {
    if (!Spans(list, row)) return row.fullWidth;
    return std::max(list.innerWidth, list.contentWidth) - RowIndent(list, row);
}

void SettleTreeRowWidth(TreeListGadget& list, TreeListRow& r) {
    if (!(r.flags & TreeRowWidthBound)) return;
    MeasureRowText(list, r);
    ImageSizes images;
    r.fullWidth = TextRowWidth(list, r, images);
    if (r.visibleIndex >= 0) CountWidest(list, r);
}

bool SettleTreeListWidths(TreeListId id) {
    TreeListGadget* list = FindTreeList(id);
    if (!list || !(list->flags & TreeListWidthsUnsettled)) return false;
    LayoutTreeList(*list, false);
    return (list->flags & TreeListWidthsUnsettled) != 0;
}

void LayoutTreeList(TreeListGadget& list, bool redraw) {
    if (list.flags & TreeListRedrawLocked) return;
    const bool marks = tk::IsImage(list.expandedImage) || tk::IsImage(list.collapsedImage);
    if (marks)
        list.flags |= TreeListMarksShown;
    else
        list.flags &= ~static_cast<std::uint32_t>(TreeListMarksShown);
    const int oldIndent = list.indentStep * list.markColumns, oldStep = list.indentStep;
    list.markColumns = marks ? 1 : 0;
    if (list.minRowHeight < 1) list.minRowHeight = kDefaultMinRowHeight;
    if (list.font <= 0) list.font = static_cast<int>(GetWidgetDefault(DefaultInterfaceFont));
    if (list.measuredFont != list.font) {
        list.textHeight = MeasureHeight(list.font, kRowHeightSample);
        list.measuredFont = list.font;
        list.flags |= TreeListWidthsChanged | TreeListRedrawAll | TreeListImagesChanged;
        for (auto& r : list.rows) r.flags |= TreeRowWidthStale;
        // A font set again under the same number may be another face or size.
        list.advances = AsciiAdvances{};
    }
    PlaceRows(list);
    if (list.flags & TreeListImagesChanged) FindTallestImage(list);
    const int rowHeight = std::max({list.minRowHeight, list.textHeight + 2, list.tallestImage, 1});
    if (rowHeight != list.rowHeight) list.flags |= TreeListRedrawAll;
    list.rowHeight = rowHeight;
    if (list.indent < 1) list.indent = kDefaultIndent;
    for (int image : {list.expandedImage, list.collapsedImage})
        if (tk::IsImage(image)) list.indent = std::max(list.indent, tk::ImageWidth(image));
    list.indentStep = list.indent;
    // Every row stands elsewhere: the widest is looked for among all of them.
    if (list.indentStep != oldStep || list.indentStep * list.markColumns != oldIndent)
        list.flags |= TreeListWidestLost | TreeListRedrawAll;
    if (list.flags & TreeListWidthsChanged) {
        NoteTreeRowsToMeasure(list, 0, CountRows(list));
        list.flags |= TreeListWidestLost;
    }
    const int from = std::min(list.widthsFrom, CountRows(list));
    const int to = std::min(list.widthsTo, CountRows(list));
    if (from < to) {
        MeasureWidths(list, from, to);
        list.rowsLaidOut += to - from;
    }
    list.contentWidth = WidestRowExtent(list, from, to);
    list.widthsFrom = kNoTreeRow;
    list.widthsTo = 0;

    // Scroll bars: each is decided at most once, as one may make room for the other.
    int iw = list.width, ih = list.height;
    bool vNeeded = false, hNeeded = false;
    for (;;) {
        bool changed = false;
        list.rowsPerPage = std::max(0, (ih - list.insetY) / list.rowHeight);
        if (!vNeeded && list.visibleRows > list.rowsPerPage) {
            vNeeded = true;
            if (!(list.flags & TreeListNoVerticalBar)) iw -= list.vbarWidth;
            changed = true;
        }
        if (!hNeeded && iw - list.insetX < list.contentWidth) {
            hNeeded = true;
            if (!(list.flags & TreeListNoHorizontalBar)) ih -= list.hbarHeight;
            changed = true;
        }
        if (!changed) break;
    }
    const int oldFirst = list.firstRow, oldHorizontal = list.horizontal;
    if (vNeeded) {
        list.maxFirstRow = list.visibleRows - list.rowsPerPage;
        list.firstRow = std::clamp(list.firstRow, 0, list.maxFirstRow);
    } else {
        list.maxFirstRow = 0;
        list.firstRow = 0;
    }
    const bool vShown = vNeeded && !(list.flags & TreeListNoVerticalBar);
    if (vShown)
        list.flags |= TreeListVerticalShown;
    else
        list.flags &= ~static_cast<std::uint32_t>(TreeListVerticalShown);
    ShowBar(list, list.vbar, vShown, list.x + iw, list.y, list.vbarWidth, ih, list.maxFirstRow, list.firstRow,
            list.rowsPerPage);
    if (hNeeded) {
        list.maxHorizontal = list.contentWidth + list.insetX - iw;
        list.horizontal = std::clamp(list.horizontal, 0, list.maxHorizontal);
    } else {
        list.maxHorizontal = 0;
        list.horizontal = 0;
    }
    const bool hShown = hNeeded && !(list.flags & TreeListNoHorizontalBar);
    if (hShown)
        list.flags |= TreeListHorizontalShown;
    else
        list.flags &= ~static_cast<std::uint32_t>(TreeListHorizontalShown);
    ShowBar(list, list.hbar, hShown, list.x, list.y + ih, iw, list.hbarHeight, list.maxHorizontal,
            list.horizontal, std::max(1, iw - list.insetX));
    if (list.firstRow != oldFirst || list.horizontal != oldHorizontal) list.flags |= TreeListRedrawAll;
    if (!list.detached) PlaceWidget(list.canvas, list.x, list.y, iw, ih);
    const int innerWidth = iw - list.insetX, innerHeight = ih - list.insetY;
    if (innerWidth != list.innerWidth || innerHeight != list.innerHeight) list.flags |= TreeListRedrawAll;
    list.innerWidth = innerWidth;
    list.innerHeight = innerHeight;
    // Rows that span the list are as wide as it: only a shaded one shows its width.
    const int span = std::max(list.innerWidth, list.contentWidth);
    if (span != list.spanWidth) {
        for (int row : {list.hoveredRow, list.pressedRow})
            if (row >= 0 && row < CountRows(list) && Spans(list, list.rows[static_cast<std::size_t>(row)]))
                MarkRow(list, row);
        list.spanWidth = span;
    }
    list.flags &= ~static_cast<std::uint32_t>(TreeListWidthsChanged);
    if (redraw || (list.flags & TreeListRedrawAll)) DrawTreeList(list);
}

void DrawTreeListInto(TreeListGadget& list, tk::Painter& p) {
    if (list.flags & TreeListRedrawLocked) return;
    tk::SetPaintFont(p, list.font);
    const bool all = (list.flags & TreeListRedrawAll) != 0;
    const std::uint32_t background = Opaque(list.backColor);
    if (all) tk::FillBox(p, 0, 0, tk::PaintWidth(p), tk::PaintHeight(p), background, tk::PaintReplace);
    if (!all && BandBelowStale(list)) {
        const int y = list.rowHeight * std::max(0, list.visibleRows - list.firstRow);
        tk::FillBox(p, 0, y, tk::PaintWidth(p), tk::PaintHeight(p) - y, background, tk::PaintReplace);
    }
    list.paintedRows = list.visibleRows;
    const bool held = (list.flags & TreeListButtonHeld) != 0;
    VisitPageRows(list, [&](std::size_t i) {
        auto& r = list.rows[i];
        const bool due = RowDue(list, r, all);
        r.flags &= ~static_cast<std::uint32_t>(TreeRowRedraw);
        if (!due) return;
        ++list.rowsDrawn;
        const int y = list.rowHeight * (r.visibleIndex - list.firstRow);
        if (!all) tk::FillBox(p, 0, y, tk::PaintWidth(p), list.rowHeight, background, tk::PaintReplace);
        const int x = RowIndent(list, r) - list.horizontal;
        const int row = static_cast<int>(i);
        if ((r.flags & TreeRowHasChildren) && MarksShown(list)) {
            const int mark = (r.flags & TreeRowCollapsed) ? list.collapsedImage : list.expandedImage;
            if (tk::IsImage(mark)) {
                const int w = tk::ImageWidth(mark), h = tk::ImageHeight(mark);
                tk::DrawImage(p, mark, x - list.indentStep + (list.indentStep - w) / 2,
                              y + (list.rowHeight - h) / 2);
            }
        }
        bool shaded = false;
        std::uint32_t shade = 0;
        if (held) {
            if (row == list.pressedRow && row == list.hoveredRow) {
                shaded = true;
                shade = list.selectionShade;
            } else if (row == list.hoveredRow) {
                shaded = true;
                shade = list.hoverShade;
            }
        } else if (row == list.hoveredRow && list.hoverPart == TreeHoverRow) {
            shaded = true;
            shade = list.hoverShade;
        }
        if (shaded) {
            SettleTreeRowWidth(list, r);
            const int width = TreeRowShownWidth(list, r);
            tk::FillBox(p, x, y, width, list.rowHeight, Opaque(list.highlightColor));
            tk::FillBox(p, x + 1, y + 1, width - 2, list.rowHeight - 2, Opaque(shade));
        }
        const int imageWidth = ImageWidthOr0(r.image);
        const std::uint32_t color = Opaque(r.color == kListTextColor ? list.textColor : r.color);
        tk::DrawText(p, x + imageWidth + list.padding + 1, y + (list.rowHeight - list.textHeight) / 2, r.text,
                     color);
        if (r.image >= 0)
            tk::DrawImage(p, r.image, x + 1, y + (list.rowHeight - tk::ImageHeight(r.image)) / 2);
    });
    list.flags &= ~static_cast<std::uint32_t>(TreeListRedrawAll);
}

void DrawTreeList(TreeListGadget& list) {
    if (list.flags & TreeListRedrawLocked) return;
    // Each drawing shows the whole canvas again: with nothing changed there is none.
    if (!DrawingDue(list)) {
        ClearRowMarks(list);
        return;
    }
    if (list.detached) {
        ++list.paintPasses;
        // Nothing on screen: the rows are counted and the marks consumed as a drawing would.
        const bool all = (list.flags & TreeListRedrawAll) != 0;
        VisitPageRows(list, [&](std::size_t row) {
            if (RowDue(list, list.rows[row], all)) ++list.rowsDrawn;
        });
        ClearRowMarks(list);
        list.paintedRows = list.visibleRows;
        list.flags &= ~static_cast<std::uint32_t>(TreeListRedrawAll);
        return;
    }
    // A list off the screen keeps its marks: it is drawn whole when it comes back.
    tk::Painter* p = tk::BeginCanvasPaint(list.canvas);
    if (!p) return;
    ++list.paintPasses;
    DrawTreeListInto(list, *p);
    tk::EndPaint(p);
}

namespace {

void UpdateHover(TreeListGadget& list, int subtype, const tk::InputSnapshot& in) {
    int x = in.mouseX, y = in.mouseY;
    bool over = subtype != tk::CanvasMouseLeave;
    if (subtype == TreeListHoverRefresh) {
        auto& h = Hooks();
        x = list.mouseX;
        y = list.mouseY;
        // A pointer that is not over the list now (elsewhere, or taken by a menu or a
        // box) lights no row.
        if (h.canvasMouse)
            over = h.canvasMouse(list.canvas, &x, &y);
        else if (!list.detached)
            over = tk::GetCanvasMousePosition(list.canvas, &x, &y);
    }
    list.mouseX = x;
    list.mouseY = y;
    int row = -1, part = TreeHoverNothing;
    if (over && !(list.flags & TreeListHoverDisabled) && y >= 0 && list.rowHeight > 0) {
        const int visible = y / list.rowHeight + list.firstRow;
        if (visible < list.visibleRows) {
            const int candidate = RowOfVisibleIndex(list, visible);
            if (candidate >= 0) {
                auto& r = list.rows[static_cast<std::size_t>(candidate)];
                SettleTreeRowWidth(list, r);
                const int ax = x + list.horizontal;
                const int indent = RowIndent(list, r);
                if (ax < indent - list.markColumns * list.indentStep) {
                } else if (ax < indent) {
                    if ((r.flags & TreeRowHasChildren) && MarksShown(list)) {
                        row = candidate;
                        part = TreeHoverMark;
                    }
                } else if (ax < indent + TreeRowShownWidth(list, r)) {
                    row = candidate;
                    part = TreeHoverRow;
                }
            }
        }
    }
    if (row < 0) {
        if (list.hoveredRow >= 0) {
            MarkRow(list, list.hoveredRow);
            list.hoveredRow = -1;
            list.hoverPart = TreeHoverNothing;
            SetTooltip(list, "");
        }
    } else if (row != list.hoveredRow || part != list.hoverPart) {
        MarkRow(list, list.hoveredRow);
        MarkRow(list, row);
        MarkRow(list, list.pressedRow);
        list.hoveredRow = row;
        list.hoverPart = part;
        SetTooltip(list, part == TreeHoverRow ? MakeTreeRowTooltip(list, row) : std::string());
    }
    DrawTreeList(list);
}

void BringRowIntoView(TreeListGadget& list, int row) {
    if (row < 0 || row >= static_cast<int>(list.rows.size())) return;
    const auto& r = list.rows[static_cast<std::size_t>(row)];
    if (r.visibleIndex >= 0 && (r.visibleIndex - list.firstRow + 1) * list.rowHeight > list.innerHeight)
        ScrollTreeListRows(list, 1);
    const int indent = RowIndent(list, r);
    if (indent < list.horizontal) ScrollTreeListSideways(list, indent - list.horizontal);
}

void PressLeft(TreeListGadget& list) {
    MarkRow(list, list.pressedRow);
    list.pressedRow = -1;
    const int row = list.hoveredRow;
    if (row >= 0 && list.hoverPart == TreeHoverRow) {
        if (!(list.flags & TreeListNoPressedLook)) {
            list.flags |= TreeListButtonHeld;
            list.pressedRow = row;
            MarkRow(list, row);
        }
        Post(list, TreeListLeftPress, row);
        BringRowIntoView(list, row);
    } else if (row >= 0 && list.hoverPart == TreeHoverMark) {
        if (list.flags & TreeListNoToggle)
            Post(list, TreeListLeftPress, -1);
        else
            ToggleTreeListRow(list.id, row, true);
        BringRowIntoView(list, row);
    } else {
        Post(list, TreeListLeftPress, -1);
    }
    DrawTreeList(list);
}

void HandleKey(TreeListGadget& list, int key) {
    switch (key) {
        case tk::KeyPageUp:
            ScrollTreeListRows(list, -list.rowsPerPage);
            break;
        case tk::KeyPageDown:
            ScrollTreeListRows(list, list.rowsPerPage);
            break;
        case tk::KeyUp:
            ScrollTreeListRows(list, -1);
            break;
        case tk::KeyDown:
            ScrollTreeListRows(list, 1);
            break;
        case tk::KeyHome:
            ScrollTreeListSideways(list, -list.horizontal);
            ScrollTreeListRows(list, -list.firstRow);
            break;
        case tk::KeyEnd:
            ScrollTreeListSideways(list, -list.horizontal);
            ScrollTreeListRows(list, list.maxFirstRow - list.firstRow);
            break;
        case tk::KeyLeft:
            ScrollTreeListSideways(list, -kSidewaysStep);
            break;
        case tk::KeyRight:
            ScrollTreeListSideways(list, kSidewaysStep);
            break;
        default:
            break;
    }
}

void PostHoverRefresh(TreeListGadget& list) {
    PostControlEvent(list.eventWindow, list.canvas, TreeListHoverRefresh, kHoverRefreshPayload);
}

}  // namespace

void HandleTreeListInput(TreeListGadget& list, int subtype, std::int64_t payload,
                         const tk::InputSnapshot& in) {
    switch (subtype) {
        case tk::CanvasMouseEnter:
            if ((list.flags & TreeListFocusOnEnter) && !list.detached) tk::SetWidgetFocus(list.canvas);
            UpdateHover(list, subtype, in);
            break;
        case tk::CanvasMouseMove:
        case tk::CanvasMouseLeave:
            UpdateHover(list, subtype, in);
            break;
        case TreeListHoverRefresh:
            if (payload == kHoverRefreshPayload) UpdateHover(list, subtype, in);
            break;
        case tk::CanvasLeftDown:
            PressLeft(list);
            break;
        case tk::CanvasLeftUp:
            list.flags &= ~static_cast<std::uint32_t>(TreeListButtonHeld);
            MarkRow(list, list.pressedRow);
            MarkRow(list, list.hoveredRow);
            list.pressedRow = -1;
            DrawTreeList(list);
            break;
        case tk::CanvasRightUp:
            Post(list, TreeListRightClick, list.hoverPart == TreeHoverRow ? list.hoveredRow : -1);
            break;
        case tk::CanvasLeftDoubleClick:
            if (list.hoverPart != TreeHoverMark) {
                const int row = list.hoverPart == TreeHoverRow ? list.hoveredRow : -1;
                Post(list, TreeListDoubleClick, row);
                if (row >= 0 && !(list.flags & TreeListNoToggle)) ToggleTreeListRow(list.id, row, true);
            }
            break;
        case tk::CanvasWheel:
            ScrollTreeListRows(list, -in.wheel);
            break;
        case tk::CanvasKeyDown:
            HandleKey(list, in.key);
            break;
        default:
            break;
    }
}

bool DispatchTreeListEvent(int canvas, const tk::ToolkitEvent& event, const tk::InputSnapshot& input) {
    if (event.kind != tk::WidgetEvent || event.object != canvas) return false;
    TreeListGadget* list = FindTreeList(TreeListOfCanvas(canvas));
    if (!list) return false;
    if (event.subtype == TreeListHoverRefresh) {
        HandleTreeListInput(*list, event.subtype, event.payload, input);
        return true;  // the list's own request
    }
    if (event.subtype == tk::CanvasShown) {
        list->flags |= TreeListRedrawAll;
        DrawTreeList(*list);
        return true;
    }
    if (event.subtype >= tk::CanvasMouseEnter && event.subtype <= tk::CanvasLostFocus)
        HandleTreeListInput(*list, event.subtype, event.payload, input);
    return false;
}

void ScrollTreeListRows(TreeListGadget& list, int delta) {
    const int first = std::clamp(list.firstRow + delta, 0, list.maxFirstRow);
    if (first != list.firstRow) {
        list.firstRow = first;
        list.flags |= TreeListRedrawAll;
        PostHoverRefresh(list);
        if (!list.detached && list.vbar >= 0) tk::SetScrollBarValue(list.vbar, first);
    }
    if (list.flags & TreeListRedrawAll) DrawTreeList(list);
}

void ScrollTreeListSideways(TreeListGadget& list, int delta) {
    const int horizontal = std::clamp(list.horizontal + delta, 0, list.maxHorizontal);
    if (horizontal != list.horizontal) {
        list.horizontal = horizontal;
        list.flags |= TreeListRedrawAll;
        PostHoverRefresh(list);
        if (!list.detached && list.hbar >= 0) tk::SetScrollBarValue(list.hbar, horizontal);
    }
    if (list.flags & TreeListRedrawAll) DrawTreeList(list);
}

bool DispatchTreeListScroll(int bar, const tk::ToolkitEvent& event) {
    if (event.kind != tk::WidgetEvent || event.object != bar || event.subtype != tk::WidgetChanged)
        return false;
    TreeListGadget* list = FindTreeList(tk::GetWidgetTag(bar));
    if (!list) return false;
    const int value = tk::GetScrollBarValue(bar);
    if (bar == list->vbar && value >= 0 && value <= list->maxFirstRow && value != list->firstRow) {
        list->firstRow = value;
        list->flags |= TreeListRedrawAll;
        DrawTreeList(*list);
    } else if (bar == list->hbar && value >= 0 && value <= list->maxHorizontal && value != list->horizontal) {
        list->horizontal = value;
        list->flags |= TreeListRedrawAll;
        DrawTreeList(*list);
    }
    tk::SetWidgetFocus(list->canvas);
    return false;
}

}  // namespace controls
