// Numbered menus: one menu bar per window and popup menus. Choosing an item delivers a
// MenuChoiceEvent with the item's command to the window that shows the menu. Shortcut
// texts are shown beside the items but never bound: keys are the shortcut tables' job
// (toolkit/shortcuts.h), so a key the editing component needs is never taken by a menu.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "toolkit/widgets.h"

namespace tk {

bool CreateMenuBar(int menu, int window);
bool CreatePopupMenu(int menu);
void FreeMenu(int menu);
bool IsMenu(int menu);

// Building, in order: titles open a top-level menu of a menu bar; submenus nest until
// closed. "&" marks the mnemonic, "&&" is an ampersand.
void AddMenuTitle(int menu, const std::string& title);
void AddMenuItem(int menu, int command, const std::string& text, const std::string& shortcutText = "",
                 int image = -1, bool checkable = false);
void AddMenuSeparator(int menu);
void OpenSubmenu(int menu, const std::string& text, int image = -1);
void CloseSubmenu(int menu);

void SetMenuItemChecked(int menu, int command, bool checked);
bool IsMenuItemChecked(int menu, int command);
void DisableMenuItem(int menu, int command, bool disabled);
bool IsMenuItemDisabled(int menu, int command);
void SetMenuItemText(int menu, int command, const std::string& text, const std::string& shortcutText = "");
std::string GetMenuItemText(int menu, int command);

// Shows a popup menu at the mouse for the window and returns at once; a chosen item
// arrives as the window's MenuChoiceEvent. Show it for a completed click (the button
// released): a press still held would be taken for a choice outside the menu.
void ShowPopupMenu(int menu, int window);
void HideMenuBar(int window, bool hide);
// A menu bar's callback that runs as one of its menus opens, before it is drawn: the
// moment to show the states its items reflect.
void SetMenuOpeningCallback(int menu, std::function<void()> callback);
int MenuBarHeight(int window);

// Seams for tests: the popup menu on the screen now (-1: none); where an item of an
// open menu is on the screen (false while its menu or submenu is closed), where the
// entry is that opens the submenu holding an item (level 1; level 2 is the entry that
// opens the submenu holding that entry, and so on), and where the n-th title of a menu
// bar is.
int ShownPopupMenu();
bool GetMenuItemScreenRect(int menu, int command, Rect& rect);
bool GetSubmenuEntryScreenRect(int menu, int command, Rect& rect, int level = 1);
bool GetMenuTitleScreenRect(int menu, int title, Rect& rect);

// A seam for tests: the items of a menu in order, nested ones with their depth.
struct MenuItemInfo {
    int depth = 0;
    int command = -1;  // -1 for titles, submenus and separators
    std::string text;
    std::string shortcutText;
    bool separator = false;
    bool submenu = false;
    bool checked = false;
    bool disabled = false;
};
std::vector<MenuItemInfo> GetMenuItems(int menu);

}  // namespace tk
