// The menu definition: reading the JSON items (names, numbers, shortcuts, images,
// flags, unlisted runs, numbered families) and the layouts built from it.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "logic/command_ranges.h"
#include "logic/ids.h"
#include "logic/menu_definition.h"
#include "logic/menu_layout.h"
#include "logic/runtime_names.h"
#include "logic/shortcut_codes.h"
#include "logic/translations.h"

namespace {

using namespace mainwindow;

// The number the first item without a value is expected to get, since every test starts with the
// process-wide counter reset; later free numbers are checked as offsets from it.
constexpr int kFirstFree = core::kFirstNumberedMenuItem;

// Each test starts from the same state: only the fixed runtime names are registered and the
// generated number counter is back at its start. TearDown resets the counter again so no later
// test sees the numbers this one used.
class MenuDefinitionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Clearing before registering drops names an earlier test may have added, so names such as
        // "SWM_Save" resolve to their fixed numbers and nothing else.
        core::ClearRuntimeNames();
        core::RegisterFixedRuntimeNames();
        ResetGeneratedMenuNumbers();
    }
    void TearDown() override { ResetGeneratedMenuNumbers(); }

    // Windows rules are the default; tests of platform members (winShortcut, macShortcut,
    // "win"/"mac" flag words) pass other rules explicitly.
    static MenuDefinitionPtr Parse(const std::string& json,
                                   const core::PlatformRules& rules = core::kWindowsRules) {
        return ParseMenuDefinition(json, rules);
    }
    // The one entry of a definition holding just this item.
    static MenuEntry OneEntry(const std::string& item,
                              const core::PlatformRules& rules = core::kWindowsRules) {
        // Wraps the item in a definition's "items" array, so each case is written as a single JSON
        // object.
        auto definition = Parse(R"({"items":[)" + item + "]}", rules);
        EXPECT_TRUE(definition);
        // An item that expands to several entries (a family) or to none fails here too; the empty
        // MenuEntry keeps the calling test running after the failure is recorded with the item
        // text.
        if (!definition || definition->entries.size() != 1) {
            ADD_FAILURE() << item;
            return {};
        }
        return definition->entries[0];
    }
};

// With only an mmid, text and displayText both fall back to the mmid, the command is the first
// free number, and there is no shortcut, image or flag.
TEST_F(MenuDefinitionTest, ItemWithOnlyAnMmidGetsDefaults) {
    const MenuEntry e = OneEntry(R"({"mmid":"File.Thing"})");
    EXPECT_EQ(e.mmid, "File.Thing");
    EXPECT_EQ(e.text, "File.Thing");
    EXPECT_EQ(e.displayText, "File.Thing");
    EXPECT_EQ(e.command, kFirstFree);
    EXPECT_EQ(e.defaultShortcut, 0);
    EXPECT_EQ(e.shortcut, 0);
    EXPECT_EQ(e.image, kNoImage);
    EXPECT_EQ(e.flags, 0);
}

// A value resolves by name (with or without '#', letter case ignored) or by leading digits
// ("12abc" gives 12). A minus sign, a leading blank, an '@', an unknown name or an empty string
// are all expected to fall back to the next free number.
TEST_F(MenuDefinitionTest, ValuesResolveByNameOrNumber) {
    struct Case {
        const char* value;
        int command;
    } cases[] = {
        {"SWM_Save", core::SWM_Save},
        {"#SWM_Save", core::SWM_Save},
        {"swm_save", core::SWM_Save},
        {"#SW_UseAddons", 1},
        {"12", 12},
        {"0", 0},
        {"12abc", 12},
        {"-5", kFirstFree},
        {"@SWM_Save", kFirstFree},
        {" 12", kFirstFree},
        {"NoSuchName", kFirstFree},
        {"", kFirstFree},
    };
    // Each case becomes an item whose "value" member is the case's text.
    for (const Case& c : cases)
        EXPECT_EQ(OneEntry(std::string(R"({"mmid":"A.B","value":")") + c.value + "\"}").command, c.command)
            << c.value;
    // A JSON number is read like its text.
    EXPECT_EQ(OneEntry(R"({"mmid":"A.B","value":42})").command, 42);
}

// Member names match in any letter case, while the member values keep theirs. "Cmd-O" under
// Windows rules is expected to give kShortcutCtrl with 'O', and the '~' in the text is stored
// unchanged in both text fields.
TEST_F(MenuDefinitionTest, MemberNamesIgnoreLetterCase) {
    const MenuEntry e = OneEntry(
        R"({"MMID":"A.B","Value":"SWM_Open","WINSHORTCUT":"Cmd-O","Image":"SWI_Open","TEXT":"~Open"})");
    EXPECT_EQ(e.command, core::SWM_Open);
    EXPECT_EQ(e.defaultShortcut, kShortcutCtrl | 'O');
    EXPECT_EQ(e.image, core::SWI_Open);
    EXPECT_EQ(e.text, "~Open");
    EXPECT_EQ(e.displayText, "~Open");
}

