// The settings-style INI files on disk: their text is read and written by
// logic/ini_text; these two move it to and from the file.
#pragma once

#include <optional>
#include <string>

#include "logic/ini_text.h"

namespace core {

// The parsed file, or nothing when it cannot be read.
std::optional<IniFile> ReadIniFile(const std::string& path);
// Through the checked file writer: a failed write leaves the old file intact.
bool SaveIniFile(const IniWriter& writer, const std::string& path);

}  // namespace core
