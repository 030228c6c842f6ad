// The fold levels the outline parser computed, handed to a document's editing component.
#pragma once

#include "editor/document_records.h"
#include "logic/fold_levels.h"

namespace editor {

// Gives every line of the component the level the last parse computed; a collapsed
// header that no longer opens a block is expanded first, so no lines stay hidden.
void ApplyFoldLevels(EditorDocument& document);
// The same for the lines [from, to) only (clipped to the lines there are).
void ApplyFoldLevelLines(EditorDocument& document, int from, int to);
// Gives the lines from `firstLine` on the levels in `levels`, as ApplyFoldLevelLines.
void ApplyFoldLevelsAt(int editor, int firstLine, const FoldLevelList& levels);

}  // namespace editor
