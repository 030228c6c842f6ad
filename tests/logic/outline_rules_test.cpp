// The code outline's rows, chosen from entries the outline parser finds in real source.
#include "logic/outline_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "logic/ids.h"
#include "logic/outline_parser.h"
#include "logic/themes.h"

namespace {

using mainwindow::OutlineOptions;
using mainwindow::OutlineRow;

// Document id given both to the parser and to the row chooser; memory records are tagged with it,
// and a second document in the tests uses kDocument + 1 so the two can be told apart.
constexpr int kDocument = 3;

// One entry of each outline category, with zero-based lines: region "Setup" at 1, the interface at
// 2, class Circle at 5 with its method at 7 and function at 10, the marked comment at 14 and Main
// at 15. The Strict line and the field get no row, as RowsOfAllCategories expects.
const std::string kSource =
    "Strict\n"
    "'#Region Setup\n"
    "Interface Shape\n"
    "\tMethod Area:Float()\n"
    "End\n"
    "Class Circle Implements Shape\n"
    "\tField r:Float\n"
    "\tMethod Area:Float()\n"
    "\t\tReturn r\n"
    "\tEnd\n"
    "\tFunction Make:Circle(r:Float)\n"
    "\t\tReturn New Circle\n"
    "\tEnd\n"
    "End\n"
    "'? A marked comment\n"
    "Function Main()\n"
    "End\n";

// One document's side of the sidebar: its text and parsed entries, plus the collapsed states and
// expansion memory that carry over from one refill to the next, as they do after an edit.
struct Outline {
    std::string text;
    editor::OutlineEntryList entries;
    // Expansion records that ChooseOutlineRows reads and updates on every Fill; it is kept across
    // Parse calls.
    mainwindow::OutlineExpansionList memory;
    // Fill rebuilds this from the rows it returns, so a test flips one entry to act as a user's
    // click before the next Fill.
    std::vector<bool> shown;  // the collapsed state of the rows the list shows

    explicit Outline(std::string source) { Parse(std::move(source)); }
    // Only the text and entries are replaced; shown and memory stay, so the next Fill matches the
    // old rows' states against the new entries the way a refill after an edit does.
    void Parse(std::string source) {
        text = std::move(source);
        entries = editor::ParseSourceOutline(text, kDocument).entries;
    }
    std::vector<OutlineRow> Fill(const OutlineOptions& options = {}) {
        // The rows are chosen from the states of the previous fill, so the chooser can carry a
        // user's switch over to the new row list.
        auto rows = mainwindow::ChooseOutlineRows(entries, kDocument, text, options, shown, memory);
        // Cleared and refilled so its indexes line up with the rows just returned, not with the
        // old ones.
        shown.clear();
        for (const auto& row : rows) shown.push_back(row.collapsed);
        return rows;
    }
};

// "level text" of each row.
std::vector<std::string> Texts(const std::vector<OutlineRow>& rows) {
    std::vector<std::string> out;
    // For example, a method nested in a class reads "1 Area : Float()".
    for (const auto& row : rows) out.push_back(std::to_string(row.level) + " " + row.text);
    return out;
}

// Gives the index of the first row whose text matches exactly, or -1 when no row matches.
int FindRow(const std::vector<OutlineRow>& rows, const std::string& text) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].text == text) return static_cast<int>(i);
    }
    return -1;
}

