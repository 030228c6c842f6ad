// The map from the settings window's widgets to the settings they edit, made from the
// settings table's widget column (and the compiler path, whose key follows the
// platform). Opening the window loads every mapped widget from it and applying takes
// every mapped widget back through it, so a widget and its key cannot drift apart.
#pragma once

#include <span>
#include <string>

#include "core/settings.h"

namespace settingswindow {

enum class FieldKind {
    Check,    // check box <-> bool
    Option,   // radio button: chosen when the setting equals `value` (bool or int)
    Text,     // entry <-> text as typed
    Trimmed,  // entry <-> text, blanks around it dropped when taken
    Number,   // digits entry <-> int; an empty entry keeps the setting
    Font,     // font field: "name (size)" <-> name key and size key (`sizeKey`)
};

struct Field {
    int widget;
    FieldKind kind;
    const char* group;
    const char* key;
    int value;            // Option: the value that chooses this button
    const char* sizeKey;  // Font: the key of the size
};

std::span<const Field> FieldMap();
// The row of a widget, or nullptr.
const Field* FindField(int widget);

// Puts the field's setting (from `settings`) into its widget.
void LoadField(const Field& field, const core::Settings& settings);
// Takes the field's widget into `settings`. An option that is not chosen leaves the
// setting to the chosen button of its group.
void TakeField(const Field& field, core::Settings& settings);

// What a number field's text is.
enum class NumberCheck { Valid, Missing, Invalid, AtLeast1 };
// A run of decimal digits within the limits; an overflow or a value above the maximum is
// Invalid, one below the minimum (1 for every field of the window) AtLeast1.
NumberCheck CheckNumberText(const std::string& text, const core::SettingsLimits& limits,
                            int* value = nullptr);
// The same within [1, maximum].
NumberCheck CheckNumberText(const std::string& text, int maximum, int* value = nullptr);

inline constexpr int kMaxNumber = core::kNoMaximum;

// The limits of the number a field holds, from its row of the settings table: a digits
// field's setting, or the size of a font field.
core::SettingsLimits FieldLimits(int widget);
// A number field's text (a font field's size text) checked against its limits.
NumberCheck CheckFieldNumber(int widget, const std::string& text, int* value = nullptr);

// The text a font field shows: "name (size)", or "" without a name.
std::string FormatFontFieldText(const std::string& name, int size);
std::string GetFontNameFromText(const std::string& text);
std::string GetFontSizeFromText(const std::string& text);

}  // namespace settingswindow
