/*
 * Tests the auto-completion decisions and the completion index. The Completion fixture turns
 * marked text into outline entries for this document and one other, builds an index from them and
 * asks DecideAutoComplete for a decision. The reference namespace builds word and member lists by
 * linear passes over every outline entry. The equivalence tests compare the indexed
 * ComputeWordList and ComputeMemberList against those lists for every caret position, in several
 * document orders, and after single documents are rebuilt or forgotten. The file ends with the
 * plans DecideReturnKey makes for the Return key.
 */
#include "logic/completion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "logic/keywords.h"
#include "logic/outline_parser.h"
#include "logic/source_text.h"
#include "logic/text_helpers.h"

namespace {

using editor::AutoCompleteAction;

// The lists as they were made before the index: one pass over every outline entry.
// The indexed lists must equal these exactly, order included.
namespace reference {

// A candidate word as it will be shown, plus its lower-case form, which Join compares when it
// drops duplicates; member candidates leave the lower form empty because their list is joined
// without dedupe.
struct Candidate {
    std::string word;
    std::string lower;
};

// The sort is stable, so words equal ignoring case keep their insertion order: keyword-table words
// first, then outline entries in list order. That order decides which spelling survives Join, e.g.
// the keyword "Print" beats a global "print".
void SortIgnoringCase(std::vector<Candidate>& items) {
    std::stable_sort(items.begin(), items.end(), [](const Candidate& a, const Candidate& b) {
        return editor::LessIgnoringCase(a.word, b.word);
    });
}

// Two passes, so any match in the given document wins over every match elsewhere; within a pass
// the first match in list order is returned, and nullptr when neither pass matches.
template <typename Match>
const editor::OutlineEntry* FindPreferring(const editor::OutlineEntryList& entries, int document,
                                           Match match) {
    for (const auto& entry : entries)
        if (entry.document == document && match(entry)) return &entry;
    for (const auto& entry : entries)
        if (entry.document != document && match(entry)) return &entry;
    return nullptr;
}

// Only adjacent duplicates are dropped, because each item is compared with the last kept one. So
// dedupe relies on the case-insensitive sort putting case variants next to each other, and the
// first spelling of a run is the one kept.
std::string Join(const std::vector<Candidate>& items, bool dedupe) {
    std::string list;
    const std::string* previous = nullptr;
    for (const auto& item : items) {
        if (dedupe && previous != nullptr && *previous == item.lower) continue;
        // This points into items, which stays unchanged for the whole loop, so the pointer remains
        // valid.
        previous = &item.lower;
        if (!list.empty()) list += ' ';
        list += item.word;
    }
    return list;
}

// Returns an empty string whenever the name, its class or its members can't be found.
std::string MemberList(const editor::OutlineEntryList& entries, int document, std::string_view expression,
                       bool contextComplete) {
    const std::string lowerExpression = core::ToLowerText(expression);
    // Entries without a type are skipped, so a name declared first without a type resolves to a
    // later typed declaration of the same name.
    const auto* declaration = FindPreferring(entries, document, [&](const editor::OutlineEntry& entry) {
        return !entry.type.empty() && core::EqualsNoCase(entry.name, lowerExpression);
    });
    if (declaration == nullptr) return {};
    const std::string type = core::ToLowerText(declaration->type);
    // Built-in member lists are checked before the context switch, so they are offered even when
    // contextComplete is false.
    if (auto members = editor::FindBuiltinMembers(type); !members.empty()) return std::string(members);
    if (!contextComplete) return {};
    // The class is searched preferring the document of the declaration, not the document of the
    // query.
    const auto* owner =
        FindPreferring(entries, declaration->document, [&](const editor::OutlineEntry& entry) {
            return entry.kind == editor::kOutlineClass && core::EqualsNoCase(entry.name, type);
        });
    if (owner == nullptr) return {};
    std::vector<Candidate> members;
    for (const auto& entry : entries) {
        // Members belong to the class whose start equals their ownerStart in the same document. A
        // nested class's fields carry the nested class's start, so Outer lists early, Late and
        // tail but not deep.
        if (entry.document == owner->document && entry.ownerStart == owner->start &&
            (entry.kind == editor::kOutlineField || entry.kind == editor::kOutlineMethod))
            members.push_back({entry.name, {}});
    }
    SortIgnoringCase(members);
    // Members are joined without dedupe.
    return Join(members, false);
}

// Offers the keyword words matching the prefix. With context it also offers module-level names
// from every document, then this document's locals inside the enclosing function span and its
// fields and methods inside the enclosing class span, and sorts the result. Duplicates are dropped
// in both cases.
std::string WordList(const editor::KeywordTables& tables, const editor::OutlineEntryList& entries,
                     int document, int position, int textLength, std::string_view prefix,
                     bool contextComplete) {
    const std::string lowerPrefix = core::ToLowerText(prefix);
    std::vector<Candidate> offered;
    for (const auto& word : tables.completionWords)
        if (word.lower.starts_with(lowerPrefix)) offered.push_back({word.word, word.lower});
    if (contextComplete) {
        auto add = [&](const editor::OutlineEntry& entry) {
            if (editor::StartsWithNoCase(entry.name, lowerPrefix))
                offered.push_back({entry.name, core::ToLowerText(entry.name)});
        };
        for (const auto& entry : entries) {
            switch (entry.kind) {
                case editor::kOutlineConst:
                case editor::kOutlineFunction:
                case editor::kOutlineGlobal:
                case editor::kOutlineInterface:
                case editor::kOutlineClass:
                    add(entry);
                    break;
                default:
                    break;
            }
        }
        // last ends as the start of the final class or function (methods count as functions) in
        // list order that starts at or before position; next is the first one in list order that
        // starts after it. Other documents are ignored.
        int lastClass = -1, nextClass = -1, lastFunction = -1, nextFunction = -1;
        for (const auto& entry : entries) {
            if (entry.document != document) continue;
            const bool isClass = entry.kind == editor::kOutlineClass;
            const bool isFunction =
                entry.kind == editor::kOutlineFunction || entry.kind == editor::kOutlineMethod;
            if (!isClass && !isFunction) continue;
            int& last = isClass ? lastClass : lastFunction;
            int& next = isClass ? nextClass : nextFunction;
            if (entry.start <= position)
                last = entry.start;
            else if (next < 0)
                next = entry.start;
        }
        // With an earlier start the span runs to the next start, or to textLength when there is
        // none. With only a later start it runs from 0 to that start. With neither it is the empty
        // span {0, 0}.
        auto range = [&](int last, int next) -> std::pair<int, int> {
            if (last >= 0) return {last, next >= 0 ? next : textLength};
            if (next >= 0) return {0, next};
            return {0, 0};
        };
        // If neither a class nor a function starts at or before the caret, no locals, fields or
        // methods are offered at all, even when a later one exists.
        if (lastClass >= 0 || lastFunction >= 0) {
            const auto classRange = range(lastClass, nextClass);
            const auto functionRange = range(lastFunction, nextFunction);
            for (const auto& entry : entries) {
                if (entry.document != document) continue;
                // Locals are checked against the function span, fields and methods against the
                // class span; any other kind gets no span and was already handled above.
                const auto* r =
                    entry.kind == editor::kOutlineLocal ? &functionRange
                    : (entry.kind == editor::kOutlineField || entry.kind == editor::kOutlineMethod)
                        ? &classRange
                        : nullptr;
                // Both bounds are strict. With the caret in methA, the span ends at the start of
                // Function Other, so localOther stays out while localA is in.
                if (r != nullptr && entry.start > r->first && entry.start < r->second) add(entry);
            }
        }
        // Only the context path sorts; without context the keyword table's own order is kept.
        SortIgnoringCase(offered);
    }
    return Join(offered, true);
}

}  // namespace reference

// Arbitrary distinct document ids: the text under test and a second document that supplies names
// from elsewhere.
constexpr int kThisDocument = 1;
constexpr int kOtherDocument = 2;

class Completion : public ::testing::Test {
  protected:
    // Builds the keyword tables with both extra word lists empty.
    void SetUp() override { editor::BuildKeywordMaps(tables_, "", ""); }

