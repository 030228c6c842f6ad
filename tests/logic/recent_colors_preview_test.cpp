// The colour dialog's remembered colours and the styled sample of the preview page.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "logic/colors.h"
#include "logic/preview_sample.h"

namespace {

using Slots = std::array<int, 16>;

// Each slot holds 100 plus its index, so any move shows up in the expected values.
Slots Numbered() {
    Slots s{};
    for (int k = 0; k < 16; ++k) s[static_cast<std::size_t>(k)] = 100 + k;
    return s;
}

// Slot 0 holding kNoColor marks the list as unused. The ramp then steps by 0x111111 over 16 slots,
// and 15 × 0x111111 reaches 0xFFFFFF.
TEST(RecentColors, AnUnusedListStartsAsAGreyRampAndAUsedOneIsKept) {
    Slots unused{};
    unused[0] = core::kNoColor;
    core::EnsureRecentColors(unused);
    EXPECT_EQ(unused[0], 0x000000);
    EXPECT_EQ(unused[1], 0x111111);
    EXPECT_EQ(unused[15], 0xFFFFFF);
    Slots used = Numbered();
    // A list whose slot 0 holds a real colour is left exactly as it was.
    core::EnsureRecentColors(used);
    EXPECT_EQ(used, Numbered());
}

TEST(RecentColors, AChosenColourMovesToTheFrontUnlessItKeepsItsPlace) {
    const struct {
        const char* what;
        int color;
        bool keepPlace;
        std::vector<int> front;  // the first slots afterwards
        int last;
    } cases[] = {
        {"new colour: enters slot 0, slot 15 drops out", 0x123456, false, {0x123456, 100, 101}, 114},
        {"new colour with keepPlace: the same", 0x123456, true, {0x123456, 100, 101}, 114},
        {"in slot 5: moves up, the ones before it move down",
         105,
         false,
         {105, 100, 101, 102, 103, 104, 106},
         115},
        {"in slot 5 with keepPlace: nothing moves", 105, true, {100, 101, 102, 103, 104, 105}, 115},
        {"in slot 0: nothing moves", 100, false, {100, 101}, 115},
        {"in the last slot: moves up", 115, false, {115, 100, 101}, 114},
    };
    // Each case starts from a fresh numbered list.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Slots slots = Numbered();
        core::RememberRecentColor(slots, c.color, c.keepPlace);
        for (std::size_t k = 0; k < c.front.size(); ++k) EXPECT_EQ(slots[k], c.front[k]) << k;
        // Slot 15 shows whether the old last entry dropped out. It holds 114 when every slot
        // shifted down one, and 115 when the shift stopped earlier or nothing moved.
        EXPECT_EQ(slots[15], c.last);
    }
}

// The style numbers of the sample's runs, by the names the runtime table knows.
int StyleOf(const std::string& name) {
    // Numbers 9 and 10 are not in the map, so the full-sample check expects neither of them.
    static const std::map<std::string, int> known = {
        {"#SWSS_Keyword", 1}, {"#SWSS_Type", 2},    {"#SWSS_Identifier", 3}, {"#SWSS_Comment", 4},
        {"#SWSS_Remark", 5},  {"#SWSS_String", 6},  {"#SWSS_Number", 7},     {"#SWSS_Directive", 8},
        {"#SWSS_Const", 11},  {"#SWSS_Global", 12}, {"#SWSS_Local", 13},     {"#SWSS_Field", 14},
        {"#SWSS_Class", 15},
    };
    const auto it = known.find(name);
    return it == known.end() ? 0 : it->second;
}

// "text" -> style of each run of one style, for reading the expectations.
std::vector<std::pair<std::string, int>> Runs(const core::StyledSample& sample) {
    std::vector<std::pair<std::string, int>> runs;
    for (std::size_t i = 0; i < sample.text.size(); ++i) {
        // A new run starts only where the style changes, so neighbouring text of one style merges,
        // as in "b\n" with style 0.
        if (runs.empty() || runs.back().second != sample.styles[i]) runs.push_back({"", sample.styles[i]});
        runs.back().first += sample.text[i];
    }
    return runs;
}

// {Name} styles the text after it, {.} returns to style 0, {TAB} becomes a tab, and doubled single
// quotes become a double quote. Every line then ends in a style-0 line feed.
TEST(PreviewSample, MarkersChooseTheStyleOfTheTextAfterThem) {
    using R = std::vector<std::pair<std::string, int>>;
    const struct {
        std::string_view line;
        R runs;
    } cases[] = {
        {"{Directive}#If{.} TARGET={String}''GLFW''",
         {{"#If", 8}, {" TARGET=", 0}, {"\"GLFW\"", 6}, {"\n", 0}}},
        {"{TAB}{TAB}{Keyword}Local {Local}locVar", {{"\t\t", 0}, {"Local ", 1}, {"locVar", 13}, {"\n", 0}}},
        {"{TAB}", {{"\t\n", 0}}},
        {"", {{"\n", 0}}},
        // A name the table lacks gives what the table gives for a missing name: 0.
        {"{Keyword}a{Nowhere}b", {{"a", 1}, {"b\n", 0}}},
        // A marker without its end runs to the end of the line, which still ends.
        {"{Keyword}a{Type", {{"a", 1}, {"\n", 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.line));
        // BuildStyledSample takes a range of lines, so each single case is wrapped in a
        // one-element array.
        const std::string_view lines[] = {c.line};
        EXPECT_EQ(Runs(core::BuildStyledSample(lines, StyleOf)), c.runs);
    }
}

TEST(PreviewSample, TheWholeSampleHasSeventeenLinesAndEveryNamedStyle) {
    const core::StyledSample sample = core::BuildStyledSample(core::PreviewSampleLines(), StyleOf);
    // Each byte of text has exactly one style entry.
    ASSERT_EQ(sample.text.size(), sample.styles.size());
    EXPECT_EQ(std::count(sample.text.begin(), sample.text.end(), '\n'), 17);
    // No marker braces or doubled quotes may survive into the text.
    EXPECT_EQ(sample.text.find('{'), std::string::npos);
    EXPECT_EQ(sample.text.find("''"), std::string::npos);
    std::set<int> used(sample.styles.begin(), sample.styles.end());
    EXPECT_EQ(used, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 11, 12, 13, 14, 15}));
    // Each line feed is style 0, whatever came before it.
    for (std::size_t i = 0; i < sample.text.size(); ++i) {
        if (sample.text[i] == '\n') {
            EXPECT_EQ(sample.styles[i], 0) << i;
        }
    }
    // The first line matches the first case of the marker test with its markers resolved.
    EXPECT_EQ(sample.text.substr(0, sample.text.find('\n')), "#If TARGET=\"GLFW\"");
}

}  // namespace
