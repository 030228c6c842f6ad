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
void FillSwatch(int swatch);
// Style bits from a row's boxes; the boxes from style bits (skipUnderline keeps that box).
int StyleFlagsFromBoxes(int row);
void ShowStyleFlags(int row, int style, bool skipUnderline);
// Every row's swatch and boxes from the theme table / its defaults.
void LoadSwatches();
void ResetSwatchesToDefaults();
// The user picks a theme file whose colours fill the swatches (not the table).
void ImportThemeIntoWindow();
// A swatch or style box event; true when a swatch's colour changed.
bool HandleColorsPageEvent(const tk::ToolkitEvent& event);
// Gives the theme code the window's rows.
void RegisterThemeWindowHooks();
// The preview editor styled from the fields.
void UpdatePreview();

void ShowSettingsFile();

}  // namespace settingswindow
