// Parsed JSON documents (member order kept) and a small path language for reaching
// values inside them: member names are runs of a-z A-Z 0-9 + - . : = _ (so "a.b" is
// one name), "[n]" selects array element n (from 0), any other character ("/")
// separates names; up to three "[]" are filled with the numbers given to the lookup.
// Example: "items[2]/text", "menus/MainMenu".
#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace core {

using JsonNode = nlohmann::ordered_json;

// Kinds of JSON values.
enum JsonKind : int {
    JsonAnyKind = -1,
    JsonNull = 0,
    JsonString = 1,
    JsonNumber = 2,
    JsonBoolean = 3,
    JsonArray = 4,
    JsonObject = 5,
};

// Parse flag: member names of the document are compared ignoring letter case.
inline constexpr int kJsonIgnoreMemberCase = 2;

struct JsonDocument {
    JsonNode root;
    bool ignoreMemberCase = false;
};

// A value inside a document, carrying the document's rule for member names. Empty
// (node == nullptr) means "none".
struct JsonValue {
    JsonNode* node = nullptr;
    bool ignoreMemberCase = false;
    explicit operator bool() const { return node != nullptr; }
};

// Parses the text; false (and the document emptied) when it is not valid JSON. Never
// throws. Arrays and objects nested more than 512 deep are left out. `error` receives the parser's message
// when given.
bool ParseJsonDocument(JsonDocument& document, std::string_view text, int flags = 0,
                       std::string* error = nullptr);

int JsonKindOf(const JsonNode& node);
// The document's root when the document exists and its root is an object.
JsonValue GetJsonRootObject(JsonDocument* document);
// A value of the same document as `parent` (for walking arrays and members).
inline JsonValue JsonValueIn(const JsonValue& parent, JsonNode& node) {
    return JsonValue{&node, parent.ignoreMemberCase};
}
// The member of that name (by the document's rule for names; the first match in
// member order), none when missing or when the value is not an object.
JsonValue FindJsonMember(JsonValue object, std::string_view name);

// The value at the path when it has the kind (JsonAnyKind accepts any); none for a
// missing value, a missing member, an index out of range, a malformed index or a kind
// that differs.
JsonValue FindJsonValue(JsonValue value, std::string_view path, int kind = JsonAnyKind, int first = 0,
                        int second = 0, int third = 0);
JsonValue GetJsonArray(JsonValue value, std::string_view path, int first = 0, int second = 0, int third = 0);
// The text of the string at the path; "" when there is none.
std::string GetJsonString(JsonValue value, std::string_view path, int first = 0, int second = 0,
                          int third = 0);
// An object's first member value (member order), an array's element 0; none otherwise
// and for an empty object or array.
JsonValue GetFirstJsonItem(JsonValue value);

}  // namespace core
