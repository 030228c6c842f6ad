// Tree list records and operations: rows, refilling, attributes, options, identities.
#include <algorithm>
#include <limits>
#include <memory>
#include <string_view>

#include "controls/control_support.h"
#include "controls/tree_list.h"
#include "toolkit/canvas.h"
#include "toolkit/images.h"
#include "toolkit/toolkit.h"
#include "toolkit/widgets.h"
#include "toolkit/windows.h"

namespace controls {
namespace {

// Identities: a tag bit far above every widget number, a generation and a slot.
constexpr TreeListId kTreeListTag = std::int64_t{1} << 44;
// Identity layout: the slot fills the low 20 bits, the generation the next 24 bits and the tag
// sits at bit 44. For example, slot 3 in generation 2 gives kTreeListTag | (2 << 20) | 3, and
// FindSlot splits an id back apart with these same masks.
constexpr int kSlotBits = 20;
constexpr std::int64_t kSlotMask = (std::int64_t{1} << kSlotBits) - 1;
constexpr std::int64_t kGenerationMask = (std::int64_t{1} << 24) - 1;
// This is the lowest value SetTreeListOption accepts for TreeOptionMinRowHeight.
constexpr int kDefaultMinRowHeight = 5;
// The blend weights are out of 255 and are used by ShadeTreeListColors. Hover moves the background
// about 13% toward the highlight colour and selection (51) moves it 20%.
constexpr int kHoverShadeWeight = 34;
constexpr int kSelectionShadeWeight = 51;

// Each slot owns one gadget and keeps the event binding handles so FreeTreeList can unbind them.
// The generation keeps counting across reuse so that ids of freed lists stop matching.
struct TreeListSlot {
    std::unique_ptr<TreeListGadget> list;
    std::int64_t generation = 0;
    int canvasBinding = 0, vbarBinding = 0, hbarBinding = 0;
};

// All tree lists live in one vector of slots. A freed slot keeps its place, and its index is part
// of every id handed out.
struct TreeListState {
    std::vector<TreeListSlot> slots;
};

// The state is a function-local static, so it is built on first use.
TreeListState& State() {
    static TreeListState state;
    return state;
}

// Only the low 24 bits of the generation reach the id, so generations that differ by a multiple of
// 2^24 produce the same id for a slot.
TreeListId MakeId(std::size_t slot, std::int64_t generation) {
    return kTreeListTag | ((generation & kGenerationMask) << kSlotBits) | static_cast<std::int64_t>(slot);
}

// An id is rejected when it has no tag bit, names a slot past the end, names a freed slot, or
// carries a stale generation. For example, after slot 3 is freed and reused at generation 3, an
// old id with generation 2 gives null.
TreeListSlot* FindSlot(TreeListId id) {
    if (!(id & kTreeListTag)) return nullptr;
    const auto slot = static_cast<std::size_t>(id & kSlotMask);
    const std::int64_t generation = (id >> kSlotBits) & kGenerationMask;
    auto& slots = State().slots;
    if (slot >= slots.size() || !slots[slot].list || (slots[slot].generation & kGenerationMask) != generation)
        return nullptr;
    return &slots[slot];
}

// Takes the first free slot, or appends one when none is free. Appending can reallocate the
// vector, so slot pointers held from before this call must be fetched again.
TreeListGadget* NewList(int x, int y, int width, int height, std::uint32_t flags) {
    auto& slots = State().slots;
    std::size_t slot = slots.size();
    for (std::size_t i = 0; i < slots.size(); ++i)
        if (!slots[i].list) {
            slot = i;
            break;
        }
    if (slot == slots.size()) slots.emplace_back();
    TreeListSlot& s = slots[slot];
    // The generation is raised before the id is made, so a reused slot never repeats the id it had
    // before.
    ++s.generation;
    s.list = std::make_unique<TreeListGadget>();
    TreeListGadget& list = *s.list;
    list.id = MakeId(slot, s.generation);
    list.x = x;
    list.y = y;
    list.width = width;
    list.height = height;
    // Only caller flags are kept. The changed and redraw-all flags make the first layout measure
    // images and widths and draw everything.
    list.flags =
        (flags & TreeListCallerFlags) | TreeListImagesChanged | TreeListWidthsChanged | TreeListRedrawAll;
    list.vbarWidth = static_cast<int>(GetWidgetDefault(DefaultScrollBarWidth));
    // The horizontal bar is as tall as the vertical bar is wide.
    list.hbarHeight = list.vbarWidth;
    // Only a bordered list is inset, by the double-edge width on both axes.
    if (flags & TreeListBorder) {
        list.insetX = static_cast<int>(GetWidgetDefault(DefaultDoubleEdge));
        list.insetY = list.insetX;
    }
    list.textColor = static_cast<std::uint32_t>(GetWidgetDefault(DefaultWindowText));
    list.backColor = static_cast<std::uint32_t>(GetWidgetDefault(DefaultWindowBackground));
    list.highlightColor = static_cast<std::uint32_t>(GetWidgetDefault(DefaultHighlight));
    ShadeTreeListColors(list);
    return &list;
}

// Indices outside the rows, such as -1 for "no row", are ignored, so callers can pass hoveredRow
// or pressedRow unchecked.
void MarkRow(TreeListGadget& list, int index) {
    if (index >= 0 && index < static_cast<int>(list.rows.size()))
        list.rows[static_cast<std::size_t>(index)].flags |= TreeRowRedraw;
}

// Rows that move to another place on screen are marked by the layout itself, so a
// change draws the rows it touched, not the whole list.
void Relayout(TreeListGadget& list, bool full) {
    // A full relayout adds the redraw-all flag. Either way, the layout pass runs at once.
    if (full) list.flags |= TreeListRedrawAll;
    LayoutTreeList(list, true);
}

// A taller image than any before raises the row height at the next layout.
void RaiseTallestImage(TreeListGadget& list, int image) {
    // The image height plus 2 is compared with the tallest seen so far. tallestImage only grows
    // here, and shrinking waits for the TreeListImagesChanged remeasure that other paths set.
    const int tall = tk::ImageHeight(image) + 2;
    if (tall <= list.tallestImage) return;
    list.tallestImage = tall;
    // Redraw-all is set only when the new image is taller than the current row height, because
    // only then do all rows move.
    if (tall > list.rowHeight) list.flags |= TreeListRedrawAll;
}

// Rows from..to go: none of them counts among the widest any more, and one of their
// images may have been the tallest.
void NoteRowsGoing(TreeListGadget& list, std::size_t from, std::size_t to) {
    // Must run before the rows are erased, because it reads each row being removed.
    for (std::size_t i = from; i < to; ++i) {
        NoteTreeRowLeaving(list, list.rows[i]);
        if (list.rows[i].image >= 0) list.flags |= TreeListImagesChanged;
    }
}

// Covers an empty list and negative indices such as -1.
bool ValidRow(const TreeListGadget& list, int index) {
    return index >= 0 && index < static_cast<int>(list.rows.size());
}

// -1 stands for the last row. On an empty list it becomes -1, which ValidRow then rejects.
int ResolveRow(const TreeListGadget& list, int index) {
    return index == -1 ? static_cast<int>(list.rows.size()) - 1 : index;
}

// -1 picks the toolkit default of the given kind. Any other value is taken as a colour.
std::uint32_t SystemOrColor(std::int64_t value, int kind) {
    return value == -1 ? static_cast<std::uint32_t>(GetWidgetDefault(kind))
                       : static_cast<std::uint32_t>(value);
}

// Accepts -1 for the default, or a 24-bit colour from 0 to 0xFFFFFF.
bool ValidColor(std::int64_t value) {
    return value == -1 || (value >= 0 && value <= 0xFFFFFF);
}

// Left-over tooltip characters below this are not worth packing away.
constexpr std::size_t kTooltipWasteWorthPacking = 4096;

// Packing happens only when the waste reaches 4096 characters and is at least half the buffer. A
// 10000-character buffer with 5000 wasted is packed, but one with 4000 wasted is not. Live slots
// are copied in slot order and their offsets are rewritten.
void PackTooltips(TreeListGadget& list) {
    if (list.tooltipWaste < kTooltipWasteWorthPacking || list.tooltipWaste * 2 < list.tooltipText.size())
        return;
    std::string packed;
    packed.reserve(list.tooltipText.size() - list.tooltipWaste);
    // A free slot has length 0, so it copies nothing and gets the current end as its offset.
    for (TreeListTooltip& tooltip : list.tooltips) {  // a free slot is empty
        const auto offset = static_cast<std::uint32_t>(packed.size());
        packed.append(list.tooltipText, tooltip.offset, tooltip.length);
        tooltip.offset = offset;
    }
    list.tooltipText = std::move(packed);
    list.tooltipWaste = 0;
}

// row.tooltip holds the slot number plus one, and 0 means the row has no tooltip.
void ReleaseTooltip(TreeListGadget& list, TreeListRow& row) {
    if (row.tooltip == 0) return;
    const std::uint32_t slot = row.tooltip - 1;
    row.tooltip = 0;
    // If every other slot is already free, this was the last live tooltip. Swapping with empty
    // containers also releases their capacity.
    if (list.freeTooltips.size() + 1 == list.tooltips.size()) {
        // The last one: the characters and slots go too.
        std::string().swap(list.tooltipText);
        std::vector<TreeListTooltip>().swap(list.tooltips);
        std::vector<std::uint32_t>().swap(list.freeTooltips);
        list.tooltipWaste = 0;
        return;
    }
    // The released characters stay in the buffer as waste until PackTooltips rebuilds it. The slot
    // goes on the free list for reuse.
    list.tooltipWaste += list.tooltips[slot].length;
    list.tooltips[slot] = TreeListTooltip{};
    list.freeTooltips.push_back(slot);
    PackTooltips(list);
}

// Must run before the rows are erased, since it reads each row's slot number.
void ReleaseTooltips(TreeListGadget& list, std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i) ReleaseTooltip(list, list.rows[i]);
}

// Empty text releases the row's tooltip. Otherwise a slot is taken from the back of the free list,
// or a new one is appended.
void SetRowTooltip(TreeListGadget& list, TreeListRow& row, const std::string& text) {
    if (text.empty()) {
        ReleaseTooltip(list, row);
        return;
    }
    if (row.tooltip == 0) {
        if (list.freeTooltips.empty()) {
            list.tooltips.emplace_back();
            row.tooltip = static_cast<std::uint32_t>(list.tooltips.size());
        } else {
            row.tooltip = list.freeTooltips.back() + 1;
            list.freeTooltips.pop_back();
        }
    }
    TreeListTooltip& tooltip = list.tooltips[row.tooltip - 1];
    // Text that fits the old span is overwritten in place, and the unused tail becomes waste. For
    // example, an old length of 10 and a new length of 4 adds 6 to the waste. Longer text wastes
    // the whole old span and is appended at the end. A new slot has length 0, so it always takes
    // the append path.
    if (text.size() <= tooltip.length) {
        list.tooltipText.replace(tooltip.offset, text.size(), text);
        list.tooltipWaste += tooltip.length - text.size();
    } else {
        list.tooltipWaste += tooltip.length;
        tooltip.offset = static_cast<std::uint32_t>(list.tooltipText.size());
        list.tooltipText += text;
    }
    tooltip.length = static_cast<std::uint32_t>(text.size());
    // Packing may move every tooltip's offset, so views taken from tooltipText before this call no
    // longer hold.
    PackTooltips(list);
}

// The text a row keeps: on one line, as the list draws it. Most texts have nothing to
// flatten and are kept as they come; the others are flattened in `scratch`.
std::string_view RowTextToKeep(const std::string& text, std::string& scratch) {
    // The result may view `scratch`, so the caller has to keep scratch alive until the view is
    // copied into the row.
    if (text.find_first_of("\r\n\t") == std::string::npos) return text;
    scratch = text;
    FlattenRowText(scratch);
    return scratch;
}

// The shown text is stored for detached lists too, and RefreshTreeListTooltip compares against it.
void SetCanvasTooltip(TreeListGadget& list, const std::string& text) {
    list.tooltipShown = text;
    if (!list.detached) tk::SetWidgetTooltip(list.canvas, text);
}

// The row now stands for another item (a refill wrote another text, image or level
// there): the hover and the pressed look, which name rows by index, leave it rather than
// mark the other item.
void DropRowHighlight(TreeListGadget& list, int index) {
    // The hovered row also clears its canvas tooltip, which described the previous item.
    if (index == list.hoveredRow) {
        MarkRow(list, index);
        list.hoveredRow = -1;
        list.hoverPart = TreeHoverNothing;
        SetCanvasTooltip(list, "");
    }
    if (index == list.pressedRow) {
        MarkRow(list, index);
        list.pressedRow = -1;
    }
}

}  // namespace

