// Typed access to an editing component's text: the one place that knows how the
// component's text messages count (with or without the terminating NUL). Positions are
// UTF-8 byte offsets; texts are the component's bytes as they are (NULs and invalid
// UTF-8 included).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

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
// The caret's byte position, and the selection set with its anchor and caret.
int GetEditorCaret(int editor);
void SetEditorSelection(int editor, int anchor, int caret);
int GetEditorLineCount(int editor);
int GetEditorLineOfPosition(int editor, int position);
// The first line shown at the top (0-based, in document lines) and scrolling to it.
int GetEditorFirstVisibleLine(int editor);
void SetEditorFirstVisibleLine(int editor, int line);
// Replaces the whole text (an undoable edit, leaving the save point).
void SetEditorText(int editor, const std::string& text);
// Replaces the selection with the text (NUL bytes kept).
void ReplaceEditorSelection(int editor, const std::string& text);
// Edits between these two undo as one step.
void BeginEditorUndoStep(int editor);
void EndEditorUndoStep(int editor);
void EmptyEditorUndoHistory(int editor);
// Scrolls the caret into view; scrolls so that [start, end) is shown, `end` first.
void ScrollEditorToCaret(int editor);
void ScrollEditorToRange(int editor, int end, int start);
// Jumping to a line (0-based): unfolds what hides it, moves the caret to its start,
// and shows the caret's line in the middle of the view.
void RevealEditorLine(int editor, int line);
void MoveEditorCaretToLine(int editor, int line);
void CentreEditorCaret(int editor);
// Where the character at the position is drawn, in pixels from the component's
// top-left corner; the height of a line of text.
void GetEditorPointOfPosition(int editor, int position, int* x, int* y);
int GetEditorTextHeight(int editor);
// One style byte per text byte, as the lexer left them.
std::vector<std::uint8_t> GetEditorStyles(int editor);
// A message to the active document's editor (nothing without one).
void SendToActiveEditor(unsigned message, std::uintptr_t wParam = 0, std::intptr_t lParam = 0);

// --- Lines, the selection and one-step edits ---
// The position of the line's start, of the end of its content (before its line end)
// and of its first character after the leading blanks and tabs.
int GetEditorLineStart(int editor, int line);
int GetEditorLineEnd(int editor, int line);
int GetEditorLineIndentPosition(int editor, int line);
int GetEditorAnchor(int editor);
// Applies the edit as one undo step: its range is replaced (an empty range inserts),
// then its selection is set and the caret scrolled into view.
void ApplyEditorEdit(int editor, const TextEdit& edit);
// One page up (direction below 0) or down.
void PageEditor(int editor, int direction);

}  // namespace editor
