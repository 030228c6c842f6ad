/*
 * Keeps the single AppearanceState record, made on first use, and applies theme and system colours
 * to widgets. Sidebar and outline lists take their colours from theme rows. Canvas buttons in
 * fixed number ranges take colours derived from a base colour and the toolbar highlight row. The
 * file tab bar's colours are reset. Colours are read from the current theme table or from the
 * toolkit's system colours.
 */
#include "mainwindow/appearance_state.h"

#include "controls/canvas_button.h"
#include "controls/tab_bar.h"
#include "controls/tree_list.h"
#include "core/settings.h"
#include "core/settings_hooks.h"
#include "core/theme_state.h"
#include "core/themes_files.h"
#include "mainwindow/appearance_rules.h"
#include "mainwindow/sidebar_panels.h"
#include "mainwindow/window_numbers.h"
#include "toolkit/system_colors.h"

namespace mainwindow {
namespace {

constexpr int kNoFont = -1;

int RowColor(int row) {
    return GetThemeRowColor(row);
}

// The range is inclusive, and numbers with no canvas button are skipped, so a range may have gaps.
void ApplyButtonColors(int first, int last, const ButtonColors& c) {
    for (int button = first; button <= last; ++button) {
        if (!controls::FindCanvasButton(button)) continue;
        controls::SetCanvasButtonOption(button, controls::ButtonOptionNormalColor, c.normal);
        controls::SetCanvasButtonOption(button, controls::ButtonOptionBorderColor, c.border);
        controls::SetCanvasButtonOption(button, controls::ButtonOptionHoverColor, c.hover);
        controls::SetCanvasButtonOption(button, controls::ButtonOptionPressedColor, c.pressed);
    }
}

}  // namespace

AppearanceState& Appearance() {
    static AppearanceState state;
    return state;
}

int GetThemeRowColor(int row) {
    // The row must be a valid index into the current theme table.
    return core::CurrentThemeTable()[static_cast<std::size_t>(row)].color;
}

void StyleSidebarList(std::int64_t list, int back, int text, int highlight, int font) {
    if (!list || !controls::FindTreeList(list)) return;
    // Redraw stays locked while the four options change, so the list repaints once when it is
    // unlocked; a list number of 0, or one with no tree list, is left alone.
    controls::SetTreeListOption(list, controls::TreeOptionRedrawLocked, 1);
    controls::SetTreeListOption(list, controls::TreeOptionBackColor, back);
    controls::SetTreeListOption(list, controls::TreeOptionTextColor, text);
    controls::SetTreeListOption(list, controls::TreeOptionHighlightColor, highlight);
    controls::SetTreeListOption(list, controls::TreeOptionFont, font ? font : kNoFont);
    controls::SetTreeListOption(list, controls::TreeOptionRedrawLocked, 0);
}

void StyleOutlineList(std::int64_t list) {
    StyleSidebarList(list, RowColor(core::ThemeOutlineBackground), RowColor(core::ThemeOutlineText),
                     RowColor(core::ThemeOutlineHighlight), Appearance().outlineFont.font);
}

int GetButtonFaceColor() {
    // The mask keeps the low three colour bytes and drops the top byte.
    return static_cast<int>(tk::SystemColor(tk::ColorButtonFace) & 0xFFFFFF);
}
int GetContentColor() {
    return static_cast<int>(tk::SystemColor(tk::ColorWindowBackground) & 0xFFFFFF);
}

void ApplyToolbarColors(bool toolbarOnly) {
    const int face = core::SettingsStartup().faceColor;
    const int border = RowColor(core::ThemeToolbarHighlight);
    // Toolbar buttons are based on the startup face colour; the border and both derived shades
    // share the theme's toolbar highlight row.
    const ButtonColors toolbar = ComputeButtonColors(face, border);
    ApplyButtonColors(kFirstToolbarButton, kLastToolbarButton, toolbar);
    // With toolbarOnly set, the help window's buttons and the sidebar panels' buttons keep their
    // colours.
    if (toolbarOnly) return;
    ApplyButtonColors(kHelpWindowFirstButton, kHelpWindowLastButton, toolbar);
    // The panels' buttons sit on the sidebar's pages, in the content colour.
    const ButtonColors sidebar = ComputeButtonColors(core::SettingsStartup().contentColor, border);
    for (const SidebarPanel* panel : SidebarPanels())
        ApplyButtonColors(panel->firstButton, panel->lastButton, sidebar);
}

void ApplyTabBarColors() {
    for (int code : {controls::TabDefaultFaceColor, controls::TabDefaultTabColor,
                     controls::TabDefaultBorderColor, controls::TabDefaultTextColor})
        controls::SetTabBarDefault(code, -1);
    // The four defaults are set even when the file tab bar does not exist; the per-tab colours are
    // set only when it does.
    if (!controls::FindTabBar(kFileTabBar)) return;
    // Updates are locked around the loop so the bar redraws once rather than once per tab.
    controls::LockTabBarUpdates(true);
    for (int i = 0; i < controls::CountTabs(kFileTabBar); ++i) {
        controls::SetTabColor(kFileTabBar, i, controls::TabTextColor, -1);
        controls::SetTabColor(kFileTabBar, i, controls::TabBackColor, -1);
    }
    controls::LockTabBarUpdates(false);
}

void NoteAppearanceChanged() {
    Appearance().appearanceChanged = true;
}

}  // namespace mainwindow
