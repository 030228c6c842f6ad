// The built-in English language file: its groups and entries, its layout, that every
// translation key the code passes as a literal exists in it, and that every text of it is
// asked for.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/language_files.h"
#include "core/packed/packed_data.h"
#include "core/packed/packed_resources.h"
#include "logic/external_tools.h"
#include "logic/json_helpers.h"
#include "logic/themes.h"
#include "logic/translations.h"

namespace {

namespace fs = std::filesystem;

const std::string kEnglishPath = VOSTREL_SOURCE_DIR "/resources/english.ini";

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// Group name -> number of key lines, in file order.
std::vector<std::pair<std::string, int>> CountEntries(const std::vector<std::string>& lines) {
    std::vector<std::pair<std::string, int>> groups;
    for (const auto& line : lines) {
        if (line.empty() || line[0] == ';') continue;
        if (line[0] == '[') {
            groups.emplace_back(line.substr(1, line.size() - 2), 0);
        } else if (line.find('=') != std::string::npos && !groups.empty()) {
            ++groups.back().second;
        }
    }
    return groups;
}

TEST(EnglishIniTest, GroupsAndEntries) {
    const auto groups = CountEntries(SplitLines(ReadFile(kEnglishPath)));
    std::vector<std::string> names;
    int keyLines = 0;
    for (const auto& [name, count] : groups) {
        names.push_back(name);
        keyLines += count;
        EXPECT_GT(count, 0) << name;
    }
    const std::vector<std::string> expected = {
        "Language",  "Menus",     "File",        "Edit",     "Find",         "Compiler", "Tools",  "Help",
        "Settings",  "Styles",    "Preferences", "Editor",   "Sidebar",      "Logs",     "Build",  "Messages",
        "Shortcuts", "Clipboard", "Update",      "ExtTools", "LanguageList", "Filters",  "Months", "Misc",
    };
    EXPECT_EQ(names, expected);

    const auto document = core::LoadLanguageFile(kEnglishPath);
    ASSERT_NE(document, nullptr);
    // Every key line of the file is one text of the document: none is lost or merged.
    EXPECT_EQ(document->entries.size(), static_cast<std::size_t>(keyLines));
    // Only "Filters.TextFiles" stands twice; "Misc.Welcome" is the one empty text.
    std::map<std::string, int> seen;
    std::vector<std::string> empty;
    for (const auto& entry : document->entries) {
        ++seen[entry.key];
        if (entry.raw.empty()) empty.push_back(entry.key);
    }
    for (const auto& [key, count] : seen) EXPECT_EQ(count, key == "filters.textfiles" ? 2 : 1) << key;
    EXPECT_EQ(empty, std::vector<std::string>{"misc.welcome"});
}

TEST(EnglishIniTest, Layout) {
    const std::string text = ReadFile(kEnglishPath);
    ASSERT_FALSE(text.empty());
    EXPECT_NE(text.substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_EQ(text.find('\r'), std::string::npos);
    EXPECT_EQ(text.find('\t'), std::string::npos);
    EXPECT_EQ(text.back(), '\n');
    const std::string header =
        "[Language]\nName   = English\nAuthor = {SOFTWARE} Default\nDate   = 20210226\n\n[Menus]\n";
    EXPECT_EQ(text.substr(0, header.size()), header);

    const auto lines = SplitLines(text);
    std::size_t groupStart = 0;
    auto checkAlignment = [&](std::size_t end) {
        // The "=" of a group's keys stand in one column, one blank after the longest name.
        std::size_t longest = 0;
        std::set<std::size_t> columns;
        for (std::size_t i = groupStart + 1; i < end; ++i) {
            const auto& line = lines[i];
            if (line.empty() || line == ";") continue;
            const std::size_t equals = line.find('=');
            ASSERT_NE(equals, std::string::npos) << line;
            const std::string name = line.substr(0, line.find(' '));
            longest = std::max(longest, name.size());
            columns.insert(equals);
            EXPECT_EQ(line.substr(name.size(), equals - name.size()), std::string(equals - name.size(), ' '))
                << line;
            if (equals + 1 < line.size()) {
                EXPECT_EQ(line.substr(equals, 2), "= ") << line;
            }
        }
        EXPECT_EQ(columns, std::set<std::size_t>{longest + 1}) << lines[groupStart];
    };
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto& line = lines[i];
        EXPECT_TRUE(line.empty() || line.back() != ' ') << "trailing blank: " << line;
        if (line.empty()) {
            // Blank lines only separate groups.
            ASSERT_LT(i + 1, lines.size());
            EXPECT_EQ(lines[i + 1].front(), '[') << "line " << i + 2;
            EXPECT_FALSE(lines[i - 1].empty()) << "line " << i;
        }
        if (!line.empty() && line[0] == '[') {
            if (i > 0) {
                EXPECT_TRUE(lines[i - 1].empty()) << line;
                checkAlignment(i - 1);
            }
            groupStart = i;
        }
        if (!line.empty() && line[0] == ';') {
            EXPECT_EQ(line, ";");
        }
    }
    checkAlignment(lines.size());
}

TEST(EnglishIniTest, BuiltInBlobIsTheResourceFile) {
    const auto unpacked = core::UnpackBlob(core::EnglishLanguageBlob());
    ASSERT_TRUE(unpacked.has_value());
    EXPECT_EQ(std::string(unpacked->begin(), unpacked->end()), ReadFile(kEnglishPath));
}

// The string literals inside a call: from the "(" at `open` to its matching ")".
std::vector<std::string> LiteralsOfCall(const std::string& source, std::size_t open) {
    std::vector<std::string> literals;
    int depth = 0;
    for (std::size_t i = open; i < source.size(); ++i) {
        const char c = source[i];
        if (c == '"') {
            std::string literal;
            for (++i; i < source.size() && source[i] != '"'; ++i) {
                if (source[i] == '\\' && i + 1 < source.size()) ++i;
                literal += source[i];
            }
            literals.push_back(literal);
        } else if (c == '\'') {
            i += source[i + 1] == '\\' ? 3 : 2;
        } else if (c == '(') {
            ++depth;
        } else if (c == ')' && --depth == 0) {
            break;
        }
    }
    return literals;
}

// Calls `visit` with the path and text of every C++ source file below src/; false when
// the folder could not be walked to its end.
bool ForEachProgramSource(
    const std::function<void(const std::string& path, const std::string& source)>& visit) {
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(VOSTREL_SOURCE_DIR "/src", error);
         !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        const auto extension = it->path().extension().string();
        if (extension != ".cpp" && extension != ".h" && extension != ".mm") continue;
        visit(it->path().string(), ReadFile(it->path().string()));
    }
    return !error;
}

