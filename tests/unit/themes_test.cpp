// Colour texts, style words, the theme table and its two key schemes, theme file text,
// the built-in dark variant, and the custom colours file.
#include <set>
#include <string>
#include <vector>

#include "core/custom_colors.h"
#include "core/lifecycle.h"
#include "core/settings.h"
#include "core/theme_state.h"
#include "core/themes_files.h"
#include "logic/colors.h"
#include "settings_test_support.h"

namespace {

using settings_testing::FixturePath;

// Builds on the settings fixture for its root folder. ReadTheme parses theme text straight into
// the current table, and Row reads from that table.
class ThemesTest : public settings_testing::SettingsTestBase {
  protected:
    void ReadTheme(const std::string& text) {
        core::IniFile file = core::ParseIniText(text);
        core::IniReader reader = core::MakeIniReader(&file);
        // The texts use [THEME] and [Theme], so group selection ignores case. Being an ASSERT in a
        // helper, a failure returns from ReadTheme only, so the test then goes on checking an
        // unread table.
        ASSERT_TRUE(core::SelectIniGroup(reader, "theme"));
        core::ReadThemeEntries(reader);
    }
    // Returns a reference into the live table, so a later ReadTheme or SwitchTheme shows through
    // it.
    const core::ThemeEntry& Row(int row) { return core::CurrentThemeTable()[static_cast<std::size_t>(row)]; }
};

// The # forms are read as text RGB but stored with red in the low byte: #FF0000 becomes 0x0000FF.
// Three digits are each doubled: " # 1a5 " is 11 AA 55, giving 0x55AA11. Spaces are allowed around
// and after the #. The $ and 0x forms are taken as the value itself, limited to 24 bits. rgb()
// needs exactly three parts of 0 to 255, with r in the low byte. -1 marks anything unreadable.
TEST(ColorText, ParseColorForms) {
    struct Case {
        const char* text;
        int expected;
    };
    const Case cases[] = {
        {" # 1a5 ", 0x55AA11},
        {"#FF0000", 0x0000FF},
        {"#0000ff", 0xFF0000},
        {"#12345", -1},
        {"#1234567", -1},
        {"#zz0000", -1},
        {"#", -1},
        {"$FF0000", 0xFF0000},
        {"0xff", 0x0000FF},
        {"0X00FF00", 0x00FF00},
        {"$", -1},
        {"$GG", -1},
        {"$1FFFFFF", -1},
        {"rgb( 255, 0, 0 )", 0xFF},
        {"RGB(1,2,3)", 0x030201},
        {"rgb(256,0,0)", -1},
        {"rgb(1,2)", -1},
        {"rgb(1,2,3,4)", -1},
        {"red", -1},
        {"", -1},
        {"\t#ABCDEF\t", 0xEFCDAB},
    };
    // The quotes make leading and trailing whitespace visible in a failure message.
    for (const Case& c : cases) EXPECT_EQ(core::ParseColor(c.text), c.expected) << '"' << c.text << '"';
}

// FormatColor undoes the # parse, so 0x563412 prints as #123456. SwapRedBlue exchanges the low and
// third bytes and keeps the top byte. Blending moves each channel from the first colour toward the
// second by the fraction: 0 + 255 * 0.2 = 51 gives 0x33 in the low byte.
TEST(ColorText, FormatSwapAndBlend) {
    EXPECT_EQ(core::FormatColor(0x0000FF), "#FF0000");
    EXPECT_EQ(core::FormatColor(0x563412), "#123456");
    EXPECT_EQ(core::ParseColor(core::FormatColor(0x0A0B0C)), 0x0A0B0C);
    EXPECT_EQ(core::SwapRedBlue(0x7F112233), 0x7F332211);
    EXPECT_EQ(core::BlendColors(0xFFFFFF, 0x000000, 0.05),
              0xF3F3F3);  // 255 + (-12.75 truncated towards zero)
    EXPECT_EQ(core::BlendColors(0x000000, 0x0000FF, 0.2), 0x000033);
    EXPECT_EQ(core::BlendColors(0x10, 0x10, 0.9), 0x10);
}

// The cases give bold 0x100, italic 0x200, underline 0x4 and strikeout 0x8, written in that order
// and comma-joined, with 0 written as "normal". Parsing ignores case and spaces, even inside a
// word, so "b o l d" is bold.
TEST(ColorText, StyleWords) {
    EXPECT_EQ(core::FormatStyleWords(0x104), "bold,underline");
    EXPECT_EQ(core::FormatStyleWords(0), "normal");
    EXPECT_EQ(core::FormatStyleWords(0x30C), "bold,italic,underline,strikeout");
    EXPECT_EQ(core::ParseStyleWords(" Bold , UNDERline"), 0x104);
    EXPECT_EQ(core::ParseStyleWords("strikeout"), 0x8);
    EXPECT_EQ(core::ParseStyleWords("normal"), 0);
    EXPECT_EQ(core::ParseStyleWords("b o l d"), 0x100);
}

// The table has 47 rows, and their display names must map to distinct keys. A key drops the colon
// and quotes and joins the parts with a hyphen: "Code: \"String\"" becomes "Code-String". A legacy
// name of "" means that style number has no old key.
TEST_F(ThemesTest, TableRowsKeysAndStyleMap) {
    const auto& defs = core::ThemeRowDefinitions();
    ASSERT_EQ(defs.size(), 47u);
    std::set<std::string> keys;
    for (const auto& d : defs)
        EXPECT_TRUE(keys.insert(core::GetThemeKey(d.displayName)).second) << d.displayName;
    EXPECT_EQ(core::GetThemeKey("Editor: Background"), "Editor-Background");
    EXPECT_EQ(core::GetThemeKey(Row(7).displayName), "Code-Comment");
    EXPECT_EQ(core::GetThemeKey(Row(9).displayName), "Code-String");
    EXPECT_EQ(Row(9).displayName, "Code: \"String\"");
    EXPECT_EQ(core::GetThemeKey(Row(46).displayName), "Toolbar-Highlight");
    EXPECT_EQ(Row(4).color, 0xFF0000);  // #0000FF in memory
    EXPECT_EQ(Row(4).style, core::kStyleBold);
    EXPECT_EQ(Row(34).defaultColor, 0xFF9933);
    EXPECT_EQ(Row(22).allowedStyles, 0x300);
    // Index i is a legacy style number, and the value is the table row it fills: legacy 1 is row
    // 4, 8 (Directive) is row 11, and 10 is row 1.
    const std::array<int, 16> map = {3, 4, 5, 6, 7, 8, 9, 10, 11, 22, 1, 12, 13, 14, 15, 16};
    EXPECT_EQ(core::kStyleThemeMap, map);
    EXPECT_EQ(core::GetLegacyThemeKey(8), "Directive");
    EXPECT_EQ(core::GetLegacyThemeKey(12), "");
}

// Version 2 keys and the color and style field names are matched ignoring case and spaces. A
// malformed colour keeps the default but its style is still read. A style-only entry leaves the
// colour alone. Row 2 copies row 0 and row 36 copies Explorer-Text when their own keys are
// missing. An empty value keeps the default, and UnsavedColors=1 sets the flag.
TEST_F(ThemesTest, Version2ValuesFollowersAndMalformedColours) {
    ReadTheme(
        "[THEME]\nversion=2\nEditor-Background = color:#101010;\n"
        "code-keyword=Color: #FF0000 ; Style: Italic, Strikeout;\n"
        "Code-Type=color:#zz0000; style:bold;\n"
        "Code-Number=style:underline;\n"
        "Explorer-Text=color:#00FF00; style:italic;\n"
        "Projects-Background=color:#AAAAAA;\n"
        "Code-Comment=\n"
        "UnsavedColors=1\n");
    EXPECT_EQ(Row(0).color, 0x101010);
    EXPECT_EQ(Row(2).color, 0x101010);  // text files follow a missing row 0 copy
    EXPECT_EQ(Row(4).color, 0x0000FF);
    EXPECT_EQ(Row(4).style, 0x208);                // taken as written, not limited
    EXPECT_EQ(Row(5).color, Row(5).defaultColor);  // malformed colour: keeps the default, not black
    EXPECT_EQ(Row(5).style, 0x100);
    EXPECT_EQ(Row(10).color, Row(10).defaultColor);
    EXPECT_EQ(Row(10).style, 0x4);
    EXPECT_EQ(Row(36).color, 0x00FF00);  // projects text follows explorer text
    EXPECT_EQ(Row(36).style, 0x200);
    EXPECT_EQ(Row(35).color, 0xAAAAAA);  // present: not copied
    EXPECT_EQ(Row(7).color, Row(7).defaultColor);
    EXPECT_TRUE(core::Themes().unsavedColors);
}

// Without a version line, old Name+Color and Name+Style keys are read, and styles are limited to
// each row's allowed bits. Identifier rows take row 6's colour. Rows 17 to 20 and 26 are derived
// from the background, keyword and row 3 colours. Rows 39 and 44 take ConsoleColor. An unreadable
// value, and rows with no old key, keep their defaults.
TEST_F(ThemesTest, LegacyKeys) {
    ReadTheme(
        "[Theme]\nKeywordColor=#FF0000\nKeywordStyle=italic\nNormalTextColor=#112233\nIdentifierColor=#"
        "445566\n"
        "Background=#000000\nConsoleColor=#222222\nDirectiveStyle=strikeout\nLineNumbersBG=bogus\n");
    EXPECT_EQ(Row(4).color, 0x0000FF);
    EXPECT_EQ(Row(4).style, 0x200);
    EXPECT_EQ(Row(11).style, 0);         // strikeout read, then limited to the allowed bits
    EXPECT_EQ(Row(1).color, 0x332211);   // style 10 also reads NormalText
    EXPECT_EQ(Row(12).color, 0x665544);  // identifier rows take row 6
    EXPECT_EQ(Row(16).color, 0x665544);
    EXPECT_EQ(Row(0).color, 0);
    EXPECT_EQ(Row(2).color, 0);
    EXPECT_EQ(Row(17).color, Row(3).color);
    EXPECT_EQ(Row(18).color, core::BlendColors(0, Row(3).color, 0.05));
    EXPECT_EQ(Row(19).color, core::BlendColors(0, 0x0000FF, 0.2));
    EXPECT_EQ(Row(20).color, 0x0000FF);
    EXPECT_EQ(Row(21).color, Row(21).defaultColor);  // unreadable: its default
    EXPECT_EQ(Row(26).color, 0);
    EXPECT_EQ(Row(34).color, Row(34).defaultColor);
    EXPECT_EQ(Row(39).color, 0x222222);
    EXPECT_EQ(Row(44).color, 0x222222);
    EXPECT_EQ(Row(46).color, Row(46).defaultColor);

    // Read on top of the first text: the italic from before does not survive, and strikeout is
    // limited away to 0.
    ReadTheme("[Theme]\nKeywordStyle=strikeout\n");
    EXPECT_EQ(Row(4).style, 0);  // strikeout is not allowed for the row
}

// The flag is set first to show export leaves UnsavedColors out even when it is set. Under Windows
// rules the text starts with a UTF-8 mark and uses CRLF line ends. rfind with position 0 is a
// starts-with check.
TEST_F(ThemesTest, ExportTextIsGoldenAndHasNoUnsavedFlag) {
    core::EditableThemes().unsavedColors = true;
    const std::string text = core::FormatThemeFileText(core::kLinuxRules, false);
    settings_testing::ExpectGolden(text, FixturePath("default.vtheme"));
    EXPECT_EQ(text.find("UnsavedColors"), std::string::npos);
    const std::string windows = core::FormatThemeFileText(core::kWindowsRules, false);
    EXPECT_EQ(windows.rfind("\xEF\xBB\xBF\r\n; Vostrel Theme\r\n; \r\n[Theme]\r\nVersion=2\r\n", 0), 0u);
}

// Gives each row its own colour and a style within its allowed bits, then resets to defaults
// before reading. A match can therefore only come from the exported text.
TEST_F(ThemesTest, ExportedThemeReadsBackRowByRow) {
    for (int i = 0; i < core::kThemeRowCount; ++i) {
        // Row 3 gets 0x0F0903 and row 46 gets 0xE68A2E; the mask keeps any product to 24 bits.
        core::EditableThemes().table[static_cast<std::size_t>(i)].color = (i * 0x050301) & 0xFFFFFF;
        core::EditableThemes().table[static_cast<std::size_t>(i)].style =
            Row(i).allowedStyles & (i % 2 ? 0x104 : 0x200);
    }
    // Copied by value, since InitThemeTable below overwrites the live table.
    const core::ThemeTable written = core::CurrentThemeTable();
    const std::string text = core::FormatThemeFileText(core::kLinuxRules, false);
    core::InitThemeTable();
    ReadTheme(text);
    for (int i = 0; i < core::kThemeRowCount; ++i) {
        EXPECT_EQ(Row(i).color, written[static_cast<std::size_t>(i)].color) << i;
        EXPECT_EQ(Row(i).style, written[static_cast<std::size_t>(i)].style) << i;
    }
}

// The hooks are swapped for counters to show the switch calls each one once. Switching back to
// light restores the defaults, white for row 0 included.
TEST_F(ThemesTest, BuiltinDarkAndLightVariants) {
    int applied = 0, styled = 0;
    core::ThemeHooksTable().applyAppearance = [&] { ++applied; };
    core::ThemeHooksTable().updateIdentifierStyling = [&] { ++styled; };
    // Set before the switch so the later check shows styles come through it untouched.
    core::EditableThemes().table[4].style = 0x200;
    core::SwitchTheme(true);
    EXPECT_EQ(Row(0).color, 0x000000);
    EXPECT_EQ(Row(39).color, 0x1F0000);  // #FFFFE0 inverted is #00001F
    EXPECT_EQ(core::FormatColor(Row(34).color), "#3399FF");
    EXPECT_EQ(core::FormatColor(Row(46).color), "#0000AA");
    EXPECT_EQ(Row(4).style, 0x200);  // styles are not touched
    EXPECT_EQ(applied, 1);
    EXPECT_EQ(styled, 1);
    core::SwitchTheme(false);
    EXPECT_EQ(Row(0).color, 0xFFFFFF);
    EXPECT_EQ(Row(39).color, Row(39).defaultColor);
}

// The main window's redrawing is held for the whole switch, but only once the event loop
// runs: before that there is nothing on screen to flicker.
TEST_F(ThemesTest, SwitchFreezesRedrawingOnlyWhileTheEventLoopRuns) {
    // The apply hook records row 0's colour, showing the table is already switched when appearance
    // is applied.
    std::vector<std::string> steps;
    core::ThemeHooksTable().freezeMainWindow = [&](bool freeze) {
        steps.push_back(freeze ? "freeze" : "thaw");
    };
    core::ThemeHooksTable().applyAppearance = [&] {
        steps.push_back("apply " + core::FormatColor(Row(0).color));
    };
    // With the lifecycle reset the event loop counts as not running, so no freeze or thaw is
    // expected. It is reset again at the end so later tests start the same way.
    core::ResetLifecycle();
    core::SwitchTheme(true);
    EXPECT_EQ(steps, std::vector<std::string>{"apply #000000"});
    steps.clear();
    core::NoteEventLoopRunning();
    core::SwitchTheme(false);
    EXPECT_EQ(steps, (std::vector<std::string>{"freeze", "apply #FFFFFF", "thaw"}));
    core::ResetLifecycle();
}

// Each slot is written as $ plus six hex digits of the value and CRLF, with -1 written as $FFFFFF.
// Parsing fills slots in order and stops at the first line not in that form: after #112233, slots
// 2 and 3 keep 7 although $445566 follows. The path is the folder plus the name with ".colors".
TEST(CustomColors, FileFormatAndReading) {
    core::ResetCustomColors();
    core::RecentColors list{};
    list.fill(0x0000FF);
    // -1 marks an empty slot; it is written as $FFFFFF and therefore reads back white.
    list[5] = -1;
    list[6] = 0xABC;
    const std::string text = core::FormatCustomColors(list);
    EXPECT_EQ(text.substr(0, 9), "$0000FF\r\n");
    EXPECT_NE(text.find("$FFFFFF\r\n$000ABC\r\n"), std::string::npos);
    core::RecentColors back{};
    core::ParseCustomColors(text, back);
    EXPECT_EQ(back[0], 0x0000FF);
    EXPECT_EQ(back[5], 0xFFFFFF);  // the empty slot comes back white
    EXPECT_EQ(back[6], 0xABC);

    core::RecentColors partial{};
    partial.fill(7);
    core::ParseCustomColors("$FF0000\n$0000FF\n#112233\n$445566\n", partial);
    EXPECT_EQ(partial[0], 0xFF0000);
    EXPECT_EQ(partial[1], 0x0000FF);
    EXPECT_EQ(partial[2], 7);
    EXPECT_EQ(partial[3], 7);

    std::string twenty;
    for (int i = 0; i < 20; ++i) twenty += "$00000" + std::to_string(i % 10) + "\r\n";
    core::RecentColors full{};
    core::ParseCustomColors(twenty, full);
    EXPECT_EQ(full[15], 5);
    EXPECT_EQ(core::CustomColorsPathFor("/run/user/0", "vostrel"), "/run/user/0/vostrel.colors");
}

TEST_F(ThemesTest, CustomColorsFileRoundTripsInAClosedFolderOfTheUser) {
    // Points the runtime folder at the fixture root, so the file lands inside this test's own
    // tree.
    setenv("XDG_RUNTIME_DIR", root.c_str(), 1);
    core::ResetCustomColors();
    core::EditableRecentColors()[3] = 0x123456;
    ASSERT_TRUE(core::WriteCustomColors());
    const std::string path = core::GetCustomColorsPath();
    // rfind with position 0 is a starts-with check; the file lies under root and its folder is
    // open to the owner alone.
    EXPECT_EQ(path.rfind(root + "/", 0), 0u);
    EXPECT_EQ(std::filesystem::status(std::filesystem::path(path).parent_path()).permissions(),
              std::filesystem::perms::owner_all);
    core::EditableRecentColors()[3] = 0;
    core::ReadCustomColors();
    EXPECT_EQ(core::RecentColorList()[3], 0x123456);
    // Slot 0 was never set, so it comes back white from the file.
    EXPECT_EQ(core::RecentColorList()[0], 0xFFFFFF);

    // A runtime folder others may enter is not used; the file goes to a closed folder
    // of the user's in the temporary folder instead.
    const std::string shared = root + "/shared", temporary = root + "/tmp";
    std::filesystem::create_directories(shared);
    std::filesystem::create_directories(temporary);
    // perms::all lets any user enter the folder, so it must be passed over.
    std::filesystem::permissions(shared, std::filesystem::perms::all);
    setenv("XDG_RUNTIME_DIR", shared.c_str(), 1);
    setenv("TMPDIR", temporary.c_str(), 1);
    // Reset again so the path is chosen anew from the changed environment, as the following path
    // check expects.
    core::ResetCustomColors();
    ASSERT_TRUE(core::WriteCustomColors());
    EXPECT_EQ(core::GetCustomColorsPath().rfind(temporary + "/", 0), 0u);
    EXPECT_TRUE(std::filesystem::is_empty(shared));
    // Cleared so later tests do not inherit these folders.
    unsetenv("XDG_RUNTIME_DIR");
    unsetenv("TMPDIR");
}

}  // namespace
