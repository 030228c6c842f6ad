// Tree list without a display: lists without widgets, a fixed-pitch measurer and a
// recorder of posted events.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "controls/control_support.h"
#include "controls/tree_list.h"
#include "toolkit/canvas.h"
#include "toolkit/images.h"
#include "toolkit/shortcuts.h"
#include "toolkit/toolkit.h"

namespace {

using namespace controls;

// Exercises the tree list control with no display. The fixture swaps in control hooks so that
// posted events land in a vector, text measures 7 pixels per character and 13 high, and the
// pointer position comes from fixture fields. Tests build lists with Make, drive them through
// Feed, which hands a made-up input snapshot to HandleTreeListInput, and read back the gadget
// state that FindTreeList exposes. Later tests swap in ProportionalWidth and long generated lists.
// They check that lists laid out under the redraw lock, or refilled, show what lists measured row
// by row show, and that a change costs only the rows it touches.
constexpr int kCharWidth = 7;
constexpr int kTextHeight = 13;  // rows are 15 high
// Row pitch used to turn row indexes into y coordinates: row n spans n x 15 to n x 15 + 14, so y =
// n x 15 + 2 lands inside row n.
constexpr int kRowHeight = kTextHeight + 2;

// One call caught by the postEvent hook, with its four arguments kept in order.
struct Posted {
    int window;
    std::int64_t object;
    int subtype;
    std::int64_t payload;
};

// Fixture that fakes the control hooks and records what the list posts, so each test can press,
// move and type at a detached list and inspect the result.
class TreeListTest : public ::testing::Test {
  protected:
    // Hooks go back to their defaults before the fakes are installed, and every tree list is
    // cleared, so each test starts with no lists.
    void SetUp() override {
        ResetControlHooks();
        auto& h = Hooks();
        h.postEvent = [this](int w, std::int64_t o, int s, std::int64_t p) {
            posted.push_back({w, o, s, p});
        };
        // Width is 7 per character as CountCharacters counts them, so "row0" measures 28.
        h.textWidth = [](int, const std::string& t) { return kCharWidth * CountCharacters(t); };
        h.textHeight = [](int, const std::string&) { return kTextHeight; };
        // Reports the fixture's mouseX and mouseY and returns mouseOver, so a test can move the
        // pointer without sending an input event.
        h.canvasMouse = [this](int, int* x, int* y) {
            *x = mouseX;
            *y = mouseY;
            return mouseOver;
        };
        ResetTreeListsForTests();
    }
    // Lists are cleared before the hooks are reset, then the images made by MarkImages or by the
    // tests are freed.
    void TearDown() override {
        ResetTreeListsForTests();
        ResetControlHooks();
        for (int image : images) tk::FreeImage(image);
    }

    // Builds a list with one row per entry of levels, named row0, row1 and so on. Rows go in under
    // the redraw lock, so the list is laid out when the lock drops to 0, with every level already
    // set.
    TreeListId Make(const std::vector<int>& levels, int width = 200, int height = 100,
                    std::uint32_t flags = 0) {
        TreeListId id = CreateDetachedTreeList(0, 0, width, height, flags);
        SetTreeListOption(id, TreeOptionRedrawLocked, 1);
        for (std::size_t i = 0; i < levels.size(); ++i) {
            InsertTreeListRow(id, -1, "row" + std::to_string(i), -1, 0);
            // The level is set after each insert because InsertTreeListRow takes a text, an image
            // and flags but no level.
            SetTreeListRowAttribute(id, static_cast<int>(i), TreeRowLevel, levels[i]);
        }
        SetTreeListOption(id, TreeOptionRedrawLocked, 0);
        return id;
    }
    // Each row's visibleIndex in row order; -1 marks a row hidden under a collapsed row, as the
    // collapse test expects.
    std::vector<int> VisibleIndexes(TreeListId id) {
        std::vector<int> out;
        for (const auto& r : FindTreeList(id)->rows) out.push_back(r.visibleIndex);
        return out;
    }
    // Sends one input of the given subtype straight to HandleTreeListInput with payload 0; x and y
    // are canvas coordinates.
    void Feed(TreeListId id, int subtype, int x, int y, int wheel = 0, int key = 0) {
        tk::InputSnapshot in;
        in.mouseX = x;
        in.mouseY = y;
        in.wheel = wheel;
        in.key = key;
        HandleTreeListInput(*FindTreeList(id), subtype, 0, in);
    }
    // Posted events of one subtype, in posting order, so counts and indexes ignore events of other
    // kinds.
    std::vector<Posted> Events(int subtype) {
        std::vector<Posted> out;
        for (const auto& p : posted)
            if (p.subtype == subtype) out.push_back(p);
        return out;
    }
    // Gives the list expanded and collapsed mark images and checks that both options are accepted.
    // It returns the indent step, so callers can aim at the mark column at half that x.
    int MarkImages(TreeListId id) {
        int expanded = tk::CreateImage(tk::AnyNumber, 9, 9, 0xFF000000);
        int collapsed = tk::CreateImage(tk::AnyNumber, 9, 9, 0xFF0000FF);
        images.push_back(expanded);
        images.push_back(collapsed);
        EXPECT_EQ(SetTreeListOption(id, TreeOptionExpandedImage, expanded), 1);
        EXPECT_EQ(SetTreeListOption(id, TreeOptionCollapsedImage, collapsed), 1);
        return FindTreeList(id)->indentStep;
    }