// Linux rules read winShortcut just as Windows rules do, and Mac rules read macShortcut. The
// expected Mac code carries a lowercase 'f' with the Command and Alt bits, while the Windows code
// uses uppercase 'H'.
TEST_F(MenuDefinitionTest, ShortcutMemberFollowsThePlatform) {
    const std::string item =
        R"({"mmid":"A.B","winShortcut":"Cmd-H","macShortcut":"Cmd-Alt-F","shortcut":"F9"})";
    EXPECT_EQ(OneEntry(item, core::kWindowsRules).defaultShortcut, kShortcutCtrl | 'H');
    EXPECT_EQ(OneEntry(item, core::kLinuxRules).defaultShortcut, kShortcutCtrl | 'H');
    EXPECT_EQ(OneEntry(item, core::kMacRules).defaultShortcut, kShortcutCommand | kShortcutAlt | 'f');
    // Absent or empty platform member: "shortcut".
    EXPECT_EQ(OneEntry(R"({"mmid":"A.B","winShortcut":"","shortcut":"F9"})").defaultShortcut, 120);
    // Mac rules with only winShortcut present get no shortcut; nothing is borrowed from another
    // platform's member.
    EXPECT_EQ(OneEntry(R"({"mmid":"A.B","winShortcut":"Cmd-H"})", core::kMacRules).defaultShortcut, 0);
    // Shortcut text that does not parse gives 0 instead of a partial code.
    EXPECT_EQ(OneEntry(R"({"mmid":"A.B","winShortcut":"Ctrl+Nothing"})").defaultShortcut, 0);
    // The current shortcut starts as a copy of the default one.
    const MenuEntry e = OneEntry(R"({"mmid":"A.B","winShortcut":"F5"})");
    EXPECT_EQ(e.shortcut, e.defaultShortcut);
}

// An image resolves like a value, by name, '#name' or digits. An unknown name, an empty string or
// a "file:" path that cannot be loaded all give kNoImage.
TEST_F(MenuDefinitionTest, ImagesResolveByNameNumberOrFile) {
    struct Case {
        const char* image;
        int expected;
    } cases[] = {
        {"SWI_Save", core::SWI_Save},
        {"#SWI_Save", core::SWI_Save},
        {"5", 5},
        {"NoSuchImage", kNoImage},
        {"file:/no/such/folder/image.png", kNoImage},
        {"", kNoImage},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OneEntry(std::string(R"({"mmid":"A.B","image":")") + c.image + "\"}").image, c.expected)
            << c.image;
}

// With no definition, names still resolve through the runtime names and an empty text gives the
// caller's default (-7 here).
TEST_F(MenuDefinitionTest, ResolveMenuValueOutsideADefinition) {
    EXPECT_EQ(ResolveMenuValue(nullptr, "SWM_Quit", -7, false), core::SWM_Quit);
    EXPECT_EQ(ResolveMenuValue(nullptr, "", -7, false), -7);
    // "file:" loads only for a definition in image mode.
    EXPECT_EQ(ResolveMenuValue(nullptr, "file:/no/such.png", -7, true), -7);
}

// The windows column also holds for Linux rules (checked below); "win" and "mac" are true only
// under their own platform's rules. Unknown and empty words read as not locked, because the entry
// reader's default for "locked" is false.
TEST_F(MenuDefinitionTest, FlagWordsPerPlatform) {
    struct Case {
        const char* word;
        bool windows;
        bool mac;
    } cases[] = {
        {"1", true, true},         {"true", true, true},       {"YES", true, true},
        {"On", true, true},        {"enabled", true, true},    {"enable", true, true},
        {"0", false, false},       {"false", false, false},    {"no", false, false},
        {"OFF", false, false},     {"disabled", false, false}, {"disable", false, false},
        {"win", true, false},      {"mac", false, true},       {"Mac", false, true},
        {"perhaps", false, false}, {"", false, false},
    };
    for (const Case& c : cases) {
        const std::string item = std::string(R"({"mmid":"A.B","locked":")") + c.word + "\"}";
        EXPECT_EQ((OneEntry(item, core::kWindowsRules).flags & MenuEntryLocked) != 0, c.windows) << c.word;
        EXPECT_EQ((OneEntry(item, core::kLinuxRules).flags & MenuEntryLocked) != 0, c.windows) << c.word;
        EXPECT_EQ((OneEntry(item, core::kMacRules).flags & MenuEntryLocked) != 0, c.mac) << c.word;
    }
    // An unknown word and a missing member give the caller's default.
    core::JsonDocument doc;
    ASSERT_TRUE(core::ParseJsonDocument(doc, R"({"a":"perhaps","b":"no"})", core::kJsonIgnoreMemberCase));
    const core::JsonValue root = core::GetJsonRootObject(&doc);
    // "perhaps" is no known word, so the caller's true comes back, the same as for a missing
    // member; only a known word such as "no" overrides the default.
    EXPECT_TRUE(ReadMenuFlag(root, "a", true, core::kWindowsRules));
    EXPECT_TRUE(ReadMenuFlag(root, "missing", true, core::kWindowsRules));
    EXPECT_FALSE(ReadMenuFlag(root, "B", true, core::kWindowsRules));
}

// Both flags set by truthy words. With "mac" as the value, Windows rules leave the flags at 0 and
// Mac rules set both.
TEST_F(MenuDefinitionTest, LockedAndNoAddFlags) {
    const MenuEntry e = OneEntry(R"({"mmid":"Edit.Undo","winShortcut":"Cmd-Z","locked":"1","noadd":"yes"})");
    EXPECT_EQ(e.flags, MenuEntryLocked | MenuEntryNoAdd);
    const MenuEntry quitWin =
        OneEntry(R"({"mmid":"File.Quit","locked":"mac","noadd":"mac"})", core::kWindowsRules);
    const MenuEntry quitMac =
        OneEntry(R"({"mmid":"File.Quit","locked":"mac","noadd":"mac"})", core::kMacRules);
    EXPECT_EQ(quitWin.flags, 0);
    EXPECT_EQ(quitMac.flags, MenuEntryLocked | MenuEntryNoAdd);
}

