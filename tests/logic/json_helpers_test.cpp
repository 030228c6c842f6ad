/*
 * Tests the JSON path lookup: ParseJsonDocument fills a JsonDocument, optionally matching member
 * names in any case, and GetJsonRootObject gives its root only when that is an object.
 * FindJsonValue and the GetJson helpers walk a path of names and "[n]" indices from a value,
 * filling each "[]" from up to three numbers and filtering by kind. The values found point into
 * the document, so writes through them change it, and they carry the document's case rule. Failed
 * parses leave no root, and values nested past the depth limit are dropped.
 */
#include <gtest/gtest.h>

#include <string>

#include "logic/json_helpers.h"

namespace {

// The text holds a member named with a dot, names that differ only in case from the lookups
// ("Zeta", "Shortcut"), a number where a string is expected, null, true and arrays nested three
// deep, so each lookup rule has a value to act on.
constexpr const char* kMenuJson = R"({
  "items": [
    {"mmid": "File.New", "text": "New", "Shortcut": "Cmd+N"},
    {"mmid": "File.Open", "text": "Open", "tags": ["a", "b"]},
    {"mmid": "File.Quit", "text": 7}
  ],
  "menus": {"MainMenu": ["title:File", "File.New"], "ContextMenu": []},
  "a.b": "dotted",
  "Zeta": 1,
  "alpha": {"x": null, "ok": true},
  "grid": [[1, 2], [3, [4, 5]]]
})";

// The same text is parsed twice, once with exact names and once ignoring case; an ASSERT failing
// in SetUp stops the test before it reads either document.
class JsonLookup : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(core::ParseJsonDocument(exact, kMenuJson));
        ASSERT_TRUE(core::ParseJsonDocument(anyCase, kMenuJson, core::kJsonIgnoreMemberCase));
    }
    core::JsonDocument exact;
    core::JsonDocument anyCase;
};

// Each "[]" takes the next of first, second and third in turn: "grid[][][]" with 1, 1, 0 goes
// grid[1] = [3,[4,5]], then [1] = [4,5], then [0] = 4. Any character but "[" and "]" separates
// names, and an empty path gives the start value itself.
TEST_F(JsonLookup, FindsValuesByPath) {
    const core::JsonValue root = core::GetJsonRootObject(&exact);
    ASSERT_TRUE(root);
    struct Case {
        std::string path;
        int kind;
        int first, second, third;
        std::string dump;  // "" means none
    } cases[] = {
        {"items[1]/text", core::JsonAnyKind, 0, 0, 0, "\"Open\""},
        {"items[]/text", core::JsonString, 1, 0, 0, "\"Open\""},
        {"items[]/tags[]", core::JsonString, 1, 1, 0, "\"b\""},
        {"grid[][][]", core::JsonNumber, 1, 1, 0, "4"},
        {"grid[][][][]", core::JsonAnyKind, 1, 1, 1, ""},  // a fourth "[]" stays empty: no index
        {"grid[1][1][1]", core::JsonAnyKind, 0, 0, 0, "5"},
        {"menus/MainMenu", core::JsonArray, 0, 0, 0, R"(["title:File","File.New"])"},
        {"menus MainMenu[1]", core::JsonAnyKind, 0, 0, 0, "\"File.New\""},  // any other character separates
        {"/menus//ContextMenu/", core::JsonArray, 0, 0, 0, "[]"},
        {"a.b", core::JsonAnyKind, 0, 0, 0, "\"dotted\""},
        {"alpha/x", core::JsonNull, 0, 0, 0, "null"},
        {"alpha/ok", core::JsonBoolean, 0, 0, 0, "true"},
        {"", core::JsonObject, 0, 0, 0, exact.root.dump()},
        // none:
        {"a", core::JsonAnyKind, 0, 0, 0, ""},         // "a.b" is one name
        {"items[3]", core::JsonAnyKind, 0, 0, 0, ""},  // past the end
        {"items[-1]", core::JsonAnyKind, 0, 0, 0, ""},
        {"items[]", core::JsonAnyKind, -1, 0, 0, ""},
        {"items[x]", core::JsonAnyKind, 0, 0, 0, ""},
        {"items[ 1]", core::JsonAnyKind, 0, 0, 0, ""},
        {"items[1", core::JsonAnyKind, 0, 0, 0, ""},       // no "]"
        {"items[1]text", core::JsonAnyKind, 0, 0, 0, ""},  // "]" must be followed by "/", "[" or the end
        {"items/text", core::JsonAnyKind, 0, 0, 0, ""},    // a name on an array
        {"menus[0]", core::JsonAnyKind, 0, 0, 0, ""},      // an index on an object
        {"items[2]/text", core::JsonString, 0, 0, 0, ""},  // a number, not a string
        {"zeta", core::JsonAnyKind, 0, 0, 0, ""},          // names match exactly here
        {"items[0]/shortcut", core::JsonAnyKind, 0, 0, 0, ""},
    };
    for (const auto& c : cases) {
        const core::JsonValue found = core::FindJsonValue(root, c.path, c.kind, c.first, c.second, c.third);
        // A JsonValue converts to false when nothing was found; otherwise its node points at the
        // found JSON value.
        EXPECT_EQ(found ? found.node->dump() : std::string(), c.dump) << c.path;
    }
    // A default JsonValue has no node, so any path finds nothing.
    EXPECT_FALSE(core::FindJsonValue(core::JsonValue{}, "items"));
}

