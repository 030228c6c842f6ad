// The container lexer: styles (0..15) for a document's raw UTF-8 bytes, one style
// byte per text byte, ready for the editing component's SCI_SETSTYLINGEX. The only
// state carried from one line to the next is the open "#Rem" remark, so styling can
// start at any line whose start state is known and stop as soon as a line's new start
// state equals the one remembered from the last run.
#pragma once

#include <string_view>
#include <vector>

#include "editor/identifier_classes.h"
#include "editor/keywords.h"

namespace editor {

// The lexer state at the start of a line.
struct LexState {
    int remarkDepth = 0;   // 0: code; above 0: inside a "#Rem" block, counting nested "#If"
    int remarkStart = -1;  // byte position of the open remark's "#Rem"
    friend bool operator==(const LexState&, const LexState&) = default;
};

struct LexContext {
    const LexerWordTable* words = nullptr;  // keywords and types; null: every word is an identifier
    // Identifier classes while IdentifierStyling is on; null: identifiers keep style 3.
    const IdentifierIndex* identifiers = nullptr;
    bool source = true;  // false: the whole text is plain text (style 10)
};

// The start state of every line as the last styling run left it; entry 0 is line 0.
struct LexLineStates {
    std::vector<LexState> lineStart;
};

// Keeps the remembered states in step with an edit that added (positive) or removed
// (negative) lines after `line`.
void ShiftLexLineStates(LexLineStates& states, int line, int linesAdded);

// One contiguous run of styles: styles[i] belongs to byte start + i.
struct StyledChunk {
    int start = 0;
    std::vector<unsigned char> styles;
    bool reachedEnd = false;  // the run styled up to the end of the text
    // Start of a remark still open at the end of the text (-1: none); the caller
    // records it as an outline entry (RecordOpenRemark).
    int openRemarkStart = -1;
    int End() const { return start + static_cast<int>(styles.size()); }
};

// Styles whole lines from line `line`, which starts at byte `lineStart`, up to at
// least byte `minEnd`, and on while a line's new start state differs from the
// remembered one (`states` null: exactly to the end of the line holding minEnd - 1).
// The start state of `line` comes from `states`; when it is unknown the run starts at
// an earlier known line, as far back as the text reaches (code when none).
// `text` holds the document's bytes from `textBase` to the end of the text, so a
// caller styling near the end of a large text need not pass (or gather) all of it;
// `textBase` is 0 or a line start, positions stay those of the whole text.
StyledChunk StyleLines(std::string_view text, int line, int lineStart, int minEnd, LexLineStates* states,
                       const LexContext& context, int textBase = 0);

// The nearest line at or before `line` whose start state is remembered.
int FindKnownStateLine(const LexLineStates& states, int line);

// The styles of the whole text.
std::vector<unsigned char> StyleText(std::string_view text, const LexContext& context);

}  // namespace editor
