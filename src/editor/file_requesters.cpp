/*
 * Wraps the toolkit's open and save requesters and the filter text they take. A filter is a string
 * of name|patterns pairs: NormalizeDialogFilter tidies it, SplitDialogFilter turns it into pattern
 * pairs, and GetFilterIndexForFile picks a pair from a file name. PrepareRequest resolves the
 * start path, filter and index for both requesters. Each requester records the chosen folder,
 * pattern index and paths in the DialogState from Dialogs(), which later requests and
 * GetDialogFilterIndex read. Path helpers make paths absolute, find the nearest existing folder
 * and append a pattern's extension.
 */
#include "editor/file_requesters.h"

#include <cstdlib>

#include "core/settings.h"
#include "core/settings_file.h"
#include "core/settings_hooks.h"
#include "editor/document_records.h"
#include "logic/paths.h"
#include "logic/text_helpers.h"
#include "logic/translations.h"
#include "toolkit/toolkit.h"

namespace editor {
namespace {

constexpr const char* kDefaultFilter = "All Files (*.*)|*.*";

// Always returns at least one field, and n separators give n+1 fields with empty ones kept.
// Example: "a||b" gives "a", "" and "b".
std::vector<std::string> SplitFields(std::string_view text, char separator) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(separator, start);
        fields.emplace_back(
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) return fields;
        start = end + 1;
    }
}

std::string WithoutBlanks(std::string_view text) {
    std::string out;
    for (char c : text)
        if (c != ' ' && c != '\t') out += c;
    return out;
}

// Start path, filter and pattern index as both requesters take them.
struct PreparedRequest {
    std::string startPath;
    std::vector<tk::FilePattern> patterns;
    std::string filter;
    int patternIndex = 0;
};

// With no start path it uses the last requester folder, first filling that from the current
// folder. The path is rebuilt as the nearest existing folder plus its file name, so a missing
// folder still gives a usable start. A negative index picks a pair from the file name's extension,
// falling back to 0.
PreparedRequest PrepareRequest(const std::string& startPath, const std::string& filter, int patternIndex) {
    const auto& rules = core::CurrentPlatformRules();
    PreparedRequest prepared;
    std::string path = startPath;
    if (path.empty()) {
        if (Dialogs().folder.empty()) Dialogs().folder = core::EnsureTrailingBackslash(tk::CurrentFolder());
        path = Dialogs().folder;
    }
    if (rules.acceptsForwardSlash)
        for (char& c : path)
            if (c == '/') c = rules.separator;
    // A path naming a folder gets a trailing separator, so the folder itself is kept rather than
    // split off as a file name.
    if (core::PathProbe(path) == core::kPathIsFolder) path = core::EnsureTrailingBackslash(path);
    const std::string name = core::PathFileName(path);
    path = FindExistingFolder(core::PathFolder(path)) + name;
    prepared.startPath = path;
    prepared.filter = NormalizeDialogFilter(filter);
    prepared.patterns = SplitDialogFilter(prepared.filter);
    prepared.patternIndex = patternIndex < 0 ? 0 : patternIndex;
    if (patternIndex < 0 && !name.empty())
        prepared.patternIndex = GetFilterIndexForFile(prepared.filter, name, 0);
    // Cleared for every request; only RequestSaveFile sets it again.
    Dialogs().extensionAppended = false;
    return prepared;
}

}  // namespace

void ResetDialogState() {
    Dialogs() = DialogState{};
}

std::vector<tk::FilePattern> SplitDialogFilter(std::string_view filter) {
    std::vector<tk::FilePattern> pairs;
    const auto fields = SplitFields(filter, '|');
    // An odd trailing field without a patterns partner is dropped: "Text|*.txt|All" yields one
    // pair.
    for (std::size_t k = 0; k + 1 < fields.size(); k += 2) pairs.push_back({fields[k], fields[k + 1]});
    return pairs;
}

// Trims each name, strips blanks from patterns, and adds the patterns in brackets to a name with
// no '('. Example: " Text | *.txt; *.log" becomes "Text (*.txt;*.log)|*.txt;*.log". An empty
// filter, or one with no complete pair, gives the default.
std::string NormalizeDialogFilter(std::string_view filter) {
    if (filter.empty()) return kDefaultFilter;
    const auto fields = SplitFields(filter, '|');
    std::string out;
    for (std::size_t k = 0; k + 1 < fields.size(); k += 2) {
        std::string name(core::TrimBlanks(fields[k]));
        const std::string patterns = WithoutBlanks(fields[k + 1]);
        if (name.find('(') == std::string::npos) name += " (" + patterns + ")";
        if (!out.empty()) out += '|';
        out += name + "|" + patterns;
    }
    return out.empty() ? kDefaultFilter : out;
}