    // Parses `text` as this document (and `other` as another one); "|" marks the caret.
    void Load(std::string text, const std::string& other = "") {
        // The caret is the byte offset of the first "|", which is removed before parsing. The
        // other document is added first, so its entries come before this document's entries in the
        // list.
        caret_ = static_cast<int>(text.find('|'));
        text.erase(static_cast<std::size_t>(caret_), 1);
        text_ = text;
        entries_.clear();
        editor::ReplaceOutlineEntries(entries_, kOtherDocument,
                                      editor::ParseSourceOutline(other, kOtherDocument).entries);
        editor::ReplaceOutlineEntries(entries_, kThisDocument,
                                      editor::ParseSourceOutline(text_, kThisDocument).entries);
    }
    // Each call builds a fresh index from the current entries. listActive and lastList describe a
    // list that is already shown.
    editor::AutoCompleteDecision Decide(bool listActive = false, const std::string& lastList = "") {
        editor::AutoCompleteQuery query;
        query.text = text_;
        query.caret = caret_;
        query.document = kThisDocument;
        query.contextComplete = contextComplete_;
        query.listActive = listActive;
        query.lastList = lastList;
        return editor::DecideAutoComplete(tables_, editor::BuildCompletionIndex(entries_), query);
    }

    editor::KeywordTables tables_;
    editor::OutlineEntryList entries_;
    std::string text_;
    int caret_ = 0;
    bool contextComplete_ = true;
};

// typedLength 2 is the "pr" before the caret. procName comes from this document's Function and
// disappears once contextComplete is false.
TEST_F(Completion, WordListNarrowsAsYouType) {
    Load("Function procName()\nEnd\npr|");
    auto decision = Decide();
    EXPECT_EQ(decision.action, AutoCompleteAction::Show);
    EXPECT_EQ(decision.typedLength, 2);
    EXPECT_EQ(decision.list, "Print Private procName Property Protected");
    Load("Function procName()\nEnd\npro|");
    EXPECT_EQ(Decide().list, "procName Property Protected");
    contextComplete_ = false;
    EXPECT_EQ(Decide().list, "Property Protected");
}

// The cases where no list is shown: a single typed character, a lone candidate already typed in
// full in the same case, and a prefix that matches nothing.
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
    // Keep needs both an active list and an identical last list; the same list with none active is
    // shown again.
    EXPECT_EQ(Decide(true, shown.list).action, AutoCompleteAction::Keep);
    EXPECT_EQ(Decide(false, shown.list).action, AutoCompleteAction::Show);
}

