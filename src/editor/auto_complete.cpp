#include "editor/auto_complete.h"

#include "core/deferred_jobs.h"
#include "core/settings.h"
#include "editor/auto_indent.h"
#include "editor/case_correction.h"
#include "editor/completion.h"
#include "editor/document_files.h"
#include "editor/editor_language.h"
#include "editor/editor_text.h"
#include "toolkit/editor_widget.h"
#include "toolkit/scintilla_ids.h"
#include "toolkit/widgets.h"

namespace editor {
namespace {

std::intptr_t Send(int editor, unsigned message, std::uintptr_t wParam = 0, std::intptr_t lParam = 0) {
    return tk::SendEditorMessage(editor, message, wParam, lParam);
}
std::uintptr_t U(int value) {
    return static_cast<std::uintptr_t>(value);
}

int Caret(int editor) {
    return static_cast<int>(Send(editor, sci::SCI_GETCURRENTPOS));
}
int LineOf(int editor, int position) {
    return static_cast<int>(Send(editor, sci::SCI_LINEFROMPOSITION, U(position)));
}

// The bytes of a line without its line end, and where it starts.
struct LineSpan {
    std::string_view text;
    int start = 0;
};
LineSpan PeekLine(int editor, int line) {
    LineSpan span;
    span.start = static_cast<int>(Send(editor, sci::SCI_POSITIONFROMLINE, U(line)));
    const int end = static_cast<int>(Send(editor, sci::SCI_GETLINEENDPOSITION, U(line)));
    span.text = PeekEditorSpan(editor, span.start, end);
    return span;
}

void ShowList(EditorDocument& document, int typedLength, const std::string& list) {
    document.lastAutoComplete = list;
    tk::SendEditorMessageText(document.editor, sci::SCI_AUTOCSHOW, U(typedLength), list);
}

}  // namespace

void ShowAutoComplete(EditorDocument* document) {
    if (!document || !tk::IsEditorWidget(document->editor)) return;
    const int editor = document->editor;
    const int caret = Caret(editor);
    // The word and the expression before a "." lie on the caret's line; only that line
    // is read, so a keystroke costs the same in a large document as in a small one.
    const LineSpan line = PeekLine(editor, LineOf(editor, caret));
    AutoCompleteQuery query;
    query.text = line.text;
    query.textBase = line.start;
    query.textLength = GetEditorLength(editor);
    query.caret = caret;
    query.document = document->id;
    query.contextComplete = core::CurrentSettings().ContextComplete;
    query.listActive = Send(editor, sci::SCI_AUTOCACTIVE) != 0;
    query.lastList = document->lastAutoComplete;
    const AutoCompleteDecision decision = DecideAutoComplete(Language().tables, CurrentCompletionIndex(), query);
    switch (decision.action) {
        case AutoCompleteAction::Show:
            ShowList(*document, decision.typedLength, decision.list);
            break;
        case AutoCompleteAction::Keep:
            break;
        case AutoCompleteAction::Cancel:
            Send(editor, sci::SCI_AUTOCCANCEL);
            document->lastAutoComplete.clear();
            break;
    }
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

void HandleReturnKey() {
    EditorDocument* document = ActiveDocument();
    if (!document || !tk::IsEditorWidget(document->editor) || tk::FocusedWidget() != document->editor) return;
    const int editor = document->editor;
    const auto& s = core::CurrentSettings();
    const ReturnKeyPlan plan =
        DecideReturnKey(Send(editor, sci::SCI_AUTOCACTIVE) != 0, s.EnterComplete, s.AutoCase, s.AutoIndent);
    if (plan.cancelList) Send(editor, sci::SCI_AUTOCCANCEL);
    if (plan.completeList) Send(editor, sci::SCI_AUTOCCOMPLETE);
    if (plan.clearLastList) document->lastAutoComplete.clear();
    if (!plan.breakLine) return;
    const auto& lineEnd = LineEndingTable()[static_cast<std::size_t>(
        document->lineEnding >= 0 && document->lineEnding < static_cast<int>(LineEndingTable().size())
            ? document->lineEnding
            : LineEndingLF)];
    tk::SendEditorMessageText(editor, sci::SCI_REPLACESEL, 0, lineEnd.sequence);
    if (plan.correctCase && HasFlag(*document, DocSource)) QueueKeywordCase(document, lineEnd.length);
    if (plan.indent) AutoIndentLine(editor);
    Send(editor, sci::SCI_SCROLLCARET);
}

void QueueKeywordCase(EditorDocument* document, int bytesAfterWord) {
    if (!document || !tk::IsEditorWidget(document->editor)) return;
    const int editor = document->editor;
    const int wordEnd = Caret(editor) - bytesAfterWord;
    if (wordEnd <= 0) return;
    // The style before the word's end tells a comment or string; it must be current.
    EnsureStyledTo(*document, wordEnd);
    const LineSpan line = PeekLine(editor, LineOf(editor, wordEnd));
    KeywordCaseQuery query;
    query.editor = editor;
    query.wordEnd = wordEnd;
    query.line = line.text;
    query.lineStart = line.start;
    query.styleBeforeWordEnd = static_cast<int>(Send(editor, sci::SCI_GETSTYLEAT, U(wordEnd - 1)));
    if (auto correction = DecideKeywordCase(Language().tables, query)) core::QueueCaseCorrection(*correction);
}

void AutoIndentLine(int editor) {
    if (!tk::IsEditorWidget(editor)) return;
    const int line = LineOf(editor, Caret(editor));
    if (line <= 0) return;
    const LineSpan previous = PeekLine(editor, line - 1);
    const std::string indent(ComputeAutoIndent(previous.text));
    if (!indent.empty()) AddEditorText(editor, indent);
}

}  // namespace editor
