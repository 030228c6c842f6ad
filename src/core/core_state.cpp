/*
 * Puts every part of the core back to its starting state in one call. The update check and the
 * single instance's watch are stopped first, then each part's record is reset, ending with the
 * settings and the life cycle.
 */
#include "core/core_state.h"

#include "core/clipboard_text.h"
#include "core/custom_colors.h"
#include "core/icon_sets.h"
#include "core/language_files.h"
#include "core/lifecycle.h"
#include "core/settings_hooks.h"
#include "core/settings_location.h"
#include "core/single_instance.h"
#include "core/themes_files.h"
#include "core/update_check.h"

namespace core {

void ResetCoreState() {
    ResetUpdateCheck();
    StopSingleInstance();
    ResetClipboardText();
    ResetCustomColors();
    ResetLanguageFiles();
    ResetIconSets();
    ResetSettingsLocation();
    ResetSettingsHooks();
    ResetThemeHooks();
    ResetSettings();
    ResetLifecycle();
}

}  // namespace core
