// The layout of window 0: the two splitters that divide it into the editor area, the
// sidebar and the log panel, collapsing and remembering panel sizes, the sidebar tabs,
// the window's place on the desktop and full screen.
#pragma once

#include <cstdint>

#include "core/settings.h"
#include "mainwindow/window_numbers.h"

namespace mainwindow {

struct LayoutState {
    // The arrangement the splitters were last built for (-1: none yet).
    int builtSidebarOnLeft = -1;
    int builtLogPosition = -1;
    int guard = 0;                     // non-zero while the splitters are rebuilt
    bool resizing = false;             // ResizeMainArea is running
    std::int64_t splitterMovedAt = 0;  // ElapsedMs of the last drag; 0 = nothing pending
    int toolbarHeight = 28;
    int topOffset = 0;
    int verticalSpace = 0;
    bool fullScreen = false;
    // Full screen waits for the window manager to maximise the window; until a resize
    // has seen the window maximised, a resize does not end full screen.
    bool fullScreenSettled = false;
    int lastSidebarTab = kSidebarCodeTab;
    bool logPinned = false;
    // The window's last restored place.
    int restoredX = 0, restoredY = 0;
    bool maximized = false;
    int display = 0;
    int dx = 0, dy = 0;
    int tabHeight = 25;
};
LayoutState& Layout();
void ResetLayoutState();
// The window's restored place and whether it starts maximised, as it was opened.
void NoteRestoredPlace(int x, int y, bool maximized);
void SetTabHeight(int height);
// The tab the panel steps and a popped-out panel go back to; a tab whose panel shows
// only on request is not remembered.
void RememberSidebarTab(int tab);

// Puts the tab bar across the top of the editor area and the active editor below it.
void LayoutEditorArea();
// Height of the file tab bar in pixels.
int TabHeight();

void ArrangeMainSplitters();
void ResizeMainArea();
void SetToolbarSpace(bool shown);
// Shows or hides the toolbar and gives its room to the main area or takes it back.
void SetToolbarVisible(bool shown);
// Command 152: the toolbar on or off; in full screen, full screen ends instead.
void ToggleToolbarVisibility();
// Command 153: the new LargeIcons value (unchanged while a build runs).
bool ToggleLargeIcons();
void LayoutSidebar();
void ResizeLogEditors();
void ShowLogPanel(bool hide);
void AutoToggleLogPanel(bool hide);
// Named after the window's own operation: `splitter` 4 or 7, the size of the pane on the
// first side or (fromSecond) the second side.
void SetSplitterPosition(int splitter, int position, bool fromSecond);
int GetLogPanelHeight();
int GetSidebarWidth();
// Idle task: stores the dragged panel sizes 1200 ms after the last drag.
void StorePanelSizes();
// The quit: a drag that has not waited out its delay yet stores its sizes now.
void StorePanelSizesNow();
void ShowSidebarTab(int tab);
// The user picked a sidebar tab (change event of widget 10).
void HandleSidebarTabChange(int tab);
// Commands 140 and 141.
void NextPanel();
void PrevPanel();
// Command 180: hides a visible log panel, shows a hidden one.
void ToggleLogPanel();
// Command 178: pins or unpins the log panel; a pinned panel is never hidden by itself.
void ToggleLogPin();
bool IsLogPinned();

void UpdateMainWindowGeometry(bool resized);
void SetFullScreen(bool on, bool restoreWindow);
void ToggleFullScreen();
bool IsFullScreen();

// Copies the live layout into the settings before they are written (sidebar tab,
// window place).
void StoreLayoutSettings(core::Settings& settings);
// Fills the settings hooks this window owns (splits, displays, system colours).
void RegisterLayoutSettingsHooks();

}  // namespace mainwindow
