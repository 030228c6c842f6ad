// Tab bar records and operations: inserting, removing, selecting and reordering tabs,
// options and process-wide defaults.
#include <algorithm>
#include <map>
#include <memory>

#include "controls/control_support.h"
#include "controls/tab_bar.h"
#include "toolkit/canvas.h"
#include "toolkit/events.h"
#include "toolkit/fonts.h"
#include "toolkit/images.h"
#include "toolkit/system_colors.h"
#include "toolkit/toolkit.h"
#include "toolkit/widgets.h"

namespace controls {
namespace {

// The program's main tab bar, the one LockTabBarUpdates batches changes of.
constexpr int kMainTabBarWidget = 0;
// Ored into every stored color, so the top eight bits are always set.
constexpr std::uint32_t kOpaque = 0xFF000000u;

// Owns one bar; a binding of 0 means no event binding, as for detached bars.
struct TabBarEntry {
    std::unique_ptr<TabBarGadget> bar;
    int binding = 0;
};

// Single process-wide state: bars keyed by widget number, the shared defaults, the nesting depth
// of update locks and the id counter.
struct TabBarState {
    std::map<int, TabBarEntry> bars;
    TabBarDefaults defaults;
    int lockDepth = 0;
    TabItemId nextTabId = kFirstTabItemId;
};

// Created on first use and kept for the life of the process.
TabBarState& State() {
    static TabBarState state;
    return state;
}

// One counter for all bars, including each bar's new-tab item, and it only grows.
TabItemId NewTabId() {
    return State().nextTabId++;
}

// Attribute flags that SetTabBarOption sets or clears as they are.
constexpr std::uint32_t kPlainOptionFlags =
    TabBarCloseButtons | TabBarNewTabItem | TabBarNoDrag | TabBarMultiRow | TabBarBottomLine |
    TabBarNewTabButton | TabBarEditTexts | TabBarCheckBoxes | TabBarCloseOnSelected | TabBarReversed;

// Copies the current defaults into the new bar; later changes to these defaults do not reach bars
// already made. The new-tab item gets its id here even when not shown.
void InitRecord(TabBarGadget& bar, int canvas, int window, std::uint32_t attributes) {
    const auto& d = State().defaults;
    bar.canvas = canvas;
    bar.window = window;
    bar.font = d.defaultFont;
    bar.attributes = attributes;
    bar.cornerRadius = d.cornerRadius;
    bar.minTabLength = d.minTabLength;
    bar.maxTabLength = d.maxTabLength;
    bar.textAlignment = d.textAlignment;
    bar.lastEventTab = -1;
    bar.newTabItem.id = NewTabId();
    bar.newTabItem.textColor = d.textColor;
    bar.newTabItem.backColor = d.tabColor;
}

void RepairLinks(TabBarGadget& bar, TabItemId gone, TabItemId replacement) {
    // A tab that pointed at the tab going away now points where that tab pointed; a link
    // that would name the tab itself, or the tab going away, means no history.
    for (auto& t : bar.tabs) {
        if (t.previousSelected != gone) continue;
        // With C linked to B and B to A, removing B links C to A.
        t.previousSelected = (replacement == t.id || replacement == gone) ? 0 : replacement;
    }
}

void ClearReferencesTo(TabBarGadget& bar, TabItemId id) {
    // Every per-tab reference the input handling keeps is cleared, so none points at a tab that is
    // gone; 0 means none.
    for (TabItemId* ref : {&bar.dragged, &bar.hovered, &bar.hoveredClose, &bar.hoveredCheck,
                           &bar.dragCandidate, &bar.pressed, &bar.closePressed, &bar.checkPressed}) {
        if (*ref == id) *ref = 0;
    }
    if (bar.edited == id) {
        bar.edited = 0;
        // Leaving the edited tab also ends a text selection made with the mouse.
        bar.mouseSelecting = false;
    }
}

std::uint32_t SystemOr(std::int64_t value, int kind) {
    // -1 asks for the system color of that kind; any other value is used as given.
    return value == -1 ? tk::SystemColor(kind) | kOpaque : static_cast<std::uint32_t>(value) | kOpaque;
}

}  // namespace

// Shared by every bar; the layout and drawing read their sizes through it.
TabBarDefaults& GetTabBarDefaults() {
    return State().defaults;
}

// Takes colors and the font from the system; tabs start with the face color.
void SetupTabBarDefaults() {
    auto& d = State().defaults;
    d.faceColor = tk::SystemColor(tk::ColorButtonFace) | kOpaque;
    d.tabColor = d.faceColor;
    d.borderColor = tk::SystemColor(tk::ColorButtonShadow) | kOpaque;
    d.textColor = tk::SystemColor(tk::ColorButtonText) | kOpaque;
    d.defaultFont = tk::DefaultGuiFont();
}

// Unbinds events, frees the images of every bar and its item, drops all bars, restores the
// defaults and lock depth, and clears the repeat target. The id counter keeps running.
void ResetTabBarsForTests() {
    auto& s = State();
    for (auto& [n, e] : s.bars) {
        if (e.binding) tk::Unbind(e.binding);
        for (auto& t : e.bar->tabs) FreeTabImages(t);
        FreeTabImages(e.bar->newTabItem);
    }
    s.bars.clear();
    s.defaults = TabBarDefaults{};
    s.lockDepth = 0;
    SetTabBarRepeatTarget(-1, -1);
    SetupTabBarDefaults();
}

TabBarGadget* FindTabBar(int widget) {
    auto& bars = State().bars;
    auto it = bars.find(widget);
    if (it == bars.end()) return nullptr;
    TabBarGadget* bar = it->second.bar.get();
    // A bar whose canvas widget no longer exists is reported missing, though its record stays in
    // the map; a detached bar only needs its record.
    if (!bar->detached && !tk::IsWidget(widget)) return nullptr;
    return bar;
}

int CreateTabBar(int number, int x, int y, int width, int height, std::uint32_t attributes, int window) {
    int canvas = tk::CreateCanvas(number, tk::WidgetParent{window, -1, -1}, tk::Rect{x, y, width, height},
                                  tk::CanvasKeyboard);
    // A failed canvas creation is passed back as it is, and no bar is recorded.
    if (canvas < 0) return canvas;
    auto& s = State();
    if (auto old = s.bars.find(canvas); old != s.bars.end()) {
        // The toolkit replaced the widget of that number: its bar goes with it.
        if (old->second.binding) tk::Unbind(old->second.binding);
        for (auto& t : old->second.bar->tabs) FreeTabImages(t);
        FreeTabImages(old->second.bar->newTabItem);
        s.bars.erase(old);
    }
    // Refreshed on each creation, so a new bar takes the current GUI font.
    s.defaults.defaultFont = tk::DefaultGuiFont();
    auto bar = std::make_unique<TabBarGadget>();
    // The window stored is the one the toolkit reports for the canvas.
    InitRecord(*bar, canvas, tk::GetWidgetWindow(canvas), attributes);
    // The canvas tag holds the new-tab item's id.
    tk::SetWidgetTag(canvas, bar->newTabItem.id);
    TabBarEntry entry;
    entry.bar = std::move(bar);
    // The binding captures the canvas number and routes every toolkit event on it through
    // DispatchTabBarEvent together with the current input state.
    entry.binding = tk::BindWidgetEvent(canvas, [canvas](const tk::ToolkitEvent& e) {
        return DispatchTabBarEvent(canvas, e, tk::EventInput());
    });
    s.bars[canvas] = std::move(entry);
    // Lays out and paints the empty bar at once.
    RedrawTabBar(canvas);
    return canvas;
}

// No widget is made: the number is only the key under which the bar is recorded, and a negative
// number is refused.
int CreateDetachedTabBar(int number, int width, int height, std::uint32_t attributes, int window) {
    auto& s = State();
    if (number < 0) return -1;
    auto bar = std::make_unique<TabBarGadget>();
    InitRecord(*bar, number, window, attributes);
    bar->detached = true;
    bar->width = width;
    bar->height = height;
    s.bars[number] = TabBarEntry{std::move(bar), 0};
    return number;
}

void FreeTabBar(int widget) {
    auto& s = State();
    auto it = s.bars.find(widget);
    if (it == s.bars.end()) return;
    TabBarGadget& bar = *it->second.bar;
    {
        // The auto-repeat thread must not post for a bar that is gone.
        auto& r = GetTabBarRepeatState();
        // Checking and clearing the three repeat fields happen under one lock.
        std::lock_guard lock(r.mutex);
        if (r.targetCanvas.load() == bar.canvas) {
            r.targetCanvas.store(-1);
            r.targetWindow.store(-1);
            r.arrow.store(0);
        }
    }
    if (it->second.binding) tk::Unbind(it->second.binding);
    for (auto& t : bar.tabs) FreeTabImages(t);
    FreeTabImages(bar.newTabItem);
    // Read before the erase, which destroys the record that bar refers to.
    const bool detached = bar.detached;
    s.bars.erase(it);
    if (!detached && tk::IsWidget(widget)) {
        // The tag is cleared before the widget is freed.
        tk::SetWidgetTag(widget, 0);
        tk::FreeWidget(widget);
    }
}

// ---- Lookup ----

TabItem* FindTabById(TabBarGadget& bar, TabItemId id) {
    // Id 0 means no tab.
    if (id == 0) return nullptr;
    if (bar.newTabItem.id == id) return &bar.newTabItem;
    for (auto& t : bar.tabs)
        if (t.id == id) return &t;
    return nullptr;
}

int IndexOfTab(const TabBarGadget& bar, TabItemId id) {
    if (id == 0) return -1;
    // The new-tab item is reported with the kNewTabItem index, not a list position.
    if (bar.newTabItem.id == id) return static_cast<int>(kNewTabItem);
    for (std::size_t i = 0; i < bar.tabs.size(); ++i)
        if (bar.tabs[i].id == id) return static_cast<int>(i);
    return -1;
}

// Resolves in order: a list position, the new-tab item, the selected tab, the tab of the last
// event, and finally any number at or past the tab count as a tab id. Other negatives find
// nothing.
TabItem* FindTabItem(TabBarGadget& bar, TabIndex index) {
    const auto count = static_cast<TabIndex>(bar.tabs.size());
    if (index >= 0 && index < count) return &bar.tabs[static_cast<std::size_t>(index)];
    if (index == kNewTabItem) return &bar.newTabItem;
    if (index == kSelectedTab) return FindTabById(bar, bar.selected);
    if (index == kEventTab)
        return bar.lastEventTab < kNewTabItem ? nullptr : FindTabItem(bar, bar.lastEventTab);
    if (index >= count) return FindTabById(bar, index);
    return nullptr;
}

TabItem* GetTabItem(int widget, TabIndex index) {
    TabBarGadget* bar = FindTabBar(widget);
    return bar ? FindTabItem(*bar, index) : nullptr;
}

TabItemId GetTabItemId(int widget, TabIndex index) {
    TabItem* t = GetTabItem(widget, index);
    return t ? t->id : 0;
}

bool ShowsCloseButton(const TabItem& tab) {
    // Reads the tab's own flags, copied from the bar when the tab was inserted.
    return (tab.tabFlags & TabBarCloseButtons) || ((tab.tabFlags & TabBarCloseOnSelected) && tab.selected);
}

// ---- Images ----

void FreeTabImages(TabItem& tab) {
    if (tab.image >= 0) tk::FreeImage(tab.image);
    if (tab.orientedImage >= 0) tk::FreeImage(tab.orientedImage);
    // -1 marks no image.
    tab.image = -1;
    tab.orientedImage = -1;
}

// Draws the caller's image scaled into a new image of the default size, so the tab owns its copy,
// then makes the oriented version. An invalid or negative image leaves the tab without one.
void ApplyTabImage(TabBarGadget& bar, TabItem& tab, int image) {
    FreeTabImages(tab);
    if (image < 0 || !tk::IsImage(image)) return;
    const int size = State().defaults.imageSize;
    int copy = tk::CreateImage(tk::AnyNumber, size, size, 0);
    if (copy < 0) return;
    if (tk::Painter* p = tk::BeginImagePaint(copy)) {
        tk::DrawImage(*p, image, 0, 0, size, size);
        tk::EndPaint(p);
    }
    tab.image = copy;
    OrientTabImage(bar, tab);
}

// Horizontal bars use a plain copy. Vertical bars get the image turned a quarter turn into an
// image with width and height swapped, painted only when both images can be painted.
void OrientTabImage(const TabBarGadget& bar, TabItem& tab) {
    if (tab.orientedImage >= 0) tk::FreeImage(tab.orientedImage);
    tab.orientedImage = -1;
    if (tab.image < 0) return;
    if (!(bar.attributes & TabBarVertical)) {
        tab.orientedImage = tk::CopyImage(tk::AnyNumber, tab.image);
        return;
    }
    const int w = tk::ImageWidth(tab.image), h = tk::ImageHeight(tab.image);
    int turned = tk::CreateImage(tk::AnyNumber, h, w, 0);
    tk::Painter* src = tk::BeginImagePaint(tab.image);
    tk::Painter* dst = tk::BeginImagePaint(turned);
    if (src && dst) {
        const bool clockwise = (bar.attributes & TabBarMirrored) != 0;
        for (int dy = 0; dy < w; ++dy) {
            for (int dx = 0; dx < h; ++dx) {
                // Counter-clockwise for text that reads upwards, clockwise for downwards.
                std::uint32_t c =
                    clockwise ? tk::GetPixel(*src, dy, h - 1 - dx) : tk::GetPixel(*src, w - 1 - dy, dx);
                tk::SetPixel(*dst, dx, dy, c, tk::PaintReplace);
            }
        }
    }
    tk::EndPaint(src);
    tk::EndPaint(dst);
    tab.orientedImage = turned;
}

// ---- Tabs ----

TabIndex InsertTab(int widget, TabIndex index, const std::string& text, int image, std::int64_t userData) {
    TabBarGadget* bar = FindTabBar(widget);
    if (!bar) return -1;
    const auto& d = State().defaults;
    // The new-tab item is not inserted: its fields are filled and the item flag is turned on.
    if (index == kNewTabItem) {
        bar->attributes |= TabBarNewTabItem;
        TabItem& item = bar->newTabItem;
        item.text = text;
        item.shownText = text;
        item.textColor = d.textColor;
        item.backColor = d.tabColor;
        item.userData = userData;
        ApplyTabImage(*bar, item, image);
        RequestTabBarUpdate(*bar);
        return kNewTabItem;
    }
    TabItem tab;
    tab.id = NewTabId();
    tab.text = text;
    tab.shownText = text;
    tab.textColor = d.textColor;
    tab.backColor = d.tabColor;
    tab.userData = userData;
    // Tabs copy the bar's attributes as their flags; a later option change reaches them only when
    // asked to change all tabs.
    tab.tabFlags = bar->attributes;
    ApplyTabImage(*bar, tab, image);
    TabIndex result = static_cast<TabIndex>(bar->tabs.size());
    // The new tab goes before the tab the index resolves to; an index that resolves to nothing or
    // to the new-tab item appends.
    TabItem* before = FindTabItem(*bar, index);
    if (before && before != &bar->newTabItem) {
        result = IndexOfTab(*bar, before->id);
        bar->tabs.insert(bar->tabs.begin() + result, std::move(tab));
    } else {
        bar->tabs.push_back(std::move(tab));
    }
    RequestTabBarUpdate(*bar);
    return result;
}

// Clears every reference to the tab, frees its images, hands the selection on, repairs the history
// links and erases it. The erase invalidates pointers into the tab list.
void DeleteTabItem(TabBarGadget& bar, TabItemId id) {
    const int index = IndexOfTab(bar, id);
    if (index < 0) return;
    TabItem& removed = bar.tabs[static_cast<std::size_t>(index)];
    ClearReferencesTo(bar, id);
    FreeTabImages(removed);
    const TabItemId ownLink = removed.previousSelected;
    if (bar.selected == id) {
        // The successor is the tab selected before this one, then the next tab, then the previous
        // one.
        TabItem* next = ownLink != id ? FindTabById(bar, ownLink) : nullptr;
        if (next == &bar.newTabItem) next = nullptr;
        if (!next && index + 1 < static_cast<int>(bar.tabs.size()))
            next = &bar.tabs[static_cast<std::size_t>(index + 1)];
        if (!next && index > 0) next = &bar.tabs[static_cast<std::size_t>(index - 1)];
        // Cleared first so SelectTabItem does not record the tab going away as the successor's
        // previous selection.
        bar.selected = 0;
        if (next) SelectTabItem(bar, next);
    }
    RepairLinks(bar, id, ownLink);
    bar.tabs.erase(bar.tabs.begin() + index);
}

void RemoveTab(int widget, TabIndex index) {
    TabBarGadget* bar = FindTabBar(widget);
    if (!bar) return;
    // The new-tab item is only hidden; its text and images are kept.
    if (index == kNewTabItem) {
        bar->attributes &= ~static_cast<std::uint32_t>(TabBarNewTabItem);
    } else if (TabItem* t = FindTabItem(*bar, index); t && t != &bar->newTabItem) {
        DeleteTabItem(*bar, t->id);
    }
    RequestTabBarUpdate(*bar);
}

void SetTabText(int widget, TabIndex index, const std::string& text) {
    TabBarGadget* bar = FindTabBar(widget);
    TabItem* t = bar ? FindTabItem(*bar, index) : nullptr;
    if (!t) return;
    t->text = text;
    // The shown text is reset so any shortening is worked out again from the new text.
    t->shownText = text;
    RequestTabBarUpdate(*bar);
}

std::string GetTabText(int widget, TabIndex index) {
    TabItem* t = GetTabItem(widget, index);
    return t ? t->text : std::string();
}

void SetTabTooltip(int widget, TabIndex index, const std::string& text) {
    // The tooltip takes no part in layout, so no update is requested.
    if (TabItem* t = GetTabItem(widget, index)) t->tooltip = text;
}

void SetTabImage(int widget, TabIndex index, int image) {
    TabBarGadget* bar = FindTabBar(widget);
    TabItem* t = bar ? FindTabItem(*bar, index) : nullptr;
    if (!t) return;
    ApplyTabImage(*bar, *t, image);
    RequestTabBarUpdate(*bar);
}

void SetTabColor(int widget, TabIndex index, int which, std::int64_t color) {
    TabBarGadget* bar = FindTabBar(widget);
    TabItem* t = bar ? FindTabItem(*bar, index) : nullptr;
    if (!t) return;
    const auto& d = State().defaults;
    if (which == TabTextColor)
        t->textColor = (color == -1 ? d.textColor : static_cast<std::uint32_t>(color)) | kOpaque;
    if (which == TabBackColor)
        t->backColor = (color == -1 ? d.tabColor : static_cast<std::uint32_t>(color)) | kOpaque;
    RequestTabBarUpdate(*bar);
}

void SetTabUserData(int widget, TabIndex index, std::int64_t value) {
    if (TabItem* t = GetTabItem(widget, index)) t->userData = value;
}

std::int64_t GetTabUserData(int widget, TabIndex index) {
    TabItem* t = GetTabItem(widget, index);
    return t ? t->userData : 0;
}

void SetTabChecked(int widget, TabIndex index, bool checked) {
    TabBarGadget* bar = FindTabBar(widget);
    TabItem* t = bar ? FindTabItem(*bar, index) : nullptr;
    if (!t) return;
    t->checked = checked;
    RequestTabBarUpdate(*bar);
}

bool IsTabChecked(int widget, TabIndex index) {
    TabItem* t = GetTabItem(widget, index);
    return t && t->checked;
}

void SetTabDisabled(int widget, TabIndex index, bool disabled) {
    TabBarGadget* bar = FindTabBar(widget);
    TabItem* t = bar ? FindTabItem(*bar, index) : nullptr;
    if (!t) return;
    t->disabled = disabled;
    RequestTabBarUpdate(*bar);
}

int CountTabs(int widget) {
    TabBarGadget* bar = FindTabBar(widget);
    // The new-tab item is not counted.
    return bar ? static_cast<int>(bar->tabs.size()) : 0;
}

void MoveTab(int widget, TabIndex from, TabIndex to) {
    TabBarGadget* bar = FindTabBar(widget);
    if (!bar) return;
    TabItem* moving = FindTabItem(*bar, from);
    if (!moving || moving == &bar->newTabItem) return;
    TabItem* target = FindTabItem(*bar, to);
    if (target == &bar->newTabItem) target = nullptr;
    const int fromIndex = IndexOfTab(*bar, moving->id);
    const TabItemId targetId = target ? target->id : 0;
    // The target's id is kept because its index shifts once the moving tab is erased.
    const int targetIndexBefore = target ? IndexOfTab(*bar, targetId) : -1;
    if (target == moving) return;
    TabItem tab = std::move(bar->tabs[static_cast<std::size_t>(fromIndex)]);
    bar->tabs.erase(bar->tabs.begin() + fromIndex);
    if (target) {
        int at = IndexOfTab(*bar, targetId);
        // Moving A to C in A B C D gives B C A D; moving D to B gives A D B C. A target that
        // resolves to nothing appends.
        if (fromIndex < targetIndexBefore) ++at;  // after the target when moving towards the end
        bar->tabs.insert(bar->tabs.begin() + at, std::move(tab));
    } else {
        bar->tabs.push_back(std::move(tab));
    }
    RequestTabBarUpdate(*bar);
}

void SelectTabItem(TabBarGadget& bar, TabItem* tab) {
    // Without multi-select, every other tab loses its selection.
    if (!(bar.attributes & TabBarMultiSelect))
        for (auto& t : bar.tabs) t.selected = false;
    if (tab) {
        tab->selected = true;
        // History is recorded only when the selection changes, so reselecting a tab keeps its
        // link.
        if (bar.selected != tab->id) tab->previousSelected = bar.selected;
        // Asks the next single-row layout to scroll the tab into view.
        bar.makeVisible = true;
    }
    bar.selected = tab ? tab->id : 0;
}

void DeselectTabItem(TabBarGadget& bar, TabItem* tab) {
    if (!tab) return;
    tab->selected = false;
    const TabItemId id = tab->id;
    // A link to the tab itself counts as no history.
    const TabItemId ownLink = tab->previousSelected == id ? 0 : tab->previousSelected;
    RepairLinks(bar, id, ownLink);
    if (bar.selected == id) {
        // The selection goes back to the tab selected before this one, if any.
        TabItem* prev = FindTabById(bar, ownLink);
        if (prev == &bar.newTabItem) prev = nullptr;
        bar.selected = prev ? prev->id : 0;
        if (prev) prev->selected = true;
    }
}

void SetCurrentTab(int widget, TabIndex index) {
    TabBarGadget* bar = FindTabBar(widget);
    if (!bar) return;
    // Clears every selection flag, even with multi-select; kSelectedTab then leaves bar.selected
    // as it is.
    for (auto& t : bar->tabs) t.selected = false;
    if (index == kNoTab || index == kNewTabItem) {
        bar->selected = 0;
    } else if (index != kSelectedTab) {
        TabItem* t = FindTabItem(*bar, index);
        SelectTabItem(*bar, t == &bar->newTabItem ? nullptr : t);
    }
    RequestTabBarUpdate(*bar);
}

int GetSelectedTabIndex(int widget) {
    TabBarGadget* bar = FindTabBar(widget);
    return bar ? IndexOfTab(*bar, bar->selected) : -1;
}

// Turns any index form into a list position. An id is looked up, giving -1 when unknown; other
// negative values give 0.
TabIndex GetTabIndex(int widget, TabIndex index) {
    TabBarGadget* bar = FindTabBar(widget);
    if (!bar) return -1;
    const auto count = static_cast<TabIndex>(bar->tabs.size());
    if (index == kEventTab) return bar->lastEventTab;
    if (index == kSelectedTab) return IndexOfTab(*bar, bar->selected);
    if (index == kNewTabItem || index == kNoTab || (index >= 0 && index < count)) return index;
    if (index >= count) {
        int i = IndexOfTab(*bar, index);
        return i == kNewTabItem ? kNewTabItem : i;
    }
    return 0;
}

// ---- Options and defaults ----

int SetTabBarOption(int widget, std::uint32_t option, std::int64_t value, bool allTabs) {
    TabBarGadget* bar = FindTabBar(widget);
    if (!bar) return 0;
    const bool on = value != 0;
    auto setFlag = [&](std::uint32_t flag) {
        if (on)
            bar->attributes |= flag;
        else
            bar->attributes &= ~flag;
    };
    // A plain option must be exactly one bit from the plain set.
    if ((option & kPlainOptionFlags) == option && option != 0 && (option & (option - 1)) == 0) {
        setFlag(option);
        if (allTabs) {
            for (auto& t : bar->tabs) {
                if (on)
                    t.tabFlags |= option;
                else
                    t.tabFlags &= ~option;
            }
        }
    } else if (option == TabBarShortenTexts) {
        // Switching shortening off brings back the full texts.
        if (!on)
            for (auto& t : bar->tabs) t.shownText = t.text;
        setFlag(option);
    } else if (option == TabBarMirrored || option == TabBarVertical) {
        setFlag(option);
        // Zero row count and thickness make the next layout remeasure the rows and resize the bar;
        // images are turned for the new orientation.
        bar->rowCount = 0;
        bar->rowThickness = 0;
        for (auto& t : bar->tabs) OrientTabImage(*bar, t);
        OrientTabImage(*bar, bar->newTabItem);
    } else if (option == TabBarMultiSelect) {
        setFlag(option);
        // Switching multi-select off keeps only the main selection.
        if (!on)
            for (auto& t : bar->tabs)
                if (t.id != bar->selected) t.selected = false;
    } else if (option == TabOptionTextAlignment) {
        bar->textAlignment = static_cast<int>(std::clamp<std::int64_t>(value, -1, 1));
    } else if (option == TabOptionScrollPosition) {
        // Clamped to the maximum found by the last layout.
        bar->scrollPosition = static_cast<int>(std::clamp<std::int64_t>(value, 0, bar->scrollMaximum));
    } else if (option == TabOptionMaxTabLength) {
        // Full texts come back so cut texts are worked out again against the new maximum.
        for (auto& t : bar->tabs) t.shownText = t.text;
        bar->maxTabLength = static_cast<int>(value);
    } else if (option == TabOptionMinTabLength) {
        bar->minTabLength = static_cast<int>(value);
    } else if (option == TabOptionCornerRadius) {
        bar->cornerRadius = static_cast<int>(value);
    } else {
        // Unknown options change nothing and return 0.
        return 0;
    }
    RequestTabBarUpdate(*bar);
    return 1;
}

void SetTabBarDefault(int code, std::int64_t value) {
    auto& d = State().defaults;
    switch (code) {
        case TabDefaultWheelDirection:
            // Any value at or below 0 means -1, anything else 1.
            d.wheelDirection = value <= 0 ? -1 : 1;
            break;
        case TabDefaultWheelAction:
            d.wheelAction = static_cast<int>(value);
            break;
        case TabDefaultDrawingSuspended:
            d.drawingSuspended = value != 0;
            break;
        case TabDefaultMiddleClickCloses:
            d.middleClickCloses = value != 0;
            break;
        case TabDefaultDoubleClickNew:
            d.doubleClickNew = value != 0;
            break;
        case TabDefaultFaceColor:
            // -1 takes the system color of that kind.
            d.faceColor = SystemOr(value, tk::ColorButtonFace);
            break;
        case TabDefaultBorderColor:
            d.borderColor = SystemOr(value, tk::ColorButtonShadow);
            break;
        case TabDefaultTabColor:
            d.tabColor = SystemOr(value, tk::ColorButtonFace);
            break;
        case TabDefaultTextColor:
            d.textColor = SystemOr(value, tk::ColorButtonText);
            break;
        default:
            break;
    }
}

// Calls nest: the first begin suspends drawing, an end without a begin is ignored, and the
// outermost end resumes drawing and redraws the main bar once.
void LockTabBarUpdates(bool begin) {
    auto& s = State();
    if (begin) {
        if (s.lockDepth++ == 0) s.defaults.drawingSuspended = true;
        return;
    }
    if (s.lockDepth == 0) return;
    if (--s.lockDepth == 0) {
        s.defaults.drawingSuspended = false;
        RedrawTabBar(kMainTabBarWidget);
    }
}

void RedrawTabBar(int widget) {
    TabBarGadget* bar = FindTabBar(widget);
    if (!bar) return;
    // While updates are locked (a batch of tabs changes) the end of the lock redraws:
    // laying out and drawing all tabs once per change would cost a batch of n tabs n
    // layouts of up to n tabs.
    if (State().lockDepth > 0 && widget == kMainTabBarWidget) return;
    // A detached bar is laid out but never painted.
    if (bar->detached) {
        LayoutTabBar(*bar);
        return;
    }
    if (!tk::IsWidget(bar->canvas)) return;
    LayoutTabBar(*bar);
    tk::Painter* p = tk::BeginCanvasPaint(bar->canvas);
    if (!p) return;
    DrawTabBar(*bar, *p);
    tk::EndPaint(p);
}

void RequestTabBarUpdate(TabBarGadget& bar) {
    if (bar.updatePending) return;
    bar.updatePending = true;
    // Only one update event is posted until LayoutTabBar clears the pending flag, so many changes
    // cost one layout.
    PostControlEvent(bar.window, bar.canvas, TabEventUpdate, -1);
}

void SetTabBarFont(int widget, int font) {
    TabBarGadget* bar = FindTabBar(widget);
    if (!bar) return;
    // -1 picks the default font.
    bar->font = font == -1 ? State().defaults.defaultFont : font;
    // The row thickness depends on the font, so it is measured again; cached text widths remeasure
    // because they are keyed on the font.
    bar->rowThickness = 0;
    RequestTabBarUpdate(*bar);
}

}  // namespace controls
