/*
 * Keeps the process-wide record of language files. At start, InitLanguages writes and loads the
 * English file, scans three folders and loads the selected language, and each loaded document then
 * passes through PrepareLanguageDocument. A folder scan reads each file piece by piece only until
 * its Language.Name key appears, while a file added explicitly is listed under its file name when
 * it has no such key. Every addition goes through AddLanguageEntry, which re-sorts the list, so an
 * entry pointer handed out earlier may no longer point at the same entry afterwards. The two
 * dialog commands share the remembered folder and pattern indexes and end by calling the
 * fillLanguageCombo hook.
 */
#include "core/language_files.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "core/packed/packed_data.h"
#include "core/packed/packed_resources.h"
#include "core/settings_location.h"
#include "core/text_file.h"
#include "logic/paths.h"
#include "logic/text_helpers.h"
#include "toolkit/dialogs.h"
#include "toolkit/file_io.h"
#include "toolkit/process.h"
#include "toolkit/toolkit.h"

namespace core {
namespace {

constexpr std::string_view kAsciiEllipsis = "...";
// Every "..." in an entry's raw text becomes this single-character ellipsis, written as its three
// UTF-8 bytes.
constexpr std::string_view kEllipsis = "\xE2\x80\xA6";  // U+2026
constexpr const char* kSettingsLanguageKey = "Settings.Language";
constexpr std::string_view kLanguageWord = "language";
constexpr std::string_view kLanguageMark = " (Language)";
constexpr const char* kNewDocumentNameKey = "Editor.NewName";
#if defined(__APPLE__)
constexpr const char* kExplorerNameKey = "Sidebar.ExplorerMac";
#else
constexpr const char* kExplorerNameKey = "Sidebar.ExplorerWin";
#endif
constexpr const char* kSoftwarePlaceholder = "SOFTWARE";
constexpr const char* kExplorerPlaceholder = "EXPLORER";
constexpr const char* kLanguageFileExtension = "ini";
// A folder scan looks at no file larger than this: language files are a few hundred
// kilobytes, and whatever else is called "*.ini" there need not be read at all.
constexpr std::uint64_t kMaxScannedLanguageFileBytes = std::uint64_t{4} << 20;
constexpr std::size_t kLongestByteOrderMark = 4;

// The search goes on from the end of the inserted text, so a replacement that itself contains
// `from` is never replaced again; e.g. "a...b..." becomes "a…b…".
void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    std::size_t pos = text.find(from);
    while (pos != std::string::npos) {
        text.replace(pos, from.size(), to);
        pos = text.find(from, pos + to.size());
    }
}

// The resolved "Language.Name" of a file, read only as far as its first occurrence.
std::string ReadLanguageName(const std::string& path, std::uint64_t maxBytes) {
    // Entries are parsed into a scratch document, but the current group lives in haveGroup and
    // group outside it, so the document can be emptied between pieces without losing which group a
    // later key belongs to.
    IniDocument document;
    bool haveGroup = false;
    bool markRead = false;
    std::string group, pending;
    // Normalised once, so each parsed entry's key can be compared with it directly.
    const std::string wanted = NormaliseTranslationKey(kLanguageNameKey);
    // A byte-order mark is consumed as a whole read of the file consumes it.
    auto readMark = [&] {
        markRead = true;
        const ByteOrderMark mark =
            DetectByteOrderMark(reinterpret_cast<const std::uint8_t*>(pending.data()), pending.size());
        pending.erase(0, mark.length);
    };
    // True only when this line added an entry and that entry has the wanted key; comments, group
    // lines and other keys give false.
    auto parseLine = [&](const std::string& line) {
        const std::size_t before = document.entries.size();
        ParseLanguageLine(line, haveGroup, group, document);
        return document.entries.size() > before && document.entries.back().key == wanted;
    };
    bool found = false;
    // The callback returns false as soon as the name is found, to end the read before the rest of
    // the file is loaded.
    tk::ReadFileInPieces(path, maxBytes, [&](std::string_view piece) {
        pending.append(piece);
        if (!markRead) {
            // Looking for a byte-order mark waits until kLongestByteOrderMark bytes are buffered,
            // so a mark split across two pieces is still recognised.
            if (pending.size() < kLongestByteOrderMark) return true;
            readMark();
        }
        std::size_t start = 0;
        // Only complete lines are parsed; a CR LF pair yields an empty line between its two
        // characters, which per the dialect is no key line.
        for (std::size_t end; (end = pending.find_first_of("\r\n", start)) != std::string::npos;
             start = end + 1) {
            if ((found = parseLine(pending.substr(start, end - start)))) return false;
        }
        // The unfinished tail stays in pending and is completed by the next piece.
        pending.erase(0, start);
        // Only the newest entry is ever examined, so the earlier ones are dropped to keep the
        // scratch document small.
        document.entries.clear();
        return true;
    });
    if (!found) {
        // A file shorter than kLongestByteOrderMark never reached the mark check inside the read.
        if (!markRead) readMark();
        // What is left is the last line, without a line end.
        found = !pending.empty() && parseLine(pending);
    }
    if (!found) return {};
    // Resolves placeholders of the found entry only, not of the whole document.
    ExpandPlaceholders(&document, &document.entries.back());
    return document.entries.back().resolved;
}

bool IsExistingFile(const std::string& path) {
    return !path.empty() && PathProbe(path) >= 0;
}

std::string CurrentFolder() {
    std::error_code error;
    const auto folder = std::filesystem::current_path(error);
    // The error_code overload reports an unreadable working folder without throwing; it becomes
    // "".
    return error ? std::string() : folder.string();
}

std::string StartFolderOfDialogs() {
    auto& state = LanguageFiles();
    // The first dialog starts in the working folder and remembers it; later dialogs start where
    // the last successful one left off.
    if (state.languageFolder.empty()) state.languageFolder = CurrentFolder();
    return EnsureTrailingBackslash(state.languageFolder);
}

// "Name|patterns|Name|patterns" as the toolkit's pattern pairs.
std::vector<tk::FilePattern> FilterToPatterns(std::string_view filter) {
    // Example: "Lang|*.ini|All|*.*" splits into four fields and gives the pairs (Lang, *.ini) and
    // (All, *.*); a last field without a partner is dropped.
    std::vector<std::string> fields;
    std::size_t start = 0;
    while (true) {
        const std::size_t bar = filter.find('|', start);
        fields.emplace_back(
            filter.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start));
        if (bar == std::string_view::npos) break;
        start = bar + 1;
    }
    std::vector<tk::FilePattern> patterns;
    for (std::size_t i = 0; i + 1 < fields.size(); i += 2) patterns.push_back({fields[i], fields[i + 1]});
    return patterns;
}

