/*
 * Runs the language page and the browse buttons for the icon set and theme files.
 * FillLanguageCombo fills the box from the language list and keeps a parallel list of file paths,
 * whose last, empty entry is the browse row. ChosenLanguagePath reads the selected row back
 * through that list, which ShowLanguageInfo and the apply code use. ApplyLanguageChoice records
 * the chosen file for the next start and refills the box. The browse helpers only write entry text
 * and radio states.
 */
#include "settingswindow/language_page.h"

#include <vector>

#include "core/settings.h"
#include "core/settings_changes.h"
#include "editor/file_requesters.h"
#include "logic/paths.h"
#include "logic/text_helpers.h"
#include "logic/translations.h"
#include "settingswindow/settings_numbers.h"
#include "toolkit/widgets.h"

namespace settingswindow {
namespace {

constexpr const char* kSoftwareName = "Vostrel";
constexpr const char* kAuthorKey = "Language.Author";
constexpr const char* kDateKey = "Language.Date";
// The folders an icon set keeps its two sizes in; a chosen icon there means the set.
constexpr const char* kIconSizeFolders[] = {"16", "32"};

// The file of each row of the language box, "" for the browse row.
std::vector<std::string>& RowPaths() {
    // Row i of the language box and entry i here always belong together, because both are rebuilt
    // in the same loop.
    static std::vector<std::string> paths;
    return paths;
}

std::string EnglishPath() {
    return core::LanguageFiles().englishFilePath;
}

std::string Caption(const char* key, const std::string& value) {
    return core::Translate(key) + ": " + value;
}

}  // namespace

void FillLanguageCombo(const core::LanguageFileEntry* preferred) {
    if (!tk::IsWidget(kLanguageBox)) return;
    const auto& list = core::LanguageList();
    const core::Settings& settings = core::CurrentSettings();
    // The choice is gathered before the box is cleared, so the preferred file, the saved file and
    // name, and the English path decide the row to select.
    const core::LanguageChoice choice{preferred ? preferred->path : std::string(), settings.SelectedFile,
                                      settings.Selected, EnglishPath()};
    const int row = core::ChooseLanguageRow(list, choice);
    tk::ClearWidgetItems(kLanguageBox);
    RowPaths().clear();
    for (const auto& entry : list) {
        const bool builtIn = core::PathsEqual(entry.path, EnglishPath());
        tk::AddWidgetItem(
            kLanguageBox, -1,
            builtIn ? core::TranslateWithValues("Preferences.DefaultLanguage", {{"NAME", entry.name}})
                    : entry.name);
        RowPaths().push_back(entry.path);
    }
    tk::AddWidgetItem(kLanguageBox, -1, core::Translate("Misc.Browse"));
    RowPaths().emplace_back();
    // When no row matches, the first row is selected.
    tk::SetWidgetState(kLanguageBox, row < 0 ? 0 : row);
}

std::string ChosenLanguagePath() {
    const int row = tk::IsWidget(kLanguageBox) ? tk::GetWidgetState(kLanguageBox) : -1;
    // A row outside the path list, or no box at all, counts as no choice, the same as the browse
    // row's empty path.
    if (row < 0 || row >= static_cast<int>(RowPaths().size())) return {};
    return RowPaths()[static_cast<std::size_t>(row)];
}

bool IsLanguageChoiceChanged() {
    const std::string path = ChosenLanguagePath();
    // The browse row never counts as a change.
    return !path.empty() && core::IsOtherLanguage(path, core::CurrentSettings().SelectedFile, EnglishPath());
}

void ShowLanguageInfo() {
    if (!tk::IsWidget(kLanguageBox)) return;
    // The labels are cleared first, so a browse row or a file that fails to load leaves them empty
    // instead of showing the previous file.
    for (int label : {kLanguageFileLabel, kLanguageAuthorLabel, kLanguageDateLabel})
        tk::SetWidgetText(label, "");
    const std::string path = ChosenLanguagePath();
    if (path.empty()) return;
    core::IniDocumentPtr document = core::LoadLanguageFile(path);
    if (!document) return;
    tk::SetWidgetText(kLanguageFileLabel, Caption("Misc.File", core::PathFileName(path)));
    // The placeholder is set before the author text is resolved, so an author line that uses it
    // reads with the program's name.
    core::SetPlaceholder(document.get(), "SOFTWARE", kSoftwareName, false);
    core::ResolveTranslation(document.get(), kAuthorKey);
    std::string author = core::LookupTranslation(document.get(), kAuthorKey);
    if (author.empty()) author = core::Translate("Misc.Unknown");
    tk::SetWidgetText(kLanguageAuthorLabel, Caption("Misc.Author", author));
    tk::SetWidgetText(
        kLanguageDateLabel,
        Caption("Misc.Date", core::FormatLanguageDate(core::LookupTranslation(document.get(), kDateKey))));
    core::FreeIniDocument(document);
}

void ApplyLanguageChoice(const std::string& path) {
    if (path.empty()) return;
    core::AddLanguageFile(path);
    if (core::PathsEqual(path, EnglishPath()))
        core::SetLanguageChoice(
            "", core::LookupTranslation(core::EnglishLanguageDocument(), core::kLanguageNameKey));
    else
        core::SetLanguageChoice(path, core::ReadLanguageKey(path, core::kLanguageNameKey));
    // Refilled with no preferred entry, so the box selects the language now recorded.
    FillLanguageCombo(nullptr);
}

void HandleLanguageBoxChange() {
    // The browse row asks for a file; the box then selects it, or after a cancelled
    // browse the language in use again.
    const int row = tk::GetWidgetState(kLanguageBox);
    // The browse row is always the last one, the one with the empty path.
    if (row >= 0 && row + 1 == static_cast<int>(RowPaths().size())) core::BrowseLanguageFile();
    ShowLanguageInfo();
}

void BrowseIconTheme() {
    std::string start = tk::GetWidgetText(kIconArchiveEntry);
    // A folder gets a trailing backslash so the dialog opens inside it.
    if (core::PathProbe(start) == core::kPathIsFolder) start = core::EnsureTrailingBackslash(start);
    const std::string chosen = editor::RequestOpenFile(core::Translate("Preferences.SelectIconTheme"), start,
                                                       core::TranslateFilter("Filters.IconThemes"), 0, false);
    if (chosen.empty()) return;
    std::string result = chosen;
    // Choosing a png means its icon set. For example, "Set\16\open.png" becomes "Set\16" and then
    // "Set", because "16" is one of the size folders.
    if (core::EqualsNoCase(core::PathExtension(chosen), "png")) {
        result = core::GetParentFolder(chosen);
        const std::string last = core::GetLastPathPart(result);
        for (const char* sizeFolder : kIconSizeFolders)
            if (last == sizeFolder) result = core::GetParentFolder(result);
    }
    tk::SetWidgetText(kIconArchiveEntry, result);
}

void BrowseThemeFile(bool dark) {
    const int entry = dark ? kDarkThemeEntry : kLightThemeEntry;
    const std::string chosen = editor::RequestOpenFile(
        core::Translate(dark ? "Preferences.ChooseDark" : "Preferences.ChooseLight"),
        tk::GetWidgetText(entry), core::TranslateFilter("Filters.StyleThemes"), 0, false);
    if (chosen.empty()) return;
    tk::SetWidgetText(entry, chosen);
    // A chosen file also selects that theme's file option and clears its default option;
    // cancelling changes nothing.
    tk::SetWidgetState(dark ? kDarkFileOption : kLightFileOption, 1);
    tk::SetWidgetState(dark ? kDarkDefaultOption : kLightDefaultOption, 0);
}

}  // namespace settingswindow
