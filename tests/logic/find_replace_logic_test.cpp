#include "logic/find_replace_logic.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "logic/search_text.h"

namespace {

using editor::FindEscapeError;
using editor::FindOptions;
using editor::FindSelection;
using editor::kSearchBackward;
using editor::kSearchForward;
using editor::TextMatch;

constexpr FindOptions kIgnoreCase{.matchCase = false, .wholeWord = false};
constexpr FindOptions kMatchCase{.matchCase = true, .wholeWord = false};
constexpr FindOptions kWholeWord{.matchCase = false, .wholeWord = true};
constexpr FindOptions kBoth{.matchCase = true, .wholeWord = true};

TEST(FindEscapes, DecodesOrReportsTheLastError) {
    struct Case {
        std::string input;
        std::string decoded;
        FindEscapeError error;
        std::string errorCharacter;
    } cases[] = {
        {"plain", "plain", FindEscapeError::None, ""},
        {"a\\nb\\Rc\\td\\\\e", "a\nb\rc\td\\e", FindEscapeError::None, ""},
        {"\\N\\T", "\n\t", FindEscapeError::None, ""},
        {"\\x41", "A", FindEscapeError::None, ""},
        {"\\X4a", "J", FindEscapeError::None, ""},
        {"\\x00410", "A0", FindEscapeError::None, ""},  // four digits at most
        {"\\x20AC", "\xE2\x82\xAC", FindEscapeError::None, ""},
        {"\\xffff", "\xEF\xBF\xBF", FindEscapeError::None, ""},
        {"\\x", "\\x", FindEscapeError::InvalidHex, ""},
        {"\\xg1", "\\xg1", FindEscapeError::InvalidHex, ""},
        {"ab\\", "ab\\", FindEscapeError::UnfinishedEscape, ""},
        {"\\q", "\\q", FindEscapeError::InvalidEscape, "q"},
        {"\\\xC3\xA9t\xC3\xA9", "\\\xC3\xA9t\xC3\xA9", FindEscapeError::InvalidEscape, "\xC3\xA9"},
        // A NUL or half a surrogate pair is no character to search for: with them the
        // decoded text could be empty or unmatchable and Replace All could spin.
        {"\\x0", "\\x0", FindEscapeError::InvalidHex, ""},
        {"\\x0000", "\\x0000", FindEscapeError::InvalidHex, ""},
        {"\\xD800", "\\xD800", FindEscapeError::InvalidHex, ""},
        {"a\\xdfff", "a\\xdfff", FindEscapeError::InvalidHex, ""},
        // The scan goes on after a bad \x; an unfinished or unknown escape ends it.
        {"\\xz\\q", "\\xz\\q", FindEscapeError::InvalidEscape, "q"},
        {"\\q\\x", "\\q\\x", FindEscapeError::InvalidEscape, "q"},
        {"\\x\\", "\\x\\", FindEscapeError::UnfinishedEscape, ""},
    };
    for (const auto& c : cases) {
        const auto result = editor::DecodeFindEscapes(c.input);
        EXPECT_EQ(result.text, c.decoded) << c.input;
        EXPECT_EQ(result.error, c.error) << c.input;
        EXPECT_EQ(result.errorCharacter, c.errorCharacter) << c.input;
    }
    EXPECT_EQ(editor::FindEscapeErrorKey(FindEscapeError::InvalidHex), "Find.InvalidHex");
    EXPECT_EQ(editor::FindEscapeErrorKey(FindEscapeError::UnfinishedEscape), "Find.UnfinishedEsc");
    EXPECT_EQ(editor::FindEscapeErrorKey(FindEscapeError::InvalidEscape), "Find.InvalidEsc");
    EXPECT_EQ(editor::FindEscapeErrorKey(FindEscapeError::None), "");
}

TEST(FindEscapes, DecodedHexFindsItsCharacter) {
    const auto decoded = editor::DecodeFindEscapes("\\x41");
    const auto pattern = editor::PrepareSearchPattern(decoded.text, kMatchCase);
    const auto found = editor::FindNextMatch("xxAxx", pattern, 0, kSearchForward);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->match, (TextMatch{2, 3}));
}

