// The three notations of menu texts and the conversions between them:
// - translation notation (language files): "&" marks the mnemonic, "&&" is an "&";
// - definition notation (menu entries, layouts): "~" marks the mnemonic, "~~" is a
//   "~", "&" is an "&";
// - the toolkit's menu text: "&" marks the mnemonic and "&&" is an "&" under the
//   Windows rules (also Linux); macOS menus have no mnemonics, and "&" is an "&".
#pragma once

#include <string>
#include <string_view>

#include "logic/platform_rules.h"

namespace mainwindow {

struct MenuEntry;

// Definition notation -> the toolkit's text with its mnemonic (titles, submenus and
// main-menu items).
std::string FormatMenuTitle(std::string_view text,
                            const core::PlatformRules& rules = core::CurrentPlatformRules());
// Definition notation -> the toolkit's text without mnemonic (popup items).
std::string FormatPopupText(std::string_view text,
                            const core::PlatformRules& rules = core::CurrentPlatformRules());
// Translation notation -> definition notation.
std::string ConvertMnemonics(std::string_view text);
// Definition notation of a translated text: ConvertMnemonics(Translate(key)).
std::string TranslateMenuText(std::string_view key);
// A text from data (file, tool, example or bookmark name) made safe as the toolkit's
// menu text: its "&" stays an "&" instead of marking a mnemonic.
std::string EscapeMenuText(std::string_view text,
                           const core::PlatformRules& rules = core::CurrentPlatformRules());
// The entry's item text: its display text with or without mnemonic, then TAB and its
// current shortcut when it has one.
std::string FormatMenuItemText(const MenuEntry& entry, bool withMnemonic,
                               const core::PlatformRules& rules = core::CurrentPlatformRules());

}  // namespace mainwindow
