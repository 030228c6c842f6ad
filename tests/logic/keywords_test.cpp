/*
 * Tests the keyword tables behind case correction, completion and highlighting: the built-in
 * lists, BuildKeywordMaps merging them with custom keywords and types into maps keyed in lower
 * case, a sorted completion list and a lexer word table, the adding of names from a documentation
 * tree, and the case-insensitive helpers. Each build starts from nothing, a custom word's spelling
 * overrides the built-in one, and a word in both maps styles as a keyword. Names added from
 * documentation may repeat until SortCompletionWords runs.
 */
#include "logic/keywords.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>

#include "logic/ids.h"
#include "logic/source_text.h"
#include "logic/text_helpers.h"

namespace {

// The search is linear and compares exactly, so "Print" and "PRINT" are different entries.
bool InCompletion(const editor::KeywordTables& tables, const std::string& word) {
    return std::any_of(tables.completionWords.begin(), tables.completionWords.end(),
                       [&](const editor::CompletionWord& w) { return w.word == word; });
}

TEST(KeywordMaps, BuiltinListsAsGiven) {
    EXPECT_EQ(editor::BuiltinKeywords.front(), "Strict");
    EXPECT_EQ(editor::BuiltinKeywords.back(), "Extension");
    EXPECT_EQ(editor::BuiltinTypes.front(), "Void");
    EXPECT_EQ(editor::BuiltinTypes.back(), "Url");
    EXPECT_EQ(editor::PreprocessorWords.front(), "#Else");
    EXPECT_EQ(editor::PreprocessorWords.back(), "#CPP_DOUBLE_PRECISION_FLOATS");
    // "Array" stands twice in BuiltinTypes; FindBuiltinMembers gives a row's member names
    // separated by blanks, or "" when no row has that key.
    EXPECT_EQ(std::count(editor::BuiltinTypes.begin(), editor::BuiltinTypes.end(), "Array"), 2);
    EXPECT_EQ(editor::FindBuiltinMembers("stack").substr(0, 17), "Backwards Clears ");
    EXPECT_EQ(editor::FindBuiltinMembers("app"), "OnCreate OnLoading OnRender OnResume OnSuspend OnUpdate");
    EXPECT_EQ(editor::FindBuiltinMembers("String"), "");  // rows are keyed in lower case
    for (auto word : editor::BuiltinKeywords) EXPECT_FALSE(word.empty());
}

TEST(KeywordMaps, BuildsMapsAndSortedCompletionList) {
    editor::KeywordTables tables;
    // Custom lists are split at commas and runs of blanks, so "Foo,bar  PRINT" gives three words.
    editor::BuildKeywordMaps(tables, "Foo,bar  PRINT", "MyType");
    EXPECT_EQ(tables.keywordMap.at("foo"), "Foo");
    EXPECT_EQ(tables.keywordMap.at("bar"), "bar");
    EXPECT_EQ(tables.keywordMap.at("print"), "PRINT");  // a custom word overrides the built-in case
    EXPECT_EQ(tables.keywordMap.at("elseif"), "Elseif");
    EXPECT_EQ(tables.typeMap.at("mytype"), "MyType");
    EXPECT_EQ(tables.typeMap.at("floatlist"), "FloatList");
    EXPECT_EQ(tables.keywordMap.count("#rem"), 0u);  // preprocessor words only complete
    EXPECT_EQ(tables.typeMap.count("#rem"), 0u);
    EXPECT_TRUE(InCompletion(tables, "#Rem"));
    EXPECT_TRUE(InCompletion(tables, "Foo"));
    EXPECT_TRUE(InCompletion(tables, "Print"));
    // Both spellings are offered because only exact repeats are removed from the completion list.
    EXPECT_TRUE(InCompletion(tables, "PRINT"));

    const auto& words = tables.completionWords;
    // Neighbours must be in order ignoring case, never exactly equal, and each entry's lower field
    // must be its word lower-cased.
    for (std::size_t i = 1; i < words.size(); ++i) {
        EXPECT_LE(editor::CompareIgnoringCase(words[i - 1].word, words[i].word), 0) << words[i].word;
        EXPECT_NE(words[i - 1].word, words[i].word);  // exact repeats removed
        EXPECT_EQ(words[i].lower, core::ToLowerText(words[i].word));
    }
    // 78 + 3 custom keywords, 68 - 4 repeated types + 1 custom type, 46 preprocessor words.
    EXPECT_EQ(words.size(), 78u + 3u + 64u + 1u + 46u);

    editor::BuildKeywordMaps(tables, "", "");  // a rebuild starts from nothing
    EXPECT_EQ(tables.keywordMap.count("foo"), 0u);
    EXPECT_EQ(tables.keywordMap.at("print"), "Print");
}

// LookupWordStyle matches whole words only; ASCII letters fold and other bytes must be equal, so
// "GRÖßE" fails where "GRößE" matches. A 70-letter custom word is found while 69 and 71 letters
// are not, so longer words are not cut off.
TEST(KeywordMaps, LexerWordLookup) {
    editor::KeywordTables tables;
    // Custom words: one with non-ASCII letters and one longer than any built-in word.
    const std::string longType(70, 'q');
    editor::BuildKeywordMaps(tables, "Foo Größe", "MyType " + longType);
    struct Case {
        std::string word;
        int style;
    } cases[] = {
        {"Print", core::SWSS_Keyword},
        {"pRiNt", core::SWSS_Keyword},
        {"foo", core::SWSS_Keyword},
        {"String", core::SWSS_Type},
        {"MYTYPE", core::SWSS_Type},
        {"Printx", 0},
        {"Prin", 0},
        {"", 0},
        {"AVeryLongIdentifierNameThatIsNoKeyword", 0},
        // Prefixes and extensions of words sharing a first letter.
        {"If", core::SWSS_Keyword},
        {"I", 0},
        {"In", 0},
        {"Int", core::SWSS_Type},
        {"INT", core::SWSS_Type},
        {"Intx", 0},
        {"Interface", core::SWSS_Keyword},
        {"Str", 0},
        {"Strict", core::SWSS_Keyword},
        {"Stricter", 0},
        {"StringList", core::SWSS_Type},
        // Only ASCII letters fold: other letters match as written.
        {"größe", core::SWSS_Keyword},
        {"GRößE", core::SWSS_Keyword},
        {"GRÖßE", 0},
        {"größ", 0},
        {"\xC3", 0},
        {longType, core::SWSS_Type},
        {std::string(70, 'Q'), core::SWSS_Type},
        {std::string(69, 'q'), 0},
        {std::string(71, 'q'), 0},
        {std::string(69, 'q') + "r", 0},
    };
    // A word in neither map gives style 0.
    for (const auto& c : cases)
        EXPECT_EQ(editor::LookupWordStyle(tables.lexerWords, c.word), c.style) << c.word;
    // A word in both maps is a keyword.
    editor::BuildKeywordMaps(tables, "", "Print");
    EXPECT_EQ(editor::LookupWordStyle(tables.lexerWords, "print"), core::SWSS_Keyword);
    ASSERT_NE(editor::FindProperCase(tables, "PRINT"), nullptr);
    // FindProperCase gives a pointer to the stored spelling, or null for an unknown word.
    EXPECT_EQ(*editor::FindProperCase(tables, "PRINT"), "Print");
    EXPECT_EQ(editor::FindProperCase(tables, "nothing"), nullptr);
}

// Only names under function, class and method groups are added, "METHODS" matching in any case;
// names under "Fields", entries that are not objects and texts that are not strings are skipped.
// The Constants group wrapped in an array is still reached, as the count after sorting shows.
TEST(KeywordMaps, DocumentationNames) {
    editor::KeywordTables tables;
    editor::BuildKeywordMaps(tables, "", "");
    std::size_t before = tables.completionWords.size();
    auto tree = nlohmann::ordered_json::parse(R"({
        "text": "mojo",
        "children": [
            {"text": "Functions", "children": [{"text": "DrawImage"}, {"text": "Cls"}, {"nope": 1}, 5]},
            {"text": "Classes", "children": [{"text": "Image", "children": [
                {"text": "METHODS", "children": [{"text": "Width"}]},
                {"text": "Fields", "children": [{"text": "NotOffered"}]}]}]},
            [{"text": "Constants", "children": [{"text": "Print"}]}],
            {"text": 42}
        ]})");
    editor::AddDocNamesToWordList(tables, tree);
    ASSERT_EQ(tables.completionWords.size(), before + 4);
    EXPECT_TRUE(InCompletion(tables, "DrawImage"));
    EXPECT_TRUE(InCompletion(tables, "Width"));
    EXPECT_FALSE(InCompletion(tables, "NotOffered"));
    editor::SortCompletionWords(tables);
    // AddDocNamesToWordList appends without checking repeats; sorting removes the second "Print".
    EXPECT_EQ(tables.completionWords.size(), before + 3);  // "Print" was there already
}

TEST(KeywordMaps, CaseHelpers) {
    // The comparison gives -1, 0 or 1, and a text that is a prefix of another sorts first.
    EXPECT_EQ(editor::CompareIgnoringCase("abc", "ABD"), -1);
    EXPECT_EQ(editor::CompareIgnoringCase("Abc", "aBC"), 0);
    EXPECT_EQ(editor::CompareIgnoringCase("ab", "abc"), -1);
    // Upper-case folding as the component's list search does: "_" after the letters.
    EXPECT_EQ(editor::CompareIgnoringCase("a_b", "aZ"), 1);
    EXPECT_TRUE(editor::StartsWithNoCase("Private", "pRi"));
    // A text shorter than the prefix never starts with it.
    EXPECT_FALSE(editor::StartsWithNoCase("Pr", "pri"));
}

}  // namespace
