/*
 * Works out which of the program's log files to delete and where, and words the result.
 * ListSearchFolders builds the ordered list of folders without duplicates, which both
 * LogSearchFolders and PlanLogDeletion walk. PlanLogDeletion hands each folder to the caller's
 * listing function and keeps the names IsProgramLogFile accepts, joined to that folder's path.
 * LogDeletionMessage turns the count the caller actually deleted into translated text.
 */
#include "compile/program_logs.h"

#include <algorithm>

#include "core/paths.h"
#include "core/text_helpers.h"
#include "core/translations.h"

namespace compile {

namespace {

constexpr const char* kNoneFoundKey = "Logs.NoneFound";
constexpr const char* kDeletedKey = "Logs.Deleted";
constexpr const char* kCountPlaceholder = "N";
constexpr int kSingularForm = 0;
constexpr int kPluralForm = 1;

// Marks the Logs sub-folders, the only search folders PlanLogDeletion offers for removal.
struct SearchFolder {
    std::string path;
    bool isLogsFolder = false;
};

std::vector<SearchFolder> ListSearchFolders(std::string_view settingsFolder,
                                            std::string_view otherSettingsFolder,
                                            const core::PlatformRules& rules) {
    std::vector<SearchFolder> folders;
    // Adds a folder unless an earlier one is the same path under the platform's rules; the first
    // entry wins, so a base folder keeps isLogsFolder false.
    auto add = [&](std::string path, bool isLogsFolder) {
        const bool seen = std::any_of(folders.begin(), folders.end(), [&](const SearchFolder& earlier) {
            return core::PathsEqual(earlier.path, path, rules);
        });
        if (!seen) folders.push_back({std::move(path), isLogsFolder});
    };
    std::vector<std::string> bases;
    // Empty folders are dropped here, and each kept base gets a trailing separator, so appending a
    // name to it forms a path.
    for (std::string_view base : {settingsFolder, otherSettingsFolder})
        if (!base.empty()) bases.push_back(core::EnsureTrailingBackslash(base, rules));
    for (const std::string& base : bases) add(base, false);
    // All bases come before any Logs sub-folder: with bases A and B the order is A, B, A/Logs/,
    // B/Logs/.
    for (const std::string& base : bases) add(base + kLogsFolderName + rules.separator, true);
    return folders;
}

}  // namespace

bool IsProgramLogFile(std::string_view fileName, const core::PlatformRules& rules) {
    const std::string lowered = core::ToLowerText(fileName);
    return lowered.starts_with(core::ToLowerText(kLogFilePrefix)) &&
           core::EqualsNoCase(core::PathExtension(fileName, rules), kLogFileExtension);
}

std::vector<std::string> LogSearchFolders(std::string_view settingsFolder,
                                          std::string_view otherSettingsFolder,
                                          const core::PlatformRules& rules) {
    std::vector<std::string> folders;
    for (const SearchFolder& folder : ListSearchFolders(settingsFolder, otherSettingsFolder, rules))
        folders.push_back(folder.path);
    return folders;
}

LogDeletionPlan PlanLogDeletion(
    std::string_view settingsFolder, std::string_view otherSettingsFolder,
    const std::function<std::vector<std::string>(const std::string& folder)>& listFileNames,
    const core::PlatformRules& rules) {
    LogDeletionPlan plan;
    for (const SearchFolder& folder : ListSearchFolders(settingsFolder, otherSettingsFolder, rules)) {
        if (folder.isLogsFolder) plan.logFolders.push_back(folder.path);
        // Without a listing function the plan still names the Logs folders but no files.
        if (!listFileNames) continue;
        for (const std::string& name : listFileNames(folder.path))
            if (IsProgramLogFile(name, rules)) plan.files.push_back(folder.path + name);
    }
    return plan;
}

std::string LogDeletionMessage(int deleted) {
    // Zero or a negative count gives the none-found text; exactly 1 picks the singular form, 2 or
    // more the plural, with N replaced by the number.
    if (deleted <= 0) return core::Translate(kNoneFoundKey);
    const std::string count = std::to_string(deleted);
    return core::TranslateVariantWithValues(kDeletedKey, deleted == 1 ? kSingularForm : kPluralForm,
                                            {{kCountPlaceholder, count}});
}

}  // namespace compile
