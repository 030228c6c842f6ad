#include "editor/editor_setup.h"

#include <string>

#include "core/ids.h"
#include "core/colors.h"
#include "core/settings.h"
#include "core/settings_changes.h"
#include "editor/editor_language.h"
#include "editor/editor_text.h"
#include "editor/notifications.h"
#include "toolkit/editor_widget.h"
#include "toolkit/scintilla_ids.h"
#include "toolkit/toolkit.h"
#include "toolkit/widgets.h"

namespace editor {
namespace {

EditorSetupState state;

constexpr int kScrollWidth = 50;
constexpr int kContainerLexer = 0;  // SCLEX_CONTAINER: the program styles the text
static_assert(kEditorModEventMask == (sci::SC_MOD_INSERTTEXT | sci::SC_MOD_DELETETEXT));
constexpr int kAutoCompleteRows = 10;
constexpr int kTypeSeparator = '|';
constexpr int kRoundBoxIndicator = 7;  // INDIC_ROUNDBOX
constexpr int kFoldLineBelowCollapsed = 16;
constexpr int kSelectionBackground = 1;
constexpr int kStyleDefault = sci::STYLE_DEFAULT;
constexpr int kStyleLineNumber = sci::STYLE_LINENUMBER;
constexpr int kFirstLetterKey = 'A';
constexpr int kLastLetterKey = 'Z';
constexpr int kSpaceKey = ' ';
constexpr int kLayoutCacheCaret = 1;  // SC_CACHE_CARET
constexpr int kLayoutCachePage = 2;   // SC_CACHE_PAGE

std::intptr_t Send(int editor, unsigned message, std::uintptr_t wParam = 0, std::intptr_t lParam = 0) {
    return tk::SendEditorMessage(editor, message, wParam, lParam);
}
std::uintptr_t U(int value) { return static_cast<std::uintptr_t>(value); }

int KeyWith(int key, int modifiers) { return key + (modifiers << 16); }

const core::ThemeEntry& Row(int row) { return core::CurrentThemeTable()[static_cast<std::size_t>(row)]; }
int RowColor(int row) { return Row(row).color; }

void ApplyRowBits(int editor, int style, int row) {
    const int bits = Row(row).style;
    Send(editor, sci::SCI_STYLESETBOLD, U(style), (bits & core::kStyleBold) ? 1 : 0);
    Send(editor, sci::SCI_STYLESETITALIC, U(style), (bits & core::kStyleItalic) ? 1 : 0);
    Send(editor, sci::SCI_STYLESETUNDERLINE, U(style), (bits & core::kStyleUnderline) ? 1 : 0);
}

void AssignKeys(int editor) {
    const int ctrl = sci::SCMOD_CTRL, shift = sci::SCMOD_SHIFT;
    // The program's own shortcuts decide what Control+letter does; the component
    // keeps only the bindings below.
    for (int key = kFirstLetterKey; key <= kLastLetterKey; ++key) {
        Send(editor, sci::SCI_ASSIGNCMDKEY, U(KeyWith(key, ctrl)), sci::SCI_NULL);
        Send(editor, sci::SCI_ASSIGNCMDKEY, U(KeyWith(key, ctrl | shift)), sci::SCI_NULL);
    }
    Send(editor, sci::SCI_ASSIGNCMDKEY, U(KeyWith(kSpaceKey, ctrl)), sci::SCI_NULL);
    Send(editor, sci::SCI_ASSIGNCMDKEY, U(KeyWith(sci::SCK_ESCAPE, shift)), sci::SCI_NULL);
    struct Binding {
        int key;
        int modifiers;
        int command;
    };
    static constexpr Binding kBindings[] = {
        {'A', sci::SCMOD_CTRL, sci::SCI_SELECTALL},
        {'C', sci::SCMOD_CTRL, sci::SCI_COPY},
        {'D', sci::SCMOD_CTRL, sci::SCI_SELECTIONDUPLICATE},
        {'L', sci::SCMOD_CTRL, sci::SCI_LINEDELETE},
        {'V', sci::SCMOD_CTRL, sci::SCI_PASTE},
        {'X', sci::SCMOD_CTRL, sci::SCI_CUT},
        {'Y', sci::SCMOD_CTRL, sci::SCI_REDO},
        {'Z', sci::SCMOD_CTRL, sci::SCI_UNDO},
        {'Z', sci::SCMOD_CTRL | sci::SCMOD_SHIFT, sci::SCI_REDO},
        {sci::SCK_UP, sci::SCMOD_CTRL | sci::SCMOD_SHIFT, sci::SCI_MOVESELECTEDLINESUP},
        {sci::SCK_DOWN, sci::SCMOD_CTRL | sci::SCMOD_SHIFT, sci::SCI_MOVESELECTEDLINESDOWN},
        {sci::SCK_PRIOR, sci::SCMOD_CTRL | sci::SCMOD_SHIFT, sci::SCI_PAGEUPEXTEND},
        {sci::SCK_NEXT, sci::SCMOD_CTRL | sci::SCMOD_SHIFT, sci::SCI_PAGEDOWNEXTEND},
        {sci::SCK_ADD, sci::SCMOD_CTRL, sci::SCI_NULL},
        {sci::SCK_SUBTRACT, sci::SCMOD_CTRL, sci::SCI_NULL},
        {sci::SCK_INSERT, sci::SCMOD_NORM, sci::SCI_NULL},
    };
    for (const auto& b : kBindings) Send(editor, sci::SCI_ASSIGNCMDKEY, U(KeyWith(b.key, b.modifiers)), b.command);
}

struct FoldMarker {
    int number;
    int symbol;
    int foreRow;
};
constexpr FoldMarker kFoldMarkers[] = {
    {sci::SC_MARKNUM_FOLDEROPEN, sci::SC_MARK_BOXMINUS, core::ThemeFoldingOpened},
    {sci::SC_MARKNUM_FOLDER, sci::SC_MARK_BOXPLUS, core::ThemeFoldingClosed},
    {sci::SC_MARKNUM_FOLDERSUB, sci::SC_MARK_VLINE, core::ThemeFoldingClosed},
    {sci::SC_MARKNUM_FOLDERTAIL, sci::SC_MARK_LCORNER, core::ThemeFoldingClosed},
    {sci::SC_MARKNUM_FOLDEREND, sci::SC_MARK_BOXPLUSCONNECTED, core::ThemeFoldingClosed},
    {sci::SC_MARKNUM_FOLDEROPENMID, sci::SC_MARK_BOXMINUSCONNECTED, core::ThemeFoldingOpened},
    {sci::SC_MARKNUM_FOLDERMIDTAIL, sci::SC_MARK_TCORNER, core::ThemeFoldingClosed},
};

void ApplyFoldMargin(int editor, bool folding) {
    if (!folding) {
        Send(editor, sci::SCI_SETMARGINWIDTHN, U(kFoldMargin), 0);
        Send(editor, sci::SCI_SETMARGINSENSITIVEN, U(kFoldMargin), 0);
        return;
    }
    tk::SendEditorMessageText(editor, sci::SCI_SETPROPERTY, reinterpret_cast<std::uintptr_t>("fold"), "1");
    Send(editor, sci::SCI_SETMARGINTYPEN, U(kFoldMargin), sci::SC_MARGIN_SYMBOL);
    Send(editor, sci::SCI_SETMARGINMASKN, U(kFoldMargin), sci::SC_MASK_FOLDERS);
    Send(editor, sci::SCI_SETMARGINWIDTHN, U(kFoldMargin), kFoldMarginWidth);
    Send(editor, sci::SCI_SETMARGINSENSITIVEN, U(kFoldMargin), 1);
    for (const auto& m : kFoldMarkers) Send(editor, sci::SCI_MARKERDEFINE, U(m.number), m.symbol);
    for (const auto& m : kFoldMarkers) {
        Send(editor, sci::SCI_MARKERSETFORE, U(m.number), RowColor(m.foreRow));
        Send(editor, sci::SCI_MARKERSETBACK, U(m.number), RowColor(core::ThemeFoldingLines));
    }
    Send(editor, sci::SCI_SETFOLDMARGINCOLOUR, 1, RowColor(core::ThemeEditorMargin));
    Send(editor, sci::SCI_SETFOLDMARGINHICOLOUR, 1, RowColor(core::ThemeEditorMargin));
    Send(editor, sci::SCI_SETFOLDFLAGS, U(kFoldLineBelowCollapsed));
}

}  // namespace

EditorSetupState& EditorSetup() { return state; }

void ResetEditorSetup() { state = EditorSetupState{}; }

int CountMarginDigits(int lineCount) {
    int digits = 1;
    for (int n = lineCount; n >= 10; n /= 10) ++digits;
    return digits < kMinMarginDigits ? kMinMarginDigits : digits;
}

bool ComputeIdentifierStyling(const core::ThemeTable& table) {
    const auto& identifier = table[core::ThemeCodeIdentifier];
    for (int row = core::ThemeIdentifierConst; row <= core::ThemeIdentifierClass; ++row) {
        const auto& entry = table[static_cast<std::size_t>(row)];
        if (entry.color != identifier.color || entry.style != identifier.style) return true;
    }
    return false;
}

int CreateDocumentEditor(EditorDocument& document) {
    // Made as large as its host; the main window lays it out once the document is added.
    const tk::WidgetParent& host = Documents().editorHost;
    const int width = host.container >= 0 ? tk::WidgetWidth(host.container) : 0;
    const int height = host.container >= 0 ? tk::WidgetHeight(host.container) : 0;
    const int editor = tk::CreateEditorWidget(tk::AnyNumber, host, tk::Rect{0, 0, width, height});
    if (editor < 0) return 0;
    const auto& s = core::CurrentSettings();
    Send(editor, sci::SCI_SETCODEPAGE, U(sci::SC_CP_UTF8));
    Send(editor, sci::SCI_SETLEXER, U(kContainerLexer));
    Send(editor, sci::SCI_SETMARGINTYPEN, U(kLineNumberMargin), sci::SC_MARGIN_NUMBER);
    Send(editor, sci::SCI_SETSCROLLWIDTHTRACKING, 1);
    Send(editor, sci::SCI_SETSCROLLWIDTH, U(kScrollWidth));
    Send(editor, sci::SCI_SETTABWIDTH, U(s.TabWidth));
    Send(editor, sci::SCI_SETUSETABS, s.UseRealTabs ? 1 : 0);
    Send(editor, sci::SCI_SETMODEVENTMASK, U(kEditorModEventMask));
    ++state.zoomSyncDepth;
    Send(editor, sci::SCI_SETZOOM, static_cast<std::uintptr_t>(static_cast<std::intptr_t>(s.MatchZoom ? s.MatchZoomLevel : 0)));
    --state.zoomSyncDepth;
    Send(editor, sci::SCI_USEPOPUP, 0);
    // The tag comes first so the look can tell a document's editor by it.
    tk::SetWidgetTag(editor, document.id);
    document.editor = editor;
    ApplyEditorStyles(editor);
    Send(editor, sci::SCI_AUTOCSETIGNORECASE, 1);
    Send(editor, sci::SCI_AUTOCSETCASEINSENSITIVEBEHAVIOUR, 1);
    Send(editor, sci::SCI_AUTOCSETDROPRESTOFWORD, 0);
    Send(editor, sci::SCI_AUTOCSETMAXHEIGHT, U(kAutoCompleteRows));
    Send(editor, sci::SCI_AUTOCSETCANCELATSTART, 0);
    Send(editor, sci::SCI_AUTOCSETTYPESEPARATOR, U(kTypeSeparator));
    AssignKeys(editor);
    tk::SetEditorNotifyCallback(editor, HandleEditorNotification);
    // Files dropped on the editor reach the main window as a drop event.
    tk::SetWidgetFocus(editor);
    return editor;
}

void ApplyEditorStyles(int editor) {
    if (!tk::IsEditorWidget(editor)) return;
    const auto& s = core::CurrentSettings();
    const int normalRow = core::kStyleThemeMap[0];
    tk::SendEditorMessageText(editor, sci::SCI_STYLESETFONT, U(kStyleDefault), s.FontName);
    Send(editor, sci::SCI_STYLESETSIZE, U(kStyleDefault), s.FontSize);
    Send(editor, sci::SCI_SETVIEWWS, s.ShowWhitespace ? 1 : 0);
    Send(editor, sci::SCI_SETVIEWEOL, s.ShowWhitespace ? 1 : 0);
    Send(editor, sci::SCI_STYLESETBACK, U(kStyleDefault), RowColor(core::ThemeEditorBackground));
    Send(editor, sci::SCI_STYLESETFORE, U(kStyleDefault), RowColor(normalRow));
    ApplyRowBits(editor, kStyleDefault, normalRow);
    Send(editor, sci::SCI_STYLECLEARALL);
    if (EditorDocument* document = FindEditorDocument(editor)) SetEditorBackground(document);
    Send(editor, sci::SCI_STYLESETFORE, U(kStyleDefault), RowColor(core::ThemeEditorEdgeLines));
    const int lineNumberRow = core::kStyleThemeMap[9];
    Send(editor, sci::SCI_STYLESETBACK, U(kStyleLineNumber), RowColor(core::ThemeEditorMargin));
    Send(editor, sci::SCI_STYLESETFORE, U(kStyleLineNumber), RowColor(lineNumberRow));
    ApplyRowBits(editor, kStyleLineNumber, lineNumberRow);
    if (s.SyntaxHighlighting) {
        for (int style = 1; style < static_cast<int>(core::kStyleThemeMap.size()); ++style) {
            if (style == core::SWSS_LineNumbers) continue;
            const int row = core::kStyleThemeMap[static_cast<std::size_t>(style)];
            Send(editor, sci::SCI_STYLESETFORE, U(style), RowColor(row));
            ApplyRowBits(editor, style, row);
        }
    }
    Send(editor, sci::SCI_SETSELBACK, U(kSelectionBackground), RowColor(core::ThemeEditorSelection));
    Send(editor, sci::SCI_SETCARETLINEBACK, U(RowColor(core::ThemeEditorCurrentLine)));
    Send(editor, sci::SCI_SETCARETLINEVISIBLE, 1);
    Send(editor, sci::SCI_SETCARETFORE, U(RowColor(core::ThemeEditorCaret)));
    Send(editor, sci::SCI_SETINDICATORCURRENT, U(kWordIndicator));
    Send(editor, sci::SCI_SETINDICATORVALUE, 0);
    Send(editor, sci::SCI_INDICSETSTYLE, U(kWordIndicator), kRoundBoxIndicator);
    Send(editor, sci::SCI_INDICSETFORE, U(kWordIndicator), RowColor(core::ThemeEditorHighlight));
    if (!s.HighlightWords) ClearEditorHighlights(editor);
    Send(editor, sci::SCI_SETWRAPMODE, s.WordWrap ? U(sci::SC_WRAP_WORD) : U(sci::SC_WRAP_NONE));
    Send(editor, sci::SCI_SETLAYOUTCACHE, U(s.WordWrap ? kLayoutCachePage : kLayoutCacheCaret));
    ApplyFoldMargin(editor, s.Folding);
    if (s.ShowEdge) {
        Send(editor, sci::SCI_SETEDGECOLUMN, U(s.EdgeColumn));
        Send(editor, sci::SCI_SETEDGECOLOUR, U(RowColor(core::ThemeEditorEdgeLines)));
        Send(editor, sci::SCI_SETEDGEMODE, U(sci::EDGE_LINE));
    } else {
        Send(editor, sci::SCI_SETEDGEMODE, U(sci::EDGE_NONE));
    }
}

void SetEditorBackground(EditorDocument* document) {
    if (!document || !tk::IsEditorWidget(document->editor)) return;
    const int color = RowColor(HasFlag(*document, DocSource) ? core::ThemeEditorBackground : core::ThemeEditorTextFiles);
    for (int style = 0; style <= kStyleDefault; ++style) Send(document->editor, sci::SCI_STYLESETBACK, U(style), color);
}

void UpdateLineNumberMargin(EditorDocument& document, bool force) {
    if (!tk::IsEditorWidget(document.editor)) return;
    document.lineCount = static_cast<int>(Send(document.editor, sci::SCI_GETLINECOUNT));
    const int digits = CountMarginDigits(document.lineCount);
    if (digits == document.marginDigits && !force) return;
    document.marginDigits = digits;
    int width = 0;
    if (core::CurrentSettings().ShowLineNumbers)
        width = static_cast<int>(tk::SendEditorMessageText(document.editor, sci::SCI_TEXTWIDTH, U(kStyleLineNumber),
                                                           "_" + std::string(static_cast<std::size_t>(digits), '9')));
    Send(document.editor, sci::SCI_SETMARGINWIDTHN, U(kLineNumberMargin), width);
}

void ZoomEditor(int step) {
    EditorDocument* active = ActiveDocument();
    if (!active) return;
    if (step == 1) Send(active->editor, sci::SCI_ZOOMIN);
    else if (step == -1) Send(active->editor, sci::SCI_ZOOMOUT);
    else if (step == 0) Send(active->editor, sci::SCI_SETZOOM, 0);
}

void ApplyMatchZoom(EditorDocument* document) {
    if (!document || !tk::IsEditorWidget(document->editor)) return;
    const auto zoom = Send(document->editor, sci::SCI_GETZOOM);
    core::SetMatchZoomLevel(static_cast<int>(zoom));
    for (DocumentId id : DocumentIds()) {
        EditorDocument* other = FindDocument(id);
        if (other && other != document) Send(other->editor, sci::SCI_SETZOOM, static_cast<std::uintptr_t>(zoom));
    }
}

void UpdateIdentifierStyling() {
    const bool old = state.identifierStyling;
    state.identifierStyling = ComputeIdentifierStyling(core::CurrentThemeTable());
    if (old == state.identifierStyling) return;
    for (DocumentId id : DocumentIds())
        if (EditorDocument* document = FindDocument(id)) RestyleWholeDocument(*document);
}

void RestyleAllDocuments() {
    for (DocumentId id : DocumentIds()) {
        EditorDocument* document = FindDocument(id);
        if (!document) continue;
        ApplyEditorStyles(document->editor);
        if (!HasFlag(*document, DocSource)) SetEditorBackground(document);
        UpdateLineNumberMargin(*document, true);
    }
}

}  // namespace editor
