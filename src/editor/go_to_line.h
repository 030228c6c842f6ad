// Going to a line: the line number typed into the go-to-line requester, and the one
// jump to a line that go to line, the build's error line and the outline use.
#pragma once

#include <optional>
#include <string_view>

namespace editor {

// The 1-based line the text names when it lies between 1 and `lineCount`: the decimal
// number at its start after blanks (any text after the digits is ignored). A number too
// large for any document stays too large instead of wrapping round into range; a sign,
// 0, an empty text or a text without digits names no line.
std::optional<int> ParseGoToLine(std::string_view text, int lineCount);

// Moves the caret of the editing component to the line (1-based; beyond the text: the
// last line): the folds that hide it open first, then the line is shown in the middle
// of the view. With `select` the line is selected from its indentation to its end (the
// caret at the indentation); with `temporary` as well, only for a moment (the
// documents' observers are told, LineSelectedBriefly).
void JumpToLine(int editor, int line, bool select, bool temporary);

}  // namespace editor