// An item without an mmid carries only run markers: {"unlisted":"1"} makes the following entries
// unlisted until {"listed":"1"}. Inside a run, an item's own "listed":"true" exempts it but
// "maybe" does not. Arrays and marker items add no entries, so ten array elements give seven
// entries.
TEST_F(MenuDefinitionTest, UnlistedRuns) {
    auto d = Parse(R"({"items":[
        {"mmid":"A.Before"},
        {"mmid":"A.Own","unlisted":"1"},
        {"unlisted":"1"},
        {"mmid":"B.InRun"},
        {"mmid":"B.ListedInRun","listed":"true"},
        {"mmid":"B.NotListed","listed":"maybe"},
        ["arrays", "are", "skipped"],
        {"listed":"1"},
        {"mmid":"C.After"},
        {"mmid":"C.ListedFalse","unlisted":"0"}
    ]})");
    ASSERT_TRUE(d);
    // Pairs each entry's mmid with whether its Unlisted bit is set, so the whole run pattern is
    // compared at once.
    std::vector<std::pair<std::string, bool>> got;
    for (const MenuEntry& e : d->entries) got.emplace_back(e.mmid, (e.flags & MenuEntryUnlisted) != 0);
    const std::vector<std::pair<std::string, bool>> expected = {
        {"A.Before", false},   {"A.Own", true},    {"B.InRun", true},        {"B.ListedInRun", false},
        {"B.NotListed", true}, {"C.After", false}, {"C.ListedFalse", false},
    };
    EXPECT_EQ(got, expected);
}

// The count name is expected to yield ten members, so with the following item there are twelve
// entries. The head keeps the value's command and is flagged unlisted. Members are named mmid[i],
// take consecutive commands from 18, and inherit no text, shortcut or image, only the Unlisted
// flag.
TEST_F(MenuDefinitionTest, NumberedFamilyWithValue) {
    auto d = Parse(R"({"items":[
        {"mmid":"File.RecentFile","value":"SWM_RecentFirst","count":"SWM_RecentCountFG","winShortcut":"F9","image":"SWI_Open"},
        {"mmid":"File.ClearFiles"}
    ]})");
    ASSERT_TRUE(d);
    ASSERT_EQ(d->entries.size(), 12u);
    const MenuEntry& head = d->entries[0];
    EXPECT_EQ(head.command, core::SWM_RecentFirst);
    EXPECT_TRUE(head.flags & MenuEntryUnlisted);
    for (int i = 0; i < 10; ++i) {
        const MenuEntry& e = d->entries[1 + i];
        EXPECT_EQ(e.mmid, "File.RecentFile[" + std::to_string(i) + "]");
        EXPECT_EQ(e.command, 18 + i);
        EXPECT_EQ(e.text, "");
        EXPECT_EQ(e.displayText, "");
        EXPECT_EQ(e.defaultShortcut, 0);
        EXPECT_EQ(e.shortcut, 0);
        EXPECT_EQ(e.image, kNoImage);
        EXPECT_EQ(e.flags, MenuEntryUnlisted);
    }
    // A family with a fixed value does not use the generated counter, so the next valueless item
    // still gets kFirstFree.
    EXPECT_EQ(d->entries[11].mmid, "File.ClearFiles");
    EXPECT_EQ(d->entries[11].command, kFirstFree);
}

// A family without a value takes generated numbers: head kFirstFree, members kFirstFree+1 to +3,
// and the next item kFirstFree+4.
TEST_F(MenuDefinitionTest, NumberedFamilyWithoutValueGetsGeneratedNumbers) {
    auto d = Parse(R"({"items":[{"mmid":"X.Family","count":"3"},{"mmid":"X.Next"}]})");
    ASSERT_TRUE(d);
    ASSERT_EQ(d->entries.size(), 5u);
    const int head = d->entries[0].command;
    std::vector<int> numbers;
    for (int i = 1; i <= 3; ++i) numbers.push_back(d->entries[i].command);
    EXPECT_EQ(head, kFirstFree);
    EXPECT_EQ(numbers, (std::vector<int>{kFirstFree + 1, kFirstFree + 2, kFirstFree + 3}));
    // The next command without a value gets none of the family's numbers.
    EXPECT_EQ(d->entries[4].command, kFirstFree + 4);
    // Asking again gives the recorded number; nothing recorded and no create gives -1.
    EXPECT_EQ(GetNumberedItemId(d.get(), head, 1, true), kFirstFree + 2);
    EXPECT_EQ(GetNumberedItemId(d.get(), head, 1, false), kFirstFree + 2);
    EXPECT_EQ(GetNumberedItemId(d.get(), head, 7, false), -1);
    EXPECT_EQ(GetNumberedItemId(nullptr, head, 1, true), -1);
    // 999 is no head in this definition; with create it gets a new number above every one handed
    // out, and asking again returns the same recorded number.
    const int fresh = GetNumberedItemId(d.get(), 999, 0, true);
    EXPECT_GT(fresh, kFirstFree + 4);
    EXPECT_EQ(GetNumberedItemId(d.get(), 999, 0, true), fresh);
}

