// Typed access to an editing component's text: the one place that knows how the
// component's text messages count (with or without the terminating NUL). Positions are
// UTF-8 byte offsets; texts are the component's bytes as they are (NULs and invalid
// UTF-8 included).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace editor {

struct TextEdit;

int GetEditorLength(int editor);
// The whole text.
std::string GetEditorText(int editor);
// The component's own buffer without a copy; valid until the text changes.
std::string_view PeekEditorText(int editor);
// The bytes [start, end) ("" when start is not below end, or for a bad range).
std::string GetEditorRange(int editor, int start, int end);
// A line (0-based) with its line end.
std::string GetEditorLine(int editor, int line);
// A line without any CR or LF.
std::string GetEditorLineContent(int editor, int line);
// The word around the position (negative: the caret); "" when none.
std::string GetEditorWord(int editor, int position);
std::string GetEditorSelectionText(int editor);
// Selection start and end; the result is end - start.
int GetEditorSelection(int editor, int* start, int* end);
// Selects the line from its start (or its indentation) to its end; caret at the start.
void SelectEditorLine(int editor, int line, bool fromStart);
// Replaces the bytes [start, end) with the text; nothing unless start is below end.
void ReplaceEditorRange(int editor, int start, int end, const std::string& text);
// Inserts at the caret; length -1 takes the whole text.
std::intptr_t AddEditorText(int editor, const std::string& text, int length = -1);
// The text of the caret's line.
std::string GetEditorCaretLine(int editor);
std::string GetEditorWordChars(int editor);
// Whether the line (-1: the line of the selection start) is on screen.
bool IsEditorLineVisible(int editor, int line);
std::intptr_t SearchEditorTarget(int editor, const std::string& text, int length = -1);
// Whether the component has an edit to undo or to redo.
bool CanUndoEdit(int editor);
bool CanRedoEdit(int editor);
// A message to the active document's editor (nothing without one).
void SendToActiveEditor(unsigned message, std::uintptr_t wParam = 0, std::intptr_t lParam = 0);


// --- Lines, the selection and one-step edits ---
int GetEditorLineCount(int editor);
// The 0-based line holding the position.
int GetEditorLineOfPosition(int editor, int position);
// The position of the line's start, of the end of its content (before its line end)
// and of its first character after the leading blanks and tabs.
int GetEditorLineStart(int editor, int line);
int GetEditorLineEnd(int editor, int line);
int GetEditorLineIndentPosition(int editor, int line);
int GetEditorCaret(int editor);
int GetEditorAnchor(int editor);
// Applies the edit as one undo step: its range is replaced (an empty range inserts),
// then its selection is set and the caret scrolled into view.
void ApplyEditorEdit(int editor, const TextEdit& edit);
// The caret to the start of the line (0-based), the line unfolded and centred.
void MoveCaretToLine(int editor, int line);
// One page up (direction below 0) or down.
void PageEditor(int editor, int direction);

}  // namespace editor
