#include "settingswindow/colors_page.h"

#include <string>

#include "core/settings_hooks.h"
#include "core/themes_files.h"
#include "logic/colors.h"
#include "logic/themes.h"
#include "logic/translations.h"
#include "mainwindow/window_numbers.h"
#include "platform/linux/desktop_shell.h"
#include "settingswindow/settings_numbers.h"
#include "settingswindow/settings_window.h"
#include "toolkit/canvas.h"
#include "toolkit/form_widgets.h"
#include "toolkit/painter.h"
#include "toolkit/widget_extras.h"
#include "toolkit/widgets.h"

namespace settingswindow {
namespace {

using mainwindow::kSettingsWindow;

constexpr int kAnyNumber = -1;
constexpr int kSwatchSize = 20;
constexpr int kAreaHeight = 332;
constexpr int kAreaInnerHeight = 1040;
constexpr int kScrollStep = 20;
constexpr std::uint32_t kOpaque = 0xFF000000u;
constexpr std::uint32_t kSwatchBorder = 0xFF000000u;
// Rows after which a group of the table ends: the next row starts lower.
constexpr int kGroupEnds[] = {2, 11, 16, 23, 26, 34, 36, 38, 43, 45};
constexpr const char* kBoxCaption = "     ";

bool EndsGroup(int row) {
    for (int end : kGroupEnds)
        if (end == row) return true;
    return false;
}

core::ThemeEntry& Row(int row) {
    return core::CurrentThemeTable()[static_cast<std::size_t>(row)];
}

}  // namespace

void SetSwatchColor(int swatch, int color) {
    if (!tk::IsWidget(swatch)) return;
    tk::SetWidgetTag(swatch, color);
    tk::SetWidgetTooltip(swatch, core::FormatColor(color));
    FillSwatch(swatch);
}

int GetSwatchColor(int swatch) {
    return static_cast<int>(tk::GetWidgetTag(swatch));
}

void FillSwatch(int swatch) {
    tk::Painter* p = tk::BeginCanvasPaint(swatch);
    if (!p) return;
    const int w = tk::PaintWidth(*p), h = tk::PaintHeight(*p);
    tk::FillBox(*p, 0, 0, w, h, static_cast<std::uint32_t>(GetSwatchColor(swatch)) | kOpaque,
                tk::PaintReplace);
    tk::OutlineBox(*p, 0, 0, w, h, kSwatchBorder, tk::PaintReplace);
    tk::EndPaint(p);
}

int StyleFlagsFromBoxes(int row) {
    const auto& e = Row(row);
    int style = 0;
    if (e.boldBox && tk::GetWidgetState(e.boldBox) == 1) style |= kStyleBold;
    if (e.italicBox && tk::GetWidgetState(e.italicBox) == 1) style |= kStyleItalic;
    if (e.underlineBox && tk::GetWidgetState(e.underlineBox) == 1) style |= kStyleUnderline;
    return style;
}

void ShowStyleFlags(int row, int style, bool skipUnderline) {
    const auto& e = Row(row);
    if (e.boldBox) tk::SetWidgetState(e.boldBox, (style & kStyleBold) ? 1 : 0);
    if (e.italicBox) tk::SetWidgetState(e.italicBox, (style & kStyleItalic) ? 1 : 0);
    if (e.underlineBox && !skipUnderline)
        tk::SetWidgetState(e.underlineBox, (style & kStyleUnderline) ? 1 : 0);
}

void BuildColorsPage(int container, int width) {
    const tk::WidgetParent page{kSettingsWindow, container, -1};
    const int c = (width - 185) / 3;
    tk::CreateLabel(kAnyNumber, page, {155, 20, c, 17}, core::Translate("Preferences.Bold"));
    tk::CreateLabel(kAnyNumber, page, {155 + c, 20, c, 17}, core::Translate("Preferences.Italic"));
    tk::CreateLabel(kAnyNumber, page, {155 + 2 * c, 20, c, 17}, core::Translate("Preferences.Underline"));
    tk::CreateScrollArea(kColorScrollArea, page, {10, 40, width - 20, kAreaHeight}, width - 40,
                         kAreaInnerHeight, kScrollStep);
    const tk::WidgetParent area{kSettingsWindow, kColorScrollArea, -1};
    int top = 0;
    for (int i = 0; i < core::kThemeRowCount; ++i) {
        auto& e = Row(i);
        tk::CreateLabel(kAnyNumber, area, {0, top + 3, 120, 17}, core::Translate(e.translationKey));
        e.swatch = tk::CreateCanvas(kAnyNumber, area, {120, top, kSwatchSize, kSwatchSize}, tk::CanvasBorder);
        e.boldBox = (e.allowedStyles & kStyleBold)
                        ? tk::CreateCheckBox(kAnyNumber, area, {145, top, c, 20}, kBoxCaption)
                        : 0;
        e.italicBox = (e.allowedStyles & kStyleItalic)
                          ? tk::CreateCheckBox(kAnyNumber, area, {145 + c, top, c, 20}, kBoxCaption)
                          : 0;
        e.underlineBox =
            (e.allowedStyles & kStyleUnderline)
                ? tk::CreateCheckBox(kAnyNumber, area, {145 + 2 * c, top, c + 10, 20}, kBoxCaption)
                : 0;
        top += EndsGroup(i) ? 30 : 20;
    }
    tk::CreateCenteredLabel(kAnyNumber, page, {10, 385, width - 20, 17},
                            core::Translate("Preferences.CopyColors"));
    tk::CreateButton(kShowPreviewButton, page, {10, 408, 120, 22},
                     core::TranslatePlain("Settings.PreviewTheme"));
    tk::CreateButton(kColorDefaultsButton, page, {width - 130, 408, 120, 22},
                     core::TranslateVariant("Misc.Defaults", 1));
}

void LoadSwatches() {
    for (int i = 0; i < core::kThemeRowCount; ++i) {
        SetSwatchColor(Row(i).swatch, Row(i).color);
        ShowStyleFlags(i, Row(i).style, false);
    }
}

void ResetSwatchesToDefaults() {
    for (int i = 0; i < core::kThemeRowCount; ++i) {
        SetSwatchColor(Row(i).swatch, Row(i).defaultColor);
        ShowStyleFlags(i, Row(i).defaultStyle, false);
    }
}

void ImportThemeIntoWindow() {
    core::ImportTheme({}, false);
}

bool HandleColorsPageEvent(const tk::ToolkitEvent& event) {
    const int widget = static_cast<int>(event.object);
    for (int i = 0; i < core::kThemeRowCount; ++i) {
        const auto& e = Row(i);
        if (widget == e.swatch) {
            if (event.subtype == tk::CanvasResize) FillSwatch(widget);
            return false;
        }
        if (widget == e.boldBox || widget == e.italicBox || widget == e.underlineBox) return false;
    }
    return false;
}

void RegisterThemeWindowHooks() {
    auto& hooks = core::Themes().hooks;
    hooks.readWindowRow = [](int row, int& color, int& style) {
        if (!Row(row).swatch) return;
        color = GetSwatchColor(Row(row).swatch);
        style = StyleFlagsFromBoxes(row);
    };
    hooks.showWindowRow = [](int row, int color, int style) {
        // Before the window is first opened it has no rows: opening loads them.
        if (!Row(row).swatch) return;
        SetSwatchColor(Row(row).swatch, color);
        ShowStyleFlags(row, style, false);
    };
    hooks.clearWindowUnsaved = [] { SettingsWindow().unsavedColors = false; };
    hooks.showColorPage = [] { ShowSettingsPage(kColorsPage); };
}

void UpdatePreview() {}

void ShowSettingsFile() {
    platform::ShowInExplorer(core::SettingsStartup().settingsFilePath);
}

}  // namespace settingswindow
