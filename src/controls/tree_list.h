// The program's own owner-drawn list with tree indentation: a canvas plus two scroll
// bars. Callers hold a list by its identity (TreeListId), a handle with a generation: it
// never equals a widget number and a stale one names no list. Events the list posts
// carry the identity as their object.
//
// tree_list_model.cpp holds the records and operations, tree_list_view.cpp the layout,
// drawing and input.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "controls/control_support.h"
#include "logic/compact_text.h"
#include "toolkit/events.h"
#include "toolkit/painter.h"
#include "toolkit/widgets.h"

namespace controls {

using TreeListId = std::int64_t;  // 0 = none

enum TreeListEvent : int {
    TreeListLeftPress = 0,
    TreeListRightClick = 1,
    TreeListDoubleClick = 2,
    TreeListToggled = 768,
    TreeListHoverRefresh = 65539,  // the list's own; object = its canvas, payload -2
};
inline constexpr int kHoverRefreshPayload = -2;

// Caller flags (low 16 bits, given at creation) and the list's own bits.
enum TreeListFlag : std::uint32_t {
    TreeListBorder = 0x1,
    TreeListFocusOnEnter = 0x2,
    TreeListNoVerticalBar = 0x4,
    TreeListNoHorizontalBar = 0x8,
    TreeListFullWidthRows = 0x10,
    TreeListNoPressedLook = 0x20,
    TreeListNoToggle = 0x40,
    TreeListCallerFlags = 0xFFFF,
    TreeListRedrawAll = 0x10000,
    TreeListRedrawLocked = 0x20000,
    TreeListHoverDisabled = 0x40000,
    TreeListHidden = 0x80000,
    TreeListVerticalShown = 0x100000,
    TreeListHorizontalShown = 0x200000,
    TreeListImagesChanged = 0x400000,
    TreeListWidthsChanged = 0x800000,
    TreeListButtonHeld = 0x1000000,
    TreeListMarksShown = 0x2000000,
    // Rows were added, removed or moved between levels: which rows around them have
    // children is worked out when the list is laid out again.
    TreeListParentsStale = 0x4000000,
    // The last layout measured only a part of the rows that may be the widest: the content
    // width is an upper bound until SettleTreeListWidths has measured the rest.
    TreeListWidthsUnsettled = 0x8000000,
    // Rows were inserted or removed before others: every row after them is placed again.
    TreeListRowsShifted = 0x10000000,
    // The widest row shown went, shrank or was hidden: the next layout looks for the
    // widest among all rows.
    TreeListWidestLost = 0x20000000,
};

// A row keeps its flags in 16 bits: the caller's in the low byte, the list's own above.
enum TreeRowFlag : std::uint32_t {
    TreeRowCollapsed = 0x1,
    TreeRowCallerFlags = 0xFF,
    TreeRowRedraw = 0x100,
    TreeRowHasChildren = 0x200,
    // The text (or font) changed since the row was last measured.
    TreeRowWidthStale = 0x400,
    // textWidth (and so fullWidth) is only an upper bound from the font's character
    // advances: the row has not been measured, as it cannot be the widest and has not
    // been shown shaded or under the mouse.
    TreeRowWidthBound = 0x800,
    // A row without a stored tooltip whose tooltip the list's tooltip source makes.
    TreeRowSourcedTooltip = 0x1000,
    // The row is counted among the shown rows as wide as the widest (widestRows).
    TreeRowCountedWidest = 0x2000,
};

enum TreeRowWhich : int {
    TreeRowColor = 0x10000,
    TreeRowImage = 0x20000,
    TreeRowLevel = 0x40000,
    TreeRowCollapsedState = 0x80000,
    TreeRowUserData = 0x100000,
    // 1: the row's tooltip, when none is stored, is made by the list's tooltip source.
    TreeRowTooltipFromSource = 0x200000,
    TreeRowTooltip = 0x1000000,
    TreeRowText = 0x2000000,
};

enum TreeListOption : int {
    TreeOptionTextColor = 1,
    TreeOptionBackColor = 2,
    TreeOptionHighlightColor = 4,
    TreeOptionFont = 8,
    TreeOptionRedrawLocked = 16,
    TreeOptionHoverDisabled = 32,
    TreeOptionCallerValue = 64,
    TreeOptionEventWindow = 128,
    TreeOptionExpandedImage = 256,
    TreeOptionCollapsedImage = 512,
    TreeOptionMinRowHeight = 1024,
    TreeOptionFirstRow = 4096,
};

enum TreeHoverPart : int { TreeHoverNothing = -1, TreeHoverRow = 0, TreeHoverMark = -2 };

// The text height has not been measured in any font yet.
inline constexpr int kFontNotMeasured = -0x7FFFFFFF;

// Keeps a value in ResizeTreeList.
inline constexpr int kKeepValue = -65535;

// A row drawn in the list's text colour (its colour attribute is -1).
inline constexpr std::uint32_t kListTextColor = 0xFFFFFFFF;

// No row: an empty range of rows to lay out again.
inline constexpr int kNoTreeRow = std::numeric_limits<int>::max();

struct TreeListGadget;

// A list may hold hundreds of thousands of rows: a row keeps only what most rows have,
// in 48 bytes. Its tooltip, which few rows have, is kept aside and named by its slot.
// Its user data is 32 bits (a line or an index) and its level at most kMostTreeRowLevel;
// the attribute setters refuse values beyond them.
inline constexpr std::int64_t kMostTreeRowLevel = 0xFFFF;
struct TreeListRow {
    core::CompactText text;
    std::int32_t userData = 0;
    std::uint32_t color = kListTextColor;  // 0x00BBGGRR or kListTextColor
    int image = -1;
    std::uint16_t flags = 0;  // TreeRowFlag
    std::uint16_t level = 0;
    int textWidth = 0;  // text width + 1
    // text width + 1 + padding + image: as wide as the row's own look (rows that span
    // the list are drawn as wide as TreeRowShownWidth gives)
    int fullWidth = 0;
    int visibleIndex = -1;
    std::uint32_t tooltip = 0;  // 0 none, else its slot in the list's tooltips + 1
};
static_assert(sizeof(TreeListRow) <= 48, "a list row grew: long lists hold hundreds of thousands");

// Makes the tooltip of a row that asks for one (TreeRowSourcedTooltip) and has none
// stored: a list whose rows show texts its owner holds anyway (a source line) keeps
// none of them and has each made when the mouse comes to its row. "" for none.
using TreeTooltipSource = std::function<std::string(const TreeListGadget& list, int row)>;

// Where a row's tooltip lies in the list's tooltip characters.
struct TreeListTooltip {
    std::uint32_t offset = 0, length = 0;
};

struct TreeListGadget {
    int x = 0, y = 0, width = 0, height = 0;
    int insetX = 0, insetY = 0;
    int vbarWidth = 0, hbarHeight = 0;
    int innerWidth = 0, innerHeight = 0;
    std::uint32_t flags = 0;
    int canvas = -1, vbar = -1, hbar = -1;
    int maxFirstRow = 0, maxHorizontal = 0, firstRow = 0, horizontal = 0;
    int rowsPerPage = 0, visibleRows = 0;
    std::vector<TreeListRow> rows;
    int font = 0;
    int textHeight = 0, tallestImage = 0, minRowHeight = 5, rowHeight = 0;
    int padding = 3, indent = 20, markColumns = 0, indentStep = 20, contentWidth = 0;
    int expandedImage = -1, collapsedImage = -1;
    int hoveredRow = -1, hoverPart = TreeHoverNothing, pressedRow = -1;
    int refillCursor = 0;
    std::uint32_t backColor = 0, textColor = 0, highlightColor = 0, hoverShade = 0, selectionShade = 0;
    int eventWindow = 0;
    std::int64_t callerValue = 0;
    // Ours: the measured font, the last mouse position, a list without widgets.
    int measuredFont = kFontNotMeasured;
    // The font's character advances, taken once a list has many rows to measure.
    AsciiAdvances advances;
    int mouseX = 0, mouseY = 0;
    bool detached = false;
    // The rows' tooltips, each in the slot its row names (a freed slot is used again),
    // their characters one after another in tooltipText: many rows may have one, and a
    // string each would cost more than most of them hold. Characters left behind by a
    // tooltip replaced or released are packed away once they are half of them.
    std::string tooltipText;
    std::vector<TreeListTooltip> tooltips;
    std::vector<std::uint32_t> freeTooltips;
    std::size_t tooltipWaste = 0;
    TreeTooltipSource tooltipSource;
    std::string tooltipShown;
    TreeListId id = 0;
    // Visible rows at the last drawing: fewer now leaves a band below the last row to clear.
    int paintedRows = 0;
    // What the scroll bars were last given, so a layout that changes nothing leaves them be.
    int vbarMaximum = -1, vbarPage = -1, hbarMaximum = -1, hbarPage = -1;
    // What changed since the last layout, which looks at those rows only (a list of
    // hundreds of thousands of rows is filled a part at a time, each part laid out):
    // rows whose place among the shown rows may have changed (placesFrom .. placesTo;
    // with TreeListRowsShifted every row after them too), and rows whose widths are to be
    // looked at again (widthsFrom .. widthsTo). kNoTreeRow: none.
    int placesFrom = kNoTreeRow, placesTo = 0;
    int widthsFrom = kNoTreeRow, widthsTo = 0;
    // The widest measured row shown, from its indent to its end, and how many shown rows
    // have that width (TreeRowCountedWidest): while one is left, no other row can be wider.
    int widestExtent = 0, widestRows = 0;
    // Shown rows known only by a bound that passes the widest: (bound extent, row), the
    // widest bound on top, measured a part per layout (an entry whose row changed since
    // no longer matches it and is passed by).
    std::vector<std::pair<int, int>> widestCandidates;
    // The row of each visible index.
    std::vector<int> shownRows;
    // What rows that span the list were widened to at the last layout.
    int spanWidth = 0;
    // Drawing passes that reached the screen and rows drawn in them (tests and benches:
    // a list that did not change draws nothing), and rows the layouts looked at (a
    // change lays out the rows it touched, not the whole list).
    std::int64_t paintPasses = 0;
    std::int64_t rowsDrawn = 0;
    std::int64_t rowsLaidOut = 0;
};

// The canvas and its scroll bars go into `parent` (a window, a container or a page).
TreeListId CreateTreeList(const tk::WidgetParent& parent, int x, int y, int width, int height,
                          std::uint32_t flags);
// A list without widgets (tests): every operation works, nothing is shown.
TreeListId CreateDetachedTreeList(int x, int y, int width, int height, std::uint32_t flags);
void FreeTreeList(TreeListId list);
TreeListGadget* FindTreeList(TreeListId list);
// The list whose canvas this is (0 when none).
TreeListId TreeListOfCanvas(int canvas);

void ResizeTreeList(TreeListId list, int x, int y, int width, int height);
void ShowTreeList(TreeListId list, bool hide);
int InsertTreeListRow(TreeListId list, int index, const std::string& text, int image, std::uint32_t flags);
void RemoveTreeListRow(TreeListId list, int index, bool withChildren);
int CountTreeListRows(TreeListId list);
int BeginTreeListRefill(TreeListId list);
void PutTreeListRow(TreeListId list, const std::string& text, int image);
void TrimTreeListRows(TreeListId list);
// Removes the rows from `count` on.
void TrimTreeListRowsTo(TreeListId list, int count);
std::string GetTreeListRowText(TreeListId list, int index, int which);
void SetTreeListRowText(TreeListId list, int index, int which, const std::string& text);
std::int64_t GetTreeListRowAttribute(TreeListId list, int index, int which);
// The row's colour as the colour attribute gives it: 0x00BBGGRR or -1.
std::int64_t GetTreeRowColor(const TreeListRow& row);
// The row's stored tooltip ("" when it has none).
std::string_view FindTreeRowTooltip(const TreeListGadget& list, int row);
// The tooltip the row shows: the stored one, else the one its list's source makes for it.
std::string MakeTreeRowTooltip(const TreeListGadget& list, int row);
// The list's tooltip source (an empty one: none).
void SetTreeListTooltipSource(TreeListId list, TreeTooltipSource source);
// Shows again the tooltip of the row under the mouse, as its source makes it now (after
// the text the source reads changed).
void RefreshTreeListTooltip(TreeListId list);
int SetTreeListRowAttribute(TreeListId list, int index, int which, std::int64_t value);
void ToggleTreeListRow(TreeListId list, int row, bool post);
void ResetTreeListHover(TreeListGadget& list);
void FlattenRowText(std::string& text);
std::int64_t GetTreeListOption(TreeListId list, int option);
int SetTreeListOption(TreeListId list, int option, std::int64_t value);
void ShadeTreeListColors(TreeListGadget& list);
// The row under the mouse (-1 none) and its part, for callers that show popups.
int GetTreeListHoveredRow(TreeListId list);
int GetTreeListHoverPart(TreeListId list);
// Looks again at what is under the mouse now (after a popup closed or rows moved).
void RefreshTreeListHover(TreeListId list);

// ---- Layout, drawing and input (tree_list_view.cpp) ----

void LayoutTreeList(TreeListGadget& list, bool redraw);
// What the row operations tell the next layout. Rows from..to may stand elsewhere among
// the shown rows (a new level, collapsed or expanded, inserted or removed around them).
void NoteTreeRowsPlaced(TreeListGadget& list, int from, int to);
// Rows from..to have new texts, images or levels: their widths are looked at again.
void NoteTreeRowsToMeasure(TreeListGadget& list, int from, int to);
// After `removed` rows at `at` gave way to `added` new ones: the noted ranges follow the
// rows they named, and the new rows are placed and measured.
void NoteTreeRowsReplaced(TreeListGadget& list, int at, int removed, int added);
// Before a row's text, image or level changes, or it goes: it no longer counts among
// the widest.
void NoteTreeRowLeaving(TreeListGadget& list, TreeListRow& row);
// Which rows have children around the rows noted as placed, at once (a toggle between
// layouts needs them).
void SettleTreeListParents(TreeListGadget& list);
// How wide the row is drawn and hovered: its full width, or for a row that spans the
// list (an empty text, or every row with TreeListFullWidthRows) the list's width.
int TreeRowShownWidth(const TreeListGadget& list, const TreeListRow& row);
// Measures a row whose width is only a bound (TreeRowWidthBound).
void SettleTreeRowWidth(TreeListGadget& list, TreeListRow& r);
// Lays the list out again when its last layout left rows that may be the widest
// unmeasured, measuring a part more of them; true while some are left.
bool SettleTreeListWidths(TreeListId list);
void DrawTreeList(TreeListGadget& list);
void DrawTreeListInto(TreeListGadget& list, tk::Painter& p);
bool DispatchTreeListEvent(int canvas, const tk::ToolkitEvent& event, const tk::InputSnapshot& input);
void HandleTreeListInput(TreeListGadget& list, int subtype, std::int64_t payload,
                         const tk::InputSnapshot& input);
void ScrollTreeListRows(TreeListGadget& list, int delta);
void ScrollTreeListSideways(TreeListGadget& list, int delta);
bool DispatchTreeListScroll(int bar, const tk::ToolkitEvent& event);

inline constexpr int kSidewaysStep = 10;

void ResetTreeListsForTests();

}  // namespace controls
