// The shortcuts page's rows without a window: how they are grouped and labelled, the
// rule that one shortcut belongs to one row, locked commands, what applying stores, and
// what a capture dialog's answer means.
#include "logic/shortcut_rows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "logic/shortcut_codes.h"
#include "logic_fixture.h"

namespace {

using namespace mainwindow;

constexpr int kCtrl = kShortcutCtrl;

// Two File commands, an unlisted one, an Edit group with a locked command and one
// whose default shortcut no user could set, a command without a group, and the
// unlisted tool shortcuts.
constexpr const char* kDefinition = R"({"items":[
  {"mmid":"File.New","value":"SWM_New","winShortcut":"Cmd-N"},
  {"mmid":"File.Open","value":"SWM_Open","winShortcut":"Cmd-O"},
  {"mmid":"File.Hidden","value":"SWM_Save","unlisted":"1"},
  {"mmid":"Edit.Undo","value":"SWM_Undo","winShortcut":"Cmd-Z","locked":"1"},
  {"mmid":"Edit.Wipe","value":"SWM_Delete","winShortcut":"Delete","text":"~Wipe it"},
  {"mmid":"Loose","value":"SWM_Comment"},
  {"unlisted":"1"},
  {"mmid":"ExtTools.Shortcut1","value":"SWM_Addon1"},
  {"listed":"1"}
]})";

// The fixture loads the built-in English texts used for the labels, parses kDefinition under the
// Windows rules and builds the page's rows from it. Each test therefore starts from the rows that
// a freshly opened page shows.
class ShortcutRowsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        test::UseBuiltInEnglish();
        definition = ParseMenuDefinition(kDefinition, core::kWindowsRules);
        ASSERT_TRUE(definition);
        // Six of the nine items become rows. File.Hidden, the empty unlisted item, the tool
        // shortcut and the item marked only as listed are left out. A separator row goes between
        // File and Edit, while Loose, which has no group, follows Edit without one.
        rows = MakeShortcutRows(*definition);
    }
    // The codes of all rows in order, with separators included.
    std::vector<int> Codes() const {
        std::vector<int> codes;
        for (const ShortcutRow& row : rows) codes.push_back(row.code);
        return codes;
    }
    MenuDefinitionPtr definition;
    ShortcutRows rows;
};

// Rows: 0 File.New, 1 File.Open, 2 separator, 3 Edit.Undo, 4 Edit.Wipe, 5 Loose.
constexpr int kNew = 0, kOpen = 1, kSeparator = 2, kUndo = 3, kWipe = 4, kLoose = 5;

TEST_F(ShortcutRowsTest, GroupsAreSeparatedAndLabelsComeFromTheTranslations) {
    std::vector<std::string> labels;
    // A separator has a negative entry and is shown as "-" here. Labels join the group and the
    // command, and Edit.Wipe's label comes from its text with the leading '~' dropped.
    for (const ShortcutRow& row : rows) labels.push_back(row.entry < 0 ? "-" : row.label);
    EXPECT_EQ(labels, (std::vector<std::string>{"File \xC2\xB7 New", "File \xC2\xB7 Open", "-",
                                                "Edit \xC2\xB7 Undo", "Edit \xC2\xB7 Wipe it", "Loose"}));
    EXPECT_EQ(Codes(), (std::vector<int>{kCtrl | 'N', kCtrl | 'O', 0, kCtrl | 'Z', kKeyDelete, 0}));
}

