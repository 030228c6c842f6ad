// The INI text the settings and theme files are read from: numbers read the same in
// every locale, and text without a byte-order mark is Latin-1 only when it is not UTF-8.
#include "logic/ini_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

TEST(IniText, FloatsIgnoreTheLocale) {
    EXPECT_EQ(core::FormatIniFloat(0.67), "0.670000");
    EXPECT_EQ(core::FormatIniFloat(-2.5), "-2.500000");
    core::IniFile file = core::ParseIniText("[G]\na=+Infinity\nb=NaN\nc=0.25xyz\nd=+1.5\n");
    core::IniReader r = core::MakeIniReader(&file);
    core::SelectIniGroup(r, "g");
    EXPECT_TRUE(std::isinf(core::ReadIniFloat(r, "a", 0)));
    EXPECT_TRUE(std::isnan(core::ReadIniFloat(r, "b", 0)));
    EXPECT_DOUBLE_EQ(core::ReadIniFloat(r, "c", 0), 0.25);
    EXPECT_DOUBLE_EQ(core::ReadIniFloat(r, "d", 0), 1.5);
    EXPECT_DOUBLE_EQ(core::ReadIniFloat(r, "missing", 7.0), 7.0);
}

TEST(IniText, TextWithoutByteOrderMarkIsLatin1OnlyWhenNotUtf8) {
    core::IniFile latin = core::ParseIniText("[G]\nname=caf\xE9\n");
    core::IniFile utf8 = core::ParseIniText("[G]\nname=caf\xC3\xA9\n");
    for (core::IniFile* f : {&latin, &utf8}) {
        core::IniReader r = core::MakeIniReader(f);
        core::SelectIniGroup(r, "G");
        EXPECT_EQ(core::ReadIniText(r, "name"), "caf\xC3\xA9");
    }
}

// Groups and keys are found through an index made once per read; it must find what the
// walk from the top found: the first of a name in any letter case, non-ASCII names too.
TEST(IniText, LookupsFindTheFirstNameInAnyLetterCase) {
    const core::IniFile file = core::ParseIniText(
        "top=0\n[Pos]\nFile1=a\nfile1=later\nCursor1=5\n[\xC3\x84rger]\n\xC3\x96l=1\n[POS]\nFile1=other\n"
        "[Pos2]\nFile2=b\n");
    core::IniReader r = core::MakeIniReader(&file);
    EXPECT_TRUE(core::SelectIniGroup(r, ""));
    EXPECT_EQ(core::ReadIniText(r, "TOP"), "0");
    EXPECT_TRUE(core::SelectIniGroup(r, "pos"));
    EXPECT_EQ(core::ReadIniText(r, "FILE1"), "a");
    EXPECT_EQ(core::ReadIniInt(r, "cursor1", 0), 5);
    EXPECT_FALSE(core::HasIniKey(r, "File2"));
    EXPECT_TRUE(core::SelectIniGroup(r, "\xC3\xA4RGER"));
    EXPECT_EQ(core::ReadIniText(r, "\xC3\xB6L"), "1");
    EXPECT_FALSE(core::SelectIniGroup(r, "Pos3"));
    EXPECT_EQ(core::ReadIniText(r, "File1", "none"), "none");
    EXPECT_TRUE(core::HasIniGroup(r, "POS2"));

    // A file put together by hand, without an index, is read the same way.
    core::IniFile byHand;
    byHand.groups.push_back({"G", {{"k", "first"}, {"K", "second"}}, {}});
    core::IniReader h = core::MakeIniReader(&byHand);
    ASSERT_TRUE(core::SelectIniGroup(h, "g"));
    EXPECT_EQ(core::ReadIniText(h, "K"), "first");
}

// Every byte of a path survives its key, blanks and TABs at its ends included; values of
// files written before read as they did.
TEST(IniText, PathsKeepBlanksAtTheirEnds) {
    const std::string paths[] = {
        "/home/u/trailing space ",
        " /lead",
        "/tab\tinside",
        "/tab at end\t",
        "\t",
        " ",
        "/plain",
        "\"/quoted\"",
        "\"",
        "\"\"",
        "\" a\"",
        "",
        "/x \"",
    };
    for (const std::string& path : paths) {
        core::IniWriter w = core::BeginIniText(core::kLinuxRules);
        core::WriteIniGroup(w, "G");
        ASSERT_TRUE(core::WriteIniPath(w, "Path", path));
        const core::IniFile file = core::ParseIniText(w.text);
        core::IniReader r = core::MakeIniReader(&file);
        core::SelectIniGroup(r, "G");
        EXPECT_EQ(core::ReadIniPath(r, "Path"), path) << w.text;
    }
    EXPECT_EQ(core::FormatIniPath("/plain dir/a.monkey"), "/plain dir/a.monkey");  // unchanged
    EXPECT_EQ(core::FormatIniPath("/trailing "), "\"/trailing \"");

    const struct {
        const char* value;
        const char* read;
    } older[] = {
        {"/a \t ", "/a"},  // trailing blanks were always dropped
        {"\"/quoted\"", "\"/quoted\""},
        {"\"\"", "\"\""},
        {"\"/x\"  ", "\"/x\""},
        {"\"/x \"  ", "/x "},
    };
    for (const auto& c : older) EXPECT_EQ(core::ParseIniPathValue(c.value), c.read) << c.value;
}

}  // namespace