// A list whose canvas is no longer a widget reads as absent, but its slot stays taken until
// FreeTreeList.
TreeListGadget* FindTreeList(TreeListId id) {
    TreeListSlot* s = FindSlot(id);
    if (!s) return nullptr;
    TreeListGadget* list = s->list.get();
    if (!list->detached && !tk::IsWidget(list->canvas)) return nullptr;
    return list;
}

// The widget tag maps a canvas to a list. The final check makes a scroll bar, which carries the
// same tag, give 0.
TreeListId TreeListOfCanvas(int canvas) {
    const TreeListId id = tk::GetWidgetTag(canvas);
    TreeListGadget* list = FindTreeList(id);
    return list && list->canvas == canvas ? id : 0;
}

// If the canvas fails, 0 is returned before any slot is taken. Failed scroll bars only set the
// no-bar flags, and the list still works.
TreeListId CreateTreeList(const tk::WidgetParent& parent, int x, int y, int width, int height,
                          std::uint32_t flags) {
    unsigned canvasFlags = tk::CanvasKeyboard | ((flags & TreeListBorder) ? tk::CanvasBorder : 0u);
    int canvas = tk::CreateCanvas(tk::AnyNumber, parent, tk::Rect{x, y, width, height}, canvasFlags);
    if (canvas < 0) return 0;
    TreeListGadget* list = NewList(x, y, width, height, flags);
    list->canvas = canvas;
    tk::SetWidgetTag(canvas, list->id);
    list->vbar = tk::CreateScrollBar(
        tk::AnyNumber, parent, tk::Rect{x + width - list->vbarWidth, y, list->vbarWidth, height}, true, 1, 1);
    list->hbar =
        tk::CreateScrollBar(tk::AnyNumber, parent,
                            tk::Rect{x, y + height - list->hbarHeight, width, list->hbarHeight}, false, 1, 1);
    if (list->vbar < 0) list->flags |= TreeListNoVerticalBar;
    if (list->hbar < 0) list->flags |= TreeListNoHorizontalBar;
    // The slot is looked up by id and not kept from before NewList, which may have reallocated the
    // slot vector.
    TreeListSlot* slot = FindSlot(list->id);
    const TreeListId id = list->id;
    // Both bars start hidden, and ShowTreeList reveals a bar only once its shown flag is set. The
    // event handlers capture widget numbers, not the list pointer, and resolve the list per event.
    for (int bar : {list->vbar, list->hbar}) {
        if (bar < 0) continue;
        tk::HideWidget(bar, true);
        tk::SetWidgetTag(bar, id);
        int binding = tk::BindWidgetEvent(
            bar, [bar](const tk::ToolkitEvent& e) { return DispatchTreeListScroll(bar, e); });
        (bar == list->vbar ? slot->vbarBinding : slot->hbarBinding) = binding;
    }
    // The handle is stored so FreeTreeList can unbind it before the canvas is freed.
    slot->canvasBinding = tk::BindWidgetEvent(canvas, [canvas](const tk::ToolkitEvent& e) {
        return DispatchTreeListEvent(canvas, e, tk::EventInput());
    });
    // ResizeTreeList places the widgets. Its own layout redraws only when the size changed, which
    // it has not here, so the full layout after it draws the first frame.
    ResizeTreeList(id, x, y, width, height);
    LayoutTreeList(*list, true);
    return id;
}

