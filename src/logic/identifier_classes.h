// Identifier classes for the lexer: what a word names (constant, global, local,
// field, class) from the outline entries, through an index built once per styling
// run so that a word costs lookups, not a walk over every entry.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "logic/name_table.h"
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
    static constexpr int kNameFlagCount = 6;

    // The declarations that give a name each flag, so that one going drops the flag
    // only when it was the last.
    struct NameCounts {
        std::array<std::uint32_t, kNameFlagCount> counts{};
        unsigned flags = 0;            // NameFlag bits: the counts above 0
        std::uint32_t locals = 0;      // in `locals`,
        std::uint32_t firstLocal = 0;  // from this one on
    };
    struct Local {
        std::uint32_t name = 0;
        int start = 0;
    };

    int document = 0;
    // The document's entries in entry order (which is text order): their starts and kinds.
    std::vector<int> starts;
    std::vector<std::uint8_t> kinds;
    std::vector<int> functionStarts;  // functions and methods, ascending
    std::vector<Local> locals;        // the document's locals and parameters, by name then start
    NameTable names;                  // as written: names are compared as written
    std::vector<NameCounts> counts;   // by name number
    std::size_t unusedNames = 0;      // names no declaration uses any more
};

// The index for styling `document` from the entries of every document.
IdentifierIndex BuildIdentifierIndex(const OutlineEntryList& entries, int document);
// The index built a piece at a time, from the entries as they stand when it starts:
// they must not change before it is done (start again when they do).
struct IdentifierIndexBuild {
    bool active = false;
    std::size_t next = 0;  // the next entry of the list to take in
    IdentifierIndex index;
};
void StartIdentifierIndexBuild(IdentifierIndexBuild& build, int document);
// Takes in `work` more entries. True when the index is done (in build.index).
bool StepIdentifierIndexBuild(IdentifierIndexBuild& build, const OutlineEntryList& entries, std::size_t work);
// After a reparse that only moved the document's entries (OutlineSplice::onlyMoved):
// the positions move with the edit.
void MoveIdentifierIndex(IdentifierIndex& index, const OutlineEdit& edit);
// After a reparse of document `spliced` that `splice` describes (`entries` as it left
// them): the index drops the declarations that changed and takes in the new ones. An
// index of another document follows the names only. False when the index is better
// built again (most of it changed, or it holds more names no declaration uses than
// names in use): it then serves until that is done, its positions moved by the edit
// either way.
bool SpliceIdentifierIndex(IdentifierIndex& index, const OutlineEntryList& entries, int spliced,
                           const OutlineSplice& splice, const OutlineEdit& edit);
// After RecordOpenRemark put an entry at `remarkStart` among the index's document's.
void NoteIdentifierEntryInserted(IdentifierIndex& index, int remarkStart);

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
