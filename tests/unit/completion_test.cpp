/*
 * Tests DecideAutoComplete, which takes keyword tables, the outline entries of every document and
 * a query (text, caret, document, whether context names count, and any list already shown), and
 * returns an action, a space-separated list and the length already typed. Load marks the caret
 * with '|', parses this text and an optional other text, and files both outlines into one shared
 * entry list under separate document ids. Decide builds the query from the fixture's state.
 * Further tests cover GetExpressionBefore, a query holding only the caret's line, and
 * DecideReturnKey.
 */
#include "editor/completion.h"

#include <gtest/gtest.h>

#include <string>

#include "editor/keywords.h"
#include "editor/outline_parser.h"

namespace {

using editor::AutoCompleteAction;

// Outline entries of both documents live in one list, and these ids tell them apart: names from
// the other document still reach the list, but locals of this one only where they are in scope.
constexpr int kThisDocument = 1;
constexpr int kOtherDocument = 2;

class Completion : public ::testing::Test {
  protected:
    // The tables built here supply the keywords in the expected lists (Print, Private, Property,
    // GameCenter …), none of which the parsed texts declare.
    void SetUp() override { editor::BuildKeywordMaps(tables_, "", ""); }

    // Parses `text` as this document (and `other` as another one); "|" marks the caret.
    void Load(std::string text, const std::string& other = "") {
        // Precondition: the text holds a '|'. Its offset becomes the caret, and it is erased
        // before parsing, so the outline and the query see the text without it.
        caret_ = static_cast<int>(text.find('|'));
        text.erase(static_cast<std::size_t>(caret_), 1);
        text_ = text;
        entries_.clear();
        editor::ReplaceOutlineEntries(entries_, kOtherDocument,
                                      editor::ParseSourceOutline(other, kOtherDocument).entries);
        editor::ReplaceOutlineEntries(entries_, kThisDocument,
                                      editor::ParseSourceOutline(text_, kThisDocument).entries);
    }
    // listActive and lastList stand for a list the editor is already showing; Keep is expected
    // only when both say the same list is up.
    editor::AutoCompleteDecision Decide(bool listActive = false, const std::string& lastList = "") {
        editor::AutoCompleteQuery query;
        query.text = text_;
        query.caret = caret_;
        query.document = kThisDocument;
        query.contextComplete = contextComplete_;
        query.listActive = listActive;
        query.lastList = lastList;
        return editor::DecideAutoComplete(tables_, entries_, query);
    }