// A detached list makes no widgets. Calls elsewhere that reach the toolkit check `detached` and
// skip it.
TreeListId CreateDetachedTreeList(int x, int y, int width, int height, std::uint32_t flags) {
    TreeListGadget* list = NewList(x, y, width, height, flags);
    list->detached = true;
    LayoutTreeList(*list, true);
    return list->id;
}

// Bindings are dropped before the widgets they serve. Clearing the tags keeps TreeListOfCanvas
// from mapping a freed canvas.
void FreeTreeList(TreeListId id) {
    TreeListSlot* s = FindSlot(id);
    if (!s) return;
    TreeListGadget& list = *s->list;
    for (int binding : {s->canvasBinding, s->vbarBinding, s->hbarBinding})
        if (binding) tk::Unbind(binding);
    if (!list.detached) {
        for (int w : {list.canvas, list.vbar, list.hbar}) {
            if (w < 0 || !tk::IsWidget(w)) continue;
            tk::SetWidgetTag(w, 0);
            tk::FreeWidget(w);
        }
    }
    // The slot keeps its generation, so the freed id stays dead when the slot is reused.
    s->list.reset();
    s->canvasBinding = s->vbarBinding = s->hbarBinding = 0;
}

// FreeTreeList never shrinks the vector, so indexing by position holds across the loop.
void ResetTreeListsForTests() {
    auto& slots = State().slots;
    for (std::size_t i = 0; i < slots.size(); ++i)
        if (slots[i].list) FreeTreeList(slots[i].list->id);
}

