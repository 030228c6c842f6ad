/*
 * Guesses a text's indentation width in one pass. For each line it counts the leading blanks,
 * tallies depths 1..10 directly and deeper depths by which widths divide them, then turns the
 * tallies into votes per width.
 */
#include "editor/indentation.h"

#include <array>
#include <cstdint>

#include "editor/source_text.h"

namespace editor {

int DetectIndentWidth(std::string_view text, int defaultWidth) {
    // Lines indented by the same number of blanks vote alike: count them per depth.
    std::array<std::int64_t, kMaxIndentWidth + 1> votes{};
    std::array<std::int64_t, kMaxIndentWidth + 1> linesOfDepth{};  // depths 1..10 exactly
    // Lines deeper than 10 blanks have no depth slot, so each is tallied here under every width
    // that divides its depth.
    std::array<std::int64_t, kMaxIndentWidth + 1> deeperDivisible{};
    bool anyVote = false;

    const std::size_t size = text.size();
    std::size_t pos = 0;
    while (pos < size) {
        std::size_t blanks = 0;
        bool tabbed = false;
        while (pos < size && (text[pos] == kBlank || text[pos] == kTab)) {
            if (text[pos] == kTab) tabbed = true;
            ++blanks;
            ++pos;
        }
        // A line whose indentation holds any tab casts no vote.
        if (!tabbed && blanks > 0) {
            anyVote = true;
            if (blanks <= kMaxIndentWidth) {
                ++linesOfDepth[blanks];
            } else {
                for (int w = kMinIndentWidth; w <= kMaxIndentWidth; ++w)
                    if (blanks % static_cast<std::size_t>(w) == 0) ++deeperDivisible[w];
            }
        }
        while (pos < size && !IsLineEnd(static_cast<unsigned char>(text[pos]))) ++pos;
        if (pos < size && text[pos] == kCR) ++pos;
        if (pos < size && text[pos] == kLF) ++pos;
    }
    if (!anyVote) return defaultWidth;

    for (int w = kMinIndentWidth; w <= kMaxIndentWidth; ++w) {
        votes[w] = deeperDivisible[w] + linesOfDepth[w];  // the depth equal to the width votes twice
        for (int depth = w; depth <= kMaxIndentWidth; depth += w) votes[w] += linesOfDepth[depth];
    }
    int best = kMinIndentWidth;
    // Example: lines at depths 2, 3 and 4 give width 1 three votes and width 2 three votes (depth
    // 2 twice, depth 4 once); widths 3 and 4 get two each. The >= lets the larger width, 2, win
    // the tie.
    for (int w = kMinIndentWidth; w <= kMaxIndentWidth; ++w)
        if (votes[w] >= votes[best]) best = w;
    return best;
}

}  // namespace editor
