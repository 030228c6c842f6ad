// A document's indentation: the width it uses, guessed from how far its blank-indented
// lines are indented (converting to tabs and the HTML export's tab size use it), and
// converting it between blanks and tabs as one pure transformation of the text, with
// the messages that tell the user about it.
#pragma once

#include <string_view>

#include "logic/text_edits.h"

namespace editor {

inline constexpr int kMinIndentWidth = 1;
inline constexpr int kMaxIndentWidth = 10;

// Every line indented by n >= 1 blanks and no tab (a line of blanks only counts too)
// votes once for each width 1..10 that divides n and once more for n itself. The width
// with the most votes wins, the larger one on a tie; without any vote, `defaultWidth`.
// Lines end at CR LF, CR or LF.
int DetectIndentWidth(std::string_view text, int defaultWidth);

struct IndentConversion {
    MultiRangeEdit edit;  // a replacement per changed line; none when count is 0
    int count = 0;        // tabs created (to tabs) or replaced (to spaces)
};

// To tabs: in each line's leading blanks and tabs, every run of exactly `width`
// blanks becomes one tab (blanks left over stay; a tab starts a new run); the first
// other character ends the indentation. `width` is the document's detected indent
// width (DetectIndentWidth).
// To spaces: every tab anywhere in the text becomes `width` blanks (the tab width).
// `anchor` and `caret` are the selection before; the edit carries them moved along
// with the changes (a position inside replaced blanks goes to the start of the tab).
IndentConversion ConvertIndentation(std::string_view text, bool toTabs, int width, int anchor, int caret);

// Translation keys of the status text while converting (followed by " " and
// Misc.Done when finished) and of the result message. The result's {NAME} is the
// document's name; for a count above 0 it is a two-variant text (TranslateVariant)
// with {N}, the count.
inline constexpr const char* kConvertingSpacesKey = "Messages.ConvertingSpaces";
inline constexpr const char* kConvertingTabsKey = "Messages.ConvertingTabs";
inline constexpr const char* kConversionDoneKey = "Misc.Done";
const char* IndentationStatusKey(bool toTabs);
const char* IndentationResultKey(bool toTabs, int count);

}  // namespace editor
