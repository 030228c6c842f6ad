// Checking the settings window's fields and applying them: the checks run in a fixed
// order and the first failure wins; applying takes every field into the settings, asks
// the restart questions and runs the effects of the settings that changed
// (settings_effects.h).
#pragma once

#include <array>
#include <functional>
#include <string>

#include "core/settings.h"
#include "settingswindow/field_map.h"

namespace settingswindow {

// The fields the checks read; the window reads its widgets, tests give texts.
struct FieldReader {
    std::function<std::string(int widget)> text;
    std::function<bool(int widget)> checked;
};

// Whether the compiler path names an existing file (not a folder).
enum class CompilerPathState { Empty, Missing, Exists };

struct ValidationResult {
    bool ok = true;
    std::string messageKey;  // "" = no message
    std::string fontKey;     // the FONT placeholder's caption key, or ""
    int page = -1;           // the page to show, or -1
    int focus = -1;          // the field to focus, or -1
    bool warning = false;    // a compiler warning (does not refuse)
};

// The ordered checks. `warnings` are the shown-once flags of the two compiler warnings.
ValidationResult CheckSettingsFields(const FieldReader& fields, bool buildRunning, CompilerPathState compiler,
                                     std::array<bool, 2>& warnings);

bool ValidateSettings();

// Takes the fields into the settings; false (nothing changed) when a check fails.
bool ApplySettings();

}  // namespace settingswindow
