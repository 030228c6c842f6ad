// Fold levels of a source document as plain numbers, in the editing component's
// encoding (base level, header flag), and the bookkeeping of the text range edited
// since the last parse. Applying them to a component is the caller's part (the typed
// layer checks that these numbers are the component's).
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace editor {

// The level of a line outside every block, the flag of a line that opens a block, and
// the bits of the level itself.
inline constexpr int kFoldBase = 0x400;
inline constexpr int kFoldHeader = 0x2000;
inline constexpr int kFoldNumberMask = 0xfff;
// The bits of a component's level that the parse sets: the number and the header flag.
inline constexpr int kFoldKeptBits = kFoldNumberMask | kFoldHeader;

// A line's level as kept: the number and the header flag fit in 16 bits, and a parse of
// a large document holds one a line until the component has taken them all.
using FoldLevel = std::uint16_t;
using FoldLevelList = std::vector<FoldLevel>;

// A level as kept: its number held within the bits the component reads as the number
// (blocks nested deeper than that fold as the deepest), with `flags` added.
inline FoldLevel KeepFoldLevel(int level, int flags = 0) {
    return static_cast<FoldLevel>(std::clamp(level, 0, kFoldNumberMask) | flags);
}

struct FoldOptions {
    bool foldMinimum = false;  // FoldMinimum: short blocks get no fold marker
    int foldMinLines = 1;      // FoldMinLines: lines a block must enclose to fold
};

// Collects one level per line as the parser passes the line ends.
struct FoldBuilder {
    FoldOptions options;
    FoldLevelList levels;
    int level = kFoldBase;  // blocks open at the start of the current line, plus the base
    int lineDelta = 0;      // blocks opened minus closed on the current line
};

// Ends the current line: an opening line carries the outer level with the header
// flag, a closing line keeps the level of the block it closes.
void EndFoldLine(FoldBuilder& builder);

// The level of a block's closing line with FoldMinimum on: when the block's header
// and `line` enclose fewer than `foldMinLines` lines, every line from the header to
// `line` gets the outer level without the header flag.
void SetBlockEndFoldLevel(FoldLevelList& levels, int line, int level, int foldMinLines);

// Every line at the base level: a document that is no longer a source document.
FoldLevelList PlainFoldLevels(int lineCount);

inline bool IsFoldHeader(int level) {
    return (level & kFoldHeader) != 0;
}
// A collapsed header that stops being a header must be expanded before its level is
// replaced, or the lines under it stay hidden.
inline bool MustExpandBeforeRelevel(int currentLevel, bool expanded, int newLevel) {
    return IsFoldHeader(currentLevel) && !expanded && !IsFoldHeader(newLevel);
}

// The byte range edited since the last parse (start -1: none).
struct PendingParseRange {
    int start = -1;
    int end = 0;
};
inline constexpr int kNoPendingParse = -1;

// Widens the range by a change of `length` bytes at `position`.
void ExtendPendingParseRange(PendingParseRange& range, int position, int length);
inline bool HasPendingParse(const PendingParseRange& range) {
    return range.start != kNoPendingParse;
}
// After a parse: the range to restyle when identifiers are classified (false when
// none or empty); the range is closed either way.
bool TakePendingRestyleRange(PendingParseRange& range, int* start, int* end);

}  // namespace editor
