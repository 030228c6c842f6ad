#include "logic/preferences.h"

#include "logic/text_helpers.h"

namespace core {

// The INI reader and writer already read and write these values; the preference names
// are the ones the rest of the program calls them by.
bool ReadBoolPreference(const IniReader& reader, std::string_view key, bool defaultValue) {
    return ReadIniBool(reader, key, defaultValue);
}

void WriteBoolPreference(IniWriter& writer, std::string_view key, bool flag) {
    WriteIniBool(writer, key, flag);
}

void WriteNonEmptyPreference(IniWriter& writer, std::string_view key, std::string_view text) {
    if (!text.empty()) WriteIniText(writer, key, text);
}

bool HasPreferenceKey(const IniReader& reader, std::string_view key) {
    return HasIniKey(reader, key);
}

int ReadColorPreference(const IniReader& reader, std::string_view key, int defaultColor) {
    return ReadIniColor(reader, key, defaultColor);
}

void WriteColorPreference(IniWriter& writer, std::string_view key, int color) {
    WriteIniColor(writer, key, color);
}

}  // namespace core
