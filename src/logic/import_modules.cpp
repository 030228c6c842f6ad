/*
 * Lists the importable modules of a language installation, builds the Import line for one, and
 * finds module files by name through a FolderReader, so every folder read goes through the
 * caller's reader. FindModuleFile first reads an import name as a folder path below each modules
 * folder (FindModulePath), then falls back to a depth-limited walk (FindFileInFolder,
 * FindFileBelow). Both routes use the case-insensitive entry match of FindEntry and follow at most
 * one link to a folder along a path. ImportNameFromLine and ImportCandidates turn the text of an
 * import line into paths to try.
 */
#include "logic/import_modules.h"

#include <algorithm>

#include "logic/installation_files.h"
#include "logic/source_text.h"
#include "logic/text_helpers.h"

namespace editor {

namespace {

// Four extensions times three places to look, the twelve candidates ImportCandidates builds.
constexpr int kImportCandidates = 12;

// Drops one leading part at a time until one dot is left: "x.mojo.graphics.monkey" becomes
// "mojo.graphics.monkey", then "graphics.monkey".
std::string DropLeadingModulePath(std::string candidate) {
    // "mojo.graphics.monkey" names graphics.monkey below the modules.
    while (std::count(candidate.begin(), candidate.end(), '.') >= 2)
        candidate.erase(0, candidate.find('.') + 1);
    return candidate;
}

constexpr std::string_view kModuleExtensions[] = {"monkey", "monkey2"};

// The extension is lowered before comparing, so "Graphics.MONKEY2" counts as a module file.
bool IsModuleFile(std::string_view name, const core::PlatformRules& rules) {
    const std::string extension = core::ToLowerText(core::PathExtension(name, rules));
    for (std::string_view known : kModuleExtensions)
        if (extension == known) return true;
    return false;
}

// Folder excludes links to folders; FolderOrLink takes both, and File takes only entries that are
// no folders.
enum class EntryWanted { Folder, FolderOrLink, File };

// Links to folders are followed one level: a module folder that is a link is an ordinary
// way to add a module, and with no second link taken a loop cannot keep a walk going.
constexpr int kLinkLevels = 1;

// The entry `name` of a folder's entries: the one of exactly that name, else the first
// one equal to it ignoring letter case (installations are made on systems that ignore
// case). Null when none.
const core::FolderEntry* FindEntry(const std::vector<core::FolderEntry>& entries, std::string_view name,
                                   EntryWanted wanted) {
    // An exact match returns at once even if a case-insensitive one came earlier; otherwise the
    // first case-insensitive match in listing order wins.
    const core::FolderEntry* match = nullptr;
    for (const core::FolderEntry& entry : entries) {
        const bool fits = wanted == EntryWanted::File           ? !entry.isFolder
                          : wanted == EntryWanted::FolderOrLink ? entry.isFolder
                                                                : entry.isFolder && !entry.isLink;
        if (!fits) continue;
        if (entry.name == name) return &entry;
        if (!match && core::EqualsNoCase(entry.name, name)) match = &entry;
    }
    return match;
}

// The path of the entry `name` of `folder` (which ends with a separator), with a
// trailing separator for a folder; "" when there is none.
std::string FindInFolder(const std::string& folder, std::string_view name, EntryWanted wanted,
                         const FolderReader& read, const core::PlatformRules& rules) {
    std::vector<core::FolderEntry> entries;
    // An empty `folder` (a modules folder that was not found) gives "" without reading anything.
    if (folder.empty() || !read || !read(folder, entries)) return {};
    const core::FolderEntry* entry = FindEntry(entries, name, wanted);
    if (!entry) return {};
    std::string path = folder + entry->name;
    if (wanted != EntryWanted::File) path.push_back(rules.separator);
    return path;
}

// The file an import name with its extension names below a modules folder, its dots
// read as folders: mojo.graphics.monkey is mojo/graphics.monkey. "" when the name
// has no dot before its extension or the file is not there.
std::string FindModulePath(std::string_view name, const std::string& modules, const FolderReader& read,
                           const core::PlatformRules& rules) {
    // A name holding a path separator is a path, not an import name, so it is not resolved here.
    if (name.find(rules.separator) != std::string_view::npos || name.find('/') != std::string_view::npos)
        return {};
    const std::string extension = core::PathExtension(name, rules);
    const std::string stem = core::PathFileName(name, true, rules);
    // "graphics.monkey" has the stem "graphics" with no dot, so it is left to the walk of
    // FindFileInFolder.
    if (extension.empty() || stem.find('.') == std::string::npos || !read) return {};
    const std::vector<std::string> parts = core::SplitText(stem, '.');
    std::string folder = modules;
    int linksLeft = kLinkLevels;
    // Every part but the last is a folder: for mojo.graphics.monkey the parts are {mojo,
    // graphics}, one pass finds the folder mojo, and the last part becomes the file name.
    for (std::size_t i = 0; i + 1 < parts.size() && !folder.empty(); ++i) {
        std::vector<core::FolderEntry> entries;
        if (!read(folder, entries)) return {};
        const core::FolderEntry* entry =
            FindEntry(entries, parts[i], linksLeft > 0 ? EntryWanted::FolderOrLink : EntryWanted::Folder);
        if (!entry) return {};
        // Once the single allowed link has been taken, later parts must be real folders.
        if (entry->isLink) --linksLeft;
        folder += entry->name;
        folder.push_back(rules.separator);
    }
    // The extension was cut off by PathFileName, so it is joined back onto the last part here.
    return FindInFolder(folder, parts.back() + "." + extension, EntryWanted::File, read, rules);
}

// One walk below `folder`, taking at most `linksLeft` links to folders on any path;
// `sawLink` is set when a link was passed by for want of levels.
std::string FindFileBelow(std::string_view name, const std::string& folder, int depth, int linksLeft,
                          bool& sawLink, const FolderReader& read, const core::PlatformRules& rules) {
    std::vector<core::FolderEntry> entries;
    if (!read(folder, entries)) return {};
    for (const core::FolderEntry& entry : entries) {
        // Skipping these keeps the walk from reading the same folder again or climbing out of the
        // tree.
        if (entry.name == "." || entry.name == "..") continue;
        if (!entry.isFolder) {
            // Files and sub-folders are taken in listing order, depth-first, so a file in an
            // earlier sub-folder wins over a later file of this folder.
            if (core::EqualsNoCase(entry.name, name)) return folder + entry.name;
            continue;
        }
        if (depth >= kMaxFolderSearchDepth) continue;
        // The link is skipped for now; sawLink tells FindFileInFolder that a second pass may find
        // more.
        if (entry.isLink && linksLeft == 0) {
            sawLink = true;
            continue;
        }
        std::string found = FindFileBelow(name, folder + entry.name + rules.separator, depth + 1,
                                          linksLeft - (entry.isLink ? 1 : 0), sawLink, read, rules);
        if (!found.empty()) return found;
    }
    return {};
}

}  // namespace

std::string FindModulesFolder(std::string_view compilerPath, const FolderReader& read,
                              const core::PlatformRules& rules) {
    if (compilerPath.empty()) return {};
    const std::string installation = compile::InstallationRootOf(compilerPath, rules);
    if (installation.empty()) return {};
    return FindInFolder(installation, std::string(kModulesFolderName), EntryWanted::FolderOrLink, read,
                        rules);
}

ImportModuleList ScanImportModules(std::string_view compilerPath, const FolderReader& read,
                                   const core::PlatformRules& rules) {
    ImportModuleList list;
    const std::string root = FindModulesFolder(compilerPath, read, rules);
    std::vector<core::FolderEntry> groups;
    // Without a modules folder, or when it cannot be read, the list is empty.
    if (root.empty() || !read(root, groups)) return list;
    std::vector<core::FolderEntry> files;
    for (const core::FolderEntry& group : groups) {
        // Links to folders are listed as folders, so a module group that is a link is scanned too.
        if (!group.isFolder || group.name == "." || group.name == "..") continue;
        if (!read(root + group.name + rules.separator, files)) continue;
        for (const core::FolderEntry& file : files) {
            if (file.isFolder || !IsModuleFile(file.name, rules)) continue;
            const std::string base = core::PathFileName(file.name, true, rules);
            if (base.empty()) continue;
            // Stops once every id of the Import menu's command range has been handed out.
            if (static_cast<int>(list.size()) >= kMaxImportModules) return list;
            ImportModuleEntry entry;
            // The id doubles as the entry's index: kImportMenuFirst + 3 is list[3].
            entry.menuId = core::kImportMenuFirst + static_cast<int>(list.size());
            entry.importName = group.name + "." + base;
            entry.relativePath = group.name + rules.separator + file.name;
            list.push_back(std::move(entry));
        }
    }
    return list;
}

TextEdit InsertImportLine(const ImportModuleEntry& entry, int lineStart, std::string_view lineEnd) {
    TextEdit edit;
    // A zero-width edit at the start of the line, so the line's text moves down and is kept whole.
    edit.start = edit.end = lineStart;
    edit.text.append(kImportKeyword);
    edit.text.append(entry.importName);
    edit.text.append(lineEnd);
    // After the insertion, lineStart is the start of the new Import line.
    edit.anchor = edit.caret = lineStart;
    return edit;
}

std::string FindModuleFile(std::string_view name, std::string_view folder, const FolderReader& read,
                           const core::PlatformRules& rules) {
    if (name.empty() || folder.empty()) return {};
    std::string installation = core::EnsureTrailingBackslash(folder, rules);
    // A compiler folder named "bin" stands for its installation, whose parent holds the modules
    // folders.
    if (core::GetLastPathPart(installation, rules) == kCompilerFolderName)
        installation = core::GetParentFolder(installation, rules);
    if (installation.empty()) return {};
    std::vector<std::string> folders;
    // A missing folder is kept as "", which both searches below treat as nothing to find.
    for (std::string_view modules : {kModulesFolderName, kExtraModulesFolderName})
        folders.push_back(
            FindInFolder(installation, std::string(modules), EntryWanted::FolderOrLink, read, rules));
    // An import name names its file exactly; a plain file name is searched for.
    for (const std::string& modules : folders) {
        std::string found = FindModulePath(name, modules, read, rules);
        if (!found.empty()) return found;
    }
    for (const std::string& modules : folders) {
        std::string found = FindFileInFolder(name, modules, read, rules);
        if (!found.empty()) return found;
    }
    return {};
}

std::string FindFileInFolder(std::string_view name, std::string_view folder, const FolderReader& read,
                             const core::PlatformRules& rules) {
    if (name.empty() || folder.empty() || !read) return {};
    const std::string start = core::EnsureTrailingBackslash(folder, rules);
    // The tree's own folders first: a link back into it would otherwise name a file
    // by a longer path than its own.
    bool sawLink = false;
    // A first pass that takes no links, so a file reached both directly and through a link is
    // found by its own path.
    std::string found = FindFileBelow(name, start, 0, 0, sawLink, read, rules);
    // Only when a link was passed by is the tree walked again with one link level allowed.
    if (found.empty() && sawLink) found = FindFileBelow(name, start, 0, kLinkLevels, sawLink, read, rules);
    return found;
}

std::string ImportNameFromLine(std::string_view line) {
    std::string name;
    // "#import " is tested first because "import " would also match inside it.
    if (core::FindTextNoCase(line, "#import ") != std::string::npos) {
        name = core::GetTextBetween(line, "\"", "\"");
    } else if (core::FindTextNoCase(line, "import ") != std::string::npos) {
        std::string plain(line);
        // Quotes become blanks, and the blank added to the end gives a name that ends the line
        // something to end at.
        std::replace(plain.begin(), plain.end(), '\'', kBlank);
        plain += kBlank;
        name = core::GetTextBetween(plain, "import ", " ");
    }
    // Wildcard and variable names such as "*.monkey" or "${x}" name no single file.
    if (name.empty() || name.find("*.") != std::string::npos || name.find("${") != std::string::npos)
        return {};
    // Every leading '<' and trailing '>' goes: "<<x>>" gives "x", and "<>" gives "" since no other
    // character is left.
    if (name.front() == '<' && name.back() == '>') {
        const auto first = name.find_first_not_of('<');
        const auto last = name.find_last_not_of('>');
        name =
            first == std::string::npos || last < first ? std::string() : name.substr(first, last - first + 1);
    }
    const char own = core::CurrentPlatformRules().separator;
    const char other = own == '/' ? '\\' : '/';
    // Both separator kinds are accepted in the line and turned into the platform's own.
    std::replace(name.begin(), name.end(), other, own);
    return name;
}

std::vector<std::string> ImportCandidates(const std::string& name, const std::string& documentPath,
                                          const std::string& compilerPath,
                                          const std::function<std::string(const std::string&)>& findModule) {
    static constexpr const char* kExtensions[] = {"", ".monkey", ".monkey2", ".cxs"};
    std::vector<std::string> candidates;
    // The extension changes every three candidates, (n - 1) / 3, and n % 3 picks the place: n = 5
    // gives name + ".monkey" resolved by findModule.
    for (int n = 1; n <= kImportCandidates; ++n) {
        std::string candidate = name + kExtensions[(n - 1) / 3];
        const bool modules = !compilerPath.empty() && findModule;
        switch (n % 3) {
            case 1:
                // Without a document path the bare candidate is kept, which is then relative to
                // the current folder.
                if (!documentPath.empty()) candidate = core::PathFolder(documentPath) + candidate;
                break;
            case 2:
                // findModule may return "", so a candidate can be empty and the caller has to skip
                // it.
                if (modules) candidate = findModule(candidate);
                break;
            default:
                // Names with fewer than two dots stay as they are; longer ones lose their leading
                // parts before the modules lookup.
                if (modules && std::count(candidate.begin(), candidate.end(), '.') >= 2)
                    candidate = findModule(DropLeadingModulePath(candidate));
                break;
        }
        candidates.push_back(std::move(candidate));
    }
    return candidates;
}

}  // namespace editor
