// Theme files: exporting the table, importing a file into it, and switching between the
// light and dark themes (built-in or the files the settings name).
#pragma once

#include <functional>
#include <string>

#include "logic/hook_slots.h"
#include "logic/platform_rules.h"

namespace core {

// What theme code needs from the settings window and the appearance code above it.
#define VOSTREL_THEME_HOOKS(HOOK)                                                       \
    /* Swatch colour and style check boxes of the settings window's colour page. */     \
    HOOK(std::function<void(int row, int& color, int& style)>, readWindowRow)           \
    HOOK(std::function<void(int row, int color, int style)>, showWindowRow)             \
    /* The settings window's copy of the flag; the settings window's colours page. */   \
    HOOK(std::function<void()>, clearWindowUnsaved)                                     \
    HOOK(std::function<void()>, showColorPage)                                          \
    HOOK(std::function<void()>, updateIdentifierStyling)                                \
    HOOK(std::function<void()>, applyAppearance)                                        \
    /* Freezes (true) and thaws (false) the main window's redrawing around a switch. */ \
    HOOK(std::function<void(bool freeze)>, freezeMainWindow)

struct ThemeHooks {
    VOSTREL_THEME_HOOKS(VOSTREL_DECLARE_SLOT)
};
// The hooks the layers above fill at start-up.
ThemeHooks& ThemeHooksTable();
void ResetThemeHooks();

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
