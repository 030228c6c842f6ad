/*
 * Builds TextEdit values and jump targets from plain inputs, without touching an editor. Selection
 * bounds may arrive in either order and are ordered first. The path helpers chain together:
 * ChooseInsertPathStart gives the requester's folder, MakeInsertedPath trims that folder off the
 * chosen path, and InsertFilePath puts the quoted result in place of the selection.
 */
#include "logic/editing_commands.h"

#include <algorithm>
#include <cstdlib>

#include "logic/paths.h"

namespace editor {

namespace {

constexpr char kQuote = '"';

bool IsDeclarationKind(int kind) {
    return kind == kOutlineFunction || kind == kOutlineClass || kind == kOutlineMethod;
}

}  // namespace

TextEdit WrapInParentheses(std::string_view selected, int selectionStart, int selectionEnd) {
    const int start = std::min(selectionStart, selectionEnd);
    const int end = std::max(selectionStart, selectionEnd);
    TextEdit edit;
    edit.start = start;
    edit.end = end;
    edit.text.reserve(selected.size() + 2);
    edit.text.push_back('(');
    edit.text.append(selected);
    edit.text.push_back(')');
    // The original text stays selected inside the parentheses: [4,7) holding "abc" becomes "(abc)"
    // with anchor 5 and caret 8.
    edit.anchor = start + 1;
    edit.caret = start + 1 + static_cast<int>(selected.size());
    return edit;
}

std::string DocumentDataFolder(std::string_view documentPath, const core::PlatformRules& rules) {
    if (documentPath.empty()) return {};
    std::string folder = core::PathFolder(documentPath, rules);
    folder += core::PathFileName(documentPath, true, rules);
    folder += kDataFolderSuffix;
    folder.push_back(rules.separator);
    return folder;
}

std::string ChooseInsertPathStart(std::string_view documentPath, std::string_view lastOpenPath,
                                  bool dataFolderExists, const core::PlatformRules& rules) {
    if (documentPath.empty()) return std::string(lastOpenPath);
    if (dataFolderExists) return DocumentDataFolder(documentPath, rules);
    return core::PathFolder(documentPath, rules);
}

std::string MakeInsertedPath(std::string_view chosenPath, std::string_view startFolder, bool sourceDocument) {
    std::string path(chosenPath);
    if (sourceDocument) {
        // The prefix test compares bytes exactly, so a path outside the start folder, or one
        // differing only in letter case, stays as chosen.
        if (!startFolder.empty() && chosenPath.starts_with(startFolder)) path.erase(0, startFolder.size());
        std::replace(path.begin(), path.end(), '\\', '/');
    }
    return kQuote + path + kQuote;
}

TextEdit InsertFilePath(std::string_view chosenPath, std::string_view startFolder, bool sourceDocument,
                        int selectionStart, int selectionEnd) {
    TextEdit edit;
    edit.start = std::min(selectionStart, selectionEnd);
    edit.end = std::max(selectionStart, selectionEnd);
    edit.text = MakeInsertedPath(chosenPath, startFolder, sourceDocument);
    // Anchor and caret meet after the closing quote, so nothing is left selected.
    edit.anchor = edit.caret = edit.start + static_cast<int>(edit.text.size());
    return edit;
}

JumpTarget JumpToDefinition(bool sourceDocument, const OutlineEntryList& entries, int document, int caretLine,
                            int lineCount, int direction) {
    if (direction == 0) return {};
    const bool down = direction > 0;
    if (!sourceDocument) return {down ? JumpKind::PageDown : JumpKind::PageUp, 0};

    const OutlineEntry* nearest = nullptr;
    for (const OutlineEntry& entry : entries) {
        if (entry.document != document || !IsDeclarationKind(entry.kind)) continue;
        // Entries on the caret's own line are skipped in both directions.
        if (down ? entry.line <= caretLine : entry.line >= caretLine) continue;
        // The strict "<" keeps the first entry met when two are equally far away.
        if (!nearest || std::abs(entry.line - caretLine) < std::abs(nearest->line - caretLine))
            nearest = &entry;
    }
    if (nearest) return {JumpKind::Line, nearest->line};
    // With no declaration in that direction, the jump goes to the last line (0 for an empty
    // document) or to the first.
    return {JumpKind::Line, down ? std::max(lineCount - 1, 0) : 0};
}

}  // namespace editor
