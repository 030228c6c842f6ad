/*
 * Path text handling and file system probes, all steered by a PlatformRules value: the separator,
 * whether "/" also counts, drive letters, network roots and case folding come from the rules
 * rather than from the host. The text helpers (folder, file name, extension, comparison key) never
 * touch the disk. PathsEqual compares normalised keys, and PathAfterRename builds on it. The disk
 * helpers use std::filesystem with error codes, so failures come back as return values rather than
 * exceptions. FindFilesByPattern turns patterns into an extension list and flags, then ListFolder
 * walks the folders through ReadFolderEntries.
 */
#include "logic/paths.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "logic/text_helpers.h"

namespace core {

namespace fs = std::filesystem;

namespace {

// Stem MakeUniqueFileName uses when given no base, as IsFolderWritable does for its probe file.
constexpr std::string_view kDefaultUniqueBase = "temp";

// Drops every trailing separator, so "a//" becomes "a", and a path made only of separators becomes
// empty, which callers check for.
std::string_view StripTrailingSeparators(std::string_view path, const PlatformRules& rules) {
    while (!path.empty() && IsPathSeparator(path.back(), rules)) path.remove_suffix(1);
    return path;
}

// Index of the last separator, or npos when there is none; for "a/b/c" this is 3.
std::size_t FindLastSeparator(std::string_view path, const PlatformRules& rules) {
    for (std::size_t i = path.size(); i > 0; --i) {
        if (IsPathSeparator(path[i - 1], rules)) return i - 1;
    }
    return std::string_view::npos;
}

// Windows paths read "/" as "\".
std::string UnifySeparators(std::string_view path, const PlatformRules& rules) {
    std::string out(path);
    // Without acceptsForwardSlash the text is returned unchanged.
    if (rules.acceptsForwardSlash) std::replace(out.begin(), out.end(), '/', rules.separator);
    return out;
}

// True when anything at all is at the path, a dangling symbolic link included.
bool AnythingExists(const std::string& path) {
    std::error_code ec;
    // symlink_status does not follow the link, so a dangling link still counts; any error counts
    // as nothing there.
    const fs::file_status status = fs::symlink_status(path, ec);
    return !ec && status.type() != fs::file_type::not_found && status.type() != fs::file_type::none;
}

// The root part a path starts with ("/", "\", "C:", "C:\", "\\server\share\") and its
// length; 0 for a relative path.
std::size_t RootLength(std::string_view path, const PlatformRules& rules) {
    const auto isSep = [&](std::size_t i) { return i < path.size() && IsPathSeparator(path[i], rules); };
    if (!rules.hasDriveLetters) return isSep(0) ? 1 : 0;
    if (isSep(0) && isSep(1)) {
        // Network path: two separators, the server and the share belong to the root.
        std::size_t at = 2;
        // Takes two name parts after the leading pair: "\\server\share\dir" stops at 15, just past
        // the separator after "share".
        for (int part = 0; part < 2 && at < path.size(); ++part) {
            while (at < path.size() && !isSep(at)) ++at;
            if (at < path.size()) ++at;
        }
        return at;
    }
    // "C:\x" gives 3, and the drive-relative "C:x" gives 2.
    if (path.size() >= 2 && path[1] == ':') return isSep(2) ? 3 : 2;
    return isSep(0) ? 1 : 0;
}

}  // namespace

std::string GetHomeFolder() {
    const char* home = std::getenv("HOME");
    // Empty when HOME is not set.
    return home ? std::string(home) : std::string();
}

bool ReadFolderEntries(const std::string& folder, std::vector<FolderEntry>& entries) {
    entries.clear();
    std::error_code ec;
    // An empty folder lists the current folder; if it cannot be opened the result is false and
    // entries stay empty.
    fs::directory_iterator it(folder.empty() ? fs::path(".") : fs::path(folder), ec);
    if (ec) return false;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        // A failure partway keeps the entries read so far and still returns true.
        if (ec) break;
        FolderEntry entry;
        entry.name = it->path().filename().string();
        std::error_code typeError;
        const fs::file_status own = it->symlink_status(typeError);
        entry.isLink = !typeError && fs::is_symlink(own);
        if (entry.isLink) {
            std::error_code targetError;
            // A link is a folder when its target is; a dangling link is neither.
            entry.isFolder = fs::is_directory(it->status(targetError)) && !targetError;
        } else {
            entry.isFolder = !typeError && fs::is_directory(own);
        }
        entries.push_back(std::move(entry));
    }
    // Sorted by byte order of name, so upper case comes before lower case.
    std::sort(entries.begin(), entries.end(),
              [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
    return true;
}

bool IsPathSeparator(char c, const PlatformRules& rules) {
    return c == rules.separator || (rules.acceptsForwardSlash && c == '/');
}

std::string PathFolder(std::string_view path, const PlatformRules& rules) {
    const std::size_t at = FindLastSeparator(path, rules);
    // Keeps the trailing separator: "a/b/c" gives "a/b/", and a bare name gives "".
    return at == std::string_view::npos ? std::string() : std::string(path.substr(0, at + 1));
}

std::string PathFileName(std::string_view path, bool withoutExtension, const PlatformRules& rules) {
    const std::size_t at = FindLastSeparator(path, rules);
    std::string_view name = at == std::string_view::npos ? path : path.substr(at + 1);
    if (withoutExtension) {
        // Uses the last dot, so "a.tar.gz" without extension is "a.tar".
        const std::size_t dot = name.rfind('.');
        if (dot != std::string_view::npos) name = name.substr(0, dot);
    }
    return std::string(name);
}

std::string PathExtension(std::string_view path, const PlatformRules& rules) {
    const std::string name = PathFileName(path, false, rules);
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

bool IsAbsolutePath(std::string_view path, const PlatformRules& rules) {
    // With drive letters, only "\\..." or a second character ':' count (so "C:x" does); a single
    // leading "\" does not.
    if (!rules.hasDriveLetters) return !path.empty() && path.front() == '/';
    if (path.size() < 2) return false;
    return (IsPathSeparator(path[0], rules) && IsPathSeparator(path[1], rules)) || path[1] == ':';
}

std::string EnsureTrailingBackslash(std::string_view path, const PlatformRules& rules) {
    if (path.empty()) return {};
    // Several trailing separators collapse into one rules.separator: "a\//" becomes "a\", and "/"
    // stays "/".
    std::string out(StripTrailingSeparators(path, rules));
    out.push_back(rules.separator);
    return out;
}

std::string GetParentFolder(std::string_view path, const PlatformRules& rules) {
    const std::string unified = UnifySeparators(path, rules);
    const std::string_view stripped = StripTrailingSeparators(unified, rules);
    // A path of separators only, such as "/", has no parent and gives "".
    if (stripped.empty()) return {};
    return PathFolder(stripped, rules);
}

std::string GetLastPathPart(std::string_view path, const PlatformRules& rules) {
    const std::string_view stripped = StripTrailingSeparators(path, rules);
    // A path of separators only comes back as it was given.
    if (stripped.empty()) return std::string(path);
    std::string name = PathFileName(stripped, false, rules);
    // A drive such as "C:\" strips to "C:" and gets its separator back, giving "C:\".
    if (rules.hasDriveLetters && !name.empty() && name.back() == ':') name.push_back(rules.separator);
    return name;
}

std::string GetNameWithoutExtension(std::string_view path, const PlatformRules& rules) {
    const std::string name = PathFileName(path, false, rules);
    // Cuts at the first dot, unlike PathFileName: "a.tar.gz" gives "a" and ".hidden" gives "".
    return name.substr(0, name.find('.'));
}

std::string CleanFileName(std::string_view text) {
    constexpr std::string_view kForbidden = "\"*/:<>?\\|";
    std::string out(text);
    for (char& c : out) {
        // Each of the nine listed characters becomes '_', one for one, so the length never
        // changes.
        if (kForbidden.find(c) != std::string_view::npos) c = '_';
    }
    return out;
}

std::string PathComparisonKey(std::string_view path, const PlatformRules& rules) {
    if (path.empty()) return {};
    const std::string unified = UnifySeparators(path, rules);
    const std::size_t rootLength = RootLength(unified, rules);
    // The root keeps its text as given, separators only unified.
    std::string root = unified.substr(0, rootLength);
    // "\\server\share" and "\\server\share\" name the same root.
    if (root.size() > 2 && IsPathSeparator(root[0], rules) && IsPathSeparator(root[1], rules) &&
        !IsPathSeparator(root.back(), rules)) {
        root.push_back(rules.separator);
    }
    std::vector<std::string> parts;
    std::size_t at = rootLength;
    // "<=" lets the last segment be read; "a/./b/../c/" yields parts "a" and "c", giving "a/c".
    while (at <= unified.size()) {
        std::size_t end = at;
        while (end < unified.size() && !IsPathSeparator(unified[end], rules)) ++end;
        const std::string part = unified.substr(at, end - at);
        if (part == "..") {
            if (!parts.empty() && parts.back() != "..") {
                parts.pop_back();
            } else if (root.empty()) {
                parts.push_back(part);  // a relative path may climb above its start
            }
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        at = end + 1;
    }
    std::string key = root;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) key.push_back(rules.separator);
        key += parts[i];
    }
    // "." and "a/.." both give ".", so they compare equal.
    if (key.empty()) key = ".";
    // Case is folded last, after "." and ".." are resolved.
    return rules.caseInsensitivePaths ? ToLowerText(key) : key;
}

bool PathsEqual(std::string_view a, std::string_view b, const PlatformRules& rules) {
    return PathComparisonKey(a, rules) == PathComparisonKey(b, rules);
}

std::optional<std::string> PathAfterRename(std::string_view path, std::string_view from, std::string_view to,
                                           const PlatformRules& rules) {
    if (path.empty() || from.empty()) return std::nullopt;
    if (PathsEqual(path, from, rules)) return std::string(to);
    // Trailing separators of the new name are dropped because the remainder keeps its own leading
    // one.
    const std::string target(StripTrailingSeparators(to, rules));
    // Scans from the end, so the longest prefix matching "from" wins: "/p/old/x.txt" with "/p/old"
    // renamed to "/q/new/" gives "/q/new/x.txt". Index 0 is never tried as a cut.
    for (std::size_t at = path.size(); at-- > 1;) {
        if (!IsPathSeparator(path[at], rules)) continue;
        if (PathsEqual(path.substr(0, at), from, rules)) return target + std::string(path.substr(at));
    }
    return std::nullopt;
}

std::int64_t PathProbe(const std::string& path) {
    if (path.empty()) return kPathMissing;
    std::error_code ec;
    // fs::status follows links, so a link reports its target; a dangling one is missing.
    const fs::file_status status = fs::status(path, ec);
    if (ec || !fs::exists(status)) return kPathMissing;
    if (fs::is_directory(status)) return kPathIsFolder;
    // Existing things that are neither folder nor regular file, and files whose size cannot be
    // read, give 0.
    if (!fs::is_regular_file(status)) return 0;
    const std::uintmax_t size = fs::file_size(path, ec);
    return ec ? 0 : static_cast<std::int64_t>(size);
}

std::string MakeUniqueFileName(std::string_view folder, std::string_view base, std::string_view extension,
                               const PlatformRules& rules) {
    const std::string prefix = folder.empty() ? std::string() : EnsureTrailingBackslash(folder, rules);
    const std::string stem(base.empty() ? kDefaultUniqueBase : base);
    const std::string suffix = extension.empty() ? std::string() : "." + std::string(extension);
    std::string candidate = prefix + stem + suffix;
    // Tries "temp.txt", then "temp-2.txt", "temp-3.txt" and so on until nothing of that name
    // exists.
    for (int number = 2; AnythingExists(candidate); ++number) {
        candidate = prefix + stem + "-" + std::to_string(number) + suffix;
    }
    return candidate;
}

std::string FindFileIgnoringCase(const std::string& folder, const std::string& name) {
    // Folder is joined as it stands, so it needs its trailing separator.
    std::string exact = folder + name;
    if (PathProbe(exact) != kPathMissing) return exact;
    std::error_code error;
    fs::directory_iterator entries(folder.empty() ? fs::path(".") : fs::path(folder),
                                   fs::directory_options::skip_permission_denied, error);
    if (error) return "";
    std::string best;
    for (; entries != fs::directory_iterator(); entries.increment(error)) {
        if (error) break;
        std::string entryName = entries->path().filename().string();
        // The smallest match by byte order: the same pick on every run.
        if (EqualsNoCase(entryName, name) && (best.empty() || entryName < best)) best = std::move(entryName);
    }
    // "" when neither an exact nor a case-insensitive match exists, or when the folder cannot be
    // read.
    return best.empty() ? std::string() : folder + best;
}

bool IsHiddenName(std::string_view name) {
    // "." and ".." also count as hidden.
    return !name.empty() && name.front() == '.';
}

bool CanCreateFile(const std::string& path) {
    if (path.empty()) return false;
    // Exclusive creation: a file that is already there is never emptied, and a link is
    // never followed.
    std::FILE* file = std::fopen(path.c_str(), "wbx");
    if (!file) return false;
    // On success the new empty file stays at the path; removing it is the caller's step.
    return std::fclose(file) == 0;
}

bool IsFolderWritable(std::string_view folder, const PlatformRules& rules) {
    // An empty folder probes the current folder with "temp".
    const std::string probe = MakeUniqueFileName(folder, "", "", rules);
    if (!CanCreateFile(probe)) return false;
    std::error_code ec;
    // A failed removal is ignored; the result only reports that creation worked.
    fs::remove(probe, ec);
    return true;
}

bool CreateFolderWithParents(std::string_view path, const PlatformRules& rules) {
    if (path.empty()) return true;
    const std::string unified = UnifySeparators(path, rules);
    const std::int64_t probe = PathProbe(unified);
    // An existing file or other non-folder at the path gives false.
    if (probe == kPathIsFolder) return true;
    if (probe != kPathMissing) return false;
    const std::string stripped(StripTrailingSeparators(unified, rules));
    if (stripped.empty()) return false;
    // The parent is strictly shorter than the path, so the recursion ends.
    if (!CreateFolderWithParents(PathFolder(stripped, rules), rules)) return false;
    std::error_code ec;
    fs::create_directory(stripped, ec);
    // Success is judged by probing, so a folder that another process created in between still
    // counts.
    return PathProbe(stripped) == kPathIsFolder;
}

int ListFolder(const std::string& base, const std::string& subFolder, std::vector<std::string>& list,
               std::string_view extensions, int flags, const PlatformRules& rules) {
    std::vector<FolderEntry> entries;
    // -1 when the folder cannot be read; a sub-folder call's -1 is simply not added.
    if (!ReadFolderEntries(base + subFolder, entries)) return -1;
    // Only the top call, with an empty subFolder, clears the list, so recursive calls append.
    if (!(flags & ListKeepEntries) && subFolder.empty()) list.clear();

    int count = 0;
    for (const FolderEntry& entry : entries) {
        if (entry.name == "." || entry.name == "..") continue;
        std::string name = entry.name;
        bool included = false;
        if (entry.isFolder) {
            // Folders are listed with a trailing separator, which also forms the next subFolder.
            name.push_back(rules.separator);
            included = (flags & ListFolders) != 0;
        } else {
            included = !(flags & ListNoFiles);
            if (included && (flags & ListFilterExtensions)) {
                const std::string extension = ToLowerText(PathExtension(name, rules));
                // The extensions must be wrapped as ";bmp;png;" so only whole items match; files
                // without extension rely on ListNoExtension.
                included = extension.empty()
                               ? (flags & ListNoExtension) != 0
                               : extensions.find(";" + extension + ";") != std::string_view::npos;
            }
        }
        const bool hidden = IsHiddenName(entry.name);
        if (included && !((flags & ListNoHidden) && hidden) && !((flags & ListOnlyHidden) && !hidden)) {
            list.push_back((flags & ListRelative) ? subFolder + name : base + subFolder + name);
            ++count;
        }
        // Links are listed but never followed: a link cycle would never end.
        if (entry.isFolder && !entry.isLink && (flags & ListRecursive)) {
            const int added = ListFolder(base, subFolder + name, list, extensions, flags, rules);
            // The count covers entries added at every depth.
            if (added > 0) count += added;
        }
    }
    return count;
}

std::string PatternsToExtensionList(std::string_view patterns) {
    std::string reduced;
    for (char c : patterns) {
        if (c == '.' || c == '?' || c == '*') continue;
        // "*.BMP|*.png" becomes ";bmp;png" and then "bmp;png"; "*.*" leaves nothing, meaning no
        // filter.
        reduced.push_back((c == '|' || c == ' ') ? ';' : c);
    }
    reduced = ToLowerText(reduced);
    // Only the outer ';' are trimmed; "a||b" keeps an empty item in between.
    const std::size_t first = reduced.find_first_not_of(';');
    if (first == std::string::npos) return {};
    const std::size_t last = reduced.find_last_not_of(';');
    return reduced.substr(first, last - first + 1);
}

int FindFilesByPattern(std::string_view folder, std::vector<std::string>& list, std::string_view patterns,
                       int flags, const PlatformRules& rules) {
    if (folder.empty()) return -1;
    std::string base(folder);
    if (!IsPathSeparator(base.back(), rules)) base.push_back(rules.separator);

    std::string extensions = PatternsToExtensionList(patterns);
    if (extensions.empty()) {
        flags &= ~ListFilterExtensions;
    } else {
        extensions = ";" + extensions + ";";
        flags |= ListFilterExtensions;
    }
    // ListNoExtension turns filtering on, so with no patterns only extensionless files pass.
    if (flags & ListNoExtension) flags |= ListFilterExtensions;
    // Asking for no files implies listing folders.
    if (flags & ListNoFiles) flags |= ListFolders;
    return ListFolder(base, "", list, extensions, flags, rules);
}

}  // namespace core
