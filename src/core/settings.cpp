/*
 * Holds the one process-wide Settings record, which is built with the table defaults on first use
 * and replaced whole when it is reset.
 */
#include "core/settings.h"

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

void ResetSettingsRecord() {
    EditableSettings() = MakeDefaultSettings();
}

}  // namespace core
