// What applying the settings makes the other subsystems do: the effects the settings
// table names for the settings that changed (logic/settings_table.h), and the questions
// and the restart around them. Applying calls the subsystems below it directly.
#pragma once

#include <string>

namespace settingswindow {

// Runs each effect of `effects` (SettingsEffect bits) once, in the order of the bits.
void RunSettingsEffects(unsigned effects);

// A question titled "Vostrel"; the answer (tk::AnswerYes, ...).
int AskQuestion(const std::string& text, int buttons);
// Whether the log panel is dragged down to its collapsed height.
bool IsLogCollapsed();
// The compiler at `path` becomes the current one: added, selected, its help indexed
// and its targets read ("": no compiler).
void UseCompiler(const std::string& path);
// Closes every document for a restart; true when every one closed.
bool CloseDocumentsForRestart();

}  // namespace settingswindow
