/*
 * Keeps the known compiler installations, the current compiler path and the trusted paths in the
 * one CompilerState that Compilers() returns. Installations come in through AddCompiler, which
 * reads each version text and keeps the list sorted by it. A compiler runs only when
 * MayRunCompiler or ConfirmCompilerRun allows: trusted paths pass, while others need
 * tk::IsTrustedExecutable and a Yes from the user. The other functions derive compiler names per
 * platform, configuration and versions files, and the downloads folder.
 */
#include "compile/compilers.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <set>
#include <utility>

#include "compile/build_messages.h"
#include "core/lifecycle.h"
#include "core/settings_changes.h"
#include "logic/installation_files.h"
#include "logic/paths.h"
#include "logic/text_helpers.h"
#include "logic/translations.h"
#include "toolkit/file_io.h"
#include "toolkit/file_system.h"
#include "toolkit/process.h"

namespace compile {

namespace {

namespace fs = std::filesystem;

// Size limit handed to ReadWholeFile for the versions file: 4 << 20 = 4,194,304 bytes.
constexpr std::uint64_t kMaxVersionsFileBytes = std::uint64_t{4} << 20;
// Sub-folders of a searched folder that may hold an installation (letter case ignored).
constexpr const char* kInstallFolderPatterns[] = {"*Monkey*", "*MX*",      "*Cerberus*",
                                                  "*Wonkey*", "*Program*", "*Application*"};
constexpr char kFieldSeparator = '|';
// Texts a language file may lack: the questions about found compilers are this
// program's own addition.
constexpr const char* kRunFoundKey = "Build.RunFoundCompiler";
constexpr const char* kRunChosenKey = "Build.RunChosenCompiler";

// Asked once before the first automatically found compiler is run: Yes allows running
// found compilers for the rest of the session.
bool AskRunFoundCompiler(const std::string& path) {
    return AskYesNo(core::TranslateWithValue("FILE", path, kRunFoundKey));
}

// Asked when the user picks or builds with one found compiler that was not allowed to
// run: Yes allows that one.
bool AskRunChosenCompiler(const std::string& path) {
    return AskYesNo(core::TranslateWithValue("FILE", path, kRunChosenKey));
}

std::string ReplaceNoCase(std::string text, const std::string& part, const std::string& with) {
    // The next search starts past the inserted text, so text a replacement brings in is not
    // replaced again: "ab" for "a" in "aa" gives "abab".
    for (std::size_t at = core::FindTextNoCase(text, part); at != std::string::npos;
         at = core::FindTextNoCase(text, part, at + with.size()))
        text.replace(at, part.size(), with);
    return text;
}

std::string ReplaceAll(std::string text, const std::string& part, const std::string& with) {
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + with.size()))
        text.replace(at, part.size(), with);
    return text;
}

std::string Separator() {
    return std::string(1, core::CurrentPlatformRules().separator);
}

// Which folder a path reaches, however it is named: the device and inode of its stamp.
using FolderId = std::pair<std::uint64_t, std::uint64_t>;

bool IsInstallFolderName(const std::string& name) {
    for (const char* pattern : kInstallFolderPatterns)
        if (MatchWildcard(name, pattern, false)) return true;
    return false;
}

// Where an installation folder keeps its compilers: "bin/", and "bin/<platform>/" for
// the installations that carry the compilers of several platforms.
std::vector<std::string> CompilerFoldersOf(const std::string& folder) {
    // For "/opt/x/" this gives "/opt/x/bin/" and "/opt/x/bin/<platform>/", the first checked
    // first.
    const std::string bin = folder + "bin" + Separator();
    return {bin, bin + InstallationPlatformName() + Separator()};
}

// True when the folder's bin holds a compiler (which is then added).
bool AddCompilerInBin(const std::string& folder) {
    // Names are tried from the last one back, each in both folders; the first path that probes as
    // present is added as Found, so it stays untrusted until allowed, and ends the search.
    auto names = CompilerExeNames();
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
        for (const std::string& compilers : CompilerFoldersOf(folder)) {
            std::string candidate = compilers + *it;
            if (core::PathProbe(candidate) >= 0) {
                AddCompiler(candidate, CompilerOrigin::Found);
                return true;
            }
        }
    }
    return false;
}