std::vector<tk::FilePattern> LanguageFilePatterns() {
    return FilterToPatterns(TranslateFilter("Filters.Language"));
}

// A bare file name gets the extension of the chosen pattern ("*.ini"), as the program's
// other save dialogs do; "*.*" and "*" add nothing.
std::string WithPatternExtension(const std::string& path, const std::vector<tk::FilePattern>& patterns,
                                 int index) {
    // Example: "notes" with the pattern "*.ini;*.txt" becomes "notes.ini"; "notes.txt", a negative
    // index or an index past the list leaves the path as it is.
    if (!PathExtension(path).empty() || index < 0 || index >= static_cast<int>(patterns.size())) return path;
    std::string_view first = patterns[static_cast<std::size_t>(index)].patterns;
    first = first.substr(0, first.find(';'));
    // Rejects "*", "*.*" and any pattern with a second wildcard, none of which names a single
    // extension.
    if (first.size() < 3 || first.substr(0, 2) != "*." || first.find('*', 2) != std::string_view::npos)
        return path;
    return path + std::string(first.substr(1));
}

void SortLanguageList(std::vector<LanguageFileEntry>& list) {
    // Stable, so entries whose names differ only in letter case keep the order in which they were
    // added.
    std::stable_sort(list.begin(), list.end(), [](const LanguageFileEntry& a, const LanguageFileEntry& b) {
        return CompareTextNoCase(a.name, b.name) < 0;
    });
}