// kKeepValue leaves a coordinate unchanged. A size counts as resized only when a given value
// differs from the current one.
void ResizeTreeList(TreeListId id, int x, int y, int width, int height) {
    TreeListGadget* list = FindTreeList(id);
    if (!list) return;
    if (x != kKeepValue) list->x = x;
    if (y != kKeepValue) list->y = y;
    const bool resized =
        (width != kKeepValue && width != list->width) || (height != kKeepValue && height != list->height);
    if (width != kKeepValue) list->width = width;
    if (height != kKeepValue) list->height = height;
    if (resized) list->flags |= TreeListRedrawAll;
    // A move alone is placed at once too; only a new size needs a redraw.
    LayoutTreeList(*list, resized);
}

// `hide` true hides the list. A bar is shown only when the list is visible and the layout has set
// that bar's shown flag.
void ShowTreeList(TreeListId id, bool hide) {
    TreeListGadget* list = FindTreeList(id);
    if (!list) return;
    if (hide)
        list->flags |= TreeListHidden;
    else
        list->flags &= ~static_cast<std::uint32_t>(TreeListHidden);
    if (list->detached) return;
    tk::HideWidget(list->canvas, hide);
    if (list->vbar >= 0) tk::HideWidget(list->vbar, hide || !(list->flags & TreeListVerticalShown));
    if (list->hbar >= 0) tk::HideWidget(list->hbar, hide || !(list->flags & TreeListHorizontalShown));
}

// CR and LF are dropped and each tab becomes one space, so "a\r\nb\tc" becomes "ab c".
void FlattenRowText(std::string& text) {
    std::erase_if(text, [](char c) { return c == '\r' || c == '\n'; });
    std::replace(text.begin(), text.end(), '\t', ' ');
}

// Rows are marked before the indices are cleared, so their old hover or press look is redrawn
// away. The refill cursor returns to the start as well.
void ResetTreeListHover(TreeListGadget& list) {
    MarkRow(list, list.pressedRow);
    MarkRow(list, list.hoveredRow);
    list.pressedRow = -1;
    list.hoveredRow = -1;
    list.hoverPart = TreeHoverNothing;
    list.refillCursor = 0;
}

// Each channel moves from the background toward the highlight by weight/255. With a background of
// 255, a highlight of 0 and weight 51, the result is 255 - 255*51/255 = 204.
void ShadeTreeListColors(TreeListGadget& list) {
    auto shade = [&](int weight) {
        std::uint32_t out = 0;
        for (int shift : {0, 8, 16}) {
            const int bg = static_cast<int>((list.backColor >> shift) & 0xFF);
            const int hl = static_cast<int>((list.highlightColor >> shift) & 0xFF);
            out |= static_cast<std::uint32_t>(bg + (hl - bg) * weight / 255) << shift;
        }
        return out;
    };
    list.hoverShade = shade(kHoverShadeWeight);
    list.selectionShade = shade(kSelectionShadeWeight);
}

