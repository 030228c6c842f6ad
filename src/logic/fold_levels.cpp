/*
 * Builds one fold level per line as a parser passes line ends, and tracks the byte range edited
 * between parses. EndFoldLine records the line at its starting level, flags it as a header when
 * more blocks opened than closed, and with FoldMinimum lets SetBlockEndFoldLevel flatten a short
 * block back to its header; the running level then moves by the line's delta. The two range
 * functions share a PendingParseRange whose start of kNoPendingParse means nothing is pending.
 */
#include "logic/fold_levels.h"

#include <algorithm>

namespace editor {

void EndFoldLine(FoldBuilder& builder) {
    int line = static_cast<int>(builder.levels.size());
    int d = builder.lineDelta;
    builder.levels.push_back(KeepFoldLevel(builder.level));
    if (d > 0) {
        builder.levels[line] = KeepFoldLevel(builder.level, kFoldHeader);
    } else if (d < 0 && builder.options.foldMinimum) {
        SetBlockEndFoldLevel(builder.levels, line, builder.level, builder.options.foldMinLines);
    }
    // Kept at kFoldBase so an unmatched closer cannot go below the base: 0x401 with a delta of -2
    // gives 0x3FF, which becomes 0x400.
    builder.level = std::max(builder.level + d, kFoldBase);
    builder.lineDelta = 0;
}

void SetBlockEndFoldLevel(FoldLevelList& levels, int line, int level, int foldMinLines) {
    bool shortBlock = false;
    int header = -1;
    for (int i = line - 1; i >= 0; --i) {
        int v = levels[static_cast<std::size_t>(i)] & kFoldNumberMask;
        if (v + 1 == level) {
            header = i;
            shortBlock = (line - header - 1) < foldMinLines;
            break;
        }
        if (v < level - 1) break;
    }
    if (shortBlock) {
        for (int i = header; i <= line; ++i) levels[static_cast<std::size_t>(i)] = KeepFoldLevel(level - 1);
    } else {
        levels[static_cast<std::size_t>(line)] = KeepFoldLevel(level);
    }
}

FoldLevelList PlainFoldLevels(int lineCount) {
    return FoldLevelList(static_cast<std::size_t>(std::max(lineCount, 0)), KeepFoldLevel(kFoldBase));
}

void ExtendPendingParseRange(PendingParseRange& range, int position, int length) {
    if (range.start == kNoPendingParse) {
        range.start = position;
        range.end = position + length;
    } else {
        range.start = std::min(range.start, position);
        range.end = std::max(range.end, position + length);
    }
}

bool TakePendingRestyleRange(PendingParseRange& range, int* start, int* end) {
    // The range is cleared even when it is empty or was never set.
    bool restyle = range.start != kNoPendingParse && range.start < range.end;
    *start = range.start;
    *end = range.end;
    range.start = kNoPendingParse;
    return restyle;
}

}  // namespace editor
