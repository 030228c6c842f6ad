#include "settingswindow/settings_numbers.h"

#include "logic/runtime_names.h"

namespace settingswindow {

void RegisterSettingsWidgetNames() {
#define VOSTREL_REGISTER_WIDGET(name, value) core::RegisterRuntimeName("#SWG_Settings" #name, value);
    VOSTREL_SETTINGS_WIDGETS(VOSTREL_REGISTER_WIDGET)
#undef VOSTREL_REGISTER_WIDGET
#define VOSTREL_REGISTER_WIDGET(name, value) core::RegisterRuntimeName("#SWG_" #name, value);
    VOSTREL_TOOL_EDITOR_WIDGETS(VOSTREL_REGISTER_WIDGET)
#undef VOSTREL_REGISTER_WIDGET
}

}  // namespace settingswindow