void SearchFolder(const std::string& folder, int depth, std::set<FolderId>& visited) {
    const tk::FileStamp stamp = tk::ReadFileStamp(folder);
    if (!stamp.folder) return;
    // A folder already seen through any path is skipped, since the device and inode pair
    // identifies it.
    if (!visited.insert({stamp.device, stamp.inode}).second) return;
    // A folder holding a compiler is not descended into further.
    if (AddCompilerInBin(folder)) return;
    // The start folder is depth 0; folders at depth kMaxCompilerSearchDepth are still checked for
    // a bin but not listed.
    if (depth >= kMaxCompilerSearchDepth) return;
    std::error_code error;
    fs::directory_iterator entries(folder, fs::directory_options::skip_permission_denied, error);
    // An unreadable folder ends this branch quietly; denied sub-entries are skipped by the
    // iterator option.
    if (error) return;
    std::vector<std::string> matching;
    for (const auto& entry : entries) {
        std::error_code entryError;
        // Never into a symbolic link: a link may point back up the tree or far away.
        fs::file_status status = entry.symlink_status(entryError);
        if (entryError || !fs::is_directory(status)) continue;
        std::string name = entry.path().filename().string();
        if (IsInstallFolderName(name)) matching.push_back(name);
    }
    // Sorting makes the search order, and so the order in which equal version texts sit in the
    // stable-sorted list, independent of the order the folder lists its entries.
    std::sort(matching.begin(), matching.end());
    for (const auto& name : matching) SearchFolder(folder + name + Separator(), depth + 1, visited);
}

// Adding and looking up trusted paths both go through this key, so the two always agree.
std::string PathKey(const std::string& path) {
    return core::PathComparisonKey(path);
}

}  // namespace

const std::string& GetCompilerPath() {
    return Compilers().compilerPath;
}

void SetCompilerPath(const std::string& path) {
    Compilers().compilerPath = path;
    core::SetCompilerPathSetting(path);
}

void ResetCompilers() {
    // Everything goes back to the start, including the trusted paths and the session's answer
    // about found compilers.
    Compilers() = CompilerState{};
}

tk::ChildOptions CompilerRunOptions() {
    tk::ChildOptions options;
    options.countWorker = core::CountWorker;
    options.uncountWorker = core::UncountWorker;
    return options;
}

std::vector<std::string> SplitCompilerExeNames(const std::string& text) {
    // Empty fields are dropped: "a||b|" gives {"a", "b"}.
    std::vector<std::string> names;
    for (auto& name : core::SplitText(text, kFieldSeparator))
        if (!name.empty()) names.push_back(name);
    return names;
}

std::vector<std::string> CompilerExeNames(const core::PlatformRules& rules) {
    switch (rules.flavor) {
        case core::PlatformFlavor::Windows:
            return SplitCompilerExeNames(kCompilerExeNamesWindows);
        case core::PlatformFlavor::MacOS:
            return SplitCompilerExeNames(kCompilerExeNamesMac);
        case core::PlatformFlavor::Linux:
            break;
    }
    return SplitCompilerExeNames(kCompilerExeNamesLinux);
}

std::string CompilerConfigName(const core::PlatformRules& rules) {
    switch (rules.flavor) {
        case core::PlatformFlavor::Windows:
            return kCompilerConfigNameWindows;
        case core::PlatformFlavor::MacOS:
            return kCompilerConfigNameMac;
        case core::PlatformFlavor::Linux:
            break;
    }
    return kCompilerConfigNameLinux;
}

bool IsNewStyleCompiler(const std::string& path) {
    // Only the lowercased start of the file name is checked, so the folders in the path play no
    // part.
    std::string name = core::ToLowerText(core::PathFileName(path));
    return name.rfind("mx2cc_", 0) == 0 || name.rfind("wake", 0) == 0;
}

bool IsCerberusCompiler(const std::string& path) {
    return GetCompilerVersion(path).find("Cerberus") != std::string::npos;
}