std::string FormatDate(int dateYmd) {
    char text[16];
    // Zero-padded to eight digits, e.g. 1230 becomes "00001230"; the buffer has room for any int.
    std::snprintf(text, sizeof text, "%08d", dateYmd);
    return text;
}

// Sorting moves entries, so the new entry is looked up again by its path rather than by the
// address of the pushed element.
const LanguageFileEntry* AddLanguageEntry(const std::string& path, const std::string& name) {
    auto& list = LanguageFiles().list;
    list.push_back({path, name});
    SortLanguageList(list);
    return FindLanguageFile(path);
}

void CallFillLanguageCombo(const LanguageFileEntry* entry) {
    if (LanguageFiles().fillLanguageCombo) LanguageFiles().fillLanguageCombo(entry);
}

}  // namespace

LanguageFilesState& LanguageFiles() {
    static LanguageFilesState state;
    return state;
}

void ResetLanguageFiles() {
    // Replaces the whole record, hooks and seams included.
    LanguageFiles() = LanguageFilesState{};
}

const std::vector<LanguageFileEntry>& LanguageList() {
    return LanguageFiles().list;
}

std::vector<std::string> LanguageFilePaths() {
    std::vector<std::string> paths;
    for (const auto& entry : LanguageList()) paths.push_back(entry.path);
    return paths;
}

int ParseLanguageFile(const std::string& path, IniDocument* document) {
    if (!document || path.empty()) return -1;
    bool ok = false;
    // The file is read as UTF-8 whatever it holds; ok reports only whether it could be read.
    const std::string text = ReadTextFile(path, kEncodingUtf8, &ok);
    if (!ok) return -1;
    return ParseLanguageText(text, *document);
}

IniDocumentPtr LoadLanguageFile(const std::string& path) {
    IniDocumentPtr document = NewIniDocument();
    if (ParseLanguageFile(path, document.get()) < 0) return nullptr;
    return document;
}

std::string ReadLanguageKey(const std::string& path, std::string_view key) {
    // A key made only of blanks counts as empty.
    if (path.empty() || TrimBlanks(key).empty()) return {};
    IniDocumentPtr document = LoadLanguageFile(path);
    return LookupTranslation(document.get(), key);
}

void ScanLanguageFolder(const std::string& folder) {
    if (folder.empty()) return;
    std::vector<std::string> files;
    // A listing error ends the scan with the list unchanged.
    if (ListFolder(EnsureTrailingBackslash(folder), "", files, "", 0) < 0) return;
    for (const auto& file : files) {
        if (!EqualsNoCase(PathExtension(file), kLanguageFileExtension) || FindLanguageFile(file)) continue;
        // Read under the smaller scan limit; a file that yields no name is left off the list.
        const std::string name = ReadLanguageName(file, kMaxScannedLanguageFileBytes);
        if (!name.empty()) AddLanguageEntry(file, name);
    }
}

const LanguageFileEntry* FindLanguageFile(const std::string& path, const PlatformRules& rules) {
    for (const auto& entry : LanguageList()) {
        if (PathsEqual(entry.path, path, rules)) return &entry;
    }
    return nullptr;
}

const LanguageFileEntry* AddLanguageFile(const std::string& path) {
    if (!IsExistingFile(path)) return nullptr;
    if (const LanguageFileEntry* known = FindLanguageFile(path)) return known;
    // A file chosen explicitly is read up to the whole-file limit rather than the scan limit.
    const std::string name = ReadLanguageName(path, tk::kMaxWholeFileBytes);
    return AddLanguageEntry(path, name.empty() ? PathFileName(path) : name);
}

