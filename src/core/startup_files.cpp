/*
 * Writes the start-up file lists into the editable start-up settings and records the active
 * document and main source through RememberSessionDocuments; only HandOverSessionFiles also copies
 * the paths into the settings hooks table.
 */
#include "core/startup_files.h"

#include <utility>

#include "core/settings_changes.h"
#include "core/settings_hooks.h"

namespace core {

void HandOverSessionFiles(const std::vector<std::string>& paths, const std::string& active,
                          const std::string& mainSource) {
    EditableSettingsStartup().startupFiles = paths;
    SettingsHooksTable().sessionFiles = paths;
    RememberSessionDocuments(active, mainSource);
}

void ReplaceStartupFiles(std::vector<std::string> commandLineFiles, std::vector<std::string> sessionFiles,
                         const std::string& active, const std::string& mainSource) {
    SettingsStartupValues& startup = EditableSettingsStartup();
    // The lists are taken by value and moved in, so a caller passing temporaries avoids a second
    // copy.
    startup.commandLineFiles = std::move(commandLineFiles);
    startup.startupFiles = std::move(sessionFiles);
    RememberSessionDocuments(active, mainSource);
}

}  // namespace core
