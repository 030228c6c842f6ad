// Typed access to an editing component: the one place outside the toolkit that speaks
// the component's messages. Every message the program sends has a named procedure here,
// defined in editor_text.cpp, the only file above the toolkit that sees the component's
// numbers; the codes, flags and keys the program reads or binds are named below and
// checked against those numbers there. Positions are UTF-8 byte offsets; texts are the
// component's bytes as they are (NULs and invalid UTF-8 included). Any widget number is
// accepted: one that is not an editor answers 0.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/editor_widget.h"

namespace editor {

struct TextEdit;
struct MultiRangeEdit;

// --- What the component reports -------------------------------------------------------
// Notification codes (tk::EditorNotification::code).
inline constexpr int kNotifyStyleNeeded = 2000;
inline constexpr int kNotifyCharAdded = 2001;
inline constexpr int kNotifySavePointReached = 2002;
inline constexpr int kNotifySavePointLeft = 2003;
inline constexpr int kNotifyDoubleClick = 2006;
inline constexpr int kNotifyUpdateUi = 2007;
inline constexpr int kNotifyModified = 2008;
inline constexpr int kNotifyMarginClick = 2010;
inline constexpr int kNotifyZoom = 2018;
inline constexpr int kNotifyCompletionChosen = 2022;
// Flags of a modification (tk::EditorNotification::modificationType).
inline constexpr int kChangeInsertedText = 0x1;
inline constexpr int kChangeDeletedText = 0x2;
// Reported before the text changes (only while change warnings are on).
inline constexpr int kChangeBeforeInsert = 0x400;
inline constexpr int kChangeBeforeDelete = 0x800;
inline constexpr int kChangeByUndo = 0x20;
inline constexpr int kChangeLastUndoRedoStep = 0x100;
// Key modifiers, of a notification and of a key binding.
inline constexpr int kEditorNoModifier = 0;
inline constexpr int kEditorShift = 1;
inline constexpr int kEditorCtrl = 2;
inline constexpr int kEditorAlt = 4;

// --- Text ------------------------------------------------------------------------------
int GetEditorLength(int editor);
// The whole text.
std::string GetEditorText(int editor);
// The component's own buffer without a copy; valid until the text changes.
std::string_view PeekEditorText(int editor);
// The component's own bytes [start, end) without a copy, valid until the text changes
// ("" for a bad range). Unlike the whole text, a span after the caret is handed over
// without moving the text between the caret and the end of a large document.
std::string_view PeekEditorSpan(int editor, int start, int end);
// The bytes [start, end) ("" when start is not below end, or for a bad range).
std::string GetEditorRange(int editor, int start, int end);
// A line (0-based) with its line end.
std::string GetEditorLine(int editor, int line);
// A line without any CR or LF.
std::string GetEditorLineContent(int editor, int line);
// The word around the position (negative: the caret); "" when none.
std::string GetEditorWord(int editor, int position);
std::string GetEditorSelectionText(int editor);
// The text of the caret's line.
std::string GetEditorCaretLine(int editor);
std::string GetEditorWordChars(int editor);
// Replaces the bytes [start, end) with the text; nothing unless start is below end.
void ReplaceEditorRange(int editor, int start, int end, const std::string& text);
// Inserts at the caret; length -1 takes the whole text.
std::intptr_t AddEditorText(int editor, const std::string& text, int length = -1);
// Adds the bytes at the end without moving the caret or scrolling.
void AppendEditorText(int editor, std::string_view bytes);
// Adds the bytes at the end with one style byte per byte (styles shorter than the text
// leave the rest in style 0), also to a read-only editor, without moving the caret or
// scrolling: one insertion and one styling step for any number of lines.
void AppendEditorStyledText(int editor, std::string_view bytes, std::string_view styles);
// Replaces the selection with the text (NUL bytes kept) and leaves the caret after it.
void ReplaceEditorSelection(int editor, const std::string& text);
// Replaces the whole text (an undoable edit, leaving the save point).
void SetEditorText(int editor, const std::string& text);
// One style byte per text byte, as the lexer left them.
std::vector<std::uint8_t> GetEditorStyles(int editor);
// The style bytes of [start, end) (the range cut to the text).
std::vector<std::uint8_t> GetEditorStyleRange(int editor, int start, int end);
void ClearEditorText(int editor);
// Makes room for a text of `bytes` bytes in one allocation.
void ReserveEditorText(int editor, std::size_t bytes);
void SetEditorReadOnly(int editor, bool readOnly);
bool IsEditorReadOnly(int editor);

// --- Positions, lines and the selection -----------------------------------------------
int GetEditorCaret(int editor);
int GetEditorAnchor(int editor);
// Moves the caret (or the anchor) alone: the other end of the selection stays.
void SetEditorCaret(int editor, int position);
void SetEditorAnchor(int editor, int position);
// Selects from the anchor to the caret and scrolls the caret into view.
void SetEditorSelection(int editor, int anchor, int caret);
// Drops the selection, leaving the caret at the position, without scrolling.
void SetEditorEmptySelection(int editor, int position);
// Selection start and end; the result is end - start.
int GetEditorSelection(int editor, int* start, int* end);
// Selects the line from its start (or its indentation) to its end; caret at the start.
void SelectEditorLine(int editor, int line, bool fromStart);
int GetEditorLineCount(int editor);
int GetEditorLineOfPosition(int editor, int position);
// The position of the line's start, of the end of its content (before its line end)
// and of its first character after the leading blanks and tabs (a negative line is
// line 0).
int GetEditorLineStart(int editor, int line);
int GetEditorLineEnd(int editor, int line);
int GetEditorLineIndentPosition(int editor, int line);
// The column of a position, tabs expanded.
int GetEditorColumn(int editor, int position);
// Characters (code points) between two positions.
int CountEditorCharacters(int editor, int start, int end);
// Moves the caret to the position or the line's start, dropping the selection, and
// scrolls it into view.
void GoToEditorPosition(int editor, int position);
void MoveEditorCaretToLine(int editor, int line);
// Scrolls the caret into view; scrolls so that [start, end) is shown, `end` first.
void ScrollEditorToCaret(int editor);
void ScrollEditorToRange(int editor, int end, int start);
// Shows the caret's line in the middle of the view.
void CentreEditorCaret(int editor);
// Where the character at the position is drawn, in pixels from the component's
// top-left corner; the height of a line of text.
void GetEditorPointOfPosition(int editor, int position, int* x, int* y);
int GetEditorTextHeight(int editor);
// The first line on screen, counted in shown lines (lines folded away do not count).
int GetEditorFirstVisibleLine(int editor);
void SetEditorFirstVisibleLine(int editor, int line);
// The document line of a shown line.
int GetEditorDocumentLine(int editor, int shownLine);
int CountEditorLinesOnScreen(int editor);
// Whether the line (-1: the line of the selection start) is on screen.
bool IsEditorLineVisible(int editor, int line);

// --- Undo, save point and change reports -------------------------------------------------
// Whether the component has an edit to undo or to redo.
bool CanUndoEdit(int editor);
bool CanRedoEdit(int editor);
// Edits between these two undo as one step.
void BeginEditorUndoStep(int editor);
void EndEditorUndoStep(int editor);
void EmptyEditorUndoHistory(int editor);
void SetEditorUndoCollection(int editor, bool collect);
// The text as it is now counts as saved.
void SetEditorSavePoint(int editor);
// Whether insertions and deletions reach the notification handler (the only changes it
// is told about); with `warnBefore` it is also told before each one, so that a thread
// reading the component's own buffer stops before it changes.
void SetEditorChangeReports(int editor, bool report, bool warnBefore = false);
// With change reports on: whether they warn before each change too.
void SetEditorChangeWarnings(int editor, bool warn);

// --- Line endings ------------------------------------------------------------------------
inline constexpr int kEditorEolCrLf = 0;
inline constexpr int kEditorEolCr = 1;
inline constexpr int kEditorEolLf = 2;
int GetEditorLineEnding(int editor);
// New line ends typed are `mode`, and pasted text follows; `convertText`: the existing
// ones are converted too (the component walks the whole text for it).
void ConvertEditorLineEndings(int editor, int mode, bool convertText = true);

// --- Commands and keys ---------------------------------------------------------------
// The component's own commands, run directly or bound to a key.
enum class EditorCommand : int {
    None = 2172,
    Undo = 2176,
    Redo = 2011,
    Cut = 2177,
    Copy = 2178,
    Paste = 2179,
    SelectAll = 2013,
    Clear = 2180,
    ToggleOvertype = 2324,
    DuplicateSelection = 2469,
    DeleteLine = 2338,
    MoveLinesUp = 2620,
    MoveLinesDown = 2621,
    PageUpExtend = 2321,
    PageDownExtend = 2323,
};
void RunEditorCommand(int editor, EditorCommand command);
// Keys of the component's key table besides the characters ('A' to 'Z', ' ').
inline constexpr int kEditorKeyEscape = 7;
inline constexpr int kEditorKeyUp = 301;
inline constexpr int kEditorKeyDown = 300;
inline constexpr int kEditorKeyPageUp = 306;
inline constexpr int kEditorKeyPageDown = 307;
inline constexpr int kEditorKeyInsert = 309;
inline constexpr int kEditorKeyPadAdd = 310;
inline constexpr int kEditorKeyPadSubtract = 311;
// Binds a key with modifiers (kEditorCtrl…) to a command; EditorCommand::None unbinds it.
void AssignEditorKey(int editor, int key, int modifiers, EditorCommand command);

// --- Styles and the look --------------------------------------------------------------
inline constexpr int kEditorStyleDefault = 32;
inline constexpr int kEditorStyleLineNumber = 33;
// The program styles the text itself (no lexer of the component's), as UTF-8.
void SetEditorStyledByProgram(int editor);
// A paint styles what it shows; the rest of the text is asked for in idle time, a slice
// at a time, so the first paint of a large text does not wait for all of it, and a later
// jump to its end finds it styled.
void StyleEditorRestWhenIdle(int editor);
// Idle time styles nothing more (a paint still styles what it shows): while a long edit
// runs in slices, each slice would send the idle styling back to its first changed line.
void HoldEditorIdleStyling(int editor);
// Styling from the position on: the next SetEditorStyling calls style the bytes after it.
void StartEditorStyling(int editor, int position);
void SetEditorStyling(int editor, int length, int style);
// One style byte per text byte, from the styling position on.
void SetEditorStylingBytes(int editor, const unsigned char* styles, std::size_t count);
// The position up to which the text is styled.
int GetEditorEndStyled(int editor);
int GetEditorStyleAt(int editor, int position);
void SetEditorStyleFont(int editor, int style, const std::string& fontName);
void SetEditorStyleSize(int editor, int style, int points);
void SetEditorStyleFore(int editor, int style, int color);
void SetEditorStyleBack(int editor, int style, int color);
// Bold, italic and underline from a theme row's style bits (core::kStyleBold…).
void SetEditorStyleEmphasis(int editor, int style, int themeStyleBits);
// Every style becomes a copy of the default style.
void CopyEditorDefaultStyle(int editor);
// The width in pixels of the text in the style.
int MeasureEditorText(int editor, int style, const std::string& text);
void SetEditorSelectionBack(int editor, int color);
void SetEditorCaretColor(int editor, int color);
// The caret line's background, shown.
void ShowEditorCaretLine(int editor, int color);
// Blanks, tabs and line ends shown as marks.
void ShowEditorWhitespace(int editor, bool show);
// Word wrap; a wrapped text keeps the layouts of the page, else those of the caret's line.
void SetEditorWordWrap(int editor, bool wrap);
// A vertical line at the column.
void ShowEditorEdge(int editor, int column, int color);
void HideEditorEdge(int editor);
void SetEditorTabWidth(int editor, int width);
void SetEditorUseTabs(int editor, bool useTabs);
// The horizontal scroll range: a starting width that grows with the longest line shown.
void SetEditorScrollWidth(int editor, int width);
int GetEditorScrollWidth(int editor);
void SetEditorScrollWidthTracking(int editor, bool track);
// Whether a right click opens the component's own menu.
void SetEditorContextMenu(int editor, bool shown);
int GetEditorZoom(int editor);
void SetEditorZoom(int editor, int zoom);
void ZoomEditorIn(int editor);
void ZoomEditorOut(int editor);

// --- Margins -------------------------------------------------------------------------
inline constexpr int kEditorLastMargin = 4;
void SetEditorMarginWidth(int editor, int margin, int width);
void ShowEditorLineNumbersIn(int editor, int margin);
// Whether a click in the margin is reported (kNotifyMarginClick) instead of selecting.
void SetEditorMarginSensitive(int editor, int margin, bool sensitive);
// The margin shows the fold markers (boxed plus and minus joined by lines) in the colours
// given, with a line drawn below a folded header; the component folds by the levels.
void ShowEditorFoldMarkersIn(int editor, int margin, int openedColor, int closedColor, int lineColor,
                             int marginColor);

// --- Indicators ----------------------------------------------------------------------
// The indicator drawn as a translucent rounded box in the colour.
void SetEditorIndicatorRoundBox(int editor, int indicator, int color);
// The indicator the fill and clear calls act on.
void SetEditorCurrentIndicator(int editor, int indicator);
void FillEditorIndicator(int editor, int start, int length);
void ClearEditorIndicator(int editor, int start, int length);

// --- Folding -------------------------------------------------------------------------
int GetEditorFoldLevel(int editor, int line);
void SetEditorFoldLevel(int editor, int line, int level);
bool IsEditorFoldExpanded(int editor, int line);
// Folds or unfolds the header line's block.
void ToggleEditorFold(int editor, int line);
// The header line of the block holding the line (-1: none).
int GetEditorFoldParent(int editor, int line);
// The first folded header line from `line` on (-1: none), and the last line of a
// header's block.
int FindNextFoldedEditorLine(int editor, int line);
int GetEditorFoldLastLine(int editor, int header);
// The first line from `line` on that holds a marker (-1: none).
int FindNextMarkedEditorLine(int editor, int line);
// Whether no line is folded away.
bool AreAllEditorLinesShown(int editor);
// Whether the line is shown (not folded away).
bool IsEditorLineShown(int editor, int line);
void ShowEditorLines(int editor, int first, int last);
// Unfolds what hides the line.
void RevealEditorLine(int editor, int line);

// --- The completion list -------------------------------------------------------------
// Shows the list (items separated by blanks) for a word of `typedLength` bytes before the caret.
void ShowEditorCompletion(int editor, int typedLength, const std::string& list);
bool IsEditorCompletionShown(int editor);
void CancelEditorCompletion(int editor);
// Inserts the chosen item.
void AcceptEditorCompletion(int editor);
// The item chosen in the shown list ("" when none).
std::string GetAutoCompleteChoice(int editor);
// How the list behaves: it matches ignoring case (and sorts so), keeps the rest of the
// word after the caret, shows at most `rows` rows, stays open when the caret moves
// before the word's start; `typeSeparator` ends an item's text before its image number.
void SetEditorCompletionBehaviour(int editor, int rows, char typeSeparator);

// --- One-step edits and paging -------------------------------------------------------
// Applies the edit as one undo step: its range is replaced (an empty range inserts),
// then its selection is set and the caret scrolled into view.
void ApplyEditorEdit(int editor, const TextEdit& edit);
// Applies the edit as one undo step, each of its ranges replaced on its own (the last
// first, so the positions of the others stay as given), then its selection is set and
// the caret scrolled into view.
void ApplyEditorEdits(int editor, const MultiRangeEdit& edit);
// One page up (direction below 0) or down.
void PageEditor(int editor, int direction);

}  // namespace editor
