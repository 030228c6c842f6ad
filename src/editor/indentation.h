// The indentation width a text uses, guessed from how far its blank-indented lines are
// indented. Converting indentation to tabs and the HTML export's tab size use it.
#pragma once

#include <string_view>

namespace editor {

inline constexpr int kMinIndentWidth = 1;
inline constexpr int kMaxIndentWidth = 10;

// Every line indented by n >= 1 blanks and no tab (a line of blanks only counts too)
// votes once for each width 1..10 that divides n and once more for n itself. The width
// with the most votes wins, the larger one on a tie; without any vote, `defaultWidth`.
// Lines end at CR LF, CR or LF.
int DetectIndentWidth(std::string_view text, int defaultWidth);

}  // namespace editor
