// Reading the line number typed into the go-to-line requester (editor/jump_to_line
// moves an editing component there).
#pragma once

#include <optional>
#include <string_view>

namespace editor {

// The 1-based line the text names when it lies between 1 and `lineCount`: the decimal
// number at its start after blanks (any text after the digits is ignored). A number too
// large for any document stays too large instead of wrapping round into range; a sign,
// 0, an empty text or a text without digits names no line.
std::optional<int> ParseGoToLine(std::string_view text, int lineCount);

}  // namespace editor
