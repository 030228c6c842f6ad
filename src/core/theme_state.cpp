/*
 * Holds the single theme state in a function-local static made on first use; Themes and
 * CurrentThemeTable read it, and the other procedures change it through EditableThemes.
 * ReadThemeEntries and WriteCurrentThemeEntries carry the rows and the unsaved flag between the
 * state and settings text.
 */
#include "core/theme_state.h"

namespace core {

ThemeState& EditableThemes() {
    static ThemeState state;
    return state;
}

const ThemeState& Themes() {
    return EditableThemes();
}

const ThemeTable& CurrentThemeTable() {
    return Themes().table;
}

void ResetThemes() {
    EditableThemes() = ThemeState{};
}

int InitThemeTable() {
    EditableThemes().table = BuiltinThemeTable();
    return 1;
}

void SetUnsavedThemeColors(bool unsaved) {
    EditableThemes().unsavedColors = unsaved;
}

bool SetThemeValues(const ThemeValues& values) {
    bool changed = false;
    ThemeTable& table = EditableThemes().table;
    for (std::size_t i = 0; i < values.size(); ++i) {
        // Every row is assigned even after a difference is found; the || only skips the later
        // comparisons.
        changed = changed || values[i].color != table[i].color || values[i].style != table[i].style;
        table[i].color = values[i].color;
        table[i].style = values[i].style;
    }
    return changed;
}

ThemeValues CurrentThemeValues() {
    return ThemeTableValues(Themes().table);
}

void WriteCurrentThemeEntries(IniWriter& writer) {
    WriteThemeEntries(writer, CurrentThemeValues());
    WriteThemeUnsavedFlag(writer, Themes().unsavedColors);
}

void ReadThemeEntries(const IniReader& reader) {
    ThemeState& state = EditableThemes();
    const ThemeValues values = ReadThemeValues(reader);
    // The flag belongs to the table: a theme only looked at in the settings window leaves it.
    state.unsavedColors = ReadThemeUnsavedFlag(reader);
    SetThemeValues(values);
}

}  // namespace core