// -1 appends, and valid positions run from 0 to the row count. The result is the new index, or -1
// for an unknown id or a bad index.
int InsertTreeListRow(TreeListId id, int index, const std::string& text, int image, std::uint32_t flags) {
    TreeListGadget* list = FindTreeList(id);
    if (!list) return -1;
    const int count = static_cast<int>(list->rows.size());
    if (index == -1) index = count;
    if (index < 0 || index > count) return -1;
    TreeListRow row;
    std::string scratch;
    row.text = RowTextToKeep(text, scratch);
    row.flags = (flags & TreeRowCallerFlags) | TreeRowWidthStale;
    // An image number the toolkit does not know is left off the row rather than rejected.
    if (image >= 0 && tk::IsImage(image)) {
        row.image = image;
        RaiseTallestImage(*list, image);
    }
    row.flags |= TreeRowRedraw;
    list->rows.insert(list->rows.begin() + index, std::move(row));
    NoteTreeRowsReplaced(*list, index, 0, 1);
    Relayout(*list, false);
    return index;
}

// An index of -1 removes the last row.
void RemoveTreeListRow(TreeListId id, int index, bool withChildren) {
    TreeListGadget* list = FindTreeList(id);
    if (!list) return;
    index = ResolveRow(*list, index);
    if (!ValidRow(*list, index)) return;
    std::size_t end = static_cast<std::size_t>(index) + 1;
    // Children are the following rows with a deeper level. Levels 0,1,2,1,0 removed at index 0
    // take 4 rows.
    if (withChildren) {
        const int level = list->rows[static_cast<std::size_t>(index)].level;
        while (end < list->rows.size() && list->rows[end].level > level) ++end;
    }
    ReleaseTooltips(*list, static_cast<std::size_t>(index), end);
    NoteRowsGoing(*list, static_cast<std::size_t>(index), end);
    list->rows.erase(list->rows.begin() + index, list->rows.begin() + static_cast<std::ptrdiff_t>(end));
    NoteTreeRowsReplaced(*list, index, static_cast<int>(end) - index, 0);
    // Rows at or after the index moved or went, so the hover and press indices no longer name the
    // same rows.
    if (list->hoveredRow >= index || list->pressedRow >= index) ResetTreeListHover(*list);
    Relayout(*list, false);
}

// -1 marks an unknown id, which tells it apart from an empty list's 0.
int CountTreeListRows(TreeListId id) {
    TreeListGadget* list = FindTreeList(id);
    return list ? static_cast<int>(list->rows.size()) : -1;
}

// Returns 1 if the list exists, else 0. A refill writes rows from the top through PutTreeListRow
// and ends with TrimTreeListRows.
int BeginTreeListRefill(TreeListId id) {
    TreeListGadget* list = FindTreeList(id);
    if (!list) return 0;
    list->refillCursor = 0;
    return 1;
}

// Overwrites the row at the cursor, or appends one past the end. Unchanged text and the same image
// cause no redraw, which keeps refreshing a refill cheap.
void PutTreeListRow(TreeListId id, const std::string& text, int image) {
    TreeListGadget* list = FindTreeList(id);
    if (!list) return;
    const int at = list->refillCursor;
    if (at < static_cast<int>(list->rows.size())) {
        SetTreeListRowText(id, at, TreeRowText, text);
        // SetTreeListRowAttribute rejects a number that is not an image, and the row's old image
        // then stays.
        if (image >= 0) {
            SetTreeListRowAttribute(id, at, TreeRowImage, image);
        } else if (list->rows[static_cast<std::size_t>(at)].image >= 0) {
            auto& r = list->rows[static_cast<std::size_t>(at)];
            NoteTreeRowLeaving(*list, r);
            DropRowHighlight(*list, at);
            r.image = -1;
            r.flags |= TreeRowRedraw;
            list->flags |= TreeListImagesChanged;
            NoteTreeRowsToMeasure(*list, at, at + 1);
            Relayout(*list, false);
        }
    } else {
        InsertTreeListRow(id, -1, text, image, 0);
    }
    list->refillCursor = at + 1;
}

void TrimTreeListRows(TreeListId id) {
    TreeListGadget* list = FindTreeList(id);
    if (list) TrimTreeListRowsTo(id, list->refillCursor);
}

