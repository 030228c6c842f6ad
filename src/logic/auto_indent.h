// Auto-indent: a new line starts with the indentation of the line above.
#pragma once

#include <string_view>

namespace editor {

// The leading run of blanks and tabs of `previousLine` (the line above the caret's
// line, "" for the first line): the text to insert at the caret after a line break.
std::string_view ComputeAutoIndent(std::string_view previousLine);

}  // namespace editor