TEST_F(JsonLookup, MatchesMemberNamesIgnoringCaseWhenParsedSo) {
    const core::JsonValue root = core::GetJsonRootObject(&anyCase);
    // With kJsonIgnoreMemberCase each name step matches any case, including the dotted name and
    // names after an index.
    EXPECT_EQ(core::GetJsonString(root, "ITEMS[0]/shortcut"), "Cmd+N");
    EXPECT_EQ(core::GetJsonString(root, "Menus/mainmenu[0]"), "title:File");
    EXPECT_EQ(core::FindJsonValue(root, "zeta", core::JsonNumber).node->get<int>(), 1);
    EXPECT_EQ(core::GetJsonString(root, "A.B"), "dotted");
    // Values found keep the document's rule.
    const core::JsonValue item = core::FindJsonValue(root, "items[0]");
    EXPECT_TRUE(item.ignoreMemberCase);
    EXPECT_EQ(core::GetJsonString(item, "MMID"), "File.New");
}

TEST_F(JsonLookup, WrapsArraysStringsAndFirstItems) {
    const core::JsonValue root = core::GetJsonRootObject(&exact);
    // GetJsonArray finds only arrays, so the "menus" object gives nothing; GetJsonString gives ""
    // for a missing value or one that is not a string, and its number fills the path's "[]".
    EXPECT_EQ(core::GetJsonArray(root, "items").node->size(), 3u);
    EXPECT_FALSE(core::GetJsonArray(root, "menus"));
    EXPECT_EQ(core::GetJsonString(root, "items[]/mmid", 2), "File.Quit");
    EXPECT_EQ(core::GetJsonString(root, "items[2]/text"), "");  // a number
    EXPECT_EQ(core::GetJsonString(root, "missing"), "");

    // The first member in the document's own order, not sorted.
    EXPECT_EQ(core::GetFirstJsonItem(root).node->dump(), core::FindJsonValue(root, "items").node->dump());
    EXPECT_EQ(core::GetFirstJsonItem(core::FindJsonValue(root, "alpha")).node->dump(), "null");
    EXPECT_EQ(core::GetFirstJsonItem(core::FindJsonValue(root, "items[1]/tags")).node->dump(), "\"a\"");
    // An empty array, a number and a default value have no first item.
    EXPECT_FALSE(core::GetFirstJsonItem(core::FindJsonValue(root, "menus/ContextMenu")));
    EXPECT_FALSE(core::GetFirstJsonItem(core::FindJsonValue(root, "Zeta")));
    EXPECT_FALSE(core::GetFirstJsonItem(core::JsonValue{}));
}

