/*
 * Checks the preference helpers: the lenient text-to-bool parse, bool and non-empty writes and
 * first-match reads going through a PreferenceFile made of a read and a write callable, and the
 * defaults used when a PreferenceFile has neither callable.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/preferences.h"
#include "core/text_helpers.h"

namespace {

TEST(Preferences, ParsesBooleansLeniently) {
    // Blanks and tabs around the text and letter case are ignored. Empty or blank-only text yields
    // the default, while any other unknown text, such as "2" or "yess", yields false even with a
    // true default.
    struct Case {
        std::string text;
        bool defaultValue;
        bool result;
    } cases[] = {
        {"1", false, true},        {"on", false, true},     {"yes", false, true},
        {"y", false, true},        {"true", false, true},   {"enable", false, true},
        {"enabled", false, true},  {"en", false, true},     {"  YES  ", false, true},
        {"\tTrue", false, true},   {"no", true, false},     {"0", true, false},
        {"2", true, false},        {"yess", true, false},   {"off", true, false},
        {"", true, true},          {"", false, false},      {"   ", true, true},
    };
    for (const auto& c : cases) {
        // The text is quoted in the failure message so that cases differing only in blanks can be
        // told apart.
        EXPECT_EQ(core::ParseBool(c.text, c.defaultValue), c.result) << "'" << c.text << "'";
    }
}

// A current group held in memory: names matched ignoring case, the first one wins.
struct FakeGroup {
    // Pairs are kept in write order and lookups scan from the front, so with "Enabled" and
    // "enabled" both present the first one answers.
    std::vector<std::pair<std::string, std::string>> keys;
    core::PreferenceFile File() {
        return core::PreferenceFile{
            [this](const std::string& key) -> std::optional<std::string> {
                for (const auto& [name, value] : keys) {
                    if (core::EqualsNoCase(name, key)) return value;
                }
                return std::nullopt;
            },
            [this](const std::string& key, const std::string& value) { keys.emplace_back(key, value); }};
    }
};

TEST(Preferences, ReadsAndWritesThroughTheOpenGroup) {
    FakeGroup group{{{"Enabled", " Yes "}, {"Blank", ""}, {"Off", "false"}, {"enabled", "0"}}};
    const core::PreferenceFile file = group.File();
    EXPECT_TRUE(core::ReadBoolPreference(file, "ENABLED", false));  // the first key of the name
    EXPECT_TRUE(core::ReadBoolPreference(file, "Blank", true));     // empty: the default
    EXPECT_FALSE(core::ReadBoolPreference(file, "Off", true));
    EXPECT_TRUE(core::ReadBoolPreference(file, "Missing", true));
    EXPECT_TRUE(core::HasPreferenceKey(file, "blank"));
    EXPECT_FALSE(core::HasPreferenceKey(file, "Missing"));

    FakeGroup written;
    const core::PreferenceFile out = written.File();
    core::WriteBoolPreference(out, "A", true);
    core::WriteBoolPreference(out, "B", false);
    core::WriteNonEmptyPreference(out, "C", "");
    core::WriteNonEmptyPreference(out, "D", "text");
    // true is stored as "1" and false as "0", and the empty value for "C" is not written at all.
    EXPECT_EQ(written.keys, (std::vector<std::pair<std::string, std::string>>{{"A", "1"}, {"B", "0"}, {"D", "text"}}));
}

TEST(Preferences, NoOpenFileReadsDefaults) {
    // A default-constructed PreferenceFile holds no callables: reads fall back to the default and
    // writes are dropped.
    const core::PreferenceFile none;
    EXPECT_TRUE(core::ReadBoolPreference(none, "Key", true));
    EXPECT_FALSE(core::HasPreferenceKey(none, "Key"));
    core::WriteBoolPreference(none, "Key", true);  // nothing to write to: no crash
}

}  // namespace
