/*
 * Checks the session file text in both directions: FormatSessionText turns a SessionRecord
 * (target, debug flag, explorer folder and a list of tabs) into INI-style groups under a
 * platform's rules, and ParseSessionText reads such text back into a record. One test pins the
 * exact layout against a golden fixture, and another parses that same fixture. The rest pass edge
 * cases through format and then parse: odd bytes in untitled contents, paths with trailing blanks
 * or quotes, loosely written files, and values holding line breaks. SelectSessionTabs, tested
 * last, decides which saved tabs reopen, using a predicate for files that exist.
 */
#include "logic/session_files.h"

#include <gtest/gtest.h>

#include <string>

#include "logic_fixture.h"

namespace {

using editor::SessionRecord;
using editor::SessionTab;

// Untitled contents that mix multi-byte UTF-8 sequences with a newline and a tab. The literal is
// split into adjacent pieces so that a hex escape cannot swallow the letter that follows it, as
// \x9F would with the following e.
const std::string kUntitledText =
    "Gr\xC3\xBC\xC3\x9F"
    "e aus K\xC3\xB6ln\n\t\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82, "
    "\xE4\xB8\x96\xE7\x95\x8C \xF0\x9F\x98\x80\n";

// Builds the fixture path from the VOSTREL_SOURCE_DIR macro, so the tests find their files
// wherever they are run from.
std::string SessionFixture(const std::string& name) {
    return std::string(VOSTREL_SOURCE_DIR) + "/tests/fixtures/sessions/" + name;
}

// SessionTab fields are given by position: path, contents, active, build. The parse test confirms
// this by reading tab 0 back as build only and tab 1 as active only. The third tab has an empty
// path, which makes it an untitled tab that carries its own text.
SessionRecord TwoFilesAndUntitled() {
    SessionRecord session;
    session.target = "Html5_Game";
    session.debug = false;
    session.explorerPath = "/home/ada/game/";
    session.tabs = {
        SessionTab{"/home/ada/game/main.monkey", "", false, true},
        SessionTab{"/home/ada/game/notes.txt", "", true, false},
        SessionTab{"", kUntitledText, false, false},
    };
    return session;
}

// The stored fixture fixes the key names, their order and the blank line between groups under the
// Linux rules.
TEST(SessionFiles, WritesTheExactLayout) {
    test::ExpectGolden(editor::FormatSessionText(TwoFilesAndUntitled(), core::kLinuxRules),
                       SessionFixture("two_files_and_untitled.vsesh"));
}

// A default record writes Debug=1 and empty Target and ExplorerPath values. Its one tab becomes
// [File1] with Path, Contents and Active lines, and there is no Build line because that flag is
// false. Each line ends in CR LF, including the blank line after the Config group.
TEST(SessionFiles, WindowsEndsEveryLineWithCrLf) {
    SessionRecord session;
    session.tabs = {SessionTab{"", "", true, false}};
    EXPECT_EQ(editor::FormatSessionText(session, core::kWindowsRules),
              "\xEF\xBB\xBF\r\n[Config]\r\nTarget=\r\nDebug=1\r\nExplorerPath=\r\n\r\n[File1]\r\nPath="
              "\r\nContents=\r\n"
              "Active=1\r\n");
}

// Parses the fixture that the layout test compares against, so the two tests together show that
// this file round-trips.
TEST(SessionFiles, ReadsBackWhatItWrote) {
    const SessionRecord read =
        editor::ParseSessionText(test::ReadFileText(SessionFixture("two_files_and_untitled.vsesh")));
    // hasConfig records that a [Config] group was present; in the bare file further down it stays
    // false.
    EXPECT_TRUE(read.hasConfig);
    EXPECT_EQ(read.target, "Html5_Game");
    EXPECT_FALSE(read.debug);
    EXPECT_EQ(read.explorerPath, "/home/ada/game/");
    ASSERT_EQ(read.tabs.size(), 3u);
    EXPECT_EQ(read.tabs[0].path, "/home/ada/game/main.monkey");
    EXPECT_TRUE(read.tabs[0].build);
    EXPECT_FALSE(read.tabs[0].active);
    EXPECT_TRUE(read.tabs[1].active);
    EXPECT_EQ(read.tabs[2].path, "");
    EXPECT_EQ(read.tabs[2].contents, kUntitledText);  // non-ASCII text survives unchanged

    // An empty untitled document comes back empty; a NUL in a text stays.
    SessionRecord session;
    // The explicit length 3 is needed: built from the literal alone, the string would stop at the
    // NUL and hold only "a".
    session.tabs = {SessionTab{"", "", false, false}, SessionTab{"", std::string("a\0b", 3), false, false}};
    // Format and parse in one step, so both texts go out through the Contents encoding and back.
    const SessionRecord again =
        editor::ParseSessionText(editor::FormatSessionText(session, core::kLinuxRules));
    ASSERT_EQ(again.tabs.size(), 2u);
    EXPECT_EQ(again.tabs[0].contents, "");
    EXPECT_EQ(again.tabs[1].contents, std::string("a\0b", 3));
}

// A session reopens exactly the files it names, even those whose names end in blanks.
TEST(SessionFiles, PathsKeepBlanksAndTabsAtTheirEnds) {
    SessionRecord session;
    session.explorerPath = "/home/u/folder \t/";
    session.tabs = {SessionTab{"/home/u/trailing space ", "", true, false},
                    SessionTab{"/home/u/tab\tin and at end\t", "", false, false},
                    SessionTab{"/home/u/\"quoted\"", "", false, false}};
    // A path that ends in a blank is written inside double quotes, so the reader can tell that
    // space apart from the padding it trims (see "path =  /x/a.monkey  " in the lenient test).
    const std::string text = editor::FormatSessionText(session, core::kLinuxRules);
    EXPECT_NE(text.find("\nPath=\"/home/u/trailing space \"\n"), std::string::npos) << text;
    const SessionRecord read = editor::ParseSessionText(text);
    EXPECT_EQ(read.explorerPath, session.explorerPath);
    ASSERT_EQ(read.tabs.size(), 3u);
    // This also covers the path that itself starts and ends with a quote character, which must not
    // be taken for the quoting added around blanks.
    for (std::size_t i = 0; i < read.tabs.size(); ++i) EXPECT_EQ(read.tabs[i].path, session.tabs[i].path);
}

TEST(SessionFiles, ReadsLeniently) {
    // Group and key names match regardless of case, and blanks around keys and values are dropped.
    // Lines starting with a semicolon are skipped, and no, yes and enabled all read as flags.
    const SessionRecord read = editor::ParseSessionText(
        "; a comment\n"
        "[config]\n"
        "  debug = no\n"
        "[FILE1]\n"
        "path =  /x/a.monkey  \n"
        "ACTIVE=yes\n"
        "Build=enabled\n"
        "[File2]\n"
        "Path=\n"
        "Contents=not base64!\n"
        "[File4]\n"
        "Path=/x/after-the-gap.monkey\n");
    EXPECT_TRUE(read.hasConfig);
    EXPECT_FALSE(read.debug);
    ASSERT_EQ(read.tabs.size(), 2u);  // File3 is missing: File4 is never reached
    EXPECT_EQ(read.tabs[0].path, "/x/a.monkey");
    EXPECT_TRUE(read.tabs[0].active);
    EXPECT_TRUE(read.tabs[0].build);
    EXPECT_EQ(read.tabs[1].contents, "");  // undecodable contents give an empty text

    // A file that holds only a tab group: hasConfig stays false and the config fields keep their
    // defaults.
    const SessionRecord bare = editor::ParseSessionText("[File1]\nPath=/x\n");
    EXPECT_FALSE(bare.hasConfig);
    EXPECT_TRUE(bare.debug);  // a missing Debug checks the box
    // A Config group without a Debug key still gives true, so this default does not depend on
    // whether the group exists.
    const SessionRecord noDebug = editor::ParseSessionText("[Config]\nTarget=Desktop\n");
    EXPECT_TRUE(noDebug.debug);
    EXPECT_EQ(noDebug.target, "Desktop");
    EXPECT_TRUE(noDebug.tabs.empty());
}

TEST(SessionFiles, ALineBreakNeverEntersTheFile) {
    SessionRecord session;
    // Each field below that holds CR or LF is left out of the text. The target and explorer path
    // therefore come back empty, and the first and third tabs are not written, so the one good tab
    // is saved as [File1].
    session.target = "Html5\n[File9]";
    session.explorerPath = "/tmp/x\r\nPath=/etc";
    session.tabs = {
        SessionTab{"/tmp/evil\n[File2]\nPath=/etc/passwd", "", true, false},
        SessionTab{"/tmp/fine.txt", "", false, false},
        SessionTab{"/tmp/also\rbad", "", false, false},
    };
    const std::string text = editor::FormatSessionText(session, core::kLinuxRules);
    // No CR appears under the Linux rules, which end lines with LF alone, so any CR here would
    // have come from a value.
    EXPECT_EQ(text.find('\r'), std::string::npos);
    const SessionRecord read = editor::ParseSessionText(text);
    EXPECT_EQ(read.target, "");
    EXPECT_EQ(read.explorerPath, "");
    ASSERT_EQ(read.tabs.size(), 1u);  // the groups stay numbered without gaps
    EXPECT_EQ(read.tabs[0].path, "/tmp/fine.txt");
    // The dropped path's text is absent as a whole, not just its line break.
    EXPECT_EQ(text.find("passwd"), std::string::npos);
}

TEST(SessionFiles, RestoresUntitledTabsAndFilesThatExist) {
    SessionRecord session;
    session.tabs = {SessionTab{"/x/here.monkey", "", false, false},
                    SessionTab{"/x/gone.monkey", "", true, false}, SessionTab{"", "text", false, false},
                    SessionTab{"/x/folder", "", false, false}};
    // Tabs are kept in their saved order when their path passes the predicate or when they are
    // untitled. /x/gone.monkey and /x/folder both fail the check, because the lambda accepts only
    // one path, which leaves 2 of the 4 tabs.
    const auto kept =
        editor::SelectSessionTabs(session, [](const std::string& path) { return path == "/x/here.monkey"; });
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0].path, "/x/here.monkey");
    EXPECT_EQ(kept[1].contents, "text");
}

}  // namespace