bool MatchWildcard(const std::string& text, const std::string& pattern, bool keepCase) {
    // An empty pattern matches every text, an empty one included.
    if (pattern.empty()) return true;
    const std::string t = keepCase ? text : core::ToLowerText(text);
    const std::string p = keepCase ? pattern : core::ToLowerText(pattern);
    // Iterative matching with one backtrack point: the last "*" seen.
    std::size_t ti = 0, pi = 0, starAt = std::string::npos, resumeAt = 0;
    while (ti < t.size()) {
        // A '?' takes any one character and a literal must match. On a mismatch the loop goes back
        // to just after the last '*' and lets it swallow one more character. For "abbc" against
        // "a*c", the '*' swallows nothing, then "b", then "bb", after which "c" matches.
        if (pi < p.size() && (p[pi] == '?' || (p[pi] != '*' && p[pi] == t[ti]))) {
            ++ti;
            ++pi;
        } else if (pi < p.size() && p[pi] == '*') {
            starAt = pi++;
            resumeAt = ti;
        } else if (starAt != std::string::npos) {
            pi = starAt + 1;
            ti = ++resumeAt;
        } else {
            return false;
        }
    }
    while (pi < p.size() && p[pi] == '*') ++pi;
    // Trailing stars match the empty rest, so "ab" matches "ab**".
    return pi == p.size();
}

std::string ParseNewStyleVersion(const std::string& output) {
    // The family: a line beginning "wake" (the first line counts as beginning too).
    bool wonkey = output.rfind("wake", 0) == 0 || output.find("\nwake") != std::string::npos;
    std::string family = wonkey ? "Wonkey" : "Monkey2";
    for (const std::string& raw : core::SplitText(output, '\n')) {
        std::string line = core::ToLowerText(raw);
        if (wonkey) {
            if (line.rfind("wake ", 0) == 0)
                return family + " " + std::string(core::TrimBlanks(line.substr(5)));
            continue;
        }
        for (const char* marker : {"mx2cc version ", "monkey2 compiler "}) {
            std::size_t at = line.find(marker);
            if (at != std::string::npos)
                return family + " " + std::string(core::TrimBlanks(line.substr(at + std::strlen(marker))));
        }
    }
    // With no matching line, or no output because running was not allowed, only the family name is
    // returned.
    return family;
}

std::string ParseOldStyleVersion(const std::string& exeFileName, bool versionsFileRead,
                                 const std::string& versionsText) {
    std::string start = ReplaceAll(exeFileName, "MonkeyPro", "Monkey ");
    // Without a readable versions file the version text is just the file name with the one
    // substitution.
    if (!versionsFileRead) return start;
    // The family depends on whether that name appears anywhere in the file, case ignored.
    bool cerberus = core::FindTextNoCase(versionsText, "Cerberus") != std::string::npos;
    std::size_t marker = core::FindTextNoCase(versionsText, "** V");
    if (marker == std::string::npos) return start;
    // The token starts after "** ", at the V, and runs to the next blank or the text's end: "**
    // V2.1 notes" yields "V2.1", then "v2.1", and finally "<family> V2.1" after the last
    // replacement.
    std::size_t from = marker + 3;
    std::size_t end = versionsText.find_first_of(" \t\r\n", from);
    std::string version =
        versionsText.substr(from, end == std::string::npos ? std::string::npos : end - from);
    version = ReplaceNoCase(version, "Monkey ", "");
    version = ReplaceNoCase(version, "Cerberus ", "");
    std::string result = std::string(cerberus ? "Cerberus " : "Monkey ") + core::ToLowerText(version);
    return ReplaceAll(result, " v", " V");
}

std::string GetInstallationRoot(const std::string& compilerPath) {
    return InstallationRootOf(compilerPath);
}

