// Path bar eliding without a display: a label-less bar and a fixed-pitch measurer (7
// pixels per character, "…" included).
#include <gtest/gtest.h>

#include <string>

#include "controls/control_support.h"
#include "controls/path_bar.h"

namespace {

using namespace controls;

constexpr int kBar = 9300;
const std::string kPath = "C:\\Users\\Name\\Projects\\Game\\src";  // 217 pixels whole

class PathBarTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetControlHooks();
        // CountCharacters counts characters rather than bytes, so the three-byte ellipsis measures
        // 7 like any other character.
        Hooks().textWidth = [](int, const std::string& t) { return 7 * CountCharacters(t); };
        ResetPathBarsForTests();
    }
    void TearDown() override {
        ResetPathBarsForTests();
        ResetControlHooks();
    }
    // Each call resets the registry, so every width gets a freshly created bar.
    std::string Fit(const std::string& path, int width) {
        ResetPathBarsForTests();
        CreateDetachedPathBar(kBar, width, path);
        return GetPathBarText(kBar);
    }
};

TEST_F(PathBarTest, TheWidestFormThatFitsWins) {
    struct Case {
        int width;
        std::string expected;
    };
    // Worked widths at 7 per character: at 100, "C:\Users\…\src" is 14 characters, or 98 pixels;
    // at 97 the form keeping Game is 13 characters, or 91; at 60, "C:\…\src" is 8 characters, or
    // 56; at 15, "s…" is 2 characters, or 14; at 5 not even the ellipsis fits.
    const Case cases[] = {
        {217, kPath},
        {216, "C:\\Users\\\xE2\x80\xA6\\Projects\\Game\\src"},  // first of two equal widths
        {100, "C:\\Users\\\xE2\x80\xA6\\src"},
        {97, "C:\\\xE2\x80\xA6\\Game\\src"},
        {60, "C:\\\xE2\x80\xA6\\src"},
        {55, "\xE2\x80\xA6\\src"},  // the first folder elided too
        {30, "src"},                // only the last folder fits
        {15, "s\xE2\x80\xA6"},      // the last folder cut
        {7, "\xE2\x80\xA6"},
        {5, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(Fit(kPath, c.width), c.expected) << c.width;
}

TEST_F(PathBarTest, SeparatorsAndSpecialPaths) {
    EXPECT_EQ(Fit("/", 100), "/");
    EXPECT_EQ(Fit("", 100), "");
    EXPECT_EQ(Fit("\\\\", 100), "");
    EXPECT_EQ(Fit("/home/user/", 1000), "/home/user/");
    EXPECT_EQ(Fit("/home/user/projects/game/", 120), "/home/\xE2\x80\xA6/game/");
    EXPECT_EQ(Fit("plain", 1000), "plain");
    // The bar left by the last Fit, for "plain", which has no separator, reports the backslash.
    EXPECT_EQ(FindPathBar(kBar)->separator, "\\");
}

TEST_F(PathBarTest, ResizingRefits) {
    CreateDetachedPathBar(kBar, 60, kPath);
    EXPECT_EQ(GetPathBarText(kBar), "C:\\\xE2\x80\xA6\\src");
    ResizePathBar(kBar, 400, 20, 0, 0);
    EXPECT_EQ(GetPathBarText(kBar), kPath);
    SetPathBarPath(kBar, "/a/b");
    EXPECT_EQ(GetPathBarText(kBar), "/a/b");
}

TEST_F(PathBarTest, ComposeAndMeasureAgree) {
    CreateDetachedPathBar(kBar, 400, kPath);
    const PathBar& bar = *FindPathBar(kBar);
    // Every range of first ≤ last below 5 must measure exactly 7 per character of the text it
    // composes, so the fitting search and the shown text cannot disagree; a null bar measures -1.
    for (int first = 0; first < 5; ++first)
        for (int last = first; last < 5; ++last)
            EXPECT_EQ(MeasurePathBarText(&bar, first, last),
                      7 * CountCharacters(ComposePathBarText(bar, first, last)))
                << first << ".." << last;
    EXPECT_EQ(MeasurePathBarText(nullptr, 0, 0), -1);
}

}  // namespace
