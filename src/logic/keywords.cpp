/*
 * Holds the built-in vocabulary and builds KeywordTables from it. BuildKeywordMaps refills
 * keywordMap and typeMap (lower-case key to spelling as written) from the built-in and custom
 * words. It also fills the completion list (which adds the preprocessor words), sorts and dedupes
 * that list, and rebuilds the lexer's word table from the two maps, so the table must be rebuilt
 * whenever the maps change. LookupWordStyle reads only the lexer table, while FindProperCase reads
 * only the maps. AddDocNamesToWordList appends documented names unsorted, so SortCompletionWords
 * has to run after it to restore the order and drop repeats.
 */
#include "logic/keywords.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "logic/ids.h"
#include "logic/text_helpers.h"

namespace editor {

const std::array<std::string_view, kBuiltinKeywordCount> BuiltinKeywords = {
    "Strict",   "Import",   "Extern",    "Const",     "Local",      "Global",   "Field",  "Class",
    "Function", "Method",   "Public",    "Private",   "Property",   "New",      "Self",   "Super",
    "Extends",  "Abstract", "Final",     "Interface", "Implements", "Null",     "If",     "Then",
    "Else",     "Elseif",   "Endif",     "While",     "Wend",       "Repeat",   "Until",  "Forever",
    "For",      "To",       "Step",      "Eachin",    "Next",       "Select",   "Case",   "Default",
    "End",      "Continue", "Return",    "Exit",      "And",        "Or",       "Shl",    "Shr",
    "Not",      "Mod",      "True",      "False",     "Module",     "Inline",   "Alias",  "Using",
    "Enum",     "Struct",   "Protected", "Namespace", "Lambda",     "Static",   "Friend", "Where",
    "Getter",   "Setter",   "Operator",  "Virtual",   "Override",   "Var",      "Varptr", "Ptr",
    "Throw",    "Try",      "Catch",     "Print",     "Cast",       "Extension"};

// Some names occur twice here (for example "Array" and "Object"): the type map keeps one entry,
// and the completion list loses the repeat when it is deduped after sorting.
const std::array<std::string_view, kBuiltinTypeCount> BuiltinTypes = {"Void",
                                                                      "Bool",
                                                                      "Int",
                                                                      "Float",
                                                                      "String",
                                                                      "Array",
                                                                      "Object",
                                                                      "Throwable",
                                                                      "Byte",
                                                                      "UByte",
                                                                      "Short",
                                                                      "UShort",
                                                                      "UInt",
                                                                      "Long",
                                                                      "ULong",
                                                                      "Double",
                                                                      "Admob",
                                                                      "App",
                                                                      "Array",
                                                                      "ArrayBoxer",
                                                                      "ArrayObject",
                                                                      "AsyncStream",
                                                                      "AsyncTcpConnector",
                                                                      "AsyncTcpStream",
                                                                      "BoolObject",
                                                                      "ClassInfo",
                                                                      "ConstInfo",
                                                                      "DataBuffer",
                                                                      "DataStream",
                                                                      "FieldInfo",
                                                                      "FileStream",
                                                                      "FloatList",
                                                                      "FloatMap",
                                                                      "FloatObject",
                                                                      "FloatSet",
                                                                      "FloatStack",
                                                                      "FunctionInfo",
                                                                      "GameCenter",
                                                                      "GlobalInfo",
                                                                      "HttpRequest",
                                                                      "Image",
                                                                      "IntList",
                                                                      "IntMap",
                                                                      "IntObject",
                                                                      "IntSet",
                                                                      "IntStack",
                                                                      "List",
                                                                      "Map",
                                                                      "MethodInfo",
                                                                      "Node",
                                                                      "Object",
                                                                      "RingBuffer",
                                                                      "Set",
                                                                      "Sound",
                                                                      "Stack",
                                                                      "Stream",
                                                                      "StreamError",
                                                                      "StreamReadError",
                                                                      "StreamWriteError",
                                                                      "String",
                                                                      "StringList",
                                                                      "StringMap",
                                                                      "StringObject",
                                                                      "StringSet",
                                                                      "StringStack",
                                                                      "TcpStream",
                                                                      "Throwable",
                                                                      "Url"};

// These words go only into the completion list, never into the maps, so the lexer does not style
// them and FindProperCase does not find them.
const std::array<std::string_view, kPreprocessorWordCount> PreprocessorWords = {
    "#Else",
    "#ElseIf",
    "#End",
    "#EndIf",
    "#Error",
    "#If",
    "#Print",
    "#Rem",
    "#TEXT_FILES",
    "#IMAGE_FILES",
    "#SOUND_FILES",
    "#MUSIC_FILES",
    "#BINARY_FILES",
    "#MOJO_AUTO_SUSPEND_ENABLED",
    "#MOJO_HICOLOR_TEXTURES",
    "#MOJO_IMAGE_FILTERING_ENABLED",
    "#GLFW_USE_GCC",
    "#GLFW_WINDOW_TITLE",
    "#GLFW_WINDOW_WIDTH",
    "#GLFW_WINDOW_HEIGHT",
    "#GLFW_WINDOW_RESIZABLE",
    "#GLFW_WINDOW_FULLSCREEN",
    "#XNA_WINDOW_WIDTH",
    "#XNA_WINDOW_HEIGHT",
    "#XNA_WINDOW_WIDTH_XBOX",
    "#XNA_WINDOW_HEIGHT_XBOX",
    "#XNA_WINDOW_WIDTH_PHONE",
    "#XNA_WINDOW_HEIGHT_PHONE",
    "#XNA_WINDOW_RESIZABLE",
    "#XNA_WINDOW_FULLSCREEN",
    "#IOS_RETINA_ENABLED",
    "#IOS_ACCELEROMETER_ENABLED",
    "#IOS_DISPLAY_LINK_ENABLED",
    "#ANDROID_APP_LABEL",
    "#ANDROID_APP_PACKAGE",
    "#ANDROID_SCREEN_ORIENTATION",
    "#ANDROID_NATIVE_GL_ENABLED",
    "#OPENGL_GLES20_ENABLED",
    "#OPENGL_DEPTH_BUFFER_ENABLED",
    "#REFLECTION_FILTER",
    "#ADMOB_PUBLISHER_ID",
    "#ADMOB_ANDROID_TEST_DEVICE1",
    "#ADMOB_ANDROID_TEST_DEVICE2",
    "#ADMOB_ANDROID_TEST_DEVICE3",
    "#ADMOB_ANDROID_TEST_DEVICE4",
    "#CPP_DOUBLE_PRECISION_FLOATS"};

// Row keys are lower case and are compared exactly, so callers must lower the type name first.
const std::array<BuiltinMemberRow, kBuiltinMemberRowCount> BuiltinMemberTable = {{
    {"app", "OnCreate OnLoading OnRender OnResume OnSuspend OnUpdate"},
    {"sound", "Discard"},
    {"image", "Discard Flags Frames GrabImage HandleX HandleY Height SetHandle Width WritePixels"},
    {"arrayobject", "ToArray value"},
    {"boolobject", "Equals ToBool value"},
    {"floatobject", "Compare Equals ToFloat ToInt ToString value"},
    {"intobject", "Compare Equals ToFloat ToInt ToString value"},
    {"stringobject", "Compare Equals ToString value"},
    {"array", "Length Resize"},
    {"string",
     "Compare Contains EndsWith Find FindLast Join Length Replace Split StartsWith ToLower ToUpper Trim"},
    {"list",
     "AddFirst AddLast Backwards Clear Compare Contains Count Equals First FirstNode IsEmpty Last LastNode "
     "ObjectEnumerator RemoveEach RemoveFirst RemoveLast Sort ToArray"},
    {"map", "Add Clear Compare Contains Count Get IsEmpty Keys ObjectEnumerator Remove Set Update Values"},
    {"set", "Clear Contains Count Insert IsEmpty ObjectEnumerator Remove"},
    {"stack",
     "Backwards Clears Contains Equals Get Insert IsEmpty Length ObjectEnumerator Pop Push Remove RemoveEach "
     "Set "
     "ToArray Top"},
    {"databuffer", "Discard PeekByte PeekFloat PeekInt PeekShort PokeByte PokeFloat PokeInt PokeShort Size"},
}};

// Linear search over the rows; the first row with that exact name wins, and an empty view means no
// row matched.
std::string_view FindBuiltinMembers(std::string_view lowerType) {
    for (const auto& row : BuiltinMemberTable) {
        if (row.type == lowerType) return row.members;
    }
    return {};
}

namespace {

// The lexer looks up every word token, so the lookup folds ASCII in place instead of
// going through the core helpers (which decode UTF-8 and allocate a lowered copy): the
// lexer's tokens are ASCII. A stored lower-case key matches a token whose bytes,
// ASCII-lowered, are the key's.
bool EqualsLoweredAscii(std::string_view lowerKey, std::string_view word) {
    // Keys are compared as stored and only the word is lowered, so keys must already be lower
    // case; BuildLexerWords takes them from the maps, whose keys come from ToLowerText.
    if (lowerKey.size() != word.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i)
        if (static_cast<unsigned char>(lowerKey[i]) != LowerAscii(static_cast<unsigned char>(word[i])))
            return false;
    return true;
}

// Example: lengths 63 and 70 both fall in group 63, so a long word can share a group with keys of
// other lengths; EqualsLoweredAscii still compares the full lengths.
std::size_t LengthGroup(std::size_t length) {
    return std::min(length, LexerWordTable::kLengthGroups - 1);
}

// Example: first byte 'i' (105) with length 2 gives group 105 * 64 + 2 = 6722.
std::size_t WordGroup(unsigned char lowerFirst, std::size_t length) {
    return lowerFirst * LexerWordTable::kLengthGroups + LengthGroup(length);
}

void BuildLexerWords(KeywordTables& tables) {
    LexerWordTable& table = tables.lexerWords;
    table.keys.clear();
    // One slot per group plus a final one, so that groupStart[g + 1] always exists as the end of
    // group g.
    table.groupStart.assign(LexerWordTable::kGroups + 1, 0);
    table.lengthsAfterFirst.fill(0);
    // Empty keys are skipped because the group is computed from key[0].
    for (const auto& [key, word] : tables.keywordMap)
        if (!key.empty()) table.keys.push_back({key, core::SWSS_Keyword});
    // The keyword map wins over the type map.
    for (const auto& [key, word] : tables.typeMap)
        if (!key.empty() && !tables.keywordMap.contains(key)) table.keys.push_back({key, core::SWSS_Type});
    auto group = [](const LexerWordTable::Key& k) {
        return WordGroup(static_cast<unsigned char>(k.key[0]), k.key.size());
    };
    // Sorting by group makes every group a contiguous run of keys; within a group, keys are in
    // text order.
    std::sort(table.keys.begin(), table.keys.end(), [&](const auto& a, const auto& b) {
        return group(a) != group(b) ? group(a) < group(b) : a.key < b.key;
    });
    for (const auto& k : table.keys) {
        // Each key is counted in the slot after its group, and the prefix sum below turns those
        // counts into start offsets. Example: two keys in group 5 and one in group 7 give
        // groupStart[6] = 2 and groupStart[8] = 1; after summing, group 5 is [0, 2) and group 7 is
        // [2, 3).
        ++table.groupStart[group(k) + 1];
        // Marks that at least one key with this first byte has a length in this length group.
        table.lengthsAfterFirst[static_cast<unsigned char>(k.key[0])] |= std::uint64_t{1}
                                                                         << LengthGroup(k.key.size());
    }
    for (std::size_t g = 1; g < table.groupStart.size(); ++g) table.groupStart[g] += table.groupStart[g - 1];
}

void AddWord(WordCaseMap& map, std::vector<CompletionWord>& list, std::string_view word) {
    std::string lower = core::ToLowerText(word);
    // A later word with the same lowered spelling replaces the stored spelling in the map, while
    // both spellings stay in the completion list.
    map[lower] = std::string(word);
    list.push_back({std::string(word), std::move(lower)});
}

// Custom words: every "," becomes a blank, then the text is split at blanks.
void AddCustomWords(WordCaseMap& map, std::vector<CompletionWord>& list, std::string_view text) {
    // Example: "Foo, Bar,,Baz" gives Foo, Bar and Baz; runs of separators produce no empty words.
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == kBlank || text[i] == ',')) ++i;
        std::size_t start = i;
        while (i < text.size() && text[i] != kBlank && text[i] != ',') ++i;
        if (i > start) AddWord(map, list, text.substr(start, i - start));
    }
}

}  // namespace

