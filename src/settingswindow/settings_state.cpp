/*
 * Holds the settings window's single shared state, made on first use inside SettingsWindow(), and
 * the page switch that the window, its pages and applying all call. Switching shows one page
 * container and hides the others. Delete and Shift+Delete are bound to window commands only while
 * the shortcuts or tools page is showing.
 */
#include "settingswindow/settings_state.h"

#include "logic/ids.h"
#include "mainwindow/window_numbers.h"
#include "settingswindow/settings_numbers.h"
#include "toolkit/shortcuts.h"
#include "toolkit/widgets.h"

namespace settingswindow {
namespace {

using mainwindow::kSettingsWindow;

void BindDeleteKeys(bool bind) {
    // The bound flag makes each add or remove happen once, never twice in a row.
    if (bind == SettingsWindow().deleteKeysBound) return;
    if (bind) {
        tk::AddWindowShortcut(kSettingsWindow, tk::KeyDelete, core::SWM_Delete);
        tk::AddWindowShortcut(kSettingsWindow, tk::KeyDelete | tk::kShortcutShift, core::SWM_Backspace);
    } else {
        tk::RemoveWindowShortcut(kSettingsWindow, tk::KeyDelete);
        tk::RemoveWindowShortcut(kSettingsWindow, tk::KeyDelete | tk::kShortcutShift);
    }
    SettingsWindow().deleteKeysBound = bind;
}

}  // namespace

SettingsWindowState& SettingsWindow() {
    static SettingsWindowState state;
    return state;
}

ColorRowWidgets& ColorRow(int row) {
    return SettingsWindow().colorRows[static_cast<std::size_t>(row)];
}

bool IsSettingsOpen() {
    return SettingsWindow().open;
}

void SwitchSettingsPage(int page) {
    auto& state = SettingsWindow();
    // Out-of-range pages and a window not yet created are ignored, and state.page is left
    // unchanged.
    if (page < 0 || page >= kPageCount || !state.created) return;
    tk::SetWidgetState(kPageList, page);
    for (int i = 0; i < kPageCount; ++i)
        tk::HideWidget(state.pageContainers[static_cast<std::size_t>(i)], i != page);
    state.page = page;
    BindDeleteKeys(page == kShortcutsPage || page == kToolsPage);
}

int PageOfField(int widget) {
    const auto& pages = SettingsWindow().fieldPages;
    const auto it = pages.find(widget);
    return it == pages.end() ? -1 : it->second;
}

std::string BreakNearMiddle(const std::string& text) {
    const std::size_t middle = text.size() / 2;
    const std::size_t after = text.find(' ', middle);
    const std::size_t before = text.rfind(' ', middle);
    std::size_t at = after;
    // The blank nearest the middle is taken from either side, and a tie goes to the blank after.
    // Example: "ab cd ef" (size 8, middle 4) has blanks at 5 and 2; 2 < 1 is false, so position 5
    // becomes a newline and the result is "ab cd" and "ef".
    if (before != std::string::npos && (after == std::string::npos || middle - before < after - middle))
        at = before;
    if (at == std::string::npos) return text;
    std::string broken = text;
    broken[at] = '\n';
    return broken;
}

}  // namespace settingswindow
