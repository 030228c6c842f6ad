// Shortcut codes: the key-name tables, reading and printing shortcut texts, and the
// rules that refuse a shortcut, under the Windows and the macOS rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "logic/menu_definition.h"
#include "logic/platform_rules.h"
#include "logic/shortcut_codes.h"
#include "logic/translations.h"

namespace {

using namespace mainwindow;

// Short aliases for the modifier flags. A shortcut code is a key code ORed with any of these, as
// in kCtrl | 'S'.
constexpr int kShift = kShortcutShift;
constexpr int kCtrl = kShortcutCtrl;
constexpr int kAlt = kShortcutAlt;
constexpr int kCmd = kShortcutCommand;

// Collects the table's names in their stored order so that a whole table can be compared in one
// EXPECT_EQ.
std::vector<std::string> NamesOf(const core::PlatformRules& rules) {
    std::vector<std::string> names;
    for (const KeyName& row : KeyNameTable(rules)) names.push_back(row.name);
    return names;
}

TEST(KeyNameTableTest, WindowsRowsInStoredOrder) {
    // Two spellings of one key are separate rows, such as Del and Delete, which both parse to 46.
    // The format test shows that the spelling stored first is the one printed: Del, Enter, Esc,
    // and / rather than Slash.
    const std::vector<std::string> expected = {
        "Enter", "Return",   "Esc",    "Escape", "Del",       "Delete", "Space", "Left", "Right", "Up",
        "Down",  "Tab",      "PageUp", "PgUp",   "PageDown",  "PgDn",   "Home",  "End",  "Ins",   "Insert",
        "Caps",  "CapsLock", "Plus",   "Minus",  "/",         ";",      "~",     "`",    "Slash", "[",
        "{",     "]",        "}",      "\\",     "Backslash", "'",      ".",     ","};
    EXPECT_EQ(NamesOf(core::kWindowsRules), expected);
    // 38 is the length of the Windows list above, made of rows of 10, 10, 10 and 8 names.
    EXPECT_EQ(KeyNameTable(core::kLinuxRules).size(), 38u);  // Linux keys like Windows
}

TEST(KeyNameTableTest, MacRowsDropCapsLockAndAddFunctionKeys) {
    const auto table = KeyNameTable(core::kMacRules);
    // 48 comes from the 38 Windows rows, less Caps and CapsLock, plus F1 to F12.
    ASSERT_EQ(table.size(), 48u);
    const std::vector<std::string> names = NamesOf(core::kMacRules);
    EXPECT_EQ(std::count(names.begin(), names.end(), "Caps"), 0);
    // The function keys take the place that Caps and CapsLock hold in the Windows order (index
    // 20). F1 to F12 therefore fill indexes 20 to 31, and Plus moves from 22 to 32.
    EXPECT_EQ(names[20], "F1");
    EXPECT_EQ(names[31], "F12");
    EXPECT_EQ(names[32], "Plus");
    EXPECT_EQ(names.back(), ",");
}

// One text and the code it must parse to; 0 means the text names no key.
struct ParseCase {
    const char* text;
    int code;
};

TEST(ParseShortcutTest, WindowsRules) {
    // Under the Windows rules, Cmd reads as Ctrl, names ignore case, and both + and - separate the
    // parts, with blanks around them ignored. The key after the last separator may itself be + or
    // -. Letters are stored in upper case ('k' gives 'K'), and the modifier symbols are read
    // without separators. A bare modifier, F13 or an unknown name gives 0.
    const ParseCase cases[] = {
        {"Cmd-+", kCtrl | 187},
        {"Cmd--", kCtrl | 189},
        {"Cmd-0", kCtrl | '0'},
        {"Shift-F3", kShift | 114},
        {"Cmd-PgDn", kCtrl | 34},
        {"Alt-Left", kAlt | 37},
        {"Cmd-/", kCtrl | 191},
        {"cmd-pgdn", kCtrl | 34},
        {"  Ctrl +  Shift + k ", kCtrl | kShift | 'K'},
        {"ctrl+alt+shift+a", kCtrl | kAlt | kShift | 'A'},
        {"Ctrl+Plus", kCtrl | 187},
        {"Ctrl++", kCtrl | 187},
        {"Ctrl+-", kCtrl | 189},
        {"Del", 46},
        {"delete", 46},
        {"F12", 123},
        {"F1", 112},
        {"Cmd-F4", kCtrl | 115},
        {"Ctrl-Tab", kCtrl | 9},
        {"Alt+\"", kAlt | 222},
        {"Cmd-`", kCtrl | 192},
        {"Ctrl+~", kCtrl | 192},
        {"Cmd-Shift-9", kCtrl | kShift | '9'},
        {"\xE2\x8C\x98S", kCtrl | 'S'},                                          // ⌘S
        {"\xE2\x8C\x83\xE2\x8C\xA5\xE2\x87\xA7K", kCtrl | kAlt | kShift | 'K'},  // ⌃⌥⇧K
        // Texts that name no key.
        {"", 0},
        {"Ctrl+", 0},
        {"Ctrl+F13", 0},
        {"Ctrl+Banana", 0},
        {"Banana", 0},
        {"Shift", 0},
        {"+", 0},
    };
    // The text is streamed into the failure message so the failing case is named.
    for (const ParseCase& c : cases) EXPECT_EQ(ParseShortcut(c.text, core::kWindowsRules), c.code) << c.text;
}

TEST(ParseShortcutTest, MacRulesTakeCommandAndTheirOwnKeyCodes) {
    // Under the macOS rules Cmd keeps its own flag, Ctrl stays Ctrl, and letters stay lower case.
    // Several keys take codes that differ from the Windows ones: Del is 127 rather than 46, Plus
    // is 61 rather than 187, and F5 is 352. Caps is not in the macOS table, so it gives 0.
    const ParseCase cases[] = {
        {"Cmd-S", kCmd | 's'},
        {"Ctrl-Tab", kCtrl | 9},
        {"Ctrl-Cmd-F", kCtrl | kCmd | 'f'},
        {"Alt-Up", kAlt | 30},
        {"F5", 352},
        {"Shift-F12", kShift | 367},
        {"Cmd-+", kCmd | 61},
        {"Cmd--", kCmd | 45},
        {"Del", 127},
        {"Cmd-,", kCmd | 44},
        {"Cmd-\"", kCmd | 39},
        {"\xE2\x8C\x98Q", kCmd | 'q'},
        {"Caps", 0},
    };
    for (const ParseCase& c : cases) EXPECT_EQ(ParseShortcut(c.text, core::kMacRules), c.code) << c.text;
}

// A code, a style number and the text it must print; the style selects the separator and spacing.
struct FormatCase {
    int code;
    int style;
    const char* text;
};

TEST(FormatShortcutTest, WindowsRules) {
    // Three modifiers at once show the printing order under the Windows rules: Ctrl, Shift, Alt.
    // Styles 0 and -1 give the same text. Style 1 puts spaces around the plus, 2 uses a hyphen, 3
    // a spaced hyphen, and 4 prints symbols without separators in the order Ctrl, Alt, Shift.
    const int all = kCtrl | kShift | kAlt | 'A';
    const FormatCase cases[] = {
        {46, 0, "Del"},
        {13, 0, "Enter"},
        {191, 0, "/"},
        {27, 0, "Esc"},
        {kShift | 114, 0, "Shift+F3"},
        {kCtrl | 187, 0, "Ctrl+Plus"},
        {kCtrl | '0', 0, "Ctrl+0"},
        {all, 0, "Ctrl+Shift+Alt+A"},
        {all, -1, "Ctrl+Shift+Alt+A"},
        {all, 1, "Ctrl + Shift + Alt + A"},
        {all, 2, "Ctrl-Shift-Alt-A"},
        {all, 3, "Ctrl - Shift - Alt - A"},
        {all, 4,
         "\xE2\x8C\x83\xE2\x8C\xA5\xE2\x87\xA7"
         "A"},
        {kCtrl | 255, 0, ""},  // a key without a name: nothing, not even the modifiers
        {0, 0, ""},
    };
    for (const FormatCase& c : cases)
        EXPECT_EQ(FormatShortcut(c.code, c.style, core::kWindowsRules), c.text)
            << c.code << " style " << c.style;
    // For this code and style, DescribeShortcut gives the same text as FormatShortcut.
    EXPECT_EQ(DescribeShortcut(kCtrl | 'S', 0, core::kWindowsRules), "Ctrl+S");
}

TEST(FormatShortcutTest, MacRulesShowCapitalsAndCommandLast) {
    // Under the macOS rules modifiers print as Ctrl, Alt, Shift and then Cmd, and lower-case
    // letter codes print as capitals.
    const FormatCase cases[] = {
        {kCmd | 's', 0, "Cmd+S"},
        {kCtrl | kAlt | kShift | kCmd | 'k', 0, "Ctrl+Alt+Shift+Cmd+K"},
        {kCtrl | kAlt | kShift | kCmd | 'k', 4, "\xE2\x8C\x83\xE2\x8C\xA5\xE2\x87\xA7\xE2\x8C\x98K"},
        {352, 0, "F5"},
        {127, 0, "Del"},
        {kCmd | 61, 2, "Cmd-Plus"},
    };
    for (const FormatCase& c : cases)
        EXPECT_EQ(FormatShortcut(c.code, c.style, core::kMacRules), c.text) << c.code << " style " << c.style;
}

// A round trip over both tables: each name's code, alone or with two sets of modifiers, is printed
// in styles 0 and 3 and must parse back unchanged. Only the printed spelling of a shared code is
// parsed here, so second spellings are covered by the parse tests instead.
TEST(FormatShortcutTest, EveryNamedCodeReadsBackAsItself) {
    for (const core::PlatformRules* rules : {&core::kWindowsRules, &core::kMacRules}) {
        for (const KeyName& row : KeyNameTable(*rules)) {
            for (int mods : {0, kCtrl | kShift, kAlt}) {
                const int code = row.code | mods;
                EXPECT_EQ(ParseShortcut(FormatShortcut(code, 0, *rules), *rules), code) << row.name;
                EXPECT_EQ(ParseShortcut(FormatShortcut(code, 3, *rules), *rules), code) << row.name;
            }
        }
    }
}

// The fixture installs an English language document holding the four Shortcuts messages and builds
// one menu definition for each set of rules, with Edit.Undo locked. Translations and the shortcut
// check's stored message are reset in both SetUp and TearDown, so no test sees another test's
// message.
class ValidateShortcutTest : public ::testing::Test {
  protected:
    void SetUp() override {
        core::ResetTranslations();
        ResetShortcutCheck();
        auto english = core::NewIniDocument();
        // The '|' in the Reserved text comes out as a line break, and {NAME} is replaced by the
        // shortcut, as the message test shows.
        core::ParseLanguageText(
            "[Shortcuts]\nReserved = This shortcut is reserved:|{NAME}\n"
            "ReservedOS = Reserved by the system: {NAME}\nNoModifier = Needs Ctrl or Alt: {NAME}\n"
            "NotRecognized = Not recognized.\n",
            *english);
        core::SetEnglishLanguageDocument(std::move(english));
        // Under the Windows rules the definition's Cmd-Z becomes Ctrl+Z, the code that the
        // Reserved cases refuse.
        windows = ParseMenuDefinition(
            R"({"items":[{"mmid":"Edit.Undo","value":"66","winShortcut":"Cmd-Z","macShortcut":"Cmd-Z","locked":"1"},
                         {"mmid":"Edit.Find","value":"77","winShortcut":"Cmd-F","macShortcut":"Cmd-F"}]})",
            core::kWindowsRules);
        mac = ParseMenuDefinition(
            R"({"items":[{"mmid":"Edit.Undo","value":"66","macShortcut":"Cmd-Z","locked":"1"}]})",
            core::kMacRules);
        // A fatal failure in SetUp skips the test body, so no test runs with a null definition.
        ASSERT_TRUE(windows && mac);
    }
    void TearDown() override {
        core::ResetTranslations();
        ResetShortcutCheck();
    }
    MenuDefinitionPtr windows;
    MenuDefinitionPtr mac;
};

