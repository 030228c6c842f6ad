// Typed access to an editing component's text. Positions are UTF-8 byte offsets.
#pragma once

#include <string>

namespace editor {

// The bytes [start, end) of the editor's text ("" for a bad range or a missing editor).
std::string GetEditorRange(int editor, int start, int end);
// Replaces the bytes [start, end) with the text.
void ReplaceEditorRange(int editor, int start, int end, const std::string& text);
int GetEditorLength(int editor);

}  // namespace editor