// Find Next pressed again and again: the match becomes the selection each time.
std::vector<std::size_t> StepMatches(std::string_view text, std::string_view find, FindOptions options,
                                     int direction, FindSelection selection, int steps,
                                     std::vector<bool>* wraps = nullptr) {
    const auto pattern = editor::PrepareSearchPattern(find, options);
    std::vector<std::size_t> starts;
    for (int i = 0; i < steps; ++i) {
        const auto plan = editor::PlanFindStep(text, selection, pattern, false, 0, direction);
        EXPECT_FALSE(plan.replaceSelection);
        const auto found = editor::FindNextMatch(text, pattern, plan.searchFrom, direction);
        if (!found) break;
        starts.push_back(found->match.start);
        if (wraps) wraps->push_back(found->wrapped);
        selection = {found->match.start, found->match.end};
    }
    return starts;
}

TEST(FindSteps, ForwardFindsOverlappingMatchesThenWrapsOnce) {
    std::vector<bool> wraps;
    EXPECT_EQ(StepMatches("aaaa", "aa", kIgnoreCase, kSearchForward, {0, 0}, 5, &wraps),
              (std::vector<std::size_t>{0, 1, 2, 0, 1}));
    EXPECT_EQ(wraps, (std::vector<bool>{false, false, false, true, false}));
}

TEST(FindSteps, BackwardFindsOverlappingMatchesThenWrapsOnce) {
    std::vector<bool> wraps;
    EXPECT_EQ(StepMatches("aaaa", "aa", kIgnoreCase, kSearchBackward, {4, 4}, 4, &wraps),
              (std::vector<std::size_t>{2, 1, 0, 2}));
    EXPECT_EQ(wraps, (std::vector<bool>{false, false, false, true}));
}

TEST(FindSteps, AMissingTextIsNotFoundEitherWay) {
    const auto pattern = editor::PrepareSearchPattern("zz", kIgnoreCase);
    EXPECT_FALSE(editor::FindNextMatch("abc abc", pattern, 3, kSearchForward));
    EXPECT_FALSE(editor::FindNextMatch("abc abc", pattern, 3, kSearchBackward));
    EXPECT_FALSE(editor::FindNextMatch("", pattern, 0, kSearchForward));
    const auto empty = editor::PrepareSearchPattern("", kIgnoreCase);
    EXPECT_FALSE(editor::FindNextMatch("abc", empty, 0, kSearchForward));
    EXPECT_FALSE(editor::FindNextMatch("abc", empty, 3, kSearchBackward));
}

TEST(FindSteps, OptionsDecideWhatMatches) {
    // "count" at 0, 6 (in "counter"), 14 ("Count"), 21 (in parentheses), 32 (in "recount").
    const std::string text = "count counter Count (count) a recount";
    struct Case {
        std::string find;
        FindOptions options;
        std::vector<std::size_t> starts;
    } cases[] = {
        {"count", kIgnoreCase, {0, 6, 14, 21, 32}},
        {"count", kMatchCase, {0, 6, 21, 32}},
        {"count", kWholeWord, {0, 14, 21}},
        {"count", kBoth, {0, 21}},
        {"COUNTER", kIgnoreCase, {6}},
        {"(", kWholeWord, {20}},
        {"unt) a re", kWholeWord, {}},  // begins and ends inside words
        {"t) a r", kIgnoreCase, {25}},
    };
    for (const auto& c : cases) {
        const auto pattern = editor::PrepareSearchPattern(c.find, c.options);
        std::vector<std::size_t> starts;
        for (std::size_t from = 0;;) {
            const auto match = editor::FindMatchForward(text, pattern, from, text.size());
            if (!match) break;
            starts.push_back(match->start);
            from = match->start + 1;
        }
        EXPECT_EQ(starts, c.starts) << c.find;
    }
}

