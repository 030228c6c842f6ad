/*
 * Builds and drives the colours page of the settings window: a scroll area with one row per theme
 * entry, holding a name, a colour swatch canvas and bold, italic and underline boxes only where
 * the entry allows them. Each swatch keeps its colour in its widget tag, so GetSwatchColor reads
 * back what SetSwatchColor stored, and every repaint uses that colour. Clicks on a swatch pick,
 * paste or copy colours. The theme hooks registered here let the theme code read and show rows,
 * and they do nothing for rows that BuildColorsPage has not yet created. UpdatePreview styles the
 * preview editor from the page's swatches and fields rather than from the saved settings.
 */
#include "settingswindow/colors_page.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "core/clipboard_text.h"
#include "core/custom_colors.h"
#include "core/settings_hooks.h"
#include "core/theme_state.h"
#include "core/themes_files.h"
#include "editor/editor_setup.h"
#include "editor/editor_text.h"
#include "logic/colors.h"
#include "logic/preview_sample.h"
#include "logic/runtime_names.h"
#include "logic/translations.h"
#include "mainwindow/window_numbers.h"
#include "platform/linux/desktop_shell.h"
#include "platform/platform_roles.h"
#include "settingswindow/field_map.h"
#include "settingswindow/font_choice.h"
#include "settingswindow/settings_numbers.h"
#include "settingswindow/settings_state.h"
#include "settingswindow/style_boxes.h"
#include "toolkit/canvas.h"
#include "toolkit/clipboard.h"
#include "toolkit/dialogs.h"
#include "toolkit/events.h"
#include "toolkit/form_widgets.h"
#include "toolkit/painter.h"
#include "toolkit/toolkit.h"
#include "toolkit/widget_extras.h"
#include "toolkit/widgets.h"
#include "toolkit/windows.h"