// The count is clamped to the rows present. Ten rows with a count of 7 remove rows 7 to 9, and a
// count at or above the size changes nothing.
void TrimTreeListRowsTo(TreeListId id, int count) {
    TreeListGadget* list = FindTreeList(id);
    if (!list) return;
    const int keep = std::clamp(count, 0, static_cast<int>(list->rows.size()));
    if (keep == static_cast<int>(list->rows.size())) return;  // a refill with as many rows
    // Tooltips and width notes are dropped before the resize destroys the rows they read.
    ReleaseTooltips(*list, static_cast<std::size_t>(keep), list->rows.size());
    const int removed = static_cast<int>(list->rows.size()) - keep;
    NoteRowsGoing(*list, static_cast<std::size_t>(keep), list->rows.size());
    list->rows.resize(static_cast<std::size_t>(keep));
    NoteTreeRowsReplaced(*list, keep, removed, 0);
    // Hover and press indices past the new end are cleared without marking, because those rows no
    // longer exist.
    if (list->hoveredRow >= keep || list->pressedRow >= keep) {
        list->hoveredRow = -1;
        list->hoverPart = TreeHoverNothing;
        list->pressedRow = -1;
    }
    Relayout(*list, false);
}

// An unknown list, a bad row or any other `which` gives an empty string. The tooltip text includes
// one from the tooltip source.
std::string GetTreeListRowText(TreeListId id, int index, int which) {
    TreeListGadget* list = FindTreeList(id);
    if (!list || !ValidRow(*list, index)) return {};
    const auto& r = list->rows[static_cast<std::size_t>(index)];
    if (which == TreeRowText) return r.text;
    if (which == TreeRowTooltip) return MakeTreeRowTooltip(*list, index);
    return {};
}

void SetTreeListRowText(TreeListId id, int index, int which, const std::string& text) {
    TreeListGadget* list = FindTreeList(id);
    if (!list || !ValidRow(*list, index)) return;
    auto& r = list->rows[static_cast<std::size_t>(index)];
    if (which == TreeRowTooltip) {
        SetRowTooltip(*list, r, text);
        // The canvas tooltip changes only while this row is hovered and nothing is pressed.
        if (list->pressedRow < 0 && list->hoveredRow == index)
            SetCanvasTooltip(*list, MakeTreeRowTooltip(*list, index));
    } else if (which == TreeRowText) {
        std::string scratch;
        const std::string_view kept = RowTextToKeep(text, scratch);
        // Text is compared after flattening, so text that differs only by line breaks also redraws
        // nothing.
        if (r.text == kept) return;  // a refill with the same rows redraws nothing
        NoteTreeRowLeaving(*list, r);
        DropRowHighlight(*list, index);
        r.text = kept;
        r.flags |= TreeRowRedraw | TreeRowWidthStale;
        NoteTreeRowsToMeasure(*list, index, index + 1);
        Relayout(*list, false);
    }
}

// 0 is returned for an unknown list or row and for an unknown attribute, so a 0 alone does not
// mark failure.
std::int64_t GetTreeListRowAttribute(TreeListId id, int index, int which) {
    TreeListGadget* list = FindTreeList(id);
    if (!list || !ValidRow(*list, index)) return 0;
    const auto& r = list->rows[static_cast<std::size_t>(index)];
    switch (which) {
        case TreeRowColor:
            return GetTreeRowColor(r);
        case TreeRowImage:
            return r.image;
        case TreeRowLevel:
            return r.level;
        case TreeRowCollapsedState:
            return (r.flags & TreeRowCollapsed) ? 1 : 0;
        case TreeRowUserData:
            return r.userData;
        case TreeRowTooltipFromSource:
            return (r.flags & TreeRowSourcedTooltip) ? 1 : 0;
        default:
            return 0;
    }
}

// Returns 1 when the value was accepted, even if nothing changed, and 0 for an unknown list, row
// or attribute or a value out of range.
int SetTreeListRowAttribute(TreeListId id, int index, int which, std::int64_t value) {
    TreeListGadget* list = FindTreeList(id);
    if (!list || !ValidRow(*list, index)) return 0;
    auto& r = list->rows[static_cast<std::size_t>(index)];
    switch (which) {
        case TreeRowColor:
            if (!ValidColor(value)) return 0;
            // -1 is stored as kListTextColor, which GetTreeRowColor maps back to -1.
            r.color = value == -1 ? kListTextColor : static_cast<std::uint32_t>(value);
            r.flags |= TreeRowRedraw;
            // A colour does not change size or place, so a draw is enough without a relayout.
            DrawTreeList(*list);
            return 1;
        case TreeRowImage:
            if (!tk::IsImage(static_cast<int>(value))) return 0;
            if (r.image == value) return 1;
            NoteTreeRowLeaving(*list, r);
            DropRowHighlight(*list, index);
            if (r.image >= 0) list->flags |= TreeListImagesChanged;  // it may have been the tallest
            r.image = static_cast<int>(value);
            r.flags |= TreeRowRedraw;
            RaiseTallestImage(*list, r.image);
            NoteTreeRowsToMeasure(*list, index, index + 1);
            Relayout(*list, false);
            return 1;
        case TreeRowLevel:
            // Levels run from 0 to kMostTreeRowLevel. A new level moves the row's indent, so it is
            // placed and measured again.
            if (value < 0 || value > kMostTreeRowLevel) return 0;
            if (r.level == value) return 1;
            NoteTreeRowLeaving(*list, r);
            DropRowHighlight(*list, index);
            r.level = static_cast<std::uint16_t>(value);
            r.flags |= TreeRowRedraw;
            NoteTreeRowsPlaced(*list, index, index + 1);
            NoteTreeRowsToMeasure(*list, index, index + 1);
            Relayout(*list, false);
            return 1;
        case TreeRowCollapsedState:
            if (value != 0 && value != 1) return 0;
            // Only a real change toggles the flag, so setting the same state twice does no
            // relayout.
            if (((r.flags & TreeRowCollapsed) ? 1 : 0) != value) {
                r.flags ^= TreeRowCollapsed;
                r.flags |= TreeRowRedraw;
                NoteTreeRowsPlaced(*list, index, index + 1);
                Relayout(*list, false);
            }
            return 1;
        case TreeRowUserData:
            // User data has to fit in 32 bits signed, and anything wider is refused rather than
            // cut.
            if (value < std::numeric_limits<std::int32_t>::min() ||
                value > std::numeric_limits<std::int32_t>::max())
                return 0;
            r.userData = static_cast<std::int32_t>(value);
            return 1;
        case TreeRowTooltipFromSource:
            if (value != 0 && value != 1) return 0;
            // Switching the source on or off can change this row's tooltip, so a hovered row
            // updates its canvas tooltip at once.
            if (((r.flags & TreeRowSourcedTooltip) ? 1 : 0) != value) {
                r.flags ^= TreeRowSourcedTooltip;
                if (list->pressedRow < 0 && list->hoveredRow == index)
                    SetCanvasTooltip(*list, MakeTreeRowTooltip(*list, index));
            }
            return 1;
        default:
            return 0;
    }
}

