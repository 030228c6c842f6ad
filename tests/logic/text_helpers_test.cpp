#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "logic/text_helpers.h"

namespace {

TEST(TextHelpers, DecodesWellFormedUtf8AndReplacesEachBadStretch) {
    struct Case {
        std::string bytes;
        char32_t codePoint;
        std::size_t advance;
    } cases[] = {
        {"A", 'A', 1},
        {"\xC3\xA4", 0xE4, 2},
        {"\xE2\x82\xAC", 0x20AC, 3},
        {"\xF0\x9F\x98\x80", 0x1F600, 4},
        {"\xE2\x41", 0xFFFD, 1},          // continuation missing: the lead alone is bad
        {"\xE2\x82", 0xFFFD, 2},          // cut short by the end of the text
        {"\x80", 0xFFFD, 1},              // continuation without a lead
        {"\xC0\x80", 0xFFFD, 1},          // overlong NUL is never decoded
        {"\xE0\x80\xAF", 0xFFFD, 1},      // overlong slash
        {"\xED\xA0\x80", 0xFFFD, 1},      // encoded lone surrogate
        {"\xF4\x90\x80\x80", 0xFFFD, 1},  // above U+10FFFF
        {"\xFF", 0xFFFD, 1},
        {"\xEF\xBF\xBD", 0xFFFD, 3},  // a real U+FFFD
    };
    for (const auto& c : cases) {
        std::size_t pos = 0;
        EXPECT_EQ(core::DecodeUtf8(c.bytes, pos), c.codePoint) << testing::PrintToString(c.bytes);
        EXPECT_EQ(pos, c.advance) << testing::PrintToString(c.bytes);
    }
    std::size_t atEnd = 1;
    EXPECT_EQ(core::DecodeUtf8("a", atEnd), 0u);
    EXPECT_EQ(atEnd, 1u);
}

TEST(TextHelpers, EncodesCodePointsAndReplacesTheUnencodable) {
    struct Case {
        char32_t codePoint;
        std::string bytes;
    } cases[] = {
        {'a', "a"},
        {0xE9, "\xC3\xA9"},
        {0x20AC, "\xE2\x82\xAC"},
        {0x10FFFF, "\xF4\x8F\xBF\xBF"},
        {0xD800, "\xEF\xBF\xBD"},
        {0xDFFF, "\xEF\xBF\xBD"},
        {0x110000, "\xEF\xBF\xBD"},
    };
    for (const auto& c : cases) {
        std::string out;
        core::AppendUtf8(out, c.codePoint);
        EXPECT_EQ(out, c.bytes) << std::hex << static_cast<unsigned>(c.codePoint);
    }
    EXPECT_EQ(core::CountCodePoints("a\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80"), 4u);
    EXPECT_EQ(core::CountCodePoints("\xE2\x41"), 2u);
}

TEST(TextHelpers, LowerCasesLettersOfSeveralAlphabetsKeepingByteLengths) {
    struct Case {
        std::string text;
        std::string lower;
    } cases[] = {
        {"Hello WORLD 123", "hello world 123"},
        {"\xC3\x84\xC3\x96\xC3\x9C\xC3\x89", "\xC3\xA4\xC3\xB6\xC3\xBC\xC3\xA9"},  // ÄÖÜÉ
        {"\xC3\x97", "\xC3\x97"},                                                  // × stays
        {"\xC5\x81\xC3\x93\xC5\xB9", "\xC5\x82\xC3\xB3\xC5\xBA"},                  // ŁÓŹ
        {"\xC5\xB8", "\xC3\xBF"},                                                  // Ÿ
        {"\xCE\x91\xCE\xA9\xCE\x86", "\xCE\xB1\xCF\x89\xCE\xAC"},                  // ΑΩΆ
        {"\xD0\x9F\xD0\x81", "\xD0\xBF\xD1\x91"},                                  // ПЁ
        {"\xC4\xB0", "\xC4\xB0"},  // dotted capital I has no same-length lower case
        {"A\xFF"
         "B\xE2\x82",
         "a\xFF"
         "b\xE2\x82"},  // bad bytes pass through
    };
    for (const auto& c : cases) {
        const std::string lower = core::ToLowerText(c.text);
        EXPECT_EQ(lower, c.lower) << c.text;
        EXPECT_EQ(lower.size(), c.text.size()) << c.text;
    }
}

TEST(TextHelpers, ComparesIgnoringCase) {
    struct Case {
        std::string a;
        std::string b;
        int sign;
    } cases[] = {
        {"abc", "ABC", 0},
        {"Straße", "STRAßE", 0},
        {"\xC3\x84pfel", "\xC3\xA4PFEL", 0},
        {"apple", "Banana", -1},
        {"Zebra", "apple", 1},
        {"abc", "abcd", -1},
        {"", "", 0},
        {"\xFF", "\xFE", 1},  // different invalid bytes never compare equal
    };
    for (const auto& c : cases) {
        const int result = core::CompareTextNoCase(c.a, c.b);
        EXPECT_EQ((result > 0) - (result < 0), c.sign) << c.a << " vs " << c.b;
        EXPECT_EQ(core::EqualsNoCase(c.a, c.b), c.sign == 0) << c.a << " vs " << c.b;
    }
    EXPECT_EQ(core::FindTextNoCase("one TWO three", "two"), 4u);
    EXPECT_EQ(core::FindTextNoCase("\xC3\x84x\xC3\x84y", "\xC3\xA4y"), 3u);
    EXPECT_EQ(core::FindTextNoCase("abc", "x"), std::string::npos);
}

// The search over the bytes in place finds what a search in the folded copy finds:
// non-ASCII letters, invalid bytes and a start inside a character included.
TEST(TextHelpers, FindTextNoCaseMatchesTheFoldedCopy) {
    struct Case {
        std::string text;
        std::string part;
        std::size_t from;
        std::size_t expected;
    };
    constexpr std::size_t npos = std::string::npos;
    const Case cases[] = {
        {"x.monkey<3> : ERROR : y", " error", 0, 13},
        {"x.monkey<3> : ERROR : y", " error", 14, npos},
        {"Warnings:  WaRnInG", " warning", 0, 10},
        {"BUILD SUCCEEDED", "Build succeeded", 0, 0},
        {"build succeede", "Build succeeded", 0, npos},       // the part runs past the end
        {"\xC3\x89 error", " error", 0, 2},                   // after a two-byte letter
        {"\xC3\x89RROR \xC3\xA9rror", "\xC3\xA9rror", 0, 0},  // folded non-ASCII part
        {"\xC3\x89RROR \xC3\xA9rror", "\xC3\xA9rror", 1, 7},
        {"\xFF\xC3 ERROR\xC3", " error", 0, 2},  // invalid bytes stay as they are
        {"\xC3\x81", "\xA1", 0, 1},              // a folded byte inside a character
        {"\xC3\x81", "\x81", 0, npos},
        {"abc", "", 2, 2},
        {"abc", "", 3, 3},
        {"abc", "a", 4, npos},
        {"", "a", 0, npos},
        {"Z[", "z[", 0, 0},  // '[' is just after 'Z': only letters fold
        {"z{", "Z[", 0, npos},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text + " / " + c.part);
        const std::size_t folded =
            c.from > c.text.size() ? npos : core::ToLowerText(c.text).find(core::ToLowerText(c.part), c.from);
        EXPECT_EQ(core::FindTextNoCase(c.text, c.part, c.from), c.expected);
        EXPECT_EQ(core::FindTextNoCase(c.text, c.part, c.from), folded);
    }
}

