// Context help: which documentation page belongs to the word at the caret. The help
// index is reached through a small lookup, so the choice is made over plain values
// and the page is handed on as a path value, never as part of a command line.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace editor {

// The help index: lower-case keyword to page path (relative to the documentation
// folder). A keyword that names several pages has further keys, the keyword followed
// by " (2)", " (3)"... An unset lookup is the empty index.
struct HelpIndexLookup {
    std::function<std::string(std::string_view keyword)> findPage;  // "" when the key is absent
};

// The page of a lower-case keyword, "" when the index has none.
std::string FindHelpPage(const HelpIndexLookup& index, std::string_view keyword);
// The key of the n-th page of a lower-case keyword: the keyword itself for n = 1,
// else the keyword followed by " (n)".
std::string MakeHelpIndexKey(std::string_view keyword, int n);

// What the help of the program currently knows.
struct HelpSource {
    std::string documentationFolder;  // "" when no documentation is known
    std::string homePage;             // relative to the folder
    bool newStyle = false;            // the documentation of an mx2cc or wake installation
    HelpIndexLookup index;
};

// The declared type of `name` in the text: the run of ASCII letters, digits and "_"
// after the first " name:" (searched ignoring letter case), as written; "" when there
// is none. A declaration at the very start of the text, or with a blank before its
// colon, is not found.
std::string FindDeclaredType(std::string_view text, std::string_view name);

// The page for the word at `caret` in the text: the home page unless the index knows
// the word. When the word names several pages and a "." joins it to the word before
// (a variable, "img.Draw"), the page of the variable's declared type is taken (the
// first page whose path contains the type followed by "."), else the first page whose
// path contains the variable's name; the first page when neither does. Letter case is
// ignored in these searches.
std::string ChooseHelpPage(const HelpIndexLookup& index, std::string_view homePage, std::string_view text,
                           int caret);

enum class ContextHelpAction {
    ShowHelpTab,         // no documentation known: only bring the help tab forward
    OpenHomeWithSystem,  // new-style documentation: the home page, opened by the system
    ShowPage,            // show `target` in the help browser
};
struct ContextHelpChoice {
    ContextHelpAction action = ContextHelpAction::ShowHelpTab;
    std::string target;  // documentation folder + page
};
// The context help for the caret in the document's text.
ContextHelpChoice OpenContextHelp(const HelpSource& help, std::string_view text, int caret);

// The page of a word chosen from a completion list (documentation folder + page), ""
// when there is no documentation, no word, or the index does not know the word.
std::string OpenHelpForWord(const HelpSource& help, std::string_view word);

}  // namespace editor
