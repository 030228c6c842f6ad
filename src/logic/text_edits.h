// What the editing commands hand back: one replaced range and the selection after it,
// so a command is applied as one undo step through a single replace-range call; and
// the small line and position helpers the commands share. Positions are UTF-8 byte
// offsets into the document, as the editing component counts them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace editor {

// One change of a document: the bytes [start, end) of the document are replaced by
// `text`; then the selection runs from `anchor` to `caret`, positions in the changed
// document. An edit that replaces nothing (start == end, empty text) may still move
// the selection.
struct TextEdit {
    int start = 0;
    int end = 0;
    std::string text;
    int anchor = 0;
    int caret = 0;
};

// True when applying the edit changes the document's text.
bool ChangesText(const TextEdit& edit);

// One replaced range of a document: the bytes [start, end) become `text`.
struct TextReplacement {
    int start = 0;
    int end = 0;
    std::string text;
};

// A change of many lines made as one command: each range, in positions of the document
// as it was, in text order and apart from the others, is replaced on its own, and none
// reaches over a line end. The lines between the ranges are never removed and put back,
// so the editing component keeps their folds and markers. Then the selection runs from
// `anchor` to `caret`, positions in the changed document.
struct MultiRangeEdit {
    std::vector<TextReplacement> replacements;
    int anchor = 0;
    int caret = 0;
};

// The text with the edit's replacements made (the selection is not part of the text).
std::string ApplyReplacements(std::string_view text, const MultiRangeEdit& edit);

// The edit that replaces `oldText` (at document position `textStart`) by `newText`,
// reduced to the bytes that differ: the common beginning and end are left out of the
// replaced range. The selection is the caller's, in the changed document.
TextEdit MakeNarrowEdit(std::string_view oldText, std::string newText, int textStart, int anchor, int caret);

// One line of a text: its start, the end of its content (where its line end begins)
// and the start of the next line (the text's size for the last line).
struct LineSpan {
    int start = 0;
    int contentEnd = 0;
    int next = 0;
};
// The lines of the text; CR LF, CR and LF each end a line. An empty text, and a text
// ending in a line end, have an empty last line.
std::vector<LineSpan> SplitLineSpans(std::string_view text);

// The whole lines a selection touches, as the line commands work on them: from the
// start of the line holding `selectionStart` to the end of the content of the line
// holding `selectionEnd` (a selection ending at the start of a line includes that
// line). Positions outside the text are clamped into it.
struct LineBlockRange {
    int start = 0;
    int end = 0;
};
LineBlockRange FindSelectedLines(std::string_view text, int selectionStart, int selectionEnd);

// `offset` within the line's content moved back onto the start of a character: at most
// the content's length (never into or past the line end) and never inside a UTF-8
// sequence. Negative offsets give 0.
int ClampToLineContent(std::string_view lineContent, int offset);

// The text with every CR LF, CR and LF replaced by `lineEnd` (the document's own
// sequence).
std::string ConvertLineEnds(std::string_view text, std::string_view lineEnd);

}  // namespace editor
