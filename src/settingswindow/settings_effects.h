// What applying the settings makes the other subsystems do: the effects the settings
// table names for the settings that changed (logic/settings_table.h), and the restart
// after them. Applying calls the subsystems below it directly.
#pragma once

namespace settingswindow {

// Runs each effect of `effects` (SettingsEffect bits) once, in the order of the bits.
void RunSettingsEffects(unsigned effects);

// Whether the log panel is dragged down to its collapsed height.
bool IsLogCollapsed();
// Closes every document for a restart; true when every one closed.
bool CloseDocumentsForRestart();

}  // namespace settingswindow