// A method or function loses its keyword and gets " : " between name and return type, with the
// spaces after the colon collapsed; spaces just inside the opening parenthesis go but those before
// the closing one stay. A class keeps what follows its name, an interface keeps its whole line,
// and a lone keyword is left as it is.
TEST(OutlineRules, LineTextRules) {
    struct Case {
        const char* line;
        const char* name;
        int kind;
        const char* text;
    } cases[] = {
        {"Method Draw:Void()", "Draw", editor::kOutlineMethod, "Draw : Void()"},
        {"Method Draw:   Void()", "Draw", editor::kOutlineMethod, "Draw : Void()"},
        {"Function Main()", "Main", editor::kOutlineFunction, "Main ()"},
        {"Function Go(  x:Int )", "Go", editor::kOutlineFunction, "Go (x:Int )"},
        {"Class Foo Extends Bar", "Foo", editor::kOutlineClass, "Foo Extends Bar"},
        {"Class   Foo", "Foo", editor::kOutlineClass, "Foo"},
        {"Interface Shape", "Shape", editor::kOutlineInterface, "Interface Shape"},
        {"Method Area:Float() Abstract", "Area", editor::kOutlineMethod, "Area : Float() Abstract"},
        {"Method", "Method", editor::kOutlineMethod, "Method"},  // no word to drop
    };
    for (const auto& c : cases) {
        EXPECT_EQ(mainwindow::FormatOutlineLine(c.line, c.name, c.kind), c.text) << c.line;
    }
    // Tabs, spaces, CR and LF are trimmed at both ends only; the double space inside the line
    // survives.
    EXPECT_EQ(mainwindow::GetOutlineLineText("\t Method  Draw:Void()\t\r\n"), "Method  Draw:Void()");
    // Offset 3 lies in the second line, which starts at offset 2, so "b line" comes back without
    // its CR; an offset past the end gives an empty string.
    EXPECT_EQ(mainwindow::GetOutlineLineTextAt("a\nb line\r\nc", 3), "b line");
    EXPECT_EQ(mainwindow::GetOutlineLineTextAt("first", 0), "first");
    EXPECT_EQ(mainwindow::GetOutlineLineTextAt("x\n", 99), "");
}

// With default options every category is shown, framed by a top and a bottom row that carry
// tooltip keys instead of text. Class members stand at level 1, and each row's line is the
// zero-based source line it leads to.
TEST(OutlineRules, RowsOfAllCategories) {
    Outline outline(kSource);
    const auto rows = outline.Fill();
    struct Expected {
        std::string text;
        int level;
        int image;
        int color;
        int line;
        std::string tooltipKey;
    } expected[] = {
        {"", 0, core::SWI_OutlineTop, core::ThemeOutlineText, 0, "Sidebar.CodeTop"},
        {"Setup", 0, core::SWI_OutlineComment, core::ThemeOutlineComments, 1, ""},
        {"Interface Shape", 0, core::SWI_OutlineInterface, core::ThemeOutlineInterfaces, 2, ""},
        {"Circle Implements Shape", 0, core::SWI_OutlineClass, core::ThemeOutlineClasses, 5, ""},
        {"Area : Float()", 1, core::SWI_OutlineMethod, core::ThemeOutlineMethods, 7, ""},
        {"Make : Circle(r:Float)", 1, core::SWI_OutlineFunction, core::ThemeOutlineFunctions, 10, ""},
        {"A marked comment", 0, core::SWI_OutlineComment, core::ThemeOutlineComments, 14, ""},
        {"Main ()", 0, core::SWI_OutlineFunction, core::ThemeOutlineFunctions, 15, ""},
        {"", 0, core::SWI_OutlineBottom, core::ThemeOutlineText, mainwindow::kOutlineBottomLine,
         "Sidebar.CodeBottom"},
    };
    // Asserted so that the indexed loop below cannot read past the end of either array.
    ASSERT_EQ(rows.size(), std::size(expected));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].text, expected[i].text) << i;
        EXPECT_EQ(rows[i].level, expected[i].level) << i;
        EXPECT_EQ(rows[i].image, expected[i].image) << i;
        EXPECT_EQ(rows[i].colorRole, expected[i].color) << i;
        EXPECT_EQ(rows[i].line, expected[i].line) << i;
        EXPECT_EQ(rows[i].tooltipKey, expected[i].tooltipKey) << i;
        EXPECT_FALSE(rows[i].lineTooltip) << i;  // normal mode: the line is the text
        EXPECT_TRUE(rows[i].collapsed) << i;     // ExpandClasses off
    }
}

