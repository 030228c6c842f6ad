// The tools page's working copy without a window: row texts and check marks, deleting
// and moving rows, a tool made from the editor's fields, and taking the copy back.
#include "logic/tool_list_edits.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "logic_fixture.h"

namespace {

using namespace compile;

// A has one trigger and no flags, B two triggers plus ToolWait, and C no triggers plus
// ToolDisabled; each test and case builds a fresh list, so edits never carry over.
ToolList ThreeTools() {
    return {{"A", "/bin/a", "%File%", "", TriggerBit(TrigMenu), 0},
            {"B", "/bin/b", "", "/tmp", TriggerBit(TrigSavePre) | TriggerBit(TrigSavePost), ToolWait},
            {"C", "/bin/c", "", "", 0, ToolDisabled}};
}

// Gathers the names in list order, so the result of a delete or move is checked in one comparison.
std::vector<std::string> Names(const ToolList& tools) {
    std::vector<std::string> names;
    for (const ExternalTool& tool : tools) names.push_back(tool.name);
    return names;
}

TEST(ToolListEdits, RowTextsAndCheckMarks) {
    // Row texts are translated, so English must be loaded first; an empty name or an empty trigger
    // set both show "None".
    test::UseBuiltInEnglish();
    const ToolList tools = ThreeTools();
    EXPECT_EQ(MakeToolRowTexts(tools[0]).name, "A");
    EXPECT_EQ(MakeToolRowTexts(tools[0]).triggers, "Menu Item");
    EXPECT_EQ(MakeToolRowTexts(tools[1]).triggers, "Save File (Before), Save File");
    const ToolRowTexts none = MakeToolRowTexts(ExternalTool{});
    EXPECT_EQ(none.name, "None");
    EXPECT_EQ(none.triggers, "None");
    // The check mark follows ToolDisabled alone: B is checked although it carries ToolWait.
    EXPECT_TRUE(IsToolRowChecked(tools[1]));
    EXPECT_FALSE(IsToolRowChecked(tools[2]));

    ToolList edited = tools;
    // Takes one flag per row in row order: an unchecked row gains ToolDisabled, a checked one
    // loses it, and every other bit stays.
    ApplyToolChecks(edited, {false, true, true});
    EXPECT_EQ(edited[0].flags, std::uint32_t{ToolDisabled});
    EXPECT_EQ(edited[1].flags, std::uint32_t{ToolWait});  // other options stay
    EXPECT_EQ(edited[2].flags, 0u);
}

TEST(ToolListEdits, DeletingAndMovingRows) {
    struct Case {
        const char* what;
        bool remove;  // else move
        int row;
        int direction;
        std::vector<std::string> names;
        int select;  // the row selected afterwards (-1: none)
        bool removed;
    };
    // Traced: deleting row 1 of A,B,C selects 1, which is now C; deleting row 2 leaves no row
    // after it, so B at row 1 is selected; rows 3 and -1 remove nothing and give -1. A move
    // returns the tool's new row, or its own row when it is already at that end.
    const Case cases[] = {
        {"delete the middle row: the next takes its place", true, 1, 0, {"A", "C"}, 1, true},
        {"delete the last row: the one before is selected", true, 2, 0, {"A", "B"}, 1, true},
        {"delete a row outside", true, 3, 0, {"A", "B", "C"}, -1, false},
        {"delete with no row", true, -1, 0, {"A", "B", "C"}, -1, false},
        {"move down", false, 0, 1, {"B", "A", "C"}, 1, false},
        {"move up", false, 2, -1, {"A", "C", "B"}, 1, false},
        {"the first row up stays", false, 0, -1, {"A", "B", "C"}, 0, false},
        {"the last row down stays", false, 2, 1, {"A", "B", "C"}, 2, false},
        {"no row selected", false, -1, 1, {"A", "B", "C"}, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ToolList tools = ThreeTools();
        if (c.remove) {
            const ToolRowDeletion d = DeleteToolAt(tools, c.row);
            EXPECT_EQ(d.removed, c.removed);
            EXPECT_EQ(d.select, c.select);
        } else {
            EXPECT_EQ(MoveToolAt(tools, c.row, c.direction), c.select);
        }
        EXPECT_EQ(Names(tools), c.names);
    }
    // The only row deleted leaves nothing selected; a moved tool keeps all its parts.
    ToolList one = {ThreeTools()[1]};
    // Deleting the only row empties the list and leaves -1 selected.
    EXPECT_EQ(DeleteToolAt(one, 0).select, -1);
    EXPECT_TRUE(one.empty());
    ToolList tools = ThreeTools();
    MoveToolAt(tools, 1, -1);
    // After the move, row 0 matches a fresh B in every field SameTool compares, not just its name.
    EXPECT_TRUE(SameTool(tools[0], ThreeTools()[1]));
}

TEST(ToolListEdits, EditorFieldsBecomeATool) {
    ToolEditorFields fields;
    fields.executable = "  \"/opt/my tools/lint\" ";
    fields.name = " Lint ";
    fields.parameters = " \"%File%\" --strict ";
    fields.folder = "\"/tmp/work dir\"";
    fields.triggers = TriggerBit(TrigShortcut2);
    fields.options = ToolWait | ToolDisabled;  // Disabled is not the editor's to set
    // The second argument is the tool's flags before editing: only ToolDisabled survives from them
    // (ToolHidden is dropped), while from the editor's options ToolDisabled is ignored and
    // ToolWait is taken.
    const ExternalTool tool = MakeToolFromFields(fields, ToolDisabled | ToolHidden);
    // Surrounding blanks are trimmed and the enclosing quotes removed; the space inside the path
    // stays.
    EXPECT_EQ(tool.executable, "/opt/my tools/lint");
    EXPECT_EQ(tool.name, "Lint");
    EXPECT_EQ(tool.parameters, "\"%File%\" --strict");  // parameters keep their quotes
    EXPECT_EQ(tool.workingFolder, "/tmp/work dir");
    EXPECT_EQ(tool.triggers, TriggerBit(TrigShortcut2));
    // A tool that was disabled in the list stays disabled; the old options go.
    EXPECT_EQ(tool.flags, std::uint32_t{ToolDisabled | ToolWait});
    EXPECT_EQ(MakeToolFromFields(fields, 0).flags, std::uint32_t{ToolWait});

    // The name is the last path part without its extension; a part with no extension is kept
    // whole.
    EXPECT_EQ(ToolNameFromExecutable("/usr/local/bin/format.sh"), "format");
    EXPECT_EQ(ToolNameFromExecutable("/usr/bin/true"), "true");
}

TEST(ToolListEdits, CommittingTellsWhetherAnythingChanged) {
    struct Case {
        const char* what;
        void (*edit)(ToolList&);
        bool changed;
    };
    // A change in any field counts, even a trailing blank or a trailing slash, so texts are
    // compared exactly as written.
    const Case cases[] = {
        {"nothing", [](ToolList&) {}, false},
        {"one removed", [](ToolList& t) { t.pop_back(); }, true},
        {"one added", [](ToolList& t) { t.push_back({}); }, true},
        {"reordered", [](ToolList& t) { MoveToolAt(t, 0, 1); }, true},
        {"a name", [](ToolList& t) { t[0].name = "a"; }, true},
        {"an executable", [](ToolList& t) { t[0].executable += " "; }, true},
        {"parameters", [](ToolList& t) { t[1].parameters = "x"; }, true},
        {"a folder", [](ToolList& t) { t[1].workingFolder = "/tmp/"; }, true},
        {"triggers", [](ToolList& t) { t[2].triggers = 1; }, true},
        {"a check mark",
         [](ToolList& t) {
             // Checking every row clears only C's ToolDisabled, a change in flags alone.
             ApplyToolChecks(t, {true, true, true});
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ToolList list = ThreeTools();
        ToolList copy = list;
        c.edit(copy);
        // CommitToolList copies the working copy into the list and reports whether they differed;
        // afterwards both hold the same tools in the same order.
        EXPECT_EQ(CommitToolList(copy, list), c.changed);
        EXPECT_EQ(list.size(), copy.size());
        for (std::size_t i = 0; i < list.size(); ++i) EXPECT_TRUE(SameTool(list[i], copy[i]));
        EXPECT_FALSE(CommitToolList(copy, list));  // applying again changes nothing
    }
}

}  // namespace
