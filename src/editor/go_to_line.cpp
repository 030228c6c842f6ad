#include "editor/go_to_line.h"

#include <algorithm>
#include <limits>

#include "core/text_helpers.h"
#include "editor/documents.h"
#include "editor/editor_text.h"
#include "editor/source_text.h"
#include "toolkit/editor_widget.h"

namespace editor {

std::optional<int> ParseGoToLine(std::string_view text, int lineCount) {
    text = core::TrimBlanks(text);
    constexpr int kDecimalBase = 10;
    constexpr long long kSaturated = std::numeric_limits<int>::max();
    long long number = 0;
    std::size_t digits = 0;
    for (char c : text) {
        if (!IsAsciiDigit(static_cast<unsigned char>(c))) break;
        // Saturates: every further digit keeps the number above any line count.
        number = std::min(kSaturated, number * kDecimalBase + (c - '0'));
        ++digits;
    }
    if (digits == 0 || number < 1 || number > lineCount) return std::nullopt;
    return static_cast<int>(number);
}

void JumpToLine(int editor, int line, bool select, bool temporary) {
    if (!tk::IsEditorWidget(editor) || line < 1) return;
    const int index = std::min(line, GetEditorLineCount(editor)) - 1;
    // Unfolded before the caret moves and the view is centred: a line inside a folded
    // block has no place on screen to centre.
    RevealEditorLine(editor, index);
    MoveEditorCaretToLine(editor, index);
    if (select) SelectEditorLine(editor, index, false);
    CentreEditorCaret(editor);
    if (select && temporary) PublishDocumentEvent(DocumentEvent::LineSelectedBriefly, FindEditorDocument(editor));
}

}  // namespace editor
