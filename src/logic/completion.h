// Auto-completion lists computed from the text, the completion words and the outline
// entries, apart from showing them: the caller sends what the decision says.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "logic/keywords.h"
#include "logic/name_table.h"
#include "logic/outline_parser.h"

namespace editor {

// The word before `position` of `text` (the character just before a "."), skipping
// one bracketed index: "items[i]" gives items. "" when there is none.
std::string_view GetExpressionBefore(std::string_view text, int position);

// A completion entry takes 12 bytes: its kind (1 to 8) shares a word with its type's
// number. Only members need their owner: a part keeps it with them (OwnedMember).
inline constexpr unsigned kIndexedTypeBits = 28;
inline constexpr std::uint32_t kNoIndexedType = (1u << kIndexedTypeBits) - 1;

// What completion looks up in one document's outline entries, built once per parse
// and then kept up with each reparse, so that a keystroke costs a few binary searches
// instead of a pass over every entry: the names ignoring case (a typed prefix is a
// range there), the starts of the classes and functions and the class members by
// owner. The entries are in text order, so by start, and in the order of the
// document's entries of their kinds. Names and types are kept once each, not once per
// entry, and only as written: they are compared lower-cased in place.
struct IndexedEntry {
    std::uint32_t name = 0;                                  // in the part's names
    std::uint32_t type : kIndexedTypeBits = kNoIndexedType;  // in the part's names; kNoIndexedType when none
    std::uint32_t kind : 32 - kIndexedTypeBits = 0;
    int start = 0;
};
static_assert(kOutlineField < (1 << (32 - kIndexedTypeBits)), "every indexed kind fits its bits");

// A field or method with the start of the class or interface that owns it.
struct OwnedMember {
    int ownerStart = kNoOwner;
    std::uint32_t at = 0;  // in the part's entries
};

struct DocumentCompletionIndex {
    int document = 0;
    // The names and types as written, with the number of entries that use each;
    // `unused` counts those no entry uses any more.
    NameTable names;
    std::vector<std::uint32_t> uses;
    std::size_t unused = 0;
    std::vector<IndexedEntry> entries;  // of kinds 1 to 8, in entry order
    // Positions in `entries` by lower-cased name (each entry is in one of the first
    // three); among equal names those with a declared type come first, then the others,
    // each in entry order: a name's first typed entry is the first of its name.
    std::vector<std::uint32_t> globalsByName;  // consts, functions, globals, interfaces, classes
    std::vector<std::uint32_t> localsByName;
    std::vector<std::uint32_t> membersByName;  // fields and methods
    std::vector<std::uint32_t> classesByName;  // kind 6 only
    std::vector<OwnedMember> membersByOwner;   // by owner, then in entry order
    std::vector<int> classStarts;
    std::vector<int> functionStarts;  // functions and methods
};

// Every document's part, in the order of the documents' entries in the process-wide
// list (the order in which equal names were found before an index existed).
struct CompletionIndex {
    std::vector<DocumentCompletionIndex> documents;
};

// Rebuilds the part of `document` from its entries in `entries` (after a parse); a
// document without entries loses its part.
void IndexDocumentCompletion(CompletionIndex& index, const OutlineEntryList& entries, int document);
// The same in two halves, so that the building may run on another thread: the part is
// made from the document's entries in `entries` and nothing else (the list may be a
// parse's own, not yet put in place), and then takes the place of the document's part
// in `index` (`entries` now the list it belongs to, which orders the parts). The build
// stops early, returning false, once `cancel` is set (looked at between its stages);
// such a part is only to be dropped.
bool BuildDocumentCompletion(const OutlineEntryList& entries, int document, DocumentCompletionIndex& part,
                             const std::atomic<bool>* cancel = nullptr);
void PutDocumentCompletion(CompletionIndex& index, DocumentCompletionIndex part,
                           const OutlineEntryList& entries);
void ForgetDocumentCompletion(CompletionIndex& index, int document);
// After a reparse that only moved the document's entries (OutlineSplice::onlyMoved):
// their positions move with the edit, nothing is built again.
void MoveDocumentCompletion(CompletionIndex& index, int document, const OutlineEdit& edit);
// After a reparse of `document` that `splice` describes (`entries` as it left them):
// the part drops the entries that changed and takes in the new ones. False when the
// part is better built again (much of it changed, or it holds more names no entry uses
// than names in use): it then serves until that is done, its positions moved by the
// edit either way.
bool SpliceDocumentCompletion(CompletionIndex& index, const OutlineEntryList& entries, int document,
                              const OutlineSplice& splice, const OutlineEdit& edit);

// A document's part built again a piece at a time, from the entries as they stand when
// it starts: they must not change before it is done (start again when they do). The
// index keeps the old part meanwhile.
struct CompletionPartBuild {
    bool active = false;
    int document = 0;
    int stage = 0;
    std::size_t next = 0;  // the next entry of the list to take in
    DocumentCompletionIndex part;
    std::vector<std::uint32_t> byName;  // the part's numbers of names, while they are sorted
    std::vector<int> rankOf;            // of the part's names, while the lists are sorted by name
};
void StartCompletionPartBuild(CompletionPartBuild& build, int document);
// Takes in `work` more entries, or sorts one list. True when the part is done and has
// taken the old one's place in `index`.
bool StepCompletionPartBuild(CompletionPartBuild& build, CompletionIndex& index,
                             const OutlineEntryList& entries, std::size_t work);
CompletionIndex BuildCompletionIndex(const OutlineEntryList& entries);

// The name or type `number` of a part, as written.
inline std::string_view IndexedName(const DocumentCompletionIndex& part, std::uint32_t number) {
    return NameAt(part.names, number);
}

// The member list for a variable named `expression` (as written before "."): the
// built-in class members of its declared type, else (with ContextComplete on) the
// sorted fields and methods of the declared class. "" when none.
std::string ComputeMemberList(const CompletionIndex& index, int document, std::string_view expression,
                              bool contextComplete);

// The blank-separated words starting with `prefix` (ignoring case), with the outline
// names in scope at `position` when ContextComplete is on. `count` gets their number.
std::string ComputeWordList(const KeywordTables& tables, const CompletionIndex& index, int document,
                            int position, int textLength, std::string_view prefix, bool contextComplete,
                            int* count);

struct AutoCompleteQuery {
    // The document's bytes from textBase on, at least up to the caret's line end (the
    // whole text when textBase is 0 and textLength -1).
    std::string_view text;
    int textBase = 0;
    int textLength = -1;  // the whole text's length; -1: textBase + text.size()
    int caret = 0;
    int document = 0;
    bool contextComplete = true;  // ContextComplete setting
    bool listActive = false;      // a list is showing
    std::string_view lastList;    // the document's last shown list
};

enum class AutoCompleteAction {
    Cancel,  // the list closes; the last list becomes ""
    Show,    // the list shows `list` for typedLength bytes typed; the last list becomes it
    Keep,    // the same list is already showing: nothing to send
};

struct AutoCompleteDecision {
    AutoCompleteAction action = AutoCompleteAction::Cancel;
    int typedLength = 0;  // bytes of the word typed so far
    std::string list;
};

// A typed character that may open or refresh the list (in code, not in a comment,
// remark or string): an ASCII letter or digit, "#", "%", ".", "?" or "_".
bool TypedCharacterOpensCompletion(char32_t ch);
// Styles in which nothing is completed or corrected: comment, remark, string.
bool IsCommentOrStringStyle(int style);

// What a keystroke does to the auto-completion list.
AutoCompleteDecision DecideAutoComplete(const KeywordTables& tables, const CompletionIndex& index,
                                        const AutoCompleteQuery& query);

// EnterComplete values.
inline constexpr int kEnterCancels = 0;    // Return closes the list and breaks the line
inline constexpr int kEnterCompletes = 1;  // Return completes the word only
inline constexpr int kEnterCompletesAndBreaks = 2;

struct ReturnKeyPlan {
    bool cancelList = false;    // close the list
    bool completeList = false;  // insert the chosen item
    bool clearLastList = false;
    bool breakLine = false;    // type the line end, then scroll to the caret
    bool correctCase = false;  // keyword case of the word before the new line end
    bool indent = false;       // copy the indentation of the line above
};

// The Return key in a document editor (values of EnterComplete other than 0 and 1
// act as 2, the default).
ReturnKeyPlan DecideReturnKey(bool listActive, int enterComplete, bool autoCase, bool autoIndent);

}  // namespace editor
