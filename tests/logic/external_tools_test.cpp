// External tool records: trigger and option text forms, the settings lists, and which
// tools a trigger or a menu command runs.
#include "logic/external_tools.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "logic/command_ranges.h"
#include "logic/ids.h"
#include "logic/translations.h"
#include "logic_fixture.h"

namespace {

using namespace compile;

// Builds a trigger mask by OR-ing the bit of each trigger row, so the expected masks read as lists
// of rows.
std::uint32_t Bits(std::initializer_list<int> rows) {
    std::uint32_t mask = 0;
    for (int row : rows) mask |= TriggerBit(row);
    return mask;
}

// Each comma-separated word is trimmed and matched ignoring case, and unknown words are skipped.
// "Shortcut 5" still matches shortcut5. Bare words name the after-event rows: "save" is
// TrigSavePost, "build" is TrigBuildPost, "launch" is TrigLaunchPost. Only an exact word matches,
// so "presave", "shortcut" and "shortcut6" add nothing.
TEST(ExternalToolsText, TriggerWordsParseIgnoringBlanksAndCase) {
    struct Case {
        const char* text;
        std::uint32_t mask;
    } cases[] = {
        {" Pre-Save , SAVE ,bogus", Bits({TrigSavePre, TrigSavePost})},
        {"pre-save", Bits({TrigSavePre})},  // never also "save"
        {"save", Bits({TrigSavePost})},
        {"new,open,menu", Bits({TrigNew, TrigOpen, TrigMenu})},
        {"\tBuild,pre-launch\t", Bits({TrigBuildPost, TrigLaunchPre})},
        {"shortcut1,Shortcut 5", Bits({TrigShortcut1, TrigShortcut5})},
        {"startup,quit,close,pre-close,launch",
         Bits({TrigStartup, TrigQuit, TrigClosePost, TrigClosePre, TrigLaunchPost})},
        {"presave,shortcut,shortcut6", 0},
        {"", 0},
        {",,,", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseToolTriggers(c.text), c.mask) << c.text;
}

// Flag words follow the same rules as trigger words. Words run together, like "hiddenwait", match
// nothing.
TEST(ExternalToolsText, OptionWordsParseIgnoringBlanksAndCase) {
    struct Case {
        const char* text;
        std::uint32_t mask;
    } cases[] = {
        {"Hidden, WAIT ,nowarn,bogus", ToolHidden | ToolWait | ToolNoWarn},
        {"cancel,tempfile,disabled", ToolCancel | ToolTempFile | ToolDisabled},
        {"hiddenwait", 0},
        {"", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseToolFlags(c.text), c.mask) << c.text;
}

// Formatting ignores the order in which bits were set and writes words in row order, separated by
// commas without blanks. The false argument asks for the stored words, not display names.
TEST(ExternalToolsText, FormatsWordsInRowOrderAndParsesBack) {
    EXPECT_EQ(FormatToolTriggers(Bits({TrigShortcut5, TrigSavePost, TrigSavePre}), false),
              "pre-save,save,shortcut5");
    EXPECT_EQ(FormatToolTriggers(0, false), "");
    EXPECT_EQ(FormatToolFlags(ToolDisabled | ToolWait | ToolNoWarn), "wait,nowarn,disabled");
    // Parsing the formatted text gives back the same mask, up to one with every trigger bit set.
    for (std::uint32_t mask :
         {Bits({TrigNew}), Bits({TrigQuit, TrigMenu, TrigShortcut2}), (1u << kToolTriggerCount) - 1})
        EXPECT_EQ(ParseToolTriggers(FormatToolTriggers(mask, false)), mask) << mask;
    const std::uint32_t allFlags = (1u << kToolFlagCount) - 1;
    EXPECT_EQ(ParseToolFlags(FormatToolFlags(allFlags)), allFlags);
}

// The reference lines list every word in row order, separated by ", ". Since parsing ignores
// blanks, the trigger line parses back to every trigger bit.
TEST(ExternalToolsText, ReferenceLinesListEveryWord) {
    const std::string triggers = AllToolTriggerWords();
    EXPECT_TRUE(triggers.starts_with("new, open, pre-save, save, pre-close")) << triggers;
    EXPECT_TRUE(triggers.ends_with("menu, shortcut1, shortcut2, shortcut3, shortcut4, shortcut5"))
        << triggers;
    EXPECT_EQ(ParseToolTriggers(triggers), (1u << kToolTriggerCount) - 1);
    EXPECT_EQ(AllToolFlagWords(), "hidden, wait, nowarn, cancel, tempfile, disabled");
}

// Loads the built-in English texts for each test and resets them afterwards, so later tests do not
// see those translations.
class ExternalToolsEnglish : public ::testing::Test {
  protected:
    void SetUp() override { test::UseBuiltInEnglish(); }
    void TearDown() override { core::ResetTranslations(); }
};

// With true, the triggers become language display names joined by ", ". A trigger row out of range
// has an empty name.
TEST_F(ExternalToolsEnglish, DisplayNamesComeFromTheLanguage) {
    EXPECT_EQ(FormatToolTriggers(Bits({TrigSavePre, TrigSavePost, TrigShortcut5}), true),
              "Save File (Before), Save File, Shortcut #5");
    EXPECT_EQ(ToolTriggerName(TrigShortcut1), "Shortcut #1");
    EXPECT_EQ(ToolTriggerName(TrigStartup), "Program Start (Before)");
    EXPECT_EQ(ToolTriggerName(kToolTriggerCount), "");
    // ToolFlagText is indexed by flag row, in the order of AllToolFlagWords: row 2 is nowarn and
    // row 5 is disabled.
    EXPECT_EQ(ToolFlagText(2), "Don't warn if executable is missing");
    EXPECT_EQ(ToolFlagText(5), "Disabled");
}

// Loading trims every field and drops unknown words. A record whose executable is blank once
// trimmed gives no tool at all.
TEST(ExternalToolsSettings, StoredTextsBecomeToolsAndBack) {
    const std::vector<core::StoredTool> stored = {
        {" /usr/bin/fmt ", " Format ", " %Folder% ", " -i \"%File%\" ", "Pre-Save, menu, nonsense",
         "Wait,Cancel"},
        {"   ", "Ghost", "", "", "save", ""},  // no executable: no tool
        {"/opt/t", "", "", "", "", ""},
    };
    const ToolList list = LoadToolList(stored);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].executable, "/usr/bin/fmt");
    EXPECT_EQ(list[0].name, "Format");
    EXPECT_EQ(list[0].workingFolder, "%Folder%");
    EXPECT_EQ(list[0].parameters, "-i \"%File%\"");
    EXPECT_EQ(list[0].triggers, Bits({TrigSavePre, TrigMenu}));
    EXPECT_EQ(list[0].flags, ToolWait | ToolCancel);
    EXPECT_EQ(list[1].triggers, 0u);

    // Saving writes the words back in row order, so the dropped word "nonsense" and the original
    // letter case are gone.
    const std::vector<core::StoredTool> saved = SaveToolList(list);
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_EQ(saved[0].exe, "/usr/bin/fmt");
    EXPECT_EQ(saved[0].dir, "%Folder%");
    EXPECT_EQ(saved[0].params, "-i \"%File%\"");
    EXPECT_EQ(saved[0].triggers, "pre-save,menu");
    EXPECT_EQ(saved[0].flags, "wait,cancel");
    EXPECT_EQ(saved[1].triggers, "");
    EXPECT_EQ(saved[1].flags, "");
}

// Exactly one pair of quotes is removed, and only when the text both starts and ends with one and
// is at least two characters long. A lone quote is kept.
TEST(ExternalToolsText, StripQuotesRemovesOnePairOnly) {
    struct Case {
        const char* text;
        const char* expected;
    } cases[] = {
        {"\"C:\\Program Files\\t.exe\"", "C:\\Program Files\\t.exe"},
        {"\"\"x\"\"", "\"x\""},
        {"\"\"", ""},
        {"\"", "\""},
        {"\"open", "\"open"},
        {"close\"", "close\""},
        {"plain", "plain"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(StripQuotes(c.text), c.expected) << c.text;
}

// Builds a tool whose executable is /bin/ followed by its name. flags default to 0, so the tool is
// enabled.
ExternalTool Tool(const char* name, std::uint32_t triggers, std::uint32_t flags = 0) {
    ExternalTool tool;
    tool.name = name;
    tool.executable = std::string("/bin/") + name;
    tool.triggers = triggers;
    tool.flags = flags;
    return tool;
}

// A trigger selects enabled tools carrying its bit, by list index and in list order. Disabled tool
// b is skipped, and a trigger outside the valid rows selects nothing.
TEST(ExternalToolsRun, TriggerRunsEnabledToolsInListOrder) {
    const ToolList list = {Tool("a", Bits({TrigSavePost})), Tool("b", Bits({TrigSavePost}), ToolDisabled),
                           Tool("c", Bits({TrigOpen})), Tool("d", Bits({TrigSavePost, TrigOpen}))};
    EXPECT_EQ(SelectTriggerTools(list, TrigSavePost), (std::vector<int>{0, 3}));
    EXPECT_EQ(SelectTriggerTools(list, TrigOpen), (std::vector<int>{2, 3}));
    EXPECT_TRUE(SelectTriggerTools(list, TrigQuit).empty());
    EXPECT_TRUE(SelectTriggerTools(list, -1).empty());
    EXPECT_TRUE(SelectTriggerTools(list, kToolTriggerCount).empty());
}

// The runner reports whether each tool by index ran well. A failing tool flagged ToolCancel stops
// the remaining tools and returns false, which vetoes the action. A failing plain tool does not.
// Index 2 never runs in any case, since it has a different trigger.
TEST(ExternalToolsRun, FailingCancelToolVetoesAndStopsTheRest) {
    struct Case {
        const char* label;
        std::uint32_t secondFlags;
        bool secondRunsWell;
        std::vector<int> ran;
        bool goOn;
    } cases[] = {
        {"cancel tool fails", ToolCancel, false, {0, 1}, false},
        {"cancel tool succeeds", ToolCancel, true, {0, 1, 3}, true},
        {"plain tool fails", 0, false, {0, 1, 3}, true},
    };
    for (const Case& c : cases) {
        const ToolList list = {Tool("first", Bits({TrigSavePre})),
                               Tool("second", Bits({TrigSavePre}), c.secondFlags),
                               Tool("other", Bits({TrigSavePost})), Tool("after", Bits({TrigSavePre}))};
        std::vector<int> ran;
        const bool goOn = RunTriggerTools(list, TrigSavePre, [&](int index) {
            ran.push_back(index);
            return index == 1 ? c.secondRunsWell : true;
        });
        EXPECT_EQ(ran, c.ran) << c.label;
        EXPECT_EQ(goOn, c.goOn) << c.label;
    }
    // With no tools the runner is never called and the action goes on.
    EXPECT_TRUE(RunTriggerTools({}, TrigQuit, [](int) { return false; }));
}

// Only enabled tools with the menu trigger get rows. A row's command is SWM_AddonFirstM plus the
// tool's list index, so skipped tools leave gaps: tool 3 gets command +3. The row also carries the
// numbers of the tool's shortcut triggers.
TEST(ExternalToolsRun, MenuListsEnabledMenuToolsByListIndex) {
    const ToolList list = {Tool("a", Bits({TrigMenu, TrigShortcut2, TrigShortcut4})),
                           Tool("hidden", Bits({TrigMenu}), ToolDisabled), Tool("save", Bits({TrigSavePost})),
                           Tool("d", Bits({TrigMenu}))};
    const std::vector<ToolMenuRow> rows = MakeToolMenuRows(list);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].index, 0);
    EXPECT_EQ(rows[0].command, core::SWM_AddonFirstM);
    EXPECT_EQ(rows[0].name, "a");
    EXPECT_EQ(rows[0].shortcuts, (std::vector<int>{2, 4}));
    EXPECT_EQ(rows[1].index, 3);
    EXPECT_EQ(rows[1].command, core::SWM_AddonFirstM + 3);
    EXPECT_TRUE(rows[1].shortcuts.empty());

    // Mapping a command back gives -1 for a disabled tool, a tool without the menu trigger, an
    // index past the list, and any number outside the menu range.
    EXPECT_EQ(ToolIndexForMenuCommand(list, core::SWM_AddonFirstM + 3), 3);
    for (int command : {core::SWM_AddonFirstM + 1, core::SWM_AddonFirstM + 2, core::SWM_AddonFirstM + 4,
                        core::SWM_AddonFirstM - 1, core::kToolMenuLast + 1})
        EXPECT_EQ(ToolIndexForMenuCommand(list, command), -1) << command;
}

TEST(ExternalToolsRun, MenuNeverReachesTheNextFamilysNumbers) {
    // The capacity is the count of command numbers reserved for tool menu rows. With three more
    // tools than that, rows stop at the capacity, so the last command is kToolMenuLast and never
    // runs into the next family's numbers.
    const int capacity = core::kToolMenuLast - core::kToolMenuFirst + 1;
    const ToolList list(static_cast<std::size_t>(capacity) + 3, Tool("t", Bits({TrigMenu})));
    const std::vector<ToolMenuRow> rows = MakeToolMenuRows(list);
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(capacity));
    EXPECT_EQ(rows.back().command, core::kToolMenuLast);
}

// Each shortcut command maps to its shortcut trigger, and numbers just outside the shortcut range
// give -1.
TEST(ExternalToolsRun, ShortcutCommandsMapToTheirTriggers) {
    EXPECT_EQ(TriggerForShortcutCommand(core::SWM_Addon1), TrigShortcut1);
    EXPECT_EQ(TriggerForShortcutCommand(core::SWM_Addon3), TrigShortcut3);
    EXPECT_EQ(TriggerForShortcutCommand(core::SWM_Addon5), TrigShortcut5);
    EXPECT_EQ(TriggerForShortcutCommand(core::SWM_AddonFirstSC - 1), -1);
    EXPECT_EQ(TriggerForShortcutCommand(core::SWM_AddonLastSC + 1), -1);
}

}  // namespace
