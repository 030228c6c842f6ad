// The settings window (window 1): built once, when first opened, with a list of 16
// pages, the pages' widgets and OK, Cancel and Apply. Opening loads every widget from
// the settings; applying (settings_apply.h) takes them back.
#pragma once

#include <cstdint>
#include <string>

#include "core/settings.h"
#include "settingswindow/settings_state.h"
#include "toolkit/events.h"

namespace settingswindow {

// Gives the theme code the window's swatches and fills the procedures applying runs.
void RegisterSettingsWindowHooks();
// Builds window 1 hidden (OpenSettings does, the first time); false when the window
// cannot be opened.
bool CreateSettingsWindow();
// Shows page 0..15 (others are ignored), the preview brought up to date.
void ShowSettingsPage(int page);
// Opens the window at a page (-1: the page shown last). Returns 0.
int OpenSettings(int page);
// Closes the window, applying first when `apply` (a refused apply keeps it open). Returns 0.
int CloseSettings(bool apply);
// The event handler of window 1.
int HandleSettingsEvent(const tk::ToolkitEvent& event);
// Loads every mapped widget from the current settings.
void LoadSettingsFields();

// The time of the desktop's double click, and the rule of two clicks on an option.
int DoubleClickTimeMs();
bool IsOptionDoubleClick(std::int64_t lastClickMs, std::int64_t nowMs, int doubleClickMs);

}  // namespace settingswindow
