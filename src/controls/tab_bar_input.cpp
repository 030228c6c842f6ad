// Tab bar input: hover, selection, close buttons, check boxes, dragging to reorder,
// scroll arrows and the wheel; the canvas callback that runs it.
#include <algorithm>
#include <cstdlib>

#include "controls/control_support.h"
#include "controls/tab_bar.h"
#include "toolkit/canvas.h"
#include "toolkit/painter.h"
#include "toolkit/widgets.h"

namespace controls {
namespace {

// A press becomes a drag only after the mouse moves more than this many pixels on either axis.
constexpr int kDragThreshold = 4;

bool IsCanvasInput(int subtype) {
    // This relies on the toolkit's canvas input subtypes being numbered contiguously from
    // MouseEnter to LostFocus.
    return subtype >= tk::CanvasMouseEnter && subtype <= tk::CanvasLostFocus;
}

bool InBox(const TabBarGadget& bar, const TabRect& r) {
    return IsPointInTabRect(bar, r.x, r.y, r.width, r.height);
}

bool InButton(const TabBarGadget& bar, int cx, int cy, int width, int height) {
    return IsPointInTabRect(bar, cx - width / 2, cy - height / 2, width, height);
}

void Post(TabBarGadget& bar, int subtype, std::int64_t payload) {
    PostControlEvent(bar.window, bar.canvas, subtype, payload);
}

// Runs every repaint of a bar that owns a canvas.
void LayoutAndDraw(TabBarGadget& bar) {
    // Layout runs even for a detached bar. Painting happens only when the canvas hands out a
    // painter.
    LayoutTabBar(bar);
    if (bar.detached) return;
    if (tk::Painter* p = tk::BeginCanvasPaint(bar.canvas)) {
        DrawTabBar(bar, *p);
        tk::EndPaint(p);
    }
}

void ScrollStep(TabBarGadget& bar, std::uint32_t arrow) {
    // Each step moves by one, and the position stays within 0..scrollMaximum.
    if (arrow == TabButtonBack && bar.scrollPosition > 0) --bar.scrollPosition;
    if (arrow == TabButtonForward && bar.scrollPosition < bar.scrollMaximum) ++bar.scrollPosition;
}

// The visible tab at the bar's mouse position (the last one in list order), or 0.
TabItemId TabUnderMouse(const TabBarGadget& bar) {
    TabItemId found = 0;
    for (const auto& t : bar.tabs) {
        // Width and height are shortened by one, so a tab's last column and row do not count.
        // Where tabs still overlap, the later one in the list wins.
        if (t.visible && IsPointInTabRect(bar, t.rect.x, t.rect.y, t.rect.width - 1, t.rect.height - 1))
            found = t.id;
    }
    return found;
}

void HoverTabs(TabBarGadget& bar) {
    // While a tab is being dragged no tab is hovered. The new-tab item takes precedence over any
    // tab beneath it.
    if (bar.dragged) return;
    if (const TabItemId tab = TabUnderMouse(bar)) bar.hovered = tab;
    const TabItem& item = bar.newTabItem;
    if ((bar.attributes & TabBarNewTabItem) && item.visible &&
        IsPointInTabRect(bar, item.rect.x, item.rect.y, item.rect.width - 1, item.rect.height - 1))
        bar.hovered = item.id;
}

void HandleArrows(TabBarGadget& bar, int subtype, const tk::InputSnapshot& in) {
    const auto& d = GetTabBarDefaults();
    if (!(bar.attributes & (TabBarBackArrow | TabBarForwardArrow))) return;
    // The wheel only scrolls here when the bar has arrows. The result is clamped to
    // 0..scrollMaximum.
    if (subtype == tk::CanvasWheel && d.wheelAction == TabWheelScrolls)
        bar.scrollPosition =
            std::clamp(bar.scrollPosition + d.wheelDirection * in.wheel, 0, bar.scrollMaximum);
    auto& r = GetTabBarRepeatState();
    std::lock_guard lock(r.mutex);
    // The repeat arrow is reset on every event and set again only while an arrow is hovered. The
    // repeat state's lock is held for the rest of the function.
    r.arrow.store(0);
    struct Arrow {
        std::uint32_t flag;
        int x, y;
    };
    for (const Arrow a :
         {Arrow{TabButtonBack, bar.backX, bar.backY}, Arrow{TabButtonForward, bar.forwardX, bar.forwardY}}) {
        if (!(bar.attributes & a.flag) || !InButton(bar, a.x, a.y, bar.arrowWidth, bar.arrowHeight)) continue;
        bar.hoveredButton = a.flag;
        // Hovering an arrow clears the tab hover that HoverTabs set, so HandleHoveredTab ignores
        // the tab under the arrow.
        bar.hovered = 0;
        r.arrow.store(a.flag);
        // A press records the target canvas and window, bumps the serial and wakes the repeat
        // worker. A release on the same arrow that was pressed scrolls by one step.
        if (subtype == tk::CanvasLeftDown) {
            bar.pressedButton = a.flag;
            r.targetCanvas.store(bar.canvas);
            r.targetWindow.store(bar.window);
            ++r.targetSerial;
            WakeTabBarRepeat();
        } else if (subtype == tk::CanvasLeftUp && bar.pressedButton == a.flag) {
            ScrollStep(bar, a.flag);
        }
    }
}

void HandleWheelSelect(TabBarGadget& bar, int subtype, const tk::InputSnapshot& in) {
    const auto& d = GetTabBarDefaults();
    if (subtype != tk::CanvasWheel || d.wheelAction != TabWheelSelects || in.wheel == 0) return;
    const int selected = IndexOfTab(bar, bar.selected);
    if (selected < 0) return;
    // Only the sign of the wheel counts, so any wheel amount moves one tab. For example, with
    // selected 2, wheelDirection 1 and wheel -3, the index becomes 1. A move past either end is
    // ignored.
    const int index = selected + d.wheelDirection * (in.wheel > 0 ? 1 : -1);
    if (index < 0 || index >= static_cast<int>(bar.tabs.size())) return;
    SelectTabItem(bar, &bar.tabs[static_cast<std::size_t>(index)]);
    bar.lastEventTab = index;
    Post(bar, TabEventSelect, index);
}

void HandleHoveredTab(TabBarGadget& bar, int subtype, const tk::InputSnapshot& in) {
    const auto& d = GetTabBarDefaults();
    TabItem* tab = FindTabById(bar, bar.hovered);
    if (!tab) return;
    const bool isItem = tab == &bar.newTabItem;
    const int index = IndexOfTab(bar, tab->id);
    bar.tooltipCandidate = tab->tooltip;
    // The close box is ignored while its tab is being edited. Over the close box no tooltip is
    // shown. A close is posted only when the release lands on the same tab's close box that was
    // pressed.
    if (!isItem && ShowsCloseButton(*tab) && bar.edited != tab->id && InBox(bar, tab->closeBox)) {
        bar.hoveredClose = tab->id;
        bar.tooltipCandidate.clear();
        if (subtype == tk::CanvasLeftDown) bar.closePressed = tab->id;
        if (subtype == tk::CanvasLeftUp && bar.closePressed == tab->id) {
            bar.lastEventTab = index;
            Post(bar, TabEventClose, index);
        }
    }
    if (!isItem && (tab->tabFlags & TabBarCheckBoxes) && !tab->disabled && InBox(bar, tab->checkBox)) {
        bar.hoveredCheck = tab->id;
        if (subtype == tk::CanvasLeftDown) bar.checkPressed = tab->id;
        // Press and release must both hit the same tab's check box. The check state is toggled
        // here before the event is posted.
        if (subtype == tk::CanvasLeftUp && bar.checkPressed == tab->id) {
            tab->checked = !tab->checked;
            bar.lastEventTab = index;
            Post(bar, TabEventCheck, index);
        }
    }
    // lastEventTab is set to the hovered tab for every event, even after a close or check event
    // set it.
    bar.lastEventTab = index;
    if (subtype == tk::CanvasLeftDown) {
        bar.pressed = tab->id;
        if (isItem) {
            Post(bar, TabEventNew, kNewTabItem);
        } else if (bar.closePressed != tab->id && bar.checkPressed != tab->id) {
            // Control-click in a multi-select bar toggles the tab. It posts a select event even
            // when the tab is disabled and nothing changes.
            if ((bar.attributes & TabBarMultiSelect) && (in.modifiers & tk::InputControl)) {
                if (!tab->disabled) {
                    if (tab->selected)
                        DeselectTabItem(bar, tab);
                    else
                        SelectTabItem(bar, tab);
                }
                Post(bar, TabEventSelect, index);
            } else if (!tab->disabled) {
                // A plain click clears every selection flag before selecting. It posts an event
                // only when the selected tab changes.
                for (auto& t : bar.tabs) t.selected = false;
                if (bar.selected != tab->id) Post(bar, TabEventSelect, index);
                SelectTabItem(bar, tab);
            }
            // The press point is saved so that later moves can be measured against the drag
            // threshold. No drag can start while a text is being edited.
            if (!(bar.attributes & TabBarNoDrag) && !bar.edited) {
                bar.dragCandidate = tab->id;
                bar.pressX = in.mouseX;
                bar.pressY = in.mouseY;
            }
        }
    } else if (subtype == tk::CanvasMouseMove && bar.dragCandidate && !bar.dragged) {
        if (std::abs(in.mouseX - bar.pressX) > kDragThreshold ||
            std::abs(in.mouseY - bar.pressY) > kDragThreshold) {
            bar.dragged = bar.dragCandidate;
            // With scroll arrows, the bar is registered as the repeat target once dragging starts.
            if (bar.attributes & (TabBarBackArrow | TabBarForwardArrow))
                SetTabBarRepeatTarget(bar.canvas, bar.window);
        }
    } else if (subtype == tk::CanvasMiddleDown) {
        bar.pressed = tab->id;
    } else if (subtype == tk::CanvasMiddleUp) {
        // A middle-button close needs the press and the release on the same tab. It also cancels
        // any drag.
        if (d.middleClickCloses && bar.pressed == tab->id && !isItem && bar.edited != tab->id) {
            Post(bar, TabEventClose, index);
            bar.dragged = 0;
            bar.dragCandidate = 0;
        }
        bar.pressed = 0;
    }
}

// The mouse coordinate along the tabs; multi-row bars count whole rows before it.
int DragCoordinate(const TabBarGadget& bar, const TabItem& tab) {
    // On multi-row bars each earlier row counts as a full available length, so the coordinate is
    // comparable with LinearPosition.
    int m = TabBarMouseAlong(bar, bar.mouseX, bar.mouseY);
    if (bar.attributes & TabBarMultiRow) m += TabBarRowAt(bar, bar.mouseX, bar.mouseY) * bar.available;
    (void)tab;
    return m;
}

int LinearPosition(const TabBarGadget& bar, const TabItem& t) {
    // For example, a tab in row 1 at position 40, with available 500, gets 540.
    return (bar.attributes & TabBarMultiRow) ? t.row * bar.available + t.position : t.position;
}

void ReorderDragged(TabBarGadget& bar) {
    int index = IndexOfTab(bar, bar.dragged);
    if (index < 0) return;
    const int m = DragCoordinate(bar, bar.tabs[static_cast<std::size_t>(index)]);
    bool passed = false;
    // The dragged tab moves past each following tab whose start lies before the mouse. The two
    // tabs trade places: for example, with the dragged tab at 0 (length 80), the next one at 80
    // (length 60) and the mouse at 100, next moves to 0 and the dragged tab to 60.
    while (index + 1 < static_cast<int>(bar.tabs.size())) {
        TabItem& next = bar.tabs[static_cast<std::size_t>(index + 1)];
        if (LinearPosition(bar, next) >= m) break;
        TabItem& dragged = bar.tabs[static_cast<std::size_t>(index)];
        const int draggedPosition = dragged.position;
        next.position = draggedPosition;
        dragged.position = draggedPosition + next.length;
        std::swap(bar.tabs[static_cast<std::size_t>(index)], bar.tabs[static_cast<std::size_t>(index + 1)]);
        ++index;
        passed = true;
        bar.moved = true;
        bar.lastEventTab = index;
    }
    if (!passed) {
        // Backward moves are tried only when no forward move happened. The loop stops before going
        // more than one tab below the scroll position.
        while (index > 0 && index - 1 >= bar.scrollPosition - 1) {
            TabItem& prev = bar.tabs[static_cast<std::size_t>(index - 1)];
            TabItem& dragged = bar.tabs[static_cast<std::size_t>(index)];
            // The previous tab is passed once the mouse is before its start plus the shorter of
            // the two lengths. For example, with prev at 0 (length 60), dragged at 60 (length 80)
            // and the mouse at 50, 0 + 60 > 50 so they swap: dragged goes to 0 and prev to 80.
            if (LinearPosition(bar, prev) + std::min(prev.length, dragged.length) <= m) break;
            dragged.position = prev.position;
            prev.position = dragged.position + dragged.length;
            std::swap(bar.tabs[static_cast<std::size_t>(index)],
                      bar.tabs[static_cast<std::size_t>(index - 1)]);
            --index;
            passed = true;
            bar.moved = true;
            bar.lastEventTab = index;
        }
    }
    // One moved event is posted per call, carrying the dragged tab's final index.
    if (passed) Post(bar, TabEventMoved, index);
}

void HandleNewTabButton(TabBarGadget& bar, int subtype) {
    if (!(bar.attributes & TabBarNewTabButton)) return;
    if (!InButton(bar, bar.newButtonX, bar.newButtonY, bar.newButtonSize, bar.newButtonSize)) return;
    bar.hoveredButton = TabButtonNewTab;
    bar.hovered = 0;
    if (subtype == tk::CanvasLeftDown) bar.pressedButton = TabButtonNewTab;
    // The button posts only when the release follows a press on the button itself.
    if (subtype == tk::CanvasLeftUp && bar.pressedButton == TabButtonNewTab) Post(bar, TabEventNewButton, -1);
}

}  // namespace

bool IsPointInTabRect(const TabBarGadget& bar, int x, int y, int width, int height) {
    // Negative sizes are turned into the same area on the other side of x or y. For example, x 10
    // with width -4 covers 6..9. The test is half-open on both axes.
    if (width < 0) {
        x += width;
        width = -width;
    }
    if (height < 0) {
        y += height;
        height = -height;
    }
    return bar.mouseX >= x && bar.mouseX < x + width && bar.mouseY >= y && bar.mouseY < y + height;
}

void HandleTabBarInput(TabBarGadget& bar, int subtype, const tk::InputSnapshot& in) {
    const auto& d = GetTabBarDefaults();
    // 1. A fresh look at this event.
    bar.tooltipCandidate.clear();
    bar.mouseX = in.mouseX;
    bar.mouseY = in.mouseY;
    bar.mouseButtons = in.buttons;
    bar.moved = false;
    bar.lastEventTab = -1;
    bar.hovered = 0;
    bar.hoveredClose = 0;
    bar.hoveredCheck = 0;
    bar.hoveredButton = TabButtonNone;
    const bool leaving = subtype == tk::CanvasMouseLeave;
    if (!leaving) {
        HoverTabs(bar);
        HandleArrows(bar, subtype, in);
        HandleNewTabButton(bar, subtype);
        HandleWheelSelect(bar, subtype, in);
        HandleHoveredTab(bar, subtype, in);
    }
    // Text editing also sees the mouse-leave event, so it can update the cursor shape. Bars
    // without editing restore the default cursor if it was changed.
    if (bar.attributes & TabBarEditTexts)
        HandleTabTextEdit(bar, subtype, in);
    else if (!bar.detached && bar.editCursorShape != tk::CursorDefault) {
        bar.editCursorShape = tk::CursorDefault;
        tk::SetCanvasCursor(bar.canvas, tk::CursorDefault);
    }
    // A left release always ends any press, drag and arrow repeat, whether or not it lands on what
    // was pressed.
    if (subtype == tk::CanvasLeftUp) {
        bar.closePressed = 0;
        bar.checkPressed = 0;
        bar.dragged = 0;
        bar.dragCandidate = 0;
        bar.pressedButton = TabButtonNone;
        SetTabBarRepeatTarget(-1, -1);
    }
    if (leaving) bar.hovered = 0;
    // A double click on empty bar space, with no tab, arrow or button hovered, asks for a new tab
    // when doubleClickNew is set.
    if (subtype == tk::CanvasLeftDoubleClick && bar.hoveredButton == TabButtonNone && bar.hovered == 0 &&
        d.doubleClickNew)
        Post(bar, TabEventNew, -1);
    // Arrows that cannot scroll further are not highlighted.
    if (bar.hoveredButton == TabButtonBack && bar.scrollPosition == 0) bar.hoveredButton = TabButtonNone;
    if (bar.hoveredButton == TabButtonForward && bar.scrollPosition >= bar.scrollMaximum)
        bar.hoveredButton = TabButtonNone;
    // On a left release dragged has just been cleared, so the release itself never reorders tabs.
    if (bar.dragged) ReorderDragged(bar);
    // The widget tooltip is updated only when the text changes.
    if (bar.tooltipCandidate != bar.tooltipShown) {
        bar.tooltipShown = bar.tooltipCandidate;
        if (!bar.detached) tk::SetWidgetTooltip(bar.canvas, bar.tooltipShown);
    }
}

TabIndex GetTabIndexAt(int widget, int x, int y) {
    TabBarGadget* bar = FindTabBar(widget);
    if (!bar) return kNoTab;
    // The bar's mouse position is swapped in temporarily so TabUnderMouse can be reused, then
    // restored. The bar's state is left as it was.
    const int keepX = bar->mouseX, keepY = bar->mouseY;
    bar->mouseX = x;
    bar->mouseY = y;
    const TabItemId tab = TabUnderMouse(*bar);
    bar->mouseX = keepX;
    bar->mouseY = keepY;
    return tab ? IndexOfTab(*bar, tab) : kNoTab;
}

bool DispatchTabBarEvent(int widget, const tk::ToolkitEvent& event, const tk::InputSnapshot& input) {
    TabBarGadget* bar = FindTabBar(widget);
    if (!bar || event.kind != tk::WidgetEvent) return false;
    const int subtype = event.subtype;
    if (subtype >= tk::FirstControlSubtype) {
        // For control subtypes the payload is a tab index or an arrow flag, and it is stored in
        // lastEventTab.
        bar->lastEventTab = static_cast<std::int32_t>(event.payload);
        if (subtype == TabEventRepeat) {
            // A release that never arrived must not keep the bar scrolling.
            if (!LeftButtonHeldNow()) {
                SetTabBarRepeatTarget(-1, -1);
                bar->pressedButton = TabButtonNone;
            } else {
                ScrollStep(*bar, static_cast<std::uint32_t>(event.payload));
            }
            LayoutAndDraw(*bar);
            return true;
        }
        if (subtype == TabEventUpdate) {
            // If the bar's canvas is no longer a widget, the pending update is dropped without
            // drawing.
            if (!bar->detached && !tk::IsWidget(bar->canvas)) {
                bar->updatePending = false;
                return true;
            }
            // A redraw since the request (the end of a batch of tab changes) laid the
            // bar out and drew it already.
            if (!bar->updatePending) return true;
            LayoutAndDraw(*bar);
            return true;
        }
        return false;
    }
    if (subtype == tk::CanvasShown) {
        LayoutAndDraw(*bar);
        return true;
    }
    if (!IsCanvasInput(subtype)) return false;
    HandleTabBarInput(*bar, subtype, input);
    LayoutAndDraw(*bar);
    // Input is laid out and redrawn, but the event is still reported as not handled.
    return false;
}

}  // namespace controls
