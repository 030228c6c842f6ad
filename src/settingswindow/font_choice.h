// The font fields of the settings window: the font dialog for a field, the warning about
// a proportional editor font under the edge line, and the question a style box asks
// when its panel has no font of its own.
#pragma once

#include <string>

namespace settingswindow {

// The theme row whose bold and italic boxes stand for a panel font field's style; -1 for
// the editor and tab font fields.
int FontFieldRow(int field);
// The field's text from a font name and size ("" without a name, the name alone for a
// size of 0 or less).
void SetFontButtonText(int field, const std::string& name, int size);
// Opens the font dialog for the field; true when the user chose a font.
bool PickFontFor(int field);
// With the code edge line on, warns when the editor font's letters differ in width.
void WarnProportionalFont();
// True when the font draws "l" and "W" equally wide, and when it cannot be measured.
bool IsMonospaceFont(const std::string& name, int size);
// A style box of a theme row was clicked: a panel row whose font field is empty offers
// to choose a font for it.
void CheckStyleBoxFont(int row, int box);

}  // namespace settingswindow