TEST(FindSteps, WholeWordsEndWhereTheCharacterClassChanges) {
    struct Case {
        std::string text;
        std::size_t start, end;
        bool whole;
    } cases[] = {
        {"a+b", 1, 2, true},    // punctuation between words
        {"a++b", 1, 2, false},  // half of "++"
        {"x = y", 1, 3, true},  // blank then punctuation
        {"\xC3\xA9t\xC3\xA9 d", 0, 5, true},
        {"\xC3\xA9t\xC3\xA9", 0, 3, false},  // ends inside the word
        {"line\r\nnext", 4, 6, true},
        {"ab", 0, 0, false},  // nothing is no word
    };
    for (const auto& c : cases)
        EXPECT_EQ(editor::IsWholeWordMatch(c.text, c.start, c.end), c.whole) << c.text << " " << c.start;
}

TEST(FindSteps, LetterCaseIsIgnoredBeyondAscii) {
    const std::string text =
        "x \xC3\x84Rger \xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82";          // "ÄRger Привет"
    const auto umlaut = editor::PrepareSearchPattern("\xC3\xA4rger", kIgnoreCase);  // "ärger"
    const auto found = editor::FindNextMatch(text, umlaut, 0, kSearchForward);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->match, (TextMatch{2, 8}));
    const auto cyrillic = editor::PrepareSearchPattern("\xD0\xBF\xD0\xA0\xD0\x98", kIgnoreCase);  // "пРИ"
    const auto back = editor::FindNextMatch(text, cyrillic, text.size(), kSearchBackward);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->match, (TextMatch{9, 15}));
    EXPECT_FALSE(editor::FindNextMatch(text, editor::PrepareSearchPattern("\xC3\xA4rger", kMatchCase), 0,
                                       kSearchForward));
}

TEST(FindSteps, MatchesNeverSplitACharacter) {
    // "é" is C3 A9; a search that restarted one byte into a selected "é" would be inside it.
    const std::string text = "\xC3\xA9\xC3\xA9";
    EXPECT_EQ(StepMatches(text, "\xC3\xA9", kIgnoreCase, kSearchForward, {0, 2}, 2),
              (std::vector<std::size_t>{2, 0}));
    const auto plan = editor::PlanFindStep(text, {0, 2}, editor::PrepareSearchPattern("x", kMatchCase), false,
                                           0, kSearchForward);
    EXPECT_EQ(plan.searchFrom, 2u);
    // A find text that is half a character never matches inside one.
    for (FindOptions options : {kIgnoreCase, kMatchCase}) {
        const auto half = editor::PrepareSearchPattern("\xA9", options);
        EXPECT_FALSE(editor::FindNextMatch(text, half, 0, kSearchForward));
        EXPECT_FALSE(editor::FindNextMatch(text, half, 4, kSearchBackward));
    }
    // A stray continuation byte is a character of its own, and can be found.
    const auto stray = editor::PrepareSearchPattern("\xA9", kMatchCase);
    const auto found = editor::FindNextMatch(
        "a\xA9"
        "b",
        stray, 0, kSearchForward);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->match, (TextMatch{1, 2}));
}

struct ReplaceOutcome {
    std::string text;
    FindSelection selection;
    bool found = false;
};

// Pressing Replace: the selection is replaced when it is a match, then the next match
// is selected, the way the window applies the plan to the editor.
ReplaceOutcome PressReplace(std::string text, FindSelection selection, std::string_view find,
                            std::string_view replacement, FindOptions options,
                            int direction = kSearchForward) {
    const auto pattern = editor::PrepareSearchPattern(find, options);
    const auto plan = editor::PlanFindStep(text, selection, pattern, true, replacement.size(), direction);
    if (plan.replaceSelection) text.replace(selection.start, selection.end - selection.start, replacement);
    const auto found = editor::FindNextMatch(text, pattern, plan.searchFrom, direction);
    ReplaceOutcome outcome{text, selection, found.has_value()};
    if (found) outcome.selection = {found->match.start, found->match.end};
    return outcome;
}

