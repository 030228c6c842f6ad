// The colour theme the program uses: the table of rows (logic/themes.h), whether its
// colours are unsaved, and the file pattern the theme requesters remember. Other parts
// read Themes() and CurrentThemeTable() and change them through the procedures here and
// the theme files and switches (core/themes_files.h); only that theme code (and a test
// setting up a case) writes through EditableThemes().
#pragma once

#include "logic/ini_text.h"
#include "logic/themes.h"

namespace core {

struct ThemeState {
    ThemeTable table{};
    bool unsavedColors = false;
    int patternIndex = 0;  // remembered between theme requesters
};

const ThemeState& Themes();
ThemeState& EditableThemes();
const ThemeTable& CurrentThemeTable();
// Clears the state; the table is empty until InitThemeTable.
void ResetThemes();
// Fills the table with the built-in rows; colours and styles become the defaults.
// Returns 1.
int InitThemeTable();

// Colours changed in the settings window and not saved as a theme yet; while they are,
// the theme does not follow the system's colours.
void SetUnsavedThemeColors(bool unsaved);
// Takes the colours and styles of every row; true when one of them changed.
bool SetThemeValues(const ThemeValues& values);

// The table's colours and styles as they stand.
ThemeValues CurrentThemeValues();
// The table's rows into the current group, with its UnsavedColors (the settings file).
void WriteCurrentThemeEntries(IniWriter& writer);
// The rows of the reader's current group into the table, with its UnsavedColors.
void ReadThemeEntries(const IniReader& reader);

}  // namespace core
