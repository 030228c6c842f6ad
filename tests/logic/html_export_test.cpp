#include "logic/html_export.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "../common/well_formed_xml.h"
#include "logic/colors.h"
#include "logic_fixture.h"

namespace {

// A theme whose colours are easy to tell apart: row r has colour r * 0x050403.
core::ThemeTable MakeTheme() {
    constexpr int kColorStep = 0x050403;
    core::ThemeTable theme{};
    for (int row = 0; row < core::kThemeRowCount; ++row)
        theme[row].color = (row * kColorStep) & core::kColorMask;
    theme[core::ThemeEditorBackground].color = 0xFFFFFF;
    theme[4].style = core::kStyleBold;                            // keywords
    theme[7].style = core::kStyleItalic;                          // comments
    theme[8].style = core::kStyleItalic | core::kStyleUnderline;  // remarks
    theme[9].style = core::kStyleStrikeout;                       // strings: not exported, yet different
    return theme;
}

struct StyledText {
    std::string text;
    std::vector<std::uint8_t> styles;
};

StyledText MakeStyledText(const std::vector<std::pair<std::string, std::uint8_t>>& runs) {
    StyledText styled;
    for (const auto& [text, style] : runs) {
        styled.text += text;
        styled.styles.insert(styled.styles.end(), text.size(), style);
    }
    return styled;
}

// Keywords, a type, identifiers, a string with markup characters, a remark, a
// character beyond U+FFFF followed by more styles, all three kinds of line end and one
// line indented by four blanks.
StyledText SampleSource() {
    return MakeStyledText({{"Function", 1}, {" ", 0},
                           {"Main", 3},     {":", 0},
                           {"Int", 2},      {"()", 0},
                           {"\r\n\t", 0},   {"Print", 1},
                           {" ", 0},        {"\"a<b & c>d\"", 6},
                           {" ", 0},        {"' note", 4},
                           {"\r\n\t", 0},   {"Local", 1},
                           {" ", 0},        {"s", 3},
                           {"$ = ", 0},     {"\"\xF0\x9F\x98\x80\"", 6},
                           {" + ", 0},      {"x", 3},
                           {"y", 3},        {"\r", 0},
                           {"    ", 0},     {"End", 1},
                           {"\n", 0}});
}

editor::HtmlExportSettings Settings(bool highlighting) {
    return editor::HtmlExportSettings{"DejaVu Sans Mono", 10, 3, highlighting};
}

std::string ExportFixture(const std::string& name) {
    return std::string(VOSTREL_SOURCE_DIR) + "/tests/fixtures/html_export/" + name;
}

TEST(HtmlExport, WritesTheHighlightedPage) {
    const StyledText source = SampleSource();
    test::ExpectGolden(editor::WriteHtmlExport(source.text, source.styles, MakeTheme(), Settings(true),
                                               "game <1> & co.monkey"),
                       ExportFixture("highlighted.htm"));
}

TEST(HtmlExport, WritesThePlainPageWithoutStylesOrSpans) {
    const StyledText source = SampleSource();
    test::ExpectGolden(editor::WriteHtmlExport(source.text, source.styles, MakeTheme(), Settings(false),
                                               "game <1> & co.monkey"),
                       ExportFixture("plain.htm"));
}

std::string BodyOf(const std::string& page) {
    const std::size_t start = page.find("<body>") + 6;
    return page.substr(start, page.rfind("</body>") - start);
}

TEST(HtmlExport, SpansFollowTheStylesOfCharacters) {
    struct Case {
        std::vector<std::pair<std::string, std::uint8_t>> runs;
        std::string body;
    } cases[] = {
        {{{"If", 1}, {" a ", 0}, {"Then", 1}}, "<span class='s1'>If</span> a <span class='s1'>Then</span>"},
        {{{"ab", 3}, {"cd", 3}}, "<span class='s3'>abcd</span>"},
        {{{"a", 3}, {"b", 4}}, "<span class='s3'>a</span><span class='s4'>b</span>"},
        // Two characters beyond U+FFFF, then more styles: every later run stays in place.
        {{{"\xF0\x9F\x98\x80\xF0\x9D\x84\x9E", 6}, {"k", 1}, {"=", 0}, {"v", 3}},
         "<span class='s6'>\xF0\x9F\x98\x80\xF0\x9D\x84\x9E</span><span class='s1'>k</span>=<span "
         "class='s3'>v</span>"},
        {{{"a\r\nb\rc\nd\n\re", 0}}, "a\nb\nc\nd\n\ne"},
        {{{"'q' \"r\"", 0}}, "'q' \"r\""},  // quotes stay as they are
    };
    for (const auto& c : cases) {
        const StyledText source = MakeStyledText(c.runs);
        const std::string page =
            editor::WriteHtmlExport(source.text, source.styles, MakeTheme(), Settings(true), "n");
        EXPECT_EQ(BodyOf(page), c.body);
    }
    // Styles cut short count as plain text.
    const std::string page =
        editor::WriteHtmlExport("abc", std::vector<std::uint8_t>{1}, MakeTheme(), Settings(true), "n");
    EXPECT_EQ(BodyOf(page), "<span class='s1'>a</span>bc");
}

TEST(HtmlExport, TheNameAndTheFontCannotAddMarkup) {
    editor::HtmlExportSettings settings = Settings(true);
    settings.fontName = "Evil', serif; } </style><script>alert(1)</script>\\";
    const std::string page = editor::WriteHtmlExport("x", std::vector<std::uint8_t>{0}, MakeTheme(), settings,
                                                     "</title><script>alert(1)</script>.monkey");
    EXPECT_EQ(page.find("<script>"), std::string::npos);
    EXPECT_NE(page.find("<title>&lt;/title&gt;&lt;script&gt;alert(1)&lt;/script&gt;.monkey</title>"),
              std::string::npos);
    EXPECT_NE(
        page.find(
            "font-family:'Evil\\', serif; } \\3c /style\\3e \\3c script\\3e alert(1)\\3c /script\\3e \\\\',"
            "monospace;"),
        std::string::npos);
}

// The page declares XHTML in UTF-8, so a byte that is no UTF-8 or a character XML does not
// allow would make it unreadable to an XML reader: such bytes show as U+FFFD, control
// characters as their pictures, and the page parses with a strict parser whatever it holds.
TEST(HtmlExport, EveryTextGivesAWellFormedPage) {
    const std::string kReplacement = "\xEF\xBF\xBD";
    struct Case {
        std::string text;
        std::string body;
    } cases[] = {
        {std::string("a\0b", 3),
         "a\xE2\x90\x80"
         "b"},                                                           // NUL
        {"\x01\x1B[1m\x7F", "\xE2\x90\x81\xE2\x90\x9B[1m\xE2\x90\xA1"},  // SOH, ESC, DEL
        {"\t\f\v", "\t\xE2\x90\x8C\xE2\x90\x8B"},                        // tab stays
        {"x\xFFy\xC0\xAFz",
         "x" + kReplacement + "y" + kReplacement + kReplacement + "z"},       // bad bytes, overlong
        {"\xED\xA0\x80", kReplacement + kReplacement + kReplacement},         // a surrogate
        {"\xEF\xBF\xBE\xEF\xBF\xBF<", kReplacement + kReplacement + "&lt;"},  // U+FFFE, U+FFFF
        {"\xC3\xA9\xC2\x85\xF0\x9F\x98", "\xC3\xA9\xC2\x85" + kReplacement + kReplacement + kReplacement},
    };
    for (const auto& c : cases) {
        for (bool highlighting : {true, false}) {
            std::vector<std::uint8_t> styles(c.text.size(), 1);
            if (!styles.empty()) styles.front() = 0;
            const std::string page =
                editor::WriteHtmlExport(c.text, styles, MakeTheme(), Settings(highlighting), "\x1B\xFF & <");
            EXPECT_EQ(test::CheckWellFormedXml(page), "") << page;
            if (!highlighting) {
                EXPECT_EQ(BodyOf(page), c.body);
            }
        }
    }
    // The name and the font may hold anything too.
    editor::HtmlExportSettings settings = Settings(true);
    settings.fontName = std::string("Mono\0\xFE\x1B", 7);
    const std::string page = editor::WriteHtmlExport("x", std::vector<std::uint8_t>{0}, MakeTheme(), settings,
                                                     std::string("a\0\xC3(\x08", 5));
    EXPECT_EQ(test::CheckWellFormedXml(page), "") << page;
    EXPECT_NE(page.find("<title>a\xE2\x90\x80" + kReplacement + "(\xE2\x90\x88</title>"), std::string::npos);
    EXPECT_NE(page.find("font-family:'Mono\\0 " + kReplacement + "\\1b ',"), std::string::npos);
}

// A large document is exported a piece at a time, each piece with only its own styles,
// and read either from the whole text or from a part of it held apart: cuts inside a
// character, between CR and LF and inside a styled run change nothing.
TEST(HtmlExport, APageWrittenInPiecesIsThePageWrittenWhole) {
    const StyledText source = SampleSource();
    for (bool fromParts : {false, true}) {
        for (bool highlighting : {true, false}) {
            const std::string whole =
                editor::WriteHtmlExport(source.text, source.styles, MakeTheme(), Settings(highlighting), "n");
            for (std::size_t piece : {1u, 2u, 3u, 7u, 64u}) {
                std::string out;
                editor::HtmlBodyWriter writer =
                    editor::BeginHtmlExport(out, source.text, MakeTheme(), Settings(highlighting), "n");
                while (writer.position < source.text.size()) {
                    const std::size_t first = writer.position;
                    const std::size_t end = std::min(first + piece, source.text.size());
                    // A little past the piece: a character may run over its end.
                    const std::size_t covered =
                        std::min(end + editor::kHtmlExportPartMargin, source.styles.size());
                    const std::vector<std::uint8_t> styles(
                        source.styles.begin() + static_cast<long>(first),
                        source.styles.begin() + static_cast<long>(covered));
                    if (fromParts) {
                        const std::string part = source.text.substr(first, covered - first);
                        editor::ContinueHtmlExportFromPart(writer, out, part, first, styles, end);
                    } else {
                        editor::ContinueHtmlExport(writer, out, source.text, styles, first, end);
                    }
                    ASSERT_GE(writer.position, end);
                }
                editor::FinishHtmlExport(writer, out);
                EXPECT_EQ(out, whole) << "pieces of " << piece << (fromParts ? " from parts" : "");
            }
        }
    }
}

TEST(HtmlExport, StyleDeclarationsRepeatFontStylesOnlyWhereTheyDiffer) {
    const core::ThemeTable theme = MakeTheme();
    EXPECT_EQ(editor::GetStyleCss(theme, 0),
              "color:#090C0F; font-weight:normal; font-style:normal; text-decoration:none; ");
    EXPECT_EQ(editor::GetStyleCss(theme, 1),
              "color:#0C1014; font-weight:bold; font-style:normal; text-decoration:none; ");
    EXPECT_EQ(editor::GetStyleCss(theme, 2), "color:#0F1419; ");
    EXPECT_EQ(editor::GetStyleCss(theme, 10), "color:#030405; ");  // plain text uses row 1
    EXPECT_EQ(editor::GetStyleCss(theme, 16), "");
}

TEST(HtmlExport, SuggestsWhereToSave) {
    EXPECT_EQ(editor::SuggestHtmlExportPath("/p/a.monkey", "", "", "/cwd/", core::kLinuxRules),
              "/p/a.monkey.htm");
    EXPECT_EQ(editor::SuggestHtmlExportPath("", "", "", "/cwd/", core::kLinuxRules), "/cwd/");
    EXPECT_EQ(
        editor::SuggestHtmlExportPath("/p/a.monkey", "/p/a.monkey", "/out/", "/cwd/", core::kLinuxRules),
        "/out/");
    EXPECT_EQ(
        editor::SuggestHtmlExportPath("/p/b.monkey", "/p/a.monkey", "/out/", "/cwd/", core::kLinuxRules),
        "/p/b.monkey.htm");
}

}  // namespace
