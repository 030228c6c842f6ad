// Commenting, uncommenting and toggling line comments as transformations of the
// selected lines, checked by applying the edit to the whole document.
#include "logic/line_comments.h"

#include <gtest/gtest.h>

#include <string>

#include "text_edit_fixture.h"

namespace {

enum class Command { Comment, Uncomment, Toggle };

struct Case {
    Command command;
    int tabWidth;
    const char* before;  // "@" caret, "^" anchor
    const char* after;
};

std::string RunCommand(Command command, int tabWidth, const std::string& marked) {
    const test::MarkedDocument document = test::ParseMarked(marked);
    const editor::LineBlockRange block =
        editor::FindSelectedLines(document.text, document.anchor, document.caret);
    editor::LineCommandInput input;
    input.lines =
        std::string_view(document.text)
            .substr(static_cast<std::size_t>(block.start), static_cast<std::size_t>(block.end - block.start));
    input.linesStart = block.start;
    input.anchor = document.anchor;
    input.caret = document.caret;
    input.tabWidth = tabWidth;
    const editor::MultiRangeEdit edit = command == Command::Toggle
                                            ? editor::ToggleLineComments(input)
                                            : editor::CommentLines(input, command == Command::Comment);
    // Only the selected lines are ever touched.
    for (const editor::TextReplacement& replacement : edit.replacements) {
        EXPECT_GE(replacement.start, block.start) << marked;
        EXPECT_LE(replacement.end, block.end) << marked;
    }
    return test::ApplyEdit(document.text, edit);
}

void RunCases(const Case* cases, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        const Case& c = cases[i];
        EXPECT_EQ(RunCommand(c.command, c.tabWidth, c.before), c.after)
            << "case " << i << " tab width " << c.tabWidth << ": " << c.before;
    }
}

TEST(LineComments, PrefixIsTheMarkPaddedToTheTabWidth) {
    EXPECT_EQ(editor::MakeCommentPrefix(1), "'");
    EXPECT_EQ(editor::MakeCommentPrefix(2), "' ");
    EXPECT_EQ(editor::MakeCommentPrefix(4), "'   ");
    EXPECT_EQ(editor::MakeCommentPrefix(0), "'");  // never less than the mark itself
}

TEST(LineComments, CommentAndUncommentLines) {
    const Case cases[] = {
        // Commenting: the caret of an empty selection at the line start goes two bytes
        // into the line, whatever the tab width.
        {Command::Comment, 4, "@x = 1", "' @  x = 1"},
        {Command::Comment, 2, "@x = 1", "' @x = 1"},
        {Command::Comment, 1, "@x = 1", "'x@ = 1"},
        {Command::Comment, 1, "@", "'@"},         // a line shorter than the step: its end
        {Command::Comment, 2, "\t@x", "' \t@x"},  // not at the line start: moves along
        {Command::Comment, 2, "x = ^1@", "' x = ^1@"},
        {Command::Comment, 2, "@", "' @"},  // an empty line is commented too
        // Several lines: every one, blank ones included, then the whole lines selected.
        {Command::Comment, 2, "^a\n  b\n@c", "@' a\n'   b\n' c^"},
        {Command::Comment, 2, "@a\n\nb^", "@' a\n' \n' b^"},
        {Command::Comment, 2, "^a\r\n@b\r\nc", "@' a\r\n' b^\r\nc"},  // ends at a line start: included
        {Command::Comment, 3, "x\r^a\rb@\ry", "x\r@'  a\r'  b^\ry"},
        // Uncommenting: the mark and up to tab width - 1 blanks, or tabs, after it; a
        // caret at the line start goes two bytes in as after commenting.
        {Command::Uncomment, 4, "@'   x = 1", "x @= 1"},
        {Command::Uncomment, 4, "@'\t\t\tx = 1", "x @= 1"},
        {Command::Uncomment, 4, "@'x", "x@"},            // only the mark
        {Command::Uncomment, 4, "'  x @= 1", "x @= 1"},  // the longest run that is there
        {Command::Uncomment, 2, "@'   x", "  @x"},       // one blank belongs to the prefix
        {Command::Uncomment, 4, "@'\t x", " x@"},        // blanks or tabs, not mixed
        {Command::Uncomment, 4, "\t  '  x@", "\t  x@"},  // found after the indentation
        {Command::Uncomment, 2, "x ' not a comment@", "x ' not a comment@"},
        {Command::Uncomment, 3, "^x\n'  y\n  'z@", "@x\ny\n  z^"},
        {Command::Uncomment, 3, "'@  x", "@x"},  // a caret inside the removed prefix
        {Command::Uncomment, 2, "' a^b@", "a^b@"},
        // The step stays on its line and on a character boundary (two bytes would run
        // into the next line or into the euro sign).
        {Command::Uncomment, 2, "@'\nnext", "@\nnext"},
        {Command::Uncomment, 2, "@'a\nnext", "a@\nnext"},
        {Command::Uncomment, 2, "@'\xE2\x82\xAC", "@\xE2\x82\xAC"},
        {Command::Uncomment, 2, "@' ", "@"},
        {Command::Uncomment, 3, "@'  \xC3\xA9t\xC3\xA9", "\xC3\xA9@t\xC3\xA9"},
    };
    RunCases(cases, std::size(cases));
}

TEST(LineComments, ToggleCommentsOrUncommentsTheWholeBlock) {
    const Case cases[] = {
        // A code line anywhere: every line is commented, commented ones again.
        {Command::Toggle, 2, "^a\n' b\n@c", "@' a\n' ' b\n' c^"},
        {Command::Toggle, 2, "x@", "' x@"},
        {Command::Toggle, 2, "@x", "@' x"},
        {Command::Toggle, 4, "^  a\n\n@b", "@'     a\n'   \n'   b^"},
        // Only commented and blank lines: the exact prefix goes.
        {Command::Toggle, 2, "^' a\n\n  ' b@", "@a\n\n  b^"},
        {Command::Toggle, 2, "^' a\r\n\t' b\r\n@", "@a\r\n\tb\r\n^"},
        {Command::Toggle, 4, "^'   a\n'  b@", "@a\n'  b^"},  // a short prefix stays
        {Command::Toggle, 2, "'x@", "'x@"},                  // a mark without the full prefix
        {Command::Toggle, 2, "' x^ = 1@", "x^ = 1@"},
        // Blank lines only: nothing changes, but the lines are selected as always.
        {Command::Toggle, 2, "  ^\n\t@", "@  \n\t^"},
        {Command::Toggle, 2, "  @", "  @"},
    };
    RunCases(cases, std::size(cases));
}

TEST(LineComments, CommentThenUncommentGivesTheLinesBack) {
    const char* texts[] = {
        "x = 1",
        "\tIf a\n\t\tb()\n\tEnd",
        "  mixed\r\n\r\n\t  indents\r\n",
        "' already a comment\ncode",
        "\xC3\xA9t\xC3\xA9 = 1\n\xE2\x82\xAC",
    };
    for (int tabWidth = 1; tabWidth <= 8; ++tabWidth) {
        for (const char* text : texts) {
            const std::string all = std::string("^") + text + "@";
            const std::string plain = test::ParseMarked(all).text;
            for (Command first : {Command::Comment, Command::Toggle}) {
                const std::string commented = RunCommand(first, tabWidth, all);
                const Command back = first == Command::Comment ? Command::Uncomment : Command::Toggle;
                const std::string restored = RunCommand(back, tabWidth, commented);
                EXPECT_EQ(test::ParseMarked(restored).text, plain)
                    << "tab width " << tabWidth << ": " << text;
            }
        }
    }
}

}  // namespace
