// Auto-completion lists computed from the text, the completion words and the outline
// entries, apart from showing them: the caller sends what the decision says.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "logic/keywords.h"
#include "logic/outline_parser.h"

namespace editor {

// The word before `position` of `text` (the character just before a "."), skipping
// one bracketed index: "items[i]" gives items. "" when there is none.
std::string_view GetExpressionBefore(std::string_view text, int position);

// What completion looks up in one document's outline entries, built once per parse
// so that a keystroke costs a few binary searches instead of a pass over every
// entry: the names by their lower-cased form (a typed prefix is a range there), the
// starts of the classes and functions, the locals and the class members by position
// and by owner, and the declared types and classes by lower-cased name.
struct IndexedEntry {
    std::uint32_t offset = 0;  // of the lower-cased name in the arena; the name and type follow
    std::uint32_t lowerLength = 0;
    std::uint32_t nameLength = 0;
    std::uint32_t typeLength = 0;
    int start = 0;
    int sequence = 0;  // the entry's place among the document's entries
    int kind = 0;
    int ownerStart = kNoOwner;
    int nameRank = 0;  // place of the lower-cased name among the document's, in byte order
};

struct DocumentCompletionIndex {
    int document = 0;
    std::string arena;
    std::vector<IndexedEntry> entries;  // of kinds 1 to 8, in entry order
    // Positions in `entries`:
    std::vector<std::uint32_t> globalsByName;  // consts, functions, globals, interfaces, classes
    std::vector<std::uint32_t> localsByName;
    std::vector<std::uint32_t> localsByStart;
    std::vector<std::uint32_t> membersByName;  // fields and methods
    std::vector<std::uint32_t> membersByStart;
    std::vector<std::uint32_t> membersByOwner;
    std::vector<std::uint32_t> typedByName;    // entries with a declared type
    std::vector<std::uint32_t> classesByName;  // kind 6 only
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
void ForgetDocumentCompletion(CompletionIndex& index, int document);
// After a reparse that only moved the document's entries (OutlineSplice::onlyMoved):
// their positions move with the edit, nothing is built again.
void MoveDocumentCompletion(CompletionIndex& index, int document, const OutlineEdit& edit);
CompletionIndex BuildCompletionIndex(const OutlineEntryList& entries);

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
