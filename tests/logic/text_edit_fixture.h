// Documents with their selection written into the text, for the editing-command
// tables: "@" marks the caret and "^" the anchor (no "^": an empty selection at the
// caret). A command's TextEdit is applied to the document and the result written the
// same way, so one string shows both the text and the selection after the command.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "logic/text_edits.h"

namespace test {

inline constexpr char kCaretMark = '@';
inline constexpr char kAnchorMark = '^';

struct MarkedDocument {
    std::string text;
    int anchor = 0;
    int caret = 0;
};

inline MarkedDocument ParseMarked(std::string_view marked) {
    MarkedDocument document;
    int anchor = -1;
    for (char c : marked) {
        if (c == kCaretMark)
            document.caret = static_cast<int>(document.text.size());
        else if (c == kAnchorMark)
            anchor = static_cast<int>(document.text.size());
        else
            document.text.push_back(c);
    }
    document.anchor = anchor < 0 ? document.caret : anchor;
    return document;
}

inline std::string RenderMarked(const std::string& text, int anchor, int caret) {
    std::string out;
    for (int i = 0; i <= static_cast<int>(text.size()); ++i) {
        if (i == anchor && anchor != caret) out.push_back(kAnchorMark);
        if (i == caret) out.push_back(kCaretMark);
        if (i < static_cast<int>(text.size())) out.push_back(text[static_cast<std::size_t>(i)]);
    }
    return out;
}

// The document after the edit, with the edit's selection marked. The edit's range must
// lie inside the document.
inline std::string ApplyEdit(const std::string& text, const editor::TextEdit& edit) {
    EXPECT_LE(0, edit.start);
    EXPECT_LE(edit.start, edit.end);
    EXPECT_LE(edit.end, static_cast<int>(text.size()));
    const int start = std::clamp(edit.start, 0, static_cast<int>(text.size()));
    const int end = std::clamp(edit.end, start, static_cast<int>(text.size()));
    std::string changed = text.substr(0, static_cast<std::size_t>(start)) + edit.text +
                          text.substr(static_cast<std::size_t>(end));
    EXPECT_LE(0, edit.anchor);
    EXPECT_LE(edit.anchor, static_cast<int>(changed.size()));
    EXPECT_LE(0, edit.caret);
    EXPECT_LE(edit.caret, static_cast<int>(changed.size()));
    return RenderMarked(changed, edit.anchor, edit.caret);
}

// The document after the edit's replacements, with its selection marked. The ranges
// must lie inside the document in text order, apart from each other, and neither take
// nor give a line end (the lines between them stay as they are).
inline std::string ApplyEdit(const std::string& text, const editor::MultiRangeEdit& edit) {
    int previousEnd = 0;
    for (const editor::TextReplacement& replacement : edit.replacements) {
        EXPECT_LE(previousEnd, replacement.start);
        EXPECT_LE(replacement.start, replacement.end);
        EXPECT_LE(replacement.end, static_cast<int>(text.size()));
        if (replacement.start < previousEnd || replacement.end < replacement.start ||
            replacement.end > static_cast<int>(text.size()))
            return "(bad ranges)";
        const std::string_view replaced =
            std::string_view(text).substr(static_cast<std::size_t>(replacement.start),
                                          static_cast<std::size_t>(replacement.end - replacement.start));
        EXPECT_EQ(replaced.find_first_of("\r\n"), std::string_view::npos) << replaced;
        EXPECT_EQ(replacement.text.find_first_of("\r\n"), std::string::npos) << replacement.text;
        previousEnd = replacement.end;
    }
    const std::string changed = editor::ApplyReplacements(text, edit);
    EXPECT_LE(0, edit.anchor);
    EXPECT_LE(edit.anchor, static_cast<int>(changed.size()));
    EXPECT_LE(0, edit.caret);
    EXPECT_LE(edit.caret, static_cast<int>(changed.size()));
    return RenderMarked(changed, edit.anchor, edit.caret);
}

}  // namespace test