TEST(OutlineRules, CategoriesChooseTheRows) {
    Outline outline(kSource);
    OutlineOptions options;
    // Interface methods only with ExpandInterfaces.
    options.expandInterfaces = true;
    // Index 3 because the top row is 0, Setup is 1 and Interface Shape is 2, so the interface's
    // method now follows its interface directly.
    EXPECT_EQ(FindRow(outline.Fill(options), "Area : Float()"), 3);

    // Without methods and functions the class stands alone; without classes its members
    // move out to level 0.
    options = {};
    options.categories = mainwindow::OutlineClasses;
    // Setting categories replaces the whole mask, so the top and bottom rows go too and only the
    // class remains.
    EXPECT_EQ(Texts(outline.Fill(options)), std::vector<std::string>{"0 Circle Implements Shape"});
    options.categories =
        mainwindow::OutlineMethods | mainwindow::OutlineFunctions | mainwindow::OutlineInterfaces;
    options.expandInterfaces = true;
    // The interface's method stays at level 1 under its interface, while Circle's Area and Make
    // drop to level 0 because there is no class row for them to stand under.
    EXPECT_EQ(Texts(outline.Fill(options)),
              (std::vector<std::string>{"0 Interface Shape", "1 Area : Float()", "0 Area : Float()",
                                        "0 Make : Circle(r:Float)", "0 Main ()"}));
    options.categories = mainwindow::OutlineComments | mainwindow::OutlineRegions;
    // Comments and regions are two separate bits; together they give only the region name and the
    // marked comment's text.
    EXPECT_EQ(Texts(outline.Fill(options)), (std::vector<std::string>{"0 Setup", "0 A marked comment"}));

    // A text document shows only the top and bottom rows.
    options = {};
    // The entries are still there, but a text document ignores them and shows only the frame.
    options.sourceDocument = false;
    const auto rows = outline.Fill(options);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].image, core::SWI_OutlineTop);
    EXPECT_EQ(rows[1].image, core::SWI_OutlineBottom);
}

// A nested class's row stands under its outer class's, and the outer class's members
// after it are listed under the outer class again, whichever categories are shown.
TEST(OutlineRules, NestedClassesKeepTheirMembersTogether) {
    // Inner closes with "End Class" and Outer goes on with Later, so the chooser has to return to
    // Outer's level after Inner ends.
    Outline outline(
        "Class Outer\n"
        "  Method First()\n"
        "  End\n"
        "  Class Inner\n"
        "    Method Deep()\n"
        "    End\n"
        "  End Class\n"
        "  Method Later()\n"
        "  End\n"
        "End\n"
        "Class Next\n"
        "  Method Own()\n"
        "  End\n"
        "End\n"
        "Function Main()\n"
        "End\n");
    OutlineOptions options;
    // Every bit except OutlineTopBottom, so the expected list has no top or bottom row.
    options.categories = 0xFFFF & ~mainwindow::OutlineTopBottom;
    EXPECT_EQ(Texts(outline.Fill(options)),
              (std::vector<std::string>{"0 Outer", "1 First ()", "1 Inner", "2 Deep ()", "1 Later ()",
                                        "0 Next", "1 Own ()", "0 Main ()"}));
    // Without class rows every member stands at the top.
    options.categories = mainwindow::OutlineMethods | mainwindow::OutlineFunctions;
    // Deep, which is two classes down, also lands at level 0.
    EXPECT_EQ(Texts(outline.Fill(options)),
              (std::vector<std::string>{"0 First ()", "0 Deep ()", "0 Later ()", "0 Own ()", "0 Main ()"}));
}

// Compact rows of declarations show their line as the tooltip, made from the line the
// row leads to when it is shown; comment and region rows have none, the top and bottom
// rows their own.
TEST(OutlineRules, CompactRowsShowTheLineAsTooltip) {
    Outline outline(kSource);
    OutlineOptions options;
    // In compact mode the row text is just the name; the trimmed source line is given as the
    // tooltip instead.
    options.compact = true;
    const auto rows = outline.Fill(options);
    std::vector<std::string> lines;
    // Splits the text into lines at '\n'. kSource ends with a newline, so the last find lands on
    // it and from reaches text.size().
    for (std::size_t from = 0; from < outline.text.size();) {
        const std::size_t end = outline.text.find('\n', from);
        lines.push_back(outline.text.substr(from, end - from));
        from = end + 1;
    }
    struct Expected {
        std::string text;
        std::string tooltip;  // the line's text when the row asks for it
        std::string tooltipKey;
    } expected[] = {
        {"", "", "Sidebar.CodeTop"},         {"Setup", "", ""},
        {"Shape", "Interface Shape", ""},    {"Circle", "Class Circle Implements Shape", ""},
        {"Area", "Method Area:Float()", ""}, {"Make", "Function Make:Circle(r:Float)", ""},
        {"A marked comment", "", ""},        {"Main", "Function Main()", ""},
        {"", "", "Sidebar.CodeBottom"},
    };
    ASSERT_EQ(rows.size(), std::size(expected));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i].text, expected[i].text);
        EXPECT_EQ(rows[i].tooltipKey, expected[i].tooltipKey);
        // Only declaration rows ask for the line tooltip; region, comment, top and bottom rows do
        // not.
        EXPECT_EQ(rows[i].lineTooltip, !expected[i].tooltip.empty());
        if (!rows[i].lineTooltip) continue;
        // Asserted first so that the line index cannot run past the split lines.
        ASSERT_LT(static_cast<std::size_t>(rows[i].line), lines.size());
        EXPECT_EQ(mainwindow::GetOutlineLineText(lines[static_cast<std::size_t>(rows[i].line)]),
                  expected[i].tooltip);
    }
}

