/*
 * Divides window 0's main area between two splitters, one for the sidebar and one for the log
 * panel, and keeps them laid out. ArrangeMainSplitters rebuilds the splitters only when the
 * sidebar side or the log position changes, and their change events re-lay out the panes through
 * the Track functions. Window resizes reach the splitters through ResizeMainArea, which waits for
 * the window system when the size is new. Shared state lives in Layout(), Bindings() and
 * LaidOutArea(). The guard counter mutes the drag handlers while this code moves splitters itself.
 * A drag stamps splitterMovedAt, and the idle StorePanelSizes later turns that stamp into stored
 * sizes.
 */
#include "mainwindow/layout.h"

#include <algorithm>

#include "compile/build_state.h"
#include "controls/path_bar.h"
#include "controls/tab_bar.h"
#include "controls/tree_list.h"
#include "core/settings_changes.h"
#include "core/settings_hooks.h"
#include "editor/documents.h"
#include "mainwindow/layout_desktops.h"
#include "mainwindow/layout_rules.h"
#include "mainwindow/sidebar_panels.h"
#include "mainwindow/toolbar.h"
#include "mainwindow/window_hooks.h"
#include "toolkit/events.h"
#include "toolkit/menus.h"
#include "toolkit/splitter.h"
#include "toolkit/statusbar.h"
#include "toolkit/toolkit.h"
#include "toolkit/widget_extras.h"
#include "toolkit/widgets.h"
#include "toolkit/windows.h"

