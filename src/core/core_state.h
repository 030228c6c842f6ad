// The core's run-time state, all in one record: the program's life cycle, the icon
// sets, the language files, the custom colours, the clipboard text's hooks, the single
// instance's watch and the update check. Its files reach it through CoreSubsystem() and
// the accessors built on it (Lifecycle(), IconSets()...). The settings keep their own
// record behind CurrentSettings() and the setters of settings_changes.h.
#pragma once

#include "core/clipboard_text.h"
#include "core/custom_colors.h"
#include "core/icon_sets.h"
#include "core/language_files.h"
#include "core/lifecycle.h"
#include "core/single_instance.h"
#include "core/update_check.h"

namespace core {

struct CoreSubsystemState {
    LifecycleState lifecycle;
    IconSetState iconSets;
    LanguageFilesState languageFiles;
    CustomColorsState customColors;
    ClipboardTextState clipboardText;
    UpdateCheckState updateCheck;
    SingleInstanceWatch instanceWatch;
};

CoreSubsystemState& CoreSubsystem();

}  // namespace core
