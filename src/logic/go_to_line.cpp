/*
 * Turns the text typed into the go-to-line requester into a 1-based line number, reading the
 * decimal digits at its start and accepting the number only between 1 and the line count.
 */
#include "logic/go_to_line.h"

#include <algorithm>
#include <limits>

#include "logic/source_text.h"
#include "logic/text_helpers.h"

namespace editor {

std::optional<int> ParseGoToLine(std::string_view text, int lineCount) {
    text = core::TrimBlanks(text);
    constexpr int kDecimalBase = 10;
    constexpr long long kSaturated = std::numeric_limits<int>::max();
    long long number = 0;
    std::size_t digits = 0;
    for (char c : text) {
        if (!IsAsciiDigit(static_cast<unsigned char>(c))) break;
        // Saturates: every further digit keeps the number above any line count.
        number = std::min(kSaturated, number * kDecimalBase + (c - '0'));
        ++digits;
    }
    // "12abc" gives 12; "-3" stops at the sign with no digits and names no line.
    if (digits == 0 || number < 1 || number > lineCount) return std::nullopt;
    return static_cast<int>(number);
}

}  // namespace editor