// The caret sits inside methA, after localA, so the function span runs from methA to Function
// Other. The "gA" list mixes this document's global, the other document's Const and a keyword.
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
            // The keyword GameCenter sorts after the two names because the comparison ignores
            // case.
            EXPECT_EQ(list, "gAlpha gAlphaElsewhere GameCenter");
        }
    }
}

TEST_F(Completion, DuplicatesIgnoringCaseAreOfferedOnce) {
    // The global "print" and the keyword "Print" are equal ignoring case and collapse into one
    // entry; PRINTER stays because its lower form differs.
    Load("Global print:Int\nGlobal PRINTER:Int\nprin|");
    EXPECT_EQ(Decide().list, "Print PRINTER");
}

TEST_F(Completion, MemberLists) {
    Load("Local s:String\ns.|");
    auto decision = Decide();
    EXPECT_EQ(decision.action, AutoCompleteAction::Show);
    // typedLength counts only the letters after the dot: 0 for "s." and 2 for "m.Ke".
    EXPECT_EQ(decision.typedLength, 0);
    EXPECT_EQ(decision.list, editor::FindBuiltinMembers("string"));
    Load("Local m:StringMap\nm.Ke|");
    decision = Decide();
    EXPECT_EQ(decision.list, editor::FindBuiltinMembers("map"));
    EXPECT_EQ(decision.typedLength, 2);
    // Indexing before the dot is looked through, so "items[i]." resolves to the declared type of
    // items.
    Load("Local items:Image\nitems[i].|");
    EXPECT_EQ(Decide().list, editor::FindBuiltinMembers("image"));

    std::string classes = "Class Foo\n  Field zeta:Int\n  Method Alpha()\n  End\n  Field beta:Int\nEnd\n";
    Load("Local f:Foo\nf.|", classes);
    // Fields and methods are mixed and sorted ignoring case: Alpha, beta, zeta.
    EXPECT_EQ(Decide().list, "Alpha beta zeta");
    contextComplete_ = false;
    // Without context a user class has no members, and nothing is typed after the dot.
    EXPECT_EQ(Decide().action, AutoCompleteAction::Cancel);  // falls back to the word list: nothing typed
    Load("Local q:Unknown\nq.|");
    EXPECT_EQ(Decide().action, AutoCompleteAction::Cancel);
    // A nested class's End gives the outer class its members back.
    contextComplete_ = true;
    std::string nested =
        "Class Outer\n  Field early:Int\n  Class Inner\n    Field deep:Int\n  End Class\n"
        "  Method Late()\n  End\n  Field tail:Int\nEnd\n";
    Load("Local o:Outer\no.|", nested);
    EXPECT_EQ(Decide().list, "early Late tail");
    Load("Local i:Inner\ni.|", nested);
    EXPECT_EQ(Decide().list, "deep");
}