    // Every event posted through the hook since SetUp, in order.
    std::vector<Posted> posted;
    // Images to free in TearDown.
    std::vector<int> images;
    // Pointer position reported by the canvasMouse hook.
    int mouseX = 0, mouseY = 0;
    bool mouseOver = true;  // whether the pointer is over the list's canvas now
};

TEST_F(TreeListTest, InsertAcceptsOnlyExistingPositions) {
    TreeListId id = Make({});
    EXPECT_EQ(InsertTreeListRow(id, -1, "a", -1, 0), 0);
    // Position 1 in a one-row list is the end, so it is accepted. Position 5 is past the end and
    // -2 is neither a row nor the append value -1, so both return -1 and insert nothing.
    EXPECT_EQ(InsertTreeListRow(id, 1, "b", -1, 0), 1);
    EXPECT_EQ(InsertTreeListRow(id, 0, "c", -1, 0), 0);
    EXPECT_EQ(InsertTreeListRow(id, 5, "d", -1, 0), -1);
    EXPECT_EQ(InsertTreeListRow(id, -2, "d", -1, 0), -1);
    EXPECT_EQ(CountTreeListRows(id), 3);
    EXPECT_EQ(GetTreeListRowText(id, 0, TreeRowText), "c");
    // The tab turns into a space and the CR LF pair is dropped.
    InsertTreeListRow(id, -1, "tab\there\r\nend", -1, 0);
    EXPECT_EQ(GetTreeListRowText(id, 3, TreeRowText), "tab hereend");
    // A row past the end reads as an empty string.
    EXPECT_EQ(GetTreeListRowText(id, 9, TreeRowText), "");
}

TEST_F(TreeListTest, ParentsAreRowsFollowedByOneLevelDeeper) {
    struct Case {
        std::vector<int> levels;
        std::vector<bool> children;
    };
    // A row has children only when the very next row is exactly one level deeper: {0, 2} skips a
    // level so row 0 gets none, and in {1, 0} the next row climbs.
    const Case cases[] = {
        {{0, 1, 2, 1}, {true, true, false, false}},
        {{0, 2}, {false, false}},
        {{0, 0, 1}, {false, true, false}},
        {{1, 0}, {false, false}},
    };
    for (const auto& c : cases) {
        TreeListId id = Make(c.levels);
        const auto& rows = FindTreeList(id)->rows;
        for (std::size_t i = 0; i < rows.size(); ++i)
            EXPECT_EQ((rows[i].flags & TreeRowHasChildren) != 0, c.children[i]) << "row " << i;
        FreeTreeList(id);
    }
}

TEST_F(TreeListTest, CollapsingHidesTheDeeperRowsBelow) {
    TreeListId id = Make({0, 1, 2, 0});
    // Collapsing row 0 hides rows 1 and 2, which are deeper than it, so row 3 takes visible place
    // 1.
    EXPECT_EQ(SetTreeListRowAttribute(id, 0, TreeRowCollapsedState, 1), 1);
    EXPECT_EQ(VisibleIndexes(id), (std::vector<int>{0, -1, -1, 1}));
    EXPECT_EQ(GetTreeListRowAttribute(id, 0, TreeRowCollapsedState), 1);
    EXPECT_TRUE(Events(TreeListToggled).empty());  // the attribute posts nothing
    SetTreeListRowAttribute(id, 0, TreeRowCollapsedState, 0);
    // Collapsing row 1 hides only row 2; row 3 at level 0 stays shown and moves to place 2.
    SetTreeListRowAttribute(id, 1, TreeRowCollapsedState, 1);
    EXPECT_EQ(VisibleIndexes(id), (std::vector<int>{0, 1, -1, 2}));
    // Only 0 and 1 are accepted for the collapsed state; 2 is refused with 0.
    EXPECT_EQ(SetTreeListRowAttribute(id, 1, TreeRowCollapsedState, 2), 0);
    // A collapsed row without children hides nothing.
    SetTreeListRowAttribute(id, 3, TreeRowCollapsedState, 1);
    // Three = rows 0, 1 and 3; row 2 stays hidden under row 1.
    EXPECT_EQ(FindTreeList(id)->visibleRows, 3);
}

TEST_F(TreeListTest, RemovingWithChildrenTakesTheDeeperRows) {
    TreeListId id = Make({0, 1, 2, 2, 1});
    // From levels {0, 1, 2, 2, 1}, removing row 1 with children takes rows 1 to 3 and stops at row
    // 4, which is no deeper than row 1; row0 and row4 remain.
    RemoveTreeListRow(id, 1, true);
    ASSERT_EQ(CountTreeListRows(id), 2);
    EXPECT_EQ(GetTreeListRowText(id, 1, TreeRowText), "row4");
    // Index -1 removes the last row; index 7 is past the end and removes nothing.
    RemoveTreeListRow(id, -1, false);
    EXPECT_EQ(CountTreeListRows(id), 1);
    RemoveTreeListRow(id, 7, false);
    EXPECT_EQ(CountTreeListRows(id), 1);
}

// Hover and press refer to rows by index: removing a row at or before them forgets them,
// removing a later row keeps them.
TEST_F(TreeListTest, RemovingARowAtOrBeforeTheHoverForgetsIt) {
    TreeListId id = Make({0, 0, 0, 0, 0});
    // y = 2 x 15 + 2 = 32 lies in row 2.
    Feed(id, tk::CanvasMouseMove, 5, 2 * kRowHeight + 2);
    ASSERT_EQ(GetTreeListHoveredRow(id), 2);
    // Row 4 comes after the hover, so the hover index stays 2.
    RemoveTreeListRow(id, 4, false);
    EXPECT_EQ(GetTreeListHoveredRow(id), 2);
    // Row 1 comes before the hover, so the hover is dropped rather than left on whatever row now
    // stands at index 2.
    RemoveTreeListRow(id, 1, false);
    EXPECT_EQ(GetTreeListHoveredRow(id), -1);
    EXPECT_EQ(GetTreeListHoverPart(id), TreeHoverNothing);
    Feed(id, tk::CanvasMouseMove, 5, 2);
    Feed(id, tk::CanvasLeftDown, 5, 2);
    ASSERT_EQ(FindTreeList(id)->pressedRow, 0);
    // Removing the pressed row itself clears the press.
    RemoveTreeListRow(id, 0, false);
    EXPECT_EQ(FindTreeList(id)->pressedRow, -1);
}

// A press on a row that the canvas cuts off scrolls it into view, downwards by one row and
// sideways back to its indentation.
TEST_F(TreeListTest, APressBringsThePressedRowIntoView) {
    TreeListId id = Make({0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    InsertTreeListRow(id, -1, std::string(40, 'w'), -1, 0);  // wide: the horizontal bar shows
    auto& list = *FindTreeList(id);
    const int cut = list.rowsPerPage;  // the first row the canvas shows only in part
    // The horizontal bar takes height, so this checks that the point y = cut x 15 + 1 still falls
    // inside the canvas and not on the bar.
    ASSERT_GT(list.innerHeight, cut * kRowHeight + 1);
    // Level 1 indents the cut row by one indentStep, which is where the press should scroll
    // sideways back to.
    SetTreeListRowAttribute(id, cut, TreeRowLevel, 1);
    // Three right arrows scroll sideways by three steps, past that indentation, before the press.
    for (int i = 0; i < 3; ++i) Feed(id, tk::CanvasKeyDown, 0, 0, 0, tk::KeyRight);
    ASSERT_EQ(list.horizontal, 3 * kSidewaysStep);
    const int y = cut * kRowHeight + 1;
    Feed(id, tk::CanvasMouseMove, 5, y);
    ASSERT_EQ(GetTreeListHoveredRow(id), cut);
    Feed(id, tk::CanvasLeftDown, 5, y);
    // The press scrolls down just far enough to show the cut row whole: one row.
    EXPECT_EQ(list.firstRow, 1);
    EXPECT_EQ(list.horizontal, list.indentStep);
    Feed(id, tk::CanvasLeftUp, 5, y);
}

TEST_F(TreeListTest, RefillKeepsScrollAndHoverAndTrimsTheRest) {
    TreeListId id = Make({0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    // Row 3 at the top, so y = 5 hits row 3.
    SetTreeListOption(id, TreeOptionFirstRow, 3);
    mouseX = 10;
    mouseY = 5;
    Feed(id, tk::CanvasMouseMove, 10, 5);
    ASSERT_EQ(GetTreeListHoveredRow(id), 3);
    // 1 means a live list began a refill; the rows put next are written from the top in order.
    EXPECT_EQ(BeginTreeListRefill(id), 1);
    for (int i = 0; i < 10; ++i) PutTreeListRow(id, "row" + std::to_string(i), -1);
    // Trimming drops the rows past the last one put; with all 10 put again, nothing goes.
    TrimTreeListRows(id);
    EXPECT_EQ(CountTreeListRows(id), 10);
    EXPECT_EQ(FindTreeList(id)->firstRow, 3);
    EXPECT_EQ(GetTreeListHoveredRow(id), 3);
    BeginTreeListRefill(id);
    for (int i = 0; i < 4; ++i) PutTreeListRow(id, "new" + std::to_string(i), -1);
    TrimTreeListRows(id);
    // Four rows put, so rows 4 to 9 are trimmed away.
    EXPECT_EQ(CountTreeListRows(id), 4);
    EXPECT_EQ(GetTreeListRowText(id, 3, TreeRowText), "new3");
    EXPECT_EQ(GetTreeListHoveredRow(id), -1);  // another item stands there now
    BeginTreeListRefill(id);
    for (int i = 0; i < 6; ++i) PutTreeListRow(id, "x", -1);
    TrimTreeListRows(id);
    EXPECT_EQ(CountTreeListRows(id), 6);
    // Id 0 names no list, so the refill is refused.
    EXPECT_EQ(BeginTreeListRefill(0), 0);
}

// A refill that puts another item where the hovered or pressed row was (a row inserted
// before it) takes the highlight off that row instead of leaving it on the other item;
// the same item written again keeps it.
TEST_F(TreeListTest, ARefillThatPutsAnotherItemUnderTheHighlightTakesItOff) {
    struct Case {
        const char* what;
        std::vector<std::string> texts;
        std::vector<int> levels;
        bool kept;
    };
    // The four rows are first written by a refill with these texts. The second refill then either
    // writes them again or changes what stands at index 3.
    const std::vector<std::string> before = {"..", "sub", "a.monkey", "b.txt"};
    const Case cases[] = {
        {"the same rows", before, {0, 0, 0, 0}, true},
        {"a row inserted before it", {"..", "sub", "a.monkey", "a5.txt", "b.txt"}, {0, 0, 0, 0, 0}, false},
        {"the same text one level deeper", before, {0, 0, 0, 1}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TreeListId id = Make({0, 0, 0, 0});
        SetTreeListOption(id, TreeOptionRedrawLocked, 1);
        BeginTreeListRefill(id);
        for (const auto& text : before) PutTreeListRow(id, text, -1);
        TrimTreeListRows(id);
        SetTreeListOption(id, TreeOptionRedrawLocked, 0);
        // b.txt gets a tooltip, so whether the shown tooltip survives tells whether the highlight
        // stayed on it.
        SetTreeListRowText(id, 3, TreeRowTooltip, "b.txt's tooltip");
        // y = 3 x 15 + 2 = 47 is row 3, b.txt; the move hovers it and the press marks it pressed.
        Feed(id, tk::CanvasMouseMove, 5, 3 * kRowHeight + 2);
        Feed(id, tk::CanvasLeftDown, 5, 3 * kRowHeight + 2);
        ASSERT_EQ(GetTreeListHoveredRow(id), 3);
        ASSERT_EQ(FindTreeList(id)->pressedRow, 3);
        SetTreeListOption(id, TreeOptionRedrawLocked, 1);
        BeginTreeListRefill(id);
        for (const auto& text : c.texts) PutTreeListRow(id, text, -1);
        TrimTreeListRows(id);
        // Levels are set after the trim; in the third case b.txt keeps index 3 and its text but
        // moves to level 1.
        for (std::size_t i = 0; i < c.levels.size(); ++i)
            SetTreeListRowAttribute(id, static_cast<int>(i), TreeRowLevel, c.levels[i]);
        SetTreeListOption(id, TreeOptionRedrawLocked, 0);
        const TreeListGadget& list = *FindTreeList(id);
        if (c.kept) {
            EXPECT_EQ(list.hoveredRow, 3);
            EXPECT_EQ(list.pressedRow, 3);
            EXPECT_EQ(list.tooltipShown, "b.txt's tooltip");
        } else {
            // Passes with no hover, or with the hover still on b.txt wherever it now stands.
            EXPECT_TRUE(list.hoveredRow < 0 ||
                        list.rows[static_cast<std::size_t>(list.hoveredRow)].text == "b.txt")
                << "the hover sits on " << list.rows[static_cast<std::size_t>(list.hoveredRow)].text;
            EXPECT_TRUE(list.pressedRow < 0 ||
                        list.rows[static_cast<std::size_t>(list.pressedRow)].text == "b.txt");
            EXPECT_NE(list.tooltipShown, "b.txt's tooltip");
        }
        FreeTreeList(id);
    }
}

// A refill of a long list (the outline of a large document after a keystroke) measures
// only the rows whose text changed; a new font measures every row again.
TEST_F(TreeListTest, OnlyRowsWithNewTextsAreMeasuredAgain) {
    std::vector<std::string> measured;
    // Records every text measured, so the test can see which rows were measured again.
    Hooks().textWidth = [&](int, const std::string& t) {
        measured.push_back(t);
        return kCharWidth * CountCharacters(t);
    };
    TreeListId id = Make({0, 1, 1, 0, 1});
    // Make measures each of its five rows once.
    EXPECT_EQ(measured.size(), 5u);
    measured.clear();
    SetTreeListOption(id, TreeOptionRedrawLocked, 1);
    BeginTreeListRefill(id);
    // Rows 0 to 2 and row 4 get their old texts again; only row 3 changes, and one row is added
    // after them.
    for (int i = 0; i < 5; ++i) PutTreeListRow(id, i == 3 ? "wider row3" : "row" + std::to_string(i), -1);
    PutTreeListRow(id, "added", -1);
    TrimTreeListRows(id);
    SetTreeListOption(id, TreeOptionRedrawLocked, 0);
    EXPECT_EQ(measured, (std::vector<std::string>{"wider row3", "added"}));
    // "wider row3" has 10 characters: 7 x 10 = 70, plus 1 gives 71.
    EXPECT_EQ(FindTreeList(id)->rows[3].textWidth, kCharWidth * 10 + 1);
    // Row 3 is at level 0 and now the widest, so it alone sets the content width.
    EXPECT_EQ(FindTreeList(id)->contentWidth, FindTreeList(id)->rows[3].fullWidth);
    measured.clear();
    // Setting a font, here -1, measures all six rows again although no text changed.
    SetTreeListOption(id, TreeOptionFont, -1);
    EXPECT_EQ(measured.size(), 6u);
}

// A change draws the shown rows it touched and what moved on screen; the same rows
// again, or rows below the page, draw nothing at all.
TEST_F(TreeListTest, AChangeDrawsOnlyTheShownRowsItTouched) {
    struct Case {
        const char* what;
        std::vector<int> levels;
        std::function<void(TreeListId)> change;
        // Expected growth of paintPasses and rowsDrawn across the change.
        std::int64_t passes, rows;
    };
    const std::vector<int> twenty(20, 0);  // 100 high: rows 0 .. 6 shown, the last in part
    // Puts back each row's own text under the lock, so nothing differs afterwards.
    const auto refillSame = [](TreeListId id) {
        SetTreeListOption(id, TreeOptionRedrawLocked, 1);
        BeginTreeListRefill(id);
        for (int i = 0; i < CountTreeListRows(id); ++i) PutTreeListRow(id, "row" + std::to_string(i), -1);
        TrimTreeListRows(id);
        SetTreeListOption(id, TreeOptionRedrawLocked, 0);
    };
    // Counts at 15-pixel rows in 100 pixels: an insert at row 4 draws rows 4 to 6 (3); removing
    // row 5 draws rows 5 and 6 (2); scrolling to row 3 draws rows 3 to 9 (7), the last in part.
    const Case cases[] = {
        {"the same rows refilled", twenty, refillSame, 0, 0},
        {"the same level and state set again",
         {0, 1, 0},
         [](TreeListId id) {
             SetTreeListRowAttribute(id, 1, TreeRowLevel, 1);
             SetTreeListRowAttribute(id, 0, TreeRowCollapsedState, 0);
             SetTreeListOption(id, TreeOptionFirstRow, 0);
         },
         0,
         0},
        {"a shown row's text", twenty, [](TreeListId id) { SetTreeListRowText(id, 2, TreeRowText, "two"); },
         1, 1},
        {"a row's text below the page", twenty,
         [](TreeListId id) { SetTreeListRowText(id, 15, TreeRowText, "fifteen"); }, 0, 0},
        {"rows added below the page", twenty,
         [](TreeListId id) {
             SetTreeListOption(id, TreeOptionRedrawLocked, 1);
             for (int i = 0; i < 5; ++i) InsertTreeListRow(id, -1, "more", -1, 0);
             SetTreeListOption(id, TreeOptionRedrawLocked, 0);
         },
         0, 0},
        {"a row inserted in the page", twenty, [](TreeListId id) { InsertTreeListRow(id, 4, "new", -1, 0); },
         1, 3},
        {"a shown row removed", twenty, [](TreeListId id) { RemoveTreeListRow(id, 5, false); }, 1, 2},
        {"a row moved a level down", twenty,
         [](TreeListId id) { SetTreeListRowAttribute(id, 3, TreeRowLevel, 1); }, 1, 2},  // and its parent
        {"rows trimmed off a short list",
         {0, 0, 0, 0},
         [](TreeListId id) { TrimTreeListRowsTo(id, 2); },
         1,
         0},  // the band below is cleared
        {"scrolled", twenty, [](TreeListId id) { SetTreeListOption(id, TreeOptionFirstRow, 3); }, 1, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TreeListId id = Make(c.levels);
        const TreeListGadget& list = *FindTreeList(id);
        // Counters are read after Make, so only the change itself is counted.
        const std::int64_t passes = list.paintPasses, rows = list.rowsDrawn;
        c.change(id);
        // list is a reference to the live gadget, so these reads see the counters after the
        // change.
        EXPECT_EQ(list.paintPasses - passes, c.passes);
        EXPECT_EQ(list.rowsDrawn - rows, c.rows);
        FreeTreeList(id);
    }
}

TEST_F(TreeListTest, OptionsCheckTheirValues) {
    TreeListId id = Make({0, 0, 0, 0, 0, 0, 0, 0, 0, 0});  // 10 rows, 6 per page
    // A minimum of 4 is refused; 30 is accepted and rows become 30 high.
    EXPECT_EQ(SetTreeListOption(id, TreeOptionMinRowHeight, 4), 0);
    EXPECT_EQ(SetTreeListOption(id, TreeOptionMinRowHeight, 30), 1);
    EXPECT_EQ(FindTreeList(id)->rowHeight, 30);
    // Back to 5, so rows return to 15 high and 6 whole rows fit again, which the first-row checks
    // below rely on.
    SetTreeListOption(id, TreeOptionMinRowHeight, 5);
    // -1 is refused with 0, yet the first row then reads 4, the last start for 10 rows at 6 per
    // page.
    EXPECT_EQ(SetTreeListOption(id, TreeOptionFirstRow, -1), 0);
    EXPECT_EQ(GetTreeListOption(id, TreeOptionFirstRow), 4);
    // -5 leaves the first row at 0.
    SetTreeListOption(id, TreeOptionFirstRow, -5);
    EXPECT_EQ(GetTreeListOption(id, TreeOptionFirstRow), 0);
    // 0x1000000 is one past 0xFFFFFF and is refused.
    EXPECT_EQ(SetTreeListOption(id, TreeOptionTextColor, 0x1000000), 0);
    EXPECT_EQ(SetTreeListOption(id, TreeOptionCallerValue, 77), 1);
    EXPECT_EQ(GetTreeListOption(id, TreeOptionCallerValue), 77);
    // 123456 names no image, so the option is refused.
    EXPECT_EQ(SetTreeListOption(id, TreeOptionExpandedImage, 123456), 0);
    EXPECT_EQ(SetTreeListRowAttribute(id, 0, TreeRowColor, 0x123456), 1);
    EXPECT_EQ(SetTreeListRowAttribute(id, 0, TreeRowColor, -2), 0);
    EXPECT_EQ(SetTreeListRowAttribute(id, 0, TreeRowLevel, -1), 0);
    EXPECT_EQ(SetTreeListRowAttribute(id, 0, TreeRowUserData, 99), 1);
    EXPECT_EQ(GetTreeListRowAttribute(id, 0, TreeRowUserData), 99);
    // Row 42 does not exist and reads as 0.
    EXPECT_EQ(GetTreeListRowAttribute(id, 42, TreeRowUserData), 0);
    // A row keeps 32 bits of user data and 16 of level: a value beyond them is refused
    // and the row keeps what it had, never a value cut short.
    struct Case {
        int which;
        std::int64_t value;
        int result;
        std::int64_t kept;
    };
    // Each case sets row 0 and reads it back. Values at the bounds are kept; a value one past a
    // bound is refused and leaves the previous case's value.
    const Case cases[] = {
        {TreeRowUserData, INT32_MAX, 1, INT32_MAX},
        {TreeRowUserData, std::int64_t{INT32_MAX} + 1, 0, INT32_MAX},
        {TreeRowUserData, INT32_MIN, 1, INT32_MIN},
        {TreeRowUserData, std::int64_t{INT32_MIN} - 1, 0, INT32_MIN},
        {TreeRowUserData, -1, 1, -1},
        {TreeRowLevel, 0xFFFF, 1, 0xFFFF},
        {TreeRowLevel, 0x10000, 0, 0xFFFF},
        {TreeRowLevel, 2, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.which) + " " + std::to_string(c.value));
        EXPECT_EQ(SetTreeListRowAttribute(id, 0, c.which, c.value), c.result);
        EXPECT_EQ(GetTreeListRowAttribute(id, 0, c.which), c.kept);
    }
}

TEST_F(TreeListTest, ShadesLieBetweenBackgroundAndHighlight) {
    TreeListId id = Make({});
    SetTreeListOption(id, TreeOptionBackColor, 0xFFFFFF);
    SetTreeListOption(id, TreeOptionHighlightColor, 0x0000FF);
    const auto& list = *FindTreeList(id);
    // Red stays 255; green and blue fall by 255 x 34 / 255 and 255 x 51 / 255.
    EXPECT_EQ(list.hoverShade, 0xDDDDFFu);
    EXPECT_EQ(list.selectionShade, 0xCCCCFFu);
}

TEST_F(TreeListTest, ScrollBarsAppearWhenNeeded) {
    TreeListId id = Make({0, 0, 0});
    auto& list = *FindTreeList(id);
    EXPECT_FALSE(list.flags & TreeListVerticalShown);
    EXPECT_FALSE(list.flags & TreeListHorizontalShown);
    // Seven rows need 105 pixels, more than 100, so the vertical bar appears.
    for (int i = 0; i < 4; ++i) InsertTreeListRow(id, -1, "more", -1, 0);
    EXPECT_TRUE(list.flags & TreeListVerticalShown);
    EXPECT_FALSE(list.flags & TreeListHorizontalShown);
    // 7 rows less 6 whole rows per page gives 1.
    EXPECT_EQ(list.maxFirstRow, 7 - 100 / kRowHeight);
    // A row just narrower than the whole width, but wider than what the vertical bar leaves.
    const int room = 200 - list.vbarWidth;
    // Smallest count whose width exceeds room once 1 and 6 are added: for a room of 183, (183 - 7)
    // / 7 + 1 = 26 characters, and 182 + 7 = 189 > 183.
    const int chars = (room - 1 - 6) / kCharWidth + 1;
    InsertTreeListRow(id, -1, std::string(static_cast<std::size_t>(chars), 'w'), -1, 0);
    EXPECT_TRUE(list.flags & TreeListHorizontalShown);
    // The sideways range is how far the content width exceeds the inner width.
    EXPECT_EQ(list.maxHorizontal, list.contentWidth - list.innerWidth);
    // With the bars switched off scrolling still works.
    TreeListId bare =
        Make({0, 0, 0, 0, 0, 0, 0, 0}, 200, 100, TreeListNoVerticalBar | TreeListNoHorizontalBar);
    EXPECT_FALSE(FindTreeList(bare)->flags & TreeListVerticalShown);
    // 8 rows less 6 per page gives 2: the range exists though no bar shows.
    EXPECT_EQ(FindTreeList(bare)->maxFirstRow, 2);
}

TEST_F(TreeListTest, WheelStopsAtTheEndAndTheHoverFollowsTheRows) {
    TreeListId id = Make({0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    auto& list = *FindTreeList(id);
    mouseX = 10;
    // y = 17 is row 1.
    mouseY = kRowHeight + 2;
    Feed(id, tk::CanvasMouseMove, mouseX, mouseY);
    EXPECT_EQ(GetTreeListHoveredRow(id), 1);
    // A wheel of -20 scrolls down past the end, so the first row stops at maxFirstRow, 4 for 10
    // rows.
    Feed(id, tk::CanvasWheel, mouseX, mouseY, -20);
    EXPECT_EQ(list.firstRow, list.maxFirstRow);
    // Scrolling posts one hover refresh with kHoverRefreshPayload rather than moving the hover;
    // the test delivers that event by hand below.
    ASSERT_EQ(Events(TreeListHoverRefresh).size(), 1u);
    EXPECT_EQ(Events(TreeListHoverRefresh)[0].payload, kHoverRefreshPayload);
    HandleTreeListInput(list, TreeListHoverRefresh, kHoverRefreshPayload, {});
    // The pointer, still over the canvas's second row, now lies over row maxFirstRow + 1.
    EXPECT_EQ(GetTreeListHoveredRow(id), list.maxFirstRow + 1);
    Feed(id, tk::CanvasWheel, mouseX, mouseY, -1);  // already at the end: no refresh
    EXPECT_EQ(Events(TreeListHoverRefresh).size(), 1u);
}

TEST_F(TreeListTest, KeysScrollByRowPageAndSideways) {
    TreeListId id = Make({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    // 60 wide characters make 420 pixels, wider than 200, so the sideways keys have room to move.
    InsertTreeListRow(id, -1, std::string(60, 'w'), -1, 0);
    auto& list = *FindTreeList(id);
    struct Step {
        int key;
        int first;
        int horizontal;
    };
    // Whole rows per page, the distance PageDown and PageUp move.
    const int page = list.rowsPerPage;
    // Each step gives the first row and sideways offset after its key. End jumps to the last start
    // and resets the sideways offset, Home returns to 0, and PageUp at the top stays at 0.
    const Step steps[] = {{tk::KeyDown, 1, 0},
                          {tk::KeyPageDown, 1 + page, 0},
                          {tk::KeyUp, page, 0},
                          {tk::KeyRight, page, kSidewaysStep},
                          {tk::KeyEnd, list.maxFirstRow, 0},
                          {tk::KeyRight, list.maxFirstRow, kSidewaysStep},
                          {tk::KeyLeft, list.maxFirstRow, 0},
                          {tk::KeyHome, 0, 0},
                          {tk::KeyPageUp, 0, 0}};
    for (const auto& s : steps) {
        Feed(id, tk::CanvasKeyDown, 0, 0, 0, s.key);
        EXPECT_EQ(list.firstRow, s.first) << s.key;
        EXPECT_EQ(list.horizontal, s.horizontal) << s.key;
    }
}

TEST_F(TreeListTest, PressesPostTheRowOrNone) {
    TreeListId id = Make({0, 0});
    // Events for this list then go to window 4.
    SetTreeListOption(id, TreeOptionEventWindow, 4);
    Feed(id, tk::CanvasMouseMove, 5, 2);
    Feed(id, tk::CanvasLeftDown, 5, 2);
    ASSERT_EQ(Events(TreeListLeftPress).size(), 1u);
    // The payload is the pressed row; the object is the list's id.
    EXPECT_EQ(Events(TreeListLeftPress)[0].payload, 0);
    EXPECT_EQ(Events(TreeListLeftPress)[0].object, id);
    EXPECT_EQ(Events(TreeListLeftPress)[0].window, 4);
    EXPECT_EQ(FindTreeList(id)->pressedRow, 0);
    Feed(id, tk::CanvasLeftUp, 5, 2);
    // Releasing clears the press.
    EXPECT_EQ(FindTreeList(id)->pressedRow, -1);
    Feed(id, tk::CanvasMouseMove, 5, 80);  // below the rows
    Feed(id, tk::CanvasLeftDown, 5, 80);
    // A press on no row still posts, with payload -1.
    EXPECT_EQ(Events(TreeListLeftPress)[1].payload, -1);
    // A right click posts on release, also -1 off the rows.
    Feed(id, tk::CanvasRightUp, 5, 80);
    EXPECT_EQ(Events(TreeListRightClick)[0].payload, -1);
    Feed(id, tk::CanvasMouseMove, 190, 2);  // beyond the row's width
    EXPECT_EQ(GetTreeListHoveredRow(id), -1);
    Feed(id, tk::CanvasMouseMove, 5, kRowHeight + 1);
    Feed(id, tk::CanvasRightUp, 5, kRowHeight + 1);
    EXPECT_EQ(Events(TreeListRightClick)[1].payload, 1);
}

TEST_F(TreeListTest, DoubleClickOnACollapsedParentPostsThenToggles) {
    TreeListId id = Make({0, 1, 1});
    SetTreeListRowAttribute(id, 0, TreeRowCollapsedState, 1);
    // Only row 0 shows while it is collapsed.
    EXPECT_EQ(FindTreeList(id)->visibleRows, 1);
    Feed(id, tk::CanvasMouseMove, 5, 2);
    Feed(id, tk::CanvasLeftDoubleClick, 5, 2);
    // The double click is posted before the toggle it causes, and both name row 0.
    ASSERT_EQ(posted.size(), 2u);
    EXPECT_EQ(posted[0].subtype, TreeListDoubleClick);
    EXPECT_EQ(posted[0].payload, 0);
    EXPECT_EQ(posted[1].subtype, TreeListToggled);
    EXPECT_EQ(posted[1].payload, 0);
    EXPECT_EQ(FindTreeList(id)->visibleRows, 3);
}

TEST_F(TreeListTest, APressOnTheMarkTogglesWithoutAPressEvent) {
    TreeListId id = Make({0, 1, 0});
    const int step = MarkImages(id);
    ASSERT_TRUE(FindTreeList(id)->flags & TreeListMarksShown);
    // x = half the indent step lies in row 0's mark column.
    Feed(id, tk::CanvasMouseMove, step / 2, 2);
    EXPECT_EQ(GetTreeListHoverPart(id), TreeHoverMark);
    Feed(id, tk::CanvasLeftDown, step / 2, 2);
    // A press on the mark toggles instead of pressing: no press event, one toggle event.
    EXPECT_TRUE(Events(TreeListLeftPress).empty());
    ASSERT_EQ(Events(TreeListToggled).size(), 1u);
    EXPECT_EQ(GetTreeListRowAttribute(id, 0, TreeRowCollapsedState), 1);
    Feed(id, tk::CanvasLeftDoubleClick, step / 2, 2);
    // A double click on the mark posts no double click either.
    EXPECT_TRUE(Events(TreeListDoubleClick).empty());
    // A mark column of a row without children is no row.
    Feed(id, tk::CanvasMouseMove, step / 2, kRowHeight + 2);
    // The pointer at x = step / 2 beside row 1 lies left of that row's indentation.
    EXPECT_EQ(GetTreeListHoveredRow(id), -1);
    // With flag 0x40 the press is reported instead.
    TreeListId quiet = Make({0, 1}, 200, 100, TreeListNoToggle);
    MarkImages(quiet);
    Feed(quiet, tk::CanvasMouseMove, step / 2, 2);
    Feed(quiet, tk::CanvasLeftDown, step / 2, 2);
    ASSERT_EQ(Events(TreeListLeftPress).size(), 1u);
    // The mark column is no row, so the press reports -1 and nothing toggles.
    EXPECT_EQ(Events(TreeListLeftPress)[0].payload, -1);
    EXPECT_EQ(GetTreeListRowAttribute(quiet, 0, TreeRowCollapsedState), 0);
}

TEST_F(TreeListTest, HoverDisabledShadesNothing) {
    TreeListId id = Make({0, 0});
    SetTreeListRowText(id, 0, TreeRowTooltip, "tip");
    Feed(id, tk::CanvasMouseMove, 5, 2);
    // Hovering row 0 shows its tooltip.
    EXPECT_EQ(FindTreeList(id)->tooltipShown, "tip");
    // Turning hover off drops the current hover and tooltip at once, and later moves light
    // nothing.
    SetTreeListOption(id, TreeOptionHoverDisabled, 1);
    EXPECT_EQ(GetTreeListHoveredRow(id), -1);
    EXPECT_EQ(FindTreeList(id)->tooltipShown, "");
    Feed(id, tk::CanvasMouseMove, 5, kRowHeight + 2);
    EXPECT_EQ(GetTreeListHoveredRow(id), -1);
    EXPECT_EQ(FindTreeList(id)->tooltipShown, "");
}

// The tooltip of each row, in order.
std::vector<std::string> Tooltips(TreeListId id) {
    // Reads through GetTreeListRowText, so a row whose tooltip comes from a source returns the
    // source's text.
    std::vector<std::string> out;
    for (int row = 0; row < CountTreeListRows(id); ++row)
        out.push_back(GetTreeListRowText(id, row, TreeRowTooltip));
    return out;
}

// A tooltip belongs to its row: it moves with it as rows come and go above it, goes with
// it, and a row put where it was has none; the row under the mouse shows its own.
TEST_F(TreeListTest, TooltipsFollowTheirRowsAndGoWithThem) {
    TreeListId id = Make({0, 1, 1, 0, 0});  // row0 holds row1 and row2
    SetTreeListRowText(id, 1, TreeRowTooltip, "first child");
    SetTreeListRowText(id, 3, TreeRowTooltip, "a tooltip longer than the others are");
    SetTreeListRowText(id, 4, TreeRowTooltip, "last");
    using Change = std::function<void(TreeListId)>;
    // Steps run in order on one list, each starting from the rows the previous one left; tooltips
    // lists every row's expected tooltip after the change.
    struct Step {
        const char* what;
        Change change;
        std::vector<std::string> tooltips;
    } steps[] = {
        {"a row inserted above",
         [](TreeListId list) { InsertTreeListRow(list, 0, "new", -1, 0); },
         {"", "", "first child", "", "a tooltip longer than the others are", "last"}},
        {"a row removed above",
         [](TreeListId list) { RemoveTreeListRow(list, 0, false); },
         {"", "first child", "", "a tooltip longer than the others are", "last"}},
        {"a parent removed with its children",
         [](TreeListId list) { RemoveTreeListRow(list, 0, true); },
         {"a tooltip longer than the others are", "last"}},
        {"a row put where one with a tooltip was",
         [](TreeListId list) {
             RemoveTreeListRow(list, 0, false);
             InsertTreeListRow(list, 0, "fresh", -1, 0);
         },
         {"", "last"}},
        {"a shorter one and a longer one",
         [](TreeListId list) {
             SetTreeListRowText(list, 0, TreeRowTooltip, "now a tooltip longer than before");
             SetTreeListRowText(list, 1, TreeRowTooltip, "la");
         },
         {"now a tooltip longer than before", "la"}},
        {"one emptied",
         [](TreeListId list) { SetTreeListRowText(list, 1, TreeRowTooltip, ""); },
         {"now a tooltip longer than before", ""}},
        {"rows added below and trimmed away",
         [](TreeListId list) {
             // Three rows with tooltips go at the end; trimming to 3 keeps the first of them, and
             // the row inserted after it has none.
             for (int i = 0; i < 3; ++i) {
                 InsertTreeListRow(list, -1, "more", -1, 0);
                 // -1 + count is the index of the row just appended.
                 SetTreeListRowText(list, -1 + CountTreeListRows(list), TreeRowTooltip, "more tip");
             }
             TrimTreeListRowsTo(list, 3);
             InsertTreeListRow(list, -1, "after", -1, 0);
         },
         {"now a tooltip longer than before", "", "more tip", ""}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change(id);
        EXPECT_EQ(Tooltips(id), step.tooltips);
        for (std::size_t row = 0; row < step.tooltips.size(); ++row) {
            const TreeListGadget& list = *FindTreeList(id);
            // x lies past the row's indentation, so the move lands on its text even for a level 1
            // row.
            Feed(id, tk::CanvasMouseMove, list.indentStep * list.rows[row].level + 5,
                 static_cast<int>(row) * kRowHeight + 2);
            ASSERT_EQ(GetTreeListHoveredRow(id), static_cast<int>(row));
            EXPECT_EQ(FindTreeList(id)->tooltipShown, step.tooltips[row]) << "row " << row;
        }
        // Leaving clears the hover, so the next step starts with no tooltip shown.
        Feed(id, tk::CanvasMouseLeave, -1, -1);
    }
}

// A list whose rows have stored tooltips and tooltips its source makes: a stored one
// wins, a row that does not ask its source has none, the source reads the row as it is
// when the tooltip is wanted, and the row under the mouse shows it as the source makes
// it now.
TEST_F(TreeListTest, StoredAndSourcedTooltipsShowAsTheRowAsks) {
    TreeListId id = Make({0, 0, 0, 0});
    std::string suffix = "";
    int asked = 0;
    const auto source = [&](const TreeListGadget& list, int row) {
        ++asked;
        // The source reads the row's user data when asked, so its text follows the row's current
        // state; suffix lets the test change what it makes.
        return "line " + std::to_string(list.rows[static_cast<std::size_t>(row)].userData) + suffix;
    };
    struct Row {
        const char* what;
        const char* stored;
        bool fromSource;
        const char* withoutSource;  // what it shows before the list has a source
        const char* withSource;
    } rows[] = {
        {"stored only", "kept", false, "kept", "kept"},
        {"from the source", "", true, "", "line 11"},
        {"stored and from the source", "own", true, "own", "own"},
        {"neither", "", false, "", ""},
    };
    for (int row = 0; row < static_cast<int>(std::size(rows)); ++row) {
        SetTreeListRowAttribute(id, row, TreeRowUserData, 10 + row);
        SetTreeListRowText(id, row, TreeRowTooltip, rows[row].stored);
        EXPECT_EQ(SetTreeListRowAttribute(id, row, TreeRowTooltipFromSource, rows[row].fromSource ? 1 : 0),
                  1);
        EXPECT_EQ(GetTreeListRowAttribute(id, row, TreeRowTooltipFromSource), rows[row].fromSource ? 1 : 0);
    }
    // Only 0 and 1 are accepted.
    EXPECT_EQ(SetTreeListRowAttribute(id, 0, TreeRowTooltipFromSource, 2), 0);
    const auto expectShown = [&](bool withSource) {
        for (int row = 0; row < static_cast<int>(std::size(rows)); ++row) {
            SCOPED_TRACE(rows[row].what);
            const char* expected = withSource ? rows[row].withSource : rows[row].withoutSource;
            EXPECT_EQ(GetTreeListRowText(id, row, TreeRowTooltip), expected);
            Feed(id, tk::CanvasMouseMove, 5, row * kRowHeight + 2);
            ASSERT_EQ(GetTreeListHoveredRow(id), row);
            EXPECT_EQ(FindTreeList(id)->tooltipShown, expected);
        }
        Feed(id, tk::CanvasMouseLeave, -1, -1);
    };
    // Before a source is set, rows that ask one show only what is stored.
    expectShown(false);
    SetTreeListTooltipSource(id, source);
    expectShown(true);
    // Made only when wanted: laying the list out, drawing it and moving its rows ask nothing.
    asked = 0;
    InsertTreeListRow(id, 0, "above", -1, 0);
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(GetTreeListRowText(id, 2, TreeRowTooltip), "line 11");
    RemoveTreeListRow(id, 0, false);

    // The row under the mouse: its tooltip follows what the source makes and the row asks.
    Feed(id, tk::CanvasMouseMove, 5, kRowHeight + 2);
    // y = 17 hovers row 1, which shows the sourced text.
    EXPECT_EQ(FindTreeList(id)->tooltipShown, "line 11");
    suffix = " edited";
    // The source's output changed without the list knowing; RefreshTreeListTooltip asks it again.
    RefreshTreeListTooltip(id);
    EXPECT_EQ(FindTreeList(id)->tooltipShown, "line 11 edited");
    SetTreeListRowAttribute(id, 1, TreeRowUserData, 40);
    RefreshTreeListTooltip(id);
    EXPECT_EQ(FindTreeList(id)->tooltipShown, "line 40 edited");
    // Changing what the row asks for updates the shown tooltip without a refresh call.
    SetTreeListRowAttribute(id, 1, TreeRowTooltipFromSource, 0);
    EXPECT_EQ(FindTreeList(id)->tooltipShown, "");
    SetTreeListRowAttribute(id, 1, TreeRowTooltipFromSource, 1);
    EXPECT_EQ(FindTreeList(id)->tooltipShown, "line 40 edited");
    SetTreeListRowText(id, 1, TreeRowTooltip, "stored now");
    EXPECT_EQ(FindTreeList(id)->tooltipShown, "stored now");
    // Emptying the stored text falls back to the source.
    SetTreeListRowText(id, 1, TreeRowTooltip, "");
    EXPECT_EQ(FindTreeList(id)->tooltipShown, "line 40 edited");
    // Without a source, the sourced row shows and reads empty while a stored tooltip stays.
    SetTreeListTooltipSource(id, nullptr);
    EXPECT_EQ(FindTreeList(id)->tooltipShown, "");
    EXPECT_EQ(GetTreeListRowText(id, 1, TreeRowTooltip), "");
    EXPECT_EQ(GetTreeListRowText(id, 2, TreeRowTooltip), "own");
}

// Many rows with tooltips replaced by shorter and longer ones, emptied and moved read
// back as they were set, through the packing of the characters left behind.
TEST_F(TreeListTest, ManyTooltipsReadBackAsTheyWereSet) {
    TreeListId id = Make({});
    std::vector<std::string> expected;
    // A fixed seed and a linear congruential step make every run repeat exactly.
    unsigned seed = 7;
    const auto next = [&seed](unsigned range) {
        seed = seed * 1103515245u + 12345u;
        // Uses the state's bits from 16 up, reduced into 0 .. range - 1.
        return (seed >> 16) % range;
    };
    SetTreeListOption(id, TreeOptionRedrawLocked, 1);
    for (int step = 0; step < 6000; ++step) {
        const int count = CountTreeListRows(id);
        const unsigned what = next(10);
        // Three steps in ten insert, as does every step on an empty list; one in ten removes; the
        // rest set a tooltip.
        if (what < 3 || count == 0) {
            const int at = count == 0 ? 0 : static_cast<int>(next(static_cast<unsigned>(count + 1)));
            InsertTreeListRow(id, at, "row", -1, 0);
            expected.insert(expected.begin() + at, "");
        } else if (what < 4) {
            const int at = static_cast<int>(next(static_cast<unsigned>(count)));
            RemoveTreeListRow(id, at, false);
            expected.erase(expected.begin() + at);
        } else {
            const int at = static_cast<int>(next(static_cast<unsigned>(count)));
            // what == 4 empties the tooltip; otherwise its length is 0 to 89.
            const unsigned length = what == 4 ? 0 : next(90);
            std::string tip(length, static_cast<char>('a' + step % 26));
            // The step number makes each non-empty tooltip differ from earlier ones.
            if (length > 0) tip += std::to_string(step);
            SetTreeListRowText(id, at, TreeRowTooltip, tip);
            expected[static_cast<std::size_t>(at)] = tip;
        }
        // Checked every 500 steps, and once more at the end.
        if (step % 500 == 0) {
            ASSERT_EQ(Tooltips(id), expected) << "step " << step;
        }
    }
    SetTreeListOption(id, TreeOptionRedrawLocked, 0);
    EXPECT_EQ(Tooltips(id), expected);
    // With no rows left, the packed tooltip text is expected to be empty.
    TrimTreeListRowsTo(id, 0);
    EXPECT_TRUE(FindTreeList(id)->tooltipText.empty());
}

TEST_F(TreeListTest, RefreshingTheHoverLooksAtTheMouseNow) {
    TreeListId id = Make({0, 0, 0});
    Feed(id, tk::CanvasMouseMove, 5, 2);
    mouseX = 5;
    mouseY = 2 * kRowHeight + 1;  // the mouse moved while a popup was open
    // Reads the pointer through the canvasMouse hook, not from an event.
    RefreshTreeListHover(id);
    EXPECT_EQ(GetTreeListHoveredRow(id), 2);
    // A pointer that a menu or a box holds, or that is elsewhere, lights no row, even
    // where it stands over one.
    mouseOver = false;
    RefreshTreeListHover(id);
    EXPECT_EQ(GetTreeListHoveredRow(id), -1);
}

TEST_F(TreeListTest, IdentitiesAreNeverWidgetNumbersAndGoStale) {
    TreeListId a = Make({0});
    // Ids lie above INT_MAX, so no int widget number can equal one.
    EXPECT_GT(a, static_cast<TreeListId>(INT_MAX));
    FreeTreeList(a);
    EXPECT_EQ(FindTreeList(a), nullptr);
    // A freed id finds no list and counts -1.
    EXPECT_EQ(CountTreeListRows(a), -1);
    InsertTreeListRow(a, -1, "x", -1, 0);  // does nothing
    TreeListId b = Make({0});              // may reuse the slot, never the identity
    EXPECT_NE(a, b);
    EXPECT_EQ(FindTreeList(a), nullptr);
    EXPECT_EQ(CountTreeListRows(b), 1);
    EXPECT_EQ(FindTreeList(0), nullptr);
}

TEST_F(TreeListTest, FullWidthRowsSpanTheList) {
    TreeListId id = Make({0, 1}, 200, 100, TreeListFullWidthRows);
    const auto& list = *FindTreeList(id);
    EXPECT_EQ(TreeRowShownWidth(list, list.rows[0]), 200);
    // Row 1 at level 1 loses one indent step of the 200.
    EXPECT_EQ(TreeRowShownWidth(list, list.rows[1]), 200 - list.indentStep);
    // Hover reaches across the whole width.
    Feed(id, tk::CanvasMouseMove, 190, 2);
    // x = 190 lies far past "row0"'s text, yet hits it because the row spans the list.
    EXPECT_EQ(GetTreeListHoveredRow(id), 0);
}

// A proportional measurer: narrow and wide letters, a pair that kerns closer, a
// ligature narrower than its two letters, a joiner control that takes no room, and
// characters beyond ASCII twice as wide as most letters.
constexpr const char* kNoJoin = "\xE2\x80\x8C";
// Widths per byte: a multibyte character counts once, at its lead byte, as 14. 'i', 'l' and space
// are 3, 'W' and 'M' are 12, and any other byte is 7. Examples: "ff" = 7 + 7 - 3 = 11, "AV" = 7 +
// 7 - 2 = 12.
int ProportionalWidth(const std::string& text) {
    int width = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // Continuation bytes add nothing.
        if ((c & 0xC0) == 0x80) continue;
        // The joiner's lead byte is skipped here and its two continuation bytes by the check
        // above, so it adds 0.
        if (text.compare(i, 3, kNoJoin) == 0) continue;
        // Each 'f' after an 'f' pulls 3 closer.
        if (c == 'f' && i > 0 && text[i - 1] == 'f') width -= 3;
        if (c >= 0x80)
            width += 2 * kCharWidth;
        else if (c == 'i' || c == 'l' || c == ' ')
            width += 3;
        else if (c == 'W' || c == 'M')
            width += 12;
        else
            width += kCharWidth;
        // A 'V' after an 'A' pulls 2 closer.
        if (c == 'V' && i > 0 && text[i - 1] == 'A') width -= 2;
    }
    return width;
}

struct LongListRow {
    std::string text;
    int level;
};

// The parent under which the special rows hang; tests find it by its text.
constexpr const char* kHolderRow = "Class Holder";

// Enough rows of ordinary texts that the list takes the font's advances and measures
// only the rows that may be the widest; `special` goes in the middle, under a parent.
std::vector<LongListRow> LongListRows(const std::vector<LongListRow>& special) {
    // 300 filler rows at levels cycling 0, 1, 2. Before filler 150 come the holder at level 0 and
    // the special rows one level deeper, so the holder is row 150 and the specials start at 151.
    std::vector<LongListRow> rows;
    for (int i = 0; i < 300; ++i) {
        if (i == 150) {
            rows.push_back({kHolderRow, 0});
            for (const auto& r : special) rows.push_back({r.text, r.level + 1});
        }
        rows.push_back({"Method Filler" + std::to_string(i) + "()", i % 3});
    }
    return rows;
}

// First row whose text matches, or -1.
int RowWithText(TreeListId id, const std::string& text) {
    const auto& rows = FindTreeList(id)->rows;
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i].text == text) return static_cast<int>(i);
    return -1;
}

// The rows in one refill (bounds, measured when they may be the widest), or one at a
// time (each measured as it comes): everything shown must come out the same.
TreeListId MakeLongList(const std::vector<LongListRow>& rows, bool inOneRefill) {
    // 10000 pixels high, room for 666 rows of 15.
    TreeListId id = CreateDetachedTreeList(0, 0, 200, 10000, 0);
    // Under the lock every row is laid out at once when it drops; without it each insert and level
    // change is laid out as it comes.
    if (inOneRefill) SetTreeListOption(id, TreeOptionRedrawLocked, 1);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        InsertTreeListRow(id, -1, rows[i].text, -1, 0);
        SetTreeListRowAttribute(id, static_cast<int>(i), TreeRowLevel, rows[i].level);
    }
    if (inOneRefill) SetTreeListOption(id, TreeOptionRedrawLocked, 0);
    return id;
}

// Compares only what the widths decide: content width, sideways range and whether the horizontal
// bar shows.
void ExpectSameRange(TreeListId bounded, TreeListId measured, const std::string& what) {
    const auto& a = *FindTreeList(bounded);
    const auto& b = *FindTreeList(measured);
    EXPECT_EQ(a.contentWidth, b.contentWidth) << what;
    EXPECT_EQ(a.maxHorizontal, b.maxHorizontal) << what;
    EXPECT_EQ(a.flags & TreeListHorizontalShown, b.flags & TreeListHorizontalShown) << what;
}

// The widest row is found among rows of every kind, and stays right as rows go, are
// folded away and come back.
TEST_F(TreeListTest, TheWidestRowOfALongListIsFoundWithoutMeasuringEveryRow) {
    struct Case {
        const char* name;
        std::vector<LongListRow> special;
    };
    const Case cases[] = {
        {"wide letters beat a longer text of narrow ones",
         {{"WWWWWWWWWWWWWWWWWWWWWWWWWWWW", 0}, {"iiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiii", 0}}},
        {"characters beyond ASCII",
         {{"Function 名前空間の中のとても長い名前の関数()", 1},
          {"Function an ASCII name of the same length", 1}}},
        {"tabs are measured as the spaces they become",
         {{"Field\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\tx", 0}}},
        {"a deep row with a short text", {{"deep", 14}, {"Method ALongerNameButNotSoDeep()", 2}}},
        {"pairs that kern closer",
         {{"AVAVAVAVAVAVAVAVAVAVAVAVAVAVAV", 0}, {"ABABABABABABABABABABABABABABAB", 0}}},
        {"a letter that forms a ligature with itself",
         {{"fafafafafafafafafafafafafafafafafafafafafafafafa", 0},
          {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", 0},
          {"ffffffffffffffffffffffffffffffffffffffffff", 0}}},
        {"only ordinary rows", {}},
    };
    Hooks().textWidth = [](int, const std::string& t) { return ProportionalWidth(t); };
    for (const auto& c : cases) {
        const auto rows = LongListRows(c.special);
        TreeListId bounded = MakeLongList(rows, true);
        TreeListId measured = MakeLongList(rows, false);
        ExpectSameRange(bounded, measured, std::string(c.name) + ": filled");

        // The widest rows go one by one (the next widest may have only a bound).
        for (int round = 0; round < 3; ++round) {
            const auto& list = *FindTreeList(measured);
            int widest = 0, extent = -1;
            for (std::size_t i = 0; i < list.rows.size(); ++i) {
                const auto& r = list.rows[i];
                // A row's extent is its full width plus indentStep for each level.
                const int e = r.fullWidth + list.indentStep * r.level;
                if (e > extent) {
                    extent = e;
                    widest = static_cast<int>(i);
                }
            }
            RemoveTreeListRow(bounded, widest, false);
            RemoveTreeListRow(measured, widest, false);
            ExpectSameRange(bounded, measured, std::string(c.name) + ": widest removed");
        }
        // A collapsed parent hides the rows below it until it opens again.
        const int holder = RowWithText(measured, kHolderRow);
        ASSERT_EQ(RowWithText(bounded, kHolderRow), holder);
        ToggleTreeListRow(bounded, holder, false);
        ToggleTreeListRow(measured, holder, false);
        ExpectSameRange(bounded, measured, std::string(c.name) + ": collapsed");
        ToggleTreeListRow(bounded, holder, false);
        ToggleTreeListRow(measured, holder, false);
        ExpectSameRange(bounded, measured, std::string(c.name) + ": expanded");
        // Trimming to 100 rows leaves only fillers before the holder.
        TrimTreeListRowsTo(bounded, 100);
        TrimTreeListRowsTo(measured, 100);
        ExpectSameRange(bounded, measured, std::string(c.name) + ": trimmed");
        FreeTreeList(bounded);
        FreeTreeList(measured);
    }
}

// When thousands of rows of about the same width may be the widest, the layout measures
// a part of them and the rest are measured a part at a time after it: meanwhile the
// range reaches past every row, and in the end it is what measuring every row gives.
TEST_F(TreeListTest, ManyRowsThatMayBeTheWidestAreMeasuredAPartAtATime) {
    Hooks().textWidth = [](int, const std::string& t) { return ProportionalWidth(t); };
    std::vector<LongListRow> rows;
    for (int i = 0; i < 3000; ++i) rows.push_back({"Method Filler" + std::to_string(1000 + i) + "()", 0});
    // One row's digits become "WW", giving it another width among 2999 rows of equal width.
    rows[2500].text = "Method FillerWW()";
    TreeListId bounded = MakeLongList(rows, true);
    TreeListId measured = MakeLongList(rows, false);
    const TreeListGadget& list = *FindTreeList(bounded);
    // The list built row by row gives the exact width.
    const int exact = FindTreeList(measured)->contentWidth;
    // After one layout, some widths are still left to measure.
    ASSERT_NE(list.flags & TreeListWidthsUnsettled, 0u);
    int steps = 0;
    for (bool more = true; more; ++steps) {
        // Meanwhile the content width never falls short of the exact one.
        EXPECT_GE(list.contentWidth, exact) << "step " << steps;
        ASSERT_LT(steps, 100);
        // Returns whether widths remain; the loop counts the calls and stops at 100.
        more = SettleTreeListWidths(bounded);
    }
    EXPECT_GT(steps, 1);
    ExpectSameRange(bounded, measured, "settled");
    // A settled list, and one measured row by row, have nothing left to settle.
    EXPECT_FALSE(SettleTreeListWidths(bounded));
    EXPECT_FALSE(SettleTreeListWidths(measured));
}

// A row known only by its bound is measured when the mouse comes to it: the shaded part
// and where the hover ends are the text's own width.
TEST_F(TreeListTest, TheHoverOfALongListEndsWhereTheRowsTextEnds) {
    Hooks().textWidth = [](int, const std::string& t) { return ProportionalWidth(t); };
    const auto rows = LongListRows({{"iiiiiiiiiiiiiiiiiiii", 0}, {"Function 名前()", 1}, {"AVAVAVAV", 2}});
    TreeListId bounded = MakeLongList(rows, true);
    TreeListId measured = MakeLongList(rows, false);
    // Row 3 is a filler, 150 the holder, 151 to 153 the specials and 303 the last filler.
    for (int row : {3, 150, 151, 152, 153, 303}) {
        const auto& exact = FindTreeList(measured)->rows[static_cast<std::size_t>(row)];
        const int end = exact.fullWidth + FindTreeList(measured)->indentStep * exact.level;
        // Points just inside, at and beyond the exact end of the row's extent.
        for (int x : {end - 2, end - 1, end, end + 1, end + 6}) {
            const int y = row * kRowHeight + 2;
            Feed(bounded, tk::CanvasMouseMove, x, y);
            Feed(measured, tk::CanvasMouseMove, x, y);
            EXPECT_EQ(GetTreeListHoveredRow(bounded), GetTreeListHoveredRow(measured))
                << "row " << row << " x " << x;
        }
        // Hovering is expected to have measured the row exactly in the bounded list too.
        EXPECT_EQ(FindTreeList(bounded)->rows[static_cast<std::size_t>(row)].fullWidth, exact.fullWidth)
            << "row " << row;
    }
    FreeTreeList(bounded);
    FreeTreeList(measured);
}

// A long list's short rows, far from the widest, are never laid out to be measured.
TEST_F(TreeListTest, ALongListDoesNotMeasureRowsThatCannotBeTheWidest) {
    std::vector<std::string> measured;
    Hooks().textWidth = [&](int, const std::string& t) {
        measured.push_back(t);
        return ProportionalWidth(t);
    };
    std::vector<LongListRow> rows;
    // 400 short rows, "x0" to "x399", and one long row at the end.
    for (int i = 0; i < 400; ++i) rows.push_back({"x" + std::to_string(i), 0});
    rows.push_back({"Function TheOnlyLongRowInTheList()", 0});
    TreeListId id = MakeLongList(rows, true);
    // The content width is the long row's width plus 1, plus padding on both sides.
    EXPECT_EQ(FindTreeList(id)->contentWidth,
              ProportionalWidth(rows.back().text) + 1 + 2 * FindTreeList(id)->padding);
    for (const char* text : {"x0", "x17", "x399"})
        EXPECT_EQ(std::count(measured.begin(), measured.end(), std::string(text)), 0) << text;
}

// A font set again (under the same number it may be another face or size) gives the
// list new advances: the rows are bounded and the widest found in the new font.
TEST_F(TreeListTest, ALongListTakesTheAdvancesOfItsNewFont) {
    int scale = 1;
    Hooks().textWidth = [&](int, const std::string& t) { return scale * ProportionalWidth(t); };
    // The deep row is the widest in the first font, the long one in the second.
    const auto rows = LongListRows({{"deep", 13}, {"Function BBBBBBBBBBBBBBBB", 0}});
    constexpr int kFont = 5;
    TreeListId bounded = MakeLongList(rows, true);
    // Set once at scale 1, then again under the same number after the measurer doubles.
    SetTreeListOption(bounded, TreeOptionFont, kFont);
    scale = 2;
    SetTreeListOption(bounded, TreeOptionFont, kFont);
    // The reference list is built at scale 2 and then given the font.
    TreeListId measured = MakeLongList(rows, false);
    SetTreeListOption(measured, TreeOptionFont, kFont);
    ExpectSameRange(bounded, measured, "the second font");
    // rows[152] is "Function BBBB...", the second special at level 1, so one indentStep is added
    // to its width.
    EXPECT_EQ(FindTreeList(bounded)->contentWidth,
              FindTreeList(measured)
                      ->rows[static_cast<std::size_t>(RowWithText(measured, rows[152].text))]
                      .fullWidth +
                  FindTreeList(measured)->indentStep);
}

// What a list shows: where each row stands (and which row stands at each place, as the
// drawing and the hover find it), which rows have children, the row height, the range
// it scrolls over.
struct ShownLayout {
    // visible holds each row's visibleIndex; rowAtPlace is the gadget's shownRows.
    std::vector<int> visible, rowAtPlace;
    std::vector<bool> children;
    int visibleRows = 0, rowHeight = 0, contentWidth = 0, maxFirstRow = 0, maxHorizontal = 0;
    // Defaulted equality compares every field, so one difference fails the check.
    bool operator==(const ShownLayout&) const = default;
};

ShownLayout ReadShownLayout(TreeListId id) {
    // Settles every pending width first, so a list still measuring in parts compares as finished.
    while (SettleTreeListWidths(id)) {
    }
    const TreeListGadget& list = *FindTreeList(id);
    ShownLayout shown;
    for (const auto& r : list.rows) {
        shown.visible.push_back(r.visibleIndex);
        shown.children.push_back((r.flags & TreeRowHasChildren) != 0);
    }
    shown.rowAtPlace = list.shownRows;
    shown.visibleRows = list.visibleRows;
    shown.rowHeight = list.rowHeight;
    shown.contentWidth = list.contentWidth;
    shown.maxFirstRow = list.maxFirstRow;
    shown.maxHorizontal = list.maxHorizontal;
    return shown;
}

// One line per layout for failure messages; a "+" marks a row with children.
std::string DescribeShownLayout(const ShownLayout& s) {
    std::string out = "rows " + std::to_string(s.visible.size()) + ", shown " +
                      std::to_string(s.visibleRows) + ", height " + std::to_string(s.rowHeight) +
                      ", content " + std::to_string(s.contentWidth) + ", first row up to " +
                      std::to_string(s.maxFirstRow) + ", sideways up to " + std::to_string(s.maxHorizontal) +
                      "; places:";
    for (std::size_t i = 0; i < s.visible.size(); ++i)
        out += " " + std::to_string(s.visible[i]) + (s.children[i] ? "+" : "");
    return out;
}

// The same rows put into a new list in one refill: laid out once, from nothing.
TreeListId CopyInOneLayout(TreeListId id) {
    const TreeListGadget& from = *FindTreeList(id);
    // Only the bits in TreeListCallerFlags go across, so flags such as TreeListVerticalShown are
    // left for the copy's own layout to set.
    TreeListId copy = CreateDetachedTreeList(0, 0, from.width, from.height, from.flags & TreeListCallerFlags);
    SetTreeListOption(copy, TreeOptionRedrawLocked, 1);
    // Each mark image is copied only when the source list holds a valid image for it.
    for (int option : {TreeOptionExpandedImage, TreeOptionCollapsedImage})
        if (tk::IsImage(static_cast<int>(GetTreeListOption(id, option))))
            SetTreeListOption(copy, option, GetTreeListOption(id, option));
    for (std::size_t i = 0; i < from.rows.size(); ++i) {
        const auto& r = from.rows[i];
        // Each row keeps its text, image and collapsed bit; its other flags come from the copy's
        // own layout.
        InsertTreeListRow(copy, -1, r.text, r.image, r.flags & TreeRowCollapsed);
        SetTreeListRowAttribute(copy, static_cast<int>(i), TreeRowLevel, r.level);
    }
    SetTreeListOption(copy, TreeOptionRedrawLocked, 0);
    return copy;
}

// Rows inserted, removed, written again, moved between levels, collapsed and expanded,
// given images, trimmed and refilled, one change at a time or many under the lock: the
// list laid out change by change shows what one layout of the same rows shows. Texts of
// a few widths repeat, so that the widest row has many rows as wide.
TEST_F(TreeListTest, ChangesLaidOutOneByOneShowWhatOneLayoutOfTheSameRowsShows) {
    Hooks().textWidth = [](int, const std::string& t) { return ProportionalWidth(t); };
    // One text appears twice, so it is picked twice as often.
    const std::vector<std::string> texts = {"",
                                            "x",
                                            "Field y",
                                            "Method Draw()",
                                            "Function LongerName(a:Int)",
                                            "WWWWWWWWWWWW",
                                            "iiiiiiiiiiiiiiiiiiii",
                                            "AVAVAVAVAVAV",
                                            "Function \xE5\x90\x8D\xE5\x89\x8D()",
                                            "Function LongerName(a:Int)"};
    const int narrow = tk::CreateImage(tk::AnyNumber, 12, 12, 0xFF00FF00);
    const int tall = tk::CreateImage(tk::AnyNumber, 24, 20, 0xFFFF0000);
    images.push_back(narrow);
    images.push_back(tall);
    // Five fixed seeds make every run repeat.
    for (const std::uint32_t seed : {1u, 7u, 42u, 1234u, 98765u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 random(seed);
        const auto pick = [&](int below) {
            // Returns 0 for an empty range rather than taking a remainder by 0.
            return below <= 0 ? 0 : static_cast<int>(random() % static_cast<unsigned>(below));
        };
        const auto text = [&] {
            return texts[static_cast<std::size_t>(pick(static_cast<int>(texts.size())))];
        };
        TreeListId id = CreateDetachedTreeList(0, 0, 200, 300, 0);
        MarkImages(id);
        SetTreeListOption(id, TreeOptionRedrawLocked, 1);
        // 400 rows at levels 0 to 2, about one in four collapsed.
        for (int i = 0; i < 400; ++i) {
            InsertTreeListRow(id, -1, text(), -1, pick(4) == 0 ? std::uint32_t{TreeRowCollapsed} : 0u);
            SetTreeListRowAttribute(id, i, TreeRowLevel, pick(3));
        }
        SetTreeListOption(id, TreeOptionRedrawLocked, 0);
        for (int step = 1; step <= 300; ++step) {
            // n and row are drawn once per step, so in a locked batch a later change may name a
            // row that removals or trims have put past the end.
            const int n = CountTreeListRows(id);
            const int row = pick(n);
            // One step in five batches 1 to 6 changes under the lock.
            const bool locked = pick(5) == 0;
            if (locked) SetTreeListOption(id, TreeOptionRedrawLocked, 1);
            for (int change = locked ? 1 + pick(6) : 1; change > 0; --change) {
                switch (pick(10)) {
                    case 0:
                        InsertTreeListRow(id, pick(n + 1), text(), -1,
                                          pick(3) == 0 ? std::uint32_t{TreeRowCollapsed} : 0u);
                        break;
                    case 1:
                        // Removals only above 50 rows, with children half the time.
                        if (n > 50) RemoveTreeListRow(id, row, pick(2) == 0);
                        break;
                    case 2:
                        SetTreeListRowText(id, row, TreeRowText, text());
                        break;
                    case 3:
                        SetTreeListRowAttribute(id, row, TreeRowLevel, pick(4));
                        break;
                    case 4:
                        SetTreeListRowAttribute(id, row, TreeRowCollapsedState, pick(2));
                        break;
                    case 5:
                        ToggleTreeListRow(id, row, false);
                        break;
                    case 6:
                        SetTreeListRowAttribute(id, row, TreeRowImage, pick(2) == 0 ? narrow : tall);
                        break;
                    case 7:
                        // Trims drop 0 to 19 rows, only above 100.
                        if (n > 100) TrimTreeListRowsTo(id, n - pick(20));
                        break;
                    default: {
                        // A refill that writes some rows again and drops their images.
                        BeginTreeListRefill(id);
                        // Writes between 10 fewer and 9 more rows than there are; rows past the
                        // end read back with empty text.
                        const int end = CountTreeListRows(id) + pick(20) - 10;
                        // One row in 8 gets a new text and one in 30 loses its image (-1).
                        for (int i = 0; i < end; ++i)
                            PutTreeListRow(id, pick(8) == 0 ? text() : GetTreeListRowText(id, i, TreeRowText),
                                           pick(30) == 0 ? -1
                                                         : static_cast<int>(
                                                               GetTreeListRowAttribute(id, i, TreeRowImage)));
                        TrimTreeListRows(id);
                        break;
                    }
                }
            }
            if (locked) SetTreeListOption(id, TreeOptionRedrawLocked, 0);
            const TreeListId copy = CopyInOneLayout(id);
            // Both lists are settled before they are read.
            const ShownLayout changed = ReadShownLayout(id), whole = ReadShownLayout(copy);
            ASSERT_TRUE(changed == whole) << "step " << step << "\nchanged: " << DescribeShownLayout(changed)
                                          << "\nwhole:   " << DescribeShownLayout(whole);
            FreeTreeList(copy);
        }
        FreeTreeList(id);
    }
}

// A change to a long list lays out the rows it touched and not the rows around them: a
// fill that adds its rows a part at a time costs each part the same however many rows
// came before.
TEST_F(TreeListTest, AChangeToALongListLaysOutTheRowsItTouched) {
    struct Case {
        const char* what;
        std::function<void(TreeListId)> change;
        std::int64_t mostRows;
    };
    constexpr int kRows = 20000;
    constexpr int kPart = 100;
    // Runs a change under the redraw lock, so it is laid out once when the lock drops.
    const auto locked = [](TreeListId id, const std::function<void()>& change) {
        SetTreeListOption(id, TreeOptionRedrawLocked, 1);
        change();
        SetTreeListOption(id, TreeOptionRedrawLocked, 0);
    };
    // mostRows bounds the growth of rowsLaidOut: 4 per added row, none for an unchanged refill, 4
    // for one renamed row, 8 for one level change and 4 for a trim at the end.
    const Case cases[] = {
        {"a part of rows added at the end",
         [&](TreeListId id) {
             locked(id, [&] {
                 for (int i = 0; i < kPart; ++i)
                     InsertTreeListRow(id, -1, "Method Added" + std::to_string(i) + "()", -1, 0);
             });
         },
         4 * kPart},
        {"the same rows written again",
         [&](TreeListId id) {
             locked(id, [&] {
                 BeginTreeListRefill(id);
                 for (int i = 0; i < kRows; ++i)
                     PutTreeListRow(id, GetTreeListRowText(id, i, TreeRowText), -1);
                 TrimTreeListRows(id);
             });
         },
         0},
        {"a row in the middle written again",
         [](TreeListId id) { SetTreeListRowText(id, kRows / 2, TreeRowText, "Method Renamed()"); }, 4},
        {"a row in the middle moved a level down",
         [](TreeListId id) { SetTreeListRowAttribute(id, kRows / 2, TreeRowLevel, 1); }, 8},
        {"rows trimmed off the end", [](TreeListId id) { TrimTreeListRowsTo(id, kRows - kPart); }, 4},
    };
    Hooks().textWidth = [](int, const std::string& t) { return ProportionalWidth(t); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<LongListRow> rows;
        for (int i = 0; i < kRows; ++i) rows.push_back({"Method Filler" + std::to_string(i) + "()", 0});
        const TreeListId id = MakeLongList(rows, true);
        // Pending widths settle before the count is taken, so settling is not charged to the
        // change.
        while (SettleTreeListWidths(id)) {
        }
        const TreeListGadget& list = *FindTreeList(id);
        const std::int64_t before = list.rowsLaidOut;
        c.change(id);
        EXPECT_LE(list.rowsLaidOut - before, c.mostRows);
        FreeTreeList(id);
    }
}

}  // namespace
