/*
 * Reads and writes boolean and text preferences through the two callbacks of a PreferenceFile. An
 * absent reader is treated as a key that is never found, and an absent writer makes every write do
 * nothing.
 */
#include "core/preferences.h"

#include "core/text_helpers.h"

namespace core {

namespace {

// Compared after trimming and lower-casing: " YES " becomes "yes" and is true, while "no" or "2"
// is false.
constexpr std::string_view kTrueWords[] = {"1", "on", "yes", "y", "true", "enable", "enabled", "en"};

std::optional<std::string> ReadKey(const PreferenceFile& file, const std::string& key) {
    return file.readKey ? file.readKey(key) : std::nullopt;
}

void WriteKey(const PreferenceFile& file, const std::string& key, const std::string& value) {
    if (file.writeKey) file.writeKey(key, value);
}

}  // namespace

bool ParseBool(std::string_view text, bool defaultValue) {
    const std::string word = ToLowerText(TrimBlanks(text));
    if (word.empty()) return defaultValue;
    for (std::string_view trueWord : kTrueWords) {
        if (word == trueWord) return true;
    }
    return false;
}

bool ReadBoolPreference(const PreferenceFile& file, const std::string& key, bool defaultValue) {
    // A missing key reads as empty text, so both a missing key and a key holding only blanks give
    // the default.
    return ParseBool(ReadKey(file, key).value_or(std::string()), defaultValue);
}

void WriteBoolPreference(const PreferenceFile& file, const std::string& key, bool flag) {
    WriteKey(file, key, flag ? "1" : "0");
}

void WriteNonEmptyPreference(const PreferenceFile& file, const std::string& key, const std::string& text) {
    if (!text.empty()) WriteKey(file, key, text);
}

bool HasPreferenceKey(const PreferenceFile& file, const std::string& key) {
    return ReadKey(file, key).has_value();
}

}  // namespace core
