#include "mainwindow/appearance.h"

#include "controls/canvas_button.h"
#include "controls/tab_bar.h"
#include "controls/tree_list.h"
#include "core/settings.h"
#include "core/settings_hooks.h"
#include "core/themes_files.h"
#include "editor/editor_setup.h"
#include "logic/platform_rules.h"
#include "logic/themes.h"
#include "mainwindow/appearance_rules.h"
#include "mainwindow/document_chrome.h"
#include "mainwindow/explorer_panel.h"
#include "mainwindow/layout.h"
#include "mainwindow/main_window.h"
#include "mainwindow/outline_panel.h"
#include "mainwindow/output_views.h"
#include "mainwindow/projects_panel.h"
#include "toolkit/fonts.h"
#include "toolkit/system_colors.h"
#include "toolkit/toolkit.h"
#include "toolkit/widget_extras.h"
#include "toolkit/widgets.h"

namespace mainwindow {
namespace {

constexpr const char* kMeasureText = "ABC123";
constexpr int kNoFont = -1;

int RowColor(int row) {
    return GetThemeRowColor(row);
}
int RowStyle(int row) {
    return core::CurrentThemeTable()[static_cast<std::size_t>(row)].style;
}

int LoadInterfaceFont(const std::string& name, int size, unsigned style) {
    if (name.empty() || size <= 0) return 0;
    const int font = tk::LoadFont(tk::AnyNumber, name, size, style);
    return font > 0 ? font : 0;
}

}  // namespace

int GetThemeRowColor(int row) {
    return core::CurrentThemeTable()[static_cast<std::size_t>(row)].color;
}

void StyleSidebarList(std::int64_t list, int back, int text, int highlight, int font) {
    if (!list || !controls::FindTreeList(list)) return;
    controls::SetTreeListOption(list, controls::TreeOptionRedrawLocked, 1);
    controls::SetTreeListOption(list, controls::TreeOptionBackColor, back);
    controls::SetTreeListOption(list, controls::TreeOptionTextColor, text);
    controls::SetTreeListOption(list, controls::TreeOptionHighlightColor, highlight);
    controls::SetTreeListOption(list, controls::TreeOptionFont, font ? font : kNoFont);
    controls::SetTreeListOption(list, controls::TreeOptionRedrawLocked, 0);
}

namespace {

void StyleOutline(std::int64_t outline) {
    StyleSidebarList(outline, RowColor(core::ThemeOutlineBackground), RowColor(core::ThemeOutlineText),
                     RowColor(core::ThemeOutlineHighlight), Appearance().outlineFont.font);
}

void ApplyButtonColors(int first, int last, const ButtonColors& c) {
    for (int button = first; button <= last; ++button) {
        if (!controls::FindCanvasButton(button)) continue;
        controls::SetCanvasButtonOption(button, controls::ButtonOptionNormalColor, c.normal);
        controls::SetCanvasButtonOption(button, controls::ButtonOptionBorderColor, c.border);
        controls::SetCanvasButtonOption(button, controls::ButtonOptionHoverColor, c.hover);
        controls::SetCanvasButtonOption(button, controls::ButtonOptionPressedColor, c.pressed);
    }
}

void FreeFontLater(int& previous, int now) {
    if (previous > 0 && previous != now) tk::FreeFont(previous);
    previous = 0;
}

}  // namespace

AppearanceState& Appearance() {
    static AppearanceState state;
    return state;
}

void ResetAppearanceState() {
    Appearance() = AppearanceState{};
}

int GetButtonFaceColor() {
    return static_cast<int>(tk::SystemColor(tk::ColorButtonFace) & 0xFFFFFF);
}
int GetContentColor() {
    return static_cast<int>(tk::SystemColor(tk::ColorWindowBackground) & 0xFFFFFF);
}

void ApplyFonts(std::int64_t outline) {
    auto& a = Appearance();
    const auto& s = core::CurrentSettings();
    if (outline) {
        StyleOutline(outline);
        return;
    }
    int oldTab = 0;
    if (s.TabFontName != a.loadedTabFontName || s.TabFontSize != a.loadedTabFontSize) {
        oldTab = a.tabFont.font;
        a.loadedTabFontName = s.TabFontName;
        a.loadedTabFontSize = s.TabFontSize;
        a.tabFont.font = LoadInterfaceFont(s.TabFontName, s.TabFontSize, 0);
    }
    int oldOutline = a.outlineFont.font;
    a.outlineFont.font = LoadInterfaceFont(s.OutlineFontName, s.OutlineFontSize,
                                           FontStyleFromThemeStyle(RowStyle(core::ThemeOutlineText)));
    int oldProjects = a.projectsFont.font;
    int oldExplorer = a.explorerFont.font;
    a.projectsFont.font = LoadInterfaceFont(s.ProjectsFontName, s.ProjectsFontSize,
                                            FontStyleFromThemeStyle(RowStyle(core::ThemeProjectsText)));
    a.explorerFont.font = LoadInterfaceFont(s.ExplorerFontName, s.ExplorerFontSize,
                                            FontStyleFromThemeStyle(RowStyle(core::ThemeExplorerText)));
    StyleProjectsList();
    StyleExplorerList();
    // The lists hold the new fonts now; the old ones can go.
    FreeFontLater(oldProjects, a.projectsFont.font);
    FreeFontLater(oldExplorer, a.explorerFont.font);
    Layout().tabHeight =
        ComputeTabHeight(a.tabFont.font != 0, tk::MeasureTextHeight(a.tabFont.font, kMeasureText));
    controls::LockTabBarUpdates(true);
    LayoutEditorArea();
    controls::SetTabBarFont(kFileTabBar, a.tabFont.font ? a.tabFont.font : kNoFont);
    controls::LockTabBarUpdates(false);
    for (const controls::TreeListId list : DocumentOutlines()) StyleOutline(list);
    FreeFontLater(oldTab, a.tabFont.font);
    FreeFontLater(oldOutline, a.outlineFont.font);
}

void ApplyToolbarColors(bool toolbarOnly) {
    const int face = core::SettingsStartup().faceColor;
    const int border = RowColor(core::ThemeToolbarHighlight);
    const ButtonColors toolbar = ComputeButtonColors(face, border);
    ApplyButtonColors(kFirstToolbarButton, kLastToolbarButton, toolbar);
    if (toolbarOnly) return;
    ApplyButtonColors(kHelpWindowFirstButton, kHelpWindowLastButton, toolbar);
    const ButtonColors sidebar = ComputeButtonColors(core::SettingsStartup().contentColor, border);
    ApplyButtonColors(kHelpBackButton, kHelpPopOutButton, sidebar);
    ApplyButtonColors(kExplorerUpButton, kExplorerRefreshButton, sidebar);
}

void ApplyTabBarColors() {
    for (int code : {controls::TabDefaultFaceColor, controls::TabDefaultTabColor,
                     controls::TabDefaultBorderColor, controls::TabDefaultTextColor})
        controls::SetTabBarDefault(code, -1);
    if (!controls::FindTabBar(kFileTabBar)) return;
    controls::LockTabBarUpdates(true);
    for (int i = 0; i < controls::CountTabs(kFileTabBar); ++i) {
        controls::SetTabColor(kFileTabBar, i, controls::TabTextColor, -1);
        controls::SetTabColor(kFileTabBar, i, controls::TabBackColor, -1);
    }
    controls::LockTabBarUpdates(false);
}

void ApplyAppearance() {
    // The window chrome darkens with a dark theme (first: the system colours read
    // below are those of the chrome).
    if (core::CurrentPlatformRules().darkChromeWithDarkTheme)
        tk::SetDarkWindowChrome(WantsDarkTheme(RowColor(core::ThemeEditorBackground)));
    auto& startup = core::SettingsStartup();
    startup.faceColor = GetButtonFaceColor();
    startup.contentColor = GetContentColor();
    StyleOutputViews();
    ApplyFonts();
    RequestSidebarRefresh();
    ApplyToolbarColors(false);
    ApplyTabBarColors();
    editor::RestyleAllDocuments();
    RefillAllOutlines();
}

void AutoSelectTheme(int color) {
    if (core::Themes().unsavedColors) return;
    core::SwitchTheme(WantsDarkTheme(color));
}

void NoteAppearanceChanged() {
    Appearance().appearanceChanged = true;
}

void ReapplySystemColors(bool force) {
    auto& a = Appearance();
    if (!a.appearanceChanged && !force) return;
    a.appearanceChanged = false;
    ApplyAppearance();
    if (core::CurrentSettings().AutoAdjustTheme) {
        if (force) core::Themes().unsavedColors = false;
        AutoSelectTheme(GetButtonFaceColor());
    }
    a.appearanceChanged = false;
}

void RegisterAppearanceHooks() {
    auto& hooks = core::Themes().hooks;
    hooks.applyAppearance = [] { ApplyAppearance(); };
    hooks.freezeMainWindow = [](bool freeze) { tk::FreezeWindowRedraw(kMainWindow, freeze); };
}

}  // namespace mainwindow
