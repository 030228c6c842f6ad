// The help index and the documentation's completion words, read from a fixture
// installation whose documentation names its files in other letter cases than the
// program asks for (as real documentation folders do).
#include "mainwindow/help_index.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "build_fixture.h"
#include "logic/text_helpers.h"

namespace {

namespace fs = std::filesystem;
using mainwindow::HelpWords;
using testfixture::TempFolder;
using testfixture::WriteText;

const std::string kInstallation = VOSTREL_SOURCE_DIR "/tests/fixtures/help/install/";
const std::string kOldStyleCompiler = kInstallation + "bin/transcc_linux";
const std::string kNewStyleCompiler = kInstallation + "bin/mx2cc_linux";

// Returns the written form of each completion word, in the order BuildHelpIndex gave them, so a
// test can check that order if it wants. It also checks that each word's stored lower field equals
// core::ToLowerText of the word, so every test that reads words verifies that copy as well.
std::vector<std::string> Written(const HelpWords& words) {
    std::vector<std::string> out;
    for (const auto& word : words) {
        // Streaming the word into the failure names the entry whose lower-case copy is wrong.
        EXPECT_EQ(word.lower, core::ToLowerText(word.word)) << word.word;
        out.push_back(word.word);
    }
    return out;
}

TEST(HelpIndex, BuildsFromTheFixtureDocumentation) {
    mainwindow::HelpState state;
    const auto update = mainwindow::BuildHelpIndex(state, {kOldStyleCompiler, false, false});

    EXPECT_TRUE(state.available);
    // The builder matches folder and file names regardless of letter case, but it stores each name
    // as spelled on disk, so docsFolder and startPage must be compared with the fixture's
    // spelling, not the spelling the program asks for.
    EXPECT_EQ(state.docsFolder, kInstallation + "docs/Html/");  // "html" found as "Html"
    EXPECT_EQ(state.startPage, "home.html");                    // "Home.html" found as "home.html"
    EXPECT_TRUE(update.navigateToStart);
    EXPECT_FALSE(update.showNotFound);

    // "Index.txt" is "index.txt" there.
    EXPECT_EQ(state.index.size(), 5u);
    // Lookups ignore the letter case of the query. The second query carries a dotted prefix and an
    // argument list and still resolves to a page. A name not in the index gives an empty string,
    // not some fallback page.
    EXPECT_EQ(mainwindow::FindHelpPage(state, "PRINT"), "Modules/monkey.lang.html#Print");
    EXPECT_EQ(mainwindow::FindHelpPage(state, "list.addlast(value)"), "Modules/monkey.list.html#AddLast");
    EXPECT_EQ(mainwindow::FindHelpPage(state, "Nothing"), "");

    // The words are sorted before comparing so the expectation does not depend on read order. The
    // list keeps duplicates (DrawImage and Print appear twice), and each word keeps its spelling.
    // std::sort compares bytes, so upper-case words come before joy_b and key_tab.
    std::vector<std::string> words = Written(update.words);
    std::sort(words.begin(), words.end());
    const std::vector<std::string> expected = {
        "AddLast", "CHAR_ENTER",    "DrawImage",  "DrawImage",  "Error",        "JOY_A",
        "KEY_A",   "KEY_BACKSPACE", "KEY_ESCAPE", "MOUSE_LEFT", "MOUSE_MIDDLE", "Print",
        "Print",   "RemoveFirst",   "True",       "joy_b",      "key_tab",
    };
    EXPECT_EQ(words, expected);
}

// Switching from the old to the new style points the state at the new style's folder and start
// page. It keeps the index already parsed and returns no completion words.
TEST(HelpIndex, AnotherStyleMovesToItsFolderAndKeepsTheIndex) {
    mainwindow::HelpState state;
    mainwindow::BuildHelpIndex(state, {kOldStyleCompiler, false, false});
    // The index is copied now, before the second build, so the comparison below shows the later
    // build left it unchanged.
    const auto index = state.index;

    // The new-style build expects docs/ directly beside bin and index.html as its start page, not
    // the old style's docs/Html/ and home page.
    auto update = mainwindow::BuildHelpIndex(state, {kNewStyleCompiler, true, false});
    EXPECT_TRUE(update.navigateToStart);
    EXPECT_TRUE(update.words.empty());
    EXPECT_EQ(state.docsFolder, kInstallation + "docs/");
    EXPECT_EQ(state.startPage, "index.html");
    EXPECT_TRUE(state.newStyle);
    EXPECT_EQ(state.index, index);

    // The same style again changes nothing.
    update = mainwindow::BuildHelpIndex(state, {kNewStyleCompiler, true, false});
    // With neither the style nor the compiler changed, the build asks for no navigation at all.
    EXPECT_FALSE(update.navigateToStart);
    EXPECT_FALSE(update.showNotFound);
    EXPECT_EQ(state.docsFolder, kInstallation + "docs/");
}

TEST(HelpIndex, ShowsTheNotFoundPageWithoutAnIndex) {
    TempFolder root;
    const std::string compiler = root.path + "/bin/transcc_linux";
    mainwindow::HelpState state;

    // The temporary root holds no documentation and the compiler path does not exist, so the first
    // build finds nothing and asks for the not-found page.
    auto update = mainwindow::BuildHelpIndex(state, {compiler, false, false});
    EXPECT_TRUE(update.showNotFound);
    EXPECT_FALSE(update.navigateToStart);
    EXPECT_FALSE(state.available);

    // The next build tries again and finds what was installed since: a folder with a
    // home page but no index is available and shows its home page.
    WriteText(root.path + "/docs/html/Home.html", "<html></html>");
    // A failed build is not remembered as final: the same request runs the search again and picks
    // up the home page written since. With no index file, the state is still available.
    update = mainwindow::BuildHelpIndex(state, {compiler, false, false});
    EXPECT_TRUE(state.available);
    EXPECT_EQ(state.startPage, "Home.html");
    EXPECT_FALSE(update.showNotFound);
    EXPECT_TRUE(update.navigateToStart);

    mainwindow::HelpState none;
    // An empty compiler path leaves nothing to search from and also gives the not-found page.
    EXPECT_TRUE(mainwindow::BuildHelpIndex(none, {"", false, false}).showNotFound);
}

// A new-style installation keeps its compiler in bin/<platform>/ and its documentation,
// a home page without an index, in docs/ beside bin.
TEST(HelpIndex, APlatformCompilerFolderFindsTheHomePageWithoutAnIndex) {
    TempFolder root;
    WriteText(root.path + "/docs/index.html", "<html></html>");
    mainwindow::HelpState state;
    // The compiler sits one folder deeper (bin/linux/wake), yet docs/ is still found beside bin,
    // not beside bin/linux.
    const auto update = mainwindow::BuildHelpIndex(state, {root.path + "/bin/linux/wake", true, false});
    EXPECT_TRUE(state.available);
    EXPECT_EQ(state.docsFolder, root.path + "/docs/");
    EXPECT_EQ(state.startPage, "index.html");
    EXPECT_TRUE(update.navigateToStart);
    EXPECT_FALSE(update.showNotFound);
    EXPECT_TRUE(state.index.empty());
}

// The modules page is written as UTF-16 with its byte order mark and the index as UTF-8 with its
// mark. Both must be decoded by their marks, and upper-case file names must still be found.
TEST(HelpIndex, ReadsTheModulesPageByItsByteOrderMark) {
    TempFolder root;
    const std::string docs = root.path + "/docs/";
    std::string utf16 = "\xFF\xFE";  // UTF-16 little-endian
    // Every character in the literal is below U+0100, so writing the low byte and then the high
    // byte of each code point gives valid little-endian UTF-16 with two bytes per character.
    for (char32_t c :
         std::u32string{U"'core':{ text:'Functions', children:[ { text:'Gr\u00FC\u00DF' } ] }"}) {
        utf16.push_back(static_cast<char>(c & 0xFF));
        utf16.push_back(static_cast<char>(c >> 8));
    }
    WriteText(docs + "MODULES.HTML", utf16);
    WriteText(docs + "index.html", "<html></html>");
    // An index line is a key, a colon and the page it leads to. The leading mark must not become
    // part of the first key.
    WriteText(docs + "INDEX.TXT", "\xEF\xBB\xBFW\xC3\xB6rd:page.html#W\n");  // UTF-8 mark

    mainwindow::HelpState state;
    const auto update = mainwindow::BuildHelpIndex(state, {root.path + "/bin/wake", true, false});
    // Words from the index come first, then words from the modules page, which arrive converted to
    // UTF-8. Written keeps this order, so the test fixes it.
    EXPECT_EQ(Written(update.words), (std::vector<std::string>{"W\xC3\xB6rd", "Gr\xC3\xBC\xC3\x9F"}));
    // The key given in other bytes still finds the page its index line names, so the lookup's case
    // folding is not limited to ASCII.
    EXPECT_EQ(mainwindow::FindHelpPage(state, "W\xC3\x96RD"), "page.html#W");
}

TEST(HelpIndex, PrefersTheExactNameAndTheStylesOwnStartPage) {
    TempFolder root;
    WriteText(root.path + "/docs/index.txt", "lower:lower.html\n");
    WriteText(root.path + "/docs/Index.txt", "exact:exact.html\n");
    WriteText(root.path + "/docs/Home.html", "");
    // A new-style lookup with no index.html in the folder falls back to the other style's
    // Home.html rather than finding nothing.
    EXPECT_EQ(mainwindow::FindHelpStartPage(root.path + "/docs/", true),
              "Home.html");  // the other style's page
    WriteText(root.path + "/docs/index.html", "");
    EXPECT_EQ(mainwindow::FindHelpStartPage(root.path + "/docs/", true), "index.html");
    // Once both pages exist, each style takes its own: index.html for the new style, Home.html for
    // the old.
    EXPECT_EQ(mainwindow::FindHelpStartPage(root.path + "/docs/", false), "Home.html");

    mainwindow::HelpState state;
    mainwindow::BuildHelpIndex(state, {root.path + "/bin/wake", true, false});
    // When files named index.txt and Index.txt both exist, only the exactly named Index.txt is
    // read, so the key found only in index.txt is not in the index.
    EXPECT_EQ(mainwindow::FindHelpPage(state, "exact"), "exact.html");
    EXPECT_EQ(mainwindow::FindHelpPage(state, "lower"), "");
}

}  // namespace
