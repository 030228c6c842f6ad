// The real menus of the program: the main menu bar and the editor's context menu built
// from the menu definition's layouts, the fixed popup menus, and the four submenus that
// are filled at run time (imports, external tools, examples, clipboard history). The
// tools and examples come from the build's state; the other lists from their owners.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "logic/hook_slots.h"
#include "logic/json_helpers.h"
#include "logic/menu_definition.h"
#include "mainwindow/window_numbers.h"

namespace mainwindow {

inline constexpr int kMaxClipboardMenuEntries = 15;
// What the key of a command without an operation runs: nothing. The key stays the
// program's, so it never reaches the editor as a key of its own.
inline constexpr int kInertCommand = -1;

// What the menus need from the application above them.
#define VOSTREL_MENU_SOURCES(HOOK)                                                        \
    /* Whether a command has an operation behind it (the application's dispatcher). An */ \
    /* item whose command has none is shown disabled and its key runs kInertCommand. */   \
    /* Unset: every command counts as handled. */                                         \
    HOOK(std::function<bool(int command)>, commandHandled)

struct MenuSources {
    VOSTREL_MENU_SOURCES(VOSTREL_DECLARE_SLOT)
};
MenuSources& Sources();

// What the tab context menu shows for a tab's document.
struct TabMenuDocument {
    std::string displayName;
    std::string path;  // empty for a document never saved
    bool isMainBuildFile = false;
};

struct MenusState {
    std::vector<std::string> pendingOverrides;  // shortcut overrides read from the settings
    bool clipboardMenuBuilding = false;
    MenuDefinitionPtr program;  // the program's definition, made by the first menu load
};
MenusState& Menus();

// The program's definition, or nullptr before the menus were first loaded.
MenuDefinition* ProgramMenuDefinition();
// Frees the program's definition at the exit (FreeMenuDefinition).
void FreeProgramMenuDefinition();

// Item texts of the fixed popup menus: a translation; one whose {NAME} is a text from
// data (made menu-safe); the settings item ("Menus.Settings" and "…").
std::string TranslatePopupText(std::string_view key);
std::string TranslatePopupTextWithName(std::string_view key, const std::string& name);
std::string SettingsMenuText();
// The image handle of an image id for a menu item, -1 when it has none.
int MenuImage(int imageId);

// Builds the menu bar of window 0 (reading the definition on the first call).
bool LoadMenus();
bool RebuildMenus();
int CreateWindowMenu(MenuDefinition& definition, std::string_view layout, int window, int menu);
int CreatePopupFromLayout(MenuDefinition& definition, std::string_view layout, int window, int menu);
void BuildMenuFromLayout(MenuDefinition& definition, int window, core::JsonValue layout, int mode);
bool CreatePopupMenus();
// Whether the command has an operation behind it (MenuSources::commandHandled).
bool IsCommandHandled(int command);
// Disables every item of the menu whose command has no operation behind it.
void DisableUnhandledItems(int menu);
void ShowEditorContextMenu();
void ShowTabContextMenu(const TabMenuDocument& document);
// The variable texts of the tab menu for a document (ShowTabContextMenu's first step).
void FillTabContextMenu(const TabMenuDocument& document);
// The display text of a command (definition notation) and its main-menu item.
void UpdateMenuItemText(std::string_view mmid, std::string_view text);
// The states main-menu items show: the check mark of the active document's line
// ending, and Lock or Unlock for the build file lock. Runs as a menu of the bar opens.
void ShowMainMenuStates();

// The ten recent-file and five recent-session items of the File menu from the recent
// lists (an empty slot shows a disabled "--------"); the menu bar calls them whenever
// it is built, the documents' observer whenever a list changes.
void BuildRecentFilesMenu();
void BuildRecentSessionsMenu();

// The run-time submenus, called through the layout's "call:" names.
void BuildImportSubmenu();
void BuildAddonsMenu();
void BuildExamplesSubmenu();
void BuildClipboardSubmenu();
void SetClipboardMenuBuilding(bool on);
// Binds the submenu names of the runtime name table to the builders above.
void RegisterSubmenuBuilders();
// The [Shortcuts] list of the settings file: read into the overrides LoadMenus applies,
// written from the commands whose shortcut differs from the default.
void RegisterMenuSettingsHooks();

}  // namespace mainwindow
