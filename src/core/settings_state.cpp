/*
 * Holds the process-wide settings, hook table and startup values as function-local statics, each
 * built on first use. The const accessors return those same objects, so a change made through an
 * editable accessor shows at once.
 */
#include "core/settings_hooks.h"
#include "logic/settings_keys.h"

namespace core {
namespace {

Settings MakeDefaultSettings() {
    Settings s;
    ApplySettingsDefaults(s);
    return s;
}

}  // namespace

Settings& EditableSettings() {
    static Settings settings = MakeDefaultSettings();
    return settings;
}

const Settings& CurrentSettings() {
    return EditableSettings();
}

SettingsHooks& SettingsHooksTable() {
    static SettingsHooks hooks;
    return hooks;
}

void ResetSettingsHooks() {
    SettingsHooksTable() = SettingsHooks{};
}

SettingsStartupValues& EditableSettingsStartup() {
    static SettingsStartupValues values;
    return values;
}

const SettingsStartupValues& SettingsStartup() {
    return EditableSettingsStartup();
}

// The hooks table is left as it is; only ResetSettingsHooks clears it.
void ResetSettings() {
    EditableSettings() = MakeDefaultSettings();
    EditableSettingsStartup() = SettingsStartupValues{};
}

}  // namespace core
