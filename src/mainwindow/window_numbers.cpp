/*
 * Registers each window, widget, timer, menu, status-field and tab number under its list's prefix
 * plus its stringized name, so lookups by name at run time reach the same values as the
 * k-constants.
 */
#include "mainwindow/window_numbers.h"

#include "core/runtime_names.h"

namespace mainwindow {

void RegisterWindowNumberNames() {
// Each macro turns one list entry into a call: X(FileTabBar, 0) from the main widgets becomes
// RegisterRuntimeName("#SWG_FileTabBar", 0). Both widget lists share the #SWG_ prefix, and names
// with equal values are each registered.
#define VOSTREL_REGISTER_WINDOW(name, value) core::RegisterRuntimeName("#SWW_" #name, value);
#define VOSTREL_REGISTER_WIDGET(name, value) core::RegisterRuntimeName("#SWG_" #name, value);
#define VOSTREL_REGISTER_TIMER(name, value) core::RegisterRuntimeName("#SWT_" #name, value);
#define VOSTREL_REGISTER_MENU(name, value) core::RegisterRuntimeName("#SWMENU_" #name, value);
#define VOSTREL_REGISTER_FIELD(name, value) core::RegisterRuntimeName("#SWF_" #name, value);
#define VOSTREL_REGISTER_TAB(name, value) core::RegisterRuntimeName("#SWP_" #name, value);
    VOSTREL_WINDOWS(VOSTREL_REGISTER_WINDOW)
    VOSTREL_MAIN_WIDGETS(VOSTREL_REGISTER_WIDGET)
    VOSTREL_OTHER_WIDGETS(VOSTREL_REGISTER_WIDGET)
    VOSTREL_MAIN_TIMERS(VOSTREL_REGISTER_TIMER)
    VOSTREL_MENUS(VOSTREL_REGISTER_MENU)
    VOSTREL_STATUS_FIELDS(VOSTREL_REGISTER_FIELD)
    VOSTREL_PANEL_TABS(VOSTREL_REGISTER_TAB)
#undef VOSTREL_REGISTER_WINDOW
#undef VOSTREL_REGISTER_WIDGET
#undef VOSTREL_REGISTER_TIMER
#undef VOSTREL_REGISTER_MENU
#undef VOSTREL_REGISTER_FIELD
#undef VOSTREL_REGISTER_TAB
}

}  // namespace mainwindow
