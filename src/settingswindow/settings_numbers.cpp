/*
 * Fills the runtime name table with the widget numbers of the settings window and the tool editor.
 * The hand-numbered page widgets and the settings table's widgets are registered under
 * "#SWG_Settings" plus their name, and the tool editor's widgets under "#SWG_".
 */
#include "settingswindow/settings_numbers.h"

#include <string>

#include "logic/runtime_names.h"

namespace settingswindow {

void RegisterSettingsWidgetNames() {
#define VOSTREL_REGISTER_WIDGET(name, value) core::RegisterRuntimeName("#SWG_Settings" #name, value);
    VOSTREL_SETTINGS_WIDGETS(VOSTREL_REGISTER_WIDGET)
#undef VOSTREL_REGISTER_WIDGET
    for (const core::SettingsWidget& widget : core::kSettingsWidgets) {
        // A table row with an empty name gets no entry of its own, but its option buttons are
        // still registered.
        if (*widget.name)
            core::RegisterRuntimeName(std::string("#SWG_Settings") + widget.name, widget.widget);
        for (int i = 0; i < widget.optionCount; ++i) {
            const core::SettingsOption& option = widget.options[static_cast<std::size_t>(i)];
            core::RegisterRuntimeName(std::string("#SWG_Settings") + option.name, option.widget);
        }
    }
#define VOSTREL_REGISTER_WIDGET(name, value) core::RegisterRuntimeName("#SWG_" #name, value);
    VOSTREL_TOOL_EDITOR_WIDGETS(VOSTREL_REGISTER_WIDGET)
#undef VOSTREL_REGISTER_WIDGET
}

}  // namespace settingswindow
