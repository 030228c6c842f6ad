/*
 * Locates a compiler's documentation folder, reads the keyword index and the completion words from
 * it, and decides what the help should show after the compiler changes. FindHelpDocsFolder and
 * FindHelpStartPage resolve names by exact match first and then ignoring case. ReadDocumentation
 * passes the index file and three pages to their readers. BuildHelpIndex compares the new compiler
 * with HelpState and either does nothing, moves the help, or re-reads the files. TakeDocsFolder
 * records the chosen folder, start page and compiler style.
 */
#include "mainwindow/help_index.h"

#include <string_view>

#include "core/text_file.h"
#include "logic/installation_files.h"
#include "logic/paths.h"
#include "logic/text_helpers.h"

namespace mainwindow {

namespace {

constexpr std::string_view kDocsFolderName = "docs";
constexpr std::string_view kOldStyleDocsSubfolder = "html";

// The text of a documentation file, by its byte-order mark; "" when it is missing.
std::string ReadDocsFile(const std::string& docsFolder, const char* name) {
    // A name that cannot be found or probed gives empty text, which is still handed to the
    // readers.
    const std::string path = core::FindFileIgnoringCase(docsFolder, name);
    if (path.empty() || core::PathProbe(path) < 0) return {};
    return core::ReadTextFile(path);
}

// The sub-folder by its exact name, else ignoring case, else the exact name (missing).
std::string FindSubfolder(const std::string& folder, std::string_view name,
                          const core::PlatformRules& rules) {
    std::string found = core::FindFileIgnoringCase(folder, std::string(name));
    // When no folder is found, or the match is not a folder, the exact name is appended anyway.
    // Later lookups in that missing folder then simply find nothing.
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

std::string FindHelpDocsFolder(const std::string& compilerPath, bool newStyle,
                               const core::PlatformRules& rules) {
    const std::string installation = compile::InstallationRootOf(compilerPath, rules);
    std::string docs = FindSubfolder(installation, kDocsFolderName, rules);
    if (!newStyle) docs = FindSubfolder(docs, kOldStyleDocsSubfolder, rules);
    return docs;
}

std::string FindHelpStartPage(const std::string& docsFolder, bool newStyle) {
    const char* own = newStyle ? kHelpNewStartPage : kHelpOldStartPage;
    const char* other = newStyle ? kHelpOldStartPage : kHelpNewStartPage;
    for (const char* name : {own, other}) {
        const std::string found = core::FindFileIgnoringCase(docsFolder, name);
        // The folder's length is cut from the found path to leave the name as it stands in the
        // folder. The style's own page is tried before the other one.
        if (!found.empty() && core::PathProbe(found) >= 0) return found.substr(docsFolder.size());
    }
    return {};
}

HelpIndexUpdate BuildHelpIndex(HelpState& state, const HelpCompiler& compiler,
                               const core::PlatformRules& rules) {
    HelpIndexUpdate update;
    if (state.available && !compiler.path.empty()) {
        // Style means both the new-style flag and the Cerberus flag; a change in either counts as
        // another style.
        const bool sameStyle = compiler.newStyle == state.newStyle && compiler.cerberus == state.cerberus;
        std::string docs = FindHelpDocsFolder(compiler.path, compiler.newStyle, rules);
        // Same style and same folder: nothing changes, and showNotFound stays false.
        if (sameStyle && core::PathsEqual(docs, state.docsFolder, rules)) return update;
        std::string start = FindHelpStartPage(docs, compiler.newStyle);
        // A folder without a start page leaves the current help as it is and asks for nothing.
        if (start.empty()) return update;
        // The index and words are re-read only for the same style. For another style, the old
        // index and words stay and only the folder moves.
        if (sameStyle) {
            HelpIndexMap index;
            ReadDocumentation(docs, index, update.words);
            state.index = std::move(index);
            update.wordsReplaced = true;
        }
        TakeDocsFolder(state, compiler, std::move(docs), std::move(start));
        update.navigateToStart = true;
        return update;
    }
    if (!state.available && !compiler.path.empty()) {
        std::string docs = FindHelpDocsFolder(compiler.path, compiler.newStyle, rules);
        // Cleared so the first read starts from an empty map. The index is kept even when no start
        // page is found, but the help then stays unavailable.
        state.index.clear();
        ReadDocumentation(docs, state.index, update.words);
        std::string start = FindHelpStartPage(docs, compiler.newStyle);
        if (!start.empty()) {
            TakeDocsFolder(state, compiler, std::move(docs), std::move(start));
            update.navigateToStart = true;
        }
    }
    // Documentation with a home page but no index (a new-style installation's) is
    // shown all the same; the not-found page is for a try that found no documentation.
    if (state.index.empty() && !update.navigateToStart) update.showNotFound = true;
    return update;
}

std::string FindHelpPage(const HelpState& state, std::string_view keyword) {
    // The keyword is lowercased before the lookup, so the index is searched with lowercase text.
    const auto found = state.index.find(core::ToLowerText(keyword));
    return found == state.index.end() ? std::string() : found->second;
}

}  // namespace mainwindow
