/*
 * Parses JSON text into an ordered document and walks it with a small path language.
 * ParseJsonDocument stores the member-name case rule in the document, GetJsonRootObject copies it
 * into a JsonValue, and every later step (member lookup, array index, GetFirstJsonItem) passes it
 * on through JsonValueIn, so names are compared the same way at every depth. FindJsonValue fills
 * the "[]" placeholders first and then scans the filled path from left to right. GetJsonArray and
 * GetJsonString are FindJsonValue with a fixed kind.
 */
#include "logic/json_helpers.h"

#include <charconv>

#include "logic/text_helpers.h"

namespace core {

namespace {

// How many "[]" placeholders a path may hold.
constexpr int kPathPlaceholders = 3;
// Arrays and objects nested deeper than this are left out of a parsed document: no file
// the program reads needs them, and the library copies a nested value by recursion (its
// ordered objects copy their members as they grow), so a document nested many thousands
// deep would overflow the stack.
constexpr int kMaxJsonNesting = 512;

// The parser calls this for each parse event with the current depth, and a false return leaves
// that value out of the result; only arrays and objects opening at depth 512 or more are refused.
bool KeepNestedValue(int depth, JsonNode::parse_event_t event, JsonNode&) {
    const bool opens =
        event == JsonNode::parse_event_t::object_start || event == JsonNode::parse_event_t::array_start;
    return !opens || depth < kMaxJsonNesting;
}

bool IsNameCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '+' ||
           c == '-' || c == '.' || c == ':' || c == '=' || c == '_';
}

// The path with its first three "[]" filled with the numbers in order.
std::string FillPlaceholders(std::string_view path, const int (&numbers)[kPathPlaceholders]) {
    std::string out;
    out.reserve(path.size() + 16);
    int used = 0;
    for (std::size_t i = 0; i < path.size(); ++i) {
        // Example: "a[]/b[]" with numbers 2, 5, 0 becomes "a[2]/b[5]"; a fourth "[]" is copied
        // unchanged, and its empty index later makes the lookup find nothing.
        if (used < kPathPlaceholders && path[i] == '[' && i + 1 < path.size() && path[i + 1] == ']') {
            out += "[" + std::to_string(numbers[used++]) + "]";
            ++i;
        } else {
            out.push_back(path[i]);
        }
    }
    return out;
}

// A decimal index; nothing for an empty text, a sign, blanks or any other character.
bool ParseIndex(std::string_view text, long long& index) {
    if (text.empty()) return false;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    // from_chars accepts a leading '-' for a signed type, so it is refused here; a '+' or a blank
    // is already refused by from_chars itself.
    if (*first == '-') return false;  // below 0 never selects an element
    const auto [end, error] = std::from_chars(first, last, index);
    // An overflowing index fails the error check, and trailing text such as "2x" fails the end
    // check.
    return error == std::errc() && end == last;
}

}  // namespace

bool ParseJsonDocument(JsonDocument& document, std::string_view text, int flags, std::string* error) {
    // The rule is stored even when parsing fails.
    document.ignoreMemberCase = (flags & kJsonIgnoreMemberCase) != 0;
    try {
        document.root = JsonNode::parse(text.begin(), text.end(), KeepNestedValue);
        return true;
    } catch (const std::exception& e) {
        // A failed parse leaves a null root, so GetJsonRootObject then returns none.
        document.root = JsonNode();
        if (error) *error = e.what();
        return false;
    }
}

int JsonKindOf(const JsonNode& node) {
    if (node.is_string()) return JsonString;
    if (node.is_number()) return JsonNumber;
    if (node.is_boolean()) return JsonBoolean;
    if (node.is_array()) return JsonArray;
    if (node.is_object()) return JsonObject;
    return JsonNull;
}

JsonValue GetJsonRootObject(JsonDocument* document) {
    if (!document || !document->root.is_object()) return {};
    return JsonValue{&document->root, document->ignoreMemberCase};
}

JsonValue FindJsonMember(JsonValue object, std::string_view name) {
    if (!object || !object.node->is_object()) return {};
    if (!object.ignoreMemberCase) {
        const auto it = object.node->find(std::string(name));
        return it == object.node->end() ? JsonValue{} : JsonValueIn(object, *it);
    }
    // Linear scan in member order, so when both "Name" and "name" exist, the earlier one wins.
    for (auto it = object.node->begin(); it != object.node->end(); ++it) {
        if (EqualsNoCase(it.key(), name)) return JsonValueIn(object, it.value());
    }
    return {};
}

JsonValue FindJsonValue(JsonValue value, std::string_view path, int kind, int first, int second, int third) {
    if (!value) return {};
    const int numbers[kPathPlaceholders] = {first, second, third};
    const std::string filled = FillPlaceholders(path, numbers);
    const std::string_view text = filled;

    JsonValue current = value;
    std::size_t at = 0;
    // Trace for "items[2]/text": "items" selects a member, "[2]" selects element 2, '/' is
    // skipped, and "text" selects a member of that element.
    while (at < text.size()) {
        if (IsNameCharacter(text[at])) {
            std::size_t end = at;
            while (end < text.size() && IsNameCharacter(text[end])) ++end;
            current = FindJsonMember(current, text.substr(at, end - at));
            if (!current) return {};
            at = end;
        } else if (text[at] == '[') {
            // current is never empty here: the start value and every member step are checked.
            if (!current.node->is_array()) return {};
            const std::size_t close = text.find(']', at + 1);
            if (close == std::string_view::npos) return {};
            long long index = 0;
            if (!ParseIndex(text.substr(at + 1, close - at - 1), index)) return {};
            if (index < 0 || static_cast<unsigned long long>(index) >= current.node->size()) return {};
            current = JsonValueIn(current, (*current.node)[static_cast<std::size_t>(index)]);
            at = close + 1;
            // After "]" only '/', '[' or the end of the path may follow, so "a[1]b" finds nothing.
            if (at < text.size() && text[at] != '/' && text[at] != '[') return {};
        } else {
            ++at;  // any other character separates names
        }
    }
    // An empty path returns the start value, still subject to this kind check.
    if (kind != JsonAnyKind && JsonKindOf(*current.node) != kind) return {};
    return current;
}

JsonValue GetJsonArray(JsonValue value, std::string_view path, int first, int second, int third) {
    return FindJsonValue(value, path, JsonArray, first, second, third);
}

std::string GetJsonString(JsonValue value, std::string_view path, int first, int second, int third) {
    const JsonValue found = FindJsonValue(value, path, JsonString, first, second, third);
    // get_ref cannot fail here, because the kind check has already required a string.
    return found ? found.node->get_ref<const std::string&>() : std::string();
}

JsonValue GetFirstJsonItem(JsonValue value) {
    if (!value || value.node->empty()) return {};
    // For an object this is the first member in insertion order.
    if (value.node->is_object()) return JsonValueIn(value, value.node->begin().value());
    if (value.node->is_array()) return JsonValueIn(value, (*value.node)[0]);
    return {};
}

}  // namespace core
