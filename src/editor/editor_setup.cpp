#include "editor/editor_setup.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>

#include "core/settings.h"
#include "core/settings_changes.h"
#include "core/theme_state.h"
#include "editor/editor_language.h"
#include "editor/editor_text.h"
#include "logic/colors.h"
#include "logic/ids.h"
#include "toolkit/editor_widget.h"
#include "toolkit/toolkit.h"
#include "toolkit/widgets.h"

namespace editor {
namespace {

constexpr int kScrollWidth = 50;
// A column's width is measured on a run of this character; in the fixed-width fonts
// code is shown in, every character is as wide. A run, as a character's width may be
// a fraction of a pixel that a single one would round away.
constexpr char kColumnSample = '0';
constexpr std::int64_t kColumnSampleLength = 64;
// Room after the widest line, for the caret behind its last character.
constexpr std::size_t kSpareColumns = 1;
constexpr int kAutoCompleteRows = 10;
constexpr char kTypeSeparator = '|';
constexpr char kFirstLetterKey = 'A';
constexpr char kLastLetterKey = 'Z';
constexpr char kSpaceKey = ' ';

const core::ThemeEntry& Row(int row) {
    return core::CurrentThemeTable()[static_cast<std::size_t>(row)];
}
int RowColor(int row) {
    return Row(row).color;
}

void ApplyRowBits(int editor, int style, int row) {
    SetEditorStyleEmphasis(editor, style, Row(row).style);
}

void AssignKeys(int editor) {
    const int ctrl = kEditorCtrl, shift = kEditorShift;
    // The program's own shortcuts decide what Control+letter does; the component
    // keeps only the bindings below.
    for (int key = kFirstLetterKey; key <= kLastLetterKey; ++key) {
        AssignEditorKey(editor, key, ctrl, EditorCommand::None);
        AssignEditorKey(editor, key, ctrl | shift, EditorCommand::None);
    }
    AssignEditorKey(editor, kSpaceKey, ctrl, EditorCommand::None);
    AssignEditorKey(editor, kEditorKeyEscape, shift, EditorCommand::None);
    struct Binding {
        int key;
        int modifiers;
        EditorCommand command;
    };
    static constexpr Binding kBindings[] = {
        {'A', kEditorCtrl, EditorCommand::SelectAll},
        {'C', kEditorCtrl, EditorCommand::Copy},
        {'D', kEditorCtrl, EditorCommand::DuplicateSelection},
        {'L', kEditorCtrl, EditorCommand::DeleteLine},
        {'V', kEditorCtrl, EditorCommand::Paste},
        {'X', kEditorCtrl, EditorCommand::Cut},
        {'Y', kEditorCtrl, EditorCommand::Redo},
        {'Z', kEditorCtrl, EditorCommand::Undo},
        {'Z', kEditorCtrl | kEditorShift, EditorCommand::Redo},
        {kEditorKeyUp, kEditorCtrl | kEditorShift, EditorCommand::MoveLinesUp},
        {kEditorKeyDown, kEditorCtrl | kEditorShift, EditorCommand::MoveLinesDown},
        {kEditorKeyPageUp, kEditorCtrl | kEditorShift, EditorCommand::PageUpExtend},
        {kEditorKeyPageDown, kEditorCtrl | kEditorShift, EditorCommand::PageDownExtend},
        {kEditorKeyPadAdd, kEditorCtrl, EditorCommand::None},
        {kEditorKeyPadSubtract, kEditorCtrl, EditorCommand::None},
        {kEditorKeyInsert, kEditorNoModifier, EditorCommand::None},
    };
    for (const auto& b : kBindings) AssignEditorKey(editor, b.key, b.modifiers, b.command);
}

void ApplyFoldMargin(int editor, bool folding) {
    if (!folding) {
        SetEditorMarginWidth(editor, kFoldMargin, 0);
        SetEditorMarginSensitive(editor, kFoldMargin, false);
        return;
    }
    ShowEditorFoldMarkersIn(editor, kFoldMargin, RowColor(core::ThemeFoldingOpened),
                            RowColor(core::ThemeFoldingClosed), RowColor(core::ThemeFoldingLines),
                            RowColor(core::ThemeEditorMargin));
    SetEditorMarginWidth(editor, kFoldMargin, kFoldMarginWidth);
    SetEditorMarginSensitive(editor, kFoldMargin, true);
}

}  // namespace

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

int CreateDocumentEditor(EditorDocument& document, bool shown, tk::EditorNotifyCallback notify) {
    // Made as large as its host; the main window lays it out once the document is added.
    const tk::WidgetParent& host = Documents().editorHost;
    const int width = host.container >= 0 ? tk::WidgetWidth(host.container) : 0;
    const int height = host.container >= 0 ? tk::WidgetHeight(host.container) : 0;
    const int editor = tk::CreateEditorWidget(tk::AnyNumber, host, tk::Rect{0, 0, width, height}, shown);
    if (editor < 0) return 0;
    const auto& s = core::CurrentSettings();
    SetEditorStyledByProgram(editor);
    StyleEditorRestWhenIdle(editor);
    ShowEditorLineNumbersIn(editor, kLineNumberMargin);
    SetEditorScrollWidthTracking(editor, true);
    SetEditorScrollWidth(editor, kScrollWidth);
    SetEditorTabWidth(editor, s.TabWidth);
    SetEditorUseTabs(editor, s.UseRealTabs);
    SetEditorChangeReports(editor, true);
    ++EditorSetup().zoomSyncDepth;
    SetEditorZoom(editor, s.MatchZoom ? s.MatchZoomLevel : 0);
    --EditorSetup().zoomSyncDepth;
    // The tag comes first so the look can tell a document's editor by it.
    tk::SetWidgetTag(editor, document.id);
    document.editor = editor;
    ApplyEditorStyles(editor);
    SetEditorCompletionBehaviour(editor, kAutoCompleteRows, kTypeSeparator);
    AssignKeys(editor);
    tk::SetEditorNotifyCallback(editor, std::move(notify));
    // Files dropped on the editor reach the main window as a drop event.
    // A hidden one takes the keyboard when it is shown.
    if (shown) tk::SetWidgetFocus(editor);
    return editor;
}

void ApplyEditorStyles(int editor) {
    if (!tk::IsEditorWidget(editor)) return;
    const auto& s = core::CurrentSettings();
    const int normalRow = core::kStyleThemeMap[0];
    SetEditorStyleFont(editor, kEditorStyleDefault, s.FontName);
    SetEditorStyleSize(editor, kEditorStyleDefault, s.FontSize);
    ShowEditorWhitespace(editor, s.ShowWhitespace);
    SetEditorStyleBack(editor, kEditorStyleDefault, RowColor(core::ThemeEditorBackground));
    SetEditorStyleFore(editor, kEditorStyleDefault, RowColor(normalRow));
    ApplyRowBits(editor, kEditorStyleDefault, normalRow);
    CopyEditorDefaultStyle(editor);
    if (EditorDocument* document = FindEditorDocument(editor)) SetEditorBackground(document);
    SetEditorStyleFore(editor, kEditorStyleDefault, RowColor(core::ThemeEditorEdgeLines));
    const int lineNumberRow = core::kStyleThemeMap[9];
    SetEditorStyleBack(editor, kEditorStyleLineNumber, RowColor(core::ThemeEditorMargin));
    SetEditorStyleFore(editor, kEditorStyleLineNumber, RowColor(lineNumberRow));
    ApplyRowBits(editor, kEditorStyleLineNumber, lineNumberRow);
    if (s.SyntaxHighlighting) {
        for (int style = 1; style < static_cast<int>(core::kStyleThemeMap.size()); ++style) {
            if (style == core::SWSS_LineNumbers) continue;
            const int row = core::kStyleThemeMap[static_cast<std::size_t>(style)];
            SetEditorStyleFore(editor, style, RowColor(row));
            ApplyRowBits(editor, style, row);
        }
    }
    SetEditorSelectionBack(editor, RowColor(core::ThemeEditorSelection));
    ShowEditorCaretLine(editor, RowColor(core::ThemeEditorCurrentLine));
    SetEditorCaretColor(editor, RowColor(core::ThemeEditorCaret));
    SetEditorCurrentIndicator(editor, kWordIndicator);
    SetEditorIndicatorRoundBox(editor, kWordIndicator, RowColor(core::ThemeEditorHighlight));
    if (!s.HighlightWords) ClearEditorHighlights(editor);
    SetEditorWordWrap(editor, s.WordWrap);
    ApplyFoldMargin(editor, s.Folding);
    if (s.ShowEdge)
        ShowEditorEdge(editor, s.EdgeColumn, RowColor(core::ThemeEditorEdgeLines));
    else
        HideEditorEdge(editor);
}

// The component learns its lines' widths only as it paints them: a line wider than all
// shown before widens the range a moment after its first paint, which (the first time
// the bar is needed, also for the text area losing the bar's height) paints all of the
// text a second time. A range fitted to the widest line before the text is first shown
// spares that.
void FitEditorScrollWidth(int editor, std::size_t columns) {
    if (!tk::IsEditorWidget(editor) || columns == 0) return;
    const std::string sample(static_cast<std::size_t>(kColumnSampleLength), kColumnSample);
    const std::int64_t sampleWidth = std::max(1, MeasureEditorText(editor, kEditorStyleDefault, sample));
    const std::int64_t wanted = static_cast<std::int64_t>(columns + kSpareColumns);
    const std::int64_t pixels = (wanted * sampleWidth + kColumnSampleLength - 1) / kColumnSampleLength;
    const int width = static_cast<int>(std::min<std::int64_t>(pixels, std::numeric_limits<int>::max()));
    if (width > GetEditorScrollWidth(editor)) SetEditorScrollWidth(editor, width);
}

void SetEditorBackground(EditorDocument* document) {
    if (!document || !tk::IsEditorWidget(document->editor)) return;
    const int color =
        RowColor(HasFlag(*document, DocSource) ? core::ThemeEditorBackground : core::ThemeEditorTextFiles);
    for (int style = 0; style <= kEditorStyleDefault; ++style)
        SetEditorStyleBack(document->editor, style, color);
    if (const auto& told = EditorSetup().backgroundSet) told(document->editor, color);
}

void UpdateLineNumberMargin(EditorDocument& document, bool force) {
    if (!tk::IsEditorWidget(document.editor)) return;
    document.lineCount = GetEditorLineCount(document.editor);
    // A hidden editor is measured once it is shown (ShowActiveDocument asks again):
    // each of a batch of documents opened behind the shown one would be measured.
    if (!force && tk::IsWidgetHidden(document.editor)) {
        document.marginDigits = 0;
        return;
    }
    const int digits = CountMarginDigits(document.lineCount);
    if (digits == document.marginDigits && !force) return;
    document.marginDigits = digits;
    int width = 0;
    if (core::CurrentSettings().ShowLineNumbers)
        width = MeasureEditorText(document.editor, kEditorStyleLineNumber,
                                  "_" + std::string(static_cast<std::size_t>(digits), '9'));
    SetEditorMarginWidth(document.editor, kLineNumberMargin, width);
}

void ZoomEditor(int step) {
    EditorDocument* active = ActiveDocument();
    if (!active) return;
    if (step == 1)
        ZoomEditorIn(active->editor);
    else if (step == -1)
        ZoomEditorOut(active->editor);
    else if (step == 0)
        SetEditorZoom(active->editor, 0);
}

void ApplyMatchZoom(EditorDocument* document) {
    if (!document || !tk::IsEditorWidget(document->editor)) return;
    const int zoom = GetEditorZoom(document->editor);
    core::SetMatchZoomLevel(zoom);
    for (DocumentId id : DocumentIds()) {
        EditorDocument* other = FindDocument(id);
        if (other && other != document) SetEditorZoom(other->editor, zoom);
    }
}

void UpdateIdentifierStyling() {
    const bool old = EditorSetup().identifierStyling;
    EditorSetup().identifierStyling = ComputeIdentifierStyling(core::CurrentThemeTable());
    if (old == EditorSetup().identifierStyling) return;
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

void ClearEditorHighlights(int editor) {
    if (!tk::IsEditorWidget(editor)) return;
    SetEditorCurrentIndicator(editor, kWordIndicator);
    ClearEditorIndicator(editor, 0, GetEditorLength(editor));
    HighlightCache& cache = Language().highlight;
    cache = HighlightCache{};
    cache.editor = editor;
}

}  // namespace editor
