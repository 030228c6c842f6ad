/*
 * Turns the text of documentation pages into help data: the index file into a map from lower-case
 * keyword to page, and the index, modules and key-code pages into completion words appended to a
 * caller's list. The line-based readers go through ForEachLine. The modules page instead has its
 * 'core' object cut out by brace matching, rewritten into JSON text, parsed, lower-cased in its
 * member names and handed to the keyword collector. The readers share no state and only append to
 * or overwrite the containers they are given, so they may be called in any order.
 */
#include "logic/help_pages.h"

#include <algorithm>
#include <array>
#include <vector>

#include "logic/json_helpers.h"
#include "logic/text_helpers.h"

namespace mainwindow {
namespace {

constexpr char kIndexFieldSeparator = ':';
constexpr std::string_view kCoreObjectMarker = "'core'";
// Member names the modules page writes without quotes.
constexpr std::array<std::string_view, 4> kModuleMemberNames = {"text", "data", "page", "children"};
constexpr std::array<std::string_view, 4> kKeyCodePrefixes = {"KEY_", "MOUSE_", "JOY_", "CHAR_"};
constexpr std::array<std::string_view, 4> kKeyCodeTags = {">KEY_", ">MOUSE_", ">JOY_", ">CHAR_"};

// Calls `visit` with each line of the text, without its CR.
template <typename Visit>
void ForEachLine(std::string_view text, Visit&& visit) {
    // Empty text gives no lines, and a final "\n" adds no empty last line. "a\n\nb" gives "a", "",
    // "b".
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        visit(line);
        // When no "\n" was found, end is text.size(), so start passes the end and the loop stops.
        start = end + 1;
    }
}

void AddWord(HelpWords& words, std::string_view word) {
    // Empty words are dropped; each kept word is stored as written together with its lower-case
    // form.
    if (!word.empty()) words.push_back({std::string(word), core::ToLowerText(word)});
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    // The size check comes first, so a text shorter than the prefix never matches.
    return text.size() >= prefix.size() && core::EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

// One pass that builds the result: the modules page of a large installation is
// megabytes long and has tens of thousands of names to replace.
void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    std::string out;
    out.reserve(text.size());
    std::size_t start = 0;
    // The search goes on after each match, so matches never overlap and inserted text is never
    // searched again. Replacing "aa" in "aaa" with "b" gives "ba".
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, start)) {
        out.append(text, start, at - start);
        out.append(to);
        start = at + from.size();
    }
    out.append(text, start, std::string::npos);
    text = std::move(out);
}

// The documentation names its members in any letter case; the word collector reads them
// in lower case. Walked with a list of pending values rather than by recursion: a page
// may nest arrays many thousands deep, far past what the stack holds.
void LowerMemberNames(core::JsonNode& root) {
    // Holds pointers into the tree; a node's children are pushed only after the node has been
    // replaced, so they point into the new object.
    std::vector<core::JsonNode*> pending{&root};
    while (!pending.empty()) {
        core::JsonNode& node = *pending.back();
        pending.pop_back();
        if (node.is_object()) {
            core::JsonNode lowered = core::JsonNode::object();
            for (auto& [name, value] : node.items()) {
                const std::string key = core::ToLowerText(name);
                // When names differ only in case, the first one the iteration yields is kept and
                // the later ones are dropped.
                if (!lowered.contains(key)) lowered[key] = std::move(value);
            }
            node = std::move(lowered);
            for (auto& member : node) pending.push_back(&member);
        } else if (node.is_array()) {
            for (auto& element : node) pending.push_back(&element);
        }
    }
}

}  // namespace

void ReadHelpIndexText(std::string_view text, HelpIndexMap& index, HelpWords& words) {
    ForEachLine(text, [&](std::string_view line) {
        const std::size_t colon = line.find(kIndexFieldSeparator);
        // Lines without a colon, or with nothing before it, are skipped.
        if (colon == std::string_view::npos || colon == 0) return;
        const std::string_view key = line.substr(0, colon);
        std::string_view page = line.substr(colon + 1);
        // The page ends at a second colon if there is one. "Print:Commands.html:x" gives key
        // "print" and page "Commands.html".
        page = page.substr(0, page.find(kIndexFieldSeparator));
        // A later line with the same key in any case overwrites the earlier page.
        index[core::ToLowerText(key)] = std::string(page);
        if (line.find('#') != std::string_view::npos && line.find('(') == std::string_view::npos)
            AddWord(words, key);
    });
}

std::string ExtractCoreModuleJson(std::string_view page) {
    const std::size_t marker = page.find(kCoreObjectMarker);
    // Without the marker, or without a "{" after it, the result is "", which ReadModulesPage
    // treats as nothing to read.
    if (marker == std::string_view::npos) return {};
    const std::size_t open = page.find('{', marker + kCoreObjectMarker.size());
    if (open == std::string_view::npos) return {};
    // Depth counting picks the "}" that balances the first "{". In "{a:{}, b:{}} x" the depth goes
    // 1, 2, 1, 2, 1, 0, and the object ends at the last "}".
    int depth = 0;
    std::size_t close = std::string_view::npos;
    for (std::size_t i = open; i < page.size(); ++i) {
        if (page[i] == '{') {
            ++depth;
        } else if (page[i] == '}' && --depth == 0) {
            close = i;
            break;
        }
    }
    // An object that never closes gives "".
    if (close == std::string_view::npos) return {};
    std::string json(page.substr(open, close - open + 1));
    ReplaceAll(json, "'", "\"");
    for (std::string_view name : kModuleMemberNames) {
        // Only a name directly followed by ":" is quoted, so "text:" becomes "\"text\":".
        ReplaceAll(json, std::string(name) + ":", "\"" + std::string(name) + "\":");
    }
    return json;
}

void ReadModulesPage(std::string_view page, HelpWords& words) {
    const std::string json = ExtractCoreModuleJson(page);
    if (json.empty()) return;
    core::JsonDocument document;
    // Text that does not parse adds no words.
    if (!core::ParseJsonDocument(document, json)) return;
    LowerMemberNames(document.root);
    editor::KeywordTables collected;
    // The collector starts empty, so completionWords holds only this page's names.
    editor::AddDocNamesToWordList(collected, document.root);
    for (auto& word : collected.completionWords) words.push_back(std::move(word));
}

void ReadKeyCodesPage(std::string_view page, HelpWords& words) {
    ForEachLine(page, [&](std::string_view line) {
        for (std::string_view prefix : kKeyCodePrefixes) {
            // The return after the first matching prefix makes each line give at most one word.
            if (!StartsWithNoCase(line, prefix)) continue;
            // "KEY_A 'A' key" gives "KEY_A"; a line without "'" is taken whole and then trimmed.
            AddWord(words, core::TrimBlanks(line.substr(0, line.find('\''))));
            return;
        }
    });
}

void ReadProgrammingKeyCodesPage(std::string_view page, HelpWords& words) {
    ForEachLine(page, [&](std::string_view line) {
        std::size_t first = std::string_view::npos;
        // The earliest of the four tags wins, because npos is the largest size_t and acts as "not
        // found" under min.
        for (std::string_view tag : kKeyCodeTags) first = std::min(first, core::FindTextNoCase(line, tag));
        if (first == std::string_view::npos) return;
        AddWord(words, core::TrimBlanks(core::GetTextBetween(line.substr(first), ">", "<")));
    });
}

}  // namespace mainwindow