TEST(OutlineRules, RemembersRowsTheUserSwitched) {
    // ExpandClasses is on, so a class row is expanded by default and only a collapse differs from
    // that default.
    Outline outline("Class Alpha\nEnd\nClass Circle\n\tMethod M()\n\tEnd\nEnd\n");
    OutlineOptions options;
    options.expandClasses = true;
    auto rows = outline.Fill(options);
    int circle = FindRow(rows, "Circle");
    EXPECT_FALSE(rows[static_cast<std::size_t>(circle)].collapsed);

    // The user collapses Circle; a line is inserted above it: found again by name.
    outline.shown[static_cast<std::size_t>(circle)] = true;
    // Putting Zero first shifts every row down by one, so Circle's old index now points at Alpha;
    // Circle's state has to follow its name.
    outline.Parse("Class Zero\nEnd\n" + outline.text);
    rows = outline.Fill(options);
    circle = FindRow(rows, "Circle");
    EXPECT_EQ(circle, FindRow(rows, "Alpha") + 1);
    EXPECT_TRUE(rows[static_cast<std::size_t>(circle)].collapsed);
    // Alpha now sits at Circle's old index but stays expanded, so the state was not carried by
    // position here.
    EXPECT_FALSE(rows[static_cast<std::size_t>(FindRow(rows, "Alpha"))].collapsed);
    EXPECT_FALSE(rows[static_cast<std::size_t>(FindRow(rows, "Zero"))].collapsed);

    // Renamed in place: found again by its row.
    const std::string source = outline.text;
    // 12 is the length of "Class Circle", so only the name is swapped for Ring. No row is named
    // Circle any more, so the state is found by the row's place.
    outline.Parse(source.substr(0, source.find("Class Circle")) + "Class Ring" +
                  source.substr(source.find("Class Circle") + 12));
    rows = outline.Fill(options);
    EXPECT_EQ(FindRow(rows, "Ring"), circle);
    EXPECT_TRUE(rows[static_cast<std::size_t>(circle)].collapsed);

    // The user expands it again: back to the default, nothing more to remember.
    outline.shown[static_cast<std::size_t>(circle)] = false;
    rows = outline.Fill(options);
    EXPECT_FALSE(rows[static_cast<std::size_t>(circle)].collapsed);

    // One record per class row, none marked between refills.
    EXPECT_EQ(outline.memory.size(), 3u);
    for (const auto& record : outline.memory) {
        EXPECT_EQ(record.document, kDocument);
        EXPECT_EQ(record.mark, mainwindow::OutlineMark::None);
    }
}

TEST(OutlineRules, EachDocumentKeepsItsOwnMemory) {
    // By default a class row is collapsed, so expanding it is the switch that gets remembered.
    Outline first("Class Shared\nEnd\n");
    auto rows = first.Fill();
    const int shared = FindRow(rows, "Shared");
    // The user expands Shared; the Fill below stores that state for kDocument.
    first.shown[static_cast<std::size_t>(shared)] = false;  // expanded by the user
    first.Fill();

    // Another document with a class of the same name, filled into a new list.
    editor::OutlineEntryList both = first.entries;
    const std::string secondText = "Class Shared\nEnd\n";
    auto secondEntries = editor::ParseSourceOutline(secondText, kDocument + 1).entries;
    both.insert(both.end(), secondEntries.begin(), secondEntries.end());
    // No shown states are passed, as for a list filled for the first time. Shared stays at its
    // collapsed default even though a record for a class of that name exists under kDocument.
    rows = mainwindow::ChooseOutlineRows(both, kDocument + 1, secondText, {}, {}, first.memory);
    EXPECT_TRUE(rows[static_cast<std::size_t>(FindRow(rows, "Shared"))].collapsed);
    // And the first document's state survives the other's refill.
    rows = mainwindow::ChooseOutlineRows(both, kDocument, first.text, {}, first.shown, first.memory);
    EXPECT_FALSE(rows[static_cast<std::size_t>(FindRow(rows, "Shared"))].collapsed);

    // Only kDocument's records are dropped; the single record left belongs to the second document.
    mainwindow::ForgetOutlineExpansion(first.memory, kDocument);
    for (const auto& record : first.memory) EXPECT_EQ(record.document, kDocument + 1);
    EXPECT_EQ(first.memory.size(), 1u);
}

