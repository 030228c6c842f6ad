#include "editor/editor_text.h"

#include <algorithm>
#include <vector>

#include "logic/colors.h"
#include "logic/fold_levels.h"
#include "logic/text_edits.h"

namespace editor {

// The fold levels are computed as plain numbers in the component's own encoding.
static_assert(kFoldBase == sci::SC_FOLDLEVELBASE);
static_assert(kFoldHeader == sci::SC_FOLDLEVELHEADERFLAG);
static_assert(kFoldNumberMask == sci::SC_FOLDLEVELNUMBERMASK);

namespace {

// The layout of Scintilla's Sci_TextRange for SCI_GETTEXTRANGE.
struct TextRange {
    long cpMin;
    long cpMax;
    char* text;
};

using detail::Send;

// The fold margin's markers: which symbol each shows and whether it takes the opened or
// the closed colour.
struct FoldMarker {
    int number;
    int symbol;
    bool opened;
};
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

int GetEditorLength(int editor) {
    return static_cast<int>(Send(editor, sci::SCI_GETLENGTH));
}

std::string GetEditorText(int editor) {
    if (!tk::IsEditorWidget(editor)) return {};
    // Without a buffer SCI_GETTEXT counts the NUL it would write; with one it copies
    // size - 1 bytes and the NUL, and returns the bytes copied (embedded NULs too).
    const auto size = static_cast<std::size_t>(Send(editor, sci::SCI_GETTEXT));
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
    const auto* data = reinterpret_cast<const char*>(Send(editor, sci::SCI_GETCHARACTERPOINTER));
    return data ? std::string_view(data, length) : std::string_view();
}

std::string_view PeekEditorSpan(int editor, int start, int end) {
    if (!tk::IsEditorWidget(editor) || start < 0 || end <= start || end > GetEditorLength(editor)) return {};
    const auto* data =
        reinterpret_cast<const char*>(Send(editor, sci::SCI_GETRANGEPOINTER, start, end - start));
    return data ? std::string_view(data, static_cast<std::size_t>(end - start)) : std::string_view();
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
    const auto size = Send(editor, sci::SCI_GETLINE, line);
    if (size <= 0) return {};
    std::string text(static_cast<std::size_t>(size), '\0');
    const auto copied = Send(editor, sci::SCI_GETLINE, line, reinterpret_cast<std::intptr_t>(text.data()));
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
    const int start = static_cast<int>(Send(editor, sci::SCI_WORDSTARTPOSITION, position, 1));
    const int end = static_cast<int>(Send(editor, sci::SCI_WORDENDPOSITION, position, 1));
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
    const auto start = fromStart ? Send(editor, sci::SCI_POSITIONFROMLINE, line)
                                 : Send(editor, sci::SCI_GETLINEINDENTPOSITION, line);
    const auto end = Send(editor, sci::SCI_GETLINEENDPOSITION, line);
    // SCI_SETSELECTION takes the caret first, then the anchor.
    Send(editor, sci::SCI_SETSELECTION, start, end);
}

void ReplaceEditorRange(int editor, int start, int end, const std::string& text) {
    if (!tk::IsEditorWidget(editor) || start < 0 || end <= start) return;
    Send(editor, sci::SCI_SETTARGETSTART, start);
    Send(editor, sci::SCI_SETTARGETEND, end);
    // An explicit length keeps NUL bytes of the replacement.
    Send(editor, sci::SCI_REPLACETARGET, static_cast<std::intptr_t>(text.size()),
         reinterpret_cast<std::intptr_t>(text.data()));
}

std::intptr_t AddEditorText(int editor, const std::string& text, int length) {
    if (!tk::IsEditorWidget(editor)) return 0;
    const std::size_t count =
        length < 0 ? text.size() : std::min(text.size(), static_cast<std::size_t>(length));
    return Send(editor, sci::SCI_ADDTEXT, static_cast<std::intptr_t>(count),
                reinterpret_cast<std::intptr_t>(text.data()));
}

std::string GetEditorCaretLine(int editor) {
    if (!tk::IsEditorWidget(editor)) return {};
    // Without a buffer SCI_GETCURLINE counts the NUL; with one it copies size - 1 bytes.
    const auto size = Send(editor, sci::SCI_GETCURLINE);
    if (size <= 1) return {};
    std::string text(static_cast<std::size_t>(size), '\0');
    Send(editor, sci::SCI_GETCURLINE, size, reinterpret_cast<std::intptr_t>(text.data()));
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
        line = static_cast<int>(
            Send(editor, sci::SCI_LINEFROMPOSITION, Send(editor, sci::SCI_GETSELECTIONSTART)));
    const int first = static_cast<int>(Send(editor, sci::SCI_GETFIRSTVISIBLELINE));
    const int shown = static_cast<int>(Send(editor, sci::SCI_LINESONSCREEN));
    return first <= line && line < first + shown;
}

std::intptr_t SearchEditorTarget(int editor, const std::string& text, int length) {
    const std::size_t count =
        length < 0 ? text.size() : std::min(text.size(), static_cast<std::size_t>(length));
    return Send(editor, sci::SCI_SEARCHINTARGET, static_cast<std::intptr_t>(count),
                reinterpret_cast<std::intptr_t>(text.data()));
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
    const bool readOnly = IsEditorReadOnly(editor);
    if (readOnly) SetEditorReadOnly(editor, false);
    const int start = GetEditorLength(editor);
    AppendEditorText(editor, bytes);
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
    start = std::max(start, 0);
    end = std::min(end, GetEditorLength(editor));
    if (start >= end) return styles;
    const auto length = static_cast<std::size_t>(end - start);
    // SCI_GETSTYLEDTEXT fills text and style bytes in turn, and two NULs after them.
    std::vector<char> cells(length * 2 + 2, '\0');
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
    Send(editor, sci::SCI_ASSIGNCMDKEY, key + (modifiers << kModifierShift),
         static_cast<std::intptr_t>(command));
}

void SetEditorStyleEmphasis(int editor, int style, int themeStyleBits) {
    Send(editor, sci::SCI_STYLESETBOLD, style, (themeStyleBits & core::kStyleBold) ? 1 : 0);
    Send(editor, sci::SCI_STYLESETITALIC, style, (themeStyleBits & core::kStyleItalic) ? 1 : 0);
    Send(editor, sci::SCI_STYLESETUNDERLINE, style, (themeStyleBits & core::kStyleUnderline) ? 1 : 0);
}

void ShowEditorFoldMarkersIn(int editor, int margin, int openedColor, int closedColor, int lineColor,
                             int marginColor) {
    detail::SendText(editor, sci::SCI_SETPROPERTY, reinterpret_cast<std::intptr_t>("fold"), "1");
    Send(editor, sci::SCI_SETMARGINTYPEN, margin, sci::SC_MARGIN_SYMBOL);
    Send(editor, sci::SCI_SETMARGINMASKN, margin, sci::SC_MASK_FOLDERS);
    for (const auto& m : kFoldMarkers) Send(editor, sci::SCI_MARKERDEFINE, m.number, m.symbol);
    for (const auto& m : kFoldMarkers) {
        Send(editor, sci::SCI_MARKERSETFORE, m.number, m.opened ? openedColor : closedColor);
        Send(editor, sci::SCI_MARKERSETBACK, m.number, lineColor);
    }
    // The margin's own background: the second message colours its checker pattern.
    Send(editor, sci::SCI_SETFOLDMARGINCOLOUR, 1, marginColor);
    Send(editor, sci::SCI_SETFOLDMARGINHICOLOUR, 1, marginColor);
    Send(editor, sci::SCI_SETFOLDFLAGS, sci::SC_FOLDFLAG_LINEAFTER_CONTRACTED);
}

std::string GetAutoCompleteChoice(int editor) {
    if (!tk::IsEditorWidget(editor)) return {};
    // Without a buffer the message gives the length, the NUL not counted.
    const auto length = Send(editor, sci::SCI_AUTOCGETCURRENTTEXT);
    if (length <= 0) return {};
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    Send(editor, sci::SCI_AUTOCGETCURRENTTEXT, 0, reinterpret_cast<std::intptr_t>(text.data()));
    text.resize(static_cast<std::size_t>(length));
    return text;
}

void SetEditorCompletionBehaviour(int editor, int rows, char typeSeparator) {
    Send(editor, sci::SCI_AUTOCSETIGNORECASE, 1);
    Send(editor, sci::SCI_AUTOCSETCASEINSENSITIVEBEHAVIOUR, sci::SC_CASEINSENSITIVEBEHAVIOUR_IGNORECASE);
    Send(editor, sci::SCI_AUTOCSETDROPRESTOFWORD, 0);
    Send(editor, sci::SCI_AUTOCSETMAXHEIGHT, rows);
    Send(editor, sci::SCI_AUTOCSETCANCELATSTART, 0);
    Send(editor, sci::SCI_AUTOCSETTYPESEPARATOR, static_cast<unsigned char>(typeSeparator));
}

void ApplyEditorEdit(int editor, const TextEdit& edit) {
    if (!tk::IsEditorWidget(editor)) return;
    // The replacement and the selection after it form one step for Undo.
    BeginEditorUndoStep(editor);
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

}  // namespace editor
