// The program's own tab bar: one canvas whose look and behaviour are drawn and decided
// here. A bar is addressed by its widget number; its tabs by index (0 = first shown) or
// by one of the special indexes below, or by a tab's identity (TabItemId), a handle that
// is looked up among the bar's tabs and so is never followed once the tab is gone.
//
// The work is split by concern: tab_bar_model.cpp (records and operations),
// tab_bar_layout.cpp (measuring and placing), tab_bar_draw.cpp (painting),
// tab_bar_input.cpp (mouse, wheel and keys), tab_bar_edit.cpp (in-place text editing),
// tab_bar_repeat.cpp (the auto-repeat thread of held scroll arrows).
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "toolkit/events.h"
#include "toolkit/painter.h"

namespace controls {

// A tab index, a special index or a tab identity.
using TabIndex = std::int64_t;
inline constexpr TabIndex kNoTab = -1;
inline constexpr TabIndex kNewTabItem = -2;
inline constexpr TabIndex kSelectedTab = -3;
inline constexpr TabIndex kEventTab = -4;
// Tab identities: far above any widget number or tab count, each one used once.
using TabItemId = std::int64_t;
inline constexpr TabItemId kFirstTabItemId = std::int64_t{1} << 40;

enum TabBarAttribute : std::uint32_t {
    TabBarCloseButtons = 0x1,
    TabBarNewTabItem = 0x2,
    TabBarShortenTexts = 0x4,
    TabBarMirrored = 0x8,
    TabBarVertical = 0x10,
    TabBarNoDrag = 0x20,
    TabBarMultiRow = 0x40,
    TabBarBottomLine = 0x80,
    TabBarNewTabButton = 0x100,
    TabBarEditTexts = 0x200,
    TabBarMultiSelect = 0x400,
    TabBarCheckBoxes = 0x800,
    TabBarCloseOnSelected = 0x1000,
    TabBarReversed = 0x2000,
    TabBarBackArrow = 0x40000000,
    TabBarForwardArrow = 0x80000000,
};

// Hovered / pressed button codes.
enum TabBarButton : std::uint32_t {
    TabButtonNone = 0,
    TabButtonNewTab = 256,
    TabButtonBack = TabBarBackArrow,
    TabButtonForward = TabBarForwardArrow,
};

enum TabEvent : int {
    TabEventRepeat = 0x40000,
    TabEventUpdate = 0x40001,
    TabEventSelect = 0x40002,
    TabEventResized = 0x40003,
    TabEventNew = 0x40004,
    TabEventClose = 0x40005,
    TabEventMoved = 0x40006,
    TabEventTextEdited = 0x40007,
    TabEventCheck = 0x40008,
    TabEventNewButton = 0x40009,
};

// Options of SetTabBarOption beyond the attribute flags.
enum TabBarOptionCode : std::uint32_t {
    TabOptionTextAlignment = 0x1000000,
    TabOptionScrollPosition = 0x2000000,
    TabOptionMaxTabLength = 0x8000000,
    TabOptionMinTabLength = 0x10000000,
    TabOptionCornerRadius = 0x20000000,
};

// Codes of SetTabBarDefault.
enum TabBarDefaultCode : int {
    TabDefaultWheelDirection = 1,
    TabDefaultWheelAction = 2,
    TabDefaultDrawingSuspended = 4,
    TabDefaultMiddleClickCloses = 8,
    TabDefaultDoubleClickNew = 16,
    TabDefaultFaceColor = 32,
    TabDefaultBorderColor = 64,
    TabDefaultTabColor = 128,
    TabDefaultTextColor = 256,
};

enum TabWheelAction : int { TabWheelScrolls = 1, TabWheelSelects = 2 };
enum TabColorWhich : int { TabTextColor = 1, TabBackColor = 2 };
enum TabDrawState : int {
    TabDrawDisabled = -1,
    TabDrawNormal = 0,
    TabDrawHovered = 1,
    TabDrawSelected = 2,
    TabDrawDragged = 3
};

// Positions of tabs that are not shown.
inline constexpr int kTabHiddenBefore = -65535;
inline constexpr int kTabHiddenAfter = 65535;

struct TabBarDefaults {
    std::uint32_t faceColor = 0;
    std::uint32_t tabColor = 0;
    std::uint32_t hoverShade = 0xFF101010;
    std::uint32_t selectedShade = 0xFF101010;
    std::uint32_t borderColor = 0;
    std::uint32_t textColor = 0;
    int textPadding = 6;
    int crossPadding = 5;
    int margin = 4;
    int spacing = 3;
    int closeButtonSize = 13;
    int checkBoxSize = 10;
    int imageSize = 16;
    int arrowGlyphSize = 5;
    int arrowButtonLength = 12;
    int newTabButtonSize = 18;
    int cornerRadius = 3;
    int minTabLength = 0;
    int maxTabLength = 10000;
    int textAlignment = -1;
    double verticalTextZoom = 1.05;
    int fadeLength = 32;
    int wheelDirection = -1;
    int wheelAction = TabWheelScrolls;
    bool doubleClickNew = true;
    bool middleClickCloses = true;
    int defaultFont = 0;
    bool drawingSuspended = false;
};

struct TabRect {
    int x = 0, y = 0, width = 0, height = 0;
};

struct TabItem {
    TabItemId id = 0;
    std::string text;
    std::string shownText;
    std::uint32_t textColor = 0;
    std::uint32_t backColor = 0;
    int image = -1;          // 16 x 16 copy owned by the tab
    int orientedImage = -1;  // the copy turned for vertical bars
    std::int64_t userData = 0;
    std::uint32_t tabFlags = 0;
    bool disabled = false;
    bool selected = false;
    bool checked = false;
    std::string tooltip;
    int length = 0;
    int row = 0;
    int position = 0;  // along its row, in bar coordinates
    bool visible = false;
    int drawState = TabDrawNormal;
    // Layout results in canvas coordinates.
    TabRect rect;
    int paddingAlong = 0, paddingAcross = 0;
    TabRect closeBox, textBox, checkBox, imageBox;
    TabItemId previousSelected = 0;  // the selection history: 0 = none
    // The shown text's measures in the bar's font, kept until either changes.
    std::string measuredText;
    int measuredFont = -1;
    int measuredWidth = 0;
    int measuredHeight = 0;
};

struct TabBarGadget {
    int canvas = -1;
    int window = -1;
    int font = 0;
    std::uint32_t attributes = 0;
    std::vector<TabItem> tabs;
    TabItem newTabItem;
    // Interaction references are identities (0 = none), looked up when used.
    TabItemId selected = 0;
    TabItemId dragged = 0;
    TabItemId hovered = 0;
    TabItemId hoveredClose = 0;
    TabItemId hoveredCheck = 0;
    std::uint32_t hoveredButton = TabButtonNone;
    TabItemId dragCandidate = 0;
    TabItemId pressed = 0;
    TabItemId closePressed = 0;
    TabItemId checkPressed = 0;
    std::uint32_t pressedButton = TabButtonNone;
    int pressX = 0, pressY = 0;
    int mouseX = 0, mouseY = 0;
    unsigned mouseButtons = 0;  // buttons held during the event being handled
    bool moved = false;
    std::int32_t lastEventTab = -1;
    int scrollPosition = 0;
    int scrollMaximum = 0;
    bool makeVisible = false;
    int available = 0;
    int needed = 0;
    int cornerRadius = 3;
    int minTabLength = 0;
    int maxTabLength = 10000;
    int textAlignment = -1;
    std::string tooltipCandidate;
    std::string tooltipShown;
    int rowThickness = 0;
    int rowCount = 0;
    std::vector<int> rowUsedLength;
    // In-place editing.
    TabItemId edited = 0;
    std::string originalText;
    int editCursor = 0;
    int editSelection = 0;  // signed: the other end is editCursor + editSelection
    bool mouseSelecting = false;
    int editCursorShape = 0;
    // Buttons (canvas coordinates).
    int backX = 0, backY = 0, forwardX = 0, forwardY = 0, newButtonX = 0, newButtonY = 0;
    int arrowWidth = 0, arrowHeight = 0, newButtonSize = 0;
    bool updatePending = false;
    // A bar without a canvas (tests, measuring) keeps its own size.
    bool detached = false;
    int width = 0, height = 0;
};

// ---- Process-wide defaults and the auto-repeat state ----

TabBarDefaults& GetTabBarDefaults();
// Fills the defaults from the system (start-up, before any bar exists).
void SetupTabBarDefaults();

// ---- Operations by widget number ----

int CreateTabBar(int number, int x, int y, int width, int height, std::uint32_t attributes, int window);
// A bar without a canvas: every operation works, nothing is drawn on screen. The number
// is the bar's own (it must not be a widget's).
int CreateDetachedTabBar(int number, int width, int height, std::uint32_t attributes, int window);
void FreeTabBar(int widget);
TabBarGadget* FindTabBar(int widget);

TabIndex InsertTab(int widget, TabIndex index, const std::string& text, int image, std::int64_t userData);
void RemoveTab(int widget, TabIndex index);
void SetTabText(int widget, TabIndex index, const std::string& text);
std::string GetTabText(int widget, TabIndex index);
void SetTabTooltip(int widget, TabIndex index, const std::string& text);
void SetTabImage(int widget, TabIndex index, int image);
void SetTabColor(int widget, TabIndex index, int which, std::int64_t color);
void SetTabUserData(int widget, TabIndex index, std::int64_t value);
std::int64_t GetTabUserData(int widget, TabIndex index);
void SetTabChecked(int widget, TabIndex index, bool checked);
bool IsTabChecked(int widget, TabIndex index);
void SetTabDisabled(int widget, TabIndex index, bool disabled);
int CountTabs(int widget);
void MoveTab(int widget, TabIndex from, TabIndex to);
void SetCurrentTab(int widget, TabIndex index);
int GetSelectedTabIndex(int widget);
TabIndex GetTabIndex(int widget, TabIndex index);
// The index of the tab at a point of the bar's canvas (as hovering finds it), or kNoTab.
TabIndex GetTabIndexAt(int widget, int x, int y);
TabItem* GetTabItem(int widget, TabIndex index);
// The identity of the tab at the index (0 when it names none).
TabItemId GetTabItemId(int widget, TabIndex index);
int SetTabBarOption(int widget, std::uint32_t option, std::int64_t value, bool allTabs);
void SetTabBarDefault(int code, std::int64_t value);
void LockTabBarUpdates(bool begin);
void RedrawTabBar(int widget);
void SetTabBarFont(int widget, int font);

// ---- Operations on the record ----

TabItem* FindTabItem(TabBarGadget& bar, TabIndex index);
TabItem* FindTabById(TabBarGadget& bar, TabItemId id);  // the new-tab item too
int IndexOfTab(const TabBarGadget& bar, TabItemId id);  // -2 for the item, -1 for none
void DeleteTabItem(TabBarGadget& bar, TabItemId tab);
void SelectTabItem(TabBarGadget& bar, TabItem* tab);
void DeselectTabItem(TabBarGadget& bar, TabItem* tab);
void ApplyTabImage(TabBarGadget& bar, TabItem& tab, int image);
void FreeTabImages(TabItem& tab);
void OrientTabImage(const TabBarGadget& bar, TabItem& tab);
void RequestTabBarUpdate(TabBarGadget& bar);
bool ShowsCloseButton(const TabItem& tab);

// ---- Layout (tab_bar_layout.cpp) ----

void LayoutTabBar(TabBarGadget& bar);
int MeasureTab(TabBarGadget& bar, TabItem& tab, bool isNewTabItem);
int GetTabBarSpace(const TabBarGadget& bar, bool withItemRoom);
int ShortenTabTexts(TabBarGadget& bar, int available);
// The bar's length along its tabs and its size across them.
int TabBarLength(const TabBarGadget& bar);
int TabBarCrossSize(const TabBarGadget& bar);
// The mouse coordinate along the bar (tab positions are measured in it).
int TabBarMouseAlong(const TabBarGadget& bar, int x, int y);
// The row under a canvas point (multi-row bars; row 0 touches the content).
int TabBarRowAt(const TabBarGadget& bar, int x, int y);

// ---- Drawing (tab_bar_draw.cpp) ----

void DrawTabBar(TabBarGadget& bar, tk::Painter& p);
void DrawTab(TabBarGadget& bar, tk::Painter& p, TabItem& tab);

// ---- Input (tab_bar_input.cpp, tab_bar_edit.cpp) ----

// The canvas's callback: true when the event is consumed (the bar's own repeat and
// update requests).
bool DispatchTabBarEvent(int widget, const tk::ToolkitEvent& event, const tk::InputSnapshot& input);
void HandleTabBarInput(TabBarGadget& bar, int subtype, const tk::InputSnapshot& input);
bool IsPointInTabRect(const TabBarGadget& bar, int x, int y, int width, int height);
// Returns true while the event was taken by in-place editing.
void HandleTabTextEdit(TabBarGadget& bar, int subtype, const tk::InputSnapshot& input);
void StartTabTextEdit(TabBarGadget& bar, TabItem& tab);
void EndTabTextEdit(TabBarGadget& bar, bool keep);
void SetDraggedTabPosition(TabBarGadget& bar, TabItem& tab);

// ---- Auto-repeat of held scroll arrows (tab_bar_repeat.cpp) ----

// The state shared with the auto-repeat thread. The target and arrow are written under
// the mutex and are atomic so the thread's unlocked look is sound.
struct TabBarRepeatState {
    std::mutex mutex;
    std::atomic<int> targetCanvas{-1};
    std::atomic<int> targetWindow{-1};
    std::atomic<std::uint32_t> arrow{0};
    // Counts the presses that set a target, so a new press soon after a release waits the
    // first delay again instead of joining the old press's rhythm.
    std::atomic<std::uint64_t> targetSerial{0};
    // The thread.
    std::thread thread;
    std::mutex wakeMutex;
    std::condition_variable wake;
    std::atomic<bool> stop{false};
    // Step state (thread only, or a test driving RepeatTabBarStep).
    bool armed = false;
    std::uint64_t armedSerial = 0;
    std::int64_t nextPostAt = 0;

