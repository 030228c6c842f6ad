// The process-wide settings: ReadSettings fills them once at start-up, WriteSettings
// stores them, the setters of settings_changes.h change them while the program runs;
// every subsystem reads them directly, through a view that cannot write them.
#pragma once

#include "logic/settings_record.h"

namespace core {

// The settings every subsystem reads.
const Settings& CurrentSettings();
// The same record for the settings module itself (settings_*.cpp of core) and for tests
// that set up a case: everyone else changes settings through settings_changes.h.
Settings& EditableSettings();
// The settings back to their table defaults (ResetSettings also clears the start-up
// values read beside them).
void ResetSettingsRecord();

}  // namespace core