TEST_F(Completion, ExpressionBeforeTheDot) {
    // The position is the character just before the dot. A closing "]" is walked back to its
    // matching "[", including nested ones, while a ")" yields no expression.
    EXPECT_EQ(editor::GetExpressionBefore("items[a[1]].", 10), "items");
    EXPECT_EQ(editor::GetExpressionBefore("x = obj.", 6), "obj");
    EXPECT_EQ(editor::GetExpressionBefore("f().", 2), "");
    EXPECT_EQ(editor::GetExpressionBefore("", 0), "");
}

// The editor passes only the caret's line (and where it starts): the decisions are
// those made over the whole text.
TEST_F(Completion, TheCaretsLineAloneDecidesAsTheWholeText) {
    // Cases cover a word list, a member list inside a function, an indexed member list, a user
    // class, a single character and a caret in the middle of a word.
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
        // Searching from caret-1 finds the newline that ends the previous line, even when the
        // caret sits right after it. caret 0 is guarded so the search never starts at -1; for "p|"
        // no newline exists and the line starts at 0.
        const std::size_t lineStart =
            text_.rfind('\n', static_cast<std::size_t>(caret_ > 0 ? caret_ - 1 : 0));
        const std::size_t start = lineStart == std::string::npos || caret_ == 0 ? 0 : lineStart + 1;
        std::size_t end = text_.find('\n', static_cast<std::size_t>(caret_));
        if (end == std::string::npos) end = text_.size();
        editor::AutoCompleteQuery query;
        const std::string line = text_.substr(start, end - start);
        query.text = line;
        // textBase and textLength give the line's offset and the whole text's length, so the caret
        // and the scope spans stay in whole-document coordinates.
        query.textBase = static_cast<int>(start);
        query.textLength = static_cast<int>(text_.size());
        query.caret = caret_;
        query.document = kThisDocument;
        query.contextComplete = contextComplete_;
        const auto windowed =
            editor::DecideAutoComplete(tables_, editor::BuildCompletionIndex(entries_), query);
        EXPECT_EQ(windowed.action, whole.action);
        EXPECT_EQ(windowed.list, whole.list);
        EXPECT_EQ(windowed.typedLength, whole.typedLength);
    }
}

