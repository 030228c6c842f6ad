// The layout language of the menu definition, turned into a plain list of menu items
// that the window code then makes into real menus (so every decision of the build can
// be checked without a display), and the translation of layout titles.
//
// A layout is a JSON array of command strings; the array right after "title:",
// "sub:", "win", "mac" and "if:" is that command's body, other arrays are skipped.
//   "title:" key [":" text [":" "hidden"]]  a menu-bar title (not in popup menus)
//   "sub:" key [":" text]                   a submenu (inside a title or popup menu)
//   "item:" mmid [":" count]                an entry, or a numbered family's entries
//   "bar"                                   a separator
//   "call:" procedure                       a registered procedure adds items
//   "win" / "mac"                           the body only under those rules
//   "if:" name                              the body when the name resolves to non-zero
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "logic/json_helpers.h"
#include "logic/menu_definition.h"

namespace mainwindow {

// Build modes (bits).
enum MenuBuildMode : int {
    MenuModeMenuBar = 0,
    MenuModePopup = 1,    // no titles, no mnemonics, no window shortcuts
    MenuModeInTitle = 2,  // inside a menu-bar title
    MenuModeHidden = 4,   // items are not added; their shortcuts are still installed
};

enum class MenuItemKind {
    Title,        // a menu-bar title
    OpenSubmenu,  // opens a submenu; the items up to the matching CloseSubmenu are in it
    CloseSubmenu,
    Command,  // an item that delivers `command`
    Separator,
    Call,  // call the registered procedure `procedure` at this point
};

struct MenuLayoutItem {
    MenuItemKind kind = MenuItemKind::Separator;
    std::string textKey;  // title or submenu key, or the entry's mmid
    std::string text;     // the toolkit's text (item texts end in TAB + shortcut)
    int command = -1;
    std::string shortcutText;  // the item's shortcut as shown, "" for none
    int image = kNoImage;
    std::string procedure;  // Call: the runtime name, with "()"
    std::string submenu;    // key of the innermost open submenu, "" for none
    std::string condition;  // name of the innermost "if:" the item depends on
    bool hidden = false;    // Call met while building a hidden title
};

// A window shortcut the build installs: code -> command.
struct ShortcutBinding {
    int code;
    int command;
};

struct MenuPlan {
    std::vector<MenuLayoutItem> items;
    std::vector<ShortcutBinding> shortcuts;
};

// What building the layout in the mode does: the items in order and the shortcuts
// to install on the window.
MenuPlan PlanMenuFromLayout(MenuDefinition& definition, core::JsonValue layout, int mode);

// The layout string split at ":" into its fields.
std::vector<std::string> SplitLayoutCommand(std::string_view command);

// Rewrites "title:" key ":" old ":" flag as "title:" key ":" text ":" flag, trailing
// ":" removed.
void SetMenuTitleText(core::JsonNode& value, std::string_view text);
// Rewrites "sub:" key ":" old as "sub:" key ":" text, trailing ":" removed.
void SetSubmenuTitleText(core::JsonNode& value, std::string_view text);
// Gives every "title:" and "sub:" whose key has a translation the translated text (in
// definition notation); walks the bodies of titles and submenus.
void TranslateMenuLayout(core::JsonValue layout);
// Gives every entry whose mmid has a translation the translated display text; the
// five tool-shortcut commands are named "Shortcut #n" from one text and are listed.
void TranslateMenuEntries(MenuDefinition& definition);

}  // namespace mainwindow