// Numbers end at the largest int: a command or family member that would need a number
// past it gets none (-1), never one another command has nor one wrapped to a negative.
TEST_F(MenuDefinitionTest, NoNumberIsHandedOutPastTheLargestInt) {
    // Builds one item's JSON text; a negative value leaves out "value" so the item takes a
    // generated number, and a count of 0 leaves out "count".
    auto item = [](const std::string& mmid, long long value, int count = 0) {
        std::string text = R"({"mmid":")" + mmid + '"';
        if (value >= 0) text += R"(,"value":")" + std::to_string(value) + '"';
        if (count > 0) text += R"(,"count":")" + std::to_string(count) + '"';
        return text + "}";
    };
    constexpr long long kNone = -1;
    // The third case traces as follows. The head and member [0] both take INT_MAX-1, member [1]
    // takes INT_MAX, member [2] would need INT_MAX+1 and gets -1, and so does the next item. In
    // the last case the counter continues from INT_MAX-3, so A.Next gets INT_MAX-2 and the later
    // request gets INT_MAX-1.
    const struct {
        const char* what;
        std::string items;
        std::vector<int> commands;  // of the entries in order
        int generated;              // a number asked for afterwards
    } cases[] = {
        {"a command after the largest",
         item("A.Top", INT_MAX) + "," + item("A.Next", kNone),
         {INT_MAX, -1},
         -1},
        {"a family after the largest",
         item("A.Top", INT_MAX) + "," + item("A.Family", kNone, 2),
         {INT_MAX, -1, -1, -1},
         -1},
        {"a family that reaches past the largest",
         item("A.Family", INT_MAX - 1, 3) + "," + item("A.Next", kNone),
         {INT_MAX - 1, INT_MAX - 1, INT_MAX, -1, -1},
         -1},
        {"the numbers below the largest",
         item("A.High", INT_MAX - 3) + "," + item("A.Next", kNone),
         {INT_MAX - 3, INT_MAX - 2},
         INT_MAX - 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The counter is process-wide, so without a reset each case would start where the previous
        // one pushed it, at or past the largest int.
        ResetGeneratedMenuNumbers();
        auto d = Parse(R"({"items":[)" + c.items + "]}");
        ASSERT_TRUE(d);
        std::vector<int> commands;
        for (const MenuEntry& e : d->entries) commands.push_back(e.command);
        EXPECT_EQ(commands, c.commands);
        EXPECT_EQ(GetNumberedItemId(d.get(), 999, 0, true), c.generated);
    }
}

// The counter is not reset between parses: the second definition's free item is numbered above the
// first definition's last generated number.
TEST_F(MenuDefinitionTest, GeneratedNumbersCountOnAcrossDefinitions) {
    auto first = Parse(R"({"items":[{"mmid":"X.Family","count":"2"}]})");
    auto second = Parse(R"({"items":[{"mmid":"Y.Family","value":"SWM_New","count":"2"},{"mmid":"Y.Free"}]})");
    ASSERT_TRUE(first && second);
    const int lastOfFirst = first->entries[2].command;
    EXPECT_GT(second->entries[3].command, lastOfFirst);  // the process-wide counter only grows
}

// An explicit value moves the counter past itself. The family at 30000 takes 30000 to 30002, the
// next free item gets 30003, and after the explicit 30010 the next free item gets 30011.
TEST_F(MenuDefinitionTest, FreeNumbersSkipFamiliesAndFixedNumbers) {
    // Free numbers start above every fixed command number and the ranges that grow
    // from them.
    auto d = Parse(R"({"items":[
        {"mmid":"A.Free"},
        {"mmid":"A.Fixed","value":"SWM_ExampleFirst"},
        {"mmid":"A.High","value":"30000","count":"3"},
        {"mmid":"A.AfterFamily"},
        {"mmid":"A.Explicit","value":"30010"},
        {"mmid":"A.AfterExplicit"}
    ]})");
    ASSERT_TRUE(d);
    EXPECT_GT(FindMenuEntry(d.get(), "A.Free")->command, core::kExampleMenuLast);
    EXPECT_EQ(FindMenuEntry(d.get(), "A.High[2]")->command, 30002);
    EXPECT_EQ(FindMenuEntry(d.get(), "A.AfterFamily")->command, 30003);
    EXPECT_EQ(FindMenuEntry(d.get(), "A.AfterExplicit")->command, 30011);
}

// A count that names nothing, zero or a negative count creates no family: exactly three plain
// entries, none of them unlisted.
TEST_F(MenuDefinitionTest, CountsThatNameNothingMakeNoFamily) {
    auto d = Parse(
        R"({"items":[{"mmid":"A.B","count":"NoSuchCount"},{"mmid":"A.C","count":"0"},{"mmid":"A.D","count":"-3"}]})");
    ASSERT_TRUE(d);
    ASSERT_EQ(d->entries.size(), 3u);
    for (const MenuEntry& e : d->entries) EXPECT_EQ(e.flags & MenuEntryUnlisted, 0) << e.mmid;
}

// A count of two billion must not create two billion entries; the test only bounds the result at
// 5000.
TEST_F(MenuDefinitionTest, AHugeCountIsCapped) {
    auto d = Parse(R"({"items":[{"mmid":"A.B","value":"100","count":"2000000000"}]})");
    ASSERT_TRUE(d);
    EXPECT_LE(d->entries.size(), 5000u);
}

// Empty or truncated text, text that is not JSON, and a root that is an array or a string give no
// definition. An object root is enough: "{}" and an "items" that is not an array give an empty
// definition.
TEST_F(MenuDefinitionTest, DocumentsThatAreNotDefinitions) {
    EXPECT_FALSE(Parse(""));
    EXPECT_FALSE(Parse("{\"items\": ["));
    EXPECT_FALSE(Parse("not json"));
    EXPECT_FALSE(Parse("[1, 2]"));
    EXPECT_FALSE(Parse("\"text\""));
    auto empty = Parse("{}");
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->entries.empty());
    auto notAnArray = Parse(R"({"items":{"mmid":"A.B"}})");
    ASSERT_TRUE(notAnArray);
    EXPECT_TRUE(notAnArray->entries.empty());
    // Non-object elements, an empty mmid and a missing mmid are all skipped, leaving only A.B.
    auto odd = Parse(R"({"items":[1, "two", null, {"mmid":""}, {"text":"no mmid"}, {"mmid":"A.B"}]})");
    ASSERT_TRUE(odd);
    ASSERT_EQ(odd->entries.size(), 1u);
    EXPECT_EQ(odd->entries[0].mmid, "A.B");
}

