/*
 * Carries out on the editing widget the completion, Return-key, case-correction and indent
 * decisions that the logic functions make from plain inputs. Each entry point first checks that
 * the document's editor is still an editor widget, reads only the relevant line through PeekLine,
 * fills a query and acts on the decision it gets back. The document's lastAutoComplete holds the
 * list last shown, so the next keystroke can leave an unchanged list on screen; it is cleared
 * whenever the list is cancelled or completed.
 */
#include "editor/auto_complete.h"

#include "core/deferred_jobs.h"
#include "core/settings.h"
#include "editor/editor_language.h"
#include "editor/editor_text.h"
#include "editor/line_endings.h"
#include "logic/auto_indent.h"
#include "logic/case_correction.h"
#include "logic/completion.h"
#include "toolkit/editor_widget.h"
#include "toolkit/widgets.h"

namespace editor {
namespace {

// The bytes of a line without its line end, and where it starts.
struct LineSpan {
    std::string_view text;
    int start = 0;
};
LineSpan PeekLine(int editor, int line) {
    LineSpan span;
    span.start = GetEditorLineStart(editor, line);
    const int end = GetEditorLineEnd(editor, line);
    span.text = PeekEditorSpan(editor, span.start, end);
    return span;
}

void ShowList(EditorDocument& document, int typedLength, const std::string& list) {
    // The exact list is remembered so that DecideAutoComplete answers Keep when the next keystroke
    // yields the same list.
    document.lastAutoComplete = list;
    ShowEditorCompletion(document.editor, typedLength, list);
}

}  // namespace

void ShowAutoComplete(EditorDocument* document) {
    if (!document || !tk::IsEditorWidget(document->editor)) return;
    const int editor = document->editor;
    const int caret = GetEditorCaret(editor);
    // The word and the expression before a "." lie on the caret's line; only that line
    // is read, so a keystroke costs the same in a large document as in a small one.
    const LineSpan line = PeekLine(editor, GetEditorLineOfPosition(editor, caret));
    AutoCompleteQuery query;
    query.text = line.text;
    query.textBase = line.start;
    // The whole text's length, not the line's: the ranges of the enclosing class and function may
    // reach the text end.
    query.textLength = GetEditorLength(editor);
    query.caret = caret;
    query.document = document->id;
    query.contextComplete = core::CurrentSettings().ContextComplete;
    // Together with lastList this lets an unchanged list stay on screen instead of being shown
    // again.
    query.listActive = IsEditorCompletionShown(editor);
    query.lastList = document->lastAutoComplete;
    const AutoCompleteDecision decision =
        DecideAutoComplete(Language().tables, CurrentCompletionIndex(), query);
    switch (decision.action) {
        case AutoCompleteAction::Show:
            ShowList(*document, decision.typedLength, decision.list);
            break;
        case AutoCompleteAction::Keep:
            break;
        case AutoCompleteAction::Cancel:
            CancelEditorCompletion(editor);
            // Forgetting the list makes the same list count as new the next time it is found.
            document->lastAutoComplete.clear();
            break;
    }
}

void HandleReturnKey() {
    EditorDocument* document = ActiveDocument();
    // Return is handled only while the active document's editor has the keyboard.
    if (!document || !tk::IsEditorWidget(document->editor) || tk::FocusedWidget() != document->editor) return;
    const int editor = document->editor;
    const auto& s = core::CurrentSettings();
    const ReturnKeyPlan plan =
        DecideReturnKey(IsEditorCompletionShown(editor), s.EnterComplete, s.AutoCase, s.AutoIndent);
    if (plan.cancelList) CancelEditorCompletion(editor);
    if (plan.completeList) AcceptEditorCompletion(editor);
    if (plan.clearLastList) document->lastAutoComplete.clear();
    if (!plan.breakLine) return;
    // A lineEnding outside the table falls back to LF, so a bad value never indexes past the
    // table.
    const auto& lineEnd = LineEndingTable()[static_cast<std::size_t>(
        document->lineEnding >= 0 && document->lineEnding < static_cast<int>(LineEndingTable().size())
            ? document->lineEnding
            : LineEndingLF)];
    ReplaceEditorSelection(editor, lineEnd.sequence);
    // Only documents flagged as source get case correction; the just inserted line end is the gap
    // between word and caret, e.g. with a two-byte CRLF the word ends two bytes before the caret.
    if (plan.correctCase && HasFlag(*document, DocSource)) QueueKeywordCase(document, lineEnd.length);
    // Indenting after the break places the indentation of the line just ended on the new line.
    if (plan.indent) AutoIndentLine(editor);
    ScrollEditorToCaret(editor);
}

void QueueKeywordCase(EditorDocument* document, int bytesAfterWord) {
    if (!document || !tk::IsEditorWidget(document->editor)) return;
    const int editor = document->editor;
    // A word end at or before the text start means there is no word to correct.
    const int wordEnd = GetEditorCaret(editor) - bytesAfterWord;
    if (wordEnd <= 0) return;
    // The style before the word's end tells a comment or string; it must be current.
    EnsureStyledTo(*document, wordEnd);
    const LineSpan line = PeekLine(editor, GetEditorLineOfPosition(editor, wordEnd));
    KeywordCaseQuery query;
    query.editor = editor;
    query.wordEnd = wordEnd;
    query.line = line.text;
    query.lineStart = line.start;
    // wordEnd - 1 is the word's last byte, valid because wordEnd is positive.
    query.styleBeforeWordEnd = GetEditorStyleAt(editor, wordEnd - 1);
    // Queued rather than applied now; the idle pass makes the change.
    if (auto correction = DecideKeywordCase(Language().tables, query)) core::QueueCaseCorrection(*correction);
}

void AutoIndentLine(int editor) {
    if (!tk::IsEditorWidget(editor)) return;
    const int line = GetEditorLineOfPosition(editor, GetEditorCaret(editor));
    // The first line has no line above to copy indentation from.
    if (line <= 0) return;
    const LineSpan previous = PeekLine(editor, line - 1);
    const std::string indent(ComputeAutoIndent(previous.text));
    if (!indent.empty()) AddEditorText(editor, indent);
}

}  // namespace editor