// Comparing in place orders and matches prefixes as the lower-cased copies do: eight
// ASCII bytes at a time (a difference in any byte of a word, the bytes around "A" to
// "Z"), letters beyond ASCII whose lower case starts with another byte, invalid bytes
// and a prefix that ends inside a character.
TEST(TextHelpers, ComparesLowerCasedInPlaceAsTheCopies) {
    struct Case {
        std::string a;
        std::string b;
        int sign;
    };
    const Case cases[] = {
        {"SpeedLimitOfTheActor", "speedlimitoftheactor", 0},
        {"speedLimitA", "SPEEDLIMITb", -1},
        {"actorCount12345678", "ACTORCOUNT12345679", -1},
        {"Actor_x", "actorZ", -1},  // "_" sorts before the letters lower-cased
        {"@[`{AZaz", "@[`{azAZ", 0},
        {"@ABCDEFG", "`abcdefg", -1},
        {"[abcdefgh", "{ABCDEFGH", -1},
        {"abcdefgh", "abcdefghi", -1},
        {"", "a", -1},
        {"", "", 0},
        {"\xD0\xA0\xD1\x8B\xD0\xB1\xD0\xB0", "\xD1\x80\xD1\x8B\xD0\xB1\xD0\xB0", 0},  // Р/р: other lead bytes
        {"\xD0\xA0\xD0\xB0", "\xD0\xBF\xD0\xB0", 1},  // р after п lower-cased
        {"longerPrefix\xC3\x89lan", "LONGERPREFIX\xC3\xA9LAN", 0},
        {"\xC3", "\xC3\xA9", -1},  // a cut character keeps its bytes
        {"\xFF", "\xC3\xA9", 1},
        {"\xFF", "\xFE", 1},
        {"x\xEF\xBF\xBD", "X\xFF", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.a + " / " + c.b);
        const std::string lowerA = core::ToLowerText(c.a);
        const std::string lowerB = core::ToLowerText(c.b);
        const int copies = lowerA.compare(lowerB);
        EXPECT_EQ((copies > 0) - (copies < 0), c.sign);
        for (const auto& [x, y, sign] : {std::tuple(c.a, c.b, c.sign), std::tuple(c.b, c.a, -c.sign)}) {
            const int result = core::CompareLowerCased(x, y);
            EXPECT_EQ((result > 0) - (result < 0), sign);
        }
        // Every leading part of either text as a prefix of both.
        for (const std::string* text : {&c.a, &c.b}) {
            for (std::size_t length = 0; length <= text->size(); ++length) {
                const std::string prefix = text->substr(0, length);
                const std::string lowerPrefix = core::ToLowerText(prefix);
                EXPECT_EQ(core::LowerCasedStartsWith(c.a, prefix), lowerA.starts_with(lowerPrefix)) << length;
                EXPECT_EQ(core::LowerCasedStartsWith(c.b, prefix), lowerB.starts_with(lowerPrefix)) << length;
            }
        }
    }
}