// The indexed lists against the linear ones, for every caret position of a document
// with classes, an interface of a class's name, functions, locals inside and outside
// them, names repeated in other letter cases and in other documents, names beyond
// ASCII (Cyrillic ones whose lower case starts with another byte), and names declared
// first without a type and later with one.
namespace equivalence {

// A third document, so name lookups can prefer one document over two others.
constexpr int kThirdDocument = 3;

const char* const kThis =
    "Strict\n"
    "Global count\n"
    "Global procName:Int\n"
    "Const PROCESS:Int = 1\n"
    "Local topLevel:Int\n"
    "Interface Shape\n  Method Area:Float()\nEnd\n"
    "Class Shape\n  Field sides:Int\nEnd\n"
    "Class Foo Extends Bar\n"
    "  Field zeta:Int, process:String\n"
    "  Field \xC3\x89lan:Int\n"
    "  Method Alpha:Int(procArg:Int)\n"
    "    Local procLocal:Float\n"
    "    Local \xC3\xA9lan:Int\n"
    "  End\n"
    "  Method prOcess()\n  End\n"
    "End\n"
    "Function Process:Int(p:Int)\n"
    "  Local procLocal:Int\n  Local s:String\n  Local f:Foo\n  Local sh:Shape\n"
    "End\n"
    "Class Empty\nEnd\n"
    "Function Main()\n  Local pr:Int\n  Local b:Bar\n  Local COUNT:Shape\n"
    "  Local \xD0\xA0\xD1\x8B\xD0\xB1\xD0\xB0\n  Local \xD1\x80\xD1\x8B\xD0\xB1\xD0\xB0:Foo\nEnd\n";
const char* const kOther =
    "Global procName:Float\nGlobal PROCNAME:Int\n"
    "Class Foo\n  Field other:Int\nEnd\n"
    "Class Bar\n  Field barField:Int\n  Method Zap()\n  End\n  Field Count:Int\nEnd\n"
    "Local s:Image\nLocal b:Bar\nLocal o:Foo\nFunction proc2()\nEnd\n";
const char* const kThird =
    "Global procname:Int\nClass Foo\n  Field third:Int\nEnd\nLocal o:Foo\nLocal t:Foo\n";

// The prefixes include the empty one, mixed case, whole names and multi-byte lead bytes in both
// cases.
const char* const kPrefixes[] = {"",          "p",         "pr",      "PR",  "pro",      "proc",
                                 "procn",     "PROCESS",   "process", "zz",  "al",       "ZE",
                                 "\xC3\xA9l", "\xC3\x89L", "sh",      "ba",  "s",        "ma",
                                 "loc",       "th",        "co",      "CoU", "\xD0\xA0", "\xD1\x80\xD1\x8B"};
const char* const kExpressions[] = {"s",
                                    "S",
                                    "f",
                                    "sh",
                                    "b",
                                    "o",
                                    "t",
                                    "p",
                                    "procName",
                                    "unknown",
                                    "\xC3\xA9lan",
                                    "\xC3\x89lan",
                                    "zeta",
                                    "sides",
                                    "count",
                                    "Area",
                                    "\xD0\xA0\xD1\x8B\xD0\xB1\xD0\xB0"};

void Add(editor::OutlineEntryList& entries, int document, const char* text) {
    editor::ReplaceOutlineEntries(entries, document, editor::ParseSourceOutline(text, document).entries);
}

void ExpectSameLists(const editor::KeywordTables& tables, const editor::OutlineEntryList& entries,
                     const editor::CompletionIndex& index) {
    // Positions run through textLength inclusive, so the caret can also sit just past the last
    // character.
    const int textLength = static_cast<int>(std::string_view(kThis).size());
    for (bool contextComplete : {true, false}) {
        for (const char* prefix : kPrefixes) {
            for (int position = 0; position <= textLength; ++position) {
                // The word count that ComputeWordList reports must match the list: one more than
                // the number of spaces, or 0 for an empty list.
                int count = 0;
                const std::string indexed = editor::ComputeWordList(
                    tables, index, kThisDocument, position, textLength, prefix, contextComplete, &count);
                const std::string linear = reference::WordList(tables, entries, kThisDocument, position,
                                                               textLength, prefix, contextComplete);
                ASSERT_EQ(indexed, linear) << "prefix '" << prefix << "' at " << position
                                           << (contextComplete ? "" : " without context");
                const int words = indexed.empty()
                                      ? 0
                                      : static_cast<int>(std::count(indexed.begin(), indexed.end(), ' ')) + 1;
                EXPECT_EQ(count, words);
            }
        }
        // Each document takes a turn as the query document, because FindPreferring lets the
        // query's document win.
        for (int document : {kThisDocument, kOtherDocument, kThirdDocument}) {
            for (const char* expression : kExpressions) {
                EXPECT_EQ(editor::ComputeMemberList(index, document, expression, contextComplete),
                          reference::MemberList(entries, document, expression, contextComplete))
                    << expression << " in document " << document
                    << (contextComplete ? "" : " without context");
            }
        }
    }
}

}  // namespace equivalence