// The first byte is lowered and checked against the length bits before any string is compared.
// Example: "If" checks bit 2 of lengthsAfterFirst['i'] and then compares only the keys of group
// 6722.
int LookupWordStyle(const LexerWordTable& table, std::string_view word) {
    // Returning early keeps word[0] from being read on an empty word.
    if (word.empty()) return 0;
    const unsigned char first = LowerAscii(static_cast<unsigned char>(word[0]));
    if ((table.lengthsAfterFirst[first] >> LengthGroup(word.size()) & 1u) == 0) return 0;
    const std::size_t group = WordGroup(first, word.size());
    for (std::uint32_t k = table.groupStart[group]; k < table.groupStart[group + 1]; ++k)
        if (EqualsLoweredAscii(table.keys[k].key, word)) return table.keys[k].style;
    return 0;
}

void BuildKeywordMaps(KeywordTables& tables, std::string_view customKeywords, std::string_view customTypes) {
    // Everything is cleared first, so a rebuild drops custom words that were removed from the
    // settings.
    tables.completionWords.clear();
    tables.keywordMap.clear();
    for (auto word : BuiltinKeywords) AddWord(tables.keywordMap, tables.completionWords, word);
    AddCustomWords(tables.keywordMap, tables.completionWords, customKeywords);
    tables.typeMap.clear();
    for (auto word : BuiltinTypes) AddWord(tables.typeMap, tables.completionWords, word);
    AddCustomWords(tables.typeMap, tables.completionWords, customTypes);
    for (auto word : PreprocessorWords)
        tables.completionWords.push_back({std::string(word), core::ToLowerText(word)});
    // This builds the lexer table from the maps only, so the completion list's order does not
    // matter to it.
    SortCompletionWords(tables);
    BuildLexerWords(tables);
}