// The extension is the text after the last dot. A name ending in a dot uses the name stripped of
// dots at both ends, and a name without a dot uses the whole trimmed name. Matching is
// case-insensitive, and a ';' is added to both sides so "*.tx;" never matches inside "*.txt;".
// Example: "notes.TXT" against "Text|*.txt|All|*.*" gives 0.
int GetFilterIndexForFile(std::string_view filter, std::string_view name, int defaultIndex) {
    if (defaultIndex < 0) defaultIndex = 0;
    std::string extension;
    const std::size_t dot = name.rfind('.');
    if (dot != std::string_view::npos) {
        extension = name.substr(dot + 1);
        if (extension.empty()) {
            std::string_view trimmed = name;
            while (!trimmed.empty() && trimmed.front() == '.') trimmed.remove_prefix(1);
            while (!trimmed.empty() && trimmed.back() == '.') trimmed.remove_suffix(1);
            extension = trimmed;
        }
    } else {
        extension = core::TrimBlanks(name);
    }
    if (extension.empty()) return defaultIndex;
    extension = core::ToLowerText(extension);
    const auto pairs = SplitDialogFilter(core::ToLowerText(filter));
    const std::string wanted = "*." + extension + ";";
    int allFiles = -1;
    for (std::size_t k = 0; k < pairs.size(); ++k) {
        const std::string patterns = WithoutBlanks(pairs[k].patterns) + ";";
        if (patterns.find(wanted) != std::string::npos) return static_cast<int>(k);
        // Keeps the last pair holding "*.*", returned only when no exact match is found.
        if (patterns.find("*.*;") != std::string::npos) allFiles = static_cast<int>(k);
    }
    return allFiles >= 0 ? allFiles : defaultIndex;
}

// Walks up from path until PathProbe reports a folder, stripping trailing separators before each
// PathFolder step. It returns empty for an empty path, or when a step no longer changes the folder
// because no level exists.
std::string FindExistingFolder(std::string_view path, const core::PlatformRules& rules) {
    if (path.empty()) return {};
    std::string folder = core::EnsureTrailingBackslash(path, rules);
    while (!folder.empty() && core::PathProbe(folder) != core::kPathIsFolder) {
        std::string withoutSeparator = folder;
        while (withoutSeparator.size() > 1 && core::IsPathSeparator(withoutSeparator.back(), rules))
            withoutSeparator.pop_back();
        const std::string parent = core::PathFolder(withoutSeparator, rules);
        if (parent == folder) return {};
        folder = parent;
    }
    return folder;
}

// Each name is followed by its patterns. The all-files entry comes last and is taken whole from
// its translation, with no patterns added here.
std::string BuildOpenFilter() {
    using core::TranslateFilter;
    return TranslateFilter("Filters.SoftwareFiles") +
           "|*.monkey;*.monkey2;*.cxs;*.wx;*.gradle;*.txt;*.vsesh|" + TranslateFilter("Filters.MonkeyFiles") +
           "|*.monkey;*.monkey2|" + TranslateFilter("Filters.WonkeyFiles") + "|*.wx|" +
           TranslateFilter("Filters.CerberusFiles") + "|*.cxs;*.gradle|" +
           TranslateFilter("Filters.TextFiles") + "|*.txt|" + TranslateFilter("Filters.AllFiles");
}

// Each type lists a single pattern, so AddPatternExtension has one extension to append for the
// chosen index.
std::string BuildSaveFilter() {
    using core::TranslateFilter;
    return TranslateFilter("Filters.MonkeyFiles") + "|*.monkey|" + TranslateFilter("Filters.Monkey2Files") +
           "|*.monkey2|" + TranslateFilter("Filters.WonkeyFiles") + "|*.wx|" +
           TranslateFilter("Filters.CerberusFiles") + "|*.cxs|" + TranslateFilter("Filters.TextFiles") +
           "|*.txt|" + TranslateFilter("Filters.AllFiles");
}

// Converts forward slashes where accepted and expands a leading "~" on platforms without drive
// letters. A relative path is prefixed with base or the current folder, its own leading separators
// dropped so none doubles. ".." parts are left as they are.
std::string MakeAbsolutePath(std::string_view path, std::string_view base, const core::PlatformRules& rules) {
    if (path.empty()) return {};
    std::string p(path);
    const char sep = rules.separator;
    if (rules.acceptsForwardSlash)
        for (char& c : p)
            if (c == '/') c = sep;
    if (!rules.hasDriveLetters && (p == "~" || p.starts_with(std::string("~") + sep)))
        p = core::GetHomeFolder() + p.substr(1);
    if (!core::IsAbsolutePath(p, rules)) {
        std::string folder(base.empty() ? tk::CurrentFolder() : std::string(base));
        if (rules.acceptsForwardSlash)
            for (char& c : folder)
                if (c == '/') c = sep;
        folder = core::EnsureTrailingBackslash(folder, rules);
        std::size_t skip = 0;
        while (skip < p.size() && core::IsPathSeparator(p[skip], rules)) ++skip;
        p = folder + p.substr(skip);
    }
    const std::string dotPart = std::string(1, sep) + "." + sep;
    // Repeats because a replacement can form a new match: "/././" becomes "/./" and then "/".
    for (std::size_t at; (at = p.find(dotPart)) != std::string::npos;) p.replace(at, dotPart.size(), 1, sep);
    return p;
}

