/*
 * Checks that editor::ParseGoToLine turns typed text into a line number only when that number lies
 * between 1 and the given line count, and returns no value for anything else, including numbers
 * too large for any integer type.
 */
#include "logic/go_to_line.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

TEST(GoToLine, AcceptsOnlyLinesOfTheDocument) {
    // With 120 lines, 120 is the highest accepted line and 121 the lowest refused one.
    constexpr int kLineCount = 120;
    struct Case {
        std::string text;
        std::optional<int> line;
    } cases[] = {
        {"1", 1},
        {"120", 120},
        {"  42 ", 42},
        {"007", 7},
        {"12abc", 12},
        {"121", std::nullopt},
        {"0", std::nullopt},
        {"-3", std::nullopt},
        {"", std::nullopt},
        {"abc", std::nullopt},
        // Huge numbers stay huge: none of them wraps round into the document.
        {"4294967297", std::nullopt},            // 2^32 + 1
        {"18446744073709551617", std::nullopt},  // 2^64 + 1
        {"99999999999999999999999999999999999999999", std::nullopt},
    };
    // Streaming the text into the failure message names the case that failed.
    for (const auto& c : cases) EXPECT_EQ(editor::ParseGoToLine(c.text, kLineCount), c.line) << c.text;
}

}  // namespace
