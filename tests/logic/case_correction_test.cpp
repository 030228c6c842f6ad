/*
 * Tests when a keyword or declared type just typed is re-cased, which keystrokes open completion
 * or end a word, and how a new line copies its indent. Each case builds a query holding the line,
 * its document offset, where the word ends and the style just before that end. DecideKeywordCase
 * returns either nothing or a correction naming the editor, the byte range, the text found and the
 * replacement. The keyword tables are built first, in the fixture's SetUp.
 */
#include "logic/case_correction.h"

#include <gtest/gtest.h>

#include <string>

#include "logic/auto_indent.h"
#include "logic/completion.h"
#include "logic/ids.h"
#include "logic/keywords.h"
#include "logic/source_text.h"

namespace {

// An arbitrary editor id, checked to come back unchanged in every correction.
constexpr int kEditor = 9;

class CaseCorrection : public ::testing::Test {
  protected:
    // MyType is registered as a type, so a lowercase "mytype" in type style is corrected to it.
    void SetUp() override { editor::BuildKeywordMaps(tables_, "", "MyType"); }
    // `line` starts at byte 100 of the document; the word ends `after` bytes before its end.
    std::optional<editor::CaseCorrection> Decide(const std::string& line, int after = 1,
                                                 int style = core::SWSS_Normal) {
        editor::KeywordCaseQuery query;
        query.editor = kEditor;
        query.line = line;
        query.lineStart = 100;
        // For example, "  print " with after 1 gives wordEnd 100 + 8 - 1 = 107, and the correction
        // covers 102 to 107.
        query.wordEnd = 100 + static_cast<int>(line.size()) - after;
        query.styleBeforeWordEnd = style;
        return editor::DecideKeywordCase(tables_, query);
    }
    editor::KeywordTables tables_;
};

// No correction is made inside comments, remarks or strings, or for words that are not keywords.
// Where "print" is followed by a three-byte character, after 1 lands inside that character and
// nothing is done, while after 3 gives end 105, just past the word. A two-byte mark before the
// word moves its start to 102.
TEST_F(CaseCorrection, Decisions) {
    struct Case {
        const char* line;
        int after;
        int style;
        bool corrected;
        int start;
        const char* expected;
        const char* replacement;
    } cases[] = {
        {"  print ", 1, core::SWSS_Keyword, true, 102, "print", "Print"},
        {"x = PRINT(", 1, core::SWSS_Keyword, true, 104, "PRINT", "Print"},
        {"Local v:mytype(", 1, core::SWSS_Type, true, 108, "mytype", "MyType"},
        {"ENDIF\r\n", 2, core::SWSS_Keyword, true, 100, "ENDIF", "Endif"},
        {"\xC2\xABprint ", 1, core::SWSS_Keyword, true, 102, "print", "Print"},  // after a quotation mark
        {"Print ", 1, core::SWSS_Keyword, false, 0, "", ""},                     // already right
        {"' print ", 1, core::SWSS_Comment, false, 0, "", ""},
        {"#Rem print ", 1, core::SWSS_Remark, false, 0, "", ""},
        {"\"print ", 1, core::SWSS_String, false, 0, "", ""},
        {"printer ", 1, core::SWSS_Identifier, false, 0, "", ""},        // not a keyword
        {"print\xC3\xA9 ", 1, core::SWSS_Identifier, false, 0, "", ""},  // one word with the letter
        {"\xC3\xA9print ", 1, core::SWSS_Identifier, false, 0, "", ""},
        {"print\xE2\x82\xAC", 1, core::SWSS_Keyword, false, 0, "", ""},  // inside the typed character
        {"print\xE2\x82\xAC", 3, core::SWSS_Keyword, true, 100, "print", "Print"},
        {"print ", 6, core::SWSS_Normal, false, 0, "", ""},  // nothing before it
    };
    for (const auto& c : cases) {
        auto correction = Decide(c.line, c.after, c.style);
        ASSERT_EQ(correction.has_value(), c.corrected) << c.line;
        if (!correction) continue;
        EXPECT_EQ(correction->editor, kEditor);
        EXPECT_EQ(correction->start, c.start) << c.line;
        // The range always ends at the queried word end.
        EXPECT_EQ(correction->end, 100 + static_cast<int>(std::string(c.line).size()) - c.after) << c.line;
        EXPECT_EQ(correction->expected, c.expected) << c.line;
        EXPECT_EQ(correction->replacement, c.replacement) << c.line;
    }
}

// A word whose letters continue past wordEnd is not finished, so "print" inside "printing" is left
// alone. wordEnd 0 has no word before it.
TEST_F(CaseCorrection, WordStillBeingTypedIsLeftAlone) {
    // The word goes on past the position: Return pressed inside "printing".
    editor::KeywordCaseQuery query;
    query.line = "printing";
    query.lineStart = 0;
    query.wordEnd = 5;
    EXPECT_FALSE(editor::DecideKeywordCase(tables_, query).has_value());
    query.wordEnd = 0;
    EXPECT_FALSE(editor::DecideKeywordCase(tables_, query).has_value());
}

// Completion opens on letters, digits, #, %, ., ? and _, but not on $, a blank, (, a line break or
// a non-ASCII letter. A word ends on a blank, (, ., $ and both non-ASCII characters tested, but
// not on letters, digits, _, # or line breaks.
TEST(TypedCharacters, WhichKeystrokesCompleteOrCorrect) {
    for (char32_t ch : {U'a', U'Z', U'7', U'#', U'%', U'.', U'?', U'_'})
        EXPECT_TRUE(editor::TypedCharacterOpensCompletion(ch));
    for (char32_t ch : {U'$', U' ', U'(', U'\n', U'\u00E9'})
        EXPECT_FALSE(editor::TypedCharacterOpensCompletion(ch));
    for (char32_t ch : {U' ', U'(', U'.', U'$', U'\u20AC', U'\u00E9'})
        EXPECT_TRUE(editor::TypedCharacterEndsWord(ch));
    for (char32_t ch : {U'a', U'5', U'_', U'#', U'\r', U'\n'})
        EXPECT_FALSE(editor::TypedCharacterEndsWord(ch));
    EXPECT_TRUE(editor::IsCommentOrStringStyle(core::SWSS_Remark));
    EXPECT_FALSE(editor::IsCommentOrStringStyle(core::SWSS_Keyword));
    // Utf8Length gives the encoded byte count: 3 for U+20AC and 4 for U+1F600.
    EXPECT_EQ(editor::Utf8Length(U'\u20AC'), 3);
    EXPECT_EQ(editor::Utf8Length(U'\U0001F600'), 4);
}

// The indent is the run of blanks and tabs at the start of the previous line, kept even when the
// line holds nothing else. "x  " gives none because the run stops at x.
TEST(AutoIndent, CopiesTheLeadingBlanksAndTabs) {
    struct Case {
        const char* previous;
        const char* indent;
    } cases[] = {
        {"\t\tLocal x\n", "\t\t"},   {"", ""},           {"\n", ""},
        {"  \t x = 1\r\n", "  \t "}, {"    \n", "    "}, {"x  ", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(editor::ComputeAutoIndent(c.previous), c.indent) << c.previous;
}

}  // namespace