int ChooseLanguageRow(const std::vector<LanguageFileEntry>& list, const LanguageChoice& choice,
                      const PlatformRules& rules) {
    // Gives the first matching row, so among duplicate names the earliest in sorted order wins.
    const auto rowOf = [&](const auto& matches) {
        for (std::size_t i = 0; i < list.size(); ++i)
            if (matches(list[i])) return static_cast<int>(i);
        return -1;
    };
    int row = -1;
    if (!choice.preferredPath.empty())
        row = rowOf(
            [&](const LanguageFileEntry& e) { return PathsEqual(e.path, choice.preferredPath, rules); });
    if (row < 0) {
        // The English file stands in for an empty selectedFile, as in IsOtherLanguage.
        const std::string& file = choice.selectedFile.empty() ? choice.englishPath : choice.selectedFile;
        if (!file.empty())
            row = rowOf([&](const LanguageFileEntry& e) { return PathsEqual(e.path, file, rules); });
    }
    if (row < 0 && !choice.selectedName.empty())
        row = rowOf([&](const LanguageFileEntry& e) { return EqualsNoCase(e.name, choice.selectedName); });
    return row;
}

bool IsOtherLanguage(const std::string& chosenPath, const std::string& selectedFile,
                     const std::string& englishPath, const PlatformRules& rules) {
    return !PathsEqual(chosenPath, selectedFile.empty() ? englishPath : selectedFile, rules);
}

void PrepareLanguageDocument(IniDocument* document) {
    if (!document) return;
    // Only raw texts change here; ExpandAllPlaceholders below rebuilds every resolved text from
    // them.
    for (IniEntry& entry : document->entries) ReplaceAll(entry.raw, kAsciiEllipsis, kEllipsis);
    // A user who cannot read the chosen language still finds the language setting.
    if (IniEntry* entry = FindIniEntry(kSettingsLanguageKey, document)) {
        std::string plain = entry->raw;
        // Ampersands are ignored in the comparison: "&Language" gets no mark, while "&Sprache"
        // becomes "&Sprache (Language)".
        plain.erase(std::remove(plain.begin(), plain.end(), '&'), plain.end());
        if (ToLowerText(plain) != kLanguageWord) entry->raw += kLanguageMark;
    }
    // Both placeholders are set before ExpandAllPlaceholders, so every entry resolves with them.
    SetPlaceholder(document, kSoftwarePlaceholder, kProductName, false);
    auto& state = LanguageFiles();
    state.explorerName = Translate(kExplorerNameKey);
    SetPlaceholder(document, kExplorerPlaceholder, state.explorerName, false);
    state.newDocumentBaseName = Translate(kNewDocumentNameKey);
    ExpandAllPlaceholders(document);
    if (state.languagePrepared) state.languagePrepared();
}

std::string ReplaceKeyLine(std::string_view text, std::string_view prefix, std::string_view newLine) {
    const std::size_t start = prefix.empty() ? std::string_view::npos : text.find(prefix);
    if (start == std::string_view::npos) return std::string(text);
    const std::size_t end = text.find_first_of("\r\n", start);
    // A match on a last line without a line end leaves the text unchanged.
    if (end == std::string_view::npos) return std::string(text);
    std::string out(text.substr(0, start));
    out += newLine;
    // The old line end is kept, so a CR LF file stays CR LF.
    out += text.substr(end);
    return out;
}

std::string MakeNewLanguageText(std::string_view englishText, std::string_view name, std::string_view author,
                                int dateYmd) {
    // Each replacement works on the output of the previous one; the trailing blank in each prefix
    // keeps a key such as "NameX" from matching.
    std::string text = ReplaceKeyLine(englishText, "Name ", "Name   = " + std::string(name));
    text = ReplaceKeyLine(text, "Author ", "Author = " + std::string(author));
    return ReplaceKeyLine(text, "Date ", "Date   = " + FormatDate(dateYmd));
}

