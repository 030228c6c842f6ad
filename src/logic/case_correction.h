// Keyword case correction: which word a finished keystroke asks to re-case, as a
// record the idle pass applies once the editing component's notification is over.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "logic/keywords.h"

namespace editor {

// A keyword case correction: replace the bytes [start, end) of an editor with
// `replacement`, but only while they still hold `expected`.
struct CaseCorrection {
    int editor = -1;
    int start = 0;
    int end = 0;
    std::string expected;
    std::string replacement;
};

struct KeywordCaseQuery {
    int editor = -1;
    // The word ends here: the caret minus the bytes after the word (the typed
    // character's UTF-8 length, or the length of the inserted line end).
    int wordEnd = 0;
    std::string_view line;       // the bytes of the line that holds the word end
    int lineStart = 0;           // byte position of line[0]
    int styleBeforeWordEnd = 0;  // the style at wordEnd - 1
};

// A typed character that ends a word whose case is then checked: anything but an
// ASCII letter or digit, CR, LF, "#" and "_". The word ends Utf8Length(ch) bytes
// before the caret.
bool TypedCharacterEndsWord(char32_t ch);

// The correction of the word that ends at query.wordEnd: none inside a comment,
// remark or string, for a word in neither map, for a word already in its stored
// case, or for a position that is not a character boundary at a word's end.
std::optional<CaseCorrection> DecideKeywordCase(const KeywordTables& tables, const KeywordCaseQuery& query);

}  // namespace editor
