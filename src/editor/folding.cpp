#include "editor/folding.h"

#include <algorithm>
#include <charconv>

#include "core/settings.h"
#include "core/text_helpers.h"
#include "editor/editor_language.h"
#include "editor/fold_levels.h"
#include "toolkit/editor_widget.h"
#include "toolkit/scintilla_ids.h"

namespace editor {
namespace {

constexpr int kLevelMask = kFoldNumberMask | kFoldHeader;

std::intptr_t Send(int editor, unsigned message, std::uintptr_t wParam = 0, std::intptr_t lParam = 0) {
    return tk::SendEditorMessage(editor, message, wParam, lParam);
}
std::uintptr_t U(int value) {
    return static_cast<std::uintptr_t>(value);
}

int LineCount(int editor) {
    return static_cast<int>(Send(editor, sci::SCI_GETLINECOUNT));
}
bool IsHeaderLine(int editor, int line) {
    return IsFoldHeader(static_cast<int>(Send(editor, sci::SCI_GETFOLDLEVEL, U(line))));
}
bool IsExpanded(int editor, int line) {
    return Send(editor, sci::SCI_GETFOLDEXPANDED, U(line)) != 0;
}
int CaretLine(int editor) {
    return static_cast<int>(
        Send(editor, sci::SCI_LINEFROMPOSITION, U(static_cast<int>(Send(editor, sci::SCI_GETCURRENTPOS)))));
}

bool FoldsSource(const EditorDocument* document) {
    return document && tk::IsEditorWidget(document->editor) && core::CurrentSettings().Folding &&
           HasFlag(*document, DocSource);
}

}  // namespace

void ApplyFoldLevels(EditorDocument& document) {
    ApplyFoldLevelLines(document, 0, static_cast<int>(document.foldLevels.size()));
}

void ApplyFoldLevelLines(EditorDocument& document, int from, int to) {
    const int editor = document.editor;
    if (!tk::IsEditorWidget(editor)) return;
    const int lines = std::min({LineCount(editor), static_cast<int>(document.foldLevels.size()), to});
    for (int line = std::max(from, 0); line < lines; ++line) {
        const int wanted = document.foldLevels[static_cast<std::size_t>(line)];
        const int current = static_cast<int>(Send(editor, sci::SCI_GETFOLDLEVEL, U(line)));
        if ((current & kLevelMask) == wanted) continue;
        if (IsFoldHeader(current) && MustExpandBeforeRelevel(current, IsExpanded(editor, line), wanted))
            Send(editor, sci::SCI_TOGGLEFOLD, U(line));
        Send(editor, sci::SCI_SETFOLDLEVEL, U(line), wanted);
    }
}

void ToggleFoldAt(EditorDocument* document, int line, bool headerOnly) {
    if (!FoldsSource(document)) return;
    CompletePendingFoldLevels(*document);
    const int editor = document->editor;
    if (line < 0) line = CaretLine(editor);
    if (IsHeaderLine(editor, line) || !headerOnly) Send(editor, sci::SCI_TOGGLEFOLD, U(line));
    RevealCaretFold(document);
}

void ToggleAllFolds(EditorDocument* document) {
    if (!document || !tk::IsEditorWidget(document->editor)) return;
    CompletePendingFoldLevels(*document);
    const bool fold = FoldsSource(document) && Send(document->editor, sci::SCI_GETALLLINESVISIBLE) != 0;
    SetAllFolds(document, fold);
}

void SetAllFolds(EditorDocument* document, bool fold) {
    if (!document || !tk::IsEditorWidget(document->editor)) return;
    CompletePendingFoldLevels(*document);
    const int editor = document->editor;
    const int lines = LineCount(editor);
    for (int line = 0; line < lines; ++line) {
        if (!IsHeaderLine(editor, line)) continue;
        if (IsExpanded(editor, line) == fold) Send(editor, sci::SCI_TOGGLEFOLD, U(line));
    }
    Send(editor, sci::SCI_SCROLLCARET);
    if (fold) RevealCaretFold(document);
}

void RevealCaretFold(EditorDocument* document) {
    if (!document || !tk::IsEditorWidget(document->editor)) return;
    const int editor = document->editor;
    int line = CaretLine(editor);
    if (Send(editor, sci::SCI_GETLINEVISIBLE, U(line))) return;
    while (line > 0 && !Send(editor, sci::SCI_GETLINEVISIBLE, U(line))) {
        const int parent = static_cast<int>(Send(editor, sci::SCI_GETFOLDPARENT, U(line)));
        if (parent < 0 || parent >= line) break;  // no parent: a broken level run
        line = parent;
    }
    const auto position = Send(editor, sci::SCI_GETLINEINDENTPOSITION, U(line));
    Send(editor, sci::SCI_SETSEL, static_cast<std::uintptr_t>(position), position);
}

std::string GetFoldState(int editor) {
    std::string text;
    if (!tk::IsEditorWidget(editor)) return text;
    CompleteEditorFoldLevels(editor);
    const int lines = LineCount(editor);
    for (int line = 0; line < lines; ++line) {
        if (!IsHeaderLine(editor, line) || IsExpanded(editor, line)) continue;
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
        const int line = number - 1;
        if (line >= 0 && line < LineCount(editor) && IsHeaderLine(editor, line))
            Send(editor, sci::SCI_TOGGLEFOLD, U(line));
    }
}

void ResetFolding(EditorDocument* document) {
    if (!document || !tk::IsEditorWidget(document->editor)) return;
    // Base levels replace any a parse left to apply; a source document's are finished.
    if (HasFlag(*document, DocSource))
        CompletePendingFoldLevels(*document);
    else
        DropPendingFoldLevels(*document);
    const int editor = document->editor;
    const int lines = LineCount(editor);
    if (!HasFlag(*document, DocSource)) {
        for (int line = 0; line < lines; ++line) Send(editor, sci::SCI_SETFOLDLEVEL, U(line), kFoldBase);
        document->foldLevels = PlainFoldLevels(lines);
    }
    Send(editor, sci::SCI_SHOWLINES, 0, lines - 1);
}

}  // namespace editor
