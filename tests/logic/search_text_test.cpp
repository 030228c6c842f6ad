// The search over folded blocks against a plain reference: every position of the text
// compared with the pattern on its own (MatchPatternAt, which folds character by
// character). Both must find the same matches, in ASCII and beyond it, with invalid
// bytes, and where a match or a character lies across the end of a folded block.
#include "logic/search_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using editor::FindOptions;
using editor::SearchPattern;
using editor::TextMatch;

constexpr FindOptions kIgnoreCase{.matchCase = false, .wholeWord = false};
constexpr FindOptions kMatchCase{.matchCase = true, .wholeWord = false};
constexpr FindOptions kWholeWord{.matchCase = false, .wholeWord = true};

// The matches Replace All takes, found by trying every position.
std::vector<TextMatch> ReferenceMatches(std::string_view text, const SearchPattern& pattern) {
    std::vector<TextMatch> matches;
    for (std::size_t at = 0; at < text.size();) {
        if (const auto end = editor::MatchPatternAt(text, at, pattern, text.size())) {
            matches.push_back({at, *end});
            at = *end;
        } else {
            ++at;
        }
    }
    return matches;
}

// Every start from which some match begins (overlapping ones too).
std::vector<std::size_t> ReferenceStarts(std::string_view text, const SearchPattern& pattern) {
    std::vector<std::size_t> starts;
    for (std::size_t at = 0; at < text.size(); ++at)
        if (editor::MatchPatternAt(text, at, pattern, text.size())) starts.push_back(at);
    return starts;
}

// Replace All's matches, the first match forward and the last one backward, each as the
// reference finds them.
void ExpectSameAsReference(const std::string& text, std::string_view find, FindOptions options,
                           const std::string& label) {
    const SearchPattern pattern = editor::PrepareSearchPattern(find, options);
    const std::vector<TextMatch> expected = ReferenceMatches(text, pattern);
    EXPECT_EQ(editor::FindAllMatches(text, pattern, 0, text.size()), expected) << label;
    const std::vector<std::size_t> starts = ReferenceStarts(text, pattern);
    const auto first = editor::FindMatchForward(text, pattern, 0, text.size());
    const auto last = editor::FindMatchBackward(text, pattern, text.size());
    ASSERT_EQ(first.has_value(), !starts.empty()) << label;
    ASSERT_EQ(last.has_value(), !starts.empty()) << label;
    if (starts.empty()) return;
    EXPECT_EQ(first->start, starts.front()) << label;
    EXPECT_EQ(last->start, starts.back()) << label;
}

TEST(CaseIgnoringSearch, FindsWhatComparingEveryPositionFinds) {
    struct Case {
        const char* text;
        const char* find;
        FindOptions options;
    };
    const Case cases[] = {
        {"Local a:Int = A + a", "a", kIgnoreCase},
        {"Local a:Int = A + a", "A", kMatchCase},
        {"Local a:Int = A + a", "a", kWholeWord},
        {"HitSounds hitsounds HITSOUNDS hitSound", "hitsounds", kIgnoreCase},
        {"aaaa", "aa", kIgnoreCase},  // Replace All never takes overlapping ones
        {"\xC3\x84rger \xC3\xA4RGER \xC3\xA4rger", "\xC3\xA4rger", kIgnoreCase},  // ärger, Ärger
        {"\xD0\x9F\xD1\x80\xD0\xB8 \xD0\xBF\xD0\xA0\xD0\x98", "\xD0\xBF\xD1\x80\xD0\xB8",
         kIgnoreCase},                                                          // при
        {"\xCE\xA3\xCE\xB9 \xCF\x83\xCE\x99", "\xCF\x83\xCE\xB9", kWholeWord},  // Σι σΙ
        {"x\xC3\xA9\xC3\x89y", "\xC3\xA9", kIgnoreCase},                        // é É
        {"\xE2\x82\xAC\xE2\x82\xAC", "\x82\xAC\xE2", kIgnoreCase},              // never inside a character
        {"a\xA9\xA9"
         "b \xFF\xC3",
         "\xA9", kIgnoreCase},  // stray bytes are characters
        {"a\xA9\xA9"
         "b \xFF\xC3",
         "\xFF\xC3", kIgnoreCase},
        {"ABC", "abcd", kIgnoreCase},
        {"", "a", kIgnoreCase},
    };
    for (const Case& c : cases) ExpectSameAsReference(c.text, c.find, c.options, c.text);
}