// Every literal "Group.Key" handed to a lookup in src/ must exist in the English file.
TEST(EnglishIniTest, EveryKeyTheCodeUsesExists) {
    const auto document = core::LoadLanguageFile(kEnglishPath);
    ASSERT_NE(document, nullptr);
    const std::regex call(
        R"(\b(Translate|TranslateWithValue|TranslateVariant|TranslateForm|TranslatePlain|TranslateFilter|TranslateMenuText|HasTranslation)\s*\()");
    const std::regex key(R"([A-Z][A-Za-z]*\.[A-Za-z0-9_]+)");
    int checked = 0;
    const bool walked = ForEachProgramSource([&](const std::string& path, const std::string& source) {
        for (auto m = std::sregex_iterator(source.begin(), source.end(), call); m != std::sregex_iterator();
             ++m) {
            const std::size_t open = static_cast<std::size_t>(m->position() + m->length() - 1);
            for (const auto& literal : LiteralsOfCall(source, open)) {
                if (!std::regex_match(literal, key)) continue;
                ++checked;
                EXPECT_NE(core::FindIniEntry(literal, document.get()), nullptr)
                    << literal << " used in " << path;
            }
        }
    });
    EXPECT_TRUE(walked);
    EXPECT_GT(checked, 0);
}

// Keys are often kept in named constants or passed through a subsystem's own wrapper,
// out of sight of the call check above: every literal in src/ shaped like a key of one
// of the file's groups must exist too. Menu identifiers share that shape; the menu
// tests check their texts.
TEST(EnglishIniTest, EveryKeyShapedLiteralInTheCodeExists) {
    const std::string english = ReadFile(kEnglishPath);
    const auto document = core::LoadLanguageFile(kEnglishPath);
    ASSERT_NE(document, nullptr);
    std::string groupAlternatives;
    for (const auto& [group, count] : CountEntries(SplitLines(english))) {
        groupAlternatives += (groupAlternatives.empty() ? "" : "|") + group;
    }
    const std::regex literal("\"((?:" + groupAlternatives + ")\\.[A-Za-z0-9_]+)\"");

    core::JsonDocument menu;
    ASSERT_TRUE(core::ParseJsonDocument(menu, ReadFile(VOSTREL_SOURCE_DIR "/resources/menu.json")));
    std::set<std::string> menuIds;
    const core::JsonValue items = core::GetJsonArray(core::GetJsonRootObject(&menu), "items");
    ASSERT_TRUE(items);
    for (auto& item : *items.node)
        menuIds.insert(core::GetJsonString(core::JsonValueIn(items, item), "mmid"));

    int checked = 0;
    const bool walked = ForEachProgramSource([&](const std::string& path, const std::string& source) {
        for (auto m = std::sregex_iterator(source.begin(), source.end(), literal);
             m != std::sregex_iterator(); ++m) {
            const std::string key = (*m)[1].str();
            if (menuIds.count(key)) continue;
            ++checked;
            EXPECT_NE(core::FindIniEntry(key, document.get()), nullptr) << key << " in " << path;
        }
    });
    EXPECT_TRUE(walked);
    EXPECT_GT(checked, 0);
}