struct ValidateCase {
    int code;
    // A null key means the code must be allowed.
    const char* messageKey;  // nullptr: allowed
};

TEST_F(ValidateShortcutTest, WindowsRules) {
    // Four verdicts appear. Reserved covers a locked command's default and also Esc alone,
    // Ctrl+Enter and Shift+Enter. ReservedOS covers combinations the system keeps, such as Alt+F4
    // and those built on Esc or Tab. NoModifier covers a letter or Del that has no Ctrl or Alt.
    // NotRecognized covers modifiers without a key. F5, Home and codes 33 and 45 pass on their
    // own.
    const ValidateCase cases[] = {
        {kCtrl | 'Z', "Shortcuts.Reserved"},   // the locked Edit.Undo's default
        {kAlt | 115, "Shortcuts.ReservedOS"},  // Alt+F4
        {kShift | 27, "Shortcuts.ReservedOS"},
        {kCtrl | 27, "Shortcuts.ReservedOS"},
        {kCtrl | kShift | 27, "Shortcuts.ReservedOS"},
        {kAlt | 9, "Shortcuts.ReservedOS"},
        {kAlt | kShift | 9, "Shortcuts.ReservedOS"},
        {kAlt | 13, "Shortcuts.ReservedOS"},
        {kAlt | 27, "Shortcuts.ReservedOS"},
        {kAlt | 32, "Shortcuts.ReservedOS"},
        {kCtrl | kAlt | 46, "Shortcuts.ReservedOS"},
        {20, "Shortcuts.ReservedOS"},
        {kCtrl | kShift | 20, "Shortcuts.ReservedOS"},
        {kCtrl | 13, "Shortcuts.Reserved"},
        {kShift | 13, "Shortcuts.Reserved"},
        {27, "Shortcuts.Reserved"},
        {'K', "Shortcuts.NoModifier"},
        {kShift | 'K', "Shortcuts.NoModifier"},
        {46, "Shortcuts.NoModifier"},
        {kCtrl, "Shortcuts.NotRecognized"},  // modifiers without a key
        {kCtrl | 'F', nullptr},              // not locked, so free to take
        {116, nullptr},                      // F5
        {36, nullptr},                       // Home
        {33, nullptr},
        {45, nullptr},
        {kShift | 123, nullptr},
        {kAlt | 'K', nullptr},
        {kCtrl | kShift | 'Z', nullptr},
    };
    for (const ValidateCase& c : cases) {
        // Clearing before each case removes the previous message, so an allowed case can check
        // that the message is empty.
        ResetShortcutCheck();
        // out starts at -1 so that a refused case can show it was left untouched.
        int out = -1;
        const bool allowed = ValidateShortcut(c.code, &out, windows.get(), core::kWindowsRules);
        EXPECT_EQ(allowed, c.messageKey == nullptr) << std::hex << c.code;
        if (allowed) {
            EXPECT_EQ(out, c.code);
            EXPECT_TRUE(ShortcutMessage().empty());
        } else {
            EXPECT_EQ(ShortcutMessageKey(), c.messageKey) << std::hex << c.code;
            EXPECT_EQ(out, -1);
        }
    }
}

