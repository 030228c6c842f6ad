// Lenient reading of preference values from the settings-style INI files and the
// matching writers. They work on the INI file that is open (ini_file.h) and its current
// group: an IniReader for reading, an IniWriter for writing.
#pragma once

#include <string>
#include <string_view>

#include "logic/ini_text.h"

namespace core {

// ParseBool of the key's text in the current group; a missing key gives the default.
bool ReadBoolPreference(const IniReader& reader, std::string_view key, bool defaultValue);
// Writes the key as 1 or 0.
void WriteBoolPreference(IniWriter& writer, std::string_view key, bool flag);
// Writes the key only when the text is not empty.
void WriteNonEmptyPreference(IniWriter& writer, std::string_view key, std::string_view text);
// True when the current group has a key of that name, ignoring letter case.
bool HasPreferenceKey(const IniReader& reader, std::string_view key);
// The colour the key's text names (ParseColor); the default when it names none.
int ReadColorPreference(const IniReader& reader, std::string_view key, int defaultColor);
// Writes the key as "#" and six hexadecimal digits, red first (FormatColor).
void WriteColorPreference(IniWriter& writer, std::string_view key, int color);

}  // namespace core