// The root is const but its node still points into the document, so assigning through a found node
// changes the document, and later lookups read the new text.
TEST_F(JsonLookup, FoundValuesCanBeChangedInPlace) {
    const core::JsonValue root = core::GetJsonRootObject(&exact);
    *core::FindJsonValue(root, "menus/MainMenu[0]").node = "title:Datei";
    EXPECT_EQ(core::GetJsonString(root, "menus/MainMenu[0]"), "title:Datei");
}

TEST(JsonDocuments, ReportsParserErrorsAsNothingFound) {
    // Each malformed text must fail, set an error and also drop the earlier root {"old": 1}, so no
    // object from a previous parse survives.
    const std::string bad[] = {"", "{", "{\"a\": }", "[1, 2,]", "{'a': 1}", "{\"a\": \"\xFF\"}", "nul"};
    for (const std::string& text : bad) {
        core::JsonDocument document;
        document.root = {{"old", 1}};
        std::string error;
        EXPECT_FALSE(core::ParseJsonDocument(document, text, 0, &error)) << text;
        EXPECT_FALSE(error.empty()) << text;
        EXPECT_FALSE(core::GetJsonRootObject(&document)) << text;
        EXPECT_EQ(core::GetJsonString(core::GetJsonRootObject(&document), "old"), "") << text;
    }
}

// A document nested a hundred thousand deep parses without overflowing the stack: what
// stands within 512 levels is kept, the values nested deeper are left out.
TEST(JsonDocuments, LeavesOutValuesNestedTooDeep) {
    constexpr int kLevels = 100000;
    std::string text = R"({"before":"kept","deep":)";
    // Even i opens an array and odd i an object with member "x"; the closing loop runs backwards
    // over the same i to close each level in reverse.
    for (int i = 0; i < kLevels; ++i) text += (i % 2) ? R"({"x":)" : "[";
    text += "1";
    for (int i = kLevels - 1; i >= 0; --i) text += (i % 2) ? "}" : "]";
    text += R"(,"after":"kept too"})";
    core::JsonDocument document;
    ASSERT_TRUE(core::ParseJsonDocument(document, text));
    const core::JsonValue root = core::GetJsonRootObject(&document);
    EXPECT_EQ(core::GetJsonString(root, "before"), "kept");
    EXPECT_EQ(core::GetJsonString(root, "after"), "kept too");
    int depth = 0;
    // The walk follows [0] and ["x"] alternately and stops at the first empty node, which is where
    // the deeper values were left out.
    for (const core::JsonNode* node = &document.root["deep"]; !node->empty(); ++depth)
        node = node->is_array() ? &(*node)[0] : &(*node)["x"];
    EXPECT_EQ(depth, 510);  // the root's own level and this array's parent are counted too
}

TEST(JsonDocuments, GivesTheRootOnlyWhenItIsAnObject) {
    core::JsonDocument document;
    ASSERT_TRUE(core::ParseJsonDocument(document, "[1, 2]"));
    // A root that is an array gives no root object, and so does a null document.
    EXPECT_FALSE(core::GetJsonRootObject(&document));
    EXPECT_FALSE(core::GetJsonRootObject(nullptr));
    ASSERT_TRUE(core::ParseJsonDocument(document, "{}"));
    EXPECT_TRUE(core::GetJsonRootObject(&document));
    EXPECT_EQ(core::JsonKindOf(core::JsonNode::parse("1.5")), core::JsonNumber);
    EXPECT_EQ(core::JsonKindOf(core::JsonNode::parse("\"s\"")), core::JsonString);
}

}  // namespace
