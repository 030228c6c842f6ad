// Typed access to an editing component: the one place outside the toolkit that speaks
// the component's messages. Every message the program sends has a named procedure here;
// the one-message procedures are inline (they cost what the message costs), the ones
// that need a buffer or several steps are in editor_text.cpp. Positions are UTF-8 byte
// offsets; texts are the component's bytes as they are (NULs and invalid UTF-8
// included). Any widget number is accepted: one that is not an editor answers 0.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/editor_widget.h"
#include "toolkit/scintilla_ids.h"

namespace editor {

struct TextEdit;
struct MultiRangeEdit;

namespace detail {
inline std::intptr_t Send(int editor, int message, std::intptr_t wParam = 0, std::intptr_t lParam = 0) {
    return tk::SendEditorMessage(editor, static_cast<unsigned>(message), static_cast<std::uintptr_t>(wParam),
                                 lParam);
}
inline std::intptr_t SendText(int editor, int message, std::intptr_t wParam, const std::string& text) {
    return Send(editor, message, wParam, reinterpret_cast<std::intptr_t>(text.c_str()));
}
inline int SendForInt(int editor, int message, std::intptr_t wParam = 0, std::intptr_t lParam = 0) {
    return static_cast<int>(Send(editor, message, wParam, lParam));
}
}  // namespace detail

// --- What the component reports -------------------------------------------------------
// Notification codes (tk::EditorNotification::code).
inline constexpr int kNotifyStyleNeeded = sci::SCN_STYLENEEDED;
inline constexpr int kNotifyCharAdded = sci::SCN_CHARADDED;
inline constexpr int kNotifySavePointReached = sci::SCN_SAVEPOINTREACHED;
inline constexpr int kNotifySavePointLeft = sci::SCN_SAVEPOINTLEFT;
inline constexpr int kNotifyDoubleClick = sci::SCN_DOUBLECLICK;
inline constexpr int kNotifyUpdateUi = sci::SCN_UPDATEUI;
inline constexpr int kNotifyModified = sci::SCN_MODIFIED;
inline constexpr int kNotifyMarginClick = sci::SCN_MARGINCLICK;
inline constexpr int kNotifyZoom = sci::SCN_ZOOM;
inline constexpr int kNotifyCompletionChosen = sci::SCN_AUTOCSELECTION;
// Flags of a modification (tk::EditorNotification::modificationType).
inline constexpr int kChangeInsertedText = sci::SC_MOD_INSERTTEXT;
inline constexpr int kChangeDeletedText = sci::SC_MOD_DELETETEXT;
// Reported before the text changes (only while change warnings are on).
inline constexpr int kChangeBeforeInsert = sci::SC_MOD_BEFOREINSERT;
inline constexpr int kChangeBeforeDelete = sci::SC_MOD_BEFOREDELETE;
inline constexpr int kChangeByUndo = sci::SC_PERFORMED_UNDO;
inline constexpr int kChangeLastUndoRedoStep = sci::SC_LASTSTEPINUNDOREDO;
// Key modifiers, of a notification and of a key binding.
inline constexpr int kEditorNoModifier = sci::SCMOD_NORM;
inline constexpr int kEditorShift = sci::SCMOD_SHIFT;
inline constexpr int kEditorCtrl = sci::SCMOD_CTRL;
inline constexpr int kEditorAlt = sci::SCMOD_ALT;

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
inline void AppendEditorText(int editor, std::string_view bytes) {
    detail::Send(editor, sci::SCI_APPENDTEXT, static_cast<std::intptr_t>(bytes.size()),
                 reinterpret_cast<std::intptr_t>(bytes.data()));
}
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
inline void ClearEditorText(int editor) {
    detail::Send(editor, sci::SCI_CLEARALL);
}
// Makes room for a text of `bytes` bytes in one allocation.
inline void ReserveEditorText(int editor, std::size_t bytes) {
    detail::Send(editor, sci::SCI_ALLOCATE, static_cast<std::intptr_t>(bytes));
}
inline void SetEditorReadOnly(int editor, bool readOnly) {
    detail::Send(editor, sci::SCI_SETREADONLY, readOnly);
}
inline bool IsEditorReadOnly(int editor) {
    return detail::Send(editor, sci::SCI_GETREADONLY) != 0;
}

// --- Positions, lines and the selection -----------------------------------------------
inline int GetEditorCaret(int editor) {
    return detail::SendForInt(editor, sci::SCI_GETCURRENTPOS);
}
inline int GetEditorAnchor(int editor) {
    return detail::SendForInt(editor, sci::SCI_GETANCHOR);
}
// Moves the caret (or the anchor) alone: the other end of the selection stays.
inline void SetEditorCaret(int editor, int position) {
    detail::Send(editor, sci::SCI_SETCURRENTPOS, position);
}
inline void SetEditorAnchor(int editor, int position) {
    detail::Send(editor, sci::SCI_SETANCHOR, position);
}
// Selects from the anchor to the caret and scrolls the caret into view.
inline void SetEditorSelection(int editor, int anchor, int caret) {
    detail::Send(editor, sci::SCI_SETSEL, anchor, caret);
}
// Drops the selection, leaving the caret at the position, without scrolling.
inline void SetEditorEmptySelection(int editor, int position) {
    detail::Send(editor, sci::SCI_SETEMPTYSELECTION, position);
}
// Selection start and end; the result is end - start.
int GetEditorSelection(int editor, int* start, int* end);
// Selects the line from its start (or its indentation) to its end; caret at the start.
void SelectEditorLine(int editor, int line, bool fromStart);
inline int GetEditorLineCount(int editor) {
    return detail::SendForInt(editor, sci::SCI_GETLINECOUNT);
}
inline int GetEditorLineOfPosition(int editor, int position) {
    return detail::SendForInt(editor, sci::SCI_LINEFROMPOSITION, position);
}
// The position of the line's start, of the end of its content (before its line end)
// and of its first character after the leading blanks and tabs (a negative line is
// line 0).
inline int GetEditorLineStart(int editor, int line) {
    return detail::SendForInt(editor, sci::SCI_POSITIONFROMLINE, line < 0 ? 0 : line);
}
inline int GetEditorLineEnd(int editor, int line) {
    return detail::SendForInt(editor, sci::SCI_GETLINEENDPOSITION, line < 0 ? 0 : line);
}
inline int GetEditorLineIndentPosition(int editor, int line) {
    return detail::SendForInt(editor, sci::SCI_GETLINEINDENTPOSITION, line < 0 ? 0 : line);
}
// The column of a position, tabs expanded.
inline int GetEditorColumn(int editor, int position) {
    return detail::SendForInt(editor, sci::SCI_GETCOLUMN, position);
}
// Characters (code points) between two positions.
inline int CountEditorCharacters(int editor, int start, int end) {
    return detail::SendForInt(editor, sci::SCI_COUNTCHARACTERS, start, end);
}
// Moves the caret to the position or the line's start, dropping the selection, and
// scrolls it into view.
inline void GoToEditorPosition(int editor, int position) {
    detail::Send(editor, sci::SCI_GOTOPOS, position);
}
inline void MoveEditorCaretToLine(int editor, int line) {
    detail::Send(editor, sci::SCI_GOTOLINE, line);
}
// Scrolls the caret into view; scrolls so that [start, end) is shown, `end` first.
inline void ScrollEditorToCaret(int editor) {
    detail::Send(editor, sci::SCI_SCROLLCARET);
}
inline void ScrollEditorToRange(int editor, int end, int start) {
    detail::Send(editor, sci::SCI_SCROLLRANGE, end, start);
}
// Shows the caret's line in the middle of the view.
inline void CentreEditorCaret(int editor) {
    detail::Send(editor, sci::SCI_VERTICALCENTRECARET);
    detail::Send(editor, sci::SCI_LINESCROLL, 0, 0);
}
// Where the character at the position is drawn, in pixels from the component's
// top-left corner; the height of a line of text.
inline void GetEditorPointOfPosition(int editor, int position, int* x, int* y) {
    if (x) *x = detail::SendForInt(editor, sci::SCI_POINTXFROMPOSITION, 0, position);
    if (y) *y = detail::SendForInt(editor, sci::SCI_POINTYFROMPOSITION, 0, position);
}
inline int GetEditorTextHeight(int editor) {
    return detail::SendForInt(editor, sci::SCI_TEXTHEIGHT, 0);
}
// The first line on screen, counted in shown lines (lines folded away do not count).
inline int GetEditorFirstVisibleLine(int editor) {
    return detail::SendForInt(editor, sci::SCI_GETFIRSTVISIBLELINE);
}
inline void SetEditorFirstVisibleLine(int editor, int line) {
    detail::Send(editor, sci::SCI_SETFIRSTVISIBLELINE, line);
}
// The document line of a shown line.
inline int GetEditorDocumentLine(int editor, int shownLine) {
    return detail::SendForInt(editor, sci::SCI_DOCLINEFROMVISIBLE, shownLine);
}
inline int CountEditorLinesOnScreen(int editor) {
    return detail::SendForInt(editor, sci::SCI_LINESONSCREEN);
}
// Whether the line (-1: the line of the selection start) is on screen.
bool IsEditorLineVisible(int editor, int line);

// --- Searching in the target range ----------------------------------------------------
// Search flags: whole words only, letter case significant.
inline constexpr int kSearchWholeWord = sci::SCFIND_WHOLEWORD;
inline constexpr int kSearchMatchCase = sci::SCFIND_MATCHCASE;
inline void SetEditorSearchFlags(int editor, int flags) {
    detail::Send(editor, sci::SCI_SETSEARCHFLAGS, flags);
}
inline void SetEditorTarget(int editor, int start, int end) {
    detail::Send(editor, sci::SCI_SETTARGETSTART, start);
    detail::Send(editor, sci::SCI_SETTARGETEND, end);
}
inline int GetEditorTargetEnd(int editor) {
    return detail::SendForInt(editor, sci::SCI_GETTARGETEND);
}
// The start of the first match in the target range (-1: none); the target becomes the match.
std::intptr_t SearchEditorTarget(int editor, const std::string& text, int length = -1);

// --- Undo, save point and change reports -------------------------------------------------
// Whether the component has an edit to undo or to redo.
bool CanUndoEdit(int editor);
bool CanRedoEdit(int editor);
// Edits between these two undo as one step.
inline void BeginEditorUndoStep(int editor) {
    detail::Send(editor, sci::SCI_BEGINUNDOACTION);
}
inline void EndEditorUndoStep(int editor) {
    detail::Send(editor, sci::SCI_ENDUNDOACTION);
}
inline void EmptyEditorUndoHistory(int editor) {
    detail::Send(editor, sci::SCI_EMPTYUNDOBUFFER);
}
inline void SetEditorUndoCollection(int editor, bool collect) {
    detail::Send(editor, sci::SCI_SETUNDOCOLLECTION, collect);
}
// The text as it is now counts as saved.
inline void SetEditorSavePoint(int editor) {
    detail::Send(editor, sci::SCI_SETSAVEPOINT);
}
// Whether insertions and deletions reach the notification handler (the only changes it
// is told about); with `warnBefore` it is also told before each one, so that a thread
// reading the component's own buffer stops before it changes.
inline void SetEditorChangeReports(int editor, bool report, bool warnBefore = false) {
    const int after = report ? (kChangeInsertedText | kChangeDeletedText) : 0;
    const int before = report && warnBefore ? (kChangeBeforeInsert | kChangeBeforeDelete) : 0;
    detail::Send(editor, sci::SCI_SETMODEVENTMASK, after | before);
}
// With change reports on: whether they warn before each change too.
inline void SetEditorChangeWarnings(int editor, bool warn) {
    SetEditorChangeReports(editor, true, warn);
}

// --- Line endings ------------------------------------------------------------------------
inline constexpr int kEditorEolCrLf = sci::SC_EOL_CRLF;
inline constexpr int kEditorEolCr = sci::SC_EOL_CR;
inline constexpr int kEditorEolLf = sci::SC_EOL_LF;
inline int GetEditorLineEnding(int editor) {
    return detail::SendForInt(editor, sci::SCI_GETEOLMODE);
}
// New line ends typed are `mode`, and pasted text follows; `convertText`: the existing
// ones are converted too (the component walks the whole text for it).
inline void ConvertEditorLineEndings(int editor, int mode, bool convertText = true) {
    detail::Send(editor, sci::SCI_SETEOLMODE, mode);
    if (convertText) detail::Send(editor, sci::SCI_CONVERTEOLS, mode);
    detail::Send(editor, sci::SCI_SETPASTECONVERTENDINGS, 1);
}

// --- Commands and keys ---------------------------------------------------------------
// The component's own commands, run directly or bound to a key.
enum class EditorCommand : int {
    None = sci::SCI_NULL,
    Undo = sci::SCI_UNDO,
    Redo = sci::SCI_REDO,
    Cut = sci::SCI_CUT,
    Copy = sci::SCI_COPY,
    Paste = sci::SCI_PASTE,
    SelectAll = sci::SCI_SELECTALL,
    Clear = sci::SCI_CLEAR,
    ToggleOvertype = sci::SCI_EDITTOGGLEOVERTYPE,
    DuplicateSelection = sci::SCI_SELECTIONDUPLICATE,
    DeleteLine = sci::SCI_LINEDELETE,
    MoveLinesUp = sci::SCI_MOVESELECTEDLINESUP,
    MoveLinesDown = sci::SCI_MOVESELECTEDLINESDOWN,
    PageUpExtend = sci::SCI_PAGEUPEXTEND,
    PageDownExtend = sci::SCI_PAGEDOWNEXTEND,
};
inline void RunEditorCommand(int editor, EditorCommand command) {
    detail::Send(editor, static_cast<int>(command));
}
// Keys of the component's key table besides the characters ('A' to 'Z', ' ').
inline constexpr int kEditorKeyEscape = sci::SCK_ESCAPE;
inline constexpr int kEditorKeyUp = sci::SCK_UP;
inline constexpr int kEditorKeyDown = sci::SCK_DOWN;
inline constexpr int kEditorKeyPageUp = sci::SCK_PRIOR;
inline constexpr int kEditorKeyPageDown = sci::SCK_NEXT;
inline constexpr int kEditorKeyInsert = sci::SCK_INSERT;
inline constexpr int kEditorKeyPadAdd = sci::SCK_ADD;
inline constexpr int kEditorKeyPadSubtract = sci::SCK_SUBTRACT;
// Binds a key with modifiers (kEditorCtrl…) to a command; EditorCommand::None unbinds it.
void AssignEditorKey(int editor, int key, int modifiers, EditorCommand command);

// --- Styles and the look --------------------------------------------------------------
inline constexpr int kEditorStyleDefault = sci::STYLE_DEFAULT;
inline constexpr int kEditorStyleLineNumber = sci::STYLE_LINENUMBER;
// The program styles the text itself (no lexer of the component's), as UTF-8.
inline void SetEditorStyledByProgram(int editor) {
    detail::Send(editor, sci::SCI_SETCODEPAGE, sci::SC_CP_UTF8);
    detail::Send(editor, sci::SCI_SETLEXER, sci::SCLEX_CONTAINER);
}
// A paint styles what it shows; the rest of the text is asked for in idle time, a slice
// at a time, so the first paint of a large text does not wait for all of it, and a later
// jump to its end finds it styled.
inline void StyleEditorRestWhenIdle(int editor) {
    detail::Send(editor, sci::SCI_SETIDLESTYLING, sci::SC_IDLESTYLING_ALL);
}
// Idle time styles nothing more (a paint still styles what it shows): while a long edit
// runs in slices, each slice would send the idle styling back to its first changed line.
inline void HoldEditorIdleStyling(int editor) {
    detail::Send(editor, sci::SCI_SETIDLESTYLING, sci::SC_IDLESTYLING_NONE);
}
// Styling from the position on: the next SetEditorStyling calls style the bytes after it.
inline void StartEditorStyling(int editor, int position) {
    constexpr int kAllStyleBits = 0x1f;
    detail::Send(editor, sci::SCI_STARTSTYLING, position, kAllStyleBits);
}
inline void SetEditorStyling(int editor, int length, int style) {
    detail::Send(editor, sci::SCI_SETSTYLING, length, style);
}
// One style byte per text byte, from the styling position on.
inline void SetEditorStylingBytes(int editor, const unsigned char* styles, std::size_t count) {
    detail::Send(editor, sci::SCI_SETSTYLINGEX, static_cast<std::intptr_t>(count),
                 reinterpret_cast<std::intptr_t>(styles));
}
// The position up to which the text is styled.
inline int GetEditorEndStyled(int editor) {
    return detail::SendForInt(editor, sci::SCI_GETENDSTYLED);
}
inline int GetEditorStyleAt(int editor, int position) {
    return detail::SendForInt(editor, sci::SCI_GETSTYLEAT, position);
}
inline void SetEditorStyleFont(int editor, int style, const std::string& fontName) {
    detail::SendText(editor, sci::SCI_STYLESETFONT, style, fontName);
}
inline void SetEditorStyleSize(int editor, int style, int points) {
    detail::Send(editor, sci::SCI_STYLESETSIZE, style, points);
}
inline void SetEditorStyleFore(int editor, int style, int color) {
    detail::Send(editor, sci::SCI_STYLESETFORE, style, color);
}
inline void SetEditorStyleBack(int editor, int style, int color) {
    detail::Send(editor, sci::SCI_STYLESETBACK, style, color);
}
// Bold, italic and underline from a theme row's style bits (core::kStyleBold…).
void SetEditorStyleEmphasis(int editor, int style, int themeStyleBits);
// Every style becomes a copy of the default style.
inline void CopyEditorDefaultStyle(int editor) {
    detail::Send(editor, sci::SCI_STYLECLEARALL);
}
// The width in pixels of the text in the style.
inline int MeasureEditorText(int editor, int style, const std::string& text) {
    return static_cast<int>(detail::SendText(editor, sci::SCI_TEXTWIDTH, style, text));
}
inline void SetEditorSelectionBack(int editor, int color) {
    detail::Send(editor, sci::SCI_SETSELBACK, 1, color);
}
inline void SetEditorCaretColor(int editor, int color) {
    detail::Send(editor, sci::SCI_SETCARETFORE, color);
}
// The caret line's background, shown.
inline void ShowEditorCaretLine(int editor, int color) {
    detail::Send(editor, sci::SCI_SETCARETLINEBACK, color);
    detail::Send(editor, sci::SCI_SETCARETLINEVISIBLE, 1);
}
// Blanks, tabs and line ends shown as marks.
inline void ShowEditorWhitespace(int editor, bool show) {
    detail::Send(editor, sci::SCI_SETVIEWWS, show);
    detail::Send(editor, sci::SCI_SETVIEWEOL, show);
}
// Word wrap; a wrapped text keeps the layouts of the page, else those of the caret's line.
inline void SetEditorWordWrap(int editor, bool wrap) {
    detail::Send(editor, sci::SCI_SETWRAPMODE, wrap ? sci::SC_WRAP_WORD : sci::SC_WRAP_NONE);
    detail::Send(editor, sci::SCI_SETLAYOUTCACHE, wrap ? sci::SC_CACHE_PAGE : sci::SC_CACHE_CARET);
}
// A vertical line at the column.
inline void ShowEditorEdge(int editor, int column, int color) {
    detail::Send(editor, sci::SCI_SETEDGECOLUMN, column);
    detail::Send(editor, sci::SCI_SETEDGECOLOUR, color);
    detail::Send(editor, sci::SCI_SETEDGEMODE, sci::EDGE_LINE);
}
inline void HideEditorEdge(int editor) {
    detail::Send(editor, sci::SCI_SETEDGEMODE, sci::EDGE_NONE);
}
inline void SetEditorTabWidth(int editor, int width) {
    detail::Send(editor, sci::SCI_SETTABWIDTH, width);
}
inline void SetEditorUseTabs(int editor, bool useTabs) {
    detail::Send(editor, sci::SCI_SETUSETABS, useTabs);
}
// The horizontal scroll range: a starting width that grows with the longest line shown.
inline void SetEditorScrollWidth(int editor, int width) {
    detail::Send(editor, sci::SCI_SETSCROLLWIDTH, width);
}
inline int GetEditorScrollWidth(int editor) {
    return static_cast<int>(detail::Send(editor, sci::SCI_GETSCROLLWIDTH));
}
inline void SetEditorScrollWidthTracking(int editor, bool track) {
    detail::Send(editor, sci::SCI_SETSCROLLWIDTHTRACKING, track);
}
// Whether a right click opens the component's own menu.
inline void SetEditorContextMenu(int editor, bool shown) {
    detail::Send(editor, sci::SCI_USEPOPUP, shown);
}
inline int GetEditorZoom(int editor) {
    return detail::SendForInt(editor, sci::SCI_GETZOOM);
}
inline void SetEditorZoom(int editor, int zoom) {
    detail::Send(editor, sci::SCI_SETZOOM, zoom);
}
inline void ZoomEditorIn(int editor) {
    detail::Send(editor, sci::SCI_ZOOMIN);
}
inline void ZoomEditorOut(int editor) {
    detail::Send(editor, sci::SCI_ZOOMOUT);
}

// --- Margins -------------------------------------------------------------------------
inline constexpr int kEditorLastMargin = sci::SC_MAX_MARGIN;
inline void SetEditorMarginWidth(int editor, int margin, int width) {
    detail::Send(editor, sci::SCI_SETMARGINWIDTHN, margin, width);
}
inline void ShowEditorLineNumbersIn(int editor, int margin) {
    detail::Send(editor, sci::SCI_SETMARGINTYPEN, margin, sci::SC_MARGIN_NUMBER);
}
// Whether a click in the margin is reported (kNotifyMarginClick) instead of selecting.
inline void SetEditorMarginSensitive(int editor, int margin, bool sensitive) {
    detail::Send(editor, sci::SCI_SETMARGINSENSITIVEN, margin, sensitive);
}
// The margin shows the fold markers (boxed plus and minus joined by lines) in the colours
// given, with a line drawn below a folded header; the component folds by the levels.
void ShowEditorFoldMarkersIn(int editor, int margin, int openedColor, int closedColor, int lineColor,
                             int marginColor);

// --- Indicators ----------------------------------------------------------------------
// The indicator drawn as a translucent rounded box in the colour.
inline void SetEditorIndicatorRoundBox(int editor, int indicator, int color) {
    detail::Send(editor, sci::SCI_INDICSETSTYLE, indicator, sci::INDIC_ROUNDBOX);
    detail::Send(editor, sci::SCI_INDICSETFORE, indicator, color);
}
// The indicator the fill and clear calls act on.
inline void SetEditorCurrentIndicator(int editor, int indicator) {
    detail::Send(editor, sci::SCI_SETINDICATORCURRENT, indicator);
}
inline void FillEditorIndicator(int editor, int start, int length) {
    detail::Send(editor, sci::SCI_INDICATORFILLRANGE, start, length);
}
inline void ClearEditorIndicator(int editor, int start, int length) {
    detail::Send(editor, sci::SCI_INDICATORCLEARRANGE, start, length);
}

// --- Folding -------------------------------------------------------------------------
inline int GetEditorFoldLevel(int editor, int line) {
    return detail::SendForInt(editor, sci::SCI_GETFOLDLEVEL, line);
}
inline void SetEditorFoldLevel(int editor, int line, int level) {
    detail::Send(editor, sci::SCI_SETFOLDLEVEL, line, level);
}
inline bool IsEditorFoldExpanded(int editor, int line) {
    return detail::Send(editor, sci::SCI_GETFOLDEXPANDED, line) != 0;
}
// Folds or unfolds the header line's block.
inline void ToggleEditorFold(int editor, int line) {
    detail::Send(editor, sci::SCI_TOGGLEFOLD, line);
}
// The header line of the block holding the line (-1: none).
inline int GetEditorFoldParent(int editor, int line) {
    return detail::SendForInt(editor, sci::SCI_GETFOLDPARENT, line);
}
// Whether no line is folded away.
inline bool AreAllEditorLinesShown(int editor) {
    return detail::Send(editor, sci::SCI_GETALLLINESVISIBLE) != 0;
}
// Whether the line is shown (not folded away).
inline bool IsEditorLineShown(int editor, int line) {
    return detail::Send(editor, sci::SCI_GETLINEVISIBLE, line) != 0;
}
inline void ShowEditorLines(int editor, int first, int last) {
    detail::Send(editor, sci::SCI_SHOWLINES, first, last);
}
// Unfolds what hides the line.
inline void RevealEditorLine(int editor, int line) {
    detail::Send(editor, sci::SCI_ENSUREVISIBLE, line);
}

// --- The completion list -------------------------------------------------------------
// Shows the list (items separated by blanks) for a word of `typedLength` bytes before the caret.
inline void ShowEditorCompletion(int editor, int typedLength, const std::string& list) {
    detail::SendText(editor, sci::SCI_AUTOCSHOW, typedLength, list);
}
inline bool IsEditorCompletionShown(int editor) {
    return detail::Send(editor, sci::SCI_AUTOCACTIVE) != 0;
}
inline void CancelEditorCompletion(int editor) {
    detail::Send(editor, sci::SCI_AUTOCCANCEL);
}
// Inserts the chosen item.
inline void AcceptEditorCompletion(int editor) {
    detail::Send(editor, sci::SCI_AUTOCCOMPLETE);
}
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
inline void PageEditor(int editor, int direction) {
    if (direction != 0) detail::Send(editor, direction < 0 ? sci::SCI_PAGEUP : sci::SCI_PAGEDOWN);
}

}  // namespace editor