void DedupeCompletionWords(KeywordTables& tables) {
    // std::unique compares each word with the last one kept, so only neighbouring exact repeats
    // are removed; the list must be sorted first. Case variants such as "Print" and "print" both
    // stay.
    auto& list = tables.completionWords;
    list.erase(std::unique(list.begin(), list.end(),
                           [](const CompletionWord& kept, const CompletionWord& next) {
                               return kept.word == next.word;
                           }),
               list.end());
}

void SortCompletionWords(KeywordTables& tables) {
    // The stable sort keeps insertion order among words that are equal ignoring case: keywords,
    // custom keywords, types, custom types, preprocessor words, then documentation names.
    std::stable_sort(
        tables.completionWords.begin(), tables.completionWords.end(),
        [](const CompletionWord& a, const CompletionWord& b) { return LessIgnoringCase(a.word, b.word); });
    DedupeCompletionWords(tables);
}

namespace {

// The names a "Functions", "Methods" or "Constants" node lists; true when the node is one.
bool AddListedDocNames(KeywordTables& tables, const nlohmann::ordered_json& value) {
    auto text = value.find("text");
    if (text == value.end() || !text->is_string()) return false;
    const std::string lower = core::ToLowerText(text->get_ref<const std::string&>());
    // The node's own "text" is compared lower-cased, so "Functions" and "FUNCTIONS" both match.
    if (lower != "functions" && lower != "methods" && lower != "constants") return false;
    auto children = value.find("children");
    // A matching node without a children array still returns true, so the walker does not descend
    // into it.
    if (children == value.end() || !children->is_array()) return true;
    for (const auto& child : *children) {
        // Children that are not objects, or that have no string "text", are skipped without error.
        if (!child.is_object()) continue;
        auto name = child.find("text");
        if (name == child.end() || !name->is_string()) continue;
        const auto& word = name->get_ref<const std::string&>();
        tables.completionWords.push_back({word, core::ToLowerText(word)});
    }
    return true;
}

}  // namespace