TEST_F(ValidateShortcutTest, KeypadDigitIsStoredAsTheDigitKey) {
    int out = 0;
    // Under the Windows rules, keypad 5 with Ctrl is accepted and stored as Ctrl with the plain
    // digit '5'.
    EXPECT_TRUE(ValidateShortcut(kCtrl | 101, &out, windows.get(), core::kWindowsRules));  // Ctrl+keypad 5
    EXPECT_EQ(out, kCtrl | '5');
    // A null out pointer is accepted; only the verdict is returned.
    EXPECT_TRUE(ValidateShortcut(kCtrl | 96, nullptr, windows.get(), core::kWindowsRules));
}

TEST_F(ValidateShortcutTest, MessageNamesTheShortcut) {
    // The message fills {NAME} with the shortcut in the default style, giving Ctrl+Z and Alt+F4.
    EXPECT_FALSE(ValidateShortcut(kCtrl | 'Z', nullptr, windows.get(), core::kWindowsRules));
    EXPECT_EQ(ShortcutMessage(), "This shortcut is reserved:\nCtrl+Z");
    EXPECT_FALSE(ValidateShortcut(kAlt | 115, nullptr, windows.get(), core::kWindowsRules));
    EXPECT_EQ(ShortcutMessage(), "Reserved by the system: Alt+F4");
}

