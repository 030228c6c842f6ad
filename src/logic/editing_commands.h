// The small editing commands as pure transformations: wrapping the selection in
// parentheses, the quoted path an inserted file path becomes, and the line a jump
// between declarations goes to.
#pragma once

#include <string>
#include <string_view>

#include "logic/outline_parser.h"
#include "logic/platform_rules.h"
#include "logic/text_edits.h"

namespace editor {

// The selected text [start, end) (`selected`) between "(" and ")", still selected
// inside them with the caret at its end; an empty selection leaves the caret between
// the two.
TextEdit WrapInParentheses(std::string_view selected, int selectionStart, int selectionEnd);

// --- Inserting a file path ---

inline constexpr std::string_view kDataFolderSuffix = ".data";

// The folder a document's data files live in: its folder + its file name without
// the extension + ".data" + separator ("" for an untitled document).
std::string DocumentDataFolder(std::string_view documentPath,
                               const core::PlatformRules& rules = core::CurrentPlatformRules());
// Where the file requester starts: for an untitled document (no path) the folder last
// used in an open dialog; else the data folder when `dataFolderExists`, otherwise the
// document's own folder.
std::string ChooseInsertPathStart(std::string_view documentPath, std::string_view lastOpenPath,
                                  bool dataFolderExists,
                                  const core::PlatformRules& rules = core::CurrentPlatformRules());
// The text put in place of the selection for a chosen file: the path between double
// quotes. In a source document a path below the start folder is first made relative
// to it and every "\" becomes "/"; other documents get the path as chosen.
std::string MakeInsertedPath(std::string_view chosenPath, std::string_view startFolder, bool sourceDocument);
// That text in place of the selection, the caret after it.
TextEdit InsertFilePath(std::string_view chosenPath, std::string_view startFolder, bool sourceDocument,
                        int selectionStart, int selectionEnd);

// --- Jumping between declarations ---

enum class JumpKind { None, Line, PageUp, PageDown };
struct JumpTarget {
    JumpKind kind = JumpKind::None;
    int line = 0;  // 0-based, for JumpKind::Line
};
inline constexpr int kJumpUp = -1;
inline constexpr int kJumpDown = 1;

// The line a jump goes to from the caret's line. In a source document: the nearest
// function, class or method declaration of `document` strictly above (kJumpUp) or
// below (kJumpDown) the caret's line, the first one met on a tie; none there gives the
// first or the last line. Other documents page up or down. Direction 0: nothing.
JumpTarget JumpToDefinition(bool sourceDocument, const OutlineEntryList& entries, int document, int caretLine,
                            int lineCount, int direction);

}  // namespace editor