TEST(ReplaceSteps, ReplacingGoesOnAfterTheReplacement) {
    // Replacing "a" by "ba" must not find the "a" it has just put in.
    auto outcome = PressReplace("a a a", {0, 1}, "a", "ba", kMatchCase);
    EXPECT_EQ(outcome.text, "ba a a");
    EXPECT_EQ(outcome.selection.start, 3u);
    outcome = PressReplace(outcome.text, outcome.selection, "a", "ba", kMatchCase);
    EXPECT_EQ(outcome.text, "ba ba a");
    EXPECT_EQ(outcome.selection.start, 6u);
    // Backwards, the search goes on before the replacement.
    outcome = PressReplace("a a a", {4, 5}, "a", "ba", kMatchCase, kSearchBackward);
    EXPECT_EQ(outcome.text, "a a ba");
    EXPECT_EQ(outcome.selection.start, 2u);
}

TEST(ReplaceSteps, ASelectionThatIsNoMatchIsOnlyMovedOn) {
    auto outcome = PressReplace("one two one", {4, 7}, "one", "1", kIgnoreCase);
    EXPECT_EQ(outcome.text, "one two one");
    EXPECT_EQ(outcome.selection.start, 8u);
    outcome = PressReplace(outcome.text, outcome.selection, "one", "1", kIgnoreCase);
    EXPECT_EQ(outcome.text, "one two 1");
    EXPECT_EQ(outcome.selection.start, 0u);  // wrapped round
    // With whole word, a selected part of a longer word is no match.
    outcome = PressReplace("counter count", {0, 5}, "count", "n", kWholeWord);
    EXPECT_EQ(outcome.text, "counter count");
    EXPECT_EQ(outcome.selection.start, 8u);
    // Letter case decides with match case.
    outcome = PressReplace("One one", {0, 3}, "one", "1", kMatchCase);
    EXPECT_EQ(outcome.text, "One one");
    outcome = PressReplace("One one", {0, 3}, "one", "1", kIgnoreCase);
    EXPECT_EQ(outcome.text, "1 one");
}

TEST(ReplaceAll, ReplacesEveryMatchOnceAndSelectsTheLast) {
    struct Case {
        std::string text;
        std::size_t rangeStart, rangeEnd;
        std::string find, replacement;
        FindOptions options;
        std::string result;
        std::size_t count;
    } cases[] = {
        {"a a a", 0, 5, "a", "aa", kMatchCase, "aa aa aa", 3},  // replacements are not searched again
        {"aaaa", 0, 4, "aa", "b", kMatchCase, "bb", 2},         // matches do not overlap
        {"Count count counter", 0, 19, "count", "n", kWholeWord, "n n counter", 2},
        {"x1 x2 x3 x4", 3, 8, "x", "yy", kMatchCase, "x1 yy2 yy3 x4", 2},  // inside the range only
        {"x1 x2 x3", 3, 4, "x2", "-", kMatchCase, "x1 x2 x3", 0},          // a match must fit the range
        {"\xC3\x84pfel \xC3\xA4pfel", 0, 13, "\xC3\xA4PFEL", "Birne", kIgnoreCase, "Birne Birne", 2},
        {"abc", 0, 3, "", "x", kIgnoreCase, "abc", 0},
        {"abc", 2, 2, "b", "x", kIgnoreCase, "abc", 0},
        {"abc", 0, 3, "b", "", kIgnoreCase, "ac", 1},
    };
    for (const auto& c : cases) {
        const auto pattern = editor::PrepareSearchPattern(c.find, c.options);
        const auto plan =
            editor::PlanReplaceAll(c.text, c.rangeStart, c.rangeEnd, pattern, c.replacement.size());
        const std::string result = editor::ApplyReplaceAll(c.text, plan, c.replacement);
        EXPECT_EQ(result, c.result) << c.text << " / " << c.find;
        EXPECT_EQ(plan.matches.size(), c.count) << c.text << " / " << c.find;
        if (c.count > 0) {
            // The selection is the last replacement in the changed text.
            ASSERT_LE(plan.selectEnd, result.size());
            EXPECT_EQ(result.substr(plan.selectStart, plan.selectEnd - plan.selectStart), c.replacement);
            EXPECT_EQ(result.substr(plan.selectEnd), c.text.substr(plan.matches.back().end)) << c.text;
        }
    }
}

