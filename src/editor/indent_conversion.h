// Converting a document's indentation between blanks and tabs, as one pure
// transformation of its text, and the messages that tell the user about it.
#pragma once

#include <string_view>

#include "editor/text_edits.h"

namespace editor {

struct IndentConversion {
    TextEdit edit;  // one replaced range; nothing replaced when count is 0
    int count = 0;  // tabs created (to tabs) or replaced (to spaces)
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
