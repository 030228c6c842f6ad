// The one jump to a line that go to line, the build's error line and the outline use.
#pragma once

namespace editor {

// Moves the caret of the editing component to the line (1-based; beyond the text: the
// last line): the folds that hide it open first, then the line is shown in the middle
// of the view. With `select` the line is selected from its indentation to its end (the
// caret at the indentation); with `temporary` as well, only for a moment (the
// documents' observers are told, LineSelectedBriefly), and that selection highlights
// no occurrences of its word, so a jump costs what moving the caret there costs.
void JumpToLine(int editor, int line, bool select, bool temporary);

}  // namespace editor
