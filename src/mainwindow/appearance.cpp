/*
 * Applies the current settings and theme to the main window's look: the interface fonts of the
 * tabs, outline, projects and explorer lists, the window chrome, output views, toolbar and tab bar
 * colours, and document styling. ApplyAppearance runs these steps in order, and ApplyFonts frees
 * each old font only after the widgets using it hold the new one. ReapplySystemColors reruns
 * everything when the appearanceChanged flag is set or a caller forces it, and may then switch the
 * theme automatically. RegisterAppearanceHooks stores ApplyAppearance and a main-window redraw
 * freeze in core's theme hook table.
 */
#include "mainwindow/appearance.h"

#include "controls/tab_bar.h"
#include "core/settings.h"
#include "core/settings_changes.h"
#include "core/theme_state.h"
#include "core/themes_files.h"
#include "editor/editor_setup.h"
#include "logic/platform_rules.h"
#include "mainwindow/appearance_rules.h"
#include "mainwindow/layout.h"
#include "mainwindow/output_views.h"
#include "mainwindow/sidebar_panels.h"
#include "mainwindow/window_numbers.h"
#include "toolkit/fonts.h"
#include "toolkit/system_colors.h"
#include "toolkit/toolkit.h"
#include "toolkit/widget_extras.h"
#include "toolkit/widgets.h"

namespace mainwindow {
namespace {

constexpr const char* kMeasureText = "ABC123";
// Handed to the tab bar instead of 0 when no tab font is loaded.
constexpr int kNoFont = -1;

int RowColor(int row) {
    return GetThemeRowColor(row);
}
int RowStyle(int row) {
    return core::CurrentThemeTable()[static_cast<std::size_t>(row)].style;
}

int LoadInterfaceFont(const std::string& name, int size, unsigned style) {
    // Returns 0 for no font: an empty name, a size of zero or below, or a load whose result is not
    // above 0.
    if (name.empty() || size <= 0) return 0;
    const int font = tk::LoadFont(tk::AnyNumber, name, size, style);
    return font > 0 ? font : 0;
}

void FreeFontLater(int& previous, int now) {
    // Frees only a real font that differs from the one now in use, so a reload that returns the
    // same handle does not free it; previous is zeroed either way.
    if (previous > 0 && previous != now) tk::FreeFont(previous);
    previous = 0;
}

}  // namespace

void ApplyFonts() {
    auto& a = Appearance();
    const auto& s = core::CurrentSettings();
    int oldTab = 0;
    // The tab font is reloaded only when its name or size changed; otherwise oldTab stays 0 and
    // the final FreeFontLater frees nothing.
    if (s.TabFontName != a.loadedTabFontName || s.TabFontSize != a.loadedTabFontSize) {
        oldTab = a.tabFont.font;
        a.loadedTabFontName = s.TabFontName;
        a.loadedTabFontSize = s.TabFontSize;
        a.tabFont.font = LoadInterfaceFont(s.TabFontName, s.TabFontSize, 0);
    }
    // The outline, projects and explorer fonts are reloaded on every call because their style
    // follows theme rows, so a theme change alone restyles them.
    int oldOutline = a.outlineFont.font;
    a.outlineFont.font = LoadInterfaceFont(s.OutlineFontName, s.OutlineFontSize,
                                           FontStyleFromThemeStyle(RowStyle(core::ThemeOutlineText)));
    int oldProjects = a.projectsFont.font;
    int oldExplorer = a.explorerFont.font;
    a.projectsFont.font = LoadInterfaceFont(s.ProjectsFontName, s.ProjectsFontSize,
                                            FontStyleFromThemeStyle(RowStyle(core::ThemeProjectsText)));
    a.explorerFont.font = LoadInterfaceFont(s.ExplorerFontName, s.ExplorerFontSize,
                                            FontStyleFromThemeStyle(RowStyle(core::ThemeExplorerText)));
    ApplySidebarPanelsAppearance();
    // The lists hold the new fonts now; the old ones can go.
    FreeFontLater(oldProjects, a.projectsFont.font);
    FreeFontLater(oldExplorer, a.explorerFont.font);
    FreeFontLater(oldOutline, a.outlineFont.font);
    // The tab height comes from the measured text height of the current tab font and from whether
    // one is loaded.
    SetTabHeight(ComputeTabHeight(a.tabFont.font != 0, tk::MeasureTextHeight(a.tabFont.font, kMeasureText)));
    // Layout and the font change happen while tab bar updates are locked; the old tab font is
    // freed only after the bar holds the new one.
    controls::LockTabBarUpdates(true);
    LayoutEditorArea();
    controls::SetTabBarFont(kFileTabBar, a.tabFont.font ? a.tabFont.font : kNoFont);
    controls::LockTabBarUpdates(false);
    FreeFontLater(oldTab, a.tabFont.font);
}

void ApplyAppearance() {
    // The window chrome darkens with a dark theme (first: the system colours read
    // below are those of the chrome).
    if (core::CurrentPlatformRules().darkChromeWithDarkTheme)
        tk::SetDarkWindowChrome(WantsDarkTheme(RowColor(core::ThemeEditorBackground)));
    // The button face and content colours are recorded after the chrome change and before the
    // views, toolbar and tab bar are styled.
    core::NoteSystemColors(GetButtonFaceColor(), GetContentColor());
    StyleOutputViews();
    ApplyFonts();
    ApplyToolbarColors(false);
    ApplyTabBarColors();
    editor::RestyleAllDocuments();
    RefillSidebarPanelsForTheme();
}

void AutoSelectTheme(int color) {
    // Unsaved manual colour edits block the automatic switch.
    if (core::Themes().unsavedColors) return;
    core::SwitchTheme(WantsDarkTheme(color));
}

void ReapplySystemColors(bool force) {
    auto& a = Appearance();
    // Runs only when a change was noted or forced. The flag is cleared again at the end, so a
    // change noted while reapplying causes no further pass.
    if (!a.appearanceChanged && !force) return;
    a.appearanceChanged = false;
    ApplyAppearance();
    if (core::CurrentSettings().AutoAdjustTheme) {
        // When forced, the unsaved-colours mark is cleared first so that it cannot block
        // AutoSelectTheme.
        if (force) core::SetUnsavedThemeColors(false);
        AutoSelectTheme(GetButtonFaceColor());
    }
    a.appearanceChanged = false;
}

void RegisterAppearanceHooks() {
    auto& hooks = core::ThemeHooksTable();
    hooks.applyAppearance = [] { ApplyAppearance(); };
    hooks.freezeMainWindow = [](bool freeze) { tk::FreezeWindowRedraw(kMainWindow, freeze); };
}

}  // namespace mainwindow
