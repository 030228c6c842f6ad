/*
 * Turns a wx key code and modifier flags into one shortcut number, and keeps per window a map from
 * such numbers to command ids. KeyCodeOf folds the native code into a toolkit key code and
 * ShortcutFromNativeKey ORs the modifier bits onto it. The Add and Remove calls edit the shortcuts
 * map of the window record. DispatchWindowShortcut runs the same conversion on a pressed key and,
 * on a hit, delivers the bound command as a menu choice.
 */
#include "toolkit/shortcuts.h"

#include "toolkit/events.h"
#include "toolkit/internal.h"

namespace tk {
namespace {

// One wx key code and the toolkit code it maps to; KeyCodeOf scans the table in order and the
// first match wins.
struct NativeKey {
    int native;
    int code;
};

// wx key codes that map to a different code of ours. Letters and digits map to
// themselves; shifted punctuation maps to its key.
constexpr NativeKey kNativeKeys[] = {
    {WXK_BACK, KeyBack},
    {WXK_TAB, KeyTab},
    {WXK_RETURN, KeyReturn},
    {WXK_NUMPAD_ENTER, KeyReturn},
    {WXK_CAPITAL, KeyCapsLock},
    {WXK_ESCAPE, KeyEscape},
    {WXK_SPACE, KeySpace},
    {WXK_PAGEUP, KeyPageUp},
    {WXK_PAGEDOWN, KeyPageDown},
    {WXK_END, KeyEnd},
    {WXK_HOME, KeyHome},
    {WXK_LEFT, KeyLeft},
    {WXK_UP, KeyUp},
    {WXK_RIGHT, KeyRight},
    {WXK_DOWN, KeyDown},
    {WXK_INSERT, KeyInsert},
    {WXK_DELETE, KeyDelete},
    {WXK_NUMPAD_MULTIPLY, KeyPadMultiply},
    {WXK_NUMPAD_ADD, KeyPadAdd},
    {WXK_NUMPAD_SUBTRACT, KeyPadSubtract},
    {WXK_NUMPAD_DECIMAL, KeyPadDecimal},
    {WXK_NUMPAD_DIVIDE, KeyPadDivide},
    {';', KeySemicolon},
    {':', KeySemicolon},
    {'=', KeyPlus},
    {'+', KeyPlus},
    {',', KeyComma},
    {'<', KeyComma},
    {'-', KeyMinus},
    {'_', KeyMinus},
    {'.', KeyPeriod},
    {'>', KeyPeriod},
    {'/', KeySlash},
    {'?', KeySlash},
    {'`', KeyGrave},
    {'~', KeyGrave},
    {'[', KeyOpenBracket},
    {'{', KeyOpenBracket},
    {'\\', KeyBackslash},
    {'|', KeyBackslash},
    {']', KeyCloseBracket},
    {'}', KeyCloseBracket},
    {'\'', KeyQuote},
    {'"', KeyQuote},
};

int KeyCodeOf(int native) {
    // Lower-case letters fold to upper case, so 'a' gives 'A' and a binding does not depend on
    // case.
    if (native >= 'a' && native <= 'z') return native - 'a' + 'A';
    if ((native >= 'A' && native <= 'Z') || (native >= '0' && native <= '9')) return native;
    // F keys and keypad digits map by their offset in the range, so WXK_F3 gives KeyF1 + 2.
    if (native >= WXK_F1 && native <= WXK_F12) return KeyF1 + (native - WXK_F1);
    if (native >= WXK_NUMPAD0 && native <= WXK_NUMPAD9) return KeyPad0 + (native - WXK_NUMPAD0);
    for (const auto& k : kNativeKeys)
        if (k.native == native) return k.code;
    return 0;
}

}  // namespace

int ShortcutFromNativeKey(int nativeKeyCode, bool shift, bool ctrl, bool alt) {
    int key = KeyCodeOf(nativeKeyCode);
    // A key with no toolkit code gives 0 whatever the modifiers, so a key missing from the table
    // never forms a shortcut.
    if (key == 0) return 0;
    return key | (shift ? kShortcutShift : 0) | (ctrl ? kShortcutCtrl : 0) | (alt ? kShortcutAlt : 0);
}

void AddWindowShortcut(int window, int shortcut, int command) {
    // Binding the same shortcut again replaces its command; 0 is never stored because it is what
    // an unmapped key yields.
    if (auto* w = internal::FindWindowRecord(window); w && shortcut != 0) w->shortcuts[shortcut] = command;
}

void RemoveWindowShortcut(int window, int shortcut) {
    if (auto* w = internal::FindWindowRecord(window)) w->shortcuts.erase(shortcut);
}

void RemoveAllWindowShortcuts(int window) {
    if (auto* w = internal::FindWindowRecord(window)) w->shortcuts.clear();
}

std::map<int, int> GetWindowShortcuts(int window) {
    auto* w = internal::FindWindowRecord(window);
    // The caller gets a copy of the map, or an empty map for an unknown window.
    return w ? w->shortcuts : std::map<int, int>{};
}

namespace internal {

bool DispatchWindowShortcut(int window, int nativeKeyCode, bool shift, bool ctrl, bool alt) {
    auto* w = FindWindowRecord(window);
    // Returning false tells the caller the key was not consumed.
    if (!w || w->shortcuts.empty()) return false;
    int code = ShortcutFromNativeKey(nativeKeyCode, shift, ctrl, alt);
    auto it = w->shortcuts.find(code);
    if (code == 0 || it == w->shortcuts.end()) return false;
    DeliverEvent(ToolkitEvent{MenuChoiceEvent, window, it->second, 0, 0});
    return true;
}

}  // namespace internal
}  // namespace tk
