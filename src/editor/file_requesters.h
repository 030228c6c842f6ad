// The program's file-open and file-save requesters: one preparation of the start path
// and the pattern list for both, the pattern picked by the file's extension, the
// folder and pattern remembered between requesters, and the extension of the chosen
// pattern added to a bare file name. Also the source-file filters, the source-file test
// and relative paths made absolute.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "logic/platform_rules.h"
#include "toolkit/dialogs.h"

namespace editor {

struct DialogState {
    int patternIndex = 0;
    std::vector<std::string> chosenPaths;  // all paths of the last open requester
    std::string folder;                    // of the last chosen file
    bool extensionAppended = false;        // the last save requester added an extension
};

DialogState& Dialogs();
void ResetDialogState();

inline constexpr const char* kSessionExtension = "vsesh";

// Name and pattern pairs of a filter text ("Name|*.a;*.b|Name|*.c").
std::vector<tk::FilePattern> SplitDialogFilter(std::string_view filter);
std::string NormalizeDialogFilter(std::string_view filter);
int GetFilterIndexForFile(std::string_view filter, std::string_view name, int defaultIndex);
// The nearest existing folder with a trailing separator, "" when none.
std::string FindExistingFolder(std::string_view path,
                               const core::PlatformRules& rules = core::CurrentPlatformRules());
std::string BuildOpenFilter();
std::string BuildSaveFilter();
// The path against the base folder ("" = the current folder), "." parts removed.
std::string MakeAbsolutePath(std::string_view path, std::string_view base = "",
                             const core::PlatformRules& rules = core::CurrentPlatformRules());
bool IsSourceFile(std::string_view path);
// The path with the extension of the chosen pattern pair added when it has none
// (trailing dots dropped first); `appended` tells whether one was added.
std::string AddPatternExtension(std::string_view path, std::string_view filter, int patternIndex,
                                bool* appended = nullptr);

// The requesters; "" when cancelled.
std::string RequestOpenFile(const std::string& title, const std::string& startPath, const std::string& filter,
                            int patternIndex, bool multiple);
std::string RequestSaveFile(const std::string& title, const std::string& startPath, const std::string& filter,
                            int patternIndex);
int GetDialogFilterIndex();

// Whether a file chosen in a save requester may be written: true when there is none
// there, else the user's answer to the question whether to replace it (the requester
// does not ask, and an extension it adds may name a file the user never saw).
bool ConfirmReplacingFile(const std::string& path);

}  // namespace editor
