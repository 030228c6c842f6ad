// Typed access to an editing component's text: the one place that knows how the
// component's text messages count (with or without the terminating NUL). Positions are
// UTF-8 byte offsets; texts are the component's bytes as they are (NULs and invalid
// UTF-8 included).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace editor {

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
// The caret's position, and the line (from 0) a position lies on.
std::intptr_t GetEditorCaret(int editor);
int GetEditorLineAt(int editor, std::intptr_t position);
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

}  // namespace editor
