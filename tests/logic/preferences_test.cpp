/*
 * Checks the preference helpers built on the INI types: ParseBool's lenient reading of boolean
 * text, reads through an IniReader that see only the group SelectIniGroup picked, and writes that
 * build text through an IniWriter. Group and key names match without regard to case. A missing
 * group, a missing key or an empty value gives the caller's default. Colours are written as
 * #RRGGBB text but held as integers with red in the lowest byte, so reading and writing swap the
 * byte order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "logic/preferences.h"

namespace {

TEST(Preferences, ParsesBooleansLeniently) {
    // Text is trimmed and compared without case, and only exact words from the true set count, so
    // "yess" and "2" give false even with a true default. Empty or all-blank text returns the
    // default.
    struct Case {
        std::string text;
        bool defaultValue;
        bool result;
    } cases[] = {
        {"1", false, true},       {"on", false, true},     {"yes", false, true},     {"y", false, true},
        {"true", false, true},    {"enable", false, true}, {"enabled", false, true}, {"en", false, true},
        {"  YES  ", false, true}, {"\tTrue", false, true}, {"no", true, false},      {"0", true, false},
        {"2", true, false},       {"yess", true, false},   {"off", true, false},     {"", true, true},
        {"", false, false},       {"   ", true, true},
    };
    for (const auto& c : cases) {
        // Streaming the text makes a failure name the case that broke.
        EXPECT_EQ(core::ParseBool(c.text, c.defaultValue), c.result) << "'" << c.text << "'";
    }
}

TEST(Preferences, ReadFromTheCurrentGroup) {
    // Flag sits only in another group, and Interface holds both Enabled and enabled, so the reads
    // below show group scoping and which duplicate wins.
    const core::IniFile file = core::ParseIniText(
        "[Other]\nFlag=1\n"
        "[Interface]\nEnabled= Yes \nBlank=\nOff=false\nenabled=0\nColor=#1A5\nNamed=blue\nDollar=$FF0000\n");
    core::IniReader reader = core::MakeIniReader(&file);
    // The group name matches without case: "interface" finds [Interface].
    ASSERT_TRUE(core::SelectIniGroup(reader, "interface"));
    EXPECT_TRUE(core::ReadBoolPreference(reader, "ENABLED", false));  // the first key of the name
    EXPECT_TRUE(core::ReadBoolPreference(reader, "Blank", true));     // empty: the default
    EXPECT_FALSE(core::ReadBoolPreference(reader, "Off", true));
    EXPECT_TRUE(core::ReadBoolPreference(reader, "Missing", true));
    EXPECT_FALSE(core::ReadBoolPreference(reader, "Flag", false));  // only the current group counts
    // An empty value still counts as a present key, and the key name matches without case.
    EXPECT_TRUE(core::HasPreferenceKey(reader, "blank"));
    EXPECT_FALSE(core::HasPreferenceKey(reader, "Flag"));

    // The short form #1A5 widens to #11AA55, giving red 0x11, green 0xAA and blue 0x55, which are
    // held as 0x55AA11.
    EXPECT_EQ(core::ReadColorPreference(reader, "Color", 7), 0x55AA11);   // red in the lowest byte
    EXPECT_EQ(core::ReadColorPreference(reader, "Dollar", 7), 0xFF0000);  // in-memory order: blue
    EXPECT_EQ(core::ReadColorPreference(reader, "Named", 7), 7);          // "blue" is no colour
    EXPECT_EQ(core::ReadColorPreference(reader, "Missing", 7), 7);

    // A fresh reader, used below with no group selected.
    core::IniReader noGroup = core::MakeIniReader(&file);
    EXPECT_FALSE(core::SelectIniGroup(noGroup, "Absent"));
    // After a failed selection, reads return the default and no key is present.
    EXPECT_TRUE(core::ReadBoolPreference(noGroup, "Enabled", true));
    EXPECT_FALSE(core::HasPreferenceKey(noGroup, "Enabled"));
}

TEST(Preferences, WrittenAsTheFileStoresThem) {
    core::IniWriter writer = core::BeginIniText(core::kLinuxRules);
    core::WriteIniGroup(writer, "G");
    core::WriteBoolPreference(writer, "A", true);
    core::WriteBoolPreference(writer, "B", false);
    // An empty value writes no line, so C is absent from the expected text.
    core::WriteNonEmptyPreference(writer, "C", "");
    core::WriteNonEmptyPreference(writer, "D", "text");
    core::WriteColorPreference(writer, "E", 0x55AA11);
    // The text starts with the prefix bytes BeginIniText emits and a line feed. Booleans are
    // written as 1 and 0, and the colour goes back to #RRGGBB order.
    EXPECT_EQ(writer.text, "\xEF\xBB\xBF\n[G]\nA=1\nB=0\nD=text\nE=#11AA55\n");
}

}  // namespace