// Every field of a row, to compare two choices whole.
std::string Describe(const OutlineRow& row) {
    // Every field is joined with "|", so comparing two lists of these strings shows exactly which
    // row and field differ.
    return std::to_string(row.level) + "|" + row.text + "|" + (row.lineTooltip ? "line" : "") + "|" +
           row.tooltipKey + "|" + std::to_string(row.image) + "|" + std::to_string(row.colorRole) + "|" +
           std::to_string(row.line) + "|" + (row.collapsed ? "collapsed" : "expanded");
}

std::vector<std::string> Describe(const std::vector<OutlineRow>& rows) {
    std::vector<std::string> out;
    for (const auto& row : rows) out.push_back(Describe(row));
    return out;
}

// Records are compared by document, name and row.
std::vector<std::string> Describe(const mainwindow::OutlineExpansionList& memory) {
    std::vector<std::string> out;
    for (const auto& record : memory)
        out.push_back(std::to_string(record.document) + " " + record.name + " " + std::to_string(record.row));
    return out;
}

// Rows chosen a few entries at a time give what one choice of all gives, through edits
// that add, remove, rename and move classes while the user switches rows; another
// document's entries lie among them and stay out.
TEST(OutlineRules, RowsChosenInPartsMatchOneChoice) {
    // Has a Circle of the same name as kSource's class, so any of this document's entries leaking
    // into the rows or the memory would show up in the comparison.
    const std::string other = "Class Circle\nEnd\nFunction Elsewhere()\nEnd\n";
    // The edits are applied in order against the same memory and states, each one standing for a
    // refill after the previous edit; the empty edit at the end removes every row.
    const std::vector<std::string> edits = {
        kSource,
        "Class Zero\nEnd\n" + kSource,                                  // lines moved down
        "Class Zero\nEnd\n" + kSource + "Class circle\nEnd\n",          // a name twice
        "Class Zero\nEnd\nStrict\nClass Ring Implements Shape\nEnd\n",  // renamed, rows gone
        // Rows nested in rows that an earlier part opened.
        "Class Outer\n Class Inner\n  Method A()\n  End\n End\n Method B()\n End\nEnd\n" + kSource,
        "",
    };
    struct Options {
        const char* name;
        OutlineOptions options;
    };
    std::vector<Options> optionSets(4);
    optionSets[0].name = "defaults";
    optionSets[1].name = "compact, classes expanded";
    optionSets[1].options.compact = true;
    optionSets[1].options.expandClasses = true;
    optionSets[2].name = "no top and bottom, interface methods";
    optionSets[2].options.categories = 0xFFFF & ~mainwindow::OutlineTopBottom;
    optionSets[2].options.expandInterfaces = true;
    optionSets[3].name = "not a source document";
    optionSets[3].options.sourceDocument = false;
    for (const Options& set : optionSets) {
        // Parts of 1, 2 and 7 entries per step, so a part boundary falls at different places
        // within nested classes.
        for (const std::size_t part : {std::size_t{1}, std::size_t{2}, std::size_t{7}}) {
            SCOPED_TRACE(std::string(set.name) + ", parts of " + std::to_string(part));
            // Two memories, one fed by the stream and one by whole choices, compared after each
            // edit so both paths keep records the same way.
            mainwindow::OutlineExpansionList wholeMemory, partsMemory;
            std::vector<bool> shown;
            for (std::size_t e = 0; e < edits.size(); ++e) {
                editor::OutlineEntryList entries = editor::ParseSourceOutline(other, kDocument + 1).entries;
                const auto own = editor::ParseSourceOutline(edits[e], kDocument).entries;
                // Inserted after the other document's first entry, so its remaining entries follow
                // this document's ones.
                entries.insert(entries.begin() + 1, own.begin(), own.end());

                mainwindow::OutlineRowChoice choice;
                // Starting takes entries, options, states and memory but no text; the text comes
                // in slices with each step.
                mainwindow::StartOutlineRowStream(choice, entries, kDocument, set.options, shown,
                                                  partsMemory);
                std::vector<OutlineRow> inParts;
                // Each part is given the lines of its entries only.
                const std::string& text = edits[e];
                std::size_t steps = 0;
                // Each step gets only the lines that the next part's entries occupy, together with
                // the offset of that slice in the whole text. Once no entries remain, from and to
                // stay 0, the slice is empty and the step reports done.
                for (bool done = false; !done; ++steps) {
                    std::size_t from = 0, to = 0;
                    if (choice.next < choice.end) {
                        // GetOutlineChoicePartEnd gives one past the part's last entry, hence the
                        // minus one.
                        const std::size_t last = mainwindow::GetOutlineChoicePartEnd(choice, part) - 1;
                        const auto start = static_cast<std::size_t>(entries[choice.next].start);
                        // Backs up to the start of the line holding the part's first entry; an
                        // entry at offset 0 is already on the first line.
                        from = start == 0 ? 0 : text.rfind('\n', start - 1) + 1;
                        // Clamped to the text size because a last line with no newline makes find
                        // return npos.
                        to = std::min(text.find('\n', static_cast<std::size_t>(entries[last].start)),
                                      text.size());
                    }
                    done = mainwindow::StepOutlineRowChoice(
                        choice, entries, std::string_view(text).substr(from, to - from), part, from);
                    // Rows are taken after every step, so each part's rows are collected as soon
                    // as they are made.
                    for (auto& row : mainwindow::TakeOutlineChoiceRows(choice))
                        inParts.push_back(std::move(row));
                }
                // Ending the stream gives the remaining rows and records the states in
                // partsMemory, which the next check compares.
                for (auto& row : mainwindow::EndOutlineRowStream(choice, partsMemory))
                    inParts.push_back(std::move(row));
                const auto whole = mainwindow::ChooseOutlineRows(entries, kDocument, edits[e], set.options,
                                                                 shown, wholeMemory);
                EXPECT_EQ(Describe(inParts), Describe(whole)) << "edit " << e;
                EXPECT_EQ(Describe(partsMemory), Describe(wholeMemory)) << "edit " << e;
                if (set.options.sourceDocument) {
                    // Makes sure the entries were really split across steps; for example, 8
                    // entries in parts of 2 need at least 4 steps.
                    EXPECT_GE(steps, own.size() / part) << "edit " << e;
                }

                // The user switches every other row before the next refill.
                shown.clear();
                // Even-indexed rows are flipped, so the next edit starts with user switches on
                // half the rows, and both paths receive the same ones.
                for (std::size_t i = 0; i < whole.size(); ++i)
                    shown.push_back(i % 2 == 0 ? !whole[i].collapsed : whole[i].collapsed);
            }
        }
    }
}