// The texts of the menu definition: its items' keys and the keys its layouts name
// ("title:Menus.File", "sub:File.Session", "item:File.New").
std::set<std::string> MenuDefinitionKeys() {
    std::set<std::string> keys;
    const auto menu = nlohmann::ordered_json::parse(ReadFile(VOSTREL_SOURCE_DIR "/resources/menu.json"));
    for (const auto& item : menu.at("items"))
        if (item.contains("mmid")) keys.insert(item.at("mmid").get<std::string>());
    std::vector<const nlohmann::ordered_json*> open = {&menu.at("menus")};
    while (!open.empty()) {
        const auto* node = open.back();
        open.pop_back();
        if (node->is_structured()) {
            for (const auto& child : *node) open.push_back(&child);
        } else if (node->is_string()) {
            const std::string entry = node->get<std::string>();
            const std::size_t colon = entry.find(':');
            const std::string kind = entry.substr(0, colon);
            if (colon == std::string::npos || (kind != "title" && kind != "sub" && kind != "item")) continue;
            keys.insert(entry.substr(colon + 1, entry.find(':', colon + 1) - colon - 1));
        }
    }
    return keys;
}

// Texts whose key the program makes from a row of a table: the external tools' triggers
// and options, named after "ExtTools.".
std::set<std::string> ComputedKeys() {
    std::set<std::string> keys;
    for (const auto& row : compile::ToolTriggerRows())
        if (row.key) keys.insert(std::string("ExtTools.") + row.key);
    for (const auto& row : compile::ToolFlagRows()) keys.insert(std::string("ExtTools.") + row.word);
    return keys;
}

// Texts of the file that no part of this program shows; a language file made from it
// keeps them all the same.
const std::set<std::string> kTextsNotShown = {
    "Menus.Editor",
    "Menus.Sidebar",
    "Menus.ExtTools",             // the popup menus have no titles
    "Help.About",                 // the Help menu shows Settings.About
    "Settings.ToggleLog",         // the hidden menu's Settings.ToggleLogAlt
    "Compiler.CompilerVersions",  // the Help menu's Help.Versions opens them
    "Sidebar.GetInfo",            // Properties in the macOS build's menu
    "Logs.DeleteLogs",            // its button is never shown
    "Update.CouldNotRead",        // the updates file is read in memory
    "Preferences.SelectFont",
    "Preferences.DefaultFont",
    "Preferences.FontSize",
    "Preferences.NoFont",  // a font field shows its font's name and size itself
    "Sidebar.Bookmarks",
    "Sidebar.ParentFolder",
    "Filters.HelpFiles",
    "Filters.ConfigFiles",
};

std::string LowerText(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Every text of the English file is asked for: its key is written in the code, names a
// text of the menu definition or comes from a table's row, or it is one of the few the
// program does not show. A text that nothing asks for is a text that is lost: a key
// renamed on one side, or a widget gone and its caption left behind.
TEST(EnglishIniTest, EveryTextIsAskedFor) {
    const auto document = core::LoadLanguageFile(kEnglishPath);
    ASSERT_NE(document, nullptr);
    std::set<std::string> asked;
    const std::regex keyLiteral(R"re("([A-Za-z]+\.[A-Za-z0-9_]+)")re");
    const bool walked = ForEachProgramSource([&](const std::string&, const std::string& source) {
        for (auto m = std::sregex_iterator(source.begin(), source.end(), keyLiteral);
             m != std::sregex_iterator(); ++m)
            asked.insert(LowerText((*m)[1].str()));
    });
    ASSERT_TRUE(walked);
    for (const auto& key : MenuDefinitionKeys()) asked.insert(LowerText(key));
    for (const auto& key : ComputedKeys()) {
        EXPECT_NE(core::FindIniEntry(key, document.get()), nullptr) << key << " has no text";
        asked.insert(LowerText(key));
    }
    std::set<std::string> notShown;
    for (const auto& key : kTextsNotShown) {
        EXPECT_NE(core::FindIniEntry(key, document.get()), nullptr) << key << " is listed but has no text";
        EXPECT_EQ(asked.count(LowerText(key)), 0u) << key << " is listed as not shown, but it is asked for";
        notShown.insert(LowerText(key));
    }
    for (const auto& entry : document->entries)
        EXPECT_TRUE(asked.count(entry.key) || notShown.count(entry.key))
            << entry.key << " is asked for nowhere";
}

// The colour rows are labelled through their translation keys; in English the label is
// the row's display name.
TEST(EnglishIniTest, EveryThemeRowHasItsDisplayNameAsEnglishLabel) {
    const auto document = core::LoadLanguageFile(kEnglishPath);
    ASSERT_NE(document, nullptr);
    for (const auto& row : core::ThemeRowDefinitions()) {
        std::string name = row.displayName;
        std::replace(name.begin(), name.end(), '~', '"');
        EXPECT_EQ(core::LookupTranslation(document.get(), row.translationKey), name) << row.translationKey;
    }
}

}  // namespace