// With duplicate mmids, lookup returns the first entry. The mmid must match in letter case, unlike
// JSON member names; an empty name or a null definition gives nullptr.
TEST_F(MenuDefinitionTest, FindAndRenameEntries) {
    auto d = Parse(
        R"({"items":[{"mmid":"File.New","value":"SWM_New"},{"mmid":"File.New","value":"SWM_NewAlt"}]})");
    ASSERT_TRUE(d);
    EXPECT_EQ(FindMenuEntry(d.get(), "File.New")->command, core::SWM_New);  // the first one
    EXPECT_EQ(FindMenuEntry(d.get(), "file.new"), nullptr);                 // letter case matters
    EXPECT_EQ(FindMenuEntry(d.get(), ""), nullptr);
    EXPECT_EQ(FindMenuEntry(nullptr, "File.New"), nullptr);
    // Renaming changes only displayText; text keeps the mmid fallback. An unknown mmid gives
    // nullptr and changes nothing.
    MenuEntry* renamed = SetMenuEntryText(d.get(), "File.New", "~Neu");
    ASSERT_NE(renamed, nullptr);
    EXPECT_EQ(renamed->displayText, "~Neu");
    EXPECT_EQ(renamed->text, "File.New");
    EXPECT_EQ(SetMenuEntryText(d.get(), "Nope", "x"), nullptr);
}

// "Menus" is found although the planning tests write "menus". Only an array counts as a layout,
// and NextLayoutValue walks a layout's top-level values, returning an empty value after the last.
TEST_F(MenuDefinitionTest, LayoutsAndWalking) {
    auto d = Parse(R"({"items":[],"Menus":{"MainMenu":["a","b",["c"]],"NotALayout":"x"}})");
    ASSERT_TRUE(d);
    const core::JsonValue layout = FindMenuLayout(d.get(), "MainMenu");
    ASSERT_TRUE(layout);
    EXPECT_FALSE(FindMenuLayout(d.get(), "NotALayout"));
    EXPECT_FALSE(FindMenuLayout(d.get(), "Missing"));
    EXPECT_FALSE(FindMenuLayout(nullptr, "MainMenu"));
    // JsonValueIn pairs the first array element with the layout's document so it can be passed to
    // NextLayoutValue.
    core::JsonValue first = core::JsonValueIn(layout, (*layout.node)[0]);
    core::JsonValue second = NextLayoutValue(layout, first);
    ASSERT_TRUE(second);
    EXPECT_EQ(second.node->get<std::string>(), "b");
    core::JsonValue third = NextLayoutValue(layout, second);
    ASSERT_TRUE(third);
    EXPECT_TRUE(third.node->is_array());
    EXPECT_FALSE(NextLayoutValue(layout, third));
}

// For popup id 2, the expected sequence is that a third argument of -1 returns 0, then 1 returns
// 1, -1 returns 1, 0 returns 1, and a final -1 returns 0.
TEST_F(MenuDefinitionTest, PopupBookkeepingAndFreeing) {
    auto d = Parse("{}");
    ASSERT_TRUE(d);
    EXPECT_EQ(TrackPopupMenuId(d.get(), 2, -1), 0);
    EXPECT_EQ(TrackPopupMenuId(d.get(), 2, 1), 1);
    EXPECT_EQ(TrackPopupMenuId(d.get(), 2, -1), 1);
    EXPECT_EQ(TrackPopupMenuId(d.get(), 2, 0), 1);
    EXPECT_EQ(TrackPopupMenuId(d.get(), 2, -1), 0);
    // Freeing resets the caller's pointer, so a second call gets an empty pointer and is expected
    // to do nothing.
    FreeMenuDefinition(d);
    EXPECT_FALSE(d);
    FreeMenuDefinition(d);  // freeing nothing is harmless
}

// --- Layouts ---

class MenuLayoutTest : public MenuDefinitionTest {
  protected:
    // Translations are cleared after the base setup so earlier language documents cannot change
    // the expected texts; TearDown undoes the steps in reverse order.
    void SetUp() override {
        MenuDefinitionTest::SetUp();
        core::ResetTranslations();
    }
    void TearDown() override {
        core::ResetTranslations();
        MenuDefinitionTest::TearDown();
    }

