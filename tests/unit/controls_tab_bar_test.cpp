// Tab bar without a display: a bar without a canvas, a fixed-pitch text measurer and a
// recorder of posted events.
#include <gtest/gtest.h>

#include <cmath>

#include <string>
#include <vector>

#include "controls/control_support.h"
#include "controls/tab_bar.h"
#include "toolkit/canvas.h"
#include "toolkit/events.h"
#include "toolkit/images.h"
#include "toolkit/shortcuts.h"
#include "toolkit/toolkit.h"

namespace {

using namespace controls;

// kWindow is the window every posted event must carry. The two metrics are what the hooks report,
// so a text of n characters is 7n pixels wide and 13 high.
constexpr int kBar = 7001;
constexpr int kWindow = 3;
constexpr int kCharWidth = 7;
constexpr int kTextHeight = 13;

// One call of the postEvent hook; payload is a tab index, -1 or a special value, depending on the
// event.
struct Posted {
    int window;
    std::int64_t object;
    int subtype;
    std::int64_t payload;
};

class TabBarTest : public ::testing::Test {
  protected:
    // Every display call goes through a hook: posted events are recorded, text is measured at
    // fixed metrics, the held state of the left button comes from buttonHeld (true unless a test
    // clears it), and the clipboard is a plain string.
    void SetUp() override {
        ResetControlHooks();
        auto& h = Hooks();
        h.postEvent = [this](int w, std::int64_t o, int s, std::int64_t p) {
            posted.push_back({w, o, s, p});
        };
        h.textWidth = [](int, const std::string& t) { return kCharWidth * CountCharacters(t); };
        h.textHeight = [](int, const std::string&) { return kTextHeight; };
        h.leftButtonHeld = [this] { return buttonHeld; };
        h.clipboardText = [this] { return clipboard; };
        h.setClipboardText = [this](const std::string& t) { clipboard = t; };
        ResetTabBarsForTests();
    }
    void TearDown() override {
        ResetTabBarsForTests();
        ResetControlHooks();
    }

    // Defaults to 300 by 26. The returned reference is the registry's bar, which tests keep
    // reading after later calls change it.
    TabBarGadget& Make(std::uint32_t attributes = 0, int width = 300, int height = 26) {
        CreateDetachedTabBar(kBar, width, height, attributes, kWindow);
        return *FindTabBar(kBar);
    }
    void AddTabs(const std::vector<std::string>& texts) {
        // Index -1 appends, image -1 means no image, and user data is 0.
        for (const auto& t : texts) InsertTab(kBar, -1, t, -1, 0);
    }
    std::string Order() {
        std::string s;
        for (int i = 0; i < CountTabs(kBar); ++i) s += GetTabText(kBar, i);
        return s;
    }
    std::string SelectedText() {
        int i = GetSelectedTabIndex(kBar);
        return i < 0 ? "-" : GetTabText(kBar, i);
    }
    // Feeds one canvas event as the toolkit would deliver it.
    void Feed(int subtype, int x, int y, unsigned buttons = 0, int wheel = 0, unsigned modifiers = 0,
              int key = 0) {
        tk::InputSnapshot in;
        in.mouseX = x;
        in.mouseY = y;
        in.buttons = buttons;
        in.wheel = wheel;
        in.modifiers = modifiers;
        in.key = key;
        // The subtype rides on a WidgetEvent from kWindow to kBar; the snapshot carries the
        // position, buttons, wheel notches, modifiers and key.
        DispatchTabBarEvent(kBar, tk::ToolkitEvent{tk::WidgetEvent, kWindow, kBar, subtype, 0}, in);
    }
    // Moving first sets the hovered tab or button before the press, as a real mouse would.
    void Click(int x, int y) {
        Feed(tk::CanvasMouseMove, x, y);
        Feed(tk::CanvasLeftDown, x, y, tk::InputLeftButton);
        Feed(tk::CanvasLeftUp, x, y);
    }
    std::vector<Posted> Events(int subtype) {
        std::vector<Posted> out;
        for (const auto& p : posted)
            if (p.subtype == subtype) out.push_back(p);
        return out;
    }
    // Tests call this before reading lengths, positions, rows, arrows or rectangles.
    void Relayout() { LayoutTabBar(*FindTabBar(kBar)); }

