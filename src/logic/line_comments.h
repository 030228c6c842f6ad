// Commenting and uncommenting whole lines with the languages' "'" comment, as pure
// transformations of the selected lines' text. The comment prefix is "'" padded with
// blanks to the tab width, so commented code keeps its columns.
#pragma once

#include <string>
#include <string_view>

#include "logic/text_edits.h"

namespace editor {

inline constexpr char kCommentMark = '\'';

// "'" followed by tabWidth - 1 blanks: tabWidth characters (at least the mark).
std::string MakeCommentPrefix(int tabWidth);

// The lines a line command works on and the selection over them.
struct LineCommandInput {
    // The document text from the start of the selection's first line to the end of
    // the content of its last line (that line's end not included); FindSelectedLines.
    std::string_view lines;
    int linesStart = 0;  // document position of lines[0]
    int anchor = 0;      // the selection, document positions
    int caret = 0;
    int tabWidth = 2;
};

// Comments (`comment` true) or uncomments every line of the block.
// Commenting puts the prefix at the start of every line, blank lines included.
// Uncommenting looks for the "'" right after a line's indentation and removes it with
// up to tabWidth - 1 blanks, or tabs, that follow it: the longest such run first, so
// "'" directly followed by code loses only the "'".
// Selection afterwards: over several lines, the whole lines (caret at the first line's
// start, anchor at the end of the last line); an empty selection at the start of a
// single line puts the caret two bytes into the line after commenting and after
// uncommenting alike (moved back to the line's end or to a character's start where
// the line is too short for that); any other selection keeps its place in the text.
// Each changed line is its own replacement.
MultiRangeEdit CommentLines(const LineCommandInput& input, bool comment);

// Comments every line of the block unless every line that holds anything is already
// commented ("'" after its indentation); then removes the exact prefix from each line
// that starts with it after its indentation. A "'" without the full prefix stays.
// Blank lines count neither way; a block of blank lines is left alone. Over several
// lines the whole lines are selected afterwards; otherwise the selection keeps its
// place in the text.
MultiRangeEdit ToggleLineComments(const LineCommandInput& input);

}  // namespace editor
