// The language vocabulary built into the program: keywords, types, preprocessor words
// and the members of the built-in classes, and the maps and completion list made
// from them (with the user's own words from the settings).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "logic/source_text.h"

namespace editor {

inline constexpr std::size_t kBuiltinKeywordCount = 78;
inline constexpr std::size_t kBuiltinTypeCount = 68;
inline constexpr std::size_t kPreprocessorWordCount = 46;
inline constexpr std::size_t kBuiltinMemberRowCount = 15;

extern const std::array<std::string_view, kBuiltinKeywordCount> BuiltinKeywords;
extern const std::array<std::string_view, kBuiltinTypeCount> BuiltinTypes;
extern const std::array<std::string_view, kPreprocessorWordCount> PreprocessorWords;

struct BuiltinMemberRow {
    std::string_view type;     // lower case
    std::string_view members;  // blank-separated, offered as they stand
};
extern const std::array<BuiltinMemberRow, kBuiltinMemberRowCount> BuiltinMemberTable;

// The member text of a built-in class by its lower-case name ("" when none).
std::string_view FindBuiltinMembers(std::string_view lowerType);

struct CompletionWord {
    std::string word;   // as written
    std::string lower;  // lower case
};

using WordCaseMap = std::unordered_map<std::string, std::string, TransparentStringHash, std::equal_to<>>;

// The lexer's word lookup: lower-case keywords and types with their style, grouped by
// first byte and length. Nearly every word the lexer meets is no keyword, and most are
// turned away by one bit test of the lengths that occur after their first letter; the
// rest compare only with the keys of their own first byte and length.
struct LexerWordTable {
    static constexpr std::size_t kLengthGroups = 64;  // the last group holds every longer length
    static constexpr std::size_t kGroups = 256 * kLengthGroups;
    struct Key {
        std::string key;  // lower case, not empty
        int style = 0;
    };
    std::vector<Key> keys;  // by group
    // keys[groupStart[g], groupStart[g + 1]) are group g: first byte * kLengthGroups + length
    std::vector<std::uint32_t> groupStart = std::vector<std::uint32_t>(kGroups + 1, 0);
    std::array<std::uint64_t, 256> lengthsAfterFirst{};  // bit g: group b * kLengthGroups + g is not empty
};

// Style of a word as written (keyword 1, type 2), 0 when it is in neither map.
int LookupWordStyle(const LexerWordTable& table, std::string_view word);

struct KeywordTables {
    WordCaseMap keywordMap;  // lower case -> as written
    WordCaseMap typeMap;
    std::vector<CompletionWord> completionWords;  // sorted ignoring case, exact repeats removed
    LexerWordTable lexerWords;
};

// Rebuilds both maps, the lexer's table and the completion list. The custom texts are
// the CustomKeywords and CustomTypes settings: words separated by blanks or commas.
void BuildKeywordMaps(KeywordTables& tables, std::string_view customKeywords, std::string_view customTypes);
// Removes every completion word equal to the word kept before it.
void DedupeCompletionWords(KeywordTables& tables);
// Sorts the completion list ignoring letter case (stable) and removes exact repeats;
// the help index builder calls it after adding documentation names.
void SortCompletionWords(KeywordTables& tables);
// Appends the documented function, method and constant names found in a
// documentation tree to the completion list (unsorted).
void AddDocNamesToWordList(KeywordTables& tables, const nlohmann::ordered_json& value);

// The stored letter case of a word: the keyword map first, then the type map; null
// when the word is in neither.
const std::string* FindProperCase(const KeywordTables& tables, std::string_view word);

}  // namespace editor