// Rows streamed a few entries at a time, each part taken as soon as it is made, are the
// rows of one choice, collapsed as the user switched them; a stream given up halfway
// leaves the memory as it was, so the next one reads the same states.
TEST(OutlineRules, RowsStreamedMatchOneChoice) {
    // The unclosed Open class makes the following entries nest under a class with no end.
    const std::vector<std::string> edits = {
        kSource,
        "Class Zero\nEnd\n" + kSource,                                  // lines moved down
        "Class Zero\nEnd\nClass Open\n" + kSource,                      // a class never closed
        "Class Zero\nEnd\n" + kSource + "Class circle\nEnd\n",          // a name twice
        "Class Zero\nEnd\nStrict\nClass Ring Implements Shape\nEnd\n",  // renamed, rows gone
    };
    struct Case {
        const char* name;
        bool compact, expandClasses;
        std::size_t part;
    } cases[] = {
        {"parts of 1", false, false, 1},
        {"parts of 3, compact", true, false, 3},
        {"parts of 2, classes expanded", false, true, 2},
    };
    // Steps through the whole text each time with no offset. With giveUp set, it returns as soon
    // as more than two rows are out, without ending the stream.
    const auto streamed = [](const Case& c, const editor::OutlineEntryList& entries, const std::string& text,
                             const OutlineOptions& options, const std::vector<bool>& shown,
                             mainwindow::OutlineExpansionList& memory, bool giveUp) {
        mainwindow::OutlineRowChoice choice;
        mainwindow::StartOutlineRowStream(choice, entries, kDocument, options, shown, memory);
        std::vector<OutlineRow> rows;
        while (choice.next < choice.end) {
            mainwindow::StepOutlineRowChoice(choice, entries, text, c.part);
            for (auto& row : mainwindow::TakeOutlineChoiceRows(choice)) rows.push_back(std::move(row));
            if (giveUp && rows.size() > 2) return rows;
        }
        for (auto& row : mainwindow::EndOutlineRowStream(choice, memory)) rows.push_back(std::move(row));
        return rows;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OutlineOptions options;
        options.compact = c.compact;
        options.expandClasses = c.expandClasses;
        mainwindow::OutlineExpansionList wholeMemory, streamMemory;
        std::vector<bool> shown;
        for (std::size_t e = 0; e < edits.size(); ++e) {
            const auto entries = editor::ParseSourceOutline(edits[e], kDocument).entries;
            // A copy taken before the stream that is given up, to check afterwards that the memory
            // is unchanged.
            const auto before = streamMemory;
            streamed(c, entries, edits[e], options, shown, streamMemory, true);
            EXPECT_EQ(Describe(streamMemory), Describe(before)) << "edit " << e;
            // A full stream run from the same states and memory that the abandoned one started
            // with.
            const auto inStream = streamed(c, entries, edits[e], options, shown, streamMemory, false);
            const auto whole =
                mainwindow::ChooseOutlineRows(entries, kDocument, edits[e], options, shown, wholeMemory);
            EXPECT_EQ(Describe(inStream), Describe(whole)) << "edit " << e;
            EXPECT_EQ(Describe(streamMemory), Describe(wholeMemory)) << "edit " << e;

            // The user switches every other class row before the next refill.
            shown.clear();
            // Only class rows at odd indexes are flipped, since those are the rows whose states
            // the memory keeps.
            for (std::size_t i = 0; i < whole.size(); ++i)
                shown.push_back(whole[i].image == core::SWI_OutlineClass && i % 2 == 1 ? !whole[i].collapsed
                                                                                       : whole[i].collapsed);
        }
    }
}