    std::vector<Posted> posted;
    bool buttonHeld = true;
    std::string clipboard;
};

// ---- Model ----

TEST_F(TabBarTest, InsertPlacesTabsAndReturnsTheirIndex) {
    Make();
    EXPECT_EQ(InsertTab(kBar, -1, "A", -1, 0), 0);
    // With one tab, index 1 equals the count and appends.
    EXPECT_EQ(InsertTab(kBar, 1, "B", -1, 0), 1);   // index == count appends
    EXPECT_EQ(InsertTab(kBar, 0, "C", -1, 0), 0);   // before the first
    EXPECT_EQ(InsertTab(kBar, 99, "D", -1, 0), 3);  // no such tab: appends
    EXPECT_EQ(Order(), "CABD");
    // The new-tab item is kept apart from the tabs: it sets an attribute, returns its special
    // index and is not counted, so the count stays 4.
    EXPECT_EQ(InsertTab(kBar, kNewTabItem, "+", -1, 0), kNewTabItem);
    EXPECT_TRUE(FindTabBar(kBar)->attributes & TabBarNewTabItem);
    EXPECT_EQ(CountTabs(kBar), 4);
    RemoveTab(kBar, kNewTabItem);
    EXPECT_FALSE(FindTabBar(kBar)->attributes & TabBarNewTabItem);
}

TEST_F(TabBarTest, RemovingTheSelectedTabFollowsTheSelectionHistory) {
    struct Case {
        const char* name;
        std::vector<int> selections;  // indexes selected in order
        int remove;
        std::string expected;
    };
    // Removing the selected tab selects the tab it was chosen after. Without such history the next
    // tab is taken, or the previous one when it was last. The fourth case removes C, whose history
    // leads to B.
    const Case cases[] = {
        {"previously selected", {0, 2}, 2, "A"},
        {"no history: next", {1}, 1, "C"},
        {"no history, last: previous", {3}, 3, "C"},
        {"history through a removed tab", {0, 1, 2}, 2, "B"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ResetTabBarsForTests();
        Make();
        AddTabs({"A", "B", "C", "D"});
        for (int s : c.selections) SetCurrentTab(kBar, s);
        RemoveTab(kBar, c.remove);
        EXPECT_EQ(SelectedText(), c.expected);
    }
    ResetTabBarsForTests();
    Make();
    AddTabs({"A"});
    SetCurrentTab(kBar, 0);
    RemoveTab(kBar, 0);
    // Removing the only tab leaves no selection at all.
    EXPECT_EQ(GetSelectedTabIndex(kBar), -1);
}

// Select A, B, A; close A; close B; close the selected one: the history must never name
// the tab itself or a removed tab.
TEST_F(TabBarTest, SelectionHistoryNeverNamesItselfOrARemovedTab) {
    Make();
    AddTabs({"A", "B", "C"});
    SetCurrentTab(kBar, 0);
    SetCurrentTab(kBar, 1);
    SetCurrentTab(kBar, 0);
    RemoveTab(kBar, 0);  // A
    EXPECT_EQ(SelectedText(), "B");
    auto& bar = *FindTabBar(kBar);
    // After A goes, no remaining tab may name itself or an identity that FindTabById no longer
    // finds as the tab selected before it.
    for (const auto& t : bar.tabs) {
        EXPECT_NE(t.previousSelected, t.id) << t.text;
        if (t.previousSelected) {
            EXPECT_NE(FindTabById(bar, t.previousSelected), nullptr) << t.text;
        }
    }
    RemoveTab(kBar, 0);  // B
    EXPECT_EQ(SelectedText(), "C");
    RemoveTab(kBar, kSelectedTab);
    EXPECT_EQ(CountTabs(kBar), 0);
    EXPECT_EQ(GetSelectedTabIndex(kBar), -1);
    // Selected id 0 means no tab is selected.
    EXPECT_EQ(bar.selected, 0);
}

TEST_F(TabBarTest, DeselectHandsTheSelectionBack) {
    Make(TabBarMultiSelect);
    AddTabs({"A", "B", "C"});
    SetCurrentTab(kBar, 0);
    // In a multi-select bar, SelectTabItem makes B current alongside A; deselecting B hands the
    // current tab back to A.
    SelectTabItem(*FindTabBar(kBar), GetTabItem(kBar, 1));
    DeselectTabItem(*FindTabBar(kBar), GetTabItem(kBar, 1));
    EXPECT_EQ(SelectedText(), "A");
    EXPECT_TRUE(GetTabItem(kBar, 0)->selected);
    EXPECT_FALSE(GetTabItem(kBar, 1)->selected);
}

TEST_F(TabBarTest, SetCurrentTabWithTheSelectedIndexOnlyClearsTheFlags) {
    Make(TabBarMultiSelect);
    AddTabs({"A", "B", "C"});
    SetCurrentTab(kBar, 0);
    SelectTabItem(*FindTabBar(kBar), GetTabItem(kBar, 1));
    ASSERT_TRUE(GetTabItem(kBar, 0)->selected);
    // kSelectedTab keeps the current tab, B, and clears every tab's selected flag.
    SetCurrentTab(kBar, kSelectedTab);
    EXPECT_EQ(SelectedText(), "B");
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(GetTabItem(kBar, i)->selected) << i;
    // The new-tab item cannot become current, so nothing is selected.
    SetCurrentTab(kBar, kNewTabItem);
    EXPECT_EQ(GetSelectedTabIndex(kBar), -1);
}

TEST_F(TabBarTest, MoveTabGoesAfterOrBeforeTheTarget) {
    struct Case {
        int from, to;
        std::string expected;
    };
    // Moving forward lands after the target (0 to 2 gives BCAD), moving back lands before it (3 to
    // 1 gives ADBC), and a target past the end appends. A source past the end or equal to the
    // target changes nothing, and B stays selected by identity throughout.
    const Case cases[] = {{0, 2, "BCAD"}, {3, 1, "ADBC"}, {1, 9, "ACDB"}, {9, 0, "ABCD"}, {2, 2, "ABCD"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        ResetTabBarsForTests();
        Make();
        AddTabs({"A", "B", "C", "D"});
        SetCurrentTab(kBar, 1);
        MoveTab(kBar, c.from, c.to);
        EXPECT_EQ(Order(), c.expected);
        EXPECT_EQ(SelectedText(), "B");
    }
}

TEST_F(TabBarTest, IndexesIdentitiesAndSpecialValues) {
    Make();
    AddTabs({"A", "B", "C"});
    SetCurrentTab(kBar, 2);
    const TabItemId idB = GetTabItemId(kBar, 1);
    // Identities start at kFirstTabItemId, above any index, so calls taking a tab accept either
    // kind.
    EXPECT_GE(idB, kFirstTabItemId);
    EXPECT_EQ(GetTabIndex(kBar, idB), 1);
    EXPECT_EQ(GetTabText(kBar, idB), "B");
    EXPECT_EQ(GetTabIndex(kBar, kSelectedTab), 2);
    EXPECT_EQ(GetTabIndex(kBar, kNewTabItem), kNewTabItem);
    // An unknown negative value resolves to index 0, while kEventTab is -1 before any event has
    // named a tab.
    EXPECT_EQ(GetTabIndex(kBar, -7), 0);
    EXPECT_EQ(GetTabIndex(kBar, kEventTab), -1);
    RemoveTab(kBar, idB);
    // A stale identity names nothing, even though an index of that value never existed.
    EXPECT_EQ(GetTabIndex(kBar, idB), -1);
    EXPECT_EQ(GetTabItem(kBar, idB), nullptr);
    EXPECT_EQ(GetTabUserData(kBar, idB), 0);
    SetCurrentTab(kBar, -1);
    EXPECT_EQ(GetSelectedTabIndex(kBar), -1);
}

TEST_F(TabBarTest, TabColorsAreCopiedFromTheDefaults) {
    Make();
    AddTabs({"A"});
    SetTabBarDefault(TabDefaultTextColor, 0x112233);
    // -1 copies the current default and adds full alpha.
    SetTabColor(kBar, 0, TabTextColor, -1);
    EXPECT_EQ(GetTabItem(kBar, 0)->textColor, 0xFF112233u);
    SetTabBarDefault(TabDefaultTextColor, 0x445566);
    EXPECT_EQ(GetTabItem(kBar, 0)->textColor, 0xFF112233u);  // copied, not followed
    // An explicit colour has its alpha forced to 0xFF.
    SetTabColor(kBar, 0, TabBackColor, 0x00ABCDEF);
    EXPECT_EQ(GetTabItem(kBar, 0)->backColor, 0xFFABCDEFu);
}

TEST_F(TabBarTest, ChangesBetweenTwoPassesPostOneUpdate) {
    Make();
    AddTabs({"A", "B", "C"});
    SetTabText(kBar, 0, "X");
    SetCurrentTab(kBar, 1);
    // Changes made between two passes coalesce into one TabEventUpdate with payload -1; only after
    // that update is dispatched does a new change post again.
    EXPECT_EQ(Events(TabEventUpdate).size(), 1u);
    EXPECT_EQ(Events(TabEventUpdate)[0].payload, -1);
    DispatchTabBarEvent(kBar, tk::ToolkitEvent{tk::WidgetEvent, kWindow, kBar, TabEventUpdate, -1}, {});
    SetTabText(kBar, 0, "Y");
    EXPECT_EQ(Events(TabEventUpdate).size(), 2u);
}

TEST_F(TabBarTest, LockingNestsAndTheLastEndRedraws) {
    // This bar uses id 0. Locking is global and counted: drawing stays suspended until the count
    // is back to zero, and the final unlock lays out the pending bar at once.
    CreateDetachedTabBar(0, 300, 26, 0, kWindow);
    InsertTab(0, -1, "A", -1, 0);
    LockTabBarUpdates(true);
    LockTabBarUpdates(true);
    LockTabBarUpdates(false);
    EXPECT_TRUE(GetTabBarDefaults().drawingSuspended);
    LockTabBarUpdates(false);
    EXPECT_FALSE(GetTabBarDefaults().drawingSuspended);
    EXPECT_FALSE(FindTabBar(0)->updatePending);  // redrawn (laid out) at once
    LockTabBarUpdates(false);                    // an extra end is harmless
    EXPECT_FALSE(GetTabBarDefaults().drawingSuspended);
}

TEST_F(TabBarTest, OptionsFollowTheirCodes) {
    Make();
    AddTabs({"A", "B"});
    // A true last argument also sets the flag on the existing tabs and returns 1; with false only
    // the bar's attribute changes.
    EXPECT_EQ(SetTabBarOption(kBar, TabBarCloseButtons, 1, true), 1);
    EXPECT_TRUE(GetTabItem(kBar, 0)->tabFlags & TabBarCloseButtons);
    SetTabBarOption(kBar, TabBarCloseButtons, 0, false);
    EXPECT_FALSE(FindTabBar(kBar)->attributes & TabBarCloseButtons);
    EXPECT_TRUE(GetTabItem(kBar, 0)->tabFlags & TabBarCloseButtons);  // tabs keep theirs
    SetTabBarOption(kBar, TabOptionTextAlignment, 5, false);
    // Alignment 5 is stored as 1.
    EXPECT_EQ(FindTabBar(kBar)->textAlignment, 1);
    SetTabBarOption(kBar, TabOptionScrollPosition, 9, false);
    // Both tabs fit, so the scroll maximum is 0 and 9 is clamped to it.
    EXPECT_EQ(FindTabBar(kBar)->scrollPosition, 0);  // clamped to the maximum
    // An unknown option code returns 0.
    EXPECT_EQ(SetTabBarOption(kBar, 0x4000000, 1, false), 0);
}

TEST_F(TabBarTest, FreeTabBarClearsTheAutoRepeatTarget) {
    Make();
    SetTabBarRepeatTarget(kBar, kWindow);
    FreeTabBar(kBar);
    // Freeing the repeat target's bar disarms the auto-repeat by setting the target to -1.
    EXPECT_EQ(GetTabBarRepeatState().targetCanvas.load(), -1);
    EXPECT_EQ(FindTabBar(kBar), nullptr);
    FreeTabBar(kBar);  // nothing left: nothing happens
}

// ---- Measuring and layout ----

TEST_F(TabBarTest, TabLengthsCountPaddingButtonsAndLimits) {
    int image = tk::CreateImage(tk::AnyNumber, 32, 32, 0xFF0000FF);
    ASSERT_GE(image, 0);
    struct Case {
        const char* name;
        std::uint32_t attributes;
        std::string text;
        bool withImage;
        int minLength, maxLength;
        int expectedLength;
        std::string expectedShown;
    };
    // Tab length is 7 per character plus 12 padding: "abc" gives 21 + 12 = 33. A close button adds
    // 12, a check box 13, and an image 16 plus 3 beside text. A maximum of 54 leaves 42 pixels,
    // six characters of which ".." takes two, so "abcd..". A maximum below the padding still keeps
    // one character and "..".
    const Case cases[] = {
        {"plain", 0, "abc", false, 0, 10000, 21 + 12, "abc"},
        {"close button", TabBarCloseButtons, "abc", false, 0, 10000, 21 + 24, "abc"},
        {"check box", TabBarCheckBoxes, "abc", false, 0, 10000, 21 + 25, "abc"},
        {"image and text", 0, "abc", true, 0, 10000, 21 + 12 + 19, "abc"},
        {"image alone", 0, "", true, 0, 10000, 12 + 16, ""},
        {"minimum pads", 0, "abc", false, 60, 10000, 60, "abc"},
        {"maximum cuts", 0, "abcdefghij", false, 0, 12 + 7 * 6, 12 + 42, "abcd.."},
        {"maximum cuts to one", 0, "abcdefghij", false, 0, 5, 12 + 21, "a.."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ResetTabBarsForTests();
        Make(c.attributes);
        InsertTab(kBar, -1, c.text, c.withImage ? image : -1, 0);
        SetTabBarOption(kBar, TabOptionMinTabLength, c.minLength, false);
        SetTabBarOption(kBar, TabOptionMaxTabLength, c.maxLength, false);
        Relayout();
        EXPECT_EQ(GetTabItem(kBar, 0)->length, c.expectedLength);
        EXPECT_EQ(GetTabItem(kBar, 0)->shownText, c.expectedShown);
        // Cutting changes only the shown text, never the tab's own text.
        EXPECT_EQ(GetTabItem(kBar, 0)->text, c.text);
    }
    tk::FreeImage(image);
}

TEST_F(TabBarTest, EmptyBarShowsNoArrowsAndTheItemAtTheMargin) {
    auto& bar = Make();
    InsertTab(kBar, kNewTabItem, "", -1, 0);
    Relayout();
    EXPECT_EQ(bar.scrollMaximum, 0);
    EXPECT_FALSE(bar.attributes & (TabBarBackArrow | TabBarForwardArrow));
    // The item starts at the 4-pixel margin and, with empty text, is 12 + 16 long.
    EXPECT_EQ(bar.newTabItem.position, 4);
    EXPECT_EQ(bar.newTabItem.length, 12 + 16);
}

// Five tabs of 40 pixels need 1 + 5 x 39 = 196 pixels.
TEST_F(TabBarTest, ArrowsAppearOnlyWhenTheTabsDoNotFit) {
    struct Case {
        int width;
        bool arrows;
    };
    // The bar needs 196 plus 4 margin on each side: at 204 the tabs fit, at 203 the arrows appear.
    for (const Case c : {Case{196 + 8, false}, Case{196 + 7, true}}) {
        SCOPED_TRACE(c.width);
        ResetTabBarsForTests();
        auto& bar = Make(0, c.width);
        AddTabs({"aaaa", "bbbb", "cccc", "dddd", "eeee"});
        Relayout();
        EXPECT_EQ(bar.needed, 196);
        EXPECT_EQ((bar.attributes & TabBarBackArrow) != 0, c.arrows);
        EXPECT_EQ((bar.attributes & TabBarForwardArrow) != 0, c.arrows);
    }
}

TEST_F(TabBarTest, ScrolledTabsStartAfterTheArrowAndTheFade) {
    auto& bar = Make(0, 200);
    AddTabs({"aaaa", "bbbb", "cccc", "dddd", "eeee", "ffff", "gggg"});
    Relayout();
    ASSERT_TRUE(bar.attributes & TabBarBackArrow);
    // With arrows, the first tab starts at 16: margin 4 plus the 12-pixel back arrow.
    EXPECT_EQ(bar.tabs[0].position, 16);
    EXPECT_TRUE(bar.tabs[0].visible);
    SetTabBarOption(kBar, TabOptionScrollPosition, 2, false);
    Relayout();
    EXPECT_EQ(bar.scrollPosition, 2);
    // At scroll position 2, tab 2 starts 32 pixels of fade after 16, at 48. Tab 1 still shows
    // under the fade; tab 0 is parked at kTabHiddenBefore.
    EXPECT_EQ(bar.tabs[2].position, 48);
    EXPECT_EQ(bar.tabs[1].position + bar.tabs[1].length - 1, 48);  // ends under the fade
    EXPECT_TRUE(bar.tabs[1].visible);
    EXPECT_FALSE(bar.tabs[0].visible);
    EXPECT_EQ(bar.tabs[0].position, kTabHiddenBefore);
    // Available: 200 - 8 - 24 = 168; the tail from the maximum on fits in 168 - 32.
    int tail = 1;
    // Tails of 40-pixel tabs grow by 39 each: three tabs make 118, which fits in 136, and four
    // make 157, which does not, so seven tabs give a scroll maximum of 4.
    for (std::size_t i = static_cast<std::size_t>(bar.scrollMaximum); i < bar.tabs.size(); ++i)
        tail += bar.tabs[i].length - 1;
    EXPECT_LE(tail, 168 - 32);
    EXPECT_GT(tail + bar.tabs[static_cast<std::size_t>(bar.scrollMaximum) - 1].length - 1, 168 - 32);
}

TEST_F(TabBarTest, SelectingScrollsTheTabIntoView) {
    auto& bar = Make(0, 200);
    AddTabs({"aaaa", "bbbb", "cccc", "dddd", "eeee", "ffff", "gggg", "hhhh"});
    Relayout();
    SetCurrentTab(kBar, 6);
    Relayout();
    const auto& t = bar.tabs[6];
    EXPECT_TRUE(t.visible);
    EXPECT_LE(t.position + t.length - 1, 4 + 12 + bar.available + 32);
    const int position = bar.scrollPosition;
    // Selecting tab 6 scrolled the bar forward.
    EXPECT_GT(position, 0);
    // One step less would not show it whole.
    SetTabBarOption(kBar, TabOptionScrollPosition, position - 1, false);
    // Starting one step lower, selecting the same tab scrolls to the same position again, so the
    // position chosen is the one that shows the tab whole, whatever the start.
    SetCurrentTab(kBar, 6);
    Relayout();
    EXPECT_EQ(bar.scrollPosition, position);
    SetCurrentTab(kBar, 1);
    Relayout();
    // A tab before the view scrolls back to position 1.
    EXPECT_EQ(bar.scrollPosition, 1);
}

TEST_F(TabBarTest, ShortenTextsCutsTheLongestFirst) {
    // At width 150, 142 pixels are available, but the full tabs need 1 + 81 + 39 + 67 = 188, so
    // shortening cuts the 10-character text and leaves "bbbb" whole.
    auto& bar = Make(TabBarShortenTexts, 150);
    AddTabs({"aaaaaaaaaa", "bbbb", "cccccccc"});
    Relayout();
    EXPECT_FALSE(bar.attributes & TabBarBackArrow);
    EXPECT_LE(bar.needed, bar.available);
    EXPECT_EQ(bar.tabs[1].shownText, "bbbb");
    EXPECT_NE(bar.tabs[0].shownText, "aaaaaaaaaa");
    EXPECT_EQ(bar.tabs[0].shownText.substr(bar.tabs[0].shownText.size() - 2), "..");
    SetTabBarOption(kBar, TabBarShortenTexts, 0, false);
    // No Relayout is called before this check: changing the option lays the bar out again.
    EXPECT_EQ(bar.tabs[0].shownText, "aaaaaaaaaa");
}

TEST_F(TabBarTest, TabContentsArePlacedInsideTheTab) {
    auto& bar = Make(TabBarCloseButtons, 300, 26);
    AddTabs({"abcd", "efgh"});
    SetCurrentTab(kBar, 1);
    Relayout();
    // Rows are the bar's height of 26 less 4.
    EXPECT_EQ(bar.rowThickness, 22);
    const auto& t0 = bar.tabs[0];
    EXPECT_EQ(t0.rect.x, 4);
    EXPECT_EQ(t0.rect.y, 4);
    EXPECT_EQ(t0.rect.height, 23);
    EXPECT_EQ(t0.textBox.x, 4 + 6);
    // The close box starts 16 before the tab's end and is 13 wide.
    EXPECT_EQ(t0.closeBox.x, 4 + t0.length - 16);
    EXPECT_EQ(t0.closeBox.width, 13);
    const auto& t1 = bar.tabs[1];  // selected: taller and wider
    EXPECT_EQ(t1.rect.y, 0);
    EXPECT_EQ(t1.rect.height, 27);
    EXPECT_EQ(t1.rect.x, t1.position - 2);
    // The selected tab stands 2 pixels out on each side and reaches the top of the bar.
    EXPECT_EQ(t1.rect.width, t1.length + 4);
    SetTabBarOption(kBar, TabOptionTextAlignment, 1, false);
    SetTabBarOption(kBar, TabOptionMinTabLength, 100, false);
    Relayout();
    // With alignment 1 and a 100-pixel minimum, the 28-pixel text ends at margin 4 + 100, less the
    // 6 padding and the 12 the close button adds.
    EXPECT_EQ(bar.tabs[0].textBox.x + 28, 4 + 100 - 6 - 12);  // pushed to the end
}

TEST_F(TabBarTest, VerticalMirroredAndReversedBarsTurnTheirRectangles) {
    {
        auto& bar = Make(TabBarVertical, 26, 300);
        AddTabs({"abcd"});
        Relayout();
        const auto& t = bar.tabs[0];
        EXPECT_EQ(t.rect.width, 23);
        EXPECT_EQ(t.rect.x, 4);
        // Runs from the bottom upwards.
        EXPECT_EQ(t.rect.y + t.rect.height, 300 - 4);
        // A vertical tab's text is measured 5% longer: round(28 * 1.05) = 29, plus 12 padding, is
        // 41.
        EXPECT_EQ(t.length, static_cast<int>(std::lround(28 * 1.05)) + 12);
    }
    {
        ResetTabBarsForTests();
        auto& bar = Make(TabBarMirrored, 300, 26);
        AddTabs({"abcd"});
        Relayout();
        EXPECT_EQ(bar.tabs[0].rect.y, 26 - 4 - 23);  // hangs from the top
    }
    {
        ResetTabBarsForTests();
        auto& bar = Make(TabBarReversed | TabBarCloseButtons, 300, 26);
        AddTabs({"abcd"});
        Relayout();
        const auto& t = bar.tabs[0];
        // Reversed tabs run from the right margin, and their close button moves to the tab's left
        // side, 3 pixels in.
        EXPECT_EQ(t.rect.x + t.rect.width, 300 - 4);
        EXPECT_EQ(t.closeBox.x, t.rect.x + 3);
    }
}

TEST_F(TabBarTest, MultiRowBarsWrapJustifyAndResize) {
    auto& bar = Make(TabBarMultiRow, 100, 26);
    // With 92 available, two 40-pixel tabs take 1 + 39 + 39 = 79, and a third would need 118. So
    // the tabs wrap two per row into three rows, and the bar grows to 3 * 22 + 4 = 70 and posts
    // TabEventResized.
    AddTabs({"aaaa", "bbbb", "cccc", "dddd", "eeee"});  // 40 each; 92 available
    Relayout();
    EXPECT_EQ(bar.rowCount, 3);
    EXPECT_EQ(bar.height, 3 * 22 + 4);
    ASSERT_FALSE(Events(TabEventResized).empty());
    EXPECT_EQ(bar.tabs[0].row, 0);
    EXPECT_EQ(bar.tabs[1].row, 0);
    EXPECT_EQ(bar.tabs[2].row, 1);
    EXPECT_EQ(bar.tabs[4].row, 2);
    // Full rows end exactly at the available length.
    EXPECT_EQ(bar.tabs[1].position + bar.tabs[1].length, 4 + 92);
    // Full rows are stretched to end at 4 + 92, but the last row is not.
    EXPECT_EQ(bar.tabs[4].length, 40);  // the last row keeps its lengths
}

// The new-tab item follows the last tab; when the last row has no room left for it, the
// last tab takes the whole row and the item starts a row of its own.
TEST_F(TabBarTest, MultiRowBarsGiveTheNewTabItemARowWhenTheLastIsFull) {
    auto& bar = Make(TabBarMultiRow, 100, 26);  // 92 available
    // 40 + 82 - 1 = 121 exceeds 92, so the 82-pixel tab starts row 1. 82 + 19 - 1 = 100 leaves no
    // room for the item, so that tab is stretched to 92 and the item opens row 2 at the margin.
    AddTabs({"aaaa", "aaaaaaaaaa"});            // 40 and 82
    InsertTab(kBar, kNewTabItem, "+", -1, 0);   // 19
    Relayout();
    EXPECT_EQ(bar.tabs[0].row, 0);
    EXPECT_EQ(bar.tabs[1].row, 1);
    EXPECT_EQ(bar.tabs[1].length, 92);
    EXPECT_EQ(bar.newTabItem.row, 2);
    EXPECT_EQ(bar.newTabItem.position, 4);
    EXPECT_EQ(bar.rowCount, 3);
    // With room on the last row the item follows its last tab.
    RemoveTab(kBar, 1);
    // Now "bbbb" joins "aaaa" on row 0, so the item follows on row 1.
    InsertTab(kBar, -1, "bbbb", -1, 0);
    Relayout();
    EXPECT_EQ(bar.newTabItem.row, 1);
    // The item overlaps the last tab by one pixel, as tabs overlap each other.
    EXPECT_EQ(bar.newTabItem.position, bar.tabs[1].position + bar.tabs[1].length - 1);
}

// A bar whose row count changes while the left button is held keeps its size until the
// release, so a tab being pressed or dragged does not jump away from the mouse.
TEST_F(TabBarTest, RowChangesWaitForTheLeftButtonRelease) {
    auto& bar = Make(TabBarMultiRow, 100, 26);
    AddTabs({"aaaa", "bbbb"});
    Relayout();
    ASSERT_EQ(bar.rowCount, 1);
    const std::size_t resized = Events(TabEventResized).size();
    Feed(tk::CanvasLeftDown, 10, 15, tk::InputLeftButton);
    // A third tab would need a second row, but the left button is held down.
    InsertTab(kBar, -1, "cccc", -1, 0);
    Feed(tk::CanvasMouseMove, 11, 15, tk::InputLeftButton);
    EXPECT_EQ(bar.rowCount, 1);
    EXPECT_EQ(bar.height, 26);
    EXPECT_EQ(Events(TabEventResized).size(), resized);
    Feed(tk::CanvasLeftUp, 11, 15);
    // The release applies the held-back layout: two rows, height 2 * 22 + 4, and one more resize
    // event.
    EXPECT_EQ(bar.rowCount, 2);
    EXPECT_EQ(bar.height, 2 * 22 + 4);
    EXPECT_EQ(Events(TabEventResized).size(), resized + 1);
}

// The tab image's turned copy follows the bar: upwards text turns it counter-clockwise,
// downwards (mirrored) clockwise.
TEST_F(TabBarTest, TabImagesTurnWithVerticalAndMirroredBars) {
    constexpr std::uint32_t kMark = 0xFF0000FF;
    // A transparent 16-by-16 image with one opaque pixel, so each turn can be read from where that
    // pixel lands and from the opposite corner staying clear.
    int image = tk::CreateImage(tk::AnyNumber, 16, 16, 0);
    tk::Painter* draw = tk::BeginImagePaint(image);
    tk::SetPixel(*draw, 0, 0, kMark);  // top-left
    tk::EndPaint(draw);
    Make();
    InsertTab(kBar, -1, "A", image, 0);
    InsertTab(kBar, kNewTabItem, "", image, 0);
    auto pixelOf = [](int turned, int x, int y) {
        tk::Painter* p = tk::BeginImagePaint(turned);
        const std::uint32_t c = tk::GetPixel(*p, x, y);
        tk::EndPaint(p);
        return c;
    };
    struct Case {
        const char* name;
        std::uint32_t option;
        int markX, markY;
    };
    const Case cases[] = {
        {"horizontal: as it is", 0, 0, 0},
        {"vertical: counter-clockwise", TabBarVertical, 0, 15},
        {"vertical mirrored: clockwise", TabBarMirrored, 15, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Options are never cleared between cases, so the third case has both Vertical and
        // Mirrored set.
        if (c.option) SetTabBarOption(kBar, c.option, 1, false);
        for (const TabItem* t : {GetTabItem(kBar, 0), GetTabItem(kBar, kNewTabItem)}) {
            ASSERT_TRUE(tk::IsImage(t->orientedImage));
            EXPECT_EQ(pixelOf(t->orientedImage, c.markX, c.markY), kMark);
            EXPECT_EQ(pixelOf(t->orientedImage, 15 - c.markX, 15 - c.markY) >> 24, 0u);
        }
    }
    tk::FreeImage(image);
}

TEST_F(TabBarTest, ColorArithmeticSaturatesAndKeepsTheFirstAlpha) {
    // Each colour channel is clamped to 0 and 255, while alpha comes from the first operand:
    // 0x40FF8020 minus 0x00108030 gives EF, 00 and 00 (0x20 - 0x30 clamps to 0) under alpha 0x40.
    EXPECT_EQ(tk::AddColors(0xFFF0F0F0, 0xFF202020), 0xFFFFFFFFu);
    EXPECT_EQ(tk::SubtractColors(0xFF101010, 0xFF303030), 0xFF000000u);
    EXPECT_EQ(tk::AddColors(0x80102030, 0xFF010203), 0x80112233u);
    EXPECT_EQ(tk::SubtractColors(0x40FF8020, 0x00108030), 0x40EF0000u);
}

// ---- Input ----

TEST_F(TabBarTest, ClickSelectsAndPostsOnlyForAnotherTab) {
    Make();
    AddTabs({"aaaa", "bbbb"});
    Relayout();
    // Tabs start at 4, 43 and 82, so x = 50 is on the second tab.
    Click(50, 15);
    ASSERT_EQ(Events(TabEventSelect).size(), 1u);
    EXPECT_EQ(Events(TabEventSelect)[0].payload, 1);
    EXPECT_EQ(Events(TabEventSelect)[0].object, kBar);
    EXPECT_EQ(Events(TabEventSelect)[0].window, kWindow);
    EXPECT_EQ(GetSelectedTabIndex(kBar), 1);
    // Clicking the tab that is already selected posts nothing.
    Click(50, 15);
    EXPECT_EQ(Events(TabEventSelect).size(), 1u);
}

TEST_F(TabBarTest, CloseButtonPostsOnReleaseOverTheSameButton) {
    auto& bar = Make(TabBarCloseButtons);
    AddTabs({"aaaa", "bbbb"});
    Relayout();
    const TabRect close = bar.tabs[1].closeBox;
    // 5 pixels in lies inside the 13-pixel close box.
    const int cx = close.x + 5, cy = close.y + 5;
    Feed(tk::CanvasMouseMove, cx, cy);
    Feed(tk::CanvasLeftDown, cx, cy, tk::InputLeftButton);
    EXPECT_EQ(GetSelectedTabIndex(kBar), -1);  // a close press does not select
    Feed(tk::CanvasLeftUp, cx, cy);
    ASSERT_EQ(Events(TabEventClose).size(), 1u);
    EXPECT_EQ(Events(TabEventClose)[0].payload, 1);
    // kEventTab now resolves to the tab named by the last posted event.
    EXPECT_EQ(GetTabIndex(kBar, kEventTab), 1);
    // Moving off the button before the release posts nothing.
    Feed(tk::CanvasLeftDown, cx, cy, tk::InputLeftButton);
    // The press was on the close button, but the release is not, so no close is posted.
    Feed(tk::CanvasMouseMove, cx - 20, cy, tk::InputLeftButton);
    Feed(tk::CanvasLeftUp, cx - 20, cy);
    EXPECT_EQ(Events(TabEventClose).size(), 1u);
}

TEST_F(TabBarTest, DragStartsBeyondFourPixelsAndReorders) {
    auto& bar = Make();
    AddTabs({"aaaa", "bbbb", "cccc"});
    Relayout();
    Feed(tk::CanvasLeftDown, 10, 15, tk::InputLeftButton);
    // A 4-pixel move is not yet a drag; the 5-pixel move below starts one.
    Feed(tk::CanvasMouseMove, 14, 15, tk::InputLeftButton);
    EXPECT_EQ(bar.dragged, 0);
    Feed(tk::CanvasMouseMove, 15, 15, tk::InputLeftButton);
    EXPECT_NE(bar.dragged, 0);
    EXPECT_TRUE(Events(TabEventMoved).empty());
    // Past the start of the second tab (43).
    Feed(tk::CanvasMouseMove, 50, 15, tk::InputLeftButton);
    // The payload is the dragged tab's new index.
    ASSERT_EQ(Events(TabEventMoved).size(), 1u);
    EXPECT_EQ(Events(TabEventMoved)[0].payload, 1);
    EXPECT_EQ(Order(), "bbbbaaaacccc");
    Feed(tk::CanvasLeftUp, 50, 15);
    // The release ends the drag without another move event or a change of order.
    EXPECT_EQ(Events(TabEventMoved).size(), 1u);
    EXPECT_EQ(bar.dragged, 0);
    EXPECT_EQ(Order(), "bbbbaaaacccc");
}

TEST_F(TabBarTest, NoDragBarsDoNotReorder) {
    Make(TabBarNoDrag);
    AddTabs({"aaaa", "bbbb"});
    Relayout();
    Feed(tk::CanvasLeftDown, 10, 15, tk::InputLeftButton);
    Feed(tk::CanvasMouseMove, 60, 15, tk::InputLeftButton);
    EXPECT_EQ(Order(), "aaaabbbb");
}

TEST_F(TabBarTest, WheelChangesTheTabOneAtATimeWithoutWrapping) {
    Make();
    AddTabs({"aaaa", "bbbb", "cccc"});
    SetTabBarDefault(TabDefaultWheelAction, TabWheelSelects);
    SetTabBarDefault(TabDefaultWheelDirection, -1);
    SetCurrentTab(kBar, 0);
    Relayout();
    // Direction -1 makes a positive notch go back, and at the first tab there is no wrap, so
    // nothing changes or posts.
    Feed(tk::CanvasWheel, 10, 15, 0, 1);  // away from the user
    EXPECT_EQ(GetSelectedTabIndex(kBar), 0);
    EXPECT_TRUE(Events(TabEventSelect).empty());
    // Three notches still move only one tab.
    Feed(tk::CanvasWheel, 10, 15, 0, -3);  // towards the user, three notches: one tab
    EXPECT_EQ(GetSelectedTabIndex(kBar), 1);
    ASSERT_EQ(Events(TabEventSelect).size(), 1u);
    EXPECT_EQ(Events(TabEventSelect)[0].payload, 1);
}

TEST_F(TabBarTest, WheelScrollsABarWithArrows) {
    auto& bar = Make(0, 200);
    AddTabs({"aaaa", "bbbb", "cccc", "dddd", "eeee", "ffff", "gggg"});
    Relayout();
    Feed(tk::CanvasWheel, 100, 15, 0, -2);  // direction -1: two notches forward
    EXPECT_EQ(bar.scrollPosition, std::min(2, bar.scrollMaximum));
    Feed(tk::CanvasWheel, 100, 15, 0, 10);
    // Ten notches back clamp at 0.
    EXPECT_EQ(bar.scrollPosition, 0);
}

TEST_F(TabBarTest, DoubleClickOnEmptySpacePostsNew) {
    Make();
    AddTabs({"aaaa"});
    Relayout();
    // x = 200 lies past the only tab, so this is empty space; the event carries -1. A double-click
    // on the tab posts nothing, and nothing is posted once the default is off.
    Feed(tk::CanvasLeftDoubleClick, 200, 15);
    ASSERT_EQ(Events(TabEventNew).size(), 1u);
    EXPECT_EQ(Events(TabEventNew)[0].payload, -1);
    Feed(tk::CanvasLeftDoubleClick, 10, 15);
    EXPECT_EQ(Events(TabEventNew).size(), 1u);
    SetTabBarDefault(TabDefaultDoubleClickNew, 0);
    Feed(tk::CanvasLeftDoubleClick, 200, 15);
    EXPECT_EQ(Events(TabEventNew).size(), 1u);
}

TEST_F(TabBarTest, NewTabItemAndButtonPost) {
    auto& bar = Make(TabBarNewTabButton);
    AddTabs({"aaaa"});
    InsertTab(kBar, kNewTabItem, "+", -1, 0);
    Relayout();
    const TabRect item = bar.newTabItem.rect;
    Feed(tk::CanvasMouseMove, item.x + 3, item.y + 5);
    Feed(tk::CanvasLeftDown, item.x + 3, item.y + 5, tk::InputLeftButton);
    ASSERT_EQ(Events(TabEventNew).size(), 1u);
    // The new-tab item posts on the press, with kNewTabItem as payload, while the new-tab button
    // below posts only on the release, with -1.
    EXPECT_EQ(Events(TabEventNew)[0].payload, kNewTabItem);
    Feed(tk::CanvasLeftUp, item.x + 3, item.y + 5);
    Feed(tk::CanvasLeftDown, bar.newButtonX, bar.newButtonY, tk::InputLeftButton);
    EXPECT_EQ(bar.hoveredButton, TabButtonNewTab);
    Feed(tk::CanvasLeftUp, bar.newButtonX, bar.newButtonY);
    ASSERT_EQ(Events(TabEventNewButton).size(), 1u);
    EXPECT_EQ(Events(TabEventNewButton)[0].payload, -1);
}

TEST_F(TabBarTest, MiddleClickClosesOnlyWhenEnabled) {
    Make();
    AddTabs({"aaaa", "bbbb"});
    Relayout();
    // A middle press and release on the same tab closes it; a release on another tab does not.
    Feed(tk::CanvasMiddleDown, 50, 15);
    Feed(tk::CanvasMiddleUp, 50, 15);
    ASSERT_EQ(Events(TabEventClose).size(), 1u);
    EXPECT_EQ(Events(TabEventClose)[0].payload, 1);
    Feed(tk::CanvasMiddleDown, 50, 15);
    Feed(tk::CanvasMiddleUp, 10, 15);  // released on another tab
    EXPECT_EQ(Events(TabEventClose).size(), 1u);
    SetTabBarDefault(TabDefaultMiddleClickCloses, 0);
    Feed(tk::CanvasMiddleDown, 50, 15);
    Feed(tk::CanvasMiddleUp, 50, 15);
    EXPECT_EQ(Events(TabEventClose).size(), 1u);
}

TEST_F(TabBarTest, CheckBoxesToggleAndPost) {
    auto& bar = Make(TabBarCheckBoxes);
    AddTabs({"aaaa"});
    Relayout();
    const TabRect box = bar.tabs[0].checkBox;
    Feed(tk::CanvasMouseMove, box.x + 2, box.y + 2);
    Feed(tk::CanvasLeftDown, box.x + 2, box.y + 2, tk::InputLeftButton);
    // Pressing the check box does not select the tab; the release toggles the box and posts the
    // tab's index.
    EXPECT_EQ(GetSelectedTabIndex(kBar), -1);
    Feed(tk::CanvasLeftUp, box.x + 2, box.y + 2);
    EXPECT_TRUE(IsTabChecked(kBar, 0));
    ASSERT_EQ(Events(TabEventCheck).size(), 1u);
    EXPECT_EQ(Events(TabEventCheck)[0].payload, 0);
}

TEST_F(TabBarTest, ControlClickTogglesInMultiSelectBars) {
    Make(TabBarMultiSelect);
    AddTabs({"aaaa", "bbbb"});
    SetCurrentTab(kBar, 0);
    Relayout();
    // Control-click adds the second tab while the first stays selected. A second control press
    // removes it at once, without waiting for the release, and the two toggles post two select
    // events.
    Feed(tk::CanvasLeftDown, 50, 15, tk::InputLeftButton, 0, tk::InputControl);
    Feed(tk::CanvasLeftUp, 50, 15, 0, 0, tk::InputControl);
    EXPECT_TRUE(GetTabItem(kBar, 0)->selected);
    EXPECT_TRUE(GetTabItem(kBar, 1)->selected);
    Feed(tk::CanvasLeftDown, 50, 15, tk::InputLeftButton, 0, tk::InputControl);
    EXPECT_FALSE(GetTabItem(kBar, 1)->selected);
    EXPECT_EQ(Events(TabEventSelect).size(), 2u);
}

TEST_F(TabBarTest, InPlaceEditingTypesKeysAndEnds) {
    auto& bar = Make(TabBarEditTexts);
    AddTabs({"abc", "xyz"});
    Relayout();
    Feed(tk::CanvasLeftDown, 10, 15, tk::InputLeftButton);
    Feed(tk::CanvasLeftDoubleClick, 10, 15, tk::InputLeftButton);
    Feed(tk::CanvasLeftUp, 10, 15);
    ASSERT_NE(bar.edited, 0);
    // A press, double-click and release starts editing with the whole text selected, so the first
    // key replaces it.
    Feed(tk::CanvasInput, 10, 15, 0, 0, 0, 'Q');  // replaces the whole selection
    EXPECT_EQ(GetTabText(kBar, 0), "Q");
    Feed(tk::CanvasInput, 10, 15, 0, 0, 0, 0x00E9);
    Feed(tk::CanvasKeyDown, 10, 15, 0, 0, 0, tk::KeyLeft);
    Feed(tk::CanvasKeyDown, 10, 15, 0, 0, 0, tk::KeyBack);
    // After Q and the character typed as 0xE9, Left steps before the second character and Back
    // deletes Q, leaving only that character, stored as its UTF-8 bytes.
    EXPECT_EQ(GetTabText(kBar, 0), "\xC3\xA9");
    // With the cursor at 0, Shift+End selects the rest of the text, and Ctrl+C copies it to the
    // clipboard hook.
    Feed(tk::CanvasKeyDown, 10, 15, 0, 0, tk::InputShift, tk::KeyEnd);
    Feed(tk::CanvasKeyDown, 10, 15, 0, 0, tk::InputControl, 'C');
    EXPECT_EQ(clipboard, "\xC3\xA9");
    clipboard = "ne\nw";
    Feed(tk::CanvasKeyDown, 10, 15, 0, 0, tk::InputControl, 'V');
    // The pasted newline is dropped, so "ne\nw" replaces the selection as "new".
    EXPECT_EQ(GetTabText(kBar, 0), "new");
    // Return ends editing and posts TextEdited with the tab's index, because the text changed.
    Feed(tk::CanvasKeyDown, 10, 15, 0, 0, 0, tk::KeyReturn);
    EXPECT_EQ(bar.edited, 0);
    ASSERT_EQ(Events(TabEventTextEdited).size(), 1u);
    EXPECT_EQ(Events(TabEventTextEdited)[0].payload, 0);
    // Escape restores; an unchanged text posts nothing.
    Feed(tk::CanvasLeftDoubleClick, 10, 15);
    Feed(tk::CanvasInput, 10, 15, 0, 0, 0, 'z');
    Feed(tk::CanvasKeyDown, 10, 15, 0, 0, 0, tk::KeyEscape);
    EXPECT_EQ(GetTabText(kBar, 0), "new");
    EXPECT_EQ(Events(TabEventTextEdited).size(), 1u);
}

TEST_F(TabBarTest, EditingEndsWithAPressElsewhereOrLostFocus) {
    auto& bar = Make(TabBarEditTexts);
    AddTabs({"abc", "xyz"});
    Relayout();
    Feed(tk::CanvasLeftDoubleClick, 10, 15);
    Feed(tk::CanvasInput, 10, 15, 0, 0, 0, 'k');
    // A press outside ends editing and commits the typed change, posting TextEdited.
    Feed(tk::CanvasLeftDown, 200, 15, tk::InputLeftButton);
    EXPECT_EQ(bar.edited, 0);
    EXPECT_EQ(Events(TabEventTextEdited).size(), 1u);
    Feed(tk::CanvasLeftUp, 200, 15);
    Feed(tk::CanvasLeftDoubleClick, 10, 15);
    ASSERT_NE(bar.edited, 0);
    // Losing focus ends editing as well.
    Feed(tk::CanvasLostFocus, 10, 15);
    EXPECT_EQ(bar.edited, 0);
}

TEST_F(TabBarTest, DraggingBackwardsPassesTheEarlierTabs) {
    auto& bar = Make();
    AddTabs({"aaaa", "bbbb", "cccc"});  // at 4, 43 and 82
    Relayout();
    // x = 90 lies on the third tab, which spans 82 to 121; the 5-pixel move below starts the drag.
    Feed(tk::CanvasLeftDown, 90, 15, tk::InputLeftButton);
    Feed(tk::CanvasMouseMove, 95, 15, tk::InputLeftButton);
    ASSERT_NE(bar.dragged, 0);
    EXPECT_TRUE(Events(TabEventMoved).empty());
    // Crossing the second tab moves the dragged tab to index 1; crossing the first moves it to
    // index 0.
    Feed(tk::CanvasMouseMove, 60, 15, tk::InputLeftButton);  // before the end of the second tab
    ASSERT_EQ(Events(TabEventMoved).size(), 1u);
    EXPECT_EQ(Events(TabEventMoved)[0].payload, 1);
    EXPECT_EQ(Order(), "aaaaccccbbbb");
    Feed(tk::CanvasMouseMove, 20, 15, tk::InputLeftButton);
    ASSERT_EQ(Events(TabEventMoved).size(), 2u);
    EXPECT_EQ(Events(TabEventMoved)[1].payload, 0);
    EXPECT_EQ(Order(), "ccccaaaabbbb");
    Feed(tk::CanvasLeftUp, 20, 15);
    EXPECT_EQ(GetSelectedTabIndex(kBar), 0);  // the dragged tab was selected by its press
}

// The dragged tab is drawn at the mouse, gliding the last 24 pixels towards its place,
// and is held inside its row.
TEST_F(TabBarTest, DraggedTabFollowsTheMouseWithinItsRow) {
    struct Case {
        const char* name;
        std::uint32_t arrows;
        int scrollMaximum;
        int used;
        int position, mouse;
        int expected;
    };
    constexpr std::uint32_t kArrows = TabBarBackArrow | TabBarForwardArrow;
    // SetDraggedTabPosition centres the 40-pixel tab on the mouse, so mouse 200 gives 180. Mouse
    // 132 would centre it at 112, 12 pixels from its place at 100, and it is drawn at 103; at 24
    // pixels away it is at the mouse. It is held at the margin (4), behind the back arrow (16) and
    // at the row's end, 4 + 118 - 40 = 82, unless more tabs follow.
    const Case cases[] = {
        {"far: centred on the mouse", 0, 0, 400, 100, 200, 180},
        {"at its place", 0, 0, 400, 100, 120, 100},
        {"gliding: a quarter of the way", 0, 0, 400, 100, 132, 103},
        {"24 pixels away: at the mouse", 0, 0, 400, 100, 144, 124},
        {"not before the margin", 0, 0, 400, 10, 0, 4},
        {"not under the back arrow", kArrows, 0, 400, 20, 0, 16},
        {"not past the end of the row", 0, 0, 118, 82, 150, 82},
        {"past the end while more tabs follow", kArrows, 2, 118, 82, 150, 130},
    };
    auto& bar = Make();
    AddTabs({"aaaa"});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TabItem& tab = bar.tabs[0];
        bar.attributes = c.arrows;
        bar.scrollPosition = 0;
        bar.scrollMaximum = c.scrollMaximum;
        bar.rowUsedLength.assign(1, c.used);
        bar.mouseX = c.mouse;
        bar.mouseY = 15;
        tab.row = 0;
        tab.length = 40;
        tab.position = c.position;
        // The fields are set by hand before each call, so each case fixes every input the helper
        // reads.
        SetDraggedTabPosition(bar, tab);
        EXPECT_EQ(tab.position, c.expected);
    }
}

// Holding a dragged tab over a scroll arrow scrolls: the drag arms the auto-repeat.
TEST_F(TabBarTest, DraggingInABarWithArrowsArmsTheAutoRepeat) {
    auto& bar = Make(0, 200);
    AddTabs({"aaaa", "bbbb", "cccc", "dddd", "eeee", "ffff", "gggg"});
    Relayout();
    // The press is on the first tab, which is visible at scroll position 0.
    const int x = bar.tabs[0].position + 10;
    Feed(tk::CanvasLeftDown, x, 15, tk::InputLeftButton);
    EXPECT_EQ(GetTabBarRepeatState().targetCanvas.load(), -1);
    // Starting a drag arms the auto-repeat for this bar before any arrow is reached; hovering the
    // forward arrow then sets the arrow it repeats, and the release disarms it.
    Feed(tk::CanvasMouseMove, x + 5, 15, tk::InputLeftButton);
    ASSERT_NE(bar.dragged, 0);
    EXPECT_EQ(GetTabBarRepeatState().targetCanvas.load(), kBar);
    Feed(tk::CanvasMouseMove, bar.forwardX, bar.forwardY, tk::InputLeftButton);
    EXPECT_EQ(GetTabBarRepeatState().arrow.load(), TabButtonForward);
    Feed(tk::CanvasLeftUp, bar.forwardX, bar.forwardY);
    EXPECT_EQ(GetTabBarRepeatState().targetCanvas.load(), -1);
}

TEST_F(TabBarTest, TooltipsFollowTheHoveredTab) {
    auto& bar = Make(TabBarCloseButtons);
    AddTabs({"aaaa", "bbbb"});
    SetTabTooltip(kBar, 0, "first");
    Relayout();
    const TabRect close = bar.tabs[0].closeBox;
    struct Step {
        const char* where;
        int x, y;
        std::string tooltip;
    };
    // The tooltip is hidden on the close button and comes back on the tab; a tab without a tooltip
    // and empty space show none.
    const Step steps[] = {
        {"on the tab", bar.tabs[0].position + 8, 15, "first"},
        {"on its close button", close.x + 5, close.y + 5, ""},
        {"back on the tab", bar.tabs[0].position + 8, 15, "first"},
        {"on a tab without a tooltip", bar.tabs[1].position + 8, 15, ""},
        {"on empty space", 250, 15, ""},
    };
    for (const auto& s : steps) {
        Feed(tk::CanvasMouseMove, s.x, s.y);
        EXPECT_EQ(bar.tooltipShown, s.tooltip) << s.where;
    }
}

TEST_F(TabBarTest, DisabledTabsCannotBeSelectedOrChecked) {
    auto& bar = Make(TabBarCheckBoxes);
    AddTabs({"aaaa", "bbbb"});
    SetCurrentTab(kBar, 0);
    SetTabDisabled(kBar, 1, true);
    Relayout();
    const TabRect text = bar.tabs[1].textBox;
    // A click on a disabled tab selects nothing and posts nothing; neither does a click on its
    // check box.
    Click(text.x + 3, text.y + 3);
    EXPECT_EQ(GetSelectedTabIndex(kBar), 0);
    EXPECT_TRUE(Events(TabEventSelect).empty());
    const TabRect box = bar.tabs[1].checkBox;
    Click(box.x + 2, box.y + 2);
    EXPECT_FALSE(IsTabChecked(kBar, 1));
    EXPECT_TRUE(Events(TabEventCheck).empty());
    Relayout();
    // The disabled tab is drawn in the disabled state.
    EXPECT_EQ(bar.tabs[1].drawState, TabDrawDisabled);
}

// Horizontal text reads left to right in every bar, reversed ones included: a press in
// the edited text puts the cursor at the nearest character boundary, dragging selects.
TEST_F(TabBarTest, APressInTheEditedTextPlacesTheCursorAndDraggingSelects) {
    // The same steps run in a plain and in a reversed bar, because editing text reads left to
    // right in both.
    for (std::uint32_t extra : {0u, static_cast<std::uint32_t>(TabBarReversed)}) {
        SCOPED_TRACE(extra ? "reversed" : "plain");
        ResetTabBarsForTests();
        auto& bar = Make(TabBarEditTexts | extra);
        AddTabs({"abcdef", "xyz"});
        Relayout();
        const TabRect r = bar.tabs[0].rect;
        Feed(tk::CanvasLeftDown, r.x + 8, r.y + 8, tk::InputLeftButton);
        Feed(tk::CanvasLeftDoubleClick, r.x + 8, r.y + 8, tk::InputLeftButton);
        Feed(tk::CanvasLeftUp, r.x + 8, r.y + 8);
        ASSERT_NE(bar.edited, 0);
        const TabRect text = bar.tabs[0].textBox;
        // Over the text, the cursor shape is the I-beam. The press 16 pixels in rounds to the
        // boundary after two characters, with no selection.
        Feed(tk::CanvasMouseMove, text.x + 2 * kCharWidth + 2, text.y + 2);
        EXPECT_EQ(bar.editCursorShape, tk::CursorIBeam);
        Feed(tk::CanvasLeftDown, text.x + 2 * kCharWidth + 2, text.y + 2, tk::InputLeftButton);
        EXPECT_EQ(bar.editCursor, 2);
        EXPECT_EQ(bar.editSelection, 0);
        Feed(tk::CanvasMouseMove, text.x + 5 * kCharWidth - 1, text.y + 2, tk::InputLeftButton);
        Feed(tk::CanvasLeftUp, text.x + 5 * kCharWidth - 1, text.y + 2);
        // The release at 34 pixels rounds to boundary 5, and editSelection -3 puts the anchor
        // three characters back, at 2, so "cde" is selected.
        EXPECT_EQ(bar.editCursor, 5);
        EXPECT_EQ(bar.editSelection, -3);
        // The selection is drawn inverted over the characters it holds ("cde").
        auto pixelAt = [&](int x, int y) {
            // Draws the whole bar into a new bitmap each time, so it reflects the bar's state at
            // that moment.
            tk::Painter* p = tk::BeginBitmapPaint(bar.width, bar.height);
            DrawTabBar(bar, *p);
            const std::uint32_t c = tk::GetPixel(*p, x, y);
            tk::EndPaint(p);
            return c;
        };
        const int y = text.y + text.height / 2;
        const int selectedX = text.x + 3 * kCharWidth, plainX = text.x + kCharWidth;
        const std::uint32_t selectedLook = pixelAt(selectedX, y), plainLook = pixelAt(plainX, y);
        const TabItemId edited = bar.edited;
        // Editing is switched off briefly to draw the plain look: the selected pixel must be the
        // inverse of it in RGB and the unselected one identical, after which editing is restored.
        bar.edited = 0;
        EXPECT_EQ(selectedLook & 0xFFFFFF, ~pixelAt(selectedX, y) & 0xFFFFFF);
        EXPECT_EQ(plainLook, pixelAt(plainX, y));
        bar.edited = edited;
        Feed(tk::CanvasInput, 0, 0, 0, 0, 0, 'Z');
        // Typing replaces the selected "cde".
        EXPECT_EQ(GetTabText(kBar, 0), "abZf");
        const TabRect other = bar.tabs[1].rect;
        Feed(tk::CanvasMouseMove, other.x + 5, other.y + 5);
        // Over another tab, the cursor returns to the default shape.
        EXPECT_EQ(bar.editCursorShape, tk::CursorDefault);
    }
}

// ---- Scroll arrows and auto-repeat ----

TEST_F(TabBarTest, ArrowPressReleaseScrollsOneStepAndFaintArrowsAreNotHovered) {
    auto& bar = Make(0, 200);
    AddTabs({"aaaa", "bbbb", "cccc", "dddd", "eeee", "ffff", "gggg"});
    Relayout();
    Feed(tk::CanvasMouseMove, bar.backX, bar.backY);
    // At scroll position 0 the back arrow has nothing to do, so it is not hovered.
    EXPECT_EQ(bar.hoveredButton, TabButtonNone);  // nothing to scroll back to
    Feed(tk::CanvasLeftDown, bar.forwardX, bar.forwardY, tk::InputLeftButton);
    EXPECT_EQ(bar.hoveredButton, TabButtonForward);
    EXPECT_EQ(GetTabBarRepeatState().targetCanvas.load(), kBar);
    EXPECT_EQ(GetTabBarRepeatState().arrow.load(), TabButtonForward);
    Feed(tk::CanvasLeftUp, bar.forwardX, bar.forwardY);
    // The press arms the repeat, and the release scrolls one step and disarms it.
    EXPECT_EQ(bar.scrollPosition, 1);
    EXPECT_EQ(GetTabBarRepeatState().targetCanvas.load(), -1);
}

TEST_F(TabBarTest, AutoRepeatPostsAfterTheDelayThenEveryInterval) {
    auto& bar = Make(0, 200);
    AddTabs({"aaaa", "bbbb", "cccc", "dddd", "eeee", "ffff", "gggg"});
    Relayout();
    // Each step returns how long to wait before the next look; unarmed, that is the idle interval.
    EXPECT_EQ(RepeatTabBarStep(0), kRepeatIdleLookMs);
    Feed(tk::CanvasLeftDown, bar.forwardX, bar.forwardY, tk::InputLeftButton);
    std::vector<std::int64_t> postedAt;
    std::int64_t now = 10;
    // The loop stands in for the repeat thread, advancing time by each returned wait (at least 1
    // ms). Armed at 10, the first repeat posts at 260 and the next ones every 150 ms.
    for (int i = 0; i < 200 && now < 1000; ++i) {
        const std::size_t before = Events(TabEventRepeat).size();
        int wait = RepeatTabBarStep(now);
        if (Events(TabEventRepeat).size() > before) postedAt.push_back(now);
        now += std::max(wait, 1);
    }
    ASSERT_GE(postedAt.size(), 3u);
    EXPECT_EQ(postedAt[0], 10 + 250);
    EXPECT_EQ(postedAt[1] - postedAt[0], 150);
    EXPECT_EQ(postedAt[2] - postedAt[1], 150);
    const Posted repeat = Events(TabEventRepeat)[0];
    EXPECT_EQ(repeat.object, kBar);
    EXPECT_EQ(repeat.window, kWindow);
    EXPECT_EQ(repeat.payload, static_cast<std::int64_t>(TabButtonForward));
    // Each repeat that reaches the bar scrolls one step, up to the maximum.
    for (int i = 0; i < 20; ++i)
        DispatchTabBarEvent(
            kBar, tk::ToolkitEvent{tk::WidgetEvent, kWindow, kBar, TabEventRepeat, repeat.payload}, {});
    // Twenty repeats exceed the steps available, so scrolling stops at the maximum.
    EXPECT_EQ(bar.scrollPosition, bar.scrollMaximum);
    // The release stops the repeating.
    Feed(tk::CanvasLeftUp, bar.forwardX, bar.forwardY);
    // After the release, further steps post nothing.
    const std::size_t count = Events(TabEventRepeat).size();
    for (int i = 0; i < 20; ++i) now += RepeatTabBarStep(now);
    EXPECT_EQ(Events(TabEventRepeat).size(), count);
}

// The thread looks only every so often: a press that follows a release before its next
// look must still wait the first delay, not carry on with the earlier press's rhythm.
TEST_F(TabBarTest, APressSoonAfterAReleaseWaitsTheFirstDelayAgain) {
    auto& bar = Make(0, 200);
    AddTabs({"aaaa", "bbbb", "cccc", "dddd", "eeee", "ffff", "gggg"});
    Relayout();
    Feed(tk::CanvasLeftDown, bar.forwardX, bar.forwardY, tk::InputLeftButton);
    // The look at 0 arms the timing, and the look at 250 posts the first repeat.
    RepeatTabBarStep(0);  // armed
    RepeatTabBarStep(250);
    ASSERT_EQ(Events(TabEventRepeat).size(), 1u);
    Feed(tk::CanvasLeftUp, bar.forwardX, bar.forwardY);
    Feed(tk::CanvasLeftDown, bar.forwardX, bar.forwardY, tk::InputLeftButton);  // at 300, unseen
    // The look at 400 sees a new press and restarts the first delay, so the next post comes at
    // 650, not on the earlier press's rhythm.
    EXPECT_EQ(RepeatTabBarStep(400), kRepeatFirstDelayMs);
    EXPECT_EQ(Events(TabEventRepeat).size(), 1u);
    RepeatTabBarStep(649);
    EXPECT_EQ(Events(TabEventRepeat).size(), 1u);
    RepeatTabBarStep(650);
    EXPECT_EQ(Events(TabEventRepeat).size(), 2u);
    Feed(tk::CanvasLeftUp, bar.forwardX, bar.forwardY);
}

TEST_F(TabBarTest, ALostReleaseDoesNotScrollForever) {
    auto& bar = Make(0, 200);
    AddTabs({"aaaa", "bbbb", "cccc", "dddd", "eeee", "ffff", "gggg"});
    Relayout();
    Feed(tk::CanvasLeftDown, bar.forwardX, bar.forwardY, tk::InputLeftButton);
    // The repeat event checks the button hook; finding it released, it neither scrolls nor stays
    // armed.
    buttonHeld = false;  // the release went somewhere else
    DispatchTabBarEvent(
        kBar, tk::ToolkitEvent{tk::WidgetEvent, kWindow, kBar, TabEventRepeat, TabButtonForward}, {});
    EXPECT_EQ(bar.scrollPosition, 0);
    EXPECT_EQ(GetTabBarRepeatState().targetCanvas.load(), -1);
}

TEST_F(TabBarTest, AutoRepeatThreadStartsAndStops) {
    // Starting twice leaves one thread running, and stopping twice does no harm.
    StartTabBarAutoRepeat();
    EXPECT_TRUE(IsTabBarAutoRepeatRunning());
    StartTabBarAutoRepeat();  // once only
    StopTabBarAutoRepeat();
    EXPECT_FALSE(IsTabBarAutoRepeatRunning());
    StopTabBarAutoRepeat();
}

TEST_F(TabBarTest, EventsOfTheProgramRangeSetTheLastEventTab) {
    Make();
    AddTabs({"aaaa", "bbbb"});
    // Dispatching a close event of this range returns false, yet records tab 1 as the event tab
    // that kEventTab resolves to.
    EXPECT_FALSE(
        DispatchTabBarEvent(kBar, tk::ToolkitEvent{tk::WidgetEvent, kWindow, kBar, TabEventClose, 1}, {}));
    EXPECT_EQ(GetTabIndex(kBar, kEventTab), 1);
    EXPECT_EQ(GetTabText(kBar, kEventTab), "bbbb");
}

}  // namespace
