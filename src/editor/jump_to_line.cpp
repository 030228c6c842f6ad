#include "editor/jump_to_line.h"

#include <algorithm>

#include "editor/document_records.h"
#include "editor/editor_text.h"
#include "editor/notifications.h"
#include "toolkit/editor_widget.h"

namespace editor {

void JumpToLine(int editor, int line, bool select, bool temporary) {
    if (!tk::IsEditorWidget(editor) || line < 1) return;
    const int index = std::min(line, GetEditorLineCount(editor)) - 1;
    // Unfolded before the caret moves and the view is centred: a line inside a folded
    // block has no place on screen to centre.
    RevealEditorLine(editor, index);
    MoveEditorCaretToLine(editor, index);
    if (select) SelectEditorLine(editor, index, false);
    CentreEditorCaret(editor);
    if (select && temporary) {
        NoteBriefSelection(editor);
        PublishDocumentEvent(DocumentEvent::LineSelectedBriefly, FindEditorDocument(editor));
    }
}

}  // namespace editor