// Each tree menu command maps to its category bit; compact, which is not a category, and an
// unrelated command map to 0.
TEST(OutlineRules, CategoryCommandsAndTicks) {
    struct Case {
        int command;
        int bit;
    } cases[] = {
        {core::SWM_TreeClasses, mainwindow::OutlineClasses},
        {core::SWM_TreeMethods, mainwindow::OutlineMethods},
        {core::SWM_TreeFunctions, mainwindow::OutlineFunctions},
        {core::SWM_TreeComments, mainwindow::OutlineComments},
        {core::SWM_TreeTopBottom, mainwindow::OutlineTopBottom},
        {core::SWM_TreeCompact, 0},
        {core::SWM_TreeInterfaces, mainwindow::OutlineInterfaces},
        {core::SWM_TreeRegions, mainwindow::OutlineRegions},
        {core::SWM_ProjectsAdd, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(mainwindow::GetOutlineCategoryOfCommand(c.command), c.bit) << c.command;

    // 0xFFFD means the methods bit was cleared from the full mask; toggling a second time sets it
    // back.
    const int categories = mainwindow::ToggleOutlineCategories(0xFFFF, mainwindow::OutlineMethods);
    EXPECT_EQ(categories, 0xFFFD);
    EXPECT_EQ(mainwindow::ToggleOutlineCategories(categories, mainwindow::OutlineMethods), 0xFFFF);
    // Eight ticks come back, and every one except the methods command is checked.
    const auto ticks = mainwindow::GetOutlineMenuTicks(categories, true);
    ASSERT_EQ(ticks.size(), 8u);
    for (const auto& tick : ticks) {
        const bool expected = tick.command != core::SWM_TreeMethods;
        EXPECT_EQ(tick.checked, expected) << tick.command;
    }
    EXPECT_FALSE(mainwindow::GetOutlineMenuTicks(0, false).back().checked);
}

}  // namespace