    TabBarRepeatState() = default;
    TabBarRepeatState(const TabBarRepeatState&) = delete;
    TabBarRepeatState& operator=(const TabBarRepeatState&) = delete;
    // Stops the thread if it still runs: a process that ends without stopping it (a
    // test program leaving early) would otherwise destroy the condition variable the
    // thread waits on, which waits forever.
    ~TabBarRepeatState();
};
TabBarRepeatState& GetTabBarRepeatState();
// Under the mutex: this bar becomes the target (or none with -1).
void SetTabBarRepeatTarget(int canvas, int window);
// After a target was set: the thread, asleep while no arrow is held, looks again.
void WakeTabBarRepeat();
void SetTabBarRepeatArrow(std::uint32_t arrow);
// One look of the repeat loop at time `now`: posts TabEventRepeat when due. Returns the
// milliseconds to wait before the next look.
int RepeatTabBarStep(std::int64_t now);
// The thread: started once at start-up, stopped and joined at exit. While no arrow is
// held it sleeps until one is.
void StartTabBarAutoRepeat();
void StopTabBarAutoRepeat();
bool IsTabBarAutoRepeatRunning();

inline constexpr int kRepeatIdleLookMs = 50;
inline constexpr int kRepeatFirstDelayMs = 250;
inline constexpr int kRepeatIntervalMs = 150;

// Forgets every bar and restores the defaults (tests).
void ResetTabBarsForTests();

}  // namespace controls
