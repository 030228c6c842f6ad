// Window shortcuts installed from the menu definition: each binding is recorded in the
// definition so that a window's bindings can be removed before its menus are rebuilt,
// and digit, Plus and Minus shortcuts also bind the same key of the keypad.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "logic/menu_definition.h"
#include "mainwindow/window_numbers.h"

namespace mainwindow {

inline constexpr int kAllWindows = -1;
inline constexpr int kAllShortcuts = -1;

// Binds code -> command on the window when it exists, with the keypad alias, and
// records the binding.
void InstallShortcut(MenuDefinition& definition, int window, int code, int command);
// Removes every recorded binding of the window (kAllWindows: any) with the code
// (kAllShortcuts: any), with their keypad aliases, and drops the records.
void RemoveWindowShortcuts(MenuDefinition& definition, int window, int code);
// Binds (or removes) the keypad key of a digit, Plus or Minus code with the same
// modifiers. The macOS keys of the keypad give the same codes as the main keys, so
// there is nothing to alias under those rules.
void SetNumpadAlias(const MenuDefinition& definition, int window, int code, int command, bool remove);
// Installs the current shortcut of the entry on the window for its command; nothing
// when the entry is missing or has no shortcut.
void AddCommandShortcut(MenuDefinition& definition, int window, std::string_view mmid);
// The shortcut sets of the secondary windows (1 to 6), for one window or all
// (kAllWindows); each existing window asked for loses its recorded shortcuts first.
void InstallWindowShortcuts(MenuDefinition& definition, int window);

}  // namespace mainwindow
