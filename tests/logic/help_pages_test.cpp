// The documentation's pages as the help reads them: the index lines, the modules page's
// core object and the two key-code pages.
#include "logic/help_pages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "logic/text_helpers.h"

namespace {

using mainwindow::HelpWords;

std::vector<std::string> Written(const HelpWords& words) {
    std::vector<std::string> out;
    for (const auto& word : words) {
        EXPECT_EQ(word.lower, core::ToLowerText(word.word)) << word.word;
        out.push_back(word.word);
    }
    return out;
}

TEST(HelpPages, ReadsIndexLines) {
    mainwindow::HelpIndexMap index;
    HelpWords words;
    mainwindow::ReadHelpIndexText(
        "DrawText:Modules/mojo.html#DrawText\r\n"
        "Image.Draw(x,y):Modules/mojo.html#Image.Draw\r\n"          // indexed, but no word: it has "("
        "Language Reference:Programming_Language reference.html\n"  // no "#": no word
        "no separator here\n"
        ":no key\n"
        "\n"
        "Later:first.html\n"
        "LATER:second.html:more\n",  // a repeated key takes the later page, field 2 only
        index, words);
    EXPECT_EQ(index.size(), 4u);
    EXPECT_EQ(index["drawtext"], "Modules/mojo.html#DrawText");
    EXPECT_EQ(index["image.draw(x,y)"], "Modules/mojo.html#Image.Draw");
    EXPECT_EQ(index["language reference"], "Programming_Language reference.html");
    EXPECT_EQ(index["later"], "second.html");
    EXPECT_EQ(Written(words), std::vector<std::string>{"DrawText"});
}

TEST(HelpPages, TakesOnlyTheCoreObjectOfTheModulesPage) {
    EXPECT_EQ(mainwindow::ExtractCoreModuleJson("var m = { 'brl':{ text:'x' } };"), "");
    EXPECT_EQ(mainwindow::ExtractCoreModuleJson("'core':{ text:'a', children:[ { text:'b' }"),
              "");  // never closed
    EXPECT_EQ(mainwindow::ExtractCoreModuleJson(
                  "x 'core': { text:'Core', data:{ page:'p.html' } }, 'z':{ text:'no' }"),
              "{ \"text\":\"Core\", \"data\":{ \"page\":\"p.html\" } }");

    HelpWords words;
    mainwindow::ReadModulesPage("'core':{ text:'Functions', children:[ { text:'Broken' } ", words);
    mainwindow::ReadModulesPage("'core':{ text:'Functions', children:[ oops ] }", words);  // not JSON
    EXPECT_TRUE(words.empty());
}

// The help index is built at every start: a page nested far deeper than any real one
// must not crash the program. What stands within reach is read, in any letter case; what
// is nested beyond it is left out.
TEST(HelpPages, ReadsAModulesPageNestedAHundredThousandDeep) {
    constexpr int kLevels = 100000;
    constexpr int kWithinReach = 200;
    std::string page = "'core':{ 'Text':'Core', 'CHILDREN':[";
    for (int i = 0; i < kWithinReach / 2; ++i) page += "{ 'Deeper':[";
    page += "{ 'TEXT':'Functions', 'Children':[ { 'Text':'WithinReach' } ] }, ";
    for (int i = 0; i < kLevels / 2; ++i) page += "{ 'Deeper':[";
    page += "{ 'TEXT':'Functions', 'Children':[ { 'Text':'TooDeep' } ] }";
    for (int i = 0; i < (kLevels + kWithinReach) / 2; ++i) page += "] }";
    page += "], 'more':{ text:'Constants', children:[ { text:'Shallow' } ] } }";
    HelpWords words;
    mainwindow::ReadModulesPage(page, words);
    EXPECT_EQ(Written(words), (std::vector<std::string>{"WithinReach", "Shallow"}));
}

TEST(HelpPages, ReadsKeyCodeWordsFromBothPages) {
    HelpWords words;
    mainwindow::ReadKeyCodesPage("KEY_A ' 65\nkey_b' 66\n  KEY_C ' 67\nCHAR_TAB\r\nxKEY_D ' 68\nJOY_' \n",
                                 words);
    EXPECT_EQ(Written(words), (std::vector<std::string>{"KEY_A", "key_b", "CHAR_TAB", "JOY_"}));

    words.clear();
    mainwindow::ReadProgrammingKeyCodesPage(
        "<tr><td>KEY_A</td></tr>\n<td class='k'>mouse_left </td>\n<td> KEY_SPACE</td>\n<td>Press "
        "KEY_X</td>\n<b>CHAR_TAB\n",
        words);
    EXPECT_EQ(Written(words), (std::vector<std::string>{"KEY_A", "mouse_left"}));
}

}  // namespace