TEST_F(ValidateShortcutTest, WithoutADefinitionOnlyTheFixedRulesApply) {
    // Without a definition there are no locked commands, so Ctrl+Z, refused above, passes the
    // fixed rules.
    EXPECT_TRUE(ValidateShortcut(kCtrl | 'Z', nullptr, nullptr, core::kWindowsRules));
}

TEST_F(ValidateShortcutTest, MacRules) {
    // Under the macOS rules the system keeps Cmd alone, Cmd+q, and Cmd with codes 44 and 32, and
    // the locked Undo's Cmd+z is Reserved. Ctrl, Alt or Cmd each counts as a modifier for a
    // letter, while Shift alone does not.
    const ValidateCase cases[] = {
        {kCmd | 'z', "Shortcuts.Reserved"},
        {kCmd, "Shortcuts.ReservedOS"},
        {kCmd | 'q', "Shortcuts.ReservedOS"},
        {kCmd | 44, "Shortcuts.ReservedOS"},
        {kCmd | 32, "Shortcuts.ReservedOS"},
        {kCmd | 13, "Shortcuts.Reserved"},
        {27, "Shortcuts.Reserved"},
        {'k', "Shortcuts.NoModifier"},
        {kShift | 'k', "Shortcuts.NoModifier"},
        {kCtrl | 'k', nullptr},
        {kAlt | 'k', nullptr},
        {kCmd | 'k', nullptr},
        {352, nullptr},         // F5
        {1, nullptr},           // Home
        {11, nullptr},          // PageUp
        {kAlt | 115, nullptr},  // Alt+F4 is nothing special on a Mac (115 is 's' there)
    };
    for (const ValidateCase& c : cases) {
        ResetShortcutCheck();
        const bool allowed = ValidateShortcut(c.code, nullptr, mac.get(), core::kMacRules);
        EXPECT_EQ(allowed, c.messageKey == nullptr) << std::hex << c.code;
        if (!allowed) {
            EXPECT_EQ(ShortcutMessageKey(), c.messageKey) << std::hex << c.code;
        }
    }
    int out = 0;
    EXPECT_TRUE(ValidateShortcut(kCmd | 101, &out, mac.get(), core::kMacRules));
    EXPECT_EQ(out, kCmd | 101);  // no keypad folding under the macOS rules
}

