/*
 * Builds and updates the main window's toolbar: canvas buttons from the shared table at the
 * positions ComputeToolbarGeometry gives, then the target, debug and compiler boxes. BuildToolbar
 * can run again after the icon size or width changes: buttons are freed and made anew, while the
 * boxes are created once and afterwards only moved. One shared ToolbarState holds the height,
 * button size, whether the boxes exist and whether the theme buttons fit, which ShowToolbarButtons
 * reads. Clicks go back through the same table to a posted menu command or a build callback.
 */
#include "mainwindow/toolbar.h"

#include "controls/canvas_button.h"
#include "core/icon_sets.h"
#include "core/settings.h"
#include "core/settings_changes.h"
#include "core/settings_hooks.h"
#include "logic/menu_definition.h"
#include "logic/menu_text.h"
#include "logic/translations.h"
#include "mainwindow/appearance_state.h"
#include "mainwindow/menus.h"
#include "mainwindow/window_numbers.h"
#include "toolkit/events.h"
#include "toolkit/menus.h"
#include "toolkit/statusbar.h"
#include "toolkit/widget_extras.h"
#include "toolkit/widgets.h"
#include "toolkit/windows.h"

namespace mainwindow {
namespace {

constexpr const char* kToolbarToggleKey = "Preferences.ToggleToolbar";
constexpr const char* kIconsToggleKey = "Preferences.ToggleIcons";
constexpr const char* kToolbarCommandMmid = "Settings.ToggleToolbar";

// Maps an image slot to the loaded image; ids out of range and non-positive table entries both
// give -1.
int Image(int id) {
    if (id < 0 || id >= core::kImageSlotCount) return -1;
    const int image = core::ImageTable()[static_cast<std::size_t>(id)];
    return image > 0 ? image : -1;
}

// Does nothing unless the widget exists and belongs to the settings window, so it can be called
// while that window is closed.
void SetSettingsBox(int widget, bool value) {
    if (tk::IsWidget(widget) && tk::GetWidgetWindow(widget) == kSettingsWindow)
        tk::SetWidgetState(widget, value ? 1 : 0);
}

void PlaceBoxes(const ToolbarGeometry& g) {
    auto& t = Toolbar();
    const tk::WidgetParent window{kMainWindow, -1, -1};
    const int y = g.boxY;
    // First build: creates all three boxes; the debug box is created 80 wide and then set to its
    // best width, so the compiler box starts after its real text.
    if (!t.boxesCreated) {
        tk::CreateImageComboBox(kTargetBox, window,
                                tk::Rect{g.targetBoxX, y, kTargetBoxWidth, kToolbarBoxHeight});
        const int debugX = DebugBoxX(g.targetBoxX, kTargetBoxWidth);
        tk::CreateCheckBox(kDebugBox, window, tk::Rect{debugX, y, 80, kToolbarBoxHeight},
                           core::TranslatePlain("Compiler.Debug"));
        // The debug box takes its state from the settings only when created; later builds keep
        // what it shows.
        tk::SetWidgetState(kDebugBox, core::CurrentSettings().Debug ? 1 : 0);
        tk::ResizeWidget(kDebugBox, -1, -1, tk::WidgetBestWidth(kDebugBox), -1);
        tk::CreateImageComboBox(kCompilerBox, window,
                                tk::Rect{CompilerBoxX(debugX, tk::WidgetWidth(kDebugBox)), y,
                                         kCompilerBoxWidth, kToolbarBoxHeight});
        t.boxesCreated = true;
        return;
    }
    // Later builds only move the boxes, so their contents and selections stay.
    for (int box : {kTargetBox, kDebugBox, kCompilerBox}) tk::HideWidget(box, true);
    tk::ResizeWidget(kTargetBox, g.targetBoxX, y, -1, -1);
    // Each box is placed after the current width of the one before it: the debug box after the
    // target box, the compiler box after the debug box.
    const int debugX = DebugBoxX(g.targetBoxX, tk::WidgetWidth(kTargetBox));
    tk::ResizeWidget(kDebugBox, debugX, y, -1, -1);
    tk::ResizeWidget(kCompilerBox, CompilerBoxX(debugX, tk::WidgetWidth(kDebugBox)), y, -1, -1);
}

std::string ToggleText(const char* key, int line) {
    return core::TranslateVariant(key, line);
}

}  // namespace

ToolbarState& Toolbar() {
    static ToolbarState state;
    return state;
}

void ResetToolbarState() {
    Toolbar() = ToolbarState{};
}

void NoteThemeButtonsFit(bool fit) {
    Toolbar().themeButtonsFit = fit;
}

void BuildToolbar() {
    auto& t = Toolbar();
    const auto& s = core::CurrentSettings();
    const ToolbarGeometry g = ComputeToolbarGeometry(s.LargeIcons, tk::WindowInnerWidth(kMainWindow));
    t.height = g.height;
    t.buttonSize = g.buttonSize;
    const tk::WidgetParent window{kMainWindow, -1, -1};
    for (int row = 0; row < kToolbarButtonCount; ++row) {
        const auto& entry = ToolbarTable()[static_cast<std::size_t>(row)];
        const auto& r = g.buttons[static_cast<std::size_t>(row)];
        const int widget = kFirstToolbarButton + row;
        // A button from an earlier build is freed first, so the new one at the same number gets
        // the new rectangle and the icon of the current size.
        if (controls::FindCanvasButton(widget)) controls::FreeCanvasButton(widget);
        controls::CreateCanvasButton(widget, window, r.x, r.y, r.width, r.height,
                                     Image(s.LargeIcons ? entry.largeImage : entry.smallImage));
        controls::SetCanvasButtonMenu(widget, kToolbarPopup, kMainWindow);
        tk::SetWidgetTooltip(widget, core::TranslatePlain(entry.key));
    }
    ApplyToolbarColors(true);
    PlaceBoxes(g);
    // The popup item's text follows the icon size: variant 1 for large icons, 0 for small.
    if (tk::IsMenu(kToolbarPopup))
        tk::SetMenuItemText(kToolbarPopup, core::SWM_ToggleLargeIcons,
                            ToggleText(kIconsToggleKey, s.LargeIcons ? 1 : 0));
    SetSettingsBox(kSettingsLargeIconsBox, s.LargeIcons);
}

void ShowToolbarButtons() {
    const auto& s = core::CurrentSettings();
    // Walks every widget number from the first button through the compiler box, skipping numbers
    // that are not widgets.
    for (int widget = kFirstToolbarButton; widget <= kCompilerBox; ++widget) {
        bool shown = s.ShowToolbar;
        // The theme buttons also need theme icons on and the room recorded by NoteThemeButtonsFit.
        if (widget == kLightThemeButton || widget == kDarkThemeButton)
            shown = shown && s.ShowThemeIcons && Toolbar().themeButtonsFit;
        if (tk::IsWidget(widget)) tk::HideWidget(widget, !shown);
    }
}

void ShowToolbarState(bool shown, bool storeInSettingsBox) {
    const std::string text = ToggleText(kToolbarToggleKey, shown ? 1 : 0);
    if (tk::IsMenu(kToolbarPopup)) tk::SetMenuItemText(kToolbarPopup, core::SWM_ToggleToolbar, text);
    // The main menu gets the text with its mnemonics converted; the popup gets it as translated.
    UpdateMenuItemText(kToolbarCommandMmid, ConvertMnemonics(text));
    core::SetShowToolbar(shown);
    if (storeInSettingsBox) SetSettingsBox(kSettingsToolbarBox, shown);
}

bool HandleToolbarClick(int widget, void (*startBuild)(int launch)) {
    // Only buttons count; the boxes lie outside this range.
    if (widget < kFirstToolbarButton || widget > kLastToolbarButton) return false;
    const int command = ToolbarTable()[static_cast<std::size_t>(widget - kFirstToolbarButton)].command;
    // Build buttons carry build actions rather than menu commands, so they go to `startBuild` (1
    // for build and launch, 0 for build); with no callback the click is still taken and true
    // returned.
    if (command == kBuildButtonAction || command == kBuildLaunchButtonAction) {
        if (startBuild) startBuild(command == kBuildLaunchButtonAction ? 1 : 0);
    } else {
        // Every other button is posted as a menu choice of the main window.
        tk::PostMenuChoice(kMainWindow, command);
    }
    return true;
}

}  // namespace mainwindow
