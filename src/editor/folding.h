// Folds of a document editor: the levels from the outline parser applied to the
// component, the folding commands, and the fold state text kept with a file's position.
#pragma once

#include <string>
#include <vector>

#include "editor/document_records.h"

namespace editor {

// Toggles the fold at the line (negative: the caret's line). With `headerOnly` a line
// that is not a header does nothing (a margin click); without it the component folds
// the block that holds the line (the command).
void ToggleFoldAt(EditorDocument* document, int line, bool headerOnly);
// Folds everything when nothing is folded, else unfolds everything.
void ToggleAllFolds(EditorDocument* document);
// Folds (true) or unfolds (false) every header line.
void SetAllFolds(EditorDocument* document, bool fold);
// Moves the caret out of a collapsed fold, to the indentation of the visible line that
// holds it.
void RevealCaretFold(EditorDocument* document);

// The 1-based numbers of the collapsed header lines, ascending, joined by ",".
std::string GetFoldState(int editor);
// Toggles each listed header line (1-based); pieces that are not numbers or name no
// header are skipped.
void RestoreFolds(int editor, const std::string& foldState);

}  // namespace editor