// Replace All a span at a time, as the editor makes it: each step replaces the matches
// one span joins, in a piece of the text as the steps before left it (from the first
// match on, as long as a span may be). The steps together give what one pass gives; a
// step reaches over a line end only where the rules let it, and never removes a kept
// line but by a match that holds its line end.
TEST(ReplaceAll, SpanStepsGiveTheSameTextAndKeepTheKeptLines) {
    using editor::KeptLines;
    const std::string longLine = std::string(2 * editor::kMostSpanBytes + 3, 'a') + "\nb";
    std::string manyLines;
    while (manyLines.size() < editor::kMostSpanBytes + 100) manyLines += "a\n";
    const std::string nearMatches = "a" + std::string(editor::kMostSpanGapBytes, '\n') + "a";
    const std::string farMatches = "a" + std::string(editor::kMostSpanGapBytes + 1, ' ') + "a";
    struct Case {
        std::string text, find, replacement;
        std::vector<KeptLines> kept;
        bool overLineEnds;
        std::size_t steps;
    } cases[] = {
        {"a a\nxa\n\na a a", "a", "bb", {}, true, 1},   // longer: the text after moves on
        {"a a\nxa\n\na a a", "a", "", {}, true, 1},     // shorter
        {"a a\nxa\n\na a a", "a", "bb", {}, false, 3},  // a span a line
        {"x\r\nx\rx", "x", "yy", {}, false, 3},         // any line end parts the lines
        {"x\r\nx\rx", "x", "yy", {}, true, 1},
        {"a\na\na", "a\na", "-", {}, false, 1},  // a match that holds a line end joins the lines
        // Lines start at 0, 2, 4 and 6: a marked line 2, then a folded block of lines 1-2.
        {"a\na\na\na", "a", "b", {{4, 4}}, true, 2},
        {"a\na\na\na", "a", "b", {{2, 4}}, true, 3},
        {"a\na\na\na", "a", "b", {{0, 0}}, true, 1},     // the first line is never removed
        {"a\na\na\na", "a\na", "b", {{2, 2}}, true, 1},  // but by a match over its line end
        {longLine, "a", "c", {}, true, 3},               // a span is at most so long
        {manyLines, "a", "c", {}, true, 2},
        {nearMatches, "a", "c", {}, true, 1},  // text far from any match stays
        {farMatches, "a", "c", {}, true, 2},
        {"\xC3\x84 \xC3\xA4\n\xC3\xA4", "\xC3\xA4", "ae", {}, false, 2},
    };
    for (const auto& c : cases) {
        const auto plan = editor::PlanReplaceAll(c.text, 0, c.text.size(),
                                                 editor::PrepareSearchPattern(c.find, kIgnoreCase), 0);
        const editor::SpanRules rules{.kept = c.kept, .overLineEnds = c.overLineEnds};
        const auto isKept = [&](std::size_t lineStart) {
            return std::any_of(c.kept.begin(), c.kept.end(), [&](const KeptLines& k) {
                return lineStart > 0 && lineStart >= k.firstStart && lineStart <= k.lastStart;
            });
        };
        std::string text = c.text;
        std::ptrdiff_t shift = 0;
        std::size_t next = 0;
        std::size_t steps = 0;
        while (next < plan.matches.size()) {
            const auto start =
                static_cast<std::size_t>(static_cast<std::ptrdiff_t>(plan.matches[next].start) + shift);
            const std::string piece =
                text.substr(start, editor::FindSpanReach(plan.matches, next) - plan.matches[next].start);
            const editor::SpanReplacement span = editor::ReplaceMatchesOfSpan(
                piece, plan.matches, next, shift - static_cast<std::ptrdiff_t>(start), c.replacement, rules);
            ASSERT_GT(span.matches, 0u) << c.text;
            ASSERT_LE(span.range.end, static_cast<int>(piece.size()));
            // The line ends between its matches, in the text as it was: allowed, and no
            // kept line's.
            for (std::size_t m = next; m + 1 < next + span.matches; ++m) {
                for (std::size_t pos = plan.matches[m].end; pos < plan.matches[m + 1].start; ++pos) {
                    if (c.text[pos] != '\n' && c.text[pos] != '\r') continue;
                    EXPECT_TRUE(c.overLineEnds) << c.text;
                    EXPECT_FALSE(isKept(pos + 1)) << c.text << " / line at " << pos + 1;
                }
            }
            const std::size_t replacedLength = static_cast<std::size_t>(span.range.end - span.range.start);
            text.replace(start + static_cast<std::size_t>(span.range.start), replacedLength, span.range.text);
            shift += static_cast<std::ptrdiff_t>(span.range.text.size()) -
                     static_cast<std::ptrdiff_t>(replacedLength);
            next += span.matches;
            ++steps;
        }
        EXPECT_EQ(text, editor::ApplyReplaceAll(c.text, plan, c.replacement)) << c.text;
        EXPECT_EQ(steps, c.steps) << c.text;
    }
}

