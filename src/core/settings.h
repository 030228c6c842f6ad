// The process-wide settings: ReadSettings fills them once at start-up, WriteSettings
// stores them, the setters of settings_changes.h change them while the program runs;
// every subsystem reads them directly.
#pragma once

#include "logic/settings_record.h"

namespace core {

// The settings every subsystem reads.
Settings& CurrentSettings();

}  // namespace core
