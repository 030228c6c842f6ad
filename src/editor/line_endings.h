// The line ends a document may use, told from its text, and given to its component.
#pragma once

#include <array>
#include <string_view>

#include "editor/document_records.h"

namespace editor {

struct LineEndingEntry {
    int mode;  // the editing component's end-of-line mode
    int length;
    const char* sequence;
    const char* name;
};
enum LineEndingIndex : int { LineEndingLF = 0, LineEndingCRLF = 1, LineEndingCR = 2 };
const std::array<LineEndingEntry, 3>& LineEndingTable();

int DetectLineEnding(std::string_view text);
// Whether every line end of `text` is already the one of LineEndingIndex `index`, so a
// conversion to it would change nothing.
bool HasOnlyLineEnding(std::string_view text, int index);
// Makes the line end of LineEndingIndex `index` the document's own, converting the
// text's line ends to it where any differs.
void SetLineEnding(EditorDocument* document, int index);

}  // namespace editor
