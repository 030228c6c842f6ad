// Identifier classes for the lexer: what a word names (constant, global, local,
// field, class) from the outline entries, through an index built once per styling
// run so that a word costs lookups, not a walk over every entry.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "logic/outline_parser.h"
#include "logic/source_text.h"

namespace editor {

struct IdentifierIndex {
    enum NameFlag : unsigned {
        kFieldHere = 1u << 0,
        kGlobalHere = 1u << 1,
        kConstHere = 1u << 2,
        kGlobalElsewhere = 1u << 3,
        kConstElsewhere = 1u << 4,
        kClassAnywhere = 1u << 5,
    };

    struct NameInfo {
        unsigned flags = 0;            // NameFlag bits
        std::vector<int> localStarts;  // this document's locals and parameters, ascending
    };
    struct Name {
        std::string name;  // as written: names are compared as written
        NameInfo info;
    };
    // A slot of the open-addressed name table: names[index - 1] (index 0: free), with
    // part of the name's hash so that most probes that miss compare no text.
    struct NameSlot {
        std::uint32_t index = 0;
        std::uint32_t hash = 0;
    };

    // The document's entries by start: the kind of the first entry at each start.
    std::vector<std::pair<int, int>> kindAtStart;
    std::vector<int> functionStarts;  // functions and methods, ascending
    std::vector<Name> names;          // each name once
    std::vector<NameSlot> nameSlots;  // power-of-two size, at most half full
};

// The index for styling `document` from the entries of every document.
IdentifierIndex BuildIdentifierIndex(const OutlineEntryList& entries, int document);
// After a reparse that only moved the document's entries (OutlineSplice::onlyMoved):
// the positions move with the edit.
void MoveIdentifierIndex(IdentifierIndex& index, const OutlineEdit& edit);

// The style of the identifier `token` at byte `position` of the document:
// 3, 11 const, 12 global, 13 local, 14 field or 15 class. `text` holds the document's
// bytes from `textBase` (0, or the start of a line) to the end of the text.
// A run that classifies its words in text order passes a cursor: each lookup then
// goes on from where the last one left off instead of searching the whole index.
struct IdentifierCursor {
    int position = -1;  // of the last lookup (-1: none yet)
    std::size_t kindAt = 0;
    std::size_t functionAt = 0;
};
int ClassifyIdentifier(const IdentifierIndex& index, std::string_view text, int position,
                       std::string_view token, int textBase = 0, IdentifierCursor* cursor = nullptr);

}  // namespace editor
