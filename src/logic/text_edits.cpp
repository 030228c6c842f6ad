/*
 * Pure helpers behind the editing commands, on UTF-8 byte offsets and without touching the editing
 * component: they turn old and new text into a TextEdit or MultiRangeEdit, find line spans and the
 * lines a selection covers, and normalise line ends. Each function takes the text it needs and
 * keeps no state between calls.
 */
#include "logic/text_edits.h"

#include <algorithm>

#include "logic/source_text.h"

namespace editor {

namespace {

int Size(std::string_view text) {
    return static_cast<int>(text.size());
}

}  // namespace

bool ChangesText(const TextEdit& edit) {
    return edit.start != edit.end || !edit.text.empty();
}

// Relies on the replacements being sorted and apart: each copies the untouched bytes since the
// previous one's end, then its text; the rest of the text follows the last one.
std::string ApplyReplacements(std::string_view text, const MultiRangeEdit& edit) {
    std::string out;
    out.reserve(text.size());
    std::size_t copied = 0;
    for (const TextReplacement& replacement : edit.replacements) {
        const auto start = static_cast<std::size_t>(replacement.start);
        out.append(text.substr(copied, start - copied));
        out.append(replacement.text);
        copied = static_cast<std::size_t>(replacement.end);
    }
    out.append(text.substr(copied));
    return out;
}

TextEdit MakeNarrowEdit(std::string_view oldText, std::string newText, int textStart, int anchor, int caret) {
    const std::size_t shorter = std::min(oldText.size(), newText.size());
    std::size_t head = 0;
    while (head < shorter && oldText[head] == newText[head]) ++head;
    std::size_t tail = 0;
    // Bounding tail by shorter - head keeps the common end from overlapping the common beginning.
    // With old "abc", new "axc" and textStart 10: head 1, tail 1, so [11, 12) becomes "x".
    while (tail < shorter - head && oldText[oldText.size() - 1 - tail] == newText[newText.size() - 1 - tail])
        ++tail;
    TextEdit edit;
    edit.start = textStart + static_cast<int>(head);
    edit.end = textStart + static_cast<int>(oldText.size() - tail);
    newText.resize(newText.size() - tail);
    newText.erase(0, head);
    edit.text = std::move(newText);
    edit.anchor = anchor;
    edit.caret = caret;
    return edit;
}

std::vector<LineSpan> SplitLineSpans(std::string_view text) {
    std::vector<LineSpan> lines;
    const int size = Size(text);
    int start = 0;
    for (int i = 0; i < size; ++i) {
        const char c = text[static_cast<std::size_t>(i)];
        if (!IsLineEnd(static_cast<unsigned char>(c))) continue;
        const int contentEnd = i;
        // A CR followed by LF is one line end, so `next` skips both bytes while contentEnd stays
        // at the CR.
        if (c == kCR && i + 1 < size && text[static_cast<std::size_t>(i) + 1] == kLF) ++i;
        lines.push_back({start, contentEnd, i + 1});
        start = i + 1;
    }
    // Always adds a final span, so a text ending in a line end, or an empty one, gets an empty
    // last line.
    lines.push_back({start, size, size});
    return lines;
}

LineBlockRange FindSelectedLines(std::string_view text, int selectionStart, int selectionEnd) {
    const int size = Size(text);
    int from = std::clamp(std::min(selectionStart, selectionEnd), 0, size);
    int to = std::clamp(std::max(selectionStart, selectionEnd), 0, size);
    // Stops right after a line end, so a selection end sitting at a line start keeps that line.
    while (from > 0 && !IsLineEnd(static_cast<unsigned char>(text[static_cast<std::size_t>(from) - 1])))
        --from;
    while (to < size && !IsLineEnd(static_cast<unsigned char>(text[static_cast<std::size_t>(to)]))) ++to;
    return {from, to};
}

int ClampToLineContent(std::string_view lineContent, int offset) {
    int at = std::clamp(offset, 0, Size(lineContent));
    // Offset equal to the content's length is kept as is; only an offset inside the content steps
    // back over UTF-8 continuation bytes.
    while (at > 0 && at < Size(lineContent) &&
           IsUtf8Continuation(static_cast<unsigned char>(lineContent[static_cast<std::size_t>(at)])))
        --at;
    return at;
}

std::string ConvertLineEnds(std::string_view text, std::string_view lineEnd) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == kCR) {
            if (i + 1 < text.size() && text[i + 1] == kLF) ++i;
            out += lineEnd;
        } else if (c == kLF) {
            out += lineEnd;
        } else {
            out.push_back(c);
        }
    }
    return out;
}

}  // namespace editor
