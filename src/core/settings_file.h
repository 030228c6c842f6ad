// Reading and writing the settings file "Vostrel.ini".
#pragma once

#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "core/ini_file.h"
#include "core/platform_rules.h"

namespace core {

inline constexpr int kSettingsVersion = 195;
inline constexpr int kRegionsCategoryVersion = 186;  // files before it lack the regions bit
inline constexpr int kTreeCategoryRegions = 0x40;

// Start-up read: locates the settings folder, keeps or restores the backup, and reads
// the file (an empty path) or the given file. With `full` false only [Theme] is read.
// True when the file could be opened; a missing file still gives every default.
bool ReadSettings(const std::string& path = {}, bool full = true);
// Reads from a parsed file with the given build's rules (tests use other flavours).
void ReadSettingsFrom(const IniFile* file, bool full, const PlatformRules& rules);

// Writes the settings file (an empty path), or only the header text and [Theme] into
// the given file. Nothing is written while the lifecycle says to skip it. True when written.
// Settings whose values hold a line break cannot be kept in the file: they are left out
// and a warning names them.
bool WriteSettings(const std::string& path = {}, const std::string& header = {});
// The complete settings text as it is written, for the given rules and time; the
// entries left out go to `dropped` ("Group.Key").
std::string FormatSettingsText(const PlatformRules& rules, const std::tm& now,
                               std::vector<std::string>* dropped = nullptr);
// "12 Dec 2024, 14:59" with the translated month.
std::string FormatSettingsDate(const std::tm& now);

// SourceExtensions normalised; SourceExtensionSet from it.
void NormalizeSourceExtensions();
// The pure rule: returns the list text and fills the blank-framed set.
std::string NormalizeSourceExtensionsText(std::string_view extensions, std::string* set);

}  // namespace core