TEST_F(ValidateShortcutTest, OverridesFromTheSettingsMoveShortcuts) {
    // Each override line names a command with '_' in place of '.', followed by a TAB and a
    // shortcut text. The lines apply in order. A shortcut that is already taken moves to the new
    // command, and lines with unknown commands, unreadable keys or a locked command's key change
    // nothing.
    auto d = ParseMenuDefinition(R"({"items":[
        {"mmid":"Edit.Undo","value":"66","winShortcut":"Cmd-Z","locked":"1"},
        {"mmid":"Edit.GoToLine","value":"80","winShortcut":"Cmd-G"},
        {"mmid":"Edit.FindReplace","value":"77","winShortcut":"Cmd-F"},
        {"mmid":"Editor.Comment","value":"84","winShortcut":"Cmd-K"},
        {"mmid":"Compiler.Build","value":"93","winShortcut":"F5"}
    ]})",
                                 core::kWindowsRules);
    ASSERT_TRUE(d);
    ApplyShortcutOverrides(*d, {
                                   "Edit_FindReplace\tCtrl+G",      // taken from Edit.GoToLine
                                   "Editor_Comment\t",              // removed
                                   "Compiler_Build\tCtrl+Z",        // the locked Undo's key: refused
                                   "Edit_Undo\tCtrl+Banana",        // unreadable: ignored
                                   "No_Such_Command\tCtrl+J",       // unknown: ignored
                                   "Compiler_Build\tCtrl+Numpad9",  // unreadable
                                   "Compiler.Build",                // no TAB: an empty shortcut
                               });
    EXPECT_EQ(FindMenuEntry(d.get(), "Edit.FindReplace")->shortcut, kCtrl | 'G');
    // Edit.GoToLine lost Ctrl+G to Edit.FindReplace, so no two commands share it.
    EXPECT_EQ(FindMenuEntry(d.get(), "Edit.GoToLine")->shortcut, 0);
    EXPECT_EQ(FindMenuEntry(d.get(), "Editor.Comment")->shortcut, 0);
    EXPECT_EQ(FindMenuEntry(d.get(), "Edit.Undo")->shortcut, kCtrl | 'Z');
    // It ends empty because of the final line without a TAB. The refused Ctrl+Z and the unreadable
    // Ctrl+Numpad9 before it left F5 in place.
    EXPECT_EQ(FindMenuEntry(d.get(), "Compiler.Build")->shortcut, 0);
    // Defaults stay as they were: the settings file writes only the differences.
    EXPECT_EQ(FindMenuEntry(d.get(), "Edit.GoToLine")->defaultShortcut, kCtrl | 'G');
}

}  // namespace
