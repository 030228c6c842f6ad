/*
 * Maps the three line-end kinds to the component's modes through a fixed table indexed by
 * LineEndingIndex. It tells a text's kind from its first line end, and sets a document's kind,
 * passing whether any of its line ends differs.
 */
#include "editor/line_endings.h"

#include "editor/editor_text.h"

namespace editor {
namespace {

constexpr std::array<LineEndingEntry, 3> kLineEndings = {{
    {kEditorEolLf, 1, "\n", "LF"},
    {kEditorEolCrLf, 2, "\r\n", "CRLF"},
    {kEditorEolCr, 1, "\r", "CR"},
}};

}  // namespace

const std::array<LineEndingEntry, 3>& LineEndingTable() {
    return kLineEndings;
}

int DetectLineEnding(std::string_view text) {
    const std::size_t at = text.find_first_of("\r\n");
    if (at == std::string_view::npos || text[at] == '\n') return LineEndingLF;
    // A CR at the very end of the text counts as CR, since no LF follows it.
    return (at + 1 < text.size() && text[at + 1] == '\n') ? LineEndingCRLF : LineEndingCR;
}

bool HasOnlyLineEnding(std::string_view text, int index) {
    if (index == LineEndingLF) return text.find('\r') == std::string_view::npos;
    if (index == LineEndingCR) return text.find('\n') == std::string_view::npos;
    // Every hit must be a CR followed by an LF; the next search starts just past that pair.
    for (std::size_t at = text.find_first_of("\r\n"); at != std::string_view::npos;
         at = text.find_first_of("\r\n", at + 2)) {
        if (text[at] == '\n' || at + 1 >= text.size() || text[at + 1] != '\n') return false;
    }
    return true;
}

void SetLineEnding(EditorDocument* document, int index) {
    // An out-of-range index leaves the document untouched.
    if (!document || index < 0 || index >= static_cast<int>(kLineEndings.size())) return;
    document->lineEnding = index;
    // The component's conversion walks the text a byte at a time even when nothing
    // changes, as for nearly every file at its load.
    const bool convert = !HasOnlyLineEnding(PeekEditorText(document->editor), index);
    ConvertEditorLineEndings(document->editor, kLineEndings[static_cast<std::size_t>(index)].mode, convert);
}

}  // namespace editor