TEST(CompletionIndex, ListsEqualTheLinearOnesInEveryDocumentOrder) {
    using namespace equivalence;
    editor::KeywordTables tables;
    editor::BuildKeywordMaps(tables, "Processor,alpha", "FooType");
    // The three orders matter because both the search order and the stable sort follow the order
    // of the entry list.
    const int orders[][3] = {{kThisDocument, kOtherDocument, kThirdDocument},
                             {kOtherDocument, kThisDocument, kThirdDocument},
                             {kThirdDocument, kOtherDocument, kThisDocument}};
    for (const auto& order : orders) {
        SCOPED_TRACE(testing::Message() << "documents in order " << order[0] << order[1] << order[2]);
        editor::OutlineEntryList entries;
        for (int document : order)
            Add(entries, document,
                document == kThisDocument    ? kThis
                : document == kOtherDocument ? kOther
                                             : kThird);
        ExpectSameLists(tables, entries, editor::BuildCompletionIndex(entries));
    }
}

// The lexer timer reparses one document at a time: its part is rebuilt alone and
// moves where its entries went in the list; a forgotten document's part goes.
TEST(CompletionIndex, RebuildingOneDocumentKeepsTheListsEqual) {
    using namespace equivalence;
    editor::KeywordTables tables;
    editor::BuildKeywordMaps(tables, "", "");
    editor::OutlineEntryList entries;
    Add(entries, kOtherDocument, kOther);
    Add(entries, kThisDocument, kThis);
    Add(entries, kThirdDocument, kThird);
    editor::CompletionIndex index = editor::BuildCompletionIndex(entries);

    // Adding kOther's entries again moves them to the end of the list, and the index rebuild must
    // move its part to the end as well.
    Add(entries, kOtherDocument, kOther);  // now last in the list
    editor::IndexDocumentCompletion(index, entries, kOtherDocument);
    ASSERT_EQ(index.documents.size(), 3u);
    EXPECT_EQ(index.documents.back().document, kOtherDocument);
    ExpectSameLists(tables, entries, index);

    // A changed kThird brings in another case variant of procName and an untyped Bar local.
    Add(entries, kThirdDocument, "Global procNAME:Int\nLocal s:Bar\n");
    editor::IndexDocumentCompletion(index, entries, kThirdDocument);
    ExpectSameLists(tables, entries, index);

    editor::ForgetOutlineEntries(entries, kOtherDocument);
    // Forgetting must drop the document from both the entries and the index for the two to stay
    // equal.
    editor::ForgetDocumentCompletion(index, kOtherDocument);
    ExpectSameLists(tables, entries, index);

    // A document parsed empty has no part.
    Add(entries, kThirdDocument, "");
    editor::IndexDocumentCompletion(index, entries, kThirdDocument);
    // kThird parsed empty leaves only kThis with a part.
    ASSERT_EQ(index.documents.size(), 1u);
    ExpectSameLists(tables, entries, index);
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
        // With the last two arguments true, correctCase and indent follow breakLine in every case.
        auto plan = editor::DecideReturnKey(c.listActive, c.enterComplete, true, true);
        EXPECT_EQ(plan.cancelList, c.cancel) << c.enterComplete;
        EXPECT_EQ(plan.completeList, c.complete) << c.enterComplete;
        EXPECT_EQ(plan.clearLastList, c.clear) << c.enterComplete;
        EXPECT_EQ(plan.breakLine, c.breakLine) << c.enterComplete;
        EXPECT_EQ(plan.correctCase, c.breakLine);
        EXPECT_EQ(plan.indent, c.breakLine);
    }
    // With the last two arguments false, the line still breaks but gets neither case correction
    // nor indent.
    auto plain = editor::DecideReturnKey(false, editor::kEnterCompletesAndBreaks, false, false);
    EXPECT_TRUE(plain.breakLine);
    EXPECT_FALSE(plain.correctCase);
    EXPECT_FALSE(plain.indent);
}

}  // namespace
