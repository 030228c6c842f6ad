#include "mainwindow/help_index.h"

#include <algorithm>
#include <array>

#include "core/json_helpers.h"
#include "core/paths.h"
#include "core/text_file.h"
#include "core/text_helpers.h"

namespace mainwindow {

namespace {

constexpr char kIndexFieldSeparator = ':';
constexpr std::string_view kCoreObjectMarker = "'core'";
constexpr std::string_view kDocsFolderName = "docs";
constexpr std::string_view kOldStyleDocsSubfolder = "html";
// Member names the modules page writes without quotes.
constexpr std::array<std::string_view, 4> kModuleMemberNames = {"text", "data", "page", "children"};
constexpr std::array<std::string_view, 4> kKeyCodePrefixes = {"KEY_", "MOUSE_", "JOY_", "CHAR_"};
constexpr std::array<std::string_view, 4> kKeyCodeTags = {">KEY_", ">MOUSE_", ">JOY_", ">CHAR_"};

// Calls `visit` with each line of the text, without its CR.
template <typename Visit>
void ForEachLine(std::string_view text, Visit&& visit) {
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        visit(line);
        start = end + 1;
    }
}

void AddWord(HelpWords& words, std::string_view word) {
    if (!word.empty()) words.push_back({std::string(word), core::ToLowerText(word)});
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && core::EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

// One pass that builds the result: the modules page of a large installation is
// megabytes long and has tens of thousands of names to replace.
void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    std::string out;
    out.reserve(text.size());
    std::size_t start = 0;
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, start)) {
        out.append(text, start, at - start);
        out.append(to);
        start = at + from.size();
    }
    out.append(text, start, std::string::npos);
    text = std::move(out);
}

// The documentation names its members in any letter case; the word collector reads them
// in lower case.
void LowerMemberNames(core::JsonNode& node) {
    if (node.is_object()) {
        core::JsonNode lowered = core::JsonNode::object();
        for (auto& [name, value] : node.items()) {
            LowerMemberNames(value);
            const std::string key = core::ToLowerText(name);
            if (!lowered.contains(key)) lowered[key] = std::move(value);
        }
        node = std::move(lowered);
    } else if (node.is_array()) {
        for (auto& element : node) LowerMemberNames(element);
    }
}

// The text of a documentation file, by its byte-order mark; "" when it is missing.
std::string ReadDocsFile(const std::string& docsFolder, const char* name) {
    const std::string path = core::FindFileIgnoringCase(docsFolder, name);
    if (path.empty() || core::PathProbe(path) < 0) return {};
    return core::ReadTextFile(path);
}

// The sub-folder by its exact name, else ignoring case, else the exact name (missing).
std::string FindSubfolder(const std::string& folder, std::string_view name,
                          const core::PlatformRules& rules) {
    std::string found = core::FindFileIgnoringCase(folder, std::string(name));
    if (found.empty() || core::PathProbe(found) != core::kPathIsFolder) found = folder + std::string(name);
    return core::EnsureTrailingBackslash(found, rules);
}

void ReadDocumentation(const std::string& docsFolder, HelpIndexMap& index, HelpWords& words) {
    ReadHelpIndexText(ReadDocsFile(docsFolder, kHelpIndexFile), index, words);
    ReadModulesPage(ReadDocsFile(docsFolder, kHelpModulesPage), words);
    ReadKeyCodesPage(ReadDocsFile(docsFolder, kHelpKeyCodesPage), words);
    ReadProgrammingKeyCodesPage(ReadDocsFile(docsFolder, kHelpProgrammingKeyCodesPage), words);
}

void TakeDocsFolder(HelpState& state, const HelpCompiler& compiler, std::string docsFolder,
                    std::string startPage) {
    state.available = true;
    state.docsFolder = std::move(docsFolder);
    state.startPage = std::move(startPage);
    state.newStyle = compiler.newStyle;
    state.cerberus = compiler.cerberus;
}

}  // namespace

void ReadHelpIndexText(std::string_view text, HelpIndexMap& index, HelpWords& words) {
    ForEachLine(text, [&](std::string_view line) {
        const std::size_t colon = line.find(kIndexFieldSeparator);
        if (colon == std::string_view::npos || colon == 0) return;
        const std::string_view key = line.substr(0, colon);
        std::string_view page = line.substr(colon + 1);
        page = page.substr(0, page.find(kIndexFieldSeparator));
        index[core::ToLowerText(key)] = std::string(page);
        if (line.find('#') != std::string_view::npos && line.find('(') == std::string_view::npos)
            AddWord(words, key);
    });
}