// An empty path counts as source, and a path without an extension does not. The lower-cased
// extension is searched as " ext " in a space-delimited set, rebuilt from the current settings
// when the startup copy is empty.
bool IsSourceFile(std::string_view path) {
    if (path.empty()) return true;
    const std::string extension = core::PathExtension(path);
    if (extension.empty()) return false;
    std::string set = core::SettingsStartup().sourceExtensionSet;
    if (set.empty()) core::NormalizeSourceExtensionsText(core::CurrentSettings().SourceExtensions, &set);
    return set.find(" " + core::ToLowerText(extension) + " ") != std::string::npos;
}

// Trailing dots are dropped first. Nothing is added when the name already holds a dot, the index
// is out of range, the patterns are a wildcard, or the first pattern's extension holds '*'.
// Example: "notes" with "*.txt;*.log" gives "notes.txt" and sets *appended to true.
std::string AddPatternExtension(std::string_view path, std::string_view filter, int patternIndex,
                                bool* appended) {
    if (appended) *appended = false;
    std::string p(path);
    while (!p.empty() && p.back() == '.') p.pop_back();
    if (p.empty() || !core::PathExtension(p).empty() || core::PathFileName(p).find('.') != std::string::npos)
        return p;
    const auto pairs = SplitDialogFilter(filter);
    if (patternIndex < 0 || patternIndex >= static_cast<int>(pairs.size())) return p;
    const std::string patterns = WithoutBlanks(pairs[static_cast<std::size_t>(patternIndex)].patterns);
    if (patterns.empty() || patterns == "*" || patterns == "*.*") return p;
    const std::string first = patterns.substr(0, patterns.find(';'));
    const std::size_t star = first.find("*.");
    if (star == std::string::npos) return p;
    const std::string extension = first.substr(star + 2);
    if (extension.empty() || extension.find('*') != std::string::npos) return p;
    if (appended) *appended = true;
    return p + "." + extension;
}

// Returns the first chosen path, or empty on cancel. The folder and pattern index are stored only
// when something was chosen.
std::string RequestOpenFile(const std::string& title, const std::string& startPath, const std::string& filter,
                            int patternIndex, bool multiple) {
    PreparedRequest request = PrepareRequest(startPath, filter, patternIndex);
    int chosen = request.patternIndex;
    Dialogs().chosenPaths = tk::RequestOpenFiles(title, request.startPath, request.patterns,
                                                 request.patternIndex, multiple, &chosen);
    if (Dialogs().chosenPaths.empty()) return {};
    Dialogs().folder = core::PathFolder(Dialogs().chosenPaths.front());
    Dialogs().patternIndex = chosen;
    return Dialogs().chosenPaths.front();
}

// The saved path gets the chosen pattern's extension, and Dialogs().extensionAppended records
// whether one was added.
std::string RequestSaveFile(const std::string& title, const std::string& startPath, const std::string& filter,
                            int patternIndex) {
    PreparedRequest request = PrepareRequest(startPath, filter, patternIndex);
    int chosen = request.patternIndex;
    std::string path =
        tk::RequestSaveFile(title, request.startPath, request.patterns, request.patternIndex, &chosen);
    if (path.empty()) return {};
    Dialogs().folder = core::PathFolder(path);
    Dialogs().patternIndex = chosen;
    return AddPatternExtension(path, request.filter, chosen, &Dialogs().extensionAppended);
}

int GetDialogFilterIndex() {
    return Dialogs().patternIndex;
}

// A missing path needs no question; otherwise only Yes confirms the replacement.
bool ConfirmReplacingFile(const std::string& path) {
    if (core::PathProbe(path) == core::kPathMissing) return true;
    return tk::MessageBox(kProgramTitle,
                          core::TranslateWithValue("NAME", core::PathFileName(path), "Messages.FileExists"),
                          tk::MessageQuestion, tk::MessageYesNo) == tk::AnswerYes;
}

// One function-local DialogState is shared by every requester and built on first use.
DialogState& Dialogs() {
    static DialogState state;
    return state;
}

}  // namespace editor
