#include "logic/line_comments.h"

#include <algorithm>
#include <vector>

#include "logic/source_text.h"

namespace editor {

namespace {

constexpr int kMinTabWidth = 1;
// Where an empty selection at the start of a single line ends up after (un)commenting:
// this many bytes into the line.
constexpr int kCaretStepAtLineStart = 2;

// One line's change: `removed` bytes at `at` (block offset) replaced by `inserted`.
struct LineChange {
    int at = 0;
    int removed = 0;
    std::string_view inserted;
};

int TabWidthOf(const LineCommandInput& input) {
    return std::max(input.tabWidth, kMinTabWidth);
}

// Offset of the first character after the line's leading blanks and tabs.
int IndentEnd(std::string_view text, const LineSpan& line) {
    int at = line.start;
    while (at < line.contentEnd) {
        const char c = text[static_cast<std::size_t>(at)];
        if (c != kBlank && c != kTab) break;
        ++at;
    }
    return at;
}

bool HasRun(std::string_view text, int from, int count, char c, int limit) {
    if (from + count > limit) return false;
    for (int i = 0; i < count; ++i)
        if (text[static_cast<std::size_t>(from + i)] != c) return false;
    return true;
}

std::string ApplyChanges(std::string_view text, const std::vector<LineChange>& changes) {
    std::string out;
    out.reserve(text.size() + changes.size() * (changes.empty() ? 0 : changes.front().inserted.size()));
    int copied = 0;
    for (const LineChange& change : changes) {
        out.append(
            text.substr(static_cast<std::size_t>(copied), static_cast<std::size_t>(change.at - copied)));
        out.append(change.inserted);
        copied = change.at + change.removed;
    }
    out.append(text.substr(static_cast<std::size_t>(copied)));
    return out;
}

// Where a position ends up after one change, as the editing component moves it: an
// insertion pushes what lies after it, a position at the insertion point stays in
// front; a position inside removed text goes to where the removal began.
int MovePosition(int position, int at, int removed, int inserted) {
    if (position <= at) return position;
    if (position < at + removed) return at;
    return position - removed + inserted;
}

struct Selection {
    int anchor = 0;
    int caret = 0;
};

// The selection after a line command: the whole lines when the block has several,
// else the old selection moved along with the line's change.
Selection SelectAfterLineCommand(const LineCommandInput& input, std::size_t lineCount,
                                 const std::vector<LineChange>& changes, std::size_t updatedSize) {
    if (lineCount > 1) return {input.linesStart + static_cast<int>(updatedSize), input.linesStart};
    Selection selection{input.anchor, input.caret};
    if (!changes.empty()) {
        const LineChange& change = changes.front();
        const int at = input.linesStart + change.at;
        const int inserted = static_cast<int>(change.inserted.size());
        selection.anchor = MovePosition(selection.anchor, at, change.removed, inserted);
        selection.caret = MovePosition(selection.caret, at, change.removed, inserted);
    }
    return selection;
}

// The changes as replacements of the document, one per changed line, so the lines
// between them keep their folds and markers.
MultiRangeEdit MakeLineEdits(const LineCommandInput& input, const std::vector<LineChange>& changes,
                             Selection selection) {
    MultiRangeEdit edit;
    edit.replacements.reserve(changes.size());
    for (const LineChange& change : changes) {
        const int at = input.linesStart + change.at;
        edit.replacements.push_back({at, at + change.removed, std::string(change.inserted)});
    }
    edit.anchor = selection.anchor;
    edit.caret = selection.caret;
    return edit;
}

}  // namespace

std::string MakeCommentPrefix(int tabWidth) {
    std::string prefix(1, kCommentMark);
    prefix.append(static_cast<std::size_t>(std::max(tabWidth, kMinTabWidth) - 1), kBlank);
    return prefix;
}

MultiRangeEdit CommentLines(const LineCommandInput& input, bool comment) {
    const int tabWidth = TabWidthOf(input);
    const std::string prefix = MakeCommentPrefix(tabWidth);
    const std::vector<LineSpan> lines = SplitLineSpans(input.lines);
    std::vector<LineChange> changes;
    changes.reserve(lines.size());
    for (const LineSpan& line : lines) {
        if (comment) {
            changes.push_back({line.start, 0, prefix});
            continue;
        }
        const int mark = IndentEnd(input.lines, line);
        if (mark >= line.contentEnd || input.lines[static_cast<std::size_t>(mark)] != kCommentMark) continue;
        for (int length = tabWidth; length >= 1; --length) {
            if (HasRun(input.lines, mark + 1, length - 1, kBlank, line.contentEnd) ||
                HasRun(input.lines, mark + 1, length - 1, kTab, line.contentEnd)) {
                changes.push_back({mark, length, {}});
                break;
            }
        }
    }

    std::string updated = ApplyChanges(input.lines, changes);
    Selection selection = SelectAfterLineCommand(input, lines.size(), changes, updated.size());
    const bool caretAtLineStart = input.anchor == input.caret && input.caret == input.linesStart;
    if (lines.size() == 1 && caretAtLineStart) {
        // The same step after commenting and uncommenting, whatever the tab width; the
        // line may be shorter than the step: the caret stays on the line and on a
        // character boundary.
        selection.anchor = selection.caret =
            input.linesStart + ClampToLineContent(updated, kCaretStepAtLineStart);
    }
    return MakeLineEdits(input, changes, selection);
}

MultiRangeEdit ToggleLineComments(const LineCommandInput& input) {
    const int tabWidth = TabWidthOf(input);
    const std::string prefix = MakeCommentPrefix(tabWidth);
    const std::vector<LineSpan> lines = SplitLineSpans(input.lines);
    bool anyCode = false;
    bool anyCommented = false;
    for (const LineSpan& line : lines) {
        const int first = IndentEnd(input.lines, line);
        const char c = first < line.contentEnd ? input.lines[static_cast<std::size_t>(first)] : '\0';
        if (c == kCommentMark)
            anyCommented = true;
        else if (c != '\0')
            anyCode = true;
    }
    std::vector<LineChange> changes;
    if (anyCode) {
        changes.reserve(lines.size());
        for (const LineSpan& line : lines) changes.push_back({line.start, 0, prefix});
    } else if (anyCommented) {
        for (const LineSpan& line : lines) {
            const int first = IndentEnd(input.lines, line);
            const int available = line.contentEnd - first;
            if (available >= tabWidth &&
                input.lines.substr(static_cast<std::size_t>(first), prefix.size()) == prefix)
                changes.push_back({first, tabWidth, {}});
        }
    }
    const std::string updated = ApplyChanges(input.lines, changes);
    const Selection selection = SelectAfterLineCommand(input, lines.size(), changes, updated.size());
    return MakeLineEdits(input, changes, selection);
}

}  // namespace editor