std::string GetCompilerVersion(const std::string& path) {
    if (IsNewStyleCompiler(path)) {
        std::string output;
        // A new-style compiler is run with "version" under the query time limit only when
        // MayRunCompiler allows, which may ask the session's question.
        if (MayRunCompiler(path)) {
            output =
                tk::RunAndCollectOutput(path, {"version"}, CompilerRunOptions(), Compilers().queryTimeoutMs)
                    .output;
        }
        return ParseNewStyleVersion(output);
    }
    // An old-style compiler is never run: its version comes from the versions file at the
    // installation root, found with letter case ignored.
    std::string versionsPath = core::FindFileIgnoringCase(GetInstallationRoot(path), kVersionsFileName);
    std::optional<tk::ByteBuffer> bytes;
    // bytes stays empty when no file was found or reading failed, and then only the file name is
    // used.
    if (!versionsPath.empty()) bytes = tk::ReadWholeFile(versionsPath, kMaxVersionsFileBytes);
    std::string text = bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
    return ParseOldStyleVersion(core::PathFileName(path), bytes.has_value(), text);
}

void TrustCompilerPath(const std::string& path) {
    if (!path.empty()) Compilers().trustedPaths.insert(PathKey(path));
}

bool IsTrustedCompilerPath(const std::string& path) {
    return !path.empty() && Compilers().trustedPaths.count(PathKey(path)) > 0;
}

bool ConfirmCompilerRun(const std::string& path) {
    auto& state = Compilers();
    if (path.empty()) return false;
    if (IsTrustedCompilerPath(path)) return true;
    // A file that tk::IsTrustedExecutable rejects is refused without any question.
    if (!tk::IsTrustedExecutable(path)) return false;
    // After a session-wide Yes no more questions are asked; otherwise, even before that question
    // was ever put, the user is asked about this one path, and a Yes trusts it.
    const bool allowed = (state.runFoundAsked && state.runFoundAllowed) || AskRunChosenCompiler(path);
    if (allowed) TrustCompilerPath(path);
    return allowed;
}

bool MayRunCompiler(const std::string& path) {
    auto& state = Compilers();
    if (path.empty()) return false;
    if (state.trustedPaths.count(PathKey(path))) return true;
    if (!tk::IsTrustedExecutable(path)) return false;
    // The question is put at most once per session; its answer then holds for every untrusted
    // path, and no path joins the trusted set here.
    if (!state.runFoundAsked) {
        state.runFoundAsked = true;
        state.runFoundAllowed = AskRunFoundCompiler(path);
    }
    return state.runFoundAllowed;
}

int FindCompiler(const std::string& path) {
    const auto& list = Compilers().list;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (core::PathsEqual(list[i].path, path)) return static_cast<int>(i);
    return -1;
}

int AddCompiler(const std::string& path, CompilerOrigin origin) {
    if (path.empty()) return -1;
    // A non-found origin trusts the path even when it is already listed.
    if (origin != CompilerOrigin::Found) TrustCompilerPath(path);
    int existing = FindCompiler(path);
    // A duplicate returns its index without its version being read again.
    if (existing >= 0) return existing;
    auto& state = Compilers();
    CompilerInstall entry;
    entry.path = path;
    entry.versionText = GetCompilerVersion(path);
    state.list.push_back(entry);
    state.count++;
    // Ascending version-text order with case ignored; being stable, equal texts keep their
    // insertion order.
    std::stable_sort(state.list.begin(), state.list.end(),
                     [](const CompilerInstall& a, const CompilerInstall& b) {
                         return core::CompareTextNoCase(a.versionText, b.versionText) < 0;
                     });
    // Looked up again because the sort may have moved the new entry: adding text "B" to a list
    // holding "A" and "C" returns 1.
    return FindCompiler(path);
}

void SearchCompilerFolder(const std::string& folder) {
    // Only an existing folder is searched; each call has its own visited set, so a folder reached
    // from two roots is searched twice, but AddCompiler keeps one entry.
    if (folder.empty() || core::PathProbe(folder) != core::kPathIsFolder) return;
    std::set<FolderId> visited;
    SearchFolder(core::EnsureTrailingBackslash(folder), 0, visited);
}

