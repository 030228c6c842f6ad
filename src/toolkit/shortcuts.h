// Per-window keyboard shortcut tables. A key pressed in a window is looked up in the
// window's table before the focused widget sees it; a hit is delivered as a
// MenuChoiceEvent with the bound command and the key goes no further. Keys are the
// program's own key codes (the Windows virtual-key numbering) plus modifier bits.
#pragma once

#include <map>

namespace tk {

inline constexpr int kShortcutShift = 0x10000;
inline constexpr int kShortcutCtrl = 0x20000;
inline constexpr int kShortcutAlt = 0x40000;
inline constexpr int kShortcutKeyMask = 0xFFFF;

// Key codes that are not their own character.
enum KeyCode : int {
    KeyBack = 8,
    KeyTab = 9,
    KeyReturn = 13,
    KeyCapsLock = 20,
    KeyEscape = 27,
    KeySpace = 32,
    KeyPageUp = 33,
    KeyPageDown = 34,
    KeyEnd = 35,
    KeyHome = 36,
    KeyLeft = 37,
    KeyUp = 38,
    KeyRight = 39,
    KeyDown = 40,
    KeyInsert = 45,
    KeyDelete = 46,
    KeyPad0 = 96,
    KeyPadMultiply = 106,
    KeyPadAdd = 107,
    KeyPadSubtract = 109,
    KeyPadDecimal = 110,
    KeyPadDivide = 111,
    KeyF1 = 112,
    KeyF12 = 123,
    KeySemicolon = 186,
    KeyPlus = 187,
    KeyComma = 188,
    KeyMinus = 189,
    KeyPeriod = 190,
    KeySlash = 191,
    KeyGrave = 192,
    KeyOpenBracket = 219,
    KeyBackslash = 220,
    KeyCloseBracket = 221,
    KeyQuote = 222,
};

void AddWindowShortcut(int window, int shortcut, int command);
void RemoveWindowShortcut(int window, int shortcut);
void RemoveAllWindowShortcuts(int window);
// The window's table: shortcut -> command (a seam for tests and the settings window).
std::map<int, int> GetWindowShortcuts(int window);

// Maps a wx key code (and modifiers) to the program's shortcut code; 0 when the key has
// no code of ours. Exposed for the key-capture field and tests.
int ShortcutFromNativeKey(int nativeKeyCode, bool shift, bool ctrl, bool alt);

}  // namespace tk
