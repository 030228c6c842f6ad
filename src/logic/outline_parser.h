// The source outline parser: one pass over a document's UTF-8 bytes that finds its
// declarations and comment markers (OutlineEntry records) and the fold level of every
// line. It knows the language by keywords and per-line rules, not as a compiler does.
#pragma once

#include <atomic>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "logic/compact_text.h"
#include "logic/fold_levels.h"

namespace editor {

enum OutlineKind : int {
    kOutlineConst = 1,
    kOutlineFunction = 2,
    kOutlineGlobal = 3,
    kOutlineLocal = 4,  // also a parameter
    kOutlineInterface = 5,
    kOutlineClass = 6,  // also Struct
    kOutlineMethod = 7,
    kOutlineField = 8,
    kOutlineMarkedComment = 9,  // a comment starting with "'?"
    kOutlineRegion = 10,        // "'#Region" with a text
    kOutlineRemarkStart = 11,
    kOutlineRemarkEnd = 12,
};

inline constexpr int kNoOwner = -1;

// A large document holds hundreds of thousands of entries: the kind and the depth
// share one word, and the type (one word, rarely long) keeps 11 bytes in place, which
// keeps an entry at 52 bytes.
inline constexpr int kOutlineDepthBits = 24;
// Deeper blocks are recorded at this depth.
inline constexpr int kMostOutlineDepth = (1 << (kOutlineDepthBits - 1)) - 1;

struct OutlineEntry {
    int document = 0;  // the owning document's number, chosen by the caller
    int line = 0;      // 0-based
    int start = 0;     // byte position of the name token (of the "'" for kinds 9 and 10)
    int end = 0;       // end of the name token (of the line for kinds 9 and 10)
    // Start of the class or interface entry (same document) whose body holds this
    // entry; a class or interface that opens the scope is its own owner.
    int ownerStart = kNoOwner;
    int kind : 32 - kOutlineDepthBits = 0;
    int depth : kOutlineDepthBits = 0;  // block nesting depth after the entry's token
    core::CompactText name;       // as written; the comment text for kinds 9, 10; the directive for 11, 12
    core::ShortCompactText type;  // declared type of kinds 1, 3, 4, 8 ("" when none)
};
static_assert(sizeof(void*) != 8 || sizeof(OutlineEntry) == 52,
              "an outline entry grew: large documents hold hundreds of thousands");

using OutlineEntryList = std::vector<OutlineEntry>;

// A class or interface whose body the parser is in.
struct OutlineOwner {
    int start = kNoOwner;
    int depth = 0;  // the block depth of its body: the End that leaves it closes the scope
    bool isInterface = false;
};

// Owners a nested one stands in that the parser keeps: classes never closed (a text
// being written, or one that is not code) would otherwise make every checkpoint copy an
// ever longer list. Past this the outermost one is forgotten.
inline constexpr std::size_t kMostOuterOwners = 64;

// The block state a branch of a "#If" starts from or leaves behind.
struct OutlineBranchState {
    int depth = 0;
    int foldLevel = kFoldBase;  // the running level: the line's start level plus its delta so far
    int openRegions = 0;
    int openBraces = 0;
    OutlineOwner owner;  // the innermost one (start kNoOwner: none)
    // The owners a nested class or interface stands in, the outermost first: each takes
    // the members that follow again once the nested one ends. Empty unless nested, so
    // the state of plain code copies without allocating.
    std::vector<OutlineOwner> outerOwners;
    bool externFlag = false;     // in an Extern section: declarations have no bodies
    bool externInClass = false;  // after an Extern line inside a class body
};

// An open "#If". Every branch is parsed from the state after the "#If", as if the
// others were not there, and the text after "#End" goes on from the end of the first
// branch: a class header written once per branch, or a whole module body in the
// "#Else" branch, then balances against the one "End" that follows.
struct OutlineConditional {
    OutlineBranchState afterIf;
    OutlineBranchState firstBranchEnd;
    bool inLaterBranch = false;
};

struct OutlineParse {
    OutlineEntryList entries;  // in text order
    FoldLevelList foldLevels;  // one per line, the last line included
    bool hasMain = false;      // a function named exactly "Main"
};

// Where a later parse can begin again: the parser's whole state where a line starts
// (everything else it keeps ends with the line). Positions are the text's bytes.
struct OutlineCheckpoint {
    int line = 0;
    int position = 0;          // where the line starts
    OutlineBranchState block;  // depth, fold level, marker folds, owners, extern flags
    int remarkDepth = 0;
    bool inRemark = false;
    std::vector<OutlineConditional> conditionals;
};

// The checkpoints of the last parse, about kOutlineCheckpointLines lines apart (the
// first at the text's start), with what that parse was given.
inline constexpr int kOutlineCheckpointLines = 128;
struct OutlineCheckpoints {
    std::vector<OutlineCheckpoint> list;
    std::size_t textLength = 0;
    int lineCount = 0;  // of that text
    FoldOptions options;
};

// The bytes changed since the last parse, in the text as it is now: [start, end)
// stands where [start, end - delta) stood (start -1: nothing changed).
struct OutlineEdit {
    int start = -1;
    int end = 0;
    int delta = 0;
};
void NoteOutlineInsertion(OutlineEdit& edit, int position, int length);
void NoteOutlineDeletion(OutlineEdit& edit, int position, int length);
inline bool HasOutlineEdit(const OutlineEdit& edit) {
    return edit.start >= 0;
}
// Where a position of the text before the edit is now (kNoOwner stays): kEditedAway
// when the edit changed its byte.
inline constexpr int kEditedAway = -2;
int MoveEditedPosition(const OutlineEdit& edit, int position);

// The splice a finished reparse makes ready a part at a time while the old entries
// serve: the old entries it replaces are compared with the new ones from either end.
// When many are replaced the document's whole new entry list is gathered too (the old
// ones before the reparsed lines copied, the new ones moved in, the old ones after
// copied and moved by the edit), so that putting it in place is a swap; a few are put
// in place in the list itself.
inline constexpr int kOutlineSettleReady = 5;
struct OutlineSettle {
    int stage = 0;
    std::size_t next = 0;      // the next entry of the stage
    std::size_t oldCount = 0;  // the document's old entries
    std::size_t from = 0;      // of those, the ones the reparse replaces: [from, to)
    std::size_t to = 0;
    std::size_t prefix = 0;  // replaced entries that stayed, at either end
    std::size_t suffix = 0;
    bool onlyMoved = false;
    bool linesKept = true;
    bool ownersChanged = false;
    bool hasMain = false;
    bool gathered = false;
    OutlineEntryList entries;  // the document's new list, when gathered
    OutlineEntryList removed;
};

// A parse again after an edit, from the checkpoint before it up to the first old
// checkpoint after it where the parser is in the state the last parse left there:
// from that line on the old entries and levels hold, moved by the edit. It runs in
// steps of a few kilobytes so that the caller can keep its window answering, and
// changes the last parse's results only when it finishes.
struct OutlineReparse {
    bool active = false;
    OutlineEdit edit;
    std::size_t restartIndex = 0;  // the old checkpoint it started from
    std::size_t nextOld = 0;       // the old checkpoint to compare with next
    std::size_t stopIndex = 0;     // where it joined the old parse (size: at the end)
    bool finished = false;
    bool roomMade = false;     // for the entries and levels of the rest of the text
    OutlineCheckpoint resume;  // where the next step begins
    OutlineEntryList entries;  // found from the restart line on
    FoldLevelList foldLevels;
    std::vector<OutlineCheckpoint> checkpoints;
    OutlineSettle settle;
};

// The lines a finished reparse replaced: [firstLine, oldEndLine) of the last parse are
// now [firstLine, newEndLine).
struct OutlineSplice {
    int firstLine = 0;
    int oldEndLine = 0;
    int newEndLine = 0;
    bool hasMain = false;
    // Every entry is the one before, moved by the edit: what is indexed by name and
    // kind stands, only positions move.
    bool onlyMoved = false;
    // And every entry is on the line it was on.
    bool entryLinesKept = false;
    // What the indexes over the entries follow. The document's entries begin at
    // `documentFirst` in the list; the reparse replaced its entries from `spanFirst` on
    // with `spanCount` new ones. Of those, from `firstChanged` on the entries in
    // `removed` (as they were) gave way to `addedCount` new ones; the others are the
    // old ones moved by the edit, though their owners may differ (`ownersChanged`).
    std::size_t documentFirst = 0;
    std::size_t spanFirst = 0;
    std::size_t spanCount = 0;
    std::size_t firstChanged = 0;
    OutlineEntryList removed;
    std::size_t addedCount = 0;
    bool ownersChanged = false;
    // The levels of the lines [firstLine, newEndLine).
    FoldLevelList foldLevels;
};

// False when the last parse left nothing to start from for this text (another length
// than the edit explains, other fold options, FoldMinimum, which changes the levels of
// lines above a block's end): then the whole text is parsed again.
bool StartOutlineReparse(OutlineReparse& reparse, const OutlineCheckpoints& checkpoints,
                         const OutlineEdit& edit, std::size_t textLength, const FoldOptions& options);
// Parses about `bytes` bytes more (to a line end). True when finished. `text` holds
// the document's bytes from `textBase` on, which is at most ReparseTextStart: an
// editing component hands over that part without moving the text before it.
bool StepOutlineReparse(OutlineReparse& reparse, std::string_view text, int document,
                        const OutlineCheckpoints& checkpoints, std::size_t bytes, std::size_t textBase = 0);
inline int ReparseTextStart(const OutlineReparse& reparse, const OutlineCheckpoints& checkpoints) {
    return checkpoints.list[reparse.restartIndex].position;
}
// Makes the splice of a finished reparse ready, about `work` entries more, reading the
// old entries in `list` without changing them. True when it is ready. Nothing but the
// reparse's own may change the document's entries in between (else start again).
bool StepOutlineSplice(OutlineReparse& reparse, int document, const OutlineEntryList& list,
                       const OutlineCheckpoints& checkpoints, std::size_t work);
inline bool IsOutlineSpliceReady(const OutlineReparse& reparse) {
    return reparse.finished && reparse.settle.stage == kOutlineSettleReady;
}
// Puts a finished reparse's results in place of the old ones (making the splice ready
// first when it is not): the document's entries in `list`, its checkpoints, and its
// levels in `foldLevels` unless that is empty (an editing component that holds every
// level takes those of the reparsed lines from the splice).
OutlineSplice FinishOutlineReparse(OutlineReparse& reparse, int document, OutlineEntryList& list,
                                   FoldLevelList& foldLevels, OutlineCheckpoints& checkpoints);
// All three at once. False (nothing changed) when it cannot start.
bool ReparseSourceOutline(std::string_view text, int document, const FoldOptions& options,
                          const OutlineEdit& edit, OutlineEntryList& list, FoldLevelList& foldLevels,
                          OutlineCheckpoints& checkpoints, OutlineSplice* splice);

// Parses a whole source document. Every byte of the text counts, an embedded NUL too.
OutlineParse ParseSourceOutline(std::string_view text, int document, const FoldOptions& options = {});
// The same into storage the caller keeps: the document's entries in `list` are
// replaced by the new ones (appended together, in text order), `foldLevels` gets one
// level per line. Reusing the process-wide list and a per-document level vector
// spares copying and fresh memory on every parse. True when the text has a Main.
// `checkpoints`, when given, receives where a later reparse can start. A parse on
// another thread stops early once `cancel` is set (checked every few lines while
// checkpoints are taken); its results are then incomplete and only to be dropped.
bool ParseSourceOutlineInto(std::string_view text, int document, const FoldOptions& options,
                            OutlineEntryList& list, FoldLevelList& foldLevels,
                            OutlineCheckpoints* checkpoints = nullptr,
                            const std::atomic<bool>* cancel = nullptr);

// Whether the "If" whose word ends at `afterWord` opens a block (true) or is a
// one-line If (false): a statement after the condition makes it one line.
bool IsBlockIfLine(std::string_view text, std::size_t afterWord);
// True when a "," follows `position` within the same statement (strings skipped).
bool FindDeclarationComma(std::string_view text, std::size_t position);
// The rest of the line from `position` without its first `skip` characters, trimmed
// of blanks; `byteLength` receives the byte length from `position` to the line end.
std::string ReadSourceLine(std::string_view text, std::size_t position, int skip, int* byteLength);
// The nearest byte before `position` that is not a blank, tab, CR or LF (0: none).
char GetPreviousNonBlank(std::string_view text, std::size_t position);

// The process-wide entry list is the caller's: these keep one document's entries
// together and in text order.
void ForgetOutlineEntries(OutlineEntryList& list, int document);
// The document's entries in `list` give way to `entries`, which come after the others.
// `entries` may begin with `room` blank entries (a document number of none), left by a
// parse made apart from the list for the others' entries as they were: with as many
// others now, they move into that room and a large document's entries stay where they
// are, instead of all being moved after them in one go.
void ReplaceOutlineEntries(OutlineEntryList& list, int document, OutlineEntryList entries,
                           std::size_t room = 0);
// Records a remark the lexer found open at the end of the text, unless an entry of
// kind 11 already starts there. True when an entry was added.
bool RecordOpenRemark(OutlineEntryList& list, int document, int remarkStart);
// The owner entry of `entry`, null when none.
const OutlineEntry* FindOwnerEntry(const OutlineEntryList& list, const OutlineEntry& entry);

}  // namespace editor