    // The shared items: Quit's text holds "&&", Copy is noadd, Replace has no text, and RecentFile
    // is a family of three with an F9 shortcut.
    static constexpr const char* kItems = R"("items":[
        {"mmid":"File.New","value":"SWM_New","text":"~New","winShortcut":"Cmd-N","macShortcut":"Cmd-N","image":"SWI_New"},
        {"mmid":"File.Quit","value":"SWM_Quit","text":"~Quit && Leave","winShortcut":"Cmd-Q"},
        {"mmid":"Edit.Copy","value":"SWM_Copy","text":"~Copy","winShortcut":"Cmd-C","noadd":"1"},
        {"mmid":"Edit.Replace","value":"SWM_Replace","winShortcut":"Cmd-H"},
        {"mmid":"File.RecentFile","value":"SWM_RecentFirst","count":"3","winShortcut":"F9"},
        {"mmid":"Settings.ExtTools","value":"SWM_PrefsAddons"}
    ])";

    // The definition is kept in a member so a test can change its entries and plan the same layout
    // again; the layout is always stored under "menus" as "Test".
    MenuPlan PlanOf(const std::string& layout, int mode,
                    const core::PlatformRules& rules = core::kWindowsRules) {
        definition = Parse(std::string("{") + kItems + R"(,"menus":{"Test":)" + layout + "}}", rules);
        EXPECT_TRUE(definition);
        if (!definition) return {};
        return PlanMenuFromLayout(*definition, FindMenuLayout(definition.get(), "Test"), mode);
    }

    // A compact trace: "T:text", "S:text", "/S", "I:command:text", "-", "C:name".
    static std::vector<std::string> Trace(const MenuPlan& plan) {
        std::vector<std::string> out;
        for (const MenuLayoutItem& item : plan.items) {
            switch (item.kind) {
                case MenuItemKind::Title:
                    out.push_back("T:" + item.text);
                    break;
                case MenuItemKind::OpenSubmenu:
                    out.push_back("S:" + item.text);
                    break;
                case MenuItemKind::CloseSubmenu:
                    out.push_back("/S");
                    break;
                case MenuItemKind::Command:
                    out.push_back("I:" + std::to_string(item.command) + ":" + item.text);
                    break;
                case MenuItemKind::Separator:
                    out.push_back("-");
                    break;
                case MenuItemKind::Call:
                    out.push_back("C:" + item.procedure);
                    break;
            }
        }
        return out;
    }

    // Only the installed shortcuts, as key code and command pairs.
    static std::vector<std::pair<int, int>> Bindings(const MenuPlan& plan) {
        std::vector<std::pair<int, int>> out;
        for (const ShortcutBinding& b : plan.shortcuts) out.emplace_back(b.code, b.command);
        return out;
    }

    MenuDefinitionPtr definition;
};

// In menu bar mode '~' becomes the '&' mnemonic, each literal '&' in the text is doubled ("&&"
// becomes "&&&&"), and the shortcut text follows a tab. Copy is noadd, so it shows Ctrl+C but gets
// no binding.
TEST_F(MenuLayoutTest, MenuBarTitlesItemsAndShortcuts) {
    const MenuPlan plan =
        PlanOf(R"(["title:Menus.File:~File", ["item:File.New", "bar", "item:File.Quit", "item:Edit.Copy"]])",
               MenuModeMenuBar);
    const std::vector<std::string> expected = {"T:&File", "I:0:&New\tCtrl+N", "-",
                                               "I:29:&Quit &&&& Leave\tCtrl+Q", "I:69:&Copy\tCtrl+C"};
    EXPECT_EQ(Trace(plan), expected);
    // Copy is shown with its shortcut but the editor handles the key.
    EXPECT_EQ(Bindings(plan),
              (std::vector<std::pair<int, int>>{{kShortcutCtrl | 'N', 0}, {kShortcutCtrl | 'Q', 29}}));
    // The item also keeps the image, the bare shortcut text and the mmid as the key for its text.
    EXPECT_EQ(plan.items[1].image, core::SWI_New);
    EXPECT_EQ(plan.items[1].shortcutText, "Ctrl+N");
    EXPECT_EQ(plan.items[1].textKey, "File.New");
}

// A title with no text part, or an empty one, shows its key.
TEST_F(MenuLayoutTest, TitleTextFallsBackToItsKey) {
    EXPECT_EQ(Trace(PlanOf(R"(["title:Menus.File", []])", MenuModeMenuBar)),
              std::vector<std::string>{"T:Menus.File"});
    EXPECT_EQ(Trace(PlanOf(R"(["title:Menus.File:", []])", MenuModeMenuBar)),
              std::vector<std::string>{"T:Menus.File"});
}

// A title whose fourth part is "hidden" adds no items, but shortcuts under it are still bound,
// including those inside its submenu and Replace, which has no text; the numbered family
// contributes none.
TEST_F(MenuLayoutTest, HiddenTitleAddsNothingButInstallsShortcuts) {
    const MenuPlan plan = PlanOf(R"(["title:Hidden::hidden", ["item:File.New", "bar", "item:Edit.Replace",
                                     "sub:Sub", ["item:File.Quit"], "item:File.RecentFile:3"]])",
                                 MenuModeMenuBar);
    EXPECT_TRUE(Trace(plan).empty());
    EXPECT_EQ(Bindings(plan),
              (std::vector<std::pair<int, int>>{
                  {kShortcutCtrl | 'N', 0}, {kShortcutCtrl | 'H', 78}, {kShortcutCtrl | 'Q', 29}}));
}

// The definition is reset first so PlanOf parses afresh. Ten members are asked for but three
// exist, so the list stops at the first missing one, and family members bind no shortcuts.
TEST_F(MenuLayoutTest, NumberedItemsHaveNoMnemonicsNorShortcuts) {
    definition.reset();
    const MenuPlan plan =
        PlanOf(R"(["title:T", ["item:File.RecentFile:SWM_RecentCountFG"]])", MenuModeMenuBar);
    // Ten asked for, three exist: the list stops at the first missing one.
    EXPECT_EQ(Trace(plan), (std::vector<std::string>{"T:T", "I:18:", "I:19:", "I:20:"}));
    EXPECT_TRUE(plan.shortcuts.empty());
    // After a rename, the member's text loses its '~' instead of getting a mnemonic, and each '&'
    // is doubled.
    SetMenuEntryText(definition.get(), "File.RecentFile[0]", "~a && b.monkey");
    const MenuPlan again =
        PlanMenuFromLayout(*definition, FindMenuLayout(definition.get(), "Test"), MenuModeMenuBar);
    EXPECT_EQ(again.items[1].text, "a &&&& b.monkey");
}

