// The colour and style page: one swatch and up to three style boxes per theme row; the
// swatches hold the colours being edited until Apply. Also the other pages' helpers
// the window calls (the shortcut list, the settings file).
#pragma once

#include "toolkit/events.h"

namespace settingswindow {

inline constexpr int kStyleBold = 0x100;
inline constexpr int kStyleItalic = 0x200;
inline constexpr int kStyleUnderline = 4;

void BuildColorsPage(int container, int width);
// Swatch colour (0x00BBGGRR) kept as the canvas's own integer; the tooltip shows it.
void SetSwatchColor(int swatch, int color);
int GetSwatchColor(int swatch);
// Paints the whole swatch in the colour (its stored colour stays).
void FillSwatch(int swatch, int color);
// A click on a swatch: left picks a colour, Shift+right copies its text (with a short
// flash), right pastes a colour text, middle copies. 1 when its colour changed.
int HandleSwatchEvent(const tk::ToolkitEvent& event);

// The colour dialog with the remembered colours (core::RecentColorList).
enum PickColorFlags : int {
    kPickUseColorsFile = 1,      // read the custom colours file before, write it after
    kPickCompactDialog = 0x100,  // without the custom colour area
    kPickKeepPlace = 0x200,      // a chosen colour already remembered keeps its place
};
// The chosen colour, or -1 when cancelled; an initial colour of -1 is the most recent one.
int PickCustomColor(int initialColor, int flags);
// Every row's swatch and boxes from the theme table / its defaults.
void LoadSwatches();
void ResetSwatchesToDefaults();
// The user picks a theme file whose colours fill the swatches (not the table).
void ImportThemeIntoWindow();
// A swatch or style box event; true when a swatch's colour changed.
bool HandleColorsPageEvent(const tk::ToolkitEvent& event);
// Gives the theme code the window's rows.
void RegisterThemeWindowHooks();
// The sample program, written once into the preview editor.
void FillPreviewText();
// The preview editor styled from the window's fields (not from the settings).
void UpdatePreview();

void ShowSettingsFile();

}  // namespace settingswindow
