// Deleting the program's own log files: which folders are searched, which files are
// logs, and the information shown afterwards. Listing and deleting are the caller's.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/platform_rules.h"

namespace compile {

inline constexpr const char* kLogsFolderName = "Logs";
inline constexpr const char* kLogFilePrefix = "Vostrel";
inline constexpr const char* kLogFileExtension = "log";

// A file name beginning "Vostrel" with the extension "log", both ignoring letter case.
bool IsProgramLogFile(std::string_view fileName,
                      const core::PlatformRules& rules = core::CurrentPlatformRules());

// The folders searched, in order: the settings folder in use, the other possible
// settings folder, then the "Logs" sub-folder of each. An empty folder, or one that is
// the same as an earlier one, is left out.
std::vector<std::string> LogSearchFolders(std::string_view settingsFolder,
                                          std::string_view otherSettingsFolder,
                                          const core::PlatformRules& rules = core::CurrentPlatformRules());

struct LogDeletionPlan {
    std::vector<std::string> files;       // full paths, in folder order
    std::vector<std::string> logFolders;  // the "Logs" sub-folders: removed when left empty
};
// `listFileNames` gives the names of the files (not folders) directly in a folder,
// nothing when it cannot be listed.
LogDeletionPlan PlanLogDeletion(
    std::string_view settingsFolder, std::string_view otherSettingsFolder,
    const std::function<std::vector<std::string>(const std::string& folder)>& listFileNames,
    const core::PlatformRules& rules = core::CurrentPlatformRules());

// The information after deleting `deleted` files: "No Vostrel logs found." for none,
// else "Deleted 1 log." / "Deleted N logs.".
std::string LogDeletionMessage(int deleted);

}  // namespace compile
