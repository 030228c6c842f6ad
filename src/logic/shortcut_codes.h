// Keyboard shortcut codes and their text forms. A shortcut code is a key code in the
// low 16 bits plus modifier bits; 0 means no shortcut. The Windows rules (also used by
// the Linux build) take the system's virtual-key codes and Ctrl/Shift/Alt; the macOS
// rules take character codes for letters, their own codes for named keys, and add
// Command. "Cmd" in a shortcut text is Ctrl under the Windows rules and Command under
// the macOS rules.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "logic/platform_rules.h"

namespace mainwindow {

inline constexpr int kShortcutShift = 0x10000;
inline constexpr int kShortcutCtrl = 0x20000;     // Control under the macOS rules
inline constexpr int kShortcutAlt = 0x40000;      // Option under the macOS rules
inline constexpr int kShortcutCommand = 0x80000;  // macOS rules only
inline constexpr int kShortcutKeyMask = 0xFFFF;
inline constexpr int kShortcutModifierMask = kShortcutShift | kShortcutCtrl | kShortcutAlt | kShortcutCommand;

// Key codes named by the rules (Windows numbering).
inline constexpr int kKeyReturn = 13;
inline constexpr int kKeyCapsLock = 20;
inline constexpr int kKeyEscape = 27;
inline constexpr int kKeySpace = 32;
inline constexpr int kKeyTab = 9;
inline constexpr int kKeyPageUp = 33;
inline constexpr int kKeyHome = 36;
inline constexpr int kKeyLeft = 37;
inline constexpr int kKeyRight = 39;
inline constexpr int kKeyInsert = 45;
inline constexpr int kKeyDelete = 46;
inline constexpr int kKeyPad0 = 96;
inline constexpr int kKeyPad9 = 105;
inline constexpr int kKeyPadPlus = 107;
inline constexpr int kKeyPadMinus = 109;
inline constexpr int kKeyF1 = 112;
inline constexpr int kKeyF12 = 123;
inline constexpr int kKeyPlus = 187;
inline constexpr int kKeyComma = 188;
inline constexpr int kKeyMinus = 189;
inline constexpr int kKeyQuote = 222;
// Distance from a digit key to its keypad key.
inline constexpr int kKeypadDigitOffset = kKeyPad0 - '0';

// Key codes of the macOS rules that the checks name.
inline constexpr int kMacKeyReturn = 13;
inline constexpr int kMacKeyEscape = 27;
inline constexpr int kMacKeyComma = 44;
inline constexpr int kMacKeySpace = 32;
inline constexpr int kMacKeyQuote = 39;

// Styles of FormatShortcut (bits; -1 counts as 0).
enum ShortcutStyle : int {
    ShortcutStylePlain = 0,    // Ctrl+Shift+K
    ShortcutStyleSpaced = 1,   // Ctrl + Shift + K
    ShortcutStyleDash = 2,     // Ctrl-Shift-K
    ShortcutStyleSymbols = 4,  // the modifier symbols in front of the key
};

// One row of the key-name table: parsing accepts every name of a code, printing uses
// the first row of the code.
struct KeyName {
    int code;
    const char* name;
};

// The key names of the rules, in their stored order (Windows 38 rows, macOS 48 rows).
std::span<const KeyName> KeyNameTable(const core::PlatformRules& rules = core::CurrentPlatformRules());

bool UsesMacKeyboard(const core::PlatformRules& rules);

// The code of a shortcut text such as "Cmd-Shift-S", "Ctrl + F3" or "⌘S"; 0 when the
// text is empty or names no key.
int ParseShortcut(std::string_view text, const core::PlatformRules& rules = core::CurrentPlatformRules());

// The text of a code; empty when its key has no name (modifiers are then not shown).
std::string FormatShortcut(int code, int style,
                           const core::PlatformRules& rules = core::CurrentPlatformRules());
// The same text, the form other parts of the program ask for.
std::string DescribeShortcut(int code, int style,
                             const core::PlatformRules& rules = core::CurrentPlatformRules());

struct MenuDefinition;

// Forgets why the last ValidateShortcut refused a code.
void ResetShortcutCheck();
// The text that explains the last refusal (NAME = the shortcut), and its translation key.
const std::string& ShortcutMessage();
const std::string& ShortcutMessageKey();

// True when the user may use the code as a shortcut; the normalised code (a keypad
// digit becomes its digit key under the Windows rules) goes to `out` when given. A
// refusal sets ShortcutMessage. The definition's locked entries keep their default
// shortcuts; `definition` may be null.
bool ValidateShortcut(int code, int* out, const MenuDefinition* definition,
                      const core::PlatformRules& rules = core::CurrentPlatformRules());

// The user's shortcut changes from the settings file, one "mmid<TAB>shortcut" line
// each ("_" in the mmid stands for "."). An empty shortcut removes the command's
// shortcut; an accepted one is first taken from every other command that has it.
// Unknown commands, unreadable and refused shortcuts are ignored.
void ApplyShortcutOverrides(MenuDefinition& definition, const std::vector<std::string>& lines);

}  // namespace mainwindow