namespace settingswindow {
namespace {

using mainwindow::kSettingsWindow;

// Widgets created with this number are afterwards reached only through the number that the create
// call returns.
constexpr int kAnyNumber = -1;
constexpr int kSwatchSize = 20;
constexpr int kRowHeight = 20;
constexpr int kGroupRowStep = 30;  // a group of the table ends: the next row starts lower
constexpr int kLabelHeight = 17;
constexpr int kLabelDrop = 3;  // a row's name sits level with its swatch
constexpr int kGap = 8;
constexpr int kMinColumn = 30;
constexpr int kMinHeaderGap = 4;
constexpr int kBoxWidth = 26;
constexpr int kCheckMarkCentre = 10;  // from a check box's left edge to the middle of its mark
constexpr int kAreaMargin = 10;
constexpr int kScrollBarRoom = 20;
constexpr int kHeaderTop = 20;
constexpr int kAreaTop = 40;
constexpr int kAreaHeight = 320;
constexpr int kAreaInnerHeight = 1040;
constexpr int kScrollStep = 20;
constexpr int kHintTop = 368;
constexpr int kButtonsTop = 408;
constexpr int kButtonWidth = 120;
constexpr int kButtonHeight = 22;
constexpr std::uint32_t kOpaque = 0xFF000000u;
constexpr std::uint32_t kSwatchBorder = 0xFF000000u;
// Rows after which a group of the table ends.
constexpr int kGroupEnds[] = {2, 11, 16, 23, 26, 34, 36, 38, 43, 45};
// No caption: a style box is only as wide as its mark.
constexpr const char* kBoxCaption = "";
// A copied swatch blinks in a colour far from its own for a moment.
constexpr int kFlashMs = 125;
// XORed into the inverted colour (kColorMask - color) to give the flash colour.
constexpr int kFlashBit = 0x800000;
// The preview editor's starting scroll width; FillPreviewText turns on width tracking together
// with it.
constexpr int kPreviewScrollWidth = 25;

// Checks the row against kGroupEnds one by one. For example, row 11 gives true, so row 12 starts
// 30 lower instead of 20.
bool EndsGroup(int row) {
    for (int end : kGroupEnds)
        if (end == row) return true;
    return false;
}

// The row must lie in 0..kThemeRowCount-1, because the theme table is indexed here without a
// check.
const core::ThemeEntry& Row(int row) {
    return core::CurrentThemeTable()[static_cast<std::size_t>(row)];
}

}  // namespace

// Does nothing when the swatch is not a widget, such as a 0 left in a row before the page is
// built. The tag set here is the only place GetSwatchColor reads from.
void SetSwatchColor(int swatch, int color) {
    if (!tk::IsWidget(swatch)) return;
    tk::SetWidgetTag(swatch, color);
    tk::SetWidgetTooltip(swatch, core::FormatColor(color));
    FillSwatch(swatch, color);
}

int GetSwatchColor(int swatch) {
    return static_cast<int>(tk::GetWidgetTag(swatch));
}

// Masks the colour with kColorMask and adds full opacity before filling, then draws a black
// outline. Nothing is painted when the canvas gives no painter.
void FillSwatch(int swatch, int color) {
    tk::Painter* p = tk::BeginCanvasPaint(swatch);
    if (!p) return;
    const int w = tk::PaintWidth(*p), h = tk::PaintHeight(*p);
    tk::FillBox(*p, 0, 0, w, h, static_cast<std::uint32_t>(color & core::kColorMask) | kOpaque,
                tk::PaintReplace);
    tk::OutlineBox(*p, 0, 0, w, h, kSwatchBorder, tk::PaintReplace);
    tk::EndPaint(p);
}

void BuildColorsPage(int container, int width) {
    const tk::WidgetParent page{kSettingsWindow, container, -1};
    const tk::WidgetParent area{kSettingsWindow, kColorScrollArea, -1};
    // For example, a width of 600 gives an area 580 wide with an inner width of 560, since 20 is
    // kept for the scroll bar.
    const int areaWidth = width - 2 * kAreaMargin;
    const int innerWidth = areaWidth - kScrollBarRoom;
    tk::CreateScrollArea(kColorScrollArea, page, {kAreaMargin, kAreaTop, areaWidth, kAreaHeight}, innerWidth,
                         kAreaInnerHeight, kScrollStep);

    // The row names first: their widest one sets where the swatches start.
    std::vector<int> labels;
    int labelWidth = 0;
    for (int i = 0; i < core::kThemeRowCount; ++i) {
        const int label = tk::CreateLabel(kAnyNumber, area, {0, 0, innerWidth / 2, kRowHeight},
                                          core::Translate(Row(i).translationKey));
        labels.push_back(label);
        labelWidth = std::max(labelWidth, tk::WidgetBestWidth(label));
    }
    // Caps the name column so the swatch, one gap and three minimal style columns still fit. With
    // an inner width of 560 the cap is 560-20-8-90 = 442.
    labelWidth = std::min(labelWidth, innerWidth - kSwatchSize - kGap - 3 * kMinColumn);
    const int swatchX = labelWidth + kGap;
    const int boxesX = swatchX + kSwatchSize + kGap;

    // The three headers share the room right of the swatches, evenly spaced; each
    // column's box sits under the middle of its header.
    constexpr const char* kHeaderKeys[] = {"Preferences.Bold", "Preferences.Italic", "Preferences.Underline"};
    std::array<int, 3> headers{}, widths{};
    int total = 0;
    for (std::size_t k = 0; k < headers.size(); ++k) {
        headers[k] = tk::CreateLabel(kAnyNumber, page, {0, kHeaderTop, kMinColumn, kLabelHeight},
                                     core::Translate(kHeaderKeys[k]));
        widths[k] = std::max(tk::WidgetBestWidth(headers[k]), 1);
        total += widths[k];
    }
    // Headers are placed in page coordinates, so the zone is shifted by the area's margin. For
    // example, with labelWidth 150 the zone runs from 196 to 570.
    const int zoneStart = kAreaMargin + boxesX, zoneEnd = kAreaMargin + innerWidth;
    // With header widths 30, 40 and 60 (130 in total) the gap is (570-196-130)/3 = 81. It is never
    // below 4, even when the zone is too narrow.
    const int gap = std::max((zoneEnd - zoneStart - total) / 3, kMinHeaderGap);
    // The first header starts half a gap into the zone, at min(236, 570-130-162 = 278) = 236. The
    // cap makes the last header end at zoneEnd at the latest.
    int x = std::min(zoneStart + gap / 2, zoneEnd - total - 2 * gap);
    std::array<int, 3> boxX{};
    for (std::size_t k = 0; k < headers.size(); ++k) {
        tk::ResizeWidget(headers[k], x, kHeaderTop, widths[k], kLabelHeight);
        // Boxes live inside the scroll area, which starts kAreaMargin to the right, and the mark's
        // middle is kCheckMarkCentre from the box's edge. The first box therefore gets
        // 236+15-10-10 = 231, which puts its mark under the header's middle.
        boxX[k] = x + widths[k] / 2 - kAreaMargin - kCheckMarkCentre;
        x += widths[k] + gap;
    }

    int top = 0;
    for (int i = 0; i < core::kThemeRowCount; ++i) {
        const int allowed = Row(i).allowedStyles;
        ColorRowWidgets& w = ColorRow(i);
        tk::ResizeWidget(labels[static_cast<std::size_t>(i)], 0, top + kLabelDrop, labelWidth, kLabelHeight);
        w.swatch =
            tk::CreateCanvas(kAnyNumber, area, {swatchX, top, kSwatchSize, kSwatchSize}, tk::CanvasBorder);
        const auto box = [&](std::size_t k) {
            return tk::CreateCheckBox(kAnyNumber, area, {boxX[k], top, kBoxWidth, kRowHeight}, kBoxCaption);
        };
        // A style the entry does not allow leaves 0 here, and the event handler compares widgets
        // against these fields.
        w.boldBox = (allowed & kStyleBold) ? box(0) : 0;
        w.italicBox = (allowed & kStyleItalic) ? box(1) : 0;
        w.underlineBox = (allowed & kStyleUnderline) ? box(2) : 0;
        top += EndsGroup(i) ? kGroupRowStep : kRowHeight;
    }
    // The hint may take two lines.
    const int hint = tk::CreateCenteredLabel(
        kAnyNumber, page, {kAreaMargin, kHintTop, width - 2 * kAreaMargin, 2 * kLabelHeight},
        core::Translate("Preferences.CopyColors"));
    // A hint wider than the page is broken near its middle, so it fits the label's two-line
    // height.
    if (tk::WidgetBestWidth(hint) > width - 2 * kAreaMargin)
        tk::SetWidgetText(hint, BreakNearMiddle(core::Translate("Preferences.CopyColors")));
    tk::CreateButton(kShowPreviewButton, page, {kAreaMargin, kButtonsTop, kButtonWidth, kButtonHeight},
                     core::TranslatePlain("Settings.PreviewTheme"));
    tk::CreateButton(kColorDefaultsButton, page,
                     {width - kAreaMargin - kButtonWidth, kButtonsTop, kButtonWidth, kButtonHeight},
                     core::TranslateVariant("Misc.Defaults", 1));
}

void LoadSwatches() {
    for (int i = 0; i < core::kThemeRowCount; ++i) {
        SetSwatchColor(ColorRow(i).swatch, Row(i).color);
        ShowStyleFlags(i, Row(i).style, false);
    }
}

void ResetSwatchesToDefaults() {
    for (int i = 0; i < core::kThemeRowCount; ++i) {
        SetSwatchColor(ColorRow(i).swatch, Row(i).defaultColor);
        ShowStyleFlags(i, Row(i).defaultStyle, false);
    }
}

void ImportThemeIntoWindow() {
    core::ImportTheme({}, false);
}

// Recent colours are filled first, so slots[0] gives a start colour when the caller passes a
// negative one. A cancelled dialog returns -1 and records nothing. kPickUseColorsFile reads the
// colours file before the dialog and writes it after a choice.
int PickCustomColor(int initialColor, int flags) {
    core::FillEmptyRecentColors();
    if (flags & kPickUseColorsFile) core::ReadCustomColors();
    const core::RecentColors& slots = core::RecentColorList();
    if (initialColor < 0) initialColor = slots[0];
    const int chosen = tk::RequestColor(initialColor, std::vector<int>(slots.begin(), slots.end()),
                                        (flags & kPickCompactDialog) == 0);
    if (chosen < 0) return -1;
    core::RememberChosenColor(chosen, (flags & kPickKeepPlace) != 0);
    if (flags & kPickUseColorsFile) core::WriteCustomColors();
    return chosen;
}

// Returns 1 only when the swatch took a new colour. A left click opens the picker. A right click
// pastes a colour from the clipboard, and text that does not parse leaves the swatch unchanged.
// Shift with a right click copies the colour and flashes the swatch. The middle button copies the
// colour, and a resize or show repaints it.
int HandleSwatchEvent(const tk::ToolkitEvent& event) {
    const int swatch = static_cast<int>(event.object);
    const int color = GetSwatchColor(swatch);
    int chosen = -1;
    switch (event.subtype) {
        case tk::CanvasLeftUp:
            chosen = PickCustomColor(color, kPickKeepPlace);
            break;
        case tk::CanvasRightUp:
            if (tk::EventInput().modifiers & tk::InputShift) {
                core::CopyToClipboard(core::FormatColor(color));
                // The flash blocks for kFlashMs before the real colour is painted back.
                FillSwatch(swatch, (core::kColorMask - color) ^ kFlashBit);
                tk::SleepMs(kFlashMs);
                FillSwatch(swatch, color);
                return 0;
            }
            chosen = core::ParseColor(tk::GetClipboardText());
            break;
        case tk::CanvasMiddleDown:
            core::CopyToClipboard(core::FormatColor(color));
            return 0;
        case tk::CanvasResize:
        case tk::CanvasShown:
            FillSwatch(swatch, color);
            return 0;
        default:
            return 0;
    }
    if (chosen < 0) return 0;
    SetSwatchColor(swatch, chosen);
    return 1;
}

bool HandleColorsPageEvent(const tk::ToolkitEvent& event) {
    const int widget = static_cast<int>(event.object);
    for (int i = 0; i < core::kThemeRowCount; ++i) {
        const ColorRowWidgets& e = ColorRow(i);
        if (widget == e.swatch) return HandleSwatchEvent(event) == 1;
        if (widget == e.boldBox || widget == e.italicBox || widget == e.underlineBox) {
            if (event.subtype == tk::WidgetChanged) CheckStyleBoxFont(i, widget);
            return false;
        }
    }
    return false;
}

void RegisterThemeWindowHooks() {
    auto& hooks = core::ThemeHooksTable();
    // When the row has no swatch yet, color and style are left untouched, so the caller's values
    // stand.
    hooks.readWindowRow = [](int row, int& color, int& style) {
        if (!ColorRow(row).swatch) return;
        color = GetSwatchColor(ColorRow(row).swatch);
        style = StyleFlagsFromBoxes(row);
    };
    hooks.showWindowRow = [](int row, int color, int style) {
        // Before the window is first opened it has no rows: opening loads them.
        if (!ColorRow(row).swatch) return;
        SetSwatchColor(ColorRow(row).swatch, color);
        ShowStyleFlags(row, style, false);
    };
    hooks.clearWindowUnsaved = [] { SettingsWindow().unsavedColors = false; };
    hooks.showColorPage = [] { SwitchSettingsPage(kColorsPage); };
}

// The sample's text and style bytes come from BuildStyledSample with runtime values filled in. The
// editor is made writable only while its text and styling are replaced, then read-only again.
void FillPreviewText() {
    const int editor = kPreviewEditor;
    if (!tk::IsWidget(editor)) return;
    const core::StyledSample sample = core::BuildStyledSample(
        core::PreviewSampleLines(), [](const std::string& name) { return core::GetRuntimeValue(name); });
    editor::SetEditorStyledByProgram(editor);
    editor::SetEditorReadOnly(editor, false);
    editor::ShowEditorLineNumbersIn(editor, editor::kLineNumberMargin);
    editor::SetEditorScrollWidthTracking(editor, true);
    editor::SetEditorScrollWidth(editor, kPreviewScrollWidth);
    editor::SetEditorZoom(editor, 0);
    editor::SetEditorContextMenu(editor, false);
    editor::ClearEditorText(editor);
    editor::AppendEditorText(editor, sample.text);
    editor::StartEditorStyling(editor, 0);
    editor::SetEditorStylingBytes(editor, sample.styles.data(), sample.styles.size());
    editor::SetEditorReadOnly(editor, true);
}

namespace {

// A number field's value, or the fallback when it holds no valid number.
int FieldNumber(int widget, int fallback) {
    int value = 0;
    return CheckFieldNumber(widget, tk::GetWidgetText(widget), &value) == NumberCheck::Valid ? value
                                                                                             : fallback;
}

bool IsChecked(int widget) {
    return tk::GetWidgetState(widget) == 1;
}

int SwatchOf(int row) {
    return GetSwatchColor(ColorRow(row).swatch);
}

}  // namespace

// Font name and size come from the font field. An empty name or an invalid size falls back to the
// saved settings.
void UpdatePreview() {
    const int editor = kPreviewEditor;
    if (!tk::IsWidget(editor)) return;
    const core::Settings& settings = core::CurrentSettings();
    const std::string fontText = tk::GetWidgetText(kEditorFontField);
    std::string fontName = GetFontNameFromText(fontText);
    if (fontName.empty()) fontName = settings.FontName;
    int fontSize = 0;
    if (CheckFieldNumber(kEditorFontField, GetFontSizeFromText(fontText), &fontSize) != NumberCheck::Valid)
        fontSize = settings.FontSize;
    editor::SetEditorStyleFont(editor, editor::kEditorStyleDefault, fontName);
    editor::SetEditorStyleSize(editor, editor::kEditorStyleDefault, fontSize);

    // The platform role receives the same background colour, given the editor's native id.
    editor::SetEditorStyleBack(editor, editor::kEditorStyleDefault, SwatchOf(core::ThemeEditorBackground));
    platform::Roles().editorBackgroundSet(tk::NativeWidgetId(editor), SwatchOf(core::ThemeEditorBackground));
    editor::SetEditorStyleFore(editor, editor::kEditorStyleDefault, SwatchOf(core::ThemeCodeNormal));
    editor::SetEditorStyleEmphasis(editor, editor::kEditorStyleDefault,
                                   StyleFlagsFromBoxes(core::ThemeCodeNormal));
    editor::CopyEditorDefaultStyle(editor);

    editor::SetEditorStyleBack(editor, editor::kEditorStyleLineNumber, SwatchOf(core::ThemeEditorMargin));
    editor::SetEditorStyleFore(editor, editor::kEditorStyleLineNumber,
                               SwatchOf(core::ThemeEditorLineNumbers));
    editor::SetEditorStyleEmphasis(editor, editor::kEditorStyleLineNumber,
                                   StyleFlagsFromBoxes(core::ThemeEditorLineNumbers));

    // With highlighting unchecked, the sample's styles are not given their theme colours here.
    if (IsChecked(kHighlightingBox)) {
        for (std::size_t style = 0; style < core::kStyleThemeMap.size(); ++style) {
            const int row = core::kStyleThemeMap[style];
            editor::SetEditorStyleFore(editor, static_cast<int>(style), SwatchOf(row));
            editor::SetEditorStyleEmphasis(editor, static_cast<int>(style), StyleFlagsFromBoxes(row));
        }
    }

    editor::SetEditorSelectionBack(editor, SwatchOf(core::ThemeEditorSelection));
    editor::ShowEditorCaretLine(editor, SwatchOf(core::ThemeEditorCurrentLine));
    editor::SetEditorCaretColor(editor, SwatchOf(core::ThemeEditorCaret));
    editor::SetEditorWordWrap(editor, IsChecked(kWordWrapBox));
    editor::SetEditorMarginWidth(editor, editor::kFoldMargin, 0);
    editor::SetEditorMarginSensitive(editor, editor::kFoldMargin, false);

    // A field without a valid number gives 0, which hides the edge. For example, "80" with the box
    // checked shows the edge at column 80.
    const int edgeColumn = FieldNumber(kEdgeColumnEntry, 0);
    if (IsChecked(kEdgeLineBox) && edgeColumn > 0)
        editor::ShowEditorEdge(editor, edgeColumn, SwatchOf(core::ThemeEditorEdgeLines));
    else
        editor::HideEditorEdge(editor);

    int marginWidth = 0;
    if (IsChecked(kLineNumbersBox)) {
        // The margin is measured as "_" plus one 9 per digit; for example, three digits measure
        // "_999" in the line-number style. An unchecked box gives width 0.
        const int digits = editor::CountMarginDigits(editor::GetEditorLineCount(editor));
        marginWidth = editor::MeasureEditorText(editor, editor::kEditorStyleLineNumber,
                                                "_" + std::string(static_cast<std::size_t>(digits), '9'));
    }
    editor::SetEditorMarginWidth(editor, editor::kLineNumberMargin, marginWidth);
    // The tab width falls back to the saved setting when the field holds no valid number.
    editor::SetEditorTabWidth(editor, FieldNumber(kTabWidthEntry, settings.TabWidth));
    // Puts the caret at the start with nothing selected.
    editor::SetEditorSelection(editor, 0, 0);
}

void ShowSettingsFile() {
    platform::ShowInExplorer(core::SettingsStartup().settingsFilePath);
}

}  // namespace settingswindow
