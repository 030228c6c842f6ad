/*
 * Keeps the hook table and the start-up values as function-local statics created on first use.
 * Resetting the settings clears the start-up values but leaves the hooks set.
 */
#include "core/settings_hooks.h"

namespace core {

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

void ResetSettings() {
    ResetSettingsRecord();
    EditableSettingsStartup() = SettingsStartupValues{};
}

}  // namespace core
