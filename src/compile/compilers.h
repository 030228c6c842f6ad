// Compiler installations: the executable names of the language compilers, the list of
// installations found on disk or read from the settings, the folder search, version
// texts, and the rule that decides whether a found executable may be run at all.
//
// A language installation is a folder whose "bin" sub-folder, or its "bin/<platform>/"
// folder, holds one of the compiler executables. Nothing here shows a window: questions go through hooks that
// the application layer registers.
#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "logic/platform_rules.h"
#include "toolkit/process.h"

namespace compile {

// The compiler executables of each platform, "|"-separated, the oldest family first.
inline constexpr const char* kCompilerExeNamesWindows =
    "trans_winnt.exe|transcc_winnt.exe|mx2cc_windows.exe|wake.exe";
inline constexpr const char* kCompilerExeNamesMac = "trans_macos|transcc_macos|mx2cc_macos|wake";
inline constexpr const char* kCompilerExeNamesLinux = "trans_linux|transcc_linux|mx2cc_linux|wake";
inline constexpr const char* kCompilerConfigNameWindows = "config.winnt.txt";
inline constexpr const char* kCompilerConfigNameMac = "config.macos.txt";
inline constexpr const char* kCompilerConfigNameLinux = "config.linux.txt";
inline constexpr const char* kVersionsFileName = "VERSIONS.TXT";

// How long a version or target query may run before the compiler is stopped.
inline constexpr int kCompilerQueryTimeoutMs = 10000;
// How deep the folder search goes below each start folder.
inline constexpr int kMaxCompilerSearchDepth = 8;
// Linux and macOS: the file system's root; Linux: where add-on software is unpacked.
inline constexpr const char* kSystemSearchRoot = "/";
inline constexpr const char* kOptSearchFolder = "/opt/";

// Kind of a CompilerInstall: found or confirmed on disk and offered in the compiler box.
inline constexpr int kCompilerKindOffered = 1;
// CompilerInstall flags bit: the last target refresh with it found no targets.
inline constexpr std::uint32_t kCompilerNoTargets = 0x1;

struct CompilerInstall {
    std::string path;         // full path of the compiler executable
    std::string versionText;  // what the compiler box shows and the list is sorted by
    int kind = kCompilerKindOffered;
    std::uint32_t flags = 0;
};

// How a path came to be run: only executables that the search found by itself need
// the extra checks.
enum class CompilerOrigin { Configured, ChosenByUser, Found };

struct CompilerState {
    std::vector<CompilerInstall> list;  // CompilerList, sorted by version text
    int count = 0;                      // CompilerCount: kind-1 entries, never decreases
    std::string compilerPath;           // CompilerPath: the current compiler, or ""
    // Paths the user configured or chose: run without asking.
    std::set<std::string> trustedPaths;
    bool runFoundAsked = false;
    bool runFoundAllowed = false;
    int queryTimeoutMs = kCompilerQueryTimeoutMs;
    // The system folders of the start-up search (tests point them at fixtures).
    std::string searchSystemRoot = kSystemSearchRoot;
    std::string searchOptFolder = kOptSearchFolder;
};

CompilerState& Compilers();
// The current compiler; setting it also sets the settings value of this build.
const std::string& GetCompilerPath();
void SetCompilerPath(const std::string& path);
void ResetCompilers();
// The options a run of a compiler starts from: its reader threads count as the
// program's workers, so the exit waits for them.
tk::ChildOptions CompilerRunOptions();

// The platform's names, oldest family first (trans, transcc, mx2cc, wake).
std::vector<std::string> CompilerExeNames(const core::PlatformRules& rules = core::CurrentPlatformRules());
// The names of a "|"-separated text, leading and trailing "|" ignored.
std::vector<std::string> SplitCompilerExeNames(const std::string& text);
std::string CompilerConfigName(const core::PlatformRules& rules = core::CurrentPlatformRules());

// "mx2cc_..." or "wake..." (file name, letter case ignored): driven by the new-style
// templates and queries; all others are old-style.
bool IsNewStyleCompiler(const std::string& path);
// The version text contains "Cerberus" (letter case significant).
bool IsCerberusCompiler(const std::string& path);

// "*" any run, "?" one character, else the character itself; both lowered unless
// keepCase. An empty pattern matches everything.
bool MatchWildcard(const std::string& text, const std::string& pattern, bool keepCase);

// Version texts from what a compiler printed or its VERSIONS.TXT holds.
std::string ParseNewStyleVersion(const std::string& output);
std::string ParseOldStyleVersion(const std::string& exeFileName, bool versionsFileRead,
                                 const std::string& versionsText);
// The installation's version text: new-style compilers are asked ("version"), with a
// time limit, when MayRunCompiler allows it; old-style ones are read from VERSIONS.TXT.
std::string GetCompilerVersion(const std::string& path);
// The current compiler's version text as the compiler box shows it: its entry's, else
// asked from it ("" without a current compiler).
std::string CurrentCompilerVersionText();

// Whether the executable may be run. Configured and chosen paths may; a found one must
// be trusted (tk::IsTrustedExecutable: the user's or root's, not writable by others),
// and the user is asked once before the first of them runs (a question nobody can
// answer counts as No).
bool MayRunCompiler(const std::string& path);
void TrustCompilerPath(const std::string& path);
bool IsTrustedCompilerPath(const std::string& path);
// The user's explicit wish to use a compiler (choosing it, building with it): true when
// it may run, and it is then trusted for the session. A found compiler that was not
// allowed yet is asked about, also after the session's question was
// answered No; one that others may change is never allowed.
bool ConfirmCompilerRun(const std::string& path);

// Adds an installation unless one with the same path exists (compared by the platform's
// path rules); re-sorts the list by version text ignoring letter case, stably. Returns
// the index of the entry, or -1 for an empty path.
int AddCompiler(const std::string& path, CompilerOrigin origin = CompilerOrigin::Found);
int FindCompiler(const std::string& path);

// Searches the folder for "bin/" or "bin/<platform>/" + a compiler name (the newest
// family first), else its sub-folders named like an installation, recursively. Symbolic
// links are never followed, each folder is visited once and the depth is capped.
void SearchCompilerFolder(const std::string& folder);
// Where the start-up search begins.
struct CompilerSearchRoots {
    std::string home;       // the user's home folder, "" when unknown
    std::string downloads;  // the user's downloads folder, "" when unknown
    std::string systemRoot = kSystemSearchRoot;
    std::string optFolder = kOptSearchFolder;
};

// The folders the start-up search looks in, each once. Linux: the system root, the opt
// folder, home, the downloads folder, home + "Download/" and "Downloads/"; macOS: the
// same without the opt folder and home; Windows: the home drive's root, downloads and
// the usual download folders below home.
std::vector<std::string> DefaultCompilerSearchFolders(
    const CompilerSearchRoots& roots, const core::PlatformRules& rules = core::CurrentPlatformRules());
// Searches every folder of DefaultCompilerSearchFolders, then adds the current
// compiler. Returns CompilerCount.
int SearchDefaultCompilerFolders(const CompilerSearchRoots& roots);

// The downloads folder a user-dirs.dirs text names in its XDG_DOWNLOAD_DIR line
// ("$HOME/..." or an absolute path, in double quotes, shell escapes allowed), with a
// trailing "/"; "" when it names none or something else.
std::string ParseUserDownloadsFolder(const std::string& userDirsText, const std::string& home);
// The roots of the user's session: home, the downloads folder from $XDG_DOWNLOAD_DIR
// when that is an absolute path, else from the user-dirs.dirs file in the configuration
// folder (which desktops keep but do not export), and the state's system folders.
CompilerSearchRoots MakeCompilerSearchRoots(const std::string& home, const std::string& configFolder,
                                            const std::string& downloadsVariable);

// The requester's substitution: the first existing non-empty file, trying for each
// name from the newest family to the oldest the chosen file's folder + name, then that
// folder + "bin/" + name, then that folder + "bin/<platform>/" + name; else the chosen
// file itself.
std::string ResolveChosenCompiler(const std::string& chosen);
// Whether the path names a non-empty file under one of the platform's compiler names:
// what a requester's answer must come to after ResolveChosenCompiler.
bool IsCompilerFile(const std::string& path);

// The compiler's configuration file ("" without a compiler) and VERSIONS.TXT in the
// installation root. A new-style compiler's configuration is "env_<platform>.txt" beside
// it (the old name only when that one is missing and the old one is there).
std::string GetCompilerConfigPath(const std::string& compilerPath);
std::string GetCompilerVersionsPath(const std::string& compilerPath);
// The installation root: the folder that holds the compiler's "bin" (InstallationRootOf).
std::string GetInstallationRoot(const std::string& compilerPath);

}  // namespace compile
