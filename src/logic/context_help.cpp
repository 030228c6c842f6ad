/*
 * Picks the documentation page for a word. Every lookup goes through the optional findPage
 * function, and the keys for a keyword's further pages come from MakeHelpIndexKey. ChooseHelpPage
 * lower-cases the word at the caret and falls back to the home page when the index lacks it. Only
 * when a second page exists does it narrow the choice by the variable before a ".", first by that
 * variable's declared type and then by its name. OpenContextHelp and OpenHelpForWord put the
 * documentation folder in front of whatever page is chosen.
 */
#include "logic/context_help.h"

#include "logic/source_text.h"
#include "logic/text_helpers.h"

namespace editor {

namespace {

constexpr char kMemberDot = '.';
constexpr char kTypeColon = ':';
constexpr int kFirstPage = 1;
constexpr int kSecondPage = 2;

// The first page of the keyword whose path contains `part` (letter case ignored), ""
// when none does.
std::string FindPageContaining(const HelpIndexLookup& index, std::string_view keyword,
                               std::string_view part) {
    // The loop has no bound of its own: it tries "draw", "draw (2)", "draw (3)"… and ends at the
    // first key the index lacks.
    for (int n = kFirstPage;; ++n) {
        std::string page = FindHelpPage(index, MakeHelpIndexKey(keyword, n));
        if (page.empty()) return {};
        if (core::FindTextNoCase(page, part) != std::string::npos) return page;
    }
}

// The word joined by a "." to the word starting at `wordStart` ("" when none).
std::string_view WordBeforeDot(std::string_view text, int wordStart) {
    const int dot = wordStart - 1;
    // A dot at position 0 has no word before it, and a word starting at 0 gives dot -1; both fail
    // this test before text is indexed.
    if (dot < 1 || text[static_cast<std::size_t>(dot)] != kMemberDot) return {};
    const int start = WordStartPosition(text, dot);
    return text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(dot - start));
}

}  // namespace

std::string FindHelpPage(const HelpIndexLookup& index, std::string_view keyword) {
    // An unset lookup answers "" for every key, so callers treat it as the empty index.
    return index.findPage ? index.findPage(keyword) : std::string();
}

std::string MakeHelpIndexKey(std::string_view keyword, int n) {
    std::string key(keyword);
    // n = 1 gives the keyword unchanged; n = 3 gives "draw (3)".
    if (n > kFirstPage) key += " (" + std::to_string(n) + ")";
    return key;
}

std::string FindDeclaredType(std::string_view text, std::string_view name) {
    if (name.empty()) return {};
    // The leading blank keeps "img" from matching inside "myimg:"; with name "img", "Local
    // img:Image" yields "Image".
    std::string pattern(1, kBlank);
    pattern.append(name);
    pattern.push_back(kTypeColon);
    const std::size_t found = core::FindTextNoCase(text, pattern);
    if (found == std::string::npos) return {};
    const std::size_t start = found + pattern.size();
    std::size_t end = start;
    while (end < text.size() && IsAsciiWordChar(static_cast<unsigned char>(text[end]))) ++end;
    return std::string(text.substr(start, end - start));
}

std::string ChooseHelpPage(const HelpIndexLookup& index, std::string_view homePage, std::string_view text,
                           int caret) {
    // Index keys are lower-case, so the word is lowered before every lookup.
    const std::string word = core::ToLowerText(WordAround(text, caret));
    if (word.empty()) return std::string(homePage);
    std::string page = FindHelpPage(index, word);
    if (page.empty()) return std::string(homePage);
    // No " (2)" key means a single page, and there is nothing to tell apart.
    if (FindHelpPage(index, MakeHelpIndexKey(word, kSecondPage)).empty()) return page;

    // Several pages: the variable in front of the word tells which one is meant.
    const std::string_view variable = WordBeforeDot(text, WordStartPosition(text, caret));
    if (variable.empty()) return page;
    const std::string type = FindDeclaredType(text, variable);
    if (!type.empty()) {
        // The type with a "." after it, such as "Image.", must appear in the page path, letter
        // case ignored.
        std::string typed = FindPageContaining(index, word, type + kMemberDot);
        if (!typed.empty()) return typed;
    }
    std::string named = FindPageContaining(index, word, variable);
    return named.empty() ? page : named;
}

ContextHelpChoice OpenContextHelp(const HelpSource& help, std::string_view text, int caret) {
    // Without a documentation folder a home page alone would be opened relative to
    // wherever the program runs.
    if (help.documentationFolder.empty()) return {};
    // New-style documentation always opens its home page, whatever word is at the caret.
    if (help.newStyle)
        return {ContextHelpAction::OpenHomeWithSystem, help.documentationFolder + help.homePage};
    return {ContextHelpAction::ShowPage,
            help.documentationFolder + ChooseHelpPage(help.index, help.homePage, text, caret)};
}

std::string OpenHelpForWord(const HelpSource& help, std::string_view word) {
    if (help.documentationFolder.empty() || word.empty()) return {};
    const std::string page = FindHelpPage(help.index, core::ToLowerText(word));
    return page.empty() ? std::string() : help.documentationFolder + page;
}

}  // namespace editor