// Depth first in document order, with the open containers in a list of its own instead of
// the call stack: a documentation page may nest many thousands deep.
void AddDocNamesToWordList(KeywordTables& tables, const nlohmann::ordered_json& value) {
    using Iterator = nlohmann::ordered_json::const_iterator;
    struct OpenContainer {
        Iterator next;
        Iterator end;
    };
    std::vector<OpenContainer> open;
    auto enter = [&](const nlohmann::ordered_json& node) {
        // A listed node is not descended into, so only its direct children's names are gathered.
        // Other objects and arrays are pushed to be walked, and scalars add nothing.
        if (node.is_object() && AddListedDocNames(tables, node)) return;
        if (node.is_object() || node.is_array()) open.push_back({node.cbegin(), node.cend()});
    };
    enter(value);
    while (!open.empty()) {
        OpenContainer& top = open.back();
        // A finished container is popped, and the walk resumes with the next child of its parent.
        if (top.next == top.end) {
            open.pop_back();
            continue;
        }
        const nlohmann::ordered_json& child = *top.next;
        // The iterator is advanced before enter, because the push_back inside enter may reallocate
        // `open` and invalidate `top`.
        ++top.next;
        enter(child);  // may grow `open`, so `top` is not used after this
    }
}

const std::string* FindProperCase(const KeywordTables& tables, std::string_view word) {
    // The word is lowered the same way as the stored keys, and the keyword map is checked first,
    // so a word in both maps gets the keyword's spelling. The pointer refers into a map and is
    // invalidated when BuildKeywordMaps clears that map.
    std::string key = core::ToLowerText(word);
    if (auto it = tables.keywordMap.find(key); it != tables.keywordMap.end()) return &it->second;
    if (auto it = tables.typeMap.find(key); it != tables.typeMap.end()) return &it->second;
    return nullptr;
}

}  // namespace editor