bool InitLanguages(const LanguageStartup& startup) {
    auto& state = LanguageFiles();
    // A failure here is not checked; the write and load that follow show whether the folder is
    // usable.
    CreateFolderWithParents(startup.settingsFolder);
    state.englishFilePath = EnsureTrailingBackslash(startup.settingsFolder) + kEnglishLanguageFileName;
    // Rewritten at every start so that it always matches this program. When the folder
    // cannot be written, a copy left by an earlier start is used.
    UnpackBlobToFile(EnglishLanguageBlob(), state.englishFilePath);

    bool haveEnglish = false;
    // A missing or unreadable English file leaves haveEnglish false, but the scans and the
    // selected language still go ahead.
    if (IniDocumentPtr english = LoadLanguageFile(state.englishFilePath)) {
        SetEnglishLanguageDocument(std::move(english));
        PrepareLanguageDocument(EnglishLanguageDocument());
        // Listed before the scans, so a scan meeting an equal path finds it listed and does not
        // read it again.
        AddLanguageFile(state.englishFilePath);
        haveEnglish = true;
    }

    // Because every addition uses a stable sort, the order of the scans decides which of several
    // same-named entries comes first.
    ScanLanguageFolder(startup.currentFolder);
    ScanLanguageFolder(startup.programFolder);
    ScanLanguageFolder(startup.settingsFolder);

    IniDocumentPtr selected;
    if (!startup.selectedFile.empty()) {
        // Listed even when it lies outside the scanned folders; the load below does not depend on
        // the listing.
        AddLanguageFile(startup.selectedFile);
        selected = LoadLanguageFile(startup.selectedFile);
    }
    if (!selected && !startup.selectedName.empty()) {
        const std::vector<LanguageFileEntry> candidates = LanguageList();
        // Each entry with the selected name is tried in list order until one loads.
        for (const auto& entry : candidates) {
            if (!EqualsNoCase(entry.name, startup.selectedName)) continue;
            selected = LoadLanguageFile(entry.path);
            if (selected) break;
        }
    }
    if (selected) {
        SetSelectedLanguageDocument(std::move(selected));
        PrepareLanguageDocument(SelectedLanguageDocument());
    }
    // Reports only the English document; a selected language that fails to load just leaves none
    // selected.
    return haveEnglish;
}

int CreateLanguageFile() {
    auto& state = LanguageFiles();
    const std::string startFolder = StartFolderOfDialogs();
    const auto patterns = LanguageFilePatterns();
    // Pre-set to the stored index, which is kept if the dialog leaves it unchanged.
    int chosenPattern = state.createPatternIndex;
    std::string path = tk::RequestSaveFile(Translate("LanguageList.New"), startFolder, patterns,
                                           state.createPatternIndex, &chosenPattern);
    // On cancel, the remembered folder and pattern stay as they were.
    if (path.empty()) return LanguageFileCancelled;
    path = WithPatternExtension(path, patterns, chosenPattern);
    state.createPatternIndex = chosenPattern;
    state.languageFolder = PathFolder(path);

    bool read = false;
    // Read in the default encoding, then written out below as UTF-8.
    const std::string english = ReadTextFile(state.englishFilePath, kEncodingDefault, &read);
    const std::string text =
        MakeNewLanguageText(english, PathFileName(path, true), tk::UserName(), tk::TodayAsNumber());
    // Without the English text there is nothing worth writing: a header-less empty file
    // would only show up as a language that has no texts.
    if (!read || english.empty() || !WriteTextFile(path, text, kEncodingUtf8, false)) {
        tk::MessageBox(kProductName, Translate("Messages.FileNotCreated"), tk::MessageWarning);
        return LanguageFileFailed;
    }
    // The opener's result is ignored, so the file is listed even when it could not be opened.
    if (state.openForEditing) {
        state.openForEditing(path);
    } else {
        tk::OpenWithSystem(path);
    }
    CallFillLanguageCombo(AddLanguageFile(path));
    return LanguageFileCreated;
}

const LanguageFileEntry* BrowseLanguageFile() {
    auto& state = LanguageFiles();
    const std::string startFolder = StartFolderOfDialogs();
    int chosenPattern = state.browsePatternIndex;
    const auto paths =
        tk::RequestOpenFiles(Translate("LanguageList.Browse"), startFolder, LanguageFilePatterns(),
                             state.browsePatternIndex, false, &chosenPattern);
    const LanguageFileEntry* entry = nullptr;
    // Only the first path counts; a cancelled dialog or a missing file keeps the remembered folder
    // and pattern but still refills the box with no entry.
    if (!paths.empty() && IsExistingFile(paths.front())) {
        state.browsePatternIndex = chosenPattern;
        state.languageFolder = PathFolder(paths.front());
        entry = AddLanguageFile(paths.front());
    }
    CallFillLanguageCombo(entry);
    return entry;
}

}  // namespace core