// Parents are settled first so the has-children flag is current. A row with no children ignores
// the toggle and posts nothing.
void ToggleTreeListRow(TreeListId id, int row, bool post) {
    TreeListGadget* list = FindTreeList(id);
    if (!list || !ValidRow(*list, row)) return;
    SettleTreeListParents(*list);
    auto& r = list->rows[static_cast<std::size_t>(row)];
    if (!(r.flags & TreeRowHasChildren)) return;
    r.flags ^= TreeRowCollapsed;
    r.flags |= TreeRowRedraw;
    NoteTreeRowsPlaced(*list, row, row + 1);
    Relayout(*list, false);
    if (post) PostControlEvent(list->eventWindow, list->id, TreeListToggled, row);
}

// Unknown options and unknown ids both read 0.
std::int64_t GetTreeListOption(TreeListId id, int option) {
    TreeListGadget* list = FindTreeList(id);
    if (!list) return 0;
    switch (option) {
        case TreeOptionTextColor:
            return list->textColor;
        case TreeOptionBackColor:
            return list->backColor;
        case TreeOptionHighlightColor:
            return list->highlightColor;
        case TreeOptionFont:
            return list->font;
        case TreeOptionRedrawLocked:
            return (list->flags & TreeListRedrawLocked) ? 1 : 0;
        case TreeOptionHoverDisabled:
            return (list->flags & TreeListHoverDisabled) ? 1 : 0;
        case TreeOptionCallerValue:
            return list->callerValue;
        case TreeOptionEventWindow:
            return list->eventWindow;
        case TreeOptionExpandedImage:
            return list->expandedImage;
        case TreeOptionCollapsedImage:
            return list->collapsedImage;
        case TreeOptionMinRowHeight:
            return list->minRowHeight;
        case TreeOptionFirstRow:
            return list->firstRow;
        default:
            return 0;
    }
}

