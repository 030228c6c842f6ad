// The menu definition: every command of the program described once in JSON (its
// identity "mmid", which is also its translation key, its command number, default
// shortcut, image and flags), plus the named layouts the menus are built from.
//
// JSON: one object with "items" (an array of command objects; an object without
// "mmid" holding "unlisted" opens an unlisted run, one holding "listed" closes it) and
// "menus" (an object of named layouts). Member names are matched ignoring letter case;
// all values are strings.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "logic/json_helpers.h"
#include "logic/menu_entries.h"
#include "logic/platform_rules.h"

namespace mainwindow {

using MenuDefinitionPtr = std::unique_ptr<MenuDefinition>;

// Restarts the counter that generated numbers are taken from, shared by every
// definition parsed in the process (tests).
void ResetGeneratedMenuNumbers();

// Parses the UTF-8 JSON and reads its items; nullptr for empty text, text that is not
// JSON, or a document without a root object. `rules` decide the shortcut member read
// ("winShortcut" or "macShortcut"), the flag words "win"/"mac" and the key codes.
// `loadImageFile` loads the "file:" images (the main window's menus give the toolkit's).
MenuDefinitionPtr ParseMenuDefinition(std::string_view json,
                                      const core::PlatformRules& rules = core::CurrentPlatformRules(),
                                      MenuImageLoader loadImageFile = {});
// Reads "items" into the entries; false when the document has no root object. A
// missing "items" member reads as no entries.
bool ReadMenuItems(MenuDefinition& definition);
void FreeMenuDefinition(MenuDefinitionPtr& definition);

// A boolean member: "0" "false" "no" "off" "disabled" "disable" are false, "1" "true"
// "yes" "on" "enabled" "enable" are true (any letter case), "win" is true under the
// Windows rules and "mac" under the macOS rules; anything else gives the default.
bool ReadMenuFlag(core::JsonValue item, std::string_view member, bool defaultValue,
                  const core::PlatformRules& rules = core::CurrentPlatformRules());

// A number named in the definition: a runtime name (as written, else with "#" in
// front), a decimal number, or in image mode "file:" and an image file path (loaded).
// Empty and unknown texts give the default.
int ResolveMenuValue(MenuDefinition* definition, std::string_view text, int defaultValue, bool imageMode);

// The generated number recorded for (base, index); with create, a new one is taken
// from the counter when none is recorded. -1 without a definition, when nothing is
// recorded and create is not set, or when the counter has no number left.
int GetNumberedItemId(MenuDefinition* definition, int base, int index, bool create);

// Sets the display text of that entry; returns the entry or nullptr.
MenuEntry* SetMenuEntryText(MenuDefinition* definition, std::string_view mmid, std::string_view text);

// The layout array "menus/<name>", or none.
core::JsonValue FindMenuLayout(MenuDefinition* definition, std::string_view name);
// The member of an object or element of an array that follows `value`, or none.
core::JsonValue NextLayoutValue(core::JsonValue container, core::JsonValue value);

// Popup bookkeeping: mode 1 adds the menu number, 0 removes it (both give 1), -1
// tells whether it is a popup menu.
int TrackPopupMenuId(MenuDefinition* definition, int menu, int mode);

}  // namespace mainwindow
