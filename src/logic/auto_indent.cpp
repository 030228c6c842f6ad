/*
 * Copies the indentation of the line above onto a new line.
 */
#include "logic/auto_indent.h"

#include "logic/source_text.h"

namespace editor {

// Stops at the first character that is neither a blank nor a tab. A line made only of blanks and
// tabs is returned whole, and "" gives "".
std::string_view ComputeAutoIndent(std::string_view previousLine) {
    std::size_t end = 0;
    while (end < previousLine.size() && (previousLine[end] == kBlank || previousLine[end] == kTab)) ++end;
    return previousLine.substr(0, end);
}

}  // namespace editor