std::string ExtractCoreModuleJson(std::string_view page) {
    const std::size_t marker = page.find(kCoreObjectMarker);
    if (marker == std::string_view::npos) return {};
    const std::size_t open = page.find('{', marker + kCoreObjectMarker.size());
    if (open == std::string_view::npos) return {};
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
    if (close == std::string_view::npos) return {};
    std::string json(page.substr(open, close - open + 1));
    ReplaceAll(json, "'", "\"");
    for (std::string_view name : kModuleMemberNames) {
        ReplaceAll(json, std::string(name) + ":", "\"" + std::string(name) + "\":");
    }
    return json;
}

void ReadModulesPage(std::string_view page, HelpWords& words) {
    const std::string json = ExtractCoreModuleJson(page);
    if (json.empty()) return;
    core::JsonDocument document;
    if (!core::ParseJsonDocument(document, json)) return;
    LowerMemberNames(document.root);
    editor::KeywordTables collected;
    editor::AddDocNamesToWordList(collected, document.root);
    for (auto& word : collected.completionWords) words.push_back(std::move(word));
}

void ReadKeyCodesPage(std::string_view page, HelpWords& words) {
    ForEachLine(page, [&](std::string_view line) {
        for (std::string_view prefix : kKeyCodePrefixes) {
            if (!StartsWithNoCase(line, prefix)) continue;
            AddWord(words, core::TrimBlanks(line.substr(0, line.find('\''))));
            return;
        }
    });
}

void ReadProgrammingKeyCodesPage(std::string_view page, HelpWords& words) {
    ForEachLine(page, [&](std::string_view line) {
        std::size_t first = std::string_view::npos;
        for (std::string_view tag : kKeyCodeTags) first = std::min(first, core::FindTextNoCase(line, tag));
        if (first == std::string_view::npos) return;
        AddWord(words, core::TrimBlanks(core::GetTextBetween(line.substr(first), ">", "<")));
    });
}

std::string FindHelpDocsFolder(const std::string& compilerPath, bool newStyle,
                               const core::PlatformRules& rules) {
    const std::string installation = core::GetParentFolder(core::PathFolder(compilerPath, rules), rules);
    std::string docs = FindSubfolder(installation, kDocsFolderName, rules);
    if (!newStyle) docs = FindSubfolder(docs, kOldStyleDocsSubfolder, rules);
    return docs;
}

std::string FindHelpStartPage(const std::string& docsFolder, bool newStyle) {
    const char* own = newStyle ? kHelpNewStartPage : kHelpOldStartPage;
    const char* other = newStyle ? kHelpOldStartPage : kHelpNewStartPage;
    for (const char* name : {own, other}) {
        const std::string found = core::FindFileIgnoringCase(docsFolder, name);
        if (!found.empty() && core::PathProbe(found) >= 0) return found.substr(docsFolder.size());
    }
    return {};
}

HelpIndexUpdate BuildHelpIndex(HelpState& state, const HelpCompiler& compiler,
                               const core::PlatformRules& rules) {
    HelpIndexUpdate update;
    if (state.available && !compiler.path.empty()) {
        if (compiler.newStyle == state.newStyle && compiler.cerberus == state.cerberus) return update;
        std::string docs = FindHelpDocsFolder(compiler.path, compiler.newStyle, rules);
        std::string start = FindHelpStartPage(docs, compiler.newStyle);
        if (start.empty()) return update;
        TakeDocsFolder(state, compiler, std::move(docs), std::move(start));
        update.navigateToStart = true;
        return update;
    }
    if (!state.available && !compiler.path.empty()) {
        std::string docs = FindHelpDocsFolder(compiler.path, compiler.newStyle, rules);
        state.index.clear();
        ReadDocumentation(docs, state.index, update.words);
        std::string start = FindHelpStartPage(docs, compiler.newStyle);
        if (!start.empty()) {
            TakeDocsFolder(state, compiler, std::move(docs), std::move(start));
            update.navigateToStart = true;
        }
    }
    if (state.index.empty()) {
        // The not-found page replaces the start page the view was sent to.
        update.showNotFound = true;
        update.navigateToStart = false;
    }
    return update;
}

std::string FindHelpPage(const HelpState& state, std::string_view keyword) {
    const auto found = state.index.find(core::ToLowerText(keyword));
    return found == state.index.end() ? std::string() : found->second;
}

}  // namespace mainwindow
