// The program a launch built, known by its file: the targets that run their program
// without a line saying so leave a new executable in the target's build folder first.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "toolkit/file_system.h"

namespace compile {

// The runnable files below some folders (links to folders not followed), by path.
using ProgramFileStamps = std::map<std::string, tk::FileStamp>;

// The stamps of the runnable files below the folders now (none for a folder that does
// not exist yet).
ProgramFileStamps StampProgramFiles(const std::vector<std::string>& folders);
// Whether a file below the folders that the system would run as a program (an
// executable image or a "#!" script, not any file with an execute bit: some file systems
// give every file one) is new or changed since `before` was taken.
bool HasNewProgramFile(const std::vector<std::string>& folders, const ProgramFileStamps& before);

}  // namespace compile