TEST(TextHelpers, FindsNthOccurrenceWithoutOverlap) {
    struct Case {
        std::string text;
        std::string part;
        int n;
        std::size_t position;
    } cases[] = {
        {"aaaa", "aa", 1, 1},     {"aaaa", "aa", 2, 3},  // not 2: the search goes on after a found part
        {"aaaa", "aa", -1, 3},                           // the last of the non-overlapping ones
        {"aaaa", "aa", 3, 0},     {"aaaa", "aa", 0, 0}, {"xAbyaBz", "ab", 2, 5},
        {"xAbyaBz", "AB", -1, 5}, {"abc", "", 1, 0},    {"abc", "x", -1, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(core::FindNthOccurrence(c.text, c.part, c.n), c.position)
            << c.text << " / " << c.part << " / " << c.n;
    }
}

TEST(TextHelpers, CutsTextBetweenMarkersKeepingItsCase) {
    struct Case {
        std::string text;
        std::string start;
        std::string end;
        std::string result;
    } cases[] = {
        {"Some <B>Bold Text</B> here", "<b>", "</b>", "Bold Text"},
        {"#Import \"mojo.App\" x", "\"", "\"", "mojo.App"},
        {"abc]def", "", "]", "abc"},
        {"key=Value", "=", "", "Value"},
        {"x]a[b]c", "[", "]", "b"},  // the end marker is searched after the start
        {"abc", "x", "", ""},
        {"a[bc", "[", "]", ""},
        {"", "", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(core::GetTextBetween(c.text, c.start, c.end), c.result) << c.text;
    }
}

TEST(TextHelpers, ClampsIndexesAndTrimsBlanks) {
    EXPECT_EQ(core::ClampIndex(2, 3, -1), 2);
    EXPECT_EQ(core::ClampIndex(3, 3, -1), -1);
    EXPECT_EQ(core::ClampIndex(-1, 3, 0), 0);
    EXPECT_EQ(core::GetMax(-4, 2), 2);
    EXPECT_EQ(core::TrimBlanks(" \t a b \t"), "a b");
    EXPECT_EQ(core::TrimBlanks("  "), "");
}

}  // namespace
