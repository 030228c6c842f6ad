// The three notations of menu texts (translations, the menu definition, the toolkit's
// menu text) and the escaping of texts that come from data.
#include <gtest/gtest.h>

#include "logic/menu_definition.h"
#include "logic/menu_text.h"
#include "logic/platform_rules.h"
#include "logic/shortcut_codes.h"
#include "logic/translations.h"

namespace {

using namespace mainwindow;

struct NotationCase {
    const char* definition;
    const char* windowsTitle;  // FormatMenuTitle, Windows and Linux rules
    const char* windowsPopup;  // FormatPopupText
    const char* macText;       // both, macOS rules
};

// Definition notation marks the mnemonic with ~ and a literal tilde with ~~, while & is plain
// text. Windows and Linux titles turn the mnemonic into & and double every literal &. Popups drop
// the mnemonic but still double &. macOS drops the mnemonic and leaves & alone. For example,
// "~~~Tilde" reads as a literal ~ and then a mnemonic T, giving "~&Tilde".
TEST(MenuTextTest, DefinitionNotationToToolkitText) {
    const NotationCase cases[] = {
        {"~File", "&File", "File", "File"},
        {"Save ~As...", "Save &As...", "Save As...", "Save As..."},
        {"Drag ~~ Drop", "Drag ~ Drop", "Drag ~ Drop", "Drag ~ Drop"},
        {"Salt & ~Pepper", "Salt && &Pepper", "Salt && Pepper", "Salt & Pepper"},
        {"~~~Tilde", "~&Tilde", "~Tilde", "~Tilde"},
        {"A&&B", "A&&&&B", "A&&&&B", "A&&B"},
        {"", "", "", ""},
        {"Plain", "Plain", "Plain", "Plain"},
        {"\xC3\x9C~bersicht", "\xC3\x9C&bersicht",
         "\xC3\x9C"
         "bersicht",
         "\xC3\x9C"
         "bersicht"},
    };
    for (const NotationCase& c : cases) {
        EXPECT_EQ(FormatMenuTitle(c.definition, core::kWindowsRules), c.windowsTitle) << c.definition;
        EXPECT_EQ(FormatMenuTitle(c.definition, core::kLinuxRules), c.windowsTitle) << c.definition;
        EXPECT_EQ(FormatPopupText(c.definition, core::kWindowsRules), c.windowsPopup) << c.definition;
        EXPECT_EQ(FormatMenuTitle(c.definition, core::kMacRules), c.macText) << c.definition;
        EXPECT_EQ(FormatPopupText(c.definition, core::kMacRules), c.macText) << c.definition;
    }
}

// Translation notation marks the mnemonic with & and a literal ampersand with &&, so a literal ~
// must be doubled. "&&&Edit" gives a literal & and then a mnemonic E, which becomes "&~Edit".
TEST(MenuTextTest, TranslationNotationToDefinitionNotation) {
    struct Case {
        const char* translation;
        const char* definition;
    } cases[] = {
        {"&File", "~File"},
        {"Save &As...", "Save ~As..."},
        {"Salt && Pepper", "Salt & Pepper"},
        {"&&&Edit", "&~Edit"},
        {"Home ~ Away", "Home ~~ Away"},  // a tilde in a translation is a character
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(ConvertMnemonics(c.translation), c.definition) << c.translation;
}

// Each text goes into definition notation and back. "~ &home" becomes "~~ ~home" and then returns
// to "~ &home".
TEST(MenuTextTest, TranslationsSurviveBothConversions) {
    // What a translator writes is what the Windows menu shows.
    for (const char* text : {"&File", "Salt && &Pepper", "C&R", "~ &home", "&&"})
        EXPECT_EQ(FormatMenuTitle(ConvertMnemonics(text), core::kWindowsRules), text) << text;
}

TEST(MenuTextTest, TranslateMenuTextReadsTheLanguage) {
    // The translations are reset before and after so that no language document carries over to
    // other tests.
    core::ResetTranslations();
    auto english = core::NewIniDocument();
    core::ParseLanguageText("[File]\nSaveAs = Save &As...\n", *english);
    core::SetEnglishLanguageDocument(std::move(english));
    // The key "File.SaveAs" names section File and key SaveAs. A missing key comes back unchanged
    // as its own text.
    EXPECT_EQ(TranslateMenuText("File.SaveAs"), "Save ~As...");
    EXPECT_EQ(TranslateMenuText("File.Missing"), "File.Missing");
    core::ResetTranslations();
}

// File names are escaped rather than converted, so a ~ never becomes a mnemonic. Windows and Linux
// double each &, and macOS keeps the name as it is.
TEST(MenuTextTest, DataTextsAreEscapedForTheToolkit) {
    struct Case {
        const char* name;
        const char* windows;
        const char* mac;
    } cases[] = {
        {"Salt & Pepper.monkey", "Salt && Pepper.monkey", "Salt & Pepper.monkey"},
        {"a&&b", "a&&&&b", "a&&b"},
        {"~backup~.txt", "~backup~.txt", "~backup~.txt"},
        {"plain", "plain", "plain"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EscapeMenuText(c.name, core::kWindowsRules), c.windows) << c.name;
        EXPECT_EQ(EscapeMenuText(c.name, core::kLinuxRules), c.windows) << c.name;
        EXPECT_EQ(EscapeMenuText(c.name, core::kMacRules), c.mac) << c.name;
    }
}

// Both ampersands of "&&" are literal in definition notation, so Windows shows four. The bool
// argument decides whether the mnemonic & is kept.
TEST(MenuTextTest, ItemTextCarriesTheCurrentShortcut) {
    MenuEntry entry;
    entry.displayText = "~Find && Replace...";
    EXPECT_EQ(FormatMenuItemText(entry, true, core::kWindowsRules), "&Find &&&& Replace...");
    // A shortcut is a modifier flag OR'd with a character code and is written after a tab. On
    // macOS the lowercase 'f' is shown as "Cmd+F".
    entry.shortcut = kShortcutCtrl | 'F';
    EXPECT_EQ(FormatMenuItemText(entry, true, core::kWindowsRules), "&Find &&&& Replace...\tCtrl+F");
    EXPECT_EQ(FormatMenuItemText(entry, false, core::kWindowsRules), "Find &&&& Replace...\tCtrl+F");
    entry.shortcut = kShortcutCommand | 'f';
    EXPECT_EQ(FormatMenuItemText(entry, true, core::kMacRules), "Find && Replace...\tCmd+F");
}

}  // namespace
