#include "logic/case_correction.h"

#include "logic/completion.h"
#include "logic/source_text.h"

namespace editor {

bool TypedCharacterEndsWord(char32_t ch) {
    if (ch >= 0x80) return true;
    auto c = static_cast<unsigned char>(ch);
    return !(IsAsciiWordChar(c) || IsLineEnd(c) || c == '#');
}

std::optional<CaseCorrection> DecideKeywordCase(const KeywordTables& tables, const KeywordCaseQuery& query) {
    if (query.wordEnd <= 0) return std::nullopt;
    if (IsCommentOrStringStyle(query.styleBeforeWordEnd)) return std::nullopt;
    int offset = query.wordEnd - query.lineStart;
    if (offset <= 0 || offset > static_cast<int>(query.line.size())) return std::nullopt;
    // A position inside a multi-byte character is no word end: replacing up to it
    // would cut the character in two.
    if (offset < static_cast<int>(query.line.size()) &&
        IsUtf8Continuation(static_cast<unsigned char>(query.line[static_cast<std::size_t>(offset)]))) {
        return std::nullopt;
    }
    int start = WordStartPosition(query.line, offset);
    // The word must end here; one that goes on past the position is still being typed.
    if (start >= offset || WordEndPosition(query.line, offset) != offset) return std::nullopt;
    std::string_view word =
        query.line.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(offset - start));
    const std::string* proper = FindProperCase(tables, word);
    if (proper == nullptr || *proper == word) return std::nullopt;
    CaseCorrection correction;
    correction.editor = query.editor;
    correction.start = query.lineStart + start;
    correction.end = query.wordEnd;
    correction.expected = std::string(word);
    correction.replacement = *proper;
    return correction;
}

}  // namespace editor
