// Wrapping in parentheses, inserted file paths and jumps between declarations.
#include "logic/editing_commands.h"

#include <gtest/gtest.h>

#include <string>

#include "text_edit_fixture.h"

namespace {

using core::kLinuxRules;
using core::kWindowsRules;

// In marked text "^" is the anchor and "@" the caret. The selection is the span between them in
// either order; the result puts the caret just before the closing parenthesis.
TEST(EditingCommands, WrapsTheSelectionInParentheses) {
    struct Case {
        const char* before;
        const char* after;
    } cases[] = {
        {"x = ^a + b@", "x = (^a + b@)"},
        {"x = @a + b^", "x = (^a + b@)"},  // the caret ends at the end either way
        {"f@", "f(@)"},
        {"^\xC3\xA9@", "(^\xC3\xA9@)"},
    };
    for (const auto& c : cases) {
        const test::MarkedDocument document = test::ParseMarked(c.before);
        const int start = std::min(document.anchor, document.caret);
        const int end = std::max(document.anchor, document.caret);
        const std::string selected =
            document.text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start));
        EXPECT_EQ(test::ApplyEdit(document.text,
                                  editor::WrapInParentheses(selected, document.anchor, document.caret)),
                  c.after)
            << c.before;
    }
}

// Only the last extension is replaced by ".data" plus the separator, so "my.game.monkey2" gives
// "my.game.data/". An empty path gives an empty folder.
TEST(EditingCommands, InsertedPathsStartInTheDataFolder) {
    EXPECT_EQ(editor::DocumentDataFolder("/games/shooter/main.monkey", kLinuxRules),
              "/games/shooter/main.data/");
    EXPECT_EQ(editor::DocumentDataFolder("/games/my.game.monkey2", kLinuxRules), "/games/my.game.data/");
    EXPECT_EQ(editor::DocumentDataFolder("C:\\Games\\main.cxs", kWindowsRules), "C:\\Games\\main.data\\");
    EXPECT_EQ(editor::DocumentDataFolder("", kLinuxRules), "");

    struct Case {
        const char* document;
        const char* lastOpen;
        bool dataExists;
        const char* start;
    } cases[] = {
        {"/games/main.monkey", "/last/", true, "/games/main.data/"},
        {"/games/main.monkey", "/last/", false, "/games/"},
        {"", "/last/", true, "/last/"},  // untitled
        {"", "", false, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(editor::ChooseInsertPathStart(c.document, c.lastOpen, c.dataExists, kLinuxRules), c.start)
            << c.document;
}

TEST(EditingCommands, InsertedPathsAreQuotedAndRelativeInSources) {
    struct Case {
        const char* chosen;
        const char* start;
        bool source;
        const char* inserted;
    } cases[] = {
        {"/games/main.data/gfx/ship.png", "/games/main.data/", true, "\"gfx/ship.png\""},
        {"C:\\Games\\main.data\\gfx\\ship.png", "C:\\Games\\main.data\\", true, "\"gfx/ship.png\""},
        {"C:\\Other\\ship.png", "C:\\Games\\main.data\\", true, "\"C:/Other/ship.png\""},
        // The start folder is compared exactly.
        {"c:\\games\\main.data\\ship.png", "C:\\Games\\main.data\\", true, "\"c:/games/main.data/ship.png\""},
        {"/games/main.data/ship.png", "", true, "\"/games/main.data/ship.png\""},
        // Other documents get the path as chosen.
        {"C:\\Games\\main.data\\ship.png", "C:\\Games\\main.data\\", false,
         "\"C:\\Games\\main.data\\ship.png\""},
        {"/a b/it's.png", "/x/", false, "\"/a b/it's.png\""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(editor::MakeInsertedPath(c.chosen, c.start, c.source), c.inserted) << c.chosen;

    const test::MarkedDocument document = test::ParseMarked("Load(^old@)");
    const editor::TextEdit edit =
        editor::InsertFilePath("/g/main.data/a.png", "/g/main.data/", true, document.anchor, document.caret);
    EXPECT_EQ(test::ApplyEdit(document.text, edit), "Load(\"a.png\"@)");
}

// Other fields keep their defaults; the jumps read only the document, line and kind.
editor::OutlineEntry Entry(int document, int line, int kind) {
    editor::OutlineEntry entry;
    entry.document = document;
    entry.line = line;
    entry.kind = kind;
    return entry;
}

TEST(EditingCommands, JumpsToTheNearestDeclarationInTheDirection) {
    constexpr int kDocument = 3;
    const editor::OutlineEntryList entries = {
        Entry(kDocument, 2, editor::kOutlineClass),
        Entry(kDocument, 4, editor::kOutlineField),
        Entry(kDocument, 5, editor::kOutlineMethod),
        Entry(kDocument, 9, editor::kOutlineLocal),
        Entry(kDocument, 12, editor::kOutlineFunction),
        Entry(7, 8, editor::kOutlineFunction),  // another document
    };
    struct Case {
        int caretLine;
        int direction;
        int line;
    } cases[] = {
        {8, editor::kJumpUp, 5},    {8, editor::kJumpDown, 12},  {5, editor::kJumpUp, 2},
        {5, editor::kJumpDown, 12}, {12, editor::kJumpDown, 19},              // below the last: the last line
        {2, editor::kJumpUp, 0},    {0, editor::kJumpDown, 2},   {-3, 7, 2},  // any downward direction
    };
    for (const auto& c : cases) {
        const editor::JumpTarget target =
            editor::JumpToDefinition(true, entries, kDocument, c.caretLine, 20, c.direction);
        EXPECT_EQ(target.kind, editor::JumpKind::Line) << c.caretLine << " " << c.direction;
        EXPECT_EQ(target.line, c.line) << c.caretLine << " " << c.direction;
    }
    // Direction 0 gives no jump. With the first argument false, the result is a page movement in
    // the chosen direction.
    EXPECT_EQ(editor::JumpToDefinition(true, entries, kDocument, 8, 20, 0).kind, editor::JumpKind::None);
    EXPECT_EQ(editor::JumpToDefinition(false, entries, kDocument, 8, 20, editor::kJumpUp).kind,
              editor::JumpKind::PageUp);
    EXPECT_EQ(editor::JumpToDefinition(false, entries, kDocument, 8, 20, editor::kJumpDown).kind,
              editor::JumpKind::PageDown);
    EXPECT_EQ(editor::JumpToDefinition(true, {}, kDocument, 0, 0, editor::kJumpDown).line, 0);
}

TEST(EditingCommands, JumpsOverAParsedSource) {
    const std::string source =
        "Strict\n"               // 0
        "Global g:Int\n"         // 1
        "Class Ship\n"           // 2
        "\tField x:Float\n"      // 3
        "\tMethod Move()\n"      // 4
        "\t\tLocal d:Int = 1\n"  // 5
        "\tEnd\n"                // 6
        "End\n"                  // 7
        "Function Main:Int()\n"  // 8
        "\tReturn 0\n"           // 9
        "End\n";                 // 10, 11
    const editor::OutlineParse parse = editor::ParseSourceOutline(source, 1);
    EXPECT_EQ(editor::JumpToDefinition(true, parse.entries, 1, 5, 12, editor::kJumpUp).line, 4);
    EXPECT_EQ(editor::JumpToDefinition(true, parse.entries, 1, 5, 12, editor::kJumpDown).line, 8);
    EXPECT_EQ(editor::JumpToDefinition(true, parse.entries, 1, 4, 12, editor::kJumpUp).line, 2);
    EXPECT_EQ(editor::JumpToDefinition(true, parse.entries, 1, 9, 12, editor::kJumpDown).line, 11);
}

}  // namespace
