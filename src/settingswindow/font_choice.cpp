#include "settingswindow/font_choice.h"

#include "logic/colors.h"
#include "logic/platform_rules.h"
#include "logic/themes.h"
#include "logic/translations.h"
#include "settingswindow/field_map.h"
#include "settingswindow/settings_numbers.h"
#include "settingswindow/settings_state.h"
#include "settingswindow/style_boxes.h"
#include "toolkit/dialogs.h"
#include "toolkit/fonts.h"
#include "toolkit/toolkit.h"
#include "toolkit/widgets.h"

namespace settingswindow {
namespace {

constexpr const char* kMessageTitle = "Vostrel";
// The size the edge-line check measures an editor font without a size at.
constexpr int kMeasureSize = 12;

struct PanelFont {
    int field;
    int row;
};
// Only the five sidebar panel fields have a theme row; the editor and tab font fields are absent,
// so FontFieldRow gives them -1.
constexpr PanelFont kPanelFonts[] = {
    {kOutlineFontField, core::ThemeOutlineText},   {kProjectsFontField, core::ThemeProjectsText},
    {kExplorerFontField, core::ThemeExplorerText}, {kLogFontField, core::ThemeLogText},
    {kOutputFontField, core::ThemeOutputText},
};

// The size in the field's text, 0 when it holds none (or none in range).
int FieldFontSize(int field) {
    int size = 0;
    // Goes through the field's size limits, so "Mono (0)" or a size above the maximum gives 0, and
    // the caller falls back to the platform size.
    return CheckFieldNumber(field, GetFontSizeFromText(tk::GetWidgetText(field)), &size) == NumberCheck::Valid
               ? size
               : 0;
}

}  // namespace

int FontFieldRow(int field) {
    for (const PanelFont& font : kPanelFonts)
        if (font.field == field) return font.row;
    return -1;
}

void SetFontButtonText(int field, const std::string& name, int size) {
    tk::SetWidgetText(field, FormatFontFieldText(name, size));
}

bool PickFontFor(int field) {
    const int row = FontFieldRow(field);
    // Without a theme row no style is read, so the dialog opens plain.
    const int style = row >= 0 ? StyleFlagsFromBoxes(row) : 0;
    const core::PlatformRules& rules = core::CurrentPlatformRules();
    tk::FontChoice font;
    font.name = GetFontNameFromText(tk::GetWidgetText(field));
    if (font.name.empty()) font.name = rules.editorFontName;
    font.size = FieldFontSize(field);
    if (font.size == 0) font.size = rules.editorFontSize;
    font.bold = (style & core::kStyleBold) != 0;
    font.italic = (style & core::kStyleItalic) != 0;
    if (!tk::RequestFont(font)) {
        tk::SetWidgetFocus(field);
        return false;
    }
    // A size out of range is written as chosen: applying refuses it with its message.
    SetFontButtonText(field, font.name, font.size);
    // The dialog's bold and italic become style flags, which are written into the row's boxes only
    // when the field has a row.
    const int chosenStyle = (font.bold ? core::kStyleBold : 0) | (font.italic ? core::kStyleItalic : 0);
    if (row >= 0) ShowStyleFlags(row, chosenStyle, true);
    if (field == kEditorFontField) {
        if (chosenStyle != 0)
            tk::MessageBox(kMessageTitle, core::Translate("Messages.FontStylesScreen"), tk::MessageInfo);
        WarnProportionalFont();
    }
    tk::SetWidgetFocus(field);
    return true;
}

void WarnProportionalFont() {
    // Only with the edge line box ticked, since only then does a column position depend on equal
    // letter widths.
    if (tk::GetWidgetState(kEdgeLineBox) != 1) return;
    const std::string name = GetFontNameFromText(tk::GetWidgetText(kEditorFontField));
    if (name.empty()) return;
    int size = FieldFontSize(kEditorFontField);
    // A field without a usable size is measured at 12.
    if (size <= 0) size = kMeasureSize;
    if (IsMonospaceFont(name, size)) return;
    tk::MessageBox(kMessageTitle,
                   core::Translate("Misc.BeAware") + "\n" + core::Translate("Messages.NonMonospaceFont"),
                   tk::MessageWarning);
}

bool IsMonospaceFont(const std::string& name, int size) {
    const int font = tk::LoadFont(tk::AnyNumber, name, size);
    // A font that cannot be loaded counts as monospace, so no warning is shown for it.
    if (font < 0) return true;
    const int narrow = tk::MeasureTextWidth(font, "l");
    const int wide = tk::MeasureTextWidth(font, "W");
    tk::FreeFont(font);
    if (narrow <= 0 || wide <= 0) return true;
    return narrow == wide;
}

void CheckStyleBoxFont(int row, int box) {
    if (tk::GetWidgetState(box) != 1) return;
    int field = -1;
    for (const PanelFont& font : kPanelFonts)
        if (font.row == row) field = font.field;
    if (field < 0 || !GetFontNameFromText(tk::GetWidgetText(field)).empty()) return;
    if (tk::MessageBox(kMessageTitle, core::Translate("Messages.SelectCustomFont"), tk::MessageQuestion,
                       tk::MessageYesNo) != tk::AnswerYes)
        return;
    // Every field in kPanelFonts lies on the sidebar page, so switching there shows the field the
    // dialog fills.
    SwitchSettingsPage(kSidebarPage);
    PickFontFor(field);
}

}  // namespace settingswindow
