/*
 * Converts menu texts between three notations. Translations use "&", the definition uses "~", and
 * the toolkit uses "&" only when the platform rules have mnemonics. TranslateMenuText brings a
 * translated text into definition notation. FormatMenuTitle, FormatPopupText and
 * FormatMenuItemText then turn definition notation into toolkit text under the given rules.
 * EscapeMenuText handles texts that never pass through definition notation.
 */
#include "logic/menu_text.h"

#include "logic/menu_definition.h"
#include "logic/shortcut_codes.h"
#include "logic/translations.h"

namespace mainwindow {

namespace {

constexpr char kDefinitionMnemonic = '~';
constexpr char kToolkitMnemonic = '&';

bool UsesMnemonics(const core::PlatformRules& rules) {
    return rules.flavor != core::PlatformFlavor::MacOS;
}

// Definition notation -> toolkit text; the mnemonic mark is kept or dropped.
std::string DefinitionToToolkit(std::string_view text, bool keepMnemonic, const core::PlatformRules& rules) {
    const bool mnemonics = UsesMnemonics(rules);
    std::string out;
    out.reserve(text.size() + 4);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == kDefinitionMnemonic) {
            if (i + 1 < text.size() && text[i + 1] == kDefinitionMnemonic) {
                out.push_back(kDefinitionMnemonic);
                ++i;
            } else if (keepMnemonic && mnemonics) {
                out.push_back(kToolkitMnemonic);
            }
        } else if (c == kToolkitMnemonic && mnemonics) {
            out += "&&";
        } else {
            out.push_back(c);
        }
    }
    return out;
}

}  // namespace

std::string FormatMenuTitle(std::string_view text, const core::PlatformRules& rules) {
    return DefinitionToToolkit(text, true, rules);
}

std::string FormatPopupText(std::string_view text, const core::PlatformRules& rules) {
    return DefinitionToToolkit(text, false, rules);
}

// "&Save && Exit" becomes "~Save & Exit", and "a~b" becomes "a~~b", so a later DefinitionToToolkit
// gives the "~" back as a character. A lone trailing "&" becomes "~".
std::string ConvertMnemonics(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 4);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '&') {
            if (i + 1 < text.size() && text[i + 1] == '&') {
                out.push_back('&');
                ++i;
            } else {
                out.push_back(kDefinitionMnemonic);
            }
        } else if (c == kDefinitionMnemonic) {
            // A tilde in a translation is a character, not a mnemonic.
            out += "~~";
        } else {
            out.push_back(c);
        }
    }
    return out;
}

std::string TranslateMenuText(std::string_view key) {
    return ConvertMnemonics(core::Translate(key));
}

std::string EscapeMenuText(std::string_view text, const core::PlatformRules& rules) {
    // Under macOS the text is returned unchanged, since "&" is plain there. Otherwise each "&" is
    // doubled: "R&D" becomes "R&&D".
    if (!UsesMnemonics(rules)) return std::string(text);
    std::string out;
    out.reserve(text.size() + 4);
    for (char c : text) {
        if (c == kToolkitMnemonic) out.push_back(kToolkitMnemonic);
        out.push_back(c);
    }
    return out;
}

std::string FormatMenuItemText(const MenuEntry& entry, bool withMnemonic, const core::PlatformRules& rules) {
    std::string text =
        withMnemonic ? FormatMenuTitle(entry.displayText, rules) : FormatPopupText(entry.displayText, rules);
    // An empty formatted shortcut adds no TAB.
    if (entry.shortcut != 0) {
        const std::string shortcut = FormatShortcut(entry.shortcut, ShortcutStylePlain, rules);
        if (!shortcut.empty()) text += "\t" + shortcut;
    }
    return text;
}

}  // namespace mainwindow
