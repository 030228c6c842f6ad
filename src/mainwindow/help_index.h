// The help index: which documentation page tells about a keyword, and the names the
// documentation adds to the completion words. Both come from the current compiler's
// documentation folder: the index file, the modules page, the two key-code pages; the
// home page tells that the documentation is there.
//
// The documentation is made on systems that ignore letter case, so every file here is
// looked for by its exact name first and then ignoring case.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "logic/help_pages.h"
#include "logic/platform_rules.h"

namespace mainwindow {

inline constexpr const char* kHelpIndexFile = "Index.txt";
inline constexpr const char* kHelpModulesPage = "modules.html";
inline constexpr const char* kHelpKeyCodesPage = "Key codes.html";
inline constexpr const char* kHelpProgrammingKeyCodesPage = "Programming_Key codes.html";
inline constexpr const char* kHelpOldStartPage = "Home.html";
inline constexpr const char* kHelpNewStartPage = "index.html";

// Shown in the help view when no index could be read.
inline constexpr const char* kHelpNotFoundPage =
    "<html><head> </head><body style='font-family:sans-serif;background-color:#FFFFFF;color:#AAAAAA;"
    "font-size:12pt;'>Language help files not found!</body></html>";

// --- The documentation folder ---

// The installation's documentation folder for a compiler executable: the parent of the
// executable's folder + "docs", + "html" for an old-style compiler; each part matched
// ignoring case when the exact name is missing. With a trailing separator.
std::string FindHelpDocsFolder(const std::string& compilerPath, bool newStyle,
                               const core::PlatformRules& rules = core::CurrentPlatformRules());
// The start page's file name as it stands in the folder: the style's own page
// ("index.html" new style, "Home.html" old style), else the other one; "" when neither
// is there (the help is not available).
std::string FindHelpStartPage(const std::string& docsFolder, bool newStyle);

// The compiler the help is built for.
struct HelpCompiler {
    std::string path;  // "" when none is chosen
    bool newStyle = false;
    bool cerberus = false;
};

// The help state (one per program, the wiring's).
struct HelpState {
    bool available = false;
    std::string docsFolder;  // with a trailing separator
    std::string startPage;   // file name in docsFolder
    bool newStyle = false;   // of the compiler the help was found for
    bool cerberus = false;
    HelpIndexMap index;
};

// What the wiring does after BuildHelpIndex.
struct HelpIndexUpdate {
    bool navigateToStart = false;  // show docsFolder + startPage
    bool showNotFound = false;     // show kHelpNotFoundPage
    HelpWords words;               // add to the completion words (then sort and de-duplicate them)
    bool wordsReplaced = false;    // `words` replace the ones the documentation added before
};

// Before the help is available: reads the documentation of the compiler into the
// index and the words, and makes the help available when a start page is there.
// Afterwards: a compiler of another style (or Cerberus flag) only moves the help to its
// documentation folder when that one has a start page; the index stays. Another
// installation of the same style brings its own documentation: when its folder has a
// start page, the index and the words are read from it instead. The not-found page is
// asked for when the index is empty after a try that found no start page.
HelpIndexUpdate BuildHelpIndex(HelpState& state, const HelpCompiler& compiler,
                               const core::PlatformRules& rules = core::CurrentPlatformRules());

// The page the index names for a keyword (ignoring case), "" when none.
std::string FindHelpPage(const HelpState& state, std::string_view keyword);

}  // namespace mainwindow