namespace mainwindow {
namespace {

// Handles of the change bindings on the two splitters; 0 means not bound, which UnbindSplitters
// relies on.
struct SplitterBindings {
    int sidebar = 0;
    int log = 0;
};

SplitterBindings& Bindings() {
    static SplitterBindings state;
    return state;
}

const core::Settings& S() {
    return core::CurrentSettings();
}

// -1 when no document is active; callers check for that before resizing.
int ActiveEditor() {
    const editor::EditorDocument* active = editor::ActiveDocument();
    return active ? active->editor : -1;
}

// A pending move time that is never 0 (0 means nothing pending).
std::int64_t MoveStamp() {
    return std::max<std::int64_t>(1, tk::ElapsedMs());
}

void FreeIfWidget(int widget) {
    if (tk::IsWidget(widget)) tk::FreeWidget(widget);
}

// Runs on each change of the log splitter. Which panes change depends on where the log sits: under
// the sidebar only the sidebar shrinks, under the editor only the editor area shrinks, and at full
// width both do.
void TrackLogSplitter() {
    auto& l = Layout();
    if (l.guard) return;
    const int height = GetLogPanelHeight();
    // A panel dragged below the collapsed size is hidden before anything is laid out, so it is
    // never drawn squeezed.
    if (height < kCollapsedPanelSize) tk::HideWidget(kLogPanel, true);
    if (S().LogPosition != LogUnderSidebar) LayoutEditorArea();
    if (S().LogPosition != LogUnderEditor) LayoutSidebar();
    // The log views are resized before the panel is shown again, so they appear at the new size.
    if (height >= kCollapsedPanelSize) {
        ResizeLogEditors();
        tk::HideWidget(kLogPanel, false);
    }
    // Starts the delay that StorePanelSizes waits out before saving.
    l.splitterMovedAt = MoveStamp();
}

// Runs on each change of the sidebar splitter. The editor area always changes width, and the
// sidebar is laid out only when it is wide enough to show.
void TrackSidebarSplitter() {
    auto& l = Layout();
    if (l.guard) return;
    const int width = GetSidebarWidth();
    if (width < kCollapsedPanelSize) tk::HideWidget(kSidebar, true);
    LayoutEditorArea();
    if (width >= kCollapsedPanelSize) {
        LayoutSidebar();
        tk::HideWidget(kSidebar, false);
    }
    // Unless the log spans the full width, it sits inside one of the sidebar splitter's panes, so
    // its width changed too.
    if (S().LogPosition != LogFullWidth) ResizeLogEditors();
    l.splitterMovedAt = MoveStamp();
}

// Clearing the handles makes a second call harmless.
void UnbindSplitters() {
    auto& b = Bindings();
    if (b.sidebar) tk::Unbind(b.sidebar);
    if (b.log) tk::Unbind(b.log);
    b = {};
}

// Each binding reacts only to change events of its own splitter.
void BindSplitters() {
    auto& b = Bindings();
    b.sidebar = tk::BindWidgetEvent(kSidebarSplitter, [](const tk::ToolkitEvent& e) {
        if (e.kind == tk::WidgetEvent && e.subtype == tk::WidgetChanged) TrackSidebarSplitter();
        return false;
    });
    b.log = tk::BindWidgetEvent(kLogSplitter, [](const tk::ToolkitEvent& e) {
        if (e.kind == tk::WidgetEvent && e.subtype == tk::WidgetChanged) TrackLogSplitter();
        return false;
    });
}

// Takes the panes out of the old splitters (they survive) and destroys the splitters.
void DismantleSplitters() {
    // A half-built pair cannot be taken apart pane by pane, so whichever splitter exists is just
    // freed.
    if (!tk::IsWidget(kSidebarSplitter) || !tk::IsWidget(kLogSplitter)) {
        FreeIfWidget(kSidebarSplitter);
        FreeIfWidget(kLogSplitter);
        return;
    }
    // The log splitter is the outer one when its first pane is the sidebar splitter; in every
    // other case the sidebar splitter is taken as outer.
    const int outer =
        tk::GetSplitterPane(kLogSplitter, 0) == kSidebarSplitter ? kLogSplitter : kSidebarSplitter;
    const int inner = outer == kLogSplitter ? kSidebarSplitter : kLogSplitter;
    // Unbound first, so the pane swaps below do not run the drag handlers.
    UnbindSplitters();
    const tk::WidgetParent window{kMainWindow, -1, -1};
    const tk::Rect tiny{0, 0, 1, 1};
    tk::CreateLabel(kOuterPlaceholder, window, tiny, "");
    tk::CreateLabel(kOuterPlaceholder2, window, tiny, "");
    // Swapping the outer splitter's panes for placeholder labels detaches the inner splitter from
    // it. The inner splitter's panes are swapped the same way, so freeing both splitters leaves
    // the real panes alive.
    tk::SetSplitterPanes(outer, kOuterPlaceholder, kOuterPlaceholder2);
    tk::CreateLabel(kInnerPlaceholder, window, tiny, "");
    tk::CreateLabel(kInnerPlaceholder2, window, tiny, "");
    tk::SetSplitterPanes(inner, kInnerPlaceholder, kInnerPlaceholder2);
    tk::FreeWidget(outer);
    tk::FreeWidget(inner);
    // FreeIfWidget covers labels that were already freed along with their splitter.
    for (int label : {kOuterPlaceholder, kOuterPlaceholder2, kInnerPlaceholder, kInnerPlaceholder2})
        FreeIfWidget(label);
}

// Example: inner height 600 with verticalSpace 28 gives a 572-pixel area starting at topOffset. A
// window smaller than the reserved space gives a height of 0, never a negative one.
tk::Rect MainAreaRect() {
    const auto& l = Layout();
    return tk::Rect{0, l.topOffset, tk::WindowInnerWidth(kMainWindow),
                    std::max(0, tk::WindowInnerHeight(kMainWindow) - l.verticalSpace)};
}

void PlaceLogSplitter() {
    // A hidden log panel stays collapsed in the new arrangement.
    SetSplitterPosition(kLogSplitter, tk::IsWidgetHidden(kLogPanel) ? 0 : S().LogHeight, true);
}

void PlaceSidebarSplitter() {
    // Counted from the second side when the sidebar is on the right, so the stored width always
    // means the sidebar's own width.
    SetSplitterPosition(kSidebarSplitter, S().SidebarWidth, !S().SidebarOnLeft);
}

// The window's inner size the main area was last laid out for, and whether a layout for
// a new size waits for the window system to finish its own.
struct AreaLayout {
    // -1 never matches a real size, so the first ResizeMainArea treats the size as new.
    int width = -1;
    int height = -1;
    bool pending = false;
};

AreaLayout& LaidOutArea() {
    static AreaLayout state;
    return state;
}

void NoteAreaLaidOut() {
    auto& area = LaidOutArea();
    area.width = tk::WindowInnerWidth(kMainWindow);
    area.height = tk::WindowInnerHeight(kMainWindow);
}

// Only the outer splitter is resized; the inner one is its pane and follows it. The resizing flag
// stops re-entry if the resize itself raises window events that lead back to ResizeMainArea.
void PlaceMainArea() {
    auto& l = Layout();
    if (l.guard || l.resizing) return;
    l.resizing = true;
    // At full width the log splitter spans the window and so holds the sidebar splitter; otherwise
    // the sidebar splitter is outer.
    const int outer = S().LogPosition == LogFullWidth ? kLogSplitter : kSidebarSplitter;
    const tk::Rect area = MainAreaRect();
    if (tk::IsWidget(outer)) tk::ResizeWidget(outer, area.x, area.y, area.width, area.height);
    NoteAreaLaidOut();
    l.resizing = false;
}

}  // namespace

LayoutState& Layout() {
    static LayoutState state;
    return state;
}

// Unbinds before clearing, since the bindings are not part of LayoutState. Resetting LaidOutArea
// makes the next resize count as a new size.
void ResetLayoutState() {
    UnbindSplitters();
    Layout() = LayoutState{};
    LaidOutArea() = AreaLayout{};
}

void NoteRestoredPlace(int x, int y, bool maximized) {
    auto& l = Layout();
    l.restoredX = x;
    l.restoredY = y;
    l.maximized = maximized;
}

int TabHeight() {
    return Layout().tabHeight;
}

void SetTabHeight(int height) {
    Layout().tabHeight = height;
}

void RememberSidebarTab(int tab) {
    const SidebarPanel* panel = SidebarPanelOfTab(tab);
    // An unknown tab (no panel) is never remembered either.
    if (panel && !panel->shownOnRequest) Layout().lastSidebarTab = tab;
}

// Example: an area 400 pixels high with a tab height of 25 puts the editor at y 25 with height
// 375. A tab bar taller than the area leaves the editor a height of 0.
void LayoutEditorArea() {
    if (!tk::IsWidget(kEditorArea)) return;
    const int width = tk::WidgetWidth(kEditorArea);
    const int height = tk::WidgetHeight(kEditorArea);
    const int tabHeight = TabHeight();
    if (tk::IsWidget(kFileTabBar)) {
        tk::ResizeWidget(kFileTabBar, 0, 0, width, tabHeight);
        controls::RedrawTabBar(kFileTabBar);
    }
    const int editor = ActiveEditor();
    if (editor >= 0 && tk::IsWidget(editor))
        tk::ResizeWidget(editor, 0, tabHeight, width, std::max(0, height - tabHeight));
}

void LayoutSidebar() {
    if (!tk::IsWidget(kSidebar)) return;
    LayOutSidebarPanels(tk::TabPanelPageWidth(kSidebar), tk::TabPanelPageHeight(kSidebar));
}

void ResizeLogEditors() {
    if (!tk::IsWidget(kLogPanel)) return;
    // Both log views are sized to the tab panel's page, the area one tab shows.
    const int width = tk::TabPanelPageWidth(kLogPanel);
    const int height = tk::TabPanelPageHeight(kLogPanel);
    for (int view : {kBuildLog, kProgramOutput})
        if (tk::IsWidget(view)) tk::ResizeWidget(view, -1, -1, width, height);
}

void SetSplitterPosition(int splitter, int position, bool fromSecond) {
    if (!tk::IsWidget(splitter)) return;
    // SplitterValueFor turns a size counted from either side into the splitter's own value, using
    // its total length; a missing splitter is ignored.
    tk::SetSplitterPosition(splitter, SplitterValueFor(tk::GetSplitterTotal(splitter), position, fromSecond));
}

int GetLogPanelHeight() {
    return tk::IsWidget(kLogPanel) ? tk::WidgetHeight(kLogPanel) : 0;
}
int GetSidebarWidth() {
    return tk::IsWidget(kSidebar) ? tk::WidgetWidth(kSidebar) : 0;
}

void ShowLogPanel(bool hide) {
    // The guard makes the Track handlers return early on the change this move raises, so no drag
    // stamp is set.
    ++Layout().guard;  // our own splitter move is no drag
    if (hide) {
        tk::HideWidget(kLogPanel, true);
        SetSplitterPosition(kLogSplitter, 0, true);
    } else {
        SetSplitterPosition(kLogSplitter, S().LogHeight, true);
        ResizeLogEditors();
        tk::HideWidget(kLogPanel, false);
    }
    --Layout().guard;
    // Laid out after the guard is dropped, and only on the side the log panel shares space with.
    switch (S().LogPosition) {
        case LogUnderSidebar:
            LayoutSidebar();
            break;
        case LogUnderEditor:
            LayoutEditorArea();
            break;
        default:
            LayoutSidebar();
            LayoutEditorArea();
            break;
    }
}

void AutoToggleLogPanel(bool hide) {
    const int height = GetLogPanelHeight();
    // A panel dragged below the collapsed size counts as hidden even when its widget is shown.
    const bool visible = !tk::IsWidgetHidden(kLogPanel) && height >= kCollapsedPanelSize;
    if (hide) {
        const int buildState = compile::GetBuildState();
        // Auto-hide needs the setting, no build running (state 0), no pin and a panel that is
        // showing. A pin does not stop auto-show.
        if (S().LogAutoHide && buildState == 0 && !Layout().logPinned && visible) ShowLogPanel(true);
    } else if (S().LogAutoShow && !visible) {
        ShowLogPanel(false);
    }
}

void ToggleLogPanel() {
    const bool visible = !tk::IsWidgetHidden(kLogPanel) && GetLogPanelHeight() >= kCollapsedPanelSize;
    // The current visibility is passed as hide, so a visible panel hides and a hidden one shows.
    ShowLogPanel(visible);
}

void ToggleLogPin() {
    auto& l = Layout();
    l.logPinned = !l.logPinned;
    // Pinning also shows the panel; unpinning leaves it as it is.
    if (l.logPinned) ShowLogPanel(false);
}

bool IsLogPinned() {
    return Layout().logPinned;
}

void ArrangeMainSplitters() {
    auto& l = Layout();
    const auto& s = S();
    if (l.guard) return;
    // The built values start at -1, so the first call always builds; later calls rebuild only on a
    // changed arrangement.
    if (l.builtSidebarOnLeft == static_cast<int>(s.SidebarOnLeft) && l.builtLogPosition == s.LogPosition)
        return;
    // The guard is held across the whole rebuild, so the events raised while creating and placing
    // splitters do not count as drags or re-enter the layout.
    ++l.guard;
    DismantleSplitters();
    const SplitterPlan plan = PlanSplitters(s.LogPosition, s.SidebarOnLeft);
    const tk::WidgetParent window{kMainWindow, -1, -1};
    const tk::Rect area = MainAreaRect();
    // The inner splitter first, so the outer one can take it as a pane.
    auto makeLog = [&](const tk::Rect& r) {
        tk::CreateSplitter(kLogSplitter, window, r, plan.logFirst, plan.logSecond, true, true);
    };
    auto makeSidebar = [&](const tk::Rect& r) {
        // The sidebar keeps its width when the window is resized.
        tk::CreateSplitter(kSidebarSplitter, window, r, plan.sidebarFirst, plan.sidebarSecond, false,
                           !plan.sidebarIsFirst);
    };
    if (plan.outer == kSidebarSplitter) {
        makeLog(tk::Rect{0, 0, area.width, area.height});
        makeSidebar(area);
    } else {
        makeSidebar(tk::Rect{0, 0, area.width, area.height});
        makeLog(area);
    }
    // The minimum width is set only on whichever pane holds the sidebar.
    tk::SetSplitterMinimums(kSidebarSplitter, plan.sidebarIsFirst ? kSidebarMinimumWidth : 0,
                            plan.sidebarIsFirst ? 0 : kSidebarMinimumWidth);
    // The plan decides which size is placed first, since placing the outer splitter changes the
    // length the inner one divides.
    if (plan.logBeforeSidebar) {
        PlaceLogSplitter();
        PlaceSidebarSplitter();
    } else {
        PlaceSidebarSplitter();
        PlaceLogSplitter();
    }
    BindSplitters();
    l.builtSidebarOnLeft = s.SidebarOnLeft;
    l.builtLogPosition = s.LogPosition;
    NoteAreaLaidOut();
    LayoutEditorArea();
    LayoutSidebar();
    ResizeLogEditors();
    // Positions set by the rebuild are not a drag, so nothing waits to be stored.
    l.splitterMovedAt = 0;
    --l.guard;
}

void ResizeMainArea() {
    const auto& l = Layout();
    if (l.guard || l.resizing) return;
    auto& area = LaidOutArea();
    const bool newWindowSize =
        tk::WindowInnerWidth(kMainWindow) != area.width || tk::WindowInnerHeight(kMainWindow) != area.height;
    // Same window size, for example after the toolbar moved topOffset: the area is placed at once.
    if (!newWindowSize) {
        PlaceMainArea();
        return;
    }
    // The window system reports a new window size in the middle of laying the window
    // out. Panels resized now would keep their old size on screen (and so would every
    // list or view later resized inside them), so they follow once that layout is over.
    if (area.pending) return;
    area.pending = true;
    tk::RunAfterNativeEvent([] {
        LaidOutArea().pending = false;
        PlaceMainArea();
    });
}

void SetToolbarSpace(bool shown) {
    auto& l = Layout();
    // The height is reread each time, since the toolbar can be rebuilt with another icon size.
    l.toolbarHeight = Toolbar().height;
    // The toolkit's inner area already leaves out the menu bar and the status bar, so
    // only the toolbar takes room inside it.
    const ToolbarSpace space = ComputeToolbarSpace(shown, l.fullScreen, l.toolbarHeight, 0, 0);
    l.topOffset = space.topOffset;
    l.verticalSpace = space.verticalSpace;
}

void SetToolbarVisible(bool shown) {
    SetToolbarSpace(shown);
    ShowToolbarState(shown, !Layout().fullScreen);
    // Laid out again even without documents: the main area moves with the toolbar.
    UpdateMainWindowGeometry(true);
}

void ToggleToolbarVisibility() {
    const auto& s = S();
    // Clears the status message and freezes redraw so the switch is drawn once.
    tk::SetStatusText(kMainWindow, kStatusMessageField, "");
    tk::FreezeWindowRedraw(kMainWindow, true);
    if (Layout().fullScreen) {
        // Marks the toolbar as shown before full screen, then leaves full screen without restoring
        // the window, so a maximised window stays maximised.
        core::RememberToolbarBeforeFullscreen(true);
        SetFullScreen(false, false);
    } else {
        core::RememberToolbarBeforeFullscreen(!s.ShowToolbar);
        SetToolbarVisible(!s.ShowToolbar);
    }
    tk::FreezeWindowRedraw(kMainWindow, false);
}

bool ToggleLargeIcons() {
    const auto& s = S();
    // Refused while a build runs (state non-zero); the current value comes back.
    if (compile::GetBuildState() != 0) return s.LargeIcons;
    tk::FreezeWindowRedraw(kMainWindow, true);
    core::SetLargeIcons(!s.LargeIcons);
    BuildToolbar();
    // A shown toolbar is laid out again, since new icons can change its height.
    if (s.ShowToolbar) SetToolbarVisible(true);
    tk::FreezeWindowRedraw(kMainWindow, false);
    // s refers to the current settings, so this reads them after the change.
    return s.LargeIcons;
}

void StorePanelSizes() {
    auto& l = Layout();
    const auto& s = S();
    const PanelSizeDecision d = DecidePanelSizes(tk::ElapsedMs(), l.splitterMovedAt, GetLogPanelHeight(),
                                                 s.LogHeight, GetSidebarWidth());
    // StorePanelSizes decides nothing itself: DecidePanelSizes says whether to store, whether to
    // hide the log, and which sizes to keep.
    if (!d.store) return;
    if (d.hideLog) ShowLogPanel(true);
    core::SetPanelSizes(d.logHeight, d.sidebarWidth);
    // Cleared once stored, so the same drag is not stored again.
    l.splitterMovedAt = 0;
}

// A splitter dragged just before the quit has not waited out its delay yet; its sizes
// are stored now so the settings keep them.
void StorePanelSizesNow() {
    // Backdating the stamp by the full delay makes the pending sizes count as due at once. The
    // stamp is set even when no drag is pending, and the decision is left to DecidePanelSizes.
    const std::int64_t due = tk::ElapsedMs() - kPanelSizeStoreDelayMs;
    Layout().splitterMovedAt = due != 0 ? due : -1;  // 0 would mean "nothing pending"
    StorePanelSizes();
}

namespace {
// What a tab needs once it shows (a view made, a fresh look at the disk).
void NoteSidebarTabShown(int tab) {
    const SidebarPanel* panel = SidebarPanelOfTab(tab);
    // A panel need not supply a shown callback.
    if (panel && panel->shown) panel->shown();
}

// A panel that shows in a window of its own while its tab would be empty.
bool ShowsElsewhere(int tab) {
    const SidebarPanel* panel = SidebarPanelOfTab(tab);
    return panel && panel->showsElsewhere && panel->showsElsewhere();
}
}  // namespace

void ShowSidebarTab(int tab) {
    // Choosing the tab already shown does nothing, so its shown callback is not run again.
    if (!tk::IsWidget(kSidebar) || tk::GetWidgetState(kSidebar) == tab) return;
    // A panel shown in a window of its own leaves its tab alone.
    if (ShowsElsewhere(tab)) return;
    tk::SetWidgetState(kSidebar, tab);
    LayoutSidebar();
    NoteSidebarTabShown(tab);
}

void HandleSidebarTabChange(int tab) {
    // Remembered before the panel may be brought back from its own window.
    RememberSidebarTab(tab);
    // Picking the tab of a panel shown in a window of its own brings it back.
    if (ShowsElsewhere(tab)) SidebarPanelOfTab(tab)->returnToSidebar();
    LayoutSidebar();
    NoteSidebarTabShown(tab);
}

namespace {
void StepPanel(int step) {
    if (!tk::IsWidget(kSidebar)) return;
    std::vector<bool> onRequest;
    // One flag per panel, in the order SidebarPanels lists them; StepSidebarTab uses these flags
    // with the current and last tab to choose the next tab.
    for (const SidebarPanel* panel : SidebarPanels()) onRequest.push_back(panel->shownOnRequest);
    const int tab = StepSidebarTab(tk::GetWidgetState(kSidebar), step, Layout().lastSidebarTab, onRequest);
    tk::SetWidgetState(kSidebar, tab);
    RememberSidebarTab(tab);
    LayoutSidebar();
    NoteSidebarTabShown(tab);
}
}  // namespace

void NextPanel() {
    StepPanel(1);
}
void PrevPanel() {
    StepPanel(-1);
}

bool IsFullScreen() {
    return Layout().fullScreen;
}

void UpdateMainWindowGeometry(bool resized) {
    auto& l = Layout();
    if (!tk::IsWindow(kMainWindow)) return;
    const int width = tk::WindowInnerWidth(kMainWindow);
    const int height = tk::WindowInnerHeight(kMainWindow);
    const int state = tk::GetWindowState(kMainWindow);
    const int display = GetWindowDisplay(kMainWindow);
    // Only a normal window records its place and its offset on its desktop. A maximised window
    // keeps the last restored place, so it reopens there.
    if (state == tk::WindowStateNormal) {
        l.restoredX = tk::WindowX(kMainWindow);
        l.restoredY = tk::WindowY(kMainWindow);
        l.maximized = false;
        l.display = display;
        l.dx = GetXOnDesktop(l.restoredX, display);
        l.dy = GetYOnDesktop(l.restoredY, display);
    } else if (state == tk::WindowStateMaximized) {
        l.maximized = true;
        // Seeing the window maximised ends the full screen wait.
        if (l.fullScreen) l.fullScreenSettled = true;
    }
    // A minimised window's size is not stored and does not lay out the main area.
    if (resized && state != tk::WindowStateMinimized) {
        // While full screen waits for the window manager to maximise the window, the
        // resizes on the way are no restore by the user.
        const bool settling = l.fullScreen && !l.fullScreenSettled;
        // Example: full screen starts on a normal window, so settled is false. While the window is
        // maximised, resizes still report the normal state, and settling keeps them from ending
        // full screen. Once a maximised state has been seen, a later resize in the normal state is
        // a restore by the user: the size is stored and full screen ends.
        if (state != tk::WindowStateMaximized && !settling) {
            core::SetWindowSize(width, height);
            if (l.fullScreen) SetFullScreen(false, false);
        }
        ResizeMainArea();
    }
    // The theme buttons move only when both they and the compiler box exist; ThemeButtonsFit
    // checks them against the window width and the compiler box's right edge.
    if (tk::IsWidget(kLightThemeButton) && tk::IsWidget(kCompilerBox)) {
        const int buttonWidth = tk::WidgetWidth(kLightThemeButton);
        const int compilerRight = tk::WidgetX(kCompilerBox) + tk::WidgetWidth(kCompilerBox);
        NoteThemeButtonsFit(ThemeButtonsFit(width, buttonWidth, compilerRight));
        for (int button : {kLightThemeButton, kDarkThemeButton})
            tk::ResizeWidget(button, ThemeButtonX(button, width, buttonWidth), -1, -1, -1);
    }
    ShowToolbarButtons();
}

void SetFullScreen(bool on, bool restoreWindow) {
    auto& l = Layout();
    const auto& s = S();
    const auto& startup = core::SettingsStartup();
    // Redraw is frozen only on an existing window. Asking for the state already in force changes
    // nothing.
    const bool freeze = tk::IsWindow(kMainWindow);
    if (freeze) tk::FreezeWindowRedraw(kMainWindow, true);
    if (on && !l.fullScreen) {
        const bool maximized = tk::GetWindowState(kMainWindow) == tk::WindowStateMaximized;
        if (!maximized) tk::SetWindowState(kMainWindow, tk::WindowStateMaximized);
        l.fullScreen = true;
        // A window that is already maximised will raise no maximising resize, so it counts as
        // settled at once.
        l.fullScreenSettled = maximized;
        core::SetFullscreen(true);
        // Remembered before the toolbar is hidden, so leaving full screen can bring it back.
        core::RememberToolbarBeforeFullscreen(s.ShowToolbar);
        BuildToolbar();
        SetToolbarVisible(false);
        tk::HideMenuBar(kMainWindow, true);
        ResizeMainArea();
    } else if (!on && l.fullScreen) {
        l.fullScreen = false;
        l.fullScreenSettled = false;
        core::SetFullscreen(false);
        // The toolbar comes back as the startup settings remember it.
        SetToolbarVisible(startup.toolbarBeforeFullscreen);
        tk::HideMenuBar(kMainWindow, false);
        // restoreWindow false keeps the window maximised, as when a restore by the user ended full
        // screen.
        if (restoreWindow && tk::GetWindowState(kMainWindow) == tk::WindowStateMaximized)
            tk::SetWindowState(kMainWindow, tk::WindowStateNormal);
        ResizeMainArea();
    }
    if (freeze) tk::FreezeWindowRedraw(kMainWindow, false);
}

void ToggleFullScreen() {
    // Full screen is not toggled while the settings window is open; a hook that is not set does
    // not block.
    if (Hooks().settingsOpen && Hooks().settingsOpen()) return;
    SetFullScreen(!Layout().fullScreen, true);
}

void StoreLayoutSettings(core::Settings& settings) {
    const auto& l = Layout();
    // Without the widgets, the settings keep the values they already had.
    if (tk::IsWidget(kSidebar)) settings.SidebarPanel = tk::GetWidgetState(kSidebar);
    StoreSidebarPanelsSettings(settings);
    if (!tk::IsWindow(kMainWindow)) return;
    settings.Maximized = l.maximized;
    settings.Display = l.display;
    settings.dx = l.dx;
    settings.dy = l.dy;
    settings.x = l.restoredX;
    settings.y = l.restoredY;
    settings.Fullscreen = l.fullScreen;
}

void RegisterLayoutSettingsHooks() {
    auto& hooks = core::SettingsHooksTable();
    // Example: position 300 of a total of 1200 gives 0.25. A missing splitter or a total of 0 or
    // less gives no value, so nothing divides by zero.
    auto fraction = [](int splitter) -> std::optional<double> {
        const int total = tk::GetSplitterTotal(splitter);
        if (!tk::IsWidget(splitter) || total <= 0) return std::nullopt;
        return static_cast<double>(tk::GetSplitterPosition(splitter)) / total;
    };
    hooks.mainSplit = [fraction] { return fraction(kSidebarSplitter); };
    hooks.sidebarSplit = [fraction] { return fraction(kLogSplitter); };
}

}  // namespace mainwindow