    editor::KeywordTables tables_;
    editor::OutlineEntryList entries_;
    std::string text_;
    int caret_ = 0;
    // When false, only keywords are offered: the step at 194 loses procName, which came from the
    // outline.
    bool contextComplete_ = true;
};

TEST_F(Completion, WordListNarrowsAsYouType) {
    Load("Function procName()\nEnd\npr|");
    auto decision = Decide();
    EXPECT_EQ(decision.action, AutoCompleteAction::Show);
    EXPECT_EQ(decision.typedLength, 2);
    // Entries are sorted ignoring case and matched by prefix ignoring case: "pr" gives Print,
    // Private, procName, Property, Protected, and adding 'o' drops the two "pri" words.
    EXPECT_EQ(decision.list, "Print Private procName Property Protected");
    Load("Function procName()\nEnd\npro|");
    EXPECT_EQ(Decide().list, "procName Property Protected");
    contextComplete_ = false;
    EXPECT_EQ(Decide().list, "Property Protected");
}

TEST_F(Completion, WhenNoListIsShown) {
    Load("p|");
    EXPECT_EQ(Decide().action, AutoCompleteAction::Cancel);  // one character
    Load("Print|");
    EXPECT_EQ(Decide().action, AutoCompleteAction::Cancel);  // the only candidate, typed in full
    Load("print|");
    EXPECT_EQ(Decide().list, "Print");  // same word, other case: offered
    Load("zzq|");
    EXPECT_EQ(Decide().action, AutoCompleteAction::Cancel);
    // An identical list already showing is left alone.
    Load("pro|");
    auto shown = Decide();
    // The same list while a list is active is left alone; with no list active it is shown again.
    EXPECT_EQ(Decide(true, shown.list).action, AutoCompleteAction::Keep);
    EXPECT_EQ(Decide(false, shown.list).action, AutoCompleteAction::Show);
}

TEST_F(Completion, ContextNamesInScope) {
    std::string text =
        "Global gAlpha:Int\n"
        "Class Foo\n"
        "  Field fieldA:Int\n"
        "  Method methA()\n"
        "    Local localA:Int\n"
        "    |\n"
        "  End\n"
        "End\n"
        "Function Other()\n"
        "  Local localOther:Int\n"
        "End\n";
    for (const char* typed : {"lo", "fi", "me", "gA"}) {
        std::string withWord = text;
        withWord.insert(withWord.find('|'), typed);
        Load(withWord, "Const gAlphaElsewhere:Int = 1\n");
        auto list = Decide().list;
        if (std::string(typed) == "lo") {
            EXPECT_NE(list.find("localA"), std::string::npos);
            EXPECT_EQ(list.find("localOther"), std::string::npos);  // another function's local
            EXPECT_NE(list.find("Local"), std::string::npos);
        } else if (std::string(typed) == "fi") {
            EXPECT_NE(list.find("fieldA"), std::string::npos);
        } else if (std::string(typed) == "me") {
            EXPECT_NE(list.find("methA"), std::string::npos);
            EXPECT_NE(list.find("Method"), std::string::npos);
        } else {
            // "gA" matches ignoring case, so the global here, the constant from the other document
            // and the keyword GameCenter all appear, in case-insensitive order.
            EXPECT_EQ(list, "gAlpha gAlphaElsewhere GameCenter");
        }
    }
}

TEST_F(Completion, DuplicatesIgnoringCaseAreOfferedOnce) {
    Load("Global print:Int\nGlobal PRINTER:Int\nprin|");
    // "print" and the keyword Print are one word ignoring case and appear once, spelled Print;
    // PRINTER is a different word and stays.
    EXPECT_EQ(Decide().list, "Print PRINTER");
}

TEST_F(Completion, MemberLists) {
    Load("Local s:String\ns.|");
    auto decision = Decide();
    EXPECT_EQ(decision.action, AutoCompleteAction::Show);
    // Right after a dot nothing is typed, so typedLength is 0 and the list is the members of the
    // variable's declared type, looked up by a lower-case key.
    EXPECT_EQ(decision.typedLength, 0);
    EXPECT_EQ(decision.list, editor::FindBuiltinMembers("string"));
    Load("Local m:StringMap\nm.Ke|");
    decision = Decide();
    EXPECT_EQ(decision.list, editor::FindBuiltinMembers("map"));
    EXPECT_EQ(decision.typedLength, 2);
    Load("Local items:Image\nitems[i].|");
    // The index in "items[i]" is skipped, so the members come from the type of items.
    EXPECT_EQ(Decide().list, editor::FindBuiltinMembers("image"));

    std::string classes = "Class Foo\n  Field zeta:Int\n  Method Alpha()\n  End\n  Field beta:Int\nEnd\n";
    Load("Local f:Foo\nf.|", classes);
    // Members of a class from the other document, sorted ignoring case, whatever their declaration
    // order.
    EXPECT_EQ(Decide().list, "Alpha beta zeta");
    contextComplete_ = false;
    EXPECT_EQ(Decide().action, AutoCompleteAction::Cancel);  // falls back to the word list: nothing typed
    Load("Local q:Unknown\nq.|");
    EXPECT_EQ(Decide().action, AutoCompleteAction::Cancel);
}

TEST_F(Completion, ExpressionBeforeTheDot) {
    // The position is the last character before the dot. 10 is the closing ']', and the whole
    // bracket group back to its '[' is passed over to reach items. 6 is the 'j' of obj. A call's
    // ')' at 2 yields an empty string, as does an empty text.
    EXPECT_EQ(editor::GetExpressionBefore("items[a[1]].", 10), "items");
    EXPECT_EQ(editor::GetExpressionBefore("x = obj.", 6), "obj");
    EXPECT_EQ(editor::GetExpressionBefore("f().", 2), "");
    EXPECT_EQ(editor::GetExpressionBefore("", 0), "");
}

// The editor passes only the caret's line (and where it starts): the decisions are
// those made over the whole text.
TEST_F(Completion, TheCaretsLineAloneDecidesAsTheWholeText) {
    const char* const cases[] = {
        "Function procName()\nEnd\npr|",
        "Function F()\n  Local s:String\n  s.|\nEnd\n",
        "Local items:StringList\nitems[i].Co|",
        "Class Foo\n  Field alpha\n  Method Go()\n  End\nEnd\nLocal f:Foo\nf.|",
        "p|",
        "  x = Pri|nt",
    };
    for (const char* source : cases) {
        SCOPED_TRACE(source);
        Load(source);
        const auto whole = Decide();
        // Searching back from caret - 1 keeps a caret that sits on a line's '\n' inside its own
        // line. For "Function procName()\nEnd\npr|" the caret is 26 and the last '\n' before it is
        // at 23, so the window is "pr" with textBase 24 and textLength 26, while the caret stays
        // absolute.
        const std::size_t lineStart = text_.rfind('\n', static_cast<std::size_t>(caret_ > 0 ? caret_ - 1 : 0));
        const std::size_t start = lineStart == std::string::npos || caret_ == 0 ? 0 : lineStart + 1;
        std::size_t end = text_.find('\n', static_cast<std::size_t>(caret_));
        if (end == std::string::npos) end = text_.size();
        editor::AutoCompleteQuery query;
        const std::string line = text_.substr(start, end - start);
        query.text = line;
        query.textBase = static_cast<int>(start);
        query.textLength = static_cast<int>(text_.size());
        query.caret = caret_;
        query.document = kThisDocument;
        query.contextComplete = contextComplete_;
        const auto windowed = editor::DecideAutoComplete(tables_, entries_, query);
        EXPECT_EQ(windowed.action, whole.action);
        EXPECT_EQ(windowed.list, whole.list);
        EXPECT_EQ(windowed.typedLength, whole.typedLength);
    }
}

TEST(ReturnKey, EnterCompleteDecisions) {
    struct Case {
        bool listActive;
        int enterComplete;
        bool cancel, complete, clear, breakLine;
    } cases[] = {
        {true, editor::kEnterCancels, true, false, true, true},
        {true, editor::kEnterCompletes, false, true, true, false},
        {true, editor::kEnterCompletesAndBreaks, false, true, true, true},
        {false, editor::kEnterCompletes, false, false, false, true},
        {false, editor::kEnterCancels, false, false, false, true},
    };
    for (const auto& c : cases) {
        // With a list showing, Enter follows the enter-complete setting; with none showing, it
        // always just breaks the line. While both trailing arguments are true, correctCase and
        // indent go with breakLine.
        auto plan = editor::DecideReturnKey(c.listActive, c.enterComplete, true, true);
        EXPECT_EQ(plan.cancelList, c.cancel) << c.enterComplete;
        EXPECT_EQ(plan.completeList, c.complete) << c.enterComplete;
        EXPECT_EQ(plan.clearLastList, c.clear) << c.enterComplete;
        EXPECT_EQ(plan.breakLine, c.breakLine) << c.enterComplete;
        EXPECT_EQ(plan.correctCase, c.breakLine);
        EXPECT_EQ(plan.indent, c.breakLine);
    }
    // With both trailing arguments false, the line still breaks but neither case correction nor
    // indenting is planned.
    auto plain = editor::DecideReturnKey(false, editor::kEnterCompletesAndBreaks, false, false);
    EXPECT_TRUE(plain.breakLine);
    EXPECT_FALSE(plain.correctCase);
    EXPECT_FALSE(plain.indent);
}

}  // namespace
