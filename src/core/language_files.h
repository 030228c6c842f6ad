// Language files: the INI-like dialect they are written in, the built-in English file
// written next to the settings at every start, the list of known language files, the
// choice of the selected language, and the settings window's two commands that create
// a new language file from the English one and browse for an existing one.
//
// The dialect (read line by line; CR, LF and CR LF end a line; a UTF-8 byte-order mark
// at the start is skipped; TABs count as blanks):
//   ; comment            a line whose first non-blank character is ";"
//   [ Group ] anything   a group line (name trimmed) when a "]" follows the first "["
//   Key = value = more   a key line: name before the first "=", value after it, trimmed
// Keys are stored as "group.key" in lower case (just "key" before the first group).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "logic/hook_slots.h"
#include "logic/platform_rules.h"
#include "logic/translations.h"

namespace core {

inline constexpr const char* kEnglishLanguageFileName = "Vostrel_English.ini";
inline constexpr const char* kLanguageNameKey = "Language.Name";

// One known language file.
struct LanguageFileEntry {
    std::string path;
    std::string name;  // its "Language.Name", or the file name when it has none
};

// What the start-up sequence hands to InitLanguages (the settings are read before).
struct LanguageStartup {
    std::string settingsFolder;  // the per-user settings folder; created when missing
    std::string programFolder;
    std::string currentFolder;
    std::string selectedFile;  // setting [Language] SelectedFile
    std::string selectedName;  // setting [Language] Selected
};

// Results of CreateLanguageFile, numbered like the program's document operations.
enum LanguageFileResult : int {
    LanguageFileCancelled = 2,
    LanguageFileFailed = 6,
    LanguageFileCreated = 7,
};

// Hooks of higher subsystems.
#define VOSTREL_LANGUAGE_FILES_HOOKS(HOOK)                                                \
    /* Called after each language document was prepared (the shortcut capture dialog */   \
    /* takes its button captions then). */                                                \
    HOOK(std::function<void()>, languagePrepared)                                         \
    /* The settings window refills and selects its language box with this entry (null: */ \
    /* none); called at the end of CreateLanguageFile and BrowseLanguageFile. */          \
    HOOK(std::function<void(const LanguageFileEntry* entry)>, fillLanguageCombo)

struct LanguageFilesState {
    // Known language files, sorted by name ignoring case (equal names keep their
    // order); a path occurs once. Grows during the run and is never pruned.
    std::vector<LanguageFileEntry> list;
    std::string englishFilePath;      // the built-in English file in the settings folder
    std::string explorerName;         // value of the placeholder EXPLORER
    std::string newDocumentBaseName;  // base name of new documents ("new")
    std::string languageFolder;       // folder last used by the two dialogs; empty at start
    int createPatternIndex = 0;
    int browsePatternIndex = 0;
    VOSTREL_LANGUAGE_FILES_HOOKS(VOSTREL_DECLARE_SLOT)
    // A seam: opens a newly created language file for editing; default: the system's opener
    // (xdg-open here) with the file as its one argument. Tests replace it.
    std::function<bool(const std::string& path)> openForEditing;
};

LanguageFilesState& LanguageFiles();
// Empties the list and the folder memory and drops the hooks (tests start from here).
void ResetLanguageFiles();

const std::vector<LanguageFileEntry>& LanguageList();
// The paths of LanguageList in list order (what the settings file stores).
std::vector<std::string> LanguageFilePaths();

// Writes the built-in English file to the settings folder, loads it as the English
// document, scans the current, program and settings folders, and loads the selected
// language (by file, else by name). True when the English document could be made.
bool InitLanguages(const LanguageStartup& startup);

// --- Parsing ---

// ParseLanguageText (logic/translations.h) for a file: -1 when the document is null or the file cannot be
// read.
int ParseLanguageFile(const std::string& path, IniDocument* document);
// A new document filled from the file, or null when it cannot be read.
IniDocumentPtr LoadLanguageFile(const std::string& path);
// The resolved text of one key of a language file; "" for an empty path or key or a
// file that cannot be read.
std::string ReadLanguageKey(const std::string& path, std::string_view key);

// --- The list ---

// Adds every "*.ini" file of the folder (extension in any case) that has a
// "Language.Name" to the list.
void ScanLanguageFolder(const std::string& folder);
// The entry of the path, added when it is new; null for "" or a path that is not a
// file. The pointer is valid until the list changes.
const LanguageFileEntry* AddLanguageFile(const std::string& path);
// The entry whose path equals the given one (by the platform's path rules), or null.
const LanguageFileEntry* FindLanguageFile(const std::string& path,
                                          const PlatformRules& rules = CurrentPlatformRules());

// --- The settings window's language box ---

// What the box selects: the row of `preferredPath` when given and listed; else the row
// of selectedFile, or of the English file when selectedFile is empty; else the first
// row whose name is selectedName (letter case ignored); -1 when none. Paths compare by
// the platform's rules.
struct LanguageChoice {
    std::string preferredPath;  // "" = none
    std::string selectedFile;   // setting [Language] SelectedFile
    std::string selectedName;   // setting [Language] Selected
    std::string englishPath;    // the built-in English file
};
int ChooseLanguageRow(const std::vector<LanguageFileEntry>& list, const LanguageChoice& choice,
                      const PlatformRules& rules = CurrentPlatformRules());
// Whether a chosen file differs from the language in use (the English file when
// selectedFile is empty).
bool IsOtherLanguage(const std::string& chosenPath, const std::string& selectedFile,
                     const std::string& englishPath, const PlatformRules& rules = CurrentPlatformRules());

// --- After loading ---

// Ellipses, the " (Language)" mark, SOFTWARE and EXPLORER placeholders, the base name
// of new documents, every entry resolved again, then the languagePrepared hook.
void PrepareLanguageDocument(IniDocument* document);
// The text with the line that starts at the first occurrence of `prefix` replaced by
// `newLine` up to its line end (CR or LF); unchanged when the prefix is missing or no
// line end follows it.
std::string ReplaceKeyLine(std::string_view text, std::string_view prefix, std::string_view newLine);
// The header a new language file gets: Name, Author and Date lines replaced.
std::string MakeNewLanguageText(std::string_view englishText, std::string_view name, std::string_view author,
                                int dateYmd);

// --- The settings window's commands ---

// Save dialog, then a copy of the English file with a new header at the chosen path,
// opened for editing and added to the list. A failed write shows a warning.
int CreateLanguageFile();
// Open dialog; an existing chosen file is added to the list. Returns its entry or null.
const LanguageFileEntry* BrowseLanguageFile();

}  // namespace core
