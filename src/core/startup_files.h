// The files a start opens: those the last session left open and those the command line
// names. The settings file keeps them; these procedures are the only way other
// subsystems change them.
#pragma once

#include <string>
#include <vector>

namespace core {

// The documents open as the program ends, with the active one and the main source:
// stored in the settings file for the next start.
void HandOverSessionFiles(const std::vector<std::string>& paths, const std::string& active,
                          const std::string& mainSource);

// Files the system asked to open while the start-up ran, taken into the start-up's
// lists in their place.
void ReplaceStartupFiles(std::vector<std::string> commandLineFiles, std::vector<std::string> sessionFiles,
                         const std::string& active, const std::string& mainSource);

}  // namespace core
