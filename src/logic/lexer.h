// The container lexer: styles (0..15) for a document's raw UTF-8 bytes, one style
// byte per text byte, ready for the editing component (SetEditorStylingBytes). The only
// state carried from one line to the next is the open "#Rem" remark, so styling can
// start at any line whose start state is known and stop as soon as a line's new start
// state equals the one remembered from the last run.
#pragma once

#include <cstdint>
#include <deque>
#include <limits>
#include <string_view>
#include <vector>

#include "logic/identifier_classes.h"
#include "logic/keywords.h"

namespace editor {

struct LexContext {
    const LexerWordTable* words = nullptr;  // keywords and types; null: every word is an identifier
    // Identifier classes while IdentifierStyling is on; null: identifiers keep style 3.
    const IdentifierIndex* identifiers = nullptr;
};

// The start state of a line, as read: a line inside a "#Rem" block holds kLexInRemark
// with the block's depth (nested "#If" counted). A line in code holds 0, or 1 + the
// byte column of the "#Rem" with which the line opens a remark: a run that reaches the
// end of the text inside that remark finds its start there, and the column, unlike a
// position, stays right when lines above change.
using LexLineState = std::uint32_t;
inline constexpr LexLineState kLexInRemark = 0x80000000u;
inline constexpr LexLineState kLexUnknown = 0xFFFFFFFFu;  // lines an edit inserted

// A state kept whole because it does not fit in its line's byte.
struct WideLexLineState {
    int line = 0;
    LexLineState state = 0;
    bool operator==(const WideLexLineState&) const = default;
};

// The start state of every line as the last styling run left it; entry 0 is line 0. A
// large text has hundreds of thousands of lines, so a line's state takes a byte: the
// few that do not fit (a "#Rem" past column 126, a remark nested over 125 deep) are
// marked there and kept whole in `wide`, one entry for each marked line, sorted by
// line. Read and change them through the procedures below.
struct LexLineStates {
    std::vector<std::uint8_t> packed;
    // A run takes its lines in order: when an edit brings a long stretch of marked lines
    // under the limit, their entries go one after another from the front of those left,
    // which a deque drops at once where a vector would move all the others each time.
    std::deque<WideLexLineState> wide;
    bool operator==(const LexLineStates&) const = default;
};

// How many lines have a remembered state.
int CountLexLineStates(const LexLineStates& states);
// Whether `line` (< CountLexLineStates) has a state a run can start from.
bool IsLexLineStateKnown(const LexLineStates& states, int line);
// The state of `line` (< CountLexLineStates).
LexLineState ReadLexLineState(const LexLineStates& states, int line);
// Sets the state of `line` (< CountLexLineStates).
void SetLexLineState(LexLineStates& states, int line, LexLineState state);
// Adds a state for the line after the last one.
void AppendLexLineState(LexLineStates& states, LexLineState state);
// Keeps states for `lines` lines: the states beyond go, new lines are unknown.
void ResizeLexLineStates(LexLineStates& states, int lines);
// Makes room for `lines` states at once.
void ReserveLexLineStates(LexLineStates& states, int lines);
// Keeps the remembered states in step with an edit that added (positive) or removed
// (negative) lines after `line`.
void ShiftLexLineStates(LexLineStates& states, int line, int linesAdded);

// One contiguous run of styles: styles[i] belongs to byte start + i.
struct StyledChunk {
    int start = 0;
    std::vector<unsigned char> styles;
    bool reachedEnd = false;  // the run styled up to the end of the text
    bool cut = false;         // stopped at `maxEnd`: the run goes on from End()
    // A remark still open at the end of the text, which the caller records as an
    // outline entry (RecordOpenRemark): the line whose "#Rem" opened it (-1: none) and
    // that word's byte column in the line.
    int openRemarkLine = -1;
    int openRemarkColumn = 0;
    int End() const { return start + static_cast<int>(styles.size()); }
};

// Styles whole lines from line `line`, which starts at byte `lineStart`, up to at
// least byte `minEnd`, and on while a line's new start state differs from the
// remembered one (`states` null: exactly to the end of the line holding minEnd - 1).
// The start state of `line` comes from `states`; when it is unknown the run starts at
// an earlier known line, as far back as the text reaches (code when none).
// `text` holds the document's bytes from `textBase` to the end of the text, so a
// caller styling near the end of a large text need not pass (or gather) all of it;
// `textBase` is 0 or a line start, positions stay those of the whole text. A run that
// would go on past `maxEnd` stops at the first line start from there (chunk.cut): a
// caller styling a whole large text hands it over a piece at a time instead of
// holding a second copy of all its styles.
StyledChunk StyleLines(std::string_view text, int line, int lineStart, int minEnd, LexLineStates* states,
                       const LexContext& context, int textBase = 0,
                       int maxEnd = std::numeric_limits<int>::max());
// The same into `chunk`, whose style buffer it reuses: a long run goes a piece at a
// time, and a fresh buffer per piece would be faulted in afresh each time.
void StyleLinesInto(StyledChunk& chunk, std::string_view text, int line, int lineStart, int minEnd,
                    LexLineStates* states, const LexContext& context, int textBase = 0,
                    int maxEnd = std::numeric_limits<int>::max());

// The nearest line at or before `line` whose start state is remembered.
int FindKnownStateLine(const LexLineStates& states, int line);

// The styles of the whole text.
std::vector<unsigned char> StyleText(std::string_view text, const LexContext& context);

// How far an editing component's styles are known to be the lexer's, so that a keystroke
// relexes only the edited lines and not every line below them up to the end of the
// screen. The component forgets (lowers its styled end to the first edit) what this
// remembers: the text [0, end) was styled by runs whose line states are remembered, and
// only the edited text [dirtyStart, dirtyEnd) has changed since, everything moved with
// the edits. It counts only while the text has the length the edits it was told about
// leave (a change made without telling shows as another length) and, with identifier
// classes on, while the outline entries are those it was styled with.
struct StyledExtent {
    int end = 0;
    int textLength = -1;  // -1: nothing known
    std::uint64_t entriesGeneration = 0;
    int dirtyStart = -1;  // -1: no edit since the last run
    int dirtyEnd = -1;
};

// Moves the extent with an insertion (positive length) or a deletion (negative) at
// `position` and adds the edit to the edited range.
void MoveStyledExtent(StyledExtent& extent, int position, int length);
// The end of the styles that still count for a text of `textLength` (0: none).
int ValidStyledExtent(const StyledExtent& extent, int textLength, bool identifiers,
                      std::uint64_t entriesGeneration);
// The least end of a run from `from` that was asked for styles up to `to`: when the
// styles up to `to` are known apart from the edited text, the run need only pass the
// edited text (and then goes on while line states change).
int StyleRunMinimumEnd(const StyledExtent& extent, int validEnd, int from, int to);
// After a run that styled `chunk` with the component's styled end at `styledBefore`:
// the end the component's styles are good to now (its new styled end), with the
// extent brought up to date. A run cut at its limit while line states still differ
// leaves everything from its end on to a later run, which starts there in the state
// this one left.
int FinishStyleRun(StyledExtent& extent, int validEnd, const StyledChunk& chunk, int styledBefore,
                   int textLength, std::uint64_t entriesGeneration);

}  // namespace editor