TEST_F(ShortcutRowsTest, EditsFollowTheOneShortcutOneRowAndLockedRules) {
    struct Step {
        const char* what;
        int op;  // 0 set, 1 clear, 2 restore default, 3 reset all
        int row;
        int code;
        std::vector<int> changed;
        std::vector<int> codes;
    };
    const int n = kCtrl | 'N', o = kCtrl | 'O', z = kCtrl | 'Z', k = kCtrl | 'K';
    // The steps run in order on the same rows. For example, giving New the code o finds Open
    // already holding o, so Open is emptied and both rows are reported as changed. Later,
    // restoring Open's default takes o back and empties New. A locked row refuses a new key but
    // can be cleared and restored.
    const Step steps[] = {
        {"New takes Open's key: Open is emptied", 0, kNew, o, {kNew, kOpen}, {o, 0, 0, z, kKeyDelete, 0}},
        {"Loose takes a fresh key", 0, kLoose, k, {kLoose}, {o, 0, 0, z, kKeyDelete, k}},
        {"a locked row refuses another key", 0, kUndo, k, {}, {o, 0, 0, z, kKeyDelete, k}},
        {"a separator takes nothing", 0, kSeparator, k, {}, {o, 0, 0, z, kKeyDelete, k}},
        {"a row outside takes nothing", 0, 17, k, {}, {o, 0, 0, z, kKeyDelete, k}},
        {"clearing a locked row empties it", 1, kUndo, 0, {}, {o, 0, 0, 0, kKeyDelete, k}},
        {"the locked row takes its default back", 2, kUndo, 0, {kUndo}, {o, 0, 0, z, kKeyDelete, k}},
        {"a default of none empties only its row", 2, kLoose, 0, {kLoose}, {o, 0, 0, z, kKeyDelete, 0}},
        {"Open's default takes its key from New", 2, kOpen, 0, {kNew, kOpen}, {0, o, 0, z, kKeyDelete, 0}},
        {"setting none empties no other row", 0, kWipe, 0, {kWipe}, {0, o, 0, z, 0, 0}},
        {"reset all shows every default", 3, 0, 0, {}, {n, o, 0, z, kKeyDelete, 0}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        std::vector<int> changed;
        switch (step.op) {
            case 0:
                changed = SetRowShortcut(rows, *definition, step.row, step.code);
                break;
            case 1:
                ClearRowShortcut(rows, step.row);
                break;
            case 2:
                changed = RestoreRowDefault(rows, *definition, step.row);
                break;
            default:
                ResetRowsToDefaults(rows, *definition);
                break;
        }
        // Clear and reset-all are not asked for changed rows, so only the codes are checked after
        // them.
        if (step.op != 1 && step.op != 3) {
            EXPECT_EQ(changed, step.changed);
        }
        EXPECT_EQ(Codes(), step.codes);
    }
    // Nothing reached the commands before applying.
    EXPECT_EQ(FindMenuEntry(definition.get(), "File.New")->shortcut, n);
}

TEST_F(ShortcutRowsTest, ApplyingStoresChangedRowsButNeverALockedOne) {
    // Committing writes the changed rows to the definition's entries and reports whether anything
    // changed. The cleared locked row is not written, so Undo keeps Ctrl+Z, and a second commit
    // with no edits returns false.
    SetRowShortcut(rows, *definition, kNew, kCtrl | 'O');
    ClearRowShortcut(rows, kUndo);
    EXPECT_TRUE(CommitShortcutRows(rows, *definition));
    EXPECT_EQ(FindMenuEntry(definition.get(), "File.New")->shortcut, kCtrl | 'O');
    EXPECT_EQ(FindMenuEntry(definition.get(), "File.Open")->shortcut, 0);
    EXPECT_EQ(FindMenuEntry(definition.get(), "Edit.Undo")->shortcut, kCtrl | 'Z');
    EXPECT_FALSE(CommitShortcutRows(rows, *definition));  // nothing new
    // The next opening shows the stored shortcuts, the locked one again.
    ShowCurrentShortcuts(rows, *definition);
    EXPECT_EQ(rows[kUndo].code, kCtrl | 'Z');
}

TEST_F(ShortcutRowsTest, AnUnlistedCommandEditedElsewhereSharesTheRowsRules) {
    const std::size_t listed = rows.size();
    // A command missing from the page gets a hidden row after the listed ones. Later calls find
    // that row again instead of adding another, and an unknown name gives -1.
    const int row = FindOrAddEntryRow(rows, *definition, "ExtTools.Shortcut1");
    ASSERT_EQ(row, static_cast<int>(listed));
    EXPECT_TRUE(rows[static_cast<std::size_t>(row)].hidden);
    EXPECT_EQ(FindOrAddEntryRow(rows, *definition, "ExtTools.Shortcut1"), row);  // once
    EXPECT_EQ(FindOrAddEntryRow(rows, *definition, "File.New"), kNew);
    EXPECT_EQ(FindOrAddEntryRow(rows, *definition, "No.Such"), -1);

    // The hidden row takes Ctrl+N from File.New, just as listed rows do from each other.
    SetRowShortcut(rows, *definition, row, kCtrl | 'N');
    EXPECT_EQ(rows[kNew].code, 0);
    ResetRowsToDefaults(rows, *definition);  // the page's Defaults leave it alone
    EXPECT_EQ(rows[static_cast<std::size_t>(row)].code, kCtrl | 'N');
    // New is already empty, and setting none changes no other row, so the hidden row keeps Ctrl+N
    // through the commit.
    SetRowShortcut(rows, *definition, kNew, 0);
    EXPECT_EQ(FindMenuEntry(definition.get(), "ExtTools.Shortcut1")->shortcut, 0);  // not before applying
    EXPECT_TRUE(CommitShortcutRows(rows, *definition));
    EXPECT_EQ(FindMenuEntry(definition.get(), "ExtTools.Shortcut1")->shortcut, kCtrl | 'N');
    EXPECT_EQ(FindMenuEntry(definition.get(), "File.New")->shortcut, 0);
}

// Maps a capture dialog's answer to a verdict: kCancelled marks a cancelled dialog, 0 asks for
// removal, and other codes are judged against the locked commands and the modifier rules. Only
// Accepted writes a code, with keypad digits folded into digit keys.
TEST_F(ShortcutRowsTest, CaptureAnswers) {
    constexpr int kCancelled = -1;
    struct Case {
        const char* what;
        int answer;
        CaptureVerdict verdict;
        int code;
    };
    const Case cases[] = {
        // Cancel changes nothing, even where the row's current key would be refused.
        {"cancel", kCancelled, CaptureVerdict::Cancelled, 0},
        {"remove", 0, CaptureVerdict::Removed, 0},
        {"a key with Ctrl", kCtrl | 'K', CaptureVerdict::Accepted, kCtrl | 'K'},
        {"a keypad digit becomes its digit key", kCtrl | (kKeyPad0 + 4), CaptureVerdict::Accepted,
         kCtrl | '4'},
        {"F5 alone", kKeyF1 + 4, CaptureVerdict::Accepted, kKeyF1 + 4},
        {"a letter without Ctrl or Alt", 'K', CaptureVerdict::Refused, 0},
        {"Return", kKeyReturn, CaptureVerdict::Refused, 0},
        {"a locked command's key", kCtrl | 'Z', CaptureVerdict::Refused, 0},
        {"a key without a name", kCtrl | 0x07, CaptureVerdict::NotRecognized, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // code starts at 0 and stays 0 for every verdict except Accepted, Removed included.
        int code = 0;
        EXPECT_EQ(JudgeCapturedShortcut(c.answer, kCancelled, definition.get(), code, core::kWindowsRules),
                  c.verdict);
        EXPECT_EQ(code, c.code);
    }
}

}  // namespace
