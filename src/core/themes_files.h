// Theme files: exporting the table, importing a file into it, and switching between the
// light and dark themes (built-in or the files the settings name).
#pragma once

#include <string>

#include "logic/platform_rules.h"

namespace core {

// Document results.
inline constexpr int kThemeDone = 7;
inline constexpr int kThemeFailed = 6;
inline constexpr int kThemeCancelled = 2;
int ExportTheme(bool fromWindow);
// The text of a theme file as ExportTheme writes it.
std::string FormatThemeFileText(const PlatformRules& rules, bool fromWindow);

enum class ThemeImportResult { Read, Failed, Cancelled };
ThemeImportResult ImportTheme(const std::string& path, bool apply);

// Puts the light (false) or dark (true) theme into the table and re-applies the look.
void SwitchTheme(bool dark);

}  // namespace core
