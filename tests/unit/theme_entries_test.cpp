// The theme rows of a file over values given and taken: a file can be written from the
// settings window's colours as well as from the table, and read without touching it.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "core/theme_state.h"
#include "logic/ini_text.h"
#include "logic/platform_rules.h"

namespace {

class ThemeEntries : public ::testing::Test {
  protected:
    void SetUp() override {
        core::ResetThemes();
        core::InitThemeTable();
    }
    void TearDown() override { core::ResetThemes(); }

    static std::string WriteGroup(const core::ThemeValues& values) {
        core::IniWriter writer = core::BeginIniText(core::kLinuxRules);
        core::WriteIniGroup(writer, "Theme");
        core::WriteThemeEntries(writer, values);
        return writer.text;
    }

    static core::ThemeValues ReadGroup(const std::string& text) {
        const core::IniFile file = core::ParseIniText(text);
        core::IniReader reader = core::MakeIniReader(&file);
        EXPECT_TRUE(core::SelectIniGroup(reader, "Theme"));
        return core::ReadThemeValues(reader);
    }
};

TEST_F(ThemeEntries, FilesCarryTheValuesGivenAndLeaveTheTableAlone) {
    const core::ThemeValues table = core::CurrentThemeValues();
    core::ThemeValues shown = table;
    shown[core::ThemeCodeKeyword] = {0x123456, core::kStylesBoldItalic};
    shown[core::ThemeEditorBackground].color = 0x010203;
    shown[core::ThemeToolbarHighlight].color = 0x00FF00;

    const core::ThemeValues read = ReadGroup(WriteGroup(shown));
    for (std::size_t row = 0; row < read.size(); ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(read[row].color, shown[row].color);
        // A row without styles writes none: it reads back with its default style.
        const bool styled = core::ThemeRowDefinitions()[row].allowedStyles != 0;
        EXPECT_EQ(read[row].style, styled ? shown[row].style : table[row].style);
    }
    const core::ThemeValues after = core::CurrentThemeValues();
    for (std::size_t row = 0; row < after.size(); ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(after[row].color, table[row].color);
        EXPECT_EQ(after[row].style, table[row].style);
    }
}

}  // namespace
