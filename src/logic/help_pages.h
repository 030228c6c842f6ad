// The documentation's pages as the help reads them: the index file (which page tells
// about a keyword) and the pages that add names to the completion words. The help
// (mainwindow/help_index) finds the files and hands their text here.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "logic/keywords.h"

namespace mainwindow {

// Lower-case keyword -> page (relative to the documentation folder, as the index writes it).
using HelpIndexMap = std::unordered_map<std::string, std::string>;
using HelpWords = std::vector<editor::CompletionWord>;

// The index file: one "keyword:page" per line. A line that holds "#" and no "(" also
// gives its keyword as a completion word.
void ReadHelpIndexText(std::string_view text, HelpIndexMap& index, HelpWords& words);
// The object after "'core'" in the modules page, from its "{" to the matching "}",
// turned into JSON text (quotes and the member names text, data, page and children
// quoted); "" when the page has no such object.
std::string ExtractCoreModuleJson(std::string_view page);
// The documented function, method and constant names of that object (member names
// compared ignoring case); nothing when it is not valid JSON.
void ReadModulesPage(std::string_view page, HelpWords& words);
// "Key codes" page: each line that starts with KEY_, MOUSE_, JOY_ or CHAR_ (any case)
// gives its text before the first "'", trimmed.
void ReadKeyCodesPage(std::string_view page, HelpWords& words);
// "Programming_Key codes" page: each line holding ">KEY_", ">MOUSE_", ">JOY_" or ">CHAR_"
// (any case) gives the text from there to the next "<", trimmed.
void ReadProgrammingKeyCodesPage(std::string_view page, HelpWords& words);

}  // namespace mainwindow