TEST(CaseIgnoringSearch, ALongNearMissIsNoMatchAndTheWholeOneIs) {
    const std::string unit = std::string(64, 'a') + "b";
    std::string text;
    for (int i = 0; i < 200; ++i) text += unit;
    text += std::string(64, 'A') + "C";
    ExpectSameAsReference(text, std::string(64, 'a') + "c", kIgnoreCase, "near miss, then the match");
    ExpectSameAsReference(text, std::string(64, 'A') + "B", kIgnoreCase, "every unit");
    ExpectSameAsReference(text, std::string(64, 'A') + "B", kMatchCase, "none with case");
}

// ASCII text is folded a run of bytes at a time: a character beyond ASCII at each place
// among upper-case ASCII words (and matching one of them) is folded and found as the
// character-by-character reference finds it.
TEST(CaseIgnoringSearch, ACharacterBeyondAsciiAnywhereInAsciiText) {
    const std::string ascii = "Local LEVEL:Int = Level + lEvel\n";
    std::string filler;
    while (filler.size() < 200) filler += ascii;
    for (std::size_t at = 0; at + 2 <= filler.size(); ++at) {
        std::string text = filler;
        text.replace(at, 2, "\xC3\x89");  // É
        const std::string label = "\xC3\x89 at " + std::to_string(at);
        ExpectSameAsReference(text, "level", kIgnoreCase, label);
        ExpectSameAsReference(text, "\xC3\xA9", kIgnoreCase, label);  // é
    }
}

// A match placed across each of the first block ends (and a little before and after),
// in a filler of three-byte characters, so a block's end also cuts characters.
TEST(CaseIgnoringSearch, MatchesAcrossTheEndsOfFoldedBlocks) {
    const std::string euro = "\xE2\x82\xAC";
    const std::string placed = "\xC3\x84\xD0\x96" + euro + "\xD0\xB6";  // ÄЖ€ж, 9 bytes
    const std::string find = "\xC3\xA4\xD0\xB6" + euro + "\xD0\x96";    // äж€Ж
    std::string filler;
    while (filler.size() < 4 * editor::kSearchBlockBytes) filler += euro;
    for (std::size_t block = 1; block <= 3; ++block) {
        const std::size_t end = block * editor::kSearchBlockBytes;
        for (std::size_t at = end - end % 3 - 3 * 4; at <= end + 3 * 2; at += 3) {
            std::string text = filler;
            text.replace(at, placed.size(), placed);
            const std::string label = "block " + std::to_string(block) + " at " + std::to_string(at);
            const SearchPattern pattern = editor::PrepareSearchPattern(find, kIgnoreCase);
            EXPECT_EQ(editor::FindAllMatches(text, pattern, 0, text.size()),
                      (std::vector<TextMatch>{{at, at + placed.size()}}))
                << label;
            const auto back = editor::FindMatchBackward(text, pattern, text.size());
            ASSERT_TRUE(back) << label;
            EXPECT_EQ(back->start, at) << label;
            // A search from inside the match, or with a limit that cuts it, misses it.
            EXPECT_FALSE(editor::FindMatchForward(text, pattern, at + 1, text.size())) << label;
            EXPECT_FALSE(editor::FindMatchForward(text, pattern, 0, at + placed.size() - 1)) << label;
        }
    }
}

// Many matches over several blocks, some across block ends: Replace All takes each once.
TEST(CaseIgnoringSearch, EveryMatchOfALargeTextOnce) {
    std::string text;
    while (text.size() < 3 * editor::kSearchBlockBytes)
        text += "Local \xC3\x89t\xC3\xA9:Int = \xC3\xA9T\xC3\x89 ";
    ExpectSameAsReference(text, "\xC3\xA9t\xC3\xA9", kIgnoreCase, "large text");
    ExpectSameAsReference(text, "int = \xC3\xA9", kWholeWord, "large text, whole words");
}

}  // namespace
