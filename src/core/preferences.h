// Lenient reading of preference values from the settings-style INI files and the
// matching writers. The helpers work on the INI file that is open and its current
// group, which the INI reader and writer hand over as a PreferenceFile.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace core {

// After trimming blanks and lower-casing, "1", "on", "yes", "y", "true", "enable",
// "enabled" and "en" are true and any other non-empty text is false; an empty text
// gives the default.
bool ParseBool(std::string_view text, bool defaultValue);

// The open INI file's current group as the preference helpers reach it.
struct PreferenceFile {
    // The value of the key in the current group (name matched ignoring letter case, the
    // first of that name wins); nullopt when the group has no such key.
    std::function<std::optional<std::string>(const std::string& key)> readKey;
    // Writes the key with the value into the current group.
    std::function<void(const std::string& key, const std::string& value)> writeKey;
};

// ParseBool of the key's text; a missing key gives the default.
bool ReadBoolPreference(const PreferenceFile& file, const std::string& key, bool defaultValue);
// Writes the key as 1 or 0.
void WriteBoolPreference(const PreferenceFile& file, const std::string& key, bool flag);
// Writes the key only when the text is not empty.
void WriteNonEmptyPreference(const PreferenceFile& file, const std::string& key, const std::string& text);
// True when the current group has a key of that name, ignoring letter case.
bool HasPreferenceKey(const PreferenceFile& file, const std::string& key);

}  // namespace core
