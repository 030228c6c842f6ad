// The INI text the settings and theme files are read from: numbers read the same in
// every locale, and text without a byte-order mark is Latin-1 only when it is not UTF-8.
#include "logic/ini_text.h"

#include <gtest/gtest.h>

#include <cmath>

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

}  // namespace
