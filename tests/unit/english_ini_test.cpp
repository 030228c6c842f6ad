// The built-in English language file: its groups and entries, its layout, and that every
// translation key the code passes as a literal exists in it.
#include <gtest/gtest.h>

#include <algorithm>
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

TEST(EnglishIniTest, GroupsAndEntryCounts) {
    const std::vector<std::pair<std::string, int>> expected = {
        {"Language", 3},
        {"Menus", 9},
        {"File", 18},
        {"Edit", 16},
        {"Find", 22},
        {"Compiler", 15},
        {"Tools", 7},
        {"Help", 9},
        {"Settings", 18},
        {"Styles", 47},
        {"Preferences", 115 + 1},
        {"Editor", 41},
        {"Sidebar", 38 + 2 + 1 + 1},
        {"Logs", 10},
        {"Build", 31 + 1 + 7 + 2},
        {"Messages", 70 + 1 + 2 + 1 + 3 + 1 + 7},
        {"Shortcuts", 9},
        {"Clipboard", 4},
        {"Update", 8},
        {"ExtTools", 34},
        {"LanguageList", 2},
        {"Filters", 17},
        {"Months", 12},
        {"Misc", 19 + 1},
    };
    EXPECT_EQ(CountEntries(SplitLines(ReadFile(kEnglishPath))), expected);

    const auto document = core::LoadLanguageFile(kEnglishPath);
    ASSERT_NE(document, nullptr);
    // The 573 texts of the language file plus two questions of safety checks the program
    // adds (running a compiler found on the disk, a build folder that is in use), the
    // explorer's two refusals of a name (one that exists, one that is not a name), the
    // warning about settings the file cannot keep, three questions of document safety
    // (a very long line, a reload over unsaved edits, a save over outside changes), the
    // question about one found compiler the user picks, the refusal of a file that is no
    // compiler, the five reasons a build command gives for not starting, and the Stop of
    // a wait for a program and the note that the wait ran out of time, the mark of the
    // built-in language in the settings window's language box, the two reasons the
    // help can give for showing no page (no web view module, no engine), the help page
    // telling how to choose an installation, the line closing an external tool's output,
    // the reasons help and web commands give for doing nothing (no documentation, no
    // installation, no language page, no website, no program to open a page or a file),
    // the progress of a long Replace All, the two reports of a launch that failed
    // after its program started (with and without an exit code), and the text the help
    // shows while its engine is first loaded.
    EXPECT_EQ(document->entries.size(),
              573u + 2u + 2u + 1u + 3u + 2u + 5u + 2u + 1u + 2u + 1u + 1u + 6u + 1u + 2u + 1u);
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
