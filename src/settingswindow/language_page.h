// The language page (the language box with the chosen file's author and date) and the
// browse buttons of the icon set and the two theme files. Choosing only fills the
// fields; applying makes a choice current.
#pragma once

#include <string>

#include "core/language_files.h"

namespace settingswindow {

// Refills the language box and selects the preferred entry, else the language in use.
void FillLanguageCombo(const core::LanguageFileEntry* preferred);
// The file, author and date of the selected language file.
void ShowLanguageInfo();
// The file of the selected row; "" for the browse row or none.
std::string ChosenLanguagePath();
// True when the selected row is another language than the one in use.
bool IsLanguageChoiceChanged();
// Makes the file the language of the next start.
void ApplyLanguageChoice(const std::string& path);
// A row of the language box was chosen (the browse row asks for a file first).
void HandleLanguageBoxChange();

void BrowseIconTheme();
void BrowseThemeFile(bool dark);

}  // namespace settingswindow