// A long text's plan is made a part at a time: whatever the parts' size, a match the
// end of a part cuts off is found by the next, none twice, and the range still bounds
// them, so the parts give the matches of one whole search.
TEST(ReplaceAll, APlanMadeInPartsFindsWhatOneSearchFinds) {
    struct Case {
        std::string text;
        std::size_t rangeStart, rangeEnd;
        std::string find;
        FindOptions options;
    } cases[] = {
        {"abcabcabc abc", 0, 13, "abc", kMatchCase},
        {"aaaaaaa", 0, 7, "aa", kMatchCase},                        // no overlap across a part's end
        {"Word word words sword word", 0, 26, "WORD", kWholeWord},  // the word's ends lie outside the part
        {"x Ã¤Ã¤ ÃÃ y", 0, 13, "Ã¤Ã¤", kIgnoreCase},      // parts cut characters
        {"ab ab ab ab", 2, 10, "ab", kMatchCase},  // the range's ends bound the last part too
        {"no such text here", 0, 17, "zz", kIgnoreCase},
    };
    for (const auto& c : cases) {
        const auto pattern = editor::PrepareSearchPattern(c.find, c.options);
        const auto whole = editor::FindAllMatches(c.text, pattern, c.rangeStart, c.rangeEnd);
        for (std::size_t bytes = 1; bytes <= c.text.size(); ++bytes) {
            std::vector<TextMatch> parts;
            auto search = editor::StartReplaceAllSearch(c.rangeStart, c.rangeEnd);
            std::size_t calls = 0;
            while (!search.done && calls++ <= c.text.size())
                editor::ContinueReplaceAllSearch(c.text, pattern, search, bytes, parts);
            EXPECT_TRUE(search.done) << c.text << " / " << bytes;
            EXPECT_EQ(parts, whole) << c.text << " / " << bytes;
        }
    }
}

TEST(FindMessages, MissMessagesNameTheActiveOptions) {
    struct Case {
        FindOptions options;
        std::string_view note;
    } cases[] = {
        {kIgnoreCase, ""},
        {kMatchCase, "Find.NoteMatchCase"},
        {kWholeWord, "Find.NoteWholeWord"},
        {kBoth, "Find.NoteBoth"},
    };
    for (const auto& c : cases) {
        const auto message = editor::ChooseMissMessage(c.options);
        EXPECT_EQ(message.key, "Find.NotFound");
        EXPECT_EQ(message.noteKey, c.note);
        EXPECT_TRUE(message.warning);
    }
    const auto one = editor::ChooseReplaceAllMessage(1, kBoth);
    EXPECT_EQ(one.key, "Find.Replaced");
    EXPECT_EQ(one.variant, 0);
    EXPECT_EQ(one.noteKey, "");
    EXPECT_FALSE(one.warning);
    const auto several = editor::ChooseReplaceAllMessage(7, kIgnoreCase);
    EXPECT_EQ(several.variant, 1);
    EXPECT_EQ(several.count, 7);
    const auto none = editor::ChooseReplaceAllMessage(0, kWholeWord);
    EXPECT_EQ(none.key, "Find.NotFound");
    EXPECT_EQ(none.noteKey, "Find.NoteWholeWord");
}

