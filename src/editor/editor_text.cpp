#include "editor/editor_text.h"

#include <algorithm>
#include <vector>

#include "editor/documents.h"
#include "editor/text_edits.h"
#include "toolkit/editor_widget.h"
#include "toolkit/scintilla_ids.h"

namespace editor {
namespace {

// The layout of Scintilla's Sci_TextRange for SCI_GETTEXTRANGE.
struct TextRange {
    long cpMin;
    long cpMax;
    char* text;
};

std::intptr_t Send(int editor, unsigned message, std::uintptr_t wParam = 0, std::intptr_t lParam = 0) {
    return tk::SendEditorMessage(editor, message, wParam, lParam);
}

std::uintptr_t Unsigned(int value) { return static_cast<std::uintptr_t>(value); }

}  // namespace

int GetEditorLength(int editor) { return static_cast<int>(Send(editor, sci::SCI_GETLENGTH)); }

std::string GetEditorText(int editor) {
    if (!tk::IsEditorWidget(editor)) return {};
    // Without a buffer SCI_GETTEXT counts the NUL it would write; with one it copies
    // size - 1 bytes and the NUL, and returns the bytes copied (embedded NULs too).
    const auto size = static_cast<std::size_t>(Send(editor, sci::SCI_GETTEXT));
    if (size <= 1) return {};
    std::string text(size, '\0');
    const auto copied = Send(editor, sci::SCI_GETTEXT, size, reinterpret_cast<std::intptr_t>(text.data()));
    text.resize(static_cast<std::size_t>(std::clamp<std::intptr_t>(copied, 0, static_cast<std::intptr_t>(size - 1))));
    return text;
}

std::string_view PeekEditorText(int editor) {
    if (!tk::IsEditorWidget(editor)) return {};
    const auto length = static_cast<std::size_t>(GetEditorLength(editor));
    const auto* data = reinterpret_cast<const char*>(Send(editor, sci::SCI_GETCHARACTERPOINTER));
    return data ? std::string_view(data, length) : std::string_view();
}

std::string GetEditorRange(int editor, int start, int end) {
    if (!tk::IsEditorWidget(editor) || start < 0 || end <= start || end > GetEditorLength(editor)) return {};
    // SCI_GETTEXTRANGE writes the bytes and a terminating NUL.
    std::vector<char> buffer(static_cast<std::size_t>(end - start) + 1, '\0');
    TextRange range{start, end, buffer.data()};
    auto length = Send(editor, sci::SCI_GETTEXTRANGE, 0, reinterpret_cast<std::intptr_t>(&range));
    return std::string(buffer.data(), static_cast<std::size_t>(std::max<std::intptr_t>(length, 0)));
}

std::string GetEditorLine(int editor, int line) {
    if (!tk::IsEditorWidget(editor) || line < 0) return {};
    // SCI_GETLINE counts and copies the line with its end and writes no NUL.
    const auto size = Send(editor, sci::SCI_GETLINE, Unsigned(line));
    if (size <= 0) return {};
    std::string text(static_cast<std::size_t>(size), '\0');
    const auto copied = Send(editor, sci::SCI_GETLINE, Unsigned(line), reinterpret_cast<std::intptr_t>(text.data()));
    text.resize(static_cast<std::size_t>(std::clamp<std::intptr_t>(copied, 0, size)));
    return text;
}

std::string GetEditorLineContent(int editor, int line) {
    std::string text = GetEditorLine(editor, line);
    std::erase_if(text, [](char c) { return c == '\r' || c == '\n'; });
    return text;
}

std::string GetEditorWord(int editor, int position) {
    if (!tk::IsEditorWidget(editor)) return {};
    if (position < 0) position = static_cast<int>(Send(editor, sci::SCI_GETCURRENTPOS));
    const int start = static_cast<int>(Send(editor, sci::SCI_WORDSTARTPOSITION, Unsigned(position), 1));
    const int end = static_cast<int>(Send(editor, sci::SCI_WORDENDPOSITION, Unsigned(position), 1));
    return start < end ? GetEditorRange(editor, start, end) : std::string();
}

std::string GetEditorSelectionText(int editor) {
    if (!tk::IsEditorWidget(editor)) return {};
    // Without a buffer SCI_GETSELTEXT counts the NUL it writes after the text.
    const auto size = Send(editor, sci::SCI_GETSELTEXT);
    if (size <= 1) return {};
    std::string text(static_cast<std::size_t>(size), '\0');
    Send(editor, sci::SCI_GETSELTEXT, 0, reinterpret_cast<std::intptr_t>(text.data()));
    text.resize(static_cast<std::size_t>(size - 1));
    return text;
}

int GetEditorSelection(int editor, int* start, int* end) {
    const int s = static_cast<int>(Send(editor, sci::SCI_GETSELECTIONSTART));
    const int e = static_cast<int>(Send(editor, sci::SCI_GETSELECTIONEND));
    if (start) *start = s;
    if (end) *end = e;
    return e - s;
}

void SelectEditorLine(int editor, int line, bool fromStart) {
    if (!tk::IsEditorWidget(editor)) return;
    const auto start = fromStart ? Send(editor, sci::SCI_POSITIONFROMLINE, Unsigned(line))
                                 : Send(editor, sci::SCI_GETLINEINDENTPOSITION, Unsigned(line));
    const auto end = Send(editor, sci::SCI_GETLINEENDPOSITION, Unsigned(line));
    // SCI_SETSELECTION takes the caret first, then the anchor.
    Send(editor, sci::SCI_SETSELECTION, static_cast<std::uintptr_t>(start), end);
}

void ReplaceEditorRange(int editor, int start, int end, const std::string& text) {
    if (!tk::IsEditorWidget(editor) || start < 0 || end <= start) return;
    Send(editor, sci::SCI_SETTARGETSTART, Unsigned(start));
    Send(editor, sci::SCI_SETTARGETEND, Unsigned(end));
    // An explicit length keeps NUL bytes of the replacement.
    Send(editor, sci::SCI_REPLACETARGET, text.size(), reinterpret_cast<std::intptr_t>(text.data()));
}

std::intptr_t AddEditorText(int editor, const std::string& text, int length) {
    if (!tk::IsEditorWidget(editor)) return 0;
    const std::size_t count = length < 0 ? text.size() : std::min(text.size(), static_cast<std::size_t>(length));
    return Send(editor, sci::SCI_ADDTEXT, count, reinterpret_cast<std::intptr_t>(text.data()));
}

std::string GetEditorCaretLine(int editor) {
    if (!tk::IsEditorWidget(editor)) return {};
    // Without a buffer SCI_GETCURLINE counts the NUL; with one it copies size - 1 bytes.
    const auto size = Send(editor, sci::SCI_GETCURLINE);
    if (size <= 1) return {};
    std::string text(static_cast<std::size_t>(size), '\0');
    Send(editor, sci::SCI_GETCURLINE, static_cast<std::uintptr_t>(size), reinterpret_cast<std::intptr_t>(text.data()));
    text.resize(static_cast<std::size_t>(size - 1));
    return text;
}

std::string GetEditorWordChars(int editor) {
    if (!tk::IsEditorWidget(editor)) return {};
    const auto size = Send(editor, sci::SCI_GETWORDCHARS);
    if (size <= 0) return {};
    std::string text(static_cast<std::size_t>(size) + 1, '\0');
    Send(editor, sci::SCI_GETWORDCHARS, 0, reinterpret_cast<std::intptr_t>(text.data()));
    text.resize(static_cast<std::size_t>(size));
    return text;
}

bool IsEditorLineVisible(int editor, int line) {
    if (!tk::IsEditorWidget(editor)) return false;
    if (line < 0)
        line = static_cast<int>(Send(editor, sci::SCI_LINEFROMPOSITION,
                                     static_cast<std::uintptr_t>(Send(editor, sci::SCI_GETSELECTIONSTART))));
    const int first = static_cast<int>(Send(editor, sci::SCI_GETFIRSTVISIBLELINE));
    const int shown = static_cast<int>(Send(editor, sci::SCI_LINESONSCREEN));
    return first <= line && line < first + shown;
}

std::intptr_t SearchEditorTarget(int editor, const std::string& text, int length) {
    const std::size_t count = length < 0 ? text.size() : std::min(text.size(), static_cast<std::size_t>(length));
    return Send(editor, sci::SCI_SEARCHINTARGET, count, reinterpret_cast<std::intptr_t>(text.data()));
}

int GetEditorCaret(int editor) { return static_cast<int>(Send(editor, sci::SCI_GETCURRENTPOS)); }

void SetEditorSelection(int editor, int anchor, int caret) {
    Send(editor, sci::SCI_SETSEL, Unsigned(anchor), caret);
}

int GetEditorLineCount(int editor) { return static_cast<int>(Send(editor, sci::SCI_GETLINECOUNT)); }

int GetEditorLineOfPosition(int editor, int position) {
    return static_cast<int>(Send(editor, sci::SCI_LINEFROMPOSITION, Unsigned(position)));
}

int GetEditorFirstVisibleLine(int editor) { return static_cast<int>(Send(editor, sci::SCI_GETFIRSTVISIBLELINE)); }

void SetEditorFirstVisibleLine(int editor, int line) { Send(editor, sci::SCI_SETFIRSTVISIBLELINE, Unsigned(line)); }

void SetEditorText(int editor, const std::string& text) {
    if (!tk::IsEditorWidget(editor)) return;
    // Through the target with an explicit length, so NUL bytes of the text are kept.
    Send(editor, sci::SCI_SETTARGETSTART, 0);
    Send(editor, sci::SCI_SETTARGETEND, Unsigned(GetEditorLength(editor)));
    Send(editor, sci::SCI_REPLACETARGET, text.size(), reinterpret_cast<std::intptr_t>(text.data()));
}

void ReplaceEditorSelection(int editor, const std::string& text) {
    if (!tk::IsEditorWidget(editor)) return;
    int start = 0, end = 0;
    GetEditorSelection(editor, &start, &end);
    Send(editor, sci::SCI_SETTARGETSTART, Unsigned(start));
    Send(editor, sci::SCI_SETTARGETEND, Unsigned(end));
    Send(editor, sci::SCI_REPLACETARGET, text.size(), reinterpret_cast<std::intptr_t>(text.data()));
    const int after = start + static_cast<int>(text.size());
    Send(editor, sci::SCI_SETSEL, Unsigned(after), after);
}

void BeginEditorUndoStep(int editor) { Send(editor, sci::SCI_BEGINUNDOACTION); }
void EndEditorUndoStep(int editor) { Send(editor, sci::SCI_ENDUNDOACTION); }
void EmptyEditorUndoHistory(int editor) { Send(editor, sci::SCI_EMPTYUNDOBUFFER); }

void ScrollEditorToCaret(int editor) { Send(editor, sci::SCI_SCROLLCARET); }

void ScrollEditorToRange(int editor, int end, int start) {
    Send(editor, sci::SCI_SCROLLRANGE, Unsigned(end), start);
}

void RevealEditorLine(int editor, int line) { Send(editor, sci::SCI_ENSUREVISIBLE, Unsigned(line)); }

void MoveEditorCaretToLine(int editor, int line) { Send(editor, sci::SCI_GOTOLINE, Unsigned(line)); }

void CentreEditorCaret(int editor) {
    Send(editor, sci::SCI_VERTICALCENTRECARET);
    Send(editor, sci::SCI_LINESCROLL, 0, 0);
}

void GetEditorPointOfPosition(int editor, int position, int* x, int* y) {
    if (x) *x = static_cast<int>(Send(editor, sci::SCI_POINTXFROMPOSITION, 0, position));
    if (y) *y = static_cast<int>(Send(editor, sci::SCI_POINTYFROMPOSITION, 0, position));
}

int GetEditorTextHeight(int editor) { return static_cast<int>(Send(editor, sci::SCI_TEXTHEIGHT, 0)); }

std::vector<std::uint8_t> GetEditorStyles(int editor) {
    std::vector<std::uint8_t> styles;
    if (!tk::IsEditorWidget(editor)) return styles;
    const int length = GetEditorLength(editor);
    if (length <= 0) return styles;
    // SCI_GETSTYLEDTEXT fills text and style bytes in turn, and two NULs after them.
    std::vector<char> cells(static_cast<std::size_t>(length) * 2 + 2, '\0');
    TextRange range{0, length, cells.data()};
    Send(editor, sci::SCI_GETSTYLEDTEXT, 0, reinterpret_cast<std::intptr_t>(&range));
    styles.resize(static_cast<std::size_t>(length));
    for (std::size_t i = 0; i < styles.size(); ++i) styles[i] = static_cast<std::uint8_t>(cells[i * 2 + 1]);
    return styles;
}

void SendToActiveEditor(unsigned message, std::uintptr_t wParam, std::intptr_t lParam) {
    if (EditorDocument* active = ActiveDocument()) Send(active->editor, message, wParam, lParam);
}

bool CanUndoEdit(int editor) { return tk::SendEditorMessage(editor, sci::SCI_CANUNDO) != 0; }

bool CanRedoEdit(int editor) { return tk::SendEditorMessage(editor, sci::SCI_CANREDO) != 0; }

int GetEditorLineStart(int editor, int line) {
    return static_cast<int>(Send(editor, sci::SCI_POSITIONFROMLINE, Unsigned(std::max(line, 0))));
}

int GetEditorLineEnd(int editor, int line) {
    return static_cast<int>(Send(editor, sci::SCI_GETLINEENDPOSITION, Unsigned(std::max(line, 0))));
}

int GetEditorLineIndentPosition(int editor, int line) {
    return static_cast<int>(Send(editor, sci::SCI_GETLINEINDENTPOSITION, Unsigned(std::max(line, 0))));
}

int GetEditorAnchor(int editor) { return static_cast<int>(Send(editor, sci::SCI_GETANCHOR)); }

void ApplyEditorEdit(int editor, const TextEdit& edit) {
    if (!tk::IsEditorWidget(editor)) return;
    // The replacement and the selection after it form one step for Undo.
    BeginEditorUndoStep(editor);
    if (ChangesText(edit)) {
        Send(editor, sci::SCI_SETTARGETSTART, Unsigned(edit.start));
        Send(editor, sci::SCI_SETTARGETEND, Unsigned(edit.end));
        // An explicit length keeps NUL bytes of the replacement.
        Send(editor, sci::SCI_REPLACETARGET, edit.text.size(), reinterpret_cast<std::intptr_t>(edit.text.data()));
    }
    SetEditorSelection(editor, edit.anchor, edit.caret);
    EndEditorUndoStep(editor);
    ScrollEditorToCaret(editor);
}

void PageEditor(int editor, int direction) {
    if (!tk::IsEditorWidget(editor) || direction == 0) return;
    Send(editor, direction < 0 ? sci::SCI_PAGEUP : sci::SCI_PAGEDOWN);
}

}  // namespace editor
