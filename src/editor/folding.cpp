/*
 * Folding commands on a document's editing component, and the fold state text stored with a file.
 * Each command completes pending fold levels first, so the header tests see the levels of the last
 * parse. Toggling one fold acts only on source documents with folding on in the settings, and
 * ToggleAllFolds folds only under the same rule. SetAllFolds and the state text work on any
 * editor.
 */
#include "editor/folding.h"

#include <algorithm>
#include <charconv>

#include "core/settings.h"
#include "editor/editor_language.h"
#include "editor/editor_text.h"
#include "logic/fold_levels.h"
#include "logic/text_helpers.h"
#include "toolkit/editor_widget.h"

namespace editor {
namespace {

bool IsHeaderLine(int editor, int line) {
    return IsFoldHeader(GetEditorFoldLevel(editor, line));
}
int CaretLine(int editor) {
    return GetEditorLineOfPosition(editor, GetEditorCaret(editor));
}

bool FoldsSource(const EditorDocument* document) {
    return document && tk::IsEditorWidget(document->editor) && core::CurrentSettings().Folding &&
           HasFlag(*document, DocSource);
}

}  // namespace

void ToggleFoldAt(EditorDocument* document, int line, bool headerOnly) {
    if (!FoldsSource(document)) return;
    CompletePendingFoldLevels(*document);
    const int editor = document->editor;
    if (line < 0) line = CaretLine(editor);
    // With headerOnly false, any line goes to the component, which folds the block holding it;
    // RevealCaretFold then moves the caret out if that fold hid it.
    if (IsHeaderLine(editor, line) || !headerOnly) ToggleEditorFold(editor, line);
    RevealCaretFold(document);
}

void ToggleAllFolds(EditorDocument* document) {
    if (!document || !tk::IsEditorWidget(document->editor)) return;
    CompletePendingFoldLevels(*document);
    // Unfolding is chosen whenever folding does not apply, so a document that is not a source
    // file, or one with folding turned off, can still be fully unfolded.
    const bool fold = FoldsSource(document) && AreAllEditorLinesShown(document->editor);
    SetAllFolds(document, fold);
}

void SetAllFolds(EditorDocument* document, bool fold) {
    if (!document || !tk::IsEditorWidget(document->editor)) return;
    CompletePendingFoldLevels(*document);
    const int editor = document->editor;
    const int lines = GetEditorLineCount(editor);
    for (int line = 0; line < lines; ++line) {
        if (!IsHeaderLine(editor, line)) continue;
        // A header is toggled only when its state differs from the one wanted, which makes
        // repeated calls harmless.
        if (IsEditorFoldExpanded(editor, line) == fold) ToggleEditorFold(editor, line);
    }
    ScrollEditorToCaret(editor);
    if (fold) RevealCaretFold(document);
}

void RevealCaretFold(EditorDocument* document) {
    if (!document || !tk::IsEditorWidget(document->editor)) return;
    const int editor = document->editor;
    int line = CaretLine(editor);
    if (IsEditorLineShown(editor, line)) return;
    while (line > 0 && !IsEditorLineShown(editor, line)) {
        const int parent = GetEditorFoldParent(editor, line);
        if (parent < 0 || parent >= line) break;  // no parent: a broken level run
        line = parent;
    }
    const int position = GetEditorLineIndentPosition(editor, line);
    SetEditorSelection(editor, position, position);
}

std::string GetFoldState(int editor) {
    std::string text;
    if (!tk::IsEditorWidget(editor)) return text;
    CompleteEditorFoldLevels(editor);
    const int lines = GetEditorLineCount(editor);
    for (int line = 0; line < lines; ++line) {
        // Example: collapsed headers at indices 3 and 7 give "4,8".
        if (!IsHeaderLine(editor, line) || IsEditorFoldExpanded(editor, line)) continue;
        if (!text.empty()) text += ',';
        text += std::to_string(line + 1);
    }
    return text;
}

void RestoreFolds(int editor, const std::string& foldState) {
    if (!tk::IsEditorWidget(editor)) return;
    CompleteEditorFoldLevels(editor);
    for (const std::string& piece : core::SplitText(foldState, ',')) {
        int number = 0;
        const auto trimmed = core::TrimBlanks(piece);
        // A piece is read as its leading number; one without a number reads as 0.
        if (std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), number).ec != std::errc{})
            continue;
        // Each listed header is toggled rather than collapsed, so one that is already collapsed is
        // expanded again.
        const int line = number - 1;
        if (line >= 0 && line < GetEditorLineCount(editor) && IsHeaderLine(editor, line))
            ToggleEditorFold(editor, line);
    }
}

}  // namespace editor