// Popup mode skips titles together with their bodies, removes item mnemonics and installs no
// shortcuts although their text is shown. A submenu title keeps its '&'. An item records the
// submenu it sits in, so Copy (index 3) has "Edit.Menu" and Replace has none.
TEST_F(MenuLayoutTest, PopupMenusSkipTitlesMnemonicsAndShortcuts) {
    const MenuPlan plan = PlanOf(R"(["title:Menus.File", ["item:File.Quit"], "item:File.New", "bar",
                                     "sub:Edit.Menu:~More", ["item:Edit.Copy"], "item:Edit.Replace"])",
                                 MenuModePopup);
    const std::vector<std::string> expected = {"I:0:New\tCtrl+N",   "-",  "S:&More",
                                               "I:69:Copy\tCtrl+C", "/S", "I:78:Edit.Replace\tCtrl+H"};
    EXPECT_EQ(Trace(plan), expected);
    EXPECT_TRUE(plan.shortcuts.empty());
    EXPECT_EQ(plan.items[3].submenu, "Edit.Menu");
    EXPECT_EQ(plan.items[5].submenu, "");
}

// Before any title, items and submenus are dropped with their bodies; a bar is still emitted. A
// body with no heading, an unknown command and an unknown mmid are skipped.
TEST_F(MenuLayoutTest, ItemsAndSubmenusNeedATitleOrPopup) {
    const MenuPlan plan = PlanOf(R"(["item:File.New", "sub:S", ["item:File.Quit"], "bar", ["item:Edit.Copy"],
                                     "unknown:thing", "item:No.Such", "title:T", ["item:No.Such", "item:File.New"]])",
                                 MenuModeMenuBar);
    EXPECT_EQ(Trace(plan), (std::vector<std::string>{"-", "T:T", "I:0:&New\tCtrl+N"}));
    EXPECT_EQ(Bindings(plan), (std::vector<std::pair<int, int>>{{kShortcutCtrl | 'N', 0}}));
}

// Calls are kept before any title and under a hidden title, where they are marked hidden. The name
// gets "()" added when it has none, and "call:" with no name adds nothing.
TEST_F(MenuLayoutTest, CallsWithOrWithoutParenthesesAndInEveryMode) {
    const MenuPlan plan =
        PlanOf(R"J(["call:BuildAddonsMenu", "title:H::hidden", ["call:BuildClipboardSubmenu()"],
                                     "title:T", ["call:BuildClipboardSubmenu"], "call:"])J",
               MenuModeMenuBar);
    EXPECT_EQ(Trace(plan), (std::vector<std::string>{"C:BuildAddonsMenu()", "C:BuildClipboardSubmenu()",
                                                     "T:T", "C:BuildClipboardSubmenu()"}));
    EXPECT_FALSE(plan.items[0].hidden);
    EXPECT_TRUE(plan.items[1].hidden);
}

// "win" bodies apply to Windows and Linux rules, "mac" bodies to Mac. An "if:" body is kept only
// for a known flag and records that flag as the item's condition. The Mac trace shows no mnemonic
// in "New" and Cmd+N as the shortcut text.
TEST_F(MenuLayoutTest, PlatformAndConditionBodies) {
    const std::string layout = R"(["title:T", ["win", ["item:File.Quit"], "mac", ["item:File.New"],
        "if:SW_UseAddons", ["item:Settings.ExtTools"], "if:NoSuchFlag", ["item:Edit.Copy"], "if:0", ["item:Edit.Copy"]]])";
    const MenuPlan windows = PlanOf(layout, MenuModeMenuBar, core::kWindowsRules);
    EXPECT_EQ(Trace(windows),
              (std::vector<std::string>{"T:T", "I:29:&Quit &&&& Leave\tCtrl+Q", "I:124:Settings.ExtTools"}));
    EXPECT_EQ(windows.items[2].condition, "SW_UseAddons");
    EXPECT_EQ(windows.items[1].condition, "");
    const MenuPlan linux = PlanOf(layout, MenuModeMenuBar, core::kLinuxRules);
    EXPECT_EQ(Trace(linux), Trace(windows));
    const MenuPlan mac = PlanOf(layout, MenuModeMenuBar, core::kMacRules);
    EXPECT_EQ(Trace(mac), (std::vector<std::string>{"T:T", "I:0:New\tCmd+N", "I:124:Settings.ExtTools"}));
}

// Splitting at colons keeps an empty trailing part. Setting a title's text replaces the third part
// and keeps a following "hidden"; empty text drops the part when nothing follows it.
TEST_F(MenuLayoutTest, SplittingAndRewritingCommands) {
    EXPECT_EQ(SplitLayoutCommand("title:Menus.File:~File:hidden"),
              (std::vector<std::string>{"title", "Menus.File", "~File", "hidden"}));
    EXPECT_EQ(SplitLayoutCommand("bar"), std::vector<std::string>{"bar"});
    EXPECT_EQ(SplitLayoutCommand("sub:"), (std::vector<std::string>{"sub", ""}));

    core::JsonNode title = "title:Hidden::hidden";
    SetMenuTitleText(title, "Versteckt");
    EXPECT_EQ(title.get<std::string>(), "title:Hidden:Versteckt:hidden");
    core::JsonNode plain = "title:Menus.File:Old";
    SetMenuTitleText(plain, "~File");
    EXPECT_EQ(plain.get<std::string>(), "title:Menus.File:~File");
    SetMenuTitleText(plain, "");
    EXPECT_EQ(plain.get<std::string>(), "title:Menus.File");
    core::JsonNode sub = "sub:File.Session:Old";
    SetSubmenuTitleText(sub, "Sess~ion");
    EXPECT_EQ(sub.get<std::string>(), "sub:File.Session:Sess~ion");
}