TEST(FindHistory, KeepsTextsNewestFirstWithoutRepeats) {
    std::vector<std::string> history;
    editor::PushHistoryEntry(history, "a");
    editor::PushHistoryEntry(history, "b");
    editor::PushHistoryEntry(history, "a");
    editor::PushHistoryEntry(history, "");
    EXPECT_EQ(history, (std::vector<std::string>{"a", "b"}));
    editor::PushHistoryEntry(history, "A");  // compared exactly
    EXPECT_EQ(history, (std::vector<std::string>{"A", "a", "b"}));

    EXPECT_EQ(editor::StepFindHistory(history, "other", false), "A");  // not in the list: the newest
    EXPECT_EQ(editor::StepFindHistory(history, "other", true), "A");
    EXPECT_EQ(editor::StepFindHistory(history, "a", true), "b");
    EXPECT_EQ(editor::StepFindHistory(history, "a", false), "A");
    EXPECT_EQ(editor::StepFindHistory(history, "A", false), std::nullopt);  // Up at the newest
    EXPECT_EQ(editor::StepFindHistory(history, "b", true), std::nullopt);
    EXPECT_EQ(editor::StepFindHistory({}, "a", true), std::nullopt);
}

TEST(FindHistory, ASelectionOffersItsFirstLine) {
    EXPECT_EQ(editor::FirstLineForFind("one\r\ntwo"), "one");
    EXPECT_EQ(editor::FirstLineForFind("one\ntwo\rthree"), "one");
    EXPECT_EQ(editor::FirstLineForFind("\nx"), "");
    EXPECT_EQ(editor::FirstLineForFind("single"), "single");
}

TEST(QuickReplace, TakesTheWordOrTheSelection) {
    const std::string text = "count = counter + (count)";
    struct Case {
        FindSelection selection;
        bool taken;
        std::size_t start, end;
        bool selectWord, wholeWord;
    } cases[] = {
        {{2, 2}, true, 0, 5, true, true},      // caret inside the word
        {{0, 0}, true, 0, 5, true, true},      // at its start
        {{6, 6}, false, 0, 0, false, false},   // on "=" after a blank
        {{19, 19}, true, 19, 24, true, true},  // after "(" at the word
        {{0, 5}, true, 0, 5, false, true},     // exactly the word
        {{0, 3}, true, 0, 3, false, false},    // part of it
        {{0, 15}, true, 0, 15, false, false},  // several words
        {{6, 9}, false, 0, 0, false, false},   // starts on no word
    };
    for (const auto& c : cases) {
        const auto target = editor::ChooseQuickReplaceTarget(text, c.selection);
        ASSERT_EQ(target.has_value(), c.taken) << c.selection.start << "-" << c.selection.end;
        if (!target) continue;
        EXPECT_EQ(target->start, c.start);
        EXPECT_EQ(target->end, c.end);
        EXPECT_EQ(target->selectWord, c.selectWord);
        EXPECT_EQ(target->wholeWord, c.wholeWord);
    }
}

TEST(QuickReplace, RenamesWholeWordsIgnoringCaseOrEveryOccurrenceOfASelection) {
    const std::string text = "count Count counter";
    const auto word = editor::ChooseQuickReplaceTarget(text, {1, 1});
    ASSERT_TRUE(word);
    const std::string find = text.substr(word->start, word->end - word->start);
    auto pattern = editor::PrepareSearchPattern(find, editor::QuickReplaceOptions(*word));
    auto plan = editor::PlanReplaceAll(text, 0, text.size(), pattern, 5);
    EXPECT_EQ(editor::ApplyReplaceAll(text, plan, "total"), "total total counter");

    const auto part = editor::ChooseQuickReplaceTarget(text, {0, 4});
    ASSERT_TRUE(part);
    pattern = editor::PrepareSearchPattern("coun", editor::QuickReplaceOptions(*part));
    plan = editor::PlanReplaceAll(text, 0, text.size(), pattern, 1);
    EXPECT_EQ(editor::ApplyReplaceAll(text, plan, "k"), "kt kt kter");
}

}  // namespace
