// Choosing the help page for the word at the caret over a fake help index.
#include "logic/context_help.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "text_edit_fixture.h"

namespace {

const std::map<std::string, std::string, std::less<>> kFakeIndex = {
    {"drawimage", "Modules_mojo.graphics.html#DrawImage"},
    {"draw", "Modules_mojo.graphics_Image.html#Draw"},
    {"draw (2)", "Modules_mojo.graphics_Canvas.html#Draw"},
    {"draw (3)", "Modules_brl.sprite.html#Draw"},
    {"print", "Modules_lang.html#Print"},
};

// The fake index, recording the keys it was asked for.
editor::HelpIndexLookup FakeIndex(std::vector<std::string>* asked = nullptr) {
    return {[asked](std::string_view keyword) {
        if (asked) asked->emplace_back(keyword);
        const auto found = kFakeIndex.find(keyword);
        return found == kFakeIndex.end() ? std::string() : found->second;
    }};
}

TEST(ContextHelp, FindsTheDeclaredTypeOfAName) {
    struct Case {
        const char* text;
        const char* name;
        const char* type;
    } cases[] = {
        {"Local img:Image = LoadImage(\"a.png\")", "img", "Image"},
        {"Local IMG:Image", "img", "Image"},         // the name ignoring case
        {"Field pos:Vec2<Float>", "pos", "Vec2"},    // letters, digits and "_"
        {"Local a:Int\nLocal a:Float", "a", "Int"},  // the first declaration
        {"Local a:=1\nLocal a:Float", "a", ""},      // even when it has no type
        {"img:Image", "img", ""},                    // not at the very start
        {"Local img :Image", "img", ""},             // nor with a blank before ":"
        {"Local myimg:Image", "img", ""},
        {"Local img:Image", "", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(editor::FindDeclaredType(c.text, c.name), c.type) << c.text;
}

TEST(ContextHelp, ChoosesThePageOfTheWordAtTheCaret) {
    struct Case {
        const char* text;  // "@" is the caret
        const char* page;
    } cases[] = {
        {"DrawIm@age img, 0, 0", "Modules_mojo.graphics.html#DrawImage"},
        {"DRAWIMAGE@ img", "Modules_mojo.graphics.html#DrawImage"},  // keys are lower case
        {"Unknown@Word()", "index.html"},
        {"x = @ 1", "index.html"},
        {"@", "index.html"},
        // Several pages: the declared type of the variable before the "." chooses.
        {"Local c:Canvas\nc.Dr@aw", "Modules_mojo.graphics_Canvas.html#Draw"},
        {"Local i:Image\ni.Draw@ 1", "Modules_mojo.graphics_Image.html#Draw"},
        // A type no page names: the page that names the variable.
        {"Local sprite:Thing\nsprite.@Draw", "Modules_brl.sprite.html#Draw"},
        // No declaration: the same for the variable's name.
        {"sprite.Draw@", "Modules_brl.sprite.html#Draw"},
        // Neither helps, or nothing joins a word to it with a ".": the first page.
        {"Local q:Thing\nq.Draw@", "Modules_mojo.graphics_Image.html#Draw"},
        {"Draw@", "Modules_mojo.graphics_Image.html#Draw"},
        {"Local c:Canvas\nc Draw@", "Modules_mojo.graphics_Image.html#Draw"},
        {".Draw@", "Modules_mojo.graphics_Image.html#Draw"},
    };
    for (const auto& c : cases) {
        const test::MarkedDocument document = test::ParseMarked(c.text);
        EXPECT_EQ(editor::ChooseHelpPage(FakeIndex(), "index.html", document.text, document.caret), c.page)
            << c.text;
    }
}

TEST(ContextHelp, WalksTheNumberedKeysUntilOneIsMissing) {
    EXPECT_EQ(editor::MakeHelpIndexKey("draw", 1), "draw");
    EXPECT_EQ(editor::MakeHelpIndexKey("draw", 3), "draw (3)");
    std::vector<std::string> asked;
    const test::MarkedDocument document = test::ParseMarked("Local q:Thing\nq.Draw@");
    editor::ChooseHelpPage(FakeIndex(&asked), "index.html", document.text, document.caret);
    const std::vector<std::string> expected = {"draw", "draw (2)",                           // several pages?
                                               "draw", "draw (2)", "draw (3)", "draw (4)",   // the type
                                               "draw", "draw (2)", "draw (3)", "draw (4)"};  // the name
    EXPECT_EQ(asked, expected);
}

TEST(ContextHelp, ContextHelpActions) {
    editor::HelpSource help;
    help.homePage = "index.html";
    help.index = FakeIndex();
    const std::string text = "DrawImage img";

    // No documentation: the help tab only.
    EXPECT_EQ(editor::OpenContextHelp(help, text, 2).action, editor::ContextHelpAction::ShowHelpTab);
    EXPECT_EQ(editor::OpenHelpForWord(help, "DrawImage"), "");

    // Paths go on as plain values: blanks, quotes and "$" stay what they are.
    help.documentationFolder = "/opt/my docs/$(x) 'q'/";
    editor::ContextHelpChoice choice = editor::OpenContextHelp(help, text, 2);
    EXPECT_EQ(choice.action, editor::ContextHelpAction::ShowPage);
    EXPECT_EQ(choice.target, "/opt/my docs/$(x) 'q'/Modules_mojo.graphics.html#DrawImage");
    EXPECT_EQ(editor::OpenContextHelp(help, text, 11).target, "/opt/my docs/$(x) 'q'/index.html");

    help.newStyle = true;
    choice = editor::OpenContextHelp(help, text, 2);
    EXPECT_EQ(choice.action, editor::ContextHelpAction::OpenHomeWithSystem);
    EXPECT_EQ(choice.target, "/opt/my docs/$(x) 'q'/index.html");

    // A completion choice: its page when the index knows it, else nothing.
    EXPECT_EQ(editor::OpenHelpForWord(help, "Print"), "/opt/my docs/$(x) 'q'/Modules_lang.html#Print");
    EXPECT_EQ(editor::OpenHelpForWord(help, "Nothing"), "");
    EXPECT_EQ(editor::OpenHelpForWord(help, ""), "");
    std::vector<std::string> asked;
    help.index = FakeIndex(&asked);
    editor::OpenHelpForWord(help, "A \"b\"; $(c)");
    EXPECT_EQ(asked, std::vector<std::string>{"a \"b\"; $(c)"});  // looked up as it is, lower-cased

    // The empty default index knows nothing.
    help.index = {};
    help.newStyle = false;
    EXPECT_EQ(editor::OpenContextHelp(help, text, 2).target, "/opt/my docs/$(x) 'q'/index.html");
    EXPECT_EQ(editor::OpenHelpForWord(help, "Print"), "");
}

}  // namespace
