// The records of a menu definition: its commands (entries) with their shortcuts and
// images, and the definition that holds them, apart from reading them from JSON, so
// that the shortcut rules can work on a definition without the reader.
#pragma once

#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "logic/json_helpers.h"
#include "logic/platform_rules.h"

namespace mainwindow {

enum MenuEntryFlag : int {
    MenuEntryUnlisted = 1,  // not shown on the shortcuts page
    MenuEntryLocked = 2,    // the default shortcut is reserved; the user may not change it
    MenuEntryNoAdd = 4,     // shown in menus but not installed (the editor handles the key)
};

inline constexpr int kNoImage = -1;
// The command number of an entry the definition has no number left for.
inline constexpr int kNoMenuCommand = -1;

struct MenuEntry {
    std::string mmid;
    std::string text;         // the "text" member, or the mmid
    std::string displayText;  // definition notation ("~" mnemonic); the translation once loaded
    int command = 0;
    int defaultShortcut = 0;
    int shortcut = 0;            // the current shortcut: starts as the default
    int image = kNoImage;        // image number, or kNoImage
    int imageHandle = kNoImage;  // filled when the entry is put into a menu
    int flags = 0;
};

// A window shortcut installed from the definition, kept so that a window's shortcuts
// can be removed before its menus are rebuilt.
struct InstalledShortcut {
    int window;
    int code;
};

// A number generated for a numbered command that has no "value".
struct GeneratedNumber {
    int base;
    int number;
    int index;
};

// Loads an image file for an entry's "file:" image: its number, or a negative number
// when it cannot be loaded.
using MenuImageLoader = std::function<int(const std::string& path)>;

struct MenuDefinition {
    core::JsonDocument document;
    int nextFreeNumber = 0;          // the number a command without "value" gets
    int buildingMenu = -1;           // the number of the menu being built
    std::vector<MenuEntry> entries;  // in the order of "items"; never grows after parsing
    std::vector<InstalledShortcut> installedShortcuts;
    std::vector<GeneratedNumber> generatedNumbers;
    std::set<int> popupMenus;  // menus built as popup menus
    core::PlatformRules rules = core::CurrentPlatformRules();
    MenuImageLoader loadImageFile;  // none: a "file:" image is unknown
};

// The first entry whose mmid equals the text exactly (letter case matters).
MenuEntry* FindMenuEntry(MenuDefinition* definition, std::string_view mmid);

}  // namespace mainwindow
