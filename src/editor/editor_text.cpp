/*
 * Turns the document editors' operations into messages to the Scintilla editing component, each
 * sent through detail::Send and the toolkit's SendEditorMessage with the editor's widget number.
 * The static_asserts tie the header's own constants (notification codes, change flags, modifiers,
 * keys, commands, styles and fold level bits) to the component's numbers, so callers hand them on
 * unchanged. Text is read either as a copy, sized by asking the component once without a buffer
 * and filled by asking again with one, or as a view into the component's own buffer that lasts
 * only until its text next changes. Replacements go through the target range with explicit lengths
 * so NUL bytes survive, and the edit helpers wrap replacement and selection in one undo step. The
 * readers that copy or view text first check that the number is an editor widget and give an empty
 * result otherwise; the one-message wrappers pass any number on.
 */
#include "editor/editor_text.h"

#include <algorithm>
#include <vector>

#include "logic/colors.h"
#include "logic/fold_levels.h"
#include "logic/text_edits.h"
#include "toolkit/editor_messages.h"
#include "toolkit/scintilla_ids.h"

namespace editor {

// The fold levels are computed as plain numbers in the component's own encoding.
static_assert(kFoldBase == sci::SC_FOLDLEVELBASE);
static_assert(kFoldHeader == sci::SC_FOLDLEVELHEADERFLAG);
static_assert(kFoldNumberMask == sci::SC_FOLDLEVELNUMBERMASK);
// The names the header gives the component's numbers, so that its users need not see them.
static_assert(kNotifyStyleNeeded == sci::SCN_STYLENEEDED);
static_assert(kNotifyCharAdded == sci::SCN_CHARADDED);
static_assert(kNotifySavePointReached == sci::SCN_SAVEPOINTREACHED);
static_assert(kNotifySavePointLeft == sci::SCN_SAVEPOINTLEFT);
static_assert(kNotifyDoubleClick == sci::SCN_DOUBLECLICK);
static_assert(kNotifyUpdateUi == sci::SCN_UPDATEUI);
static_assert(kNotifyModified == sci::SCN_MODIFIED);
static_assert(kNotifyMarginClick == sci::SCN_MARGINCLICK);
static_assert(kNotifyZoom == sci::SCN_ZOOM);
static_assert(kNotifyCompletionChosen == sci::SCN_AUTOCSELECTION);
// SetEditorChangeReports builds the component's event mask from the four change flags; the undo
// flags mark a change that an Undo or Redo made.
static_assert(kChangeInsertedText == sci::SC_MOD_INSERTTEXT);
static_assert(kChangeDeletedText == sci::SC_MOD_DELETETEXT);
static_assert(kChangeBeforeInsert == sci::SC_MOD_BEFOREINSERT);
static_assert(kChangeBeforeDelete == sci::SC_MOD_BEFOREDELETE);
static_assert(kChangeByUndo == sci::SC_PERFORMED_UNDO);
static_assert(kChangeLastUndoRedoStep == sci::SC_LASTSTEPINUNDOREDO);
// AssignEditorKey shifts these modifier numbers above the key, so they have to be the component's
// own.
static_assert(kEditorNoModifier == sci::SCMOD_NORM);
static_assert(kEditorShift == sci::SCMOD_SHIFT);
static_assert(kEditorCtrl == sci::SCMOD_CTRL);
static_assert(kEditorAlt == sci::SCMOD_ALT);
static_assert(kEditorEolCrLf == sci::SC_EOL_CRLF);
static_assert(kEditorEolCr == sci::SC_EOL_CR);
static_assert(kEditorEolLf == sci::SC_EOL_LF);
// Each EditorCommand is the component's message number, so RunEditorCommand sends it as a message
// and a key binding names it; None binds a key to nothing.
static_assert(static_cast<int>(EditorCommand::None) == sci::SCI_NULL);
static_assert(static_cast<int>(EditorCommand::Undo) == sci::SCI_UNDO);
static_assert(static_cast<int>(EditorCommand::Redo) == sci::SCI_REDO);
static_assert(static_cast<int>(EditorCommand::Cut) == sci::SCI_CUT);
static_assert(static_cast<int>(EditorCommand::Copy) == sci::SCI_COPY);
static_assert(static_cast<int>(EditorCommand::Paste) == sci::SCI_PASTE);
static_assert(static_cast<int>(EditorCommand::SelectAll) == sci::SCI_SELECTALL);
static_assert(static_cast<int>(EditorCommand::Clear) == sci::SCI_CLEAR);
static_assert(static_cast<int>(EditorCommand::ToggleOvertype) == sci::SCI_EDITTOGGLEOVERTYPE);
static_assert(static_cast<int>(EditorCommand::DuplicateSelection) == sci::SCI_SELECTIONDUPLICATE);
static_assert(static_cast<int>(EditorCommand::DeleteLine) == sci::SCI_LINEDELETE);
static_assert(static_cast<int>(EditorCommand::MoveLinesUp) == sci::SCI_MOVESELECTEDLINESUP);
static_assert(static_cast<int>(EditorCommand::MoveLinesDown) == sci::SCI_MOVESELECTEDLINESDOWN);
static_assert(static_cast<int>(EditorCommand::PageUpExtend) == sci::SCI_PAGEUPEXTEND);
static_assert(static_cast<int>(EditorCommand::PageDownExtend) == sci::SCI_PAGEDOWNEXTEND);
static_assert(kEditorKeyEscape == sci::SCK_ESCAPE);
static_assert(kEditorKeyUp == sci::SCK_UP);
static_assert(kEditorKeyDown == sci::SCK_DOWN);
static_assert(kEditorKeyPageUp == sci::SCK_PRIOR);
static_assert(kEditorKeyPageDown == sci::SCK_NEXT);
static_assert(kEditorKeyInsert == sci::SCK_INSERT);
static_assert(kEditorKeyPadAdd == sci::SCK_ADD);
static_assert(kEditorKeyPadSubtract == sci::SCK_SUBTRACT);
// STYLE_DEFAULT is the style CopyEditorDefaultStyle copies to all others; the line-number style
// colours the number margin.
static_assert(kEditorStyleDefault == sci::STYLE_DEFAULT);
static_assert(kEditorStyleLineNumber == sci::STYLE_LINENUMBER);
static_assert(kEditorLastMargin == sci::SC_MAX_MARGIN);

namespace detail {
// Every call to the component goes through the toolkit with the widget number; wParam travels
// unsigned, and the answer is the component's signed result.
inline std::intptr_t Send(int editor, int message, std::intptr_t wParam = 0, std::intptr_t lParam = 0) {
    return tk::SendEditorMessage(editor, static_cast<unsigned>(message), static_cast<std::uintptr_t>(wParam),
                                 lParam);
}
// The pointer is valid only during the call, so the component reads the text, up to its NUL, at
// once.
inline std::intptr_t SendText(int editor, int message, std::intptr_t wParam, const std::string& text) {
    return Send(editor, message, wParam, reinterpret_cast<std::intptr_t>(text.c_str()));
}
// Narrows the answer to int, the type positions, lines and lengths have throughout this code.
inline int SendForInt(int editor, int message, std::intptr_t wParam = 0, std::intptr_t lParam = 0) {
    return static_cast<int>(Send(editor, message, wParam, lParam));
}
}  // namespace detail

namespace {

// The layout of Scintilla's Sci_TextRange for SCI_GETTEXTRANGE.
struct TextRange {
    // First byte of the range; cpMax is one past the last, and `text` is the caller's buffer that
    // the component fills.
    long cpMin;
    long cpMax;
    char* text;
};

using detail::Send;

// The range the component's target-based calls work on.
void SetEditorTarget(int editor, int start, int end) {
    // Both ends are set before each replace, since SCI_REPLACETARGET replaces exactly this range.
    Send(editor, sci::SCI_SETTARGETSTART, start);
    Send(editor, sci::SCI_SETTARGETEND, end);
}

// The fold margin's markers: which symbol each shows and whether it takes the opened or
// the closed colour.
struct FoldMarker {
    int number;
    int symbol;
    bool opened;
};
// Only the two minus boxes, which stand on expanded headers, take the opened colour; the plus
// boxes and the connecting lines and corners take the closed one.
constexpr FoldMarker kFoldMarkers[] = {
    {sci::SC_MARKNUM_FOLDEROPEN, sci::SC_MARK_BOXMINUS, true},
    {sci::SC_MARKNUM_FOLDER, sci::SC_MARK_BOXPLUS, false},
    {sci::SC_MARKNUM_FOLDERSUB, sci::SC_MARK_VLINE, false},
    {sci::SC_MARKNUM_FOLDERTAIL, sci::SC_MARK_LCORNER, false},
    {sci::SC_MARKNUM_FOLDEREND, sci::SC_MARK_BOXPLUSCONNECTED, false},
    {sci::SC_MARKNUM_FOLDEROPENMID, sci::SC_MARK_BOXMINUSCONNECTED, true},
    {sci::SC_MARKNUM_FOLDERMIDTAIL, sci::SC_MARK_TCORNER, false},
};

}  // namespace

// The text's length in bytes, not characters.
int GetEditorLength(int editor) {
    return static_cast<int>(Send(editor, sci::SCI_GETLENGTH));
}

std::string GetEditorText(int editor) {
    if (!tk::IsEditorWidget(editor)) return {};
    // Without a buffer SCI_GETTEXT counts the NUL it would write; with one it copies
    // size - 1 bytes and the NUL, and returns the bytes copied (embedded NULs too).
    const auto size = static_cast<std::size_t>(Send(editor, sci::SCI_GETTEXT));
    // A size of 1 is the NUL alone: an empty text. For "abc" the size is 4, the buffer 4 bytes, 3
    // bytes come back and the string is cut to 3.
    if (size <= 1) return {};
    std::string text(size, '\0');
    const auto copied = Send(editor, sci::SCI_GETTEXT, static_cast<std::intptr_t>(size),
                             reinterpret_cast<std::intptr_t>(text.data()));
    text.resize(
        static_cast<std::size_t>(std::clamp<std::intptr_t>(copied, 0, static_cast<std::intptr_t>(size - 1))));
    return text;
}

std::string_view PeekEditorText(int editor) {
    if (!tk::IsEditorWidget(editor)) return {};
    const auto length = static_cast<std::size_t>(GetEditorLength(editor));
    // SCI_GETCHARACTERPOINTER makes the text one block ending in a NUL inside the component's
    // buffer; the view lasts only until the text next changes or the buffer moves as it grows.
    const auto* data = reinterpret_cast<const char*>(Send(editor, sci::SCI_GETCHARACTERPOINTER));
    return data ? std::string_view(data, length) : std::string_view();
}

std::string_view PeekEditorSpan(int editor, int start, int end) {
    // An empty or out-of-range span gives an empty view; otherwise only the asked span is made
    // contiguous, and the view is as short-lived as PeekEditorText's.
    if (!tk::IsEditorWidget(editor) || start < 0 || end <= start || end > GetEditorLength(editor)) return {};
    const auto* data =
        reinterpret_cast<const char*>(Send(editor, sci::SCI_GETRANGEPOINTER, start, end - start));
    return data ? std::string_view(data, static_cast<std::size_t>(end - start)) : std::string_view();
}

std::string GetEditorRange(int editor, int start, int end) {
    if (!tk::IsEditorWidget(editor) || start < 0 || end <= start || end > GetEditorLength(editor)) return {};
    // SCI_GETTEXTRANGE writes the bytes and a terminating NUL.
    std::vector<char> buffer(static_cast<std::size_t>(end - start) + 1, '\0');
    // For start 10 and end 14 the buffer holds 5 bytes: four of text and the NUL.
    TextRange range{start, end, buffer.data()};
    auto length = Send(editor, sci::SCI_GETTEXTRANGE, 0, reinterpret_cast<std::intptr_t>(&range));
    // The count returned leaves out the NUL; a negative answer gives an empty string.
    return std::string(buffer.data(), static_cast<std::size_t>(std::max<std::intptr_t>(length, 0)));
}

std::string GetEditorLine(int editor, int line) {
    if (!tk::IsEditorWidget(editor) || line < 0) return {};
    // SCI_GETLINE counts and copies the line with its end and writes no NUL.
    const auto size = Send(editor, sci::SCI_GETLINE, line);
    // A line past the last counts 0 and gives an empty string; the buffer has exactly the counted
    // size, as no NUL is written.
    if (size <= 0) return {};
    std::string text(static_cast<std::size_t>(size), '\0');
    const auto copied = Send(editor, sci::SCI_GETLINE, line, reinterpret_cast<std::intptr_t>(text.data()));
    text.resize(static_cast<std::size_t>(std::clamp<std::intptr_t>(copied, 0, size)));
    return text;
}

std::string GetEditorLineContent(int editor, int line) {
    std::string text = GetEditorLine(editor, line);
    // Drops the line end, whether CR LF, LF or CR alone, leaving only the line's content.
    std::erase_if(text, [](char c) { return c == '\r' || c == '\n'; });
    return text;
}

std::string GetEditorWord(int editor, int position) {
    if (!tk::IsEditorWidget(editor)) return {};
    // A negative position asks for the word at the caret.
    if (position < 0) position = static_cast<int>(Send(editor, sci::SCI_GETCURRENTPOS));
    // The 1 limits the word to word characters; at a position between non-word characters start
    // equals end and the result is empty.
    const int start = static_cast<int>(Send(editor, sci::SCI_WORDSTARTPOSITION, position, 1));
    const int end = static_cast<int>(Send(editor, sci::SCI_WORDENDPOSITION, position, 1));
    return start < end ? GetEditorRange(editor, start, end) : std::string();
}

std::string GetEditorSelectionText(int editor) {
    if (!tk::IsEditorWidget(editor)) return {};
    // Without a buffer SCI_GETSELTEXT counts the NUL it writes after the text.
    const auto size = Send(editor, sci::SCI_GETSELTEXT);
    // A size of 1 is the NUL alone: nothing is selected.
    if (size <= 1) return {};
    std::string text(static_cast<std::size_t>(size), '\0');
    Send(editor, sci::SCI_GETSELTEXT, 0, reinterpret_cast<std::intptr_t>(text.data()));
    // Cuts off the NUL the component wrote after the text.
    text.resize(static_cast<std::size_t>(size - 1));
    return text;
}

int GetEditorSelection(int editor, int* start, int* end) {
    // Start and end come ordered whichever way the selection was made; either out-pointer may be
    // null, and the result is the selected byte count, 0 for a bare caret.
    const int s = static_cast<int>(Send(editor, sci::SCI_GETSELECTIONSTART));
    const int e = static_cast<int>(Send(editor, sci::SCI_GETSELECTIONEND));
    if (start) *start = s;
    if (end) *end = e;
    return e - s;
}

void SelectEditorLine(int editor, int line, bool fromStart) {
    if (!tk::IsEditorWidget(editor)) return;
    // `fromStart` picks the line's first byte, otherwise its first non-blank, so the indentation
    // stays out; the end stops before the line end.
    const auto start = fromStart ? Send(editor, sci::SCI_POSITIONFROMLINE, line)
                                 : Send(editor, sci::SCI_GETLINEINDENTPOSITION, line);
    const auto end = Send(editor, sci::SCI_GETLINEENDPOSITION, line);
    // SCI_SETSELECTION takes the caret first, then the anchor.
    Send(editor, sci::SCI_SETSELECTION, start, end);
}

void ReplaceEditorRange(int editor, int start, int end, const std::string& text) {
    // A negative start or an empty range does nothing, so this replaces or deletes text but never
    // inserts at a bare position.
    if (!tk::IsEditorWidget(editor) || start < 0 || end <= start) return;
    Send(editor, sci::SCI_SETTARGETSTART, start);
    Send(editor, sci::SCI_SETTARGETEND, end);
    // An explicit length keeps NUL bytes of the replacement.
    Send(editor, sci::SCI_REPLACETARGET, static_cast<std::intptr_t>(text.size()),
         reinterpret_cast<std::intptr_t>(text.data()));
}

std::intptr_t AddEditorText(int editor, const std::string& text, int length) {
    if (!tk::IsEditorWidget(editor)) return 0;
    // A negative length sends the whole text; a longer one is cut to the text's size, so a length
    // of 10 with 4 bytes sends 4.
    const std::size_t count =
        length < 0 ? text.size() : std::min(text.size(), static_cast<std::size_t>(length));
    // SCI_ADDTEXT inserts at the caret and moves the caret past the inserted bytes.
    return Send(editor, sci::SCI_ADDTEXT, static_cast<std::intptr_t>(count),
                reinterpret_cast<std::intptr_t>(text.data()));
}

std::string GetEditorCaretLine(int editor) {
    if (!tk::IsEditorWidget(editor)) return {};
    // Without a buffer SCI_GETCURLINE counts the NUL; with one it copies size - 1 bytes.
    const auto size = Send(editor, sci::SCI_GETCURLINE);
    // A size of 1 is the NUL alone; the second message's answer (the caret's place in the line) is
    // not used.
    if (size <= 1) return {};
    std::string text(static_cast<std::size_t>(size), '\0');
    Send(editor, sci::SCI_GETCURLINE, size, reinterpret_cast<std::intptr_t>(text.data()));
    text.resize(static_cast<std::size_t>(size - 1));
    return text;
}

std::string GetEditorWordChars(int editor) {
    if (!tk::IsEditorWidget(editor)) return {};
    // This count leaves out the NUL the second message writes, hence the byte of room added to the
    // buffer.
    const auto size = Send(editor, sci::SCI_GETWORDCHARS);
    if (size <= 0) return {};
    std::string text(static_cast<std::size_t>(size) + 1, '\0');
    Send(editor, sci::SCI_GETWORDCHARS, 0, reinterpret_cast<std::intptr_t>(text.data()));
    text.resize(static_cast<std::size_t>(size));
    return text;
}

bool IsEditorLineVisible(int editor, int line) {
    if (!tk::IsEditorWidget(editor)) return false;
    // A negative line means the line of the selection's start.
    if (line < 0)
        line = static_cast<int>(
            Send(editor, sci::SCI_LINEFROMPOSITION, Send(editor, sci::SCI_GETSELECTIONSTART)));
    const int first = static_cast<int>(Send(editor, sci::SCI_GETFIRSTVISIBLELINE));
    const int shown = static_cast<int>(Send(editor, sci::SCI_LINESONSCREEN));
    return first <= line && line < first + shown;
}

void SetEditorText(int editor, const std::string& text) {
    if (!tk::IsEditorWidget(editor)) return;
    // Through the target with an explicit length, so NUL bytes of the text are kept.
    SetEditorTarget(editor, 0, GetEditorLength(editor));
    Send(editor, sci::SCI_REPLACETARGET, static_cast<std::intptr_t>(text.size()),
         reinterpret_cast<std::intptr_t>(text.data()));
}

void AppendEditorStyledText(int editor, std::string_view bytes, std::string_view styles) {
    if (bytes.empty()) return;
    // A read-only component refuses text, so the flag is lifted for the append and put back
    // afterwards.
    const bool readOnly = IsEditorReadOnly(editor);
    if (readOnly) SetEditorReadOnly(editor, false);
    const int start = GetEditorLength(editor);
    AppendEditorText(editor, bytes);
    // Only bytes that have a style byte are styled, from the old end: 5 bytes with 3 styles leave
    // the last 2 unstyled here, and surplus styles are ignored.
    const std::size_t styled = std::min(styles.size(), bytes.size());
    if (styled > 0) {
        StartEditorStyling(editor, start);
        SetEditorStylingBytes(editor, reinterpret_cast<const unsigned char*>(styles.data()), styled);
    }
    if (readOnly) SetEditorReadOnly(editor, true);
}

void ReplaceEditorSelection(int editor, const std::string& text) {
    if (!tk::IsEditorWidget(editor)) return;
    int start = 0, end = 0;
    GetEditorSelection(editor, &start, &end);
    SetEditorTarget(editor, start, end);
    Send(editor, sci::SCI_REPLACETARGET, static_cast<std::intptr_t>(text.size()),
         reinterpret_cast<std::intptr_t>(text.data()));
    // The caret lands after the inserted bytes with nothing selected: selecting 4 to 9 and
    // inserting "ab" leaves the caret at 6.
    const int after = start + static_cast<int>(text.size());
    SetEditorSelection(editor, after, after);
}

std::vector<std::uint8_t> GetEditorStyles(int editor) {
    return tk::IsEditorWidget(editor) ? GetEditorStyleRange(editor, 0, GetEditorLength(editor))
                                      : std::vector<std::uint8_t>{};
}

std::vector<std::uint8_t> GetEditorStyleRange(int editor, int start, int end) {
    std::vector<std::uint8_t> styles;
    if (!tk::IsEditorWidget(editor)) return styles;
    // The range is clamped to the text: a start below 0 becomes 0, an end past the text becomes
    // its length, and nothing left gives an empty result.
    start = std::max(start, 0);
    end = std::min(end, GetEditorLength(editor));
    if (start >= end) return styles;
    const auto length = static_cast<std::size_t>(end - start);
    // SCI_GETSTYLEDTEXT fills text and style bytes in turn, and two NULs after them.
    std::vector<char> cells(length * 2 + 2, '\0');
    // For start 2 and end 5 the cells are 8 bytes: text and style bytes alternate, so the styles
    // are cells 1, 3 and 5.
    TextRange range{start, end, cells.data()};
    Send(editor, sci::SCI_GETSTYLEDTEXT, 0, reinterpret_cast<std::intptr_t>(&range));
    styles.resize(length);
    for (std::size_t i = 0; i < styles.size(); ++i) styles[i] = static_cast<std::uint8_t>(cells[i * 2 + 1]);
    return styles;
}

bool CanUndoEdit(int editor) {
    return Send(editor, sci::SCI_CANUNDO) != 0;
}

bool CanRedoEdit(int editor) {
    return Send(editor, sci::SCI_CANREDO) != 0;
}

void AssignEditorKey(int editor, int key, int modifiers, EditorCommand command) {
    // The key table's code: the key in the low word, the modifiers above it.
    constexpr int kModifierShift = 16;
    // For Ctrl+Z the code is 'Z' + (SCMOD_CTRL << 16); binding EditorCommand::None leaves the key
    // doing nothing.
    Send(editor, sci::SCI_ASSIGNCMDKEY, key + (modifiers << kModifierShift),
         static_cast<std::intptr_t>(command));
}

void SetEditorStyleEmphasis(int editor, int style, int themeStyleBits) {
    // Each flag is set or cleared, so a theme row that drops bold also takes bold off the style.
    Send(editor, sci::SCI_STYLESETBOLD, style, (themeStyleBits & core::kStyleBold) ? 1 : 0);
    Send(editor, sci::SCI_STYLESETITALIC, style, (themeStyleBits & core::kStyleItalic) ? 1 : 0);
    Send(editor, sci::SCI_STYLESETUNDERLINE, style, (themeStyleBits & core::kStyleUnderline) ? 1 : 0);
}

void ShowEditorFoldMarkersIn(int editor, int margin, int openedColor, int closedColor, int lineColor,
                             int marginColor) {
    // Sets the component's "fold" property; the fold levels themselves are set line by line
    // through SetEditorFoldLevel.
    detail::SendText(editor, sci::SCI_SETPROPERTY, reinterpret_cast<std::intptr_t>("fold"), "1");
    Send(editor, sci::SCI_SETMARGINTYPEN, margin, sci::SC_MARGIN_SYMBOL);
    // A symbol margin masked to the fold markers, so no other marker shows in it.
    Send(editor, sci::SCI_SETMARGINMASKN, margin, sci::SC_MASK_FOLDERS);
    for (const auto& m : kFoldMarkers) Send(editor, sci::SCI_MARKERDEFINE, m.number, m.symbol);
    // Open markers take the opened colour and folded ones the closed colour as foreground; every
    // marker shares the line colour as background.
    for (const auto& m : kFoldMarkers) {
        Send(editor, sci::SCI_MARKERSETFORE, m.number, m.opened ? openedColor : closedColor);
        Send(editor, sci::SCI_MARKERSETBACK, m.number, lineColor);
    }
    // The margin's own background: the second message colours its checker pattern.
    Send(editor, sci::SCI_SETFOLDMARGINCOLOUR, 1, marginColor);
    Send(editor, sci::SCI_SETFOLDMARGINHICOLOUR, 1, marginColor);
    // Draws a line under each folded header, so a hidden block stays visible as a mark.
    Send(editor, sci::SCI_SETFOLDFLAGS, sci::SC_FOLDFLAG_LINEAFTER_CONTRACTED);
}

std::string GetAutoCompleteChoice(int editor) {
    if (!tk::IsEditorWidget(editor)) return {};
    // Without a buffer the message gives the length, the NUL not counted.
    const auto length = Send(editor, sci::SCI_AUTOCGETCURRENTTEXT);
    // No item chosen or no list shown: an empty string.
    if (length <= 0) return {};
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    Send(editor, sci::SCI_AUTOCGETCURRENTTEXT, 0, reinterpret_cast<std::intptr_t>(text.data()));
    text.resize(static_cast<std::size_t>(length));
    return text;
}

void SetEditorCompletionBehaviour(int editor, int rows, char typeSeparator) {
    // The typed prefix matches regardless of case, and among the matches none is preferred for
    // having the exact case.
    Send(editor, sci::SCI_AUTOCSETIGNORECASE, 1);
    Send(editor, sci::SCI_AUTOCSETCASEINSENSITIVEBEHAVIOUR, sci::SC_CASEINSENSITIVEBEHAVIOUR_IGNORECASE);
    // Accepting a word keeps any rest of the word after the caret.
    Send(editor, sci::SCI_AUTOCSETDROPRESTOFWORD, 0);
    Send(editor, sci::SCI_AUTOCSETMAXHEIGHT, rows);
    // The list stays open when the caret moves back before where the word started.
    Send(editor, sci::SCI_AUTOCSETCANCELATSTART, 0);
    // In the list string, a word's image number follows this character.
    Send(editor, sci::SCI_AUTOCSETTYPESEPARATOR, static_cast<unsigned char>(typeSeparator));
}

void ApplyEditorEdit(int editor, const TextEdit& edit) {
    if (!tk::IsEditorWidget(editor)) return;
    // The replacement and the selection after it form one step for Undo.
    BeginEditorUndoStep(editor);
    // When ChangesText says the text stays as it is, only the selection is set, still inside the
    // undo step.
    if (ChangesText(edit)) {
        SetEditorTarget(editor, edit.start, edit.end);
        // An explicit length keeps NUL bytes of the replacement.
        Send(editor, sci::SCI_REPLACETARGET, static_cast<std::intptr_t>(edit.text.size()),
             reinterpret_cast<std::intptr_t>(edit.text.data()));
    }
    SetEditorSelection(editor, edit.anchor, edit.caret);
    EndEditorUndoStep(editor);
    ScrollEditorToCaret(editor);
}

void ApplyEditorEdits(int editor, const MultiRangeEdit& edit) {
    if (!tk::IsEditorWidget(editor)) return;
    BeginEditorUndoStep(editor);
    // Applied from the last replacement back, so when the ranges come in text order each earlier
    // range's positions still hold: replacing 10 to 12 first leaves 2 to 4 where it was.
    for (auto replacement = edit.replacements.rbegin(); replacement != edit.replacements.rend();
         ++replacement) {
        SetEditorTarget(editor, replacement->start, replacement->end);
        Send(editor, sci::SCI_REPLACETARGET, static_cast<std::intptr_t>(replacement->text.size()),
             reinterpret_cast<std::intptr_t>(replacement->text.data()));
    }
    SetEditorSelection(editor, edit.anchor, edit.caret);
    EndEditorUndoStep(editor);
    ScrollEditorToCaret(editor);
}

// --- One message each ------------------------------------------------------------------

void AppendEditorText(int editor, std::string_view bytes) {
    // Appends at the text's end without moving the caret or scrolling; a read-only component
    // refuses it, which is why AppendEditorStyledText lifts the flag.
    detail::Send(editor, sci::SCI_APPENDTEXT, static_cast<std::intptr_t>(bytes.size()),
                 reinterpret_cast<std::intptr_t>(bytes.data()));
}

void ClearEditorText(int editor) {
    detail::Send(editor, sci::SCI_CLEARALL);
}

void ReserveEditorText(int editor, std::size_t bytes) {
    // Reserves room for `bytes` bytes, so filling that much does not move the buffer a view may
    // point into.
    detail::Send(editor, sci::SCI_ALLOCATE, static_cast<std::intptr_t>(bytes));
}

void SetEditorReadOnly(int editor, bool readOnly) {
    detail::Send(editor, sci::SCI_SETREADONLY, readOnly);
}

bool IsEditorReadOnly(int editor) {
    return detail::Send(editor, sci::SCI_GETREADONLY) != 0;
}

int GetEditorCaret(int editor) {
    return detail::SendForInt(editor, sci::SCI_GETCURRENTPOS);
}

int GetEditorAnchor(int editor) {
    return detail::SendForInt(editor, sci::SCI_GETANCHOR);
}

void SetEditorCaret(int editor, int position) {
    detail::Send(editor, sci::SCI_SETCURRENTPOS, position);
}

void SetEditorAnchor(int editor, int position) {
    detail::Send(editor, sci::SCI_SETANCHOR, position);
}

void SetEditorSelection(int editor, int anchor, int caret) {
    // Anchor first, then caret: the opposite order from SCI_SETSELECTION.
    detail::Send(editor, sci::SCI_SETSEL, anchor, caret);
}

void SetEditorEmptySelection(int editor, int position) {
    // Caret and anchor both at the position, nothing selected.
    detail::Send(editor, sci::SCI_SETEMPTYSELECTION, position);
}

int GetEditorLineCount(int editor) {
    return detail::SendForInt(editor, sci::SCI_GETLINECOUNT);
}

int GetEditorLineOfPosition(int editor, int position) {
    return detail::SendForInt(editor, sci::SCI_LINEFROMPOSITION, position);
}

int GetEditorLineStart(int editor, int line) {
    return detail::SendForInt(editor, sci::SCI_POSITIONFROMLINE, line < 0 ? 0 : line);
}

int GetEditorLineEnd(int editor, int line) {
    return detail::SendForInt(editor, sci::SCI_GETLINEENDPOSITION, line < 0 ? 0 : line);
}

int GetEditorLineIndentPosition(int editor, int line) {
    return detail::SendForInt(editor, sci::SCI_GETLINEINDENTPOSITION, line < 0 ? 0 : line);
}

// The column with tabs expanded to the tab width, not the byte offset in the line.
int GetEditorColumn(int editor, int position) {
    return detail::SendForInt(editor, sci::SCI_GETCOLUMN, position);
}

// Characters, not bytes, between two byte positions: a two-byte UTF-8 letter counts once.
int CountEditorCharacters(int editor, int start, int end) {
    return detail::SendForInt(editor, sci::SCI_COUNTCHARACTERS, start, end);
}

void GoToEditorPosition(int editor, int position) {
    // Moves the caret, empties the selection and scrolls the position into view.
    detail::Send(editor, sci::SCI_GOTOPOS, position);
}

void MoveEditorCaretToLine(int editor, int line) {
    detail::Send(editor, sci::SCI_GOTOLINE, line);
}

void ScrollEditorToCaret(int editor) {
    detail::Send(editor, sci::SCI_SCROLLCARET);
}

void ScrollEditorToRange(int editor, int end, int start) {
    // The component takes the secondary position first and the primary second, so `start` is kept
    // in view when both do not fit.
    detail::Send(editor, sci::SCI_SCROLLRANGE, end, start);
}

void CentreEditorCaret(int editor) {
    detail::Send(editor, sci::SCI_VERTICALCENTRECARET);
    detail::Send(editor, sci::SCI_LINESCROLL, 0, 0);
}

void GetEditorPointOfPosition(int editor, int position, int* x, int* y) {
    // Pixel point of the position in the component's client area; either out-pointer may be null.
    if (x) *x = detail::SendForInt(editor, sci::SCI_POINTXFROMPOSITION, 0, position);
    if (y) *y = detail::SendForInt(editor, sci::SCI_POINTYFROMPOSITION, 0, position);
}

int GetEditorTextHeight(int editor) {
    return detail::SendForInt(editor, sci::SCI_TEXTHEIGHT, 0);
}

int GetEditorFirstVisibleLine(int editor) {
    return detail::SendForInt(editor, sci::SCI_GETFIRSTVISIBLELINE);
}

void SetEditorFirstVisibleLine(int editor, int line) {
    detail::Send(editor, sci::SCI_SETFIRSTVISIBLELINE, line);
}

// Maps a display line, counted after folding and wrapping, to the document line it shows.
int GetEditorDocumentLine(int editor, int shownLine) {
    return detail::SendForInt(editor, sci::SCI_DOCLINEFROMVISIBLE, shownLine);
}

int CountEditorLinesOnScreen(int editor) {
    return detail::SendForInt(editor, sci::SCI_LINESONSCREEN);
}

void BeginEditorUndoStep(int editor) {
    // Everything until EndEditorUndoStep undoes as one step; the calls nest.
    detail::Send(editor, sci::SCI_BEGINUNDOACTION);
}

void EndEditorUndoStep(int editor) {
    detail::Send(editor, sci::SCI_ENDUNDOACTION);
}

void EmptyEditorUndoHistory(int editor) {
    detail::Send(editor, sci::SCI_EMPTYUNDOBUFFER);
}

void SetEditorUndoCollection(int editor, bool collect) {
    // While collection is off, edits are not recorded and cannot be undone.
    detail::Send(editor, sci::SCI_SETUNDOCOLLECTION, collect);
}

void SetEditorSavePoint(int editor) {
    // Marks the text unchanged; leaving this point or coming back to it raises
    // kNotifySavePointLeft or kNotifySavePointReached.
    detail::Send(editor, sci::SCI_SETSAVEPOINT);
}

void SetEditorChangeReports(int editor, bool report, bool warnBefore) {
    // Only insertions and deletions are reported: report with warnBefore gives all four flags,
    // report false silences every change notification.
    const int after = report ? (kChangeInsertedText | kChangeDeletedText) : 0;
    const int before = report && warnBefore ? (kChangeBeforeInsert | kChangeBeforeDelete) : 0;
    detail::Send(editor, sci::SCI_SETMODEVENTMASK, after | before);
}

void SetEditorChangeWarnings(int editor, bool warn) {
    // With warnings off the reports after a change stay on.
    SetEditorChangeReports(editor, true, warn);
}

int GetEditorLineEnding(int editor) {
    return detail::SendForInt(editor, sci::SCI_GETEOLMODE);
}

void ConvertEditorLineEndings(int editor, int mode, bool convertText) {
    // The mode is the line end that new lines get; `convertText` rewrites the existing ones as
    // well, and pasted text always takes the mode.
    detail::Send(editor, sci::SCI_SETEOLMODE, mode);
    if (convertText) detail::Send(editor, sci::SCI_CONVERTEOLS, mode);
    detail::Send(editor, sci::SCI_SETPASTECONVERTENDINGS, 1);
}

void RunEditorCommand(int editor, EditorCommand command) {
    // The command is the message number itself, sent with no arguments.
    detail::Send(editor, static_cast<int>(command));
}

void SetEditorStyledByProgram(int editor) {
    // UTF-8 text and the container lexer: the component asks for styles through kNotifyStyleNeeded
    // and the program supplies them.
    detail::Send(editor, sci::SCI_SETCODEPAGE, sci::SC_CP_UTF8);
    detail::Send(editor, sci::SCI_SETLEXER, sci::SCLEX_CONTAINER);
}

void StyleEditorRestWhenIdle(int editor) {
    // Styling beyond what is shown goes on in idle time; HoldEditorIdleStyling below stops it.
    detail::Send(editor, sci::SCI_SETIDLESTYLING, sci::SC_IDLESTYLING_ALL);
}

void HoldEditorIdleStyling(int editor) {
    detail::Send(editor, sci::SCI_SETIDLESTYLING, sci::SC_IDLESTYLING_NONE);
}

void StartEditorStyling(int editor, int position) {
    constexpr int kAllStyleBits = 0x1f;
    // The five low style bits; the styling calls below go on from `position` and move it forward.
    detail::Send(editor, sci::SCI_STARTSTYLING, position, kAllStyleBits);
}

void SetEditorStyling(int editor, int length, int style) {
    // Gives the next `length` bytes one style and moves the styling position past them.
    detail::Send(editor, sci::SCI_SETSTYLING, length, style);
}

void SetEditorStylingBytes(int editor, const unsigned char* styles, std::size_t count) {
    // One style byte per text byte, from the styling position on.
    detail::Send(editor, sci::SCI_SETSTYLINGEX, static_cast<std::intptr_t>(count),
                 reinterpret_cast<std::intptr_t>(styles));
}

int GetEditorEndStyled(int editor) {
    // Styles before this position are current; the component asks for more through
    // kNotifyStyleNeeded.
    return detail::SendForInt(editor, sci::SCI_GETENDSTYLED);
}

int GetEditorStyleAt(int editor, int position) {
    return detail::SendForInt(editor, sci::SCI_GETSTYLEAT, position);
}

void SetEditorStyleFont(int editor, int style, const std::string& fontName) {
    detail::SendText(editor, sci::SCI_STYLESETFONT, style, fontName);
}

void SetEditorStyleSize(int editor, int style, int points) {
    detail::Send(editor, sci::SCI_STYLESETSIZE, style, points);
}

void SetEditorStyleFore(int editor, int style, int color) {
    detail::Send(editor, sci::SCI_STYLESETFORE, style, color);
}

void SetEditorStyleBack(int editor, int style, int color) {
    detail::Send(editor, sci::SCI_STYLESETBACK, style, color);
}

void CopyEditorDefaultStyle(int editor) {
    // Copies the default style to every style, so the default must be set first and the other
    // styles after.
    detail::Send(editor, sci::SCI_STYLECLEARALL);
}

int MeasureEditorText(int editor, int style, const std::string& text) {
    // Pixel width of the text in the style's font.
    return static_cast<int>(detail::SendText(editor, sci::SCI_TEXTWIDTH, style, text));
}

void SetEditorSelectionBack(int editor, int color) {
    // The 1 switches the given selection colour on.
    detail::Send(editor, sci::SCI_SETSELBACK, 1, color);
}

void SetEditorCaretColor(int editor, int color) {
    detail::Send(editor, sci::SCI_SETCARETFORE, color);
}

void ShowEditorCaretLine(int editor, int color) {
    detail::Send(editor, sci::SCI_SETCARETLINEBACK, color);
    detail::Send(editor, sci::SCI_SETCARETLINEVISIBLE, 1);
}

void ShowEditorWhitespace(int editor, bool show) {
    detail::Send(editor, sci::SCI_SETVIEWWS, show);
    // Line ends are shown whenever whitespace is.
    detail::Send(editor, sci::SCI_SETVIEWEOL, show);
}

void SetEditorWordWrap(int editor, bool wrap) {
    detail::Send(editor, sci::SCI_SETWRAPMODE, wrap ? sci::SC_WRAP_WORD : sci::SC_WRAP_NONE);
    // With wrapping the layouts of the lines on the page are cached, without it only the caret
    // line's.
    detail::Send(editor, sci::SCI_SETLAYOUTCACHE, wrap ? sci::SC_CACHE_PAGE : sci::SC_CACHE_CARET);
}

void ShowEditorEdge(int editor, int column, int color) {
    detail::Send(editor, sci::SCI_SETEDGECOLUMN, column);
    detail::Send(editor, sci::SCI_SETEDGECOLOUR, color);
    detail::Send(editor, sci::SCI_SETEDGEMODE, sci::EDGE_LINE);
}

void HideEditorEdge(int editor) {
    detail::Send(editor, sci::SCI_SETEDGEMODE, sci::EDGE_NONE);
}

void SetEditorTabWidth(int editor, int width) {
    detail::Send(editor, sci::SCI_SETTABWIDTH, width);
}

void SetEditorUseTabs(int editor, bool useTabs) {
    detail::Send(editor, sci::SCI_SETUSETABS, useTabs);
}

void SetEditorScrollWidth(int editor, int width) {
    detail::Send(editor, sci::SCI_SETSCROLLWIDTH, width);
}

int GetEditorScrollWidth(int editor) {
    return static_cast<int>(detail::Send(editor, sci::SCI_GETSCROLLWIDTH));
}

void SetEditorScrollWidthTracking(int editor, bool track) {
    // With tracking on, the range widens by itself as wider lines are painted and never narrows.
    detail::Send(editor, sci::SCI_SETSCROLLWIDTHTRACKING, track);
}

void SetEditorContextMenu(int editor, bool shown) {
    // Whether the component's own right-click menu shows.
    detail::Send(editor, sci::SCI_USEPOPUP, shown);
}

int GetEditorZoom(int editor) {
    // Points added to every style's size; 0 means no zoom.
    return detail::SendForInt(editor, sci::SCI_GETZOOM);
}

void SetEditorZoom(int editor, int zoom) {
    detail::Send(editor, sci::SCI_SETZOOM, zoom);
}

void ZoomEditorIn(int editor) {
    detail::Send(editor, sci::SCI_ZOOMIN);
}

void ZoomEditorOut(int editor) {
    detail::Send(editor, sci::SCI_ZOOMOUT);
}

void SetEditorMarginWidth(int editor, int margin, int width) {
    // A width of 0 hides the margin.
    detail::Send(editor, sci::SCI_SETMARGINWIDTHN, margin, width);
}

void ShowEditorLineNumbersIn(int editor, int margin) {
    detail::Send(editor, sci::SCI_SETMARGINTYPEN, margin, sci::SC_MARGIN_NUMBER);
}

void SetEditorMarginSensitive(int editor, int margin, bool sensitive) {
    detail::Send(editor, sci::SCI_SETMARGINSENSITIVEN, margin, sensitive);
}

void SetEditorIndicatorRoundBox(int editor, int indicator, int color) {
    detail::Send(editor, sci::SCI_INDICSETSTYLE, indicator, sci::INDIC_ROUNDBOX);
    detail::Send(editor, sci::SCI_INDICSETFORE, indicator, color);
}

void SetEditorCurrentIndicator(int editor, int indicator) {
    // The indicator that the fill and clear calls below work on.
    detail::Send(editor, sci::SCI_SETINDICATORCURRENT, indicator);
}

void FillEditorIndicator(int editor, int start, int length) {
    // Takes a start and a length, not an end.
    detail::Send(editor, sci::SCI_INDICATORFILLRANGE, start, length);
}

void ClearEditorIndicator(int editor, int start, int length) {
    detail::Send(editor, sci::SCI_INDICATORCLEARRANGE, start, length);
}

int GetEditorFoldLevel(int editor, int line) {
    // The level holds the fold number together with flags such as kFoldHeader; kFoldNumberMask
    // picks out the number.
    return detail::SendForInt(editor, sci::SCI_GETFOLDLEVEL, line);
}

void SetEditorFoldLevel(int editor, int line, int level) {
    detail::Send(editor, sci::SCI_SETFOLDLEVEL, line, level);
}

bool IsEditorFoldExpanded(int editor, int line) {
    return detail::Send(editor, sci::SCI_GETFOLDEXPANDED, line) != 0;
}

void ToggleEditorFold(int editor, int line) {
    detail::Send(editor, sci::SCI_TOGGLEFOLD, line);
}

int GetEditorFoldParent(int editor, int line) {
    // -1 when no fold header stands above the line.
    return detail::SendForInt(editor, sci::SCI_GETFOLDPARENT, line);
}

int FindNextFoldedEditorLine(int editor, int line) {
    // The first folded header at or after the line; -1 when there is none.
    return detail::SendForInt(editor, sci::SCI_CONTRACTEDFOLDNEXT, line);
}

int GetEditorFoldLastLine(int editor, int header) {
    constexpr int kAnyLevel = -1;
    // -1 asks for the last line of the header's own fold, whatever the level.
    return detail::SendForInt(editor, sci::SCI_GETLASTCHILD, header, kAnyLevel);
}

int FindNextMarkedEditorLine(int editor, int line) {
    constexpr int kEveryMarker = -1;
    // A mask of -1 matches every marker: the first marked line at or after `line`, -1 when there
    // is none.
    return detail::SendForInt(editor, sci::SCI_MARKERNEXT, line, kEveryMarker);
}

bool AreAllEditorLinesShown(int editor) {
    return detail::Send(editor, sci::SCI_GETALLLINESVISIBLE) != 0;
}

bool IsEditorLineShown(int editor, int line) {
    return detail::Send(editor, sci::SCI_GETLINEVISIBLE, line) != 0;
}

void ShowEditorLines(int editor, int first, int last) {
    // Lines first to last, both included.
    detail::Send(editor, sci::SCI_SHOWLINES, first, last);
}

void RevealEditorLine(int editor, int line) {
    // Unfolds the headers above the line so it is shown.
    detail::Send(editor, sci::SCI_ENSUREVISIBLE, line);
}

void ShowEditorCompletion(int editor, int typedLength, const std::string& list) {
    // `typedLength` bytes before the caret count as already typed; the list is one string of words
    // split by the list separator.
    detail::SendText(editor, sci::SCI_AUTOCSHOW, typedLength, list);
}

bool IsEditorCompletionShown(int editor) {
    return detail::Send(editor, sci::SCI_AUTOCACTIVE) != 0;
}

void CancelEditorCompletion(int editor) {
    // Closes the list without inserting anything.
    detail::Send(editor, sci::SCI_AUTOCCANCEL);
}

void AcceptEditorCompletion(int editor) {
    // Inserts the chosen word as if the user had picked it.
    detail::Send(editor, sci::SCI_AUTOCCOMPLETE);
}

void PageEditor(int editor, int direction) {
    // A negative direction pages up, a positive one down, and 0 does nothing; the caret moves with
    // the page.
    if (direction != 0) detail::Send(editor, direction < 0 ? sci::SCI_PAGEUP : sci::SCI_PAGEDOWN);
}

}  // namespace editor