std::vector<std::string> DefaultCompilerSearchFolders(const CompilerSearchRoots& roots,
                                                      const core::PlatformRules& rules) {
    const std::string homeFolder = roots.home.empty() ? "" : core::EnsureTrailingBackslash(roots.home, rules);
    const std::string downloads =
        roots.downloads.empty() ? "" : core::EnsureTrailingBackslash(roots.downloads, rules);
    std::vector<std::string> folders;
    auto add = [&](const std::string& folder) {
        if (!folder.empty() && std::find(folders.begin(), folders.end(), folder) == folders.end())
            folders.push_back(folder);
    };
    if (rules.flavor == core::PlatformFlavor::Windows) {
        // The home folder ends with a separator, so this takes the drive part: "C:\Users\me\"
        // gives "C:", searched as "C:\".
        std::string drive = homeFolder.substr(0, homeFolder.find('\\'));
        if (!drive.empty()) add(drive + "\\");
        add(downloads);
        if (!homeFolder.empty()) {
            for (const char* sub :
                 {"Downloads\\", "My Downloads\\", "Documents\\Downloads\\", "Documents\\My Downloads\\",
                  "My Documents\\Downloads\\", "My Documents\\My Downloads\\"})
                add(homeFolder + sub);
        }
        return folders;
    }
    // On other systems the system root comes first, then on Linux the opt folder and home, then
    // downloads and two common download folders below home.
    add(roots.systemRoot);
    if (rules.flavor == core::PlatformFlavor::Linux) {
        // Installations come as archives that users unpack into their home folder or /opt.
        add(roots.optFolder.empty() ? "" : core::EnsureTrailingBackslash(roots.optFolder, rules));
        add(homeFolder);
    }
    add(downloads);
    if (!homeFolder.empty()) {
        add(homeFolder + "Download/");
        add(homeFolder + "Downloads/");
    }
    return folders;
}

int SearchDefaultCompilerFolders(const CompilerSearchRoots& roots) {
    for (const auto& folder : DefaultCompilerSearchFolders(roots)) SearchCompilerFolder(folder);
    // The current compiler is added after the search as Configured, so it is listed and trusted
    // even outside the searched folders; an empty path adds nothing.
    AddCompiler(Compilers().compilerPath, CompilerOrigin::Configured);
    return Compilers().count;
}

std::string ParseUserDownloadsFolder(const std::string& userDirsText, const std::string& home) {
    static constexpr std::string_view kKey = "XDG_DOWNLOAD_DIR=";
    static constexpr std::string_view kHomeVariable = "$HOME";
    std::string folder;
    for (const std::string& rawLine : core::SplitText(userDirsText, '\n')) {
        const std::string_view line = core::TrimBlanks(rawLine);
        if (line.substr(0, kKey.size()) != kKey) continue;
        std::string_view value = line.substr(kKey.size());
        // An unquoted value clears any earlier setting, as does a value that ends up neither
        // absolute nor below home.
        if (value.size() < 2 || value.front() != '"' || value.back() != '"') {
            folder.clear();
            continue;
        }
        value = value.substr(1, value.size() - 2);
        // The file is written for a shell: inside double quotes a backslash keeps the
        // next "$", "`", '"' or backslash as it is.
        static constexpr std::string_view kEscaped = "$`\"\\";
        std::string path;
        for (std::size_t i = 0; i < value.size(); ++i) {
            if (value[i] == '\\' && i + 1 < value.size() &&
                kEscaped.find(value[i + 1]) != std::string_view::npos)
                ++i;
            path += value[i];
        }
        // $HOME expands only as the whole value or before a slash. With home "/home/u/",
        // "$HOME/Downloads" becomes "/home/u/Downloads" and is returned as "/home/u/Downloads/";
        // "$HOMEX" is left as is and then dropped for not being absolute.
        if (path.compare(0, kHomeVariable.size(), kHomeVariable) == 0 &&
            (path.size() == kHomeVariable.size() || path[kHomeVariable.size()] == '/')) {
            if (home.empty()) {
                path.clear();
            } else {
                std::string base = home;
                while (base.size() > 1 && base.back() == '/') base.pop_back();
                path = base + path.substr(kHomeVariable.size());
            }
        } else if (path.empty() || path.front() != '/') {
            path.clear();  // only paths below home or absolute ones are meant
        }
        folder = path;  // the last line that sets it counts, as in a shell
    }
    return folder.empty() ? folder : core::EnsureTrailingBackslash(folder, core::kLinuxRules);
}

