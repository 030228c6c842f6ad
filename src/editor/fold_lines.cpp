/*
 * Copies fold levels into an editing component line by line. All three entry points pass through
 * one routine that clips the range to the component's lines and to the level list, skips lines
 * whose kept bits already match, and toggles a header first when MustExpandBeforeRelevel asks for
 * it.
 */
#include "editor/fold_lines.h"

#include <algorithm>

#include "editor/editor_text.h"
#include "logic/fold_levels.h"
#include "toolkit/editor_widget.h"

namespace editor {

void ApplyFoldLevels(EditorDocument& document) {
    ApplyFoldLevelLines(document, 0, static_cast<int>(document.foldLevels.size()));
}

namespace {

// Gives the lines [from, to) the levels `levels` holds from line `firstLine` on.
void ApplyLevelsInRange(int editor, int firstLine, const FoldLevelList& levels, int from, int to) {
    if (!tk::IsEditorWidget(editor)) return;
    const int lines = std::min({GetEditorLineCount(editor), firstLine + static_cast<int>(levels.size()), to});
    for (int line = std::max({from, firstLine, 0}); line < lines; ++line) {
        const int wanted = levels[static_cast<std::size_t>(line - firstLine)];
        const int current = GetEditorFoldLevel(editor, line);
        // Only the kept bits are compared, so a line whose other bits differ is left unwritten.
        if ((current & kFoldKeptBits) == wanted) continue;
        if (IsFoldHeader(current) &&
            MustExpandBeforeRelevel(current, IsEditorFoldExpanded(editor, line), wanted))
            ToggleEditorFold(editor, line);
        SetEditorFoldLevel(editor, line, wanted);
    }
}

}  // namespace

void ApplyFoldLevelLines(EditorDocument& document, int from, int to) {
    ApplyLevelsInRange(document.editor, 0, document.foldLevels, from, to);
}

void ApplyFoldLevelsAt(int editor, int firstLine, const FoldLevelList& levels) {
    ApplyLevelsInRange(editor, firstLine, levels, firstLine, firstLine + static_cast<int>(levels.size()));
}

}  // namespace editor