// Translation turns the language file's '&' mnemonic into '~' and its "&&" into '&'. A title
// inside another title's body is left untranslated, and an unknown key keeps its text. When the
// layout is planned, the colon in "Ed~it: Extra" splits the command, so only "Ed&it" is shown.
TEST_F(MenuLayoutTest, TranslatedTitlesKeepTheirMnemonicsAndAreCutAtAColon) {
    auto english = core::NewIniDocument();
    core::ParseLanguageText(
        "[Menus]\nFile = &File && More\nEdit = Ed&it: Extra\n[File]\nSession = Sess&ion\n", *english);
    core::SetEnglishLanguageDocument(std::move(english));
    definition = Parse(std::string("{") + kItems + R"(,"menus":{"Test":[
        "title:Menus.File", ["sub:File.Session", ["item:File.New"], "item:File.Quit"],
        "title:Menus.Edit", [], "item:File.New", ["title:Menus.Edit", []], "title:Menus.Unknown:Keep", []]}})");
    ASSERT_TRUE(definition);
    const core::JsonValue layout = FindMenuLayout(definition.get(), "Test");
    TranslateMenuLayout(layout);
    const core::JsonNode& array = *layout.node;
    EXPECT_EQ(array[0].get<std::string>(), "title:Menus.File:~File & More");
    EXPECT_EQ(array[1][0].get<std::string>(), "sub:File.Session:Sess~ion");
    EXPECT_EQ(array[2].get<std::string>(), "title:Menus.Edit:Ed~it: Extra");
    EXPECT_EQ(array[5][0].get<std::string>(), "title:Menus.Edit");  // not the body of a title
    EXPECT_EQ(array[6].get<std::string>(), "title:Menus.Unknown:Keep");
    const MenuPlan plan = PlanMenuFromLayout(*definition, layout, MenuModeMenuBar);
    EXPECT_EQ(Trace(plan),
              (std::vector<std::string>{"T:&File && More", "S:Sess&ion", "I:0:&New\tCtrl+N", "/S",
                                        "I:29:&Quit &&&& Leave\tCtrl+Q", "T:Ed&it", "T:Keep"}));
}

// A hand-edited definition may nest submenus without end; the menus keep the levels any
// menu can use and ignore the rest instead of overflowing the stack.
TEST_F(MenuLayoutTest, ALayoutNestedAHundredThousandDeepKeepsItsOuterLevels) {
    // The expected trace keeps the outer levels, balances every opened submenu with a close, drops
    // the deeply nested Quit and keeps the New item that follows the deep part. Translation of the
    // same layout must also return, with the outermost submenu translated.
    constexpr int kLevels = 100000;
    auto english = core::NewIniDocument();
    core::ParseLanguageText("[Edit]\nMenu = Deep\n", *english);
    core::SetEnglishLanguageDocument(std::move(english));
    std::string layout = R"(["title:T", [)";
    for (int i = 0; i < kLevels; ++i) layout += R"("sub:Edit.Menu:S", [)";
    layout += R"("item:File.Quit")";
    for (int i = 0; i < kLevels; ++i) layout += "]";
    layout += R"(, "item:File.New"]])";
    const MenuPlan plan = PlanOf(layout, MenuModeMenuBar);
    const std::vector<std::string> trace = Trace(plan);
    ASSERT_GE(trace.size(), 4u);
    EXPECT_EQ(trace[0], "T:T");
    EXPECT_EQ(trace[1], "S:S");
    EXPECT_EQ(trace.back(), "I:0:&New\tCtrl+N");  // the item after the deep part is kept
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "S:S"), std::count(trace.begin(), trace.end(), "/S"));
    EXPECT_EQ(std::find(trace.begin(), trace.end(), "I:29:&Quit &&&& Leave\tCtrl+Q"), trace.end());

    const core::JsonValue found = FindMenuLayout(definition.get(), "Test");
    TranslateMenuLayout(found);
    EXPECT_EQ((*found.node)[1][0].get<std::string>(), "sub:Edit.Menu:Deep");
}

// Display texts come from the language section and key named by the mmid; an entry with no
// translation keeps its own text. ExtTools.Shortcut1 and ExtTools.Shortcut5 both use the
// "Shortcut" key with {NUMBER} filled from their trailing digits.
TEST_F(MenuLayoutTest, EntriesTakeTheirTranslations) {
    auto english = core::NewIniDocument();
    core::ParseLanguageText("[File]\nNew = &New && Fresh\n[ExtTools]\nShortcut = Shortcut #{NUMBER}\n",
                            *english);
    core::SetEnglishLanguageDocument(std::move(english));
    definition = Parse(
        R"({"items":[{"mmid":"File.New","value":"SWM_New","text":"~Neu"},{"mmid":"File.Other","text":"~Other"},
        {"unlisted":"1"},{"mmid":"ExtTools.Shortcut1","value":"SWM_Addon1"},{"mmid":"ExtTools.Shortcut5","value":"SWM_Addon5"}]})");
    ASSERT_TRUE(definition);
    TranslateMenuEntries(*definition);
    EXPECT_EQ(FindMenuEntry(definition.get(), "File.New")->displayText, "~New & Fresh");
    EXPECT_EQ(FindMenuEntry(definition.get(), "File.Other")->displayText, "~Other");
    const MenuEntry* tool = FindMenuEntry(definition.get(), "ExtTools.Shortcut5");
    EXPECT_EQ(tool->displayText, "Shortcut #5");
    // The tool follows a run-starting {"unlisted":"1"} item, yet the test expects its Unlisted bit
    // to be clear after translation.
    EXPECT_EQ(tool->flags & MenuEntryUnlisted, 0);
    EXPECT_EQ(FindMenuEntry(definition.get(), "ExtTools.Shortcut1")->displayText, "Shortcut #1");
}

}  // namespace