CompilerSearchRoots MakeCompilerSearchRoots(const std::string& home, const std::string& configFolder,
                                            const std::string& downloadsVariable) {
    static constexpr std::uint64_t kMaxUserDirsBytes = 64 * 1024;
    CompilerSearchRoots roots;
    roots.home = home;
    roots.systemRoot = Compilers().searchSystemRoot;
    roots.optFolder = Compilers().searchOptFolder;
    // An absolute download variable wins; otherwise the downloads folder comes from user-dirs.dirs
    // in the config folder, when that can be read.
    if (!downloadsVariable.empty() && downloadsVariable.front() == '/') {
        roots.downloads = downloadsVariable;
    } else if (!configFolder.empty()) {
        const std::string file =
            core::EnsureTrailingBackslash(configFolder, core::kLinuxRules) + "user-dirs.dirs";
        if (auto bytes = tk::ReadWholeFile(file, kMaxUserDirsBytes))
            roots.downloads = ParseUserDownloadsFolder(std::string(bytes->begin(), bytes->end()), home);
    }
    return roots;
}

std::string ResolveChosenCompiler(const std::string& chosen) {
    // The chosen file's own folder is tried first, then its bin and bin/<platform>, with names
    // from last to first, and only a probe above zero counts. When nothing is found the choice
    // comes back unchanged.
    std::string folder = core::PathFolder(chosen);
    auto names = CompilerExeNames();
    std::vector<std::string> folders = CompilerFoldersOf(folder);
    folders.insert(folders.begin(), folder);
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
        for (const std::string& compilers : folders)
            if (core::PathProbe(compilers + *it) > 0) return compilers + *it;
    }
    return chosen;
}

bool IsCompilerFile(const std::string& path) {
    if (core::PathProbe(path) <= 0) return false;
    const std::string name = core::PathFileName(path);
    // Accepted only when the file is there and its name equals one of this platform's compiler
    // names as PathsEqual compares them.
    for (const std::string& exeName : CompilerExeNames())
        if (core::PathsEqual(name, exeName)) return true;
    return false;
}

std::string GetCompilerConfigPath(const std::string& compilerPath) {
    if (compilerPath.empty()) return "";
    std::string folder = core::PathFolder(compilerPath);
    // Both names are looked for in the compiler's own folder with letter case ignored; when no
    // file exists the expected path is returned anyway, so "/x/bin/c" gives "/x/bin/" plus the
    // name.
    if (IsNewStyleCompiler(compilerPath)) {
        // The file a new-style compiler reads; the old name only where that one is absent
        // and the old one is there.
        std::string found = core::FindFileIgnoringCase(folder, NewStyleConfigFileName());
        if (found.empty()) found = core::FindFileIgnoringCase(folder, CompilerConfigName());
        return found.empty() ? folder + NewStyleConfigFileName() : found;
    }
    std::string found = core::FindFileIgnoringCase(folder, CompilerConfigName());
    return found.empty() ? folder + CompilerConfigName() : found;
}

std::string GetCompilerVersionsPath(const std::string& compilerPath) {
    if (compilerPath.empty()) return "";
    std::string root = GetInstallationRoot(compilerPath);
    std::string found = core::FindFileIgnoringCase(root, kVersionsFileName);
    return found.empty() ? root + kVersionsFileName : found;
}

std::string CurrentCompilerVersionText() {
    // The list's stored version text is used when the current compiler is listed; otherwise it is
    // read afresh, which may run the compiler.
    const int index = FindCompiler(GetCompilerPath());
    if (index >= 0) return Compilers().list[static_cast<std::size_t>(index)].versionText;
    return GetCompilerPath().empty() ? std::string() : GetCompilerVersion(GetCompilerPath());
}

CompilerState& Compilers() {
    static CompilerState state;
    return state;
}

}  // namespace compile
