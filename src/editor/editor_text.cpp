#include "editor/editor_text.h"

#include <algorithm>
#include <vector>

#include "editor/documents.h"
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

std::intptr_t GetEditorCaret(int editor) { return Send(editor, sci::SCI_GETCURRENTPOS); }

int GetEditorLineAt(int editor, std::intptr_t position) {
    return static_cast<int>(Send(editor, sci::SCI_LINEFROMPOSITION, static_cast<std::uintptr_t>(position)));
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

void SendToActiveEditor(unsigned message, std::uintptr_t wParam, std::intptr_t lParam) {
    if (EditorDocument* active = ActiveDocument()) Send(active->editor, message, wParam, lParam);
}

bool CanUndoEdit(int editor) { return tk::SendEditorMessage(editor, sci::SCI_CANUNDO) != 0; }

bool CanRedoEdit(int editor) { return tk::SendEditorMessage(editor, sci::SCI_CANREDO) != 0; }

}  // namespace editor