int SetTreeListOption(TreeListId id, int option, std::int64_t value) {
    TreeListGadget* list = FindTreeList(id);
    if (!list) return 0;
    switch (option) {
        case TreeOptionTextColor:
            if (!ValidColor(value)) return 0;
            // -1 gives the toolkit's window text colour.
            list->textColor = SystemOrColor(value, DefaultWindowText);
            Relayout(*list, true);
            return 1;
        case TreeOptionBackColor:
        case TreeOptionHighlightColor:
            if (!ValidColor(value)) return 0;
            if (option == TreeOptionBackColor)
                list->backColor = SystemOrColor(value, DefaultWindowBackground);
            else
                list->highlightColor = SystemOrColor(value, DefaultHighlight);
            // Both shades depend on the background and highlight colours, so either change
            // recomputes them.
            ShadeTreeListColors(*list);
            Relayout(*list, true);
            return 1;
        case TreeOptionFont:
            list->font = value == -1 ? static_cast<int>(GetWidgetDefault(DefaultInterfaceFont))
                                     : static_cast<int>(value);
            // Resetting the measured font makes the next layout measure rows with the new font.
            list->measuredFont = kFontNotMeasured;
            Relayout(*list, true);
            return 1;
        case TreeOptionRedrawLocked:
            if (value) {
                list->flags |= TreeListRedrawLocked;
            } else {
                // What changed while locked noted its rows; the rest stands.
                list->flags &= ~static_cast<std::uint32_t>(TreeListRedrawLocked);
                // Unlocking needs no full redraw, because changes made while locked already marked
                // their rows.
                Relayout(*list, false);
            }
            return 1;
        case TreeOptionHoverDisabled:
            if (value) {
                // The hovered row is marked before the index is cleared, so its hover shading is
                // drawn away.
                if (ValidRow(*list, list->hoveredRow))
                    list->rows[static_cast<std::size_t>(list->hoveredRow)].flags |= TreeRowRedraw;
                list->hoveredRow = -1;
                list->hoverPart = TreeHoverNothing;
                SetCanvasTooltip(*list, "");
                list->flags |= TreeListHoverDisabled;
                DrawTreeList(*list);
            } else {
                list->flags &= ~static_cast<std::uint32_t>(TreeListHoverDisabled);
            }
            return 1;
        case TreeOptionCallerValue:
            list->callerValue = value;
            return 1;
        case TreeOptionEventWindow:
            // Detached lists take any non-negative number. Attached lists need an existing window.
            if (value < 0 || (!list->detached && !tk::IsWindow(static_cast<int>(value)))) return 0;
            list->eventWindow = static_cast<int>(value);
            return 1;
        case TreeOptionExpandedImage:
        case TreeOptionCollapsedImage:
            if (!tk::IsImage(static_cast<int>(value))) return 0;
            (option == TreeOptionExpandedImage ? list->expandedImage : list->collapsedImage) =
                static_cast<int>(value);
            list->flags |= TreeListImagesChanged;
            Relayout(*list, true);
            return 1;
        // Values below kDefaultMinRowHeight are refused.
        case TreeOptionMinRowHeight:
            if (value < kDefaultMinRowHeight) return 0;
            list->minRowHeight = static_cast<int>(value);
            list->flags |= TreeListImagesChanged;  // a tall image may set the height now
            Relayout(*list, true);
            return 1;
        case TreeOptionFirstRow: {
            // -1 or a value above maxFirstRow picks maxFirstRow, and other negatives pick 0. With
            // maxFirstRow 40, a value of 100 scrolls to row 40.
            const int first = value == -1 || value > list->maxFirstRow ? list->maxFirstRow
                              : value < 0                              ? 0
                                                                       : static_cast<int>(value);
            const bool moved = first != list->firstRow;
            list->firstRow = first;
            // Every row moves when the first row changes, so a full redraw is needed only if it
            // changed.
            Relayout(*list, moved);
            return 0;
        }
        default:
            return 0;
    }
}

// kListTextColor reads back as -1, the value that set it.
std::int64_t GetTreeRowColor(const TreeListRow& row) {
    return row.color == kListTextColor ? -1 : std::int64_t{row.color};
}

// The view points into tooltipText and holds only until the next tooltip change, which may append
// to the buffer or pack it.
std::string_view FindTreeRowTooltip(const TreeListGadget& list, int row) {
    if (row < 0 || row >= static_cast<int>(list.rows.size())) return {};
    const std::uint32_t slot = list.rows[static_cast<std::size_t>(row)].tooltip;
    if (slot == 0) return {};
    const TreeListTooltip& tooltip = list.tooltips[slot - 1];
    return std::string_view(list.tooltipText).substr(tooltip.offset, tooltip.length);
}

std::string MakeTreeRowTooltip(const TreeListGadget& list, int row) {
    if (!ValidRow(list, row)) return {};
    const std::string_view stored = FindTreeRowTooltip(list, row);
    // A stored tooltip wins. The source is asked only when there is no stored text, a source
    // exists and the row has opted in with TreeRowSourcedTooltip.
    if (!stored.empty() || !list.tooltipSource) return std::string(stored);
    if (!(list.rows[static_cast<std::size_t>(row)].flags & TreeRowSourcedTooltip)) return {};
    return list.tooltipSource(list, row);
}

void SetTreeListTooltipSource(TreeListId id, TreeTooltipSource source) {
    TreeListGadget* list = FindTreeList(id);
    if (!list) return;
    // The hovered row may now get a different tooltip from the new source, so it is refreshed at
    // once.
    list->tooltipSource = std::move(source);
    RefreshTreeListTooltip(id);
}

void RefreshTreeListTooltip(TreeListId id) {
    TreeListGadget* list = FindTreeList(id);
    // Only a hovered row with no press shows a row tooltip. Other hover parts keep theirs.
    if (!list || list->pressedRow >= 0 || list->hoverPart != TreeHoverRow ||
        !ValidRow(*list, list->hoveredRow))
        return;
    std::string text = MakeTreeRowTooltip(*list, list->hoveredRow);
    // The canvas is touched only when the text differs from what is shown.
    if (text != list->tooltipShown) SetCanvasTooltip(*list, text);
}

int GetTreeListHoveredRow(TreeListId id) {
    TreeListGadget* list = FindTreeList(id);
    // -1 means no row is hovered or the id is unknown.
    return list ? list->hoveredRow : -1;
}

int GetTreeListHoverPart(TreeListId id) {
    TreeListGadget* list = FindTreeList(id);
    return list ? list->hoverPart : TreeHoverNothing;
}

void RefreshTreeListHover(TreeListId id) {
    TreeListGadget* list = FindTreeList(id);
    if (!list) return;
    // The list's input handler works out the hover again with an empty input snapshot.
    HandleTreeListInput(*list, TreeListHoverRefresh, kHoverRefreshPayload, tk::InputSnapshot{});
}

}  // namespace controls
