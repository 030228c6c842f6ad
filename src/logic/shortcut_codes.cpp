/*
 * Converts keyboard shortcuts between packed integer codes and text, and decides which codes a
 * user may assign. ParseShortcut and FormatShortcut both read the per-platform key-name table that
 * KeyNameTable picks, so a row added there becomes both parseable and printable. ValidateShortcut
 * checks a code against locked menu defaults and the platform's reserved codes. On refusal it
 * records a translation key and message in one shared state, which ShortcutMessage and
 * ShortcutMessageKey read until the next refusal or ResetShortcutCheck. ApplyShortcutOverrides
 * chains parsing, validation and a uniqueness sweep to load settings lines into a MenuDefinition.
 */
#include "logic/shortcut_codes.h"

#include <algorithm>
#include <iterator>

#include "logic/menu_entries.h"
#include "logic/text_helpers.h"
#include "logic/translations.h"

namespace mainwindow {

namespace {

// Names under the Windows rules. Several codes have two rows, and printing uses the first row of a
// code, so order decides the shown name: Enter, not Return. Function keys are absent because
// KeyText and ParseShortcut compute them.
constexpr KeyName kWindowsKeyNames[] = {
    {13, "Enter"},  {13, "Return"}, {27, "Esc"},      {27, "Escape"},   {46, "Del"},        {46, "Delete"},
    {32, "Space"},  {37, "Left"},   {39, "Right"},    {38, "Up"},       {40, "Down"},       {9, "Tab"},
    {33, "PageUp"}, {33, "PgUp"},   {34, "PageDown"}, {34, "PgDn"},     {36, "Home"},       {35, "End"},
    {45, "Ins"},    {45, "Insert"}, {20, "Caps"},     {20, "CapsLock"}, {187, "Plus"},      {189, "Minus"},
    {191, "/"},     {186, ";"},     {192, "~"},       {192, "`"},       {191, "Slash"},     {219, "["},
    {219, "{"},     {221, "]"},     {221, "}"},       {220, "\\"},      {220, "Backslash"}, {222, "'"},
    {190, "."},     {188, ","},
};

// Names under the macOS rules. Unlike the Windows table it lists F1..F12 by name, because function
// keys are computed only under the Windows rules and IsMacStandaloneKey looks them up here.
constexpr KeyName kMacKeyNames[] = {
    {13, "Enter"},  {13, "Return"}, {27, "Esc"},       {27, "Escape"}, {127, "Del"}, {127, "Delete"},
    {32, "Space"},  {28, "Left"},   {29, "Right"},     {30, "Up"},     {31, "Down"}, {9, "Tab"},
    {11, "PageUp"}, {11, "PgUp"},   {12, "PageDown"},  {12, "PgDn"},   {1, "Home"},  {4, "End"},
    {5, "Ins"},     {5, "Insert"},  {378, "F1"},       {376, "F2"},    {355, "F3"},  {374, "F4"},
    {352, "F5"},    {353, "F6"},    {354, "F7"},       {356, "F8"},    {357, "F9"},  {365, "F10"},
    {359, "F11"},   {367, "F12"},   {61, "Plus"},      {45, "Minus"},  {47, "/"},    {59, ";"},
    {96, "~"},      {96, "`"},      {47, "Slash"},     {91, "["},      {91, "{"},    {93, "]"},
    {93, "}"},      {92, "\\"},     {92, "Backslash"}, {39, "'"},      {46, "."},    {44, ","},
};

constexpr int kFunctionKeyCount = 12;
constexpr int kFunctionKeyBase = kKeyF1 - 1;  // "F" + n is code 111 + n

// The modifier symbols, as the keys of macOS menus show them.
constexpr std::string_view kSymbolCommand = "\xE2\x8C\x98";  // U+2318
constexpr std::string_view kSymbolControl = "\xE2\x8C\x83";  // U+2303
constexpr std::string_view kSymbolShift = "\xE2\x87\xA7";    // U+21E7
constexpr std::string_view kSymbolOption = "\xE2\x8C\xA5";   // U+2325

bool Contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

bool EndsWith(std::string_view text, std::string_view tail) {
    return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

// The search restarts at the erase point, since erasing shifts the rest left. Callers pass
// non-empty parts, so each pass removes something and the loop ends.
void RemoveAll(std::string& text, std::string_view part) {
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at))
        text.erase(at, part.size());
}

// Only ASCII a-z change. The bytes of the UTF-8 modifier symbols pass through untouched, so
// Contains still finds them after uppercasing.
std::string UpperAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

// Matching ignores case, so the uppercased parse text matches mixed-case table names. 0 means not
// found, because neither table has a row with code 0.
int FindKeyByName(std::string_view name, const core::PlatformRules& rules) {
    for (const KeyName& row : KeyNameTable(rules))
        if (core::EqualsNoCase(row.name, name)) return row.code;
    return 0;
}

const char* FirstNameOf(int key, const core::PlatformRules& rules) {
    for (const KeyName& row : KeyNameTable(rules))
        if (row.code == key) return row.name;
    return nullptr;
}

// The key part of a code as text; empty when the key has no name.
std::string KeyText(int key, const core::PlatformRules& rules) {
    // Mac letter keys are lowercase codes but print uppercase, so 's' gives "S". Under the Windows
    // rules, 114 gives "F" + (114 - 111) = "F3". Only after these cases is the table consulted.
    const bool mac = UsesMacKeyboard(rules);
    if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9'))
        return std::string(1, static_cast<char>(key));
    if (mac && key >= 'a' && key <= 'z') return std::string(1, static_cast<char>(key - 'a' + 'A'));
    if (!mac && key >= kKeyF1 && key <= kKeyF12) return "F" + std::to_string(key - kFunctionKeyBase);
    const char* name = FirstNameOf(key, rules);
    return name ? std::string(name) : std::string();
}

}  // namespace

// Any flavor other than MacOS gets the Windows rules.
bool UsesMacKeyboard(const core::PlatformRules& rules) {
    return rules.flavor == core::PlatformFlavor::MacOS;
}

std::span<const KeyName> KeyNameTable(const core::PlatformRules& rules) {
    if (UsesMacKeyboard(rules)) return kMacKeyNames;
    return kWindowsKeyNames;
}

int ParseShortcut(std::string_view input, const core::PlatformRules& rules) {
    // Spaces and tabs are dropped first, so "Ctrl + F3" and "Ctrl+F3" parse alike.
    const bool mac = UsesMacKeyboard(rules);
    std::string text;
    for (char c : input)
        if (c != ' ' && c != '\t') text.push_back(c);
    text = UpperAscii(text);
    if (text.empty()) return 0;

    // A trailing "+" or "-" after a separator is the key itself.
    int key = 0;
    // These tests run before dashes turn into plus signs, because afterwards "Ctrl+-" and "Ctrl++"
    // would look the same. Example: "CTRL+-" sets key to Minus, then becomes "CTRL++". The name
    // after its last "+" is empty, so the table lookup below is skipped.
    if (EndsWith(text, "++") || EndsWith(text, "-+"))
        key = FindKeyByName("Plus", rules);
    else if (EndsWith(text, "+-") || EndsWith(text, "--"))
        key = FindKeyByName("Minus", rules);
    // From here dash and plus are one separator, so "Cmd-Shift-S" becomes "CMD+SHIFT+S".
    for (char& c : text)
        if (c == '-') c = '+';

    int modifiers = 0;
    // "Cmd" sets the Command bit under the macOS rules and Ctrl otherwise. Writing both "Cmd" and
    // "Ctrl" just ORs the same bit twice under the Windows rules.
    const int commandBit = mac ? kShortcutCommand : kShortcutCtrl;
    if (Contains(text, "CMD+") || Contains(text, kSymbolCommand)) modifiers |= commandBit;
    if (Contains(text, "CTRL+") || Contains(text, kSymbolControl)) modifiers |= kShortcutCtrl;
    if (Contains(text, "SHIFT+") || Contains(text, kSymbolShift)) modifiers |= kShortcutShift;
    if (Contains(text, "ALT+") || Contains(text, kSymbolOption)) modifiers |= kShortcutAlt;
    // Symbols are stripped after being counted, so a Command symbol followed by S leaves only "S"
    // as the key name.
    for (std::string_view symbol : {kSymbolCommand, kSymbolControl, kSymbolShift, kSymbolOption})
        RemoveAll(text, symbol);

    // The key name is whatever follows the last separator, or the whole text when there is none.
    const std::size_t lastPlus = text.rfind('+');
    const std::string name = lastPlus == std::string::npos ? text : text.substr(lastPlus + 1);
    // A single character is taken directly. Letters become lowercase codes under the macOS rules
    // ("S" gives 's') and stay uppercase under the Windows rules. A double quote stands for the
    // key that carries it.
    if (name.size() == 1) {
        const char c = name[0];
        if (c >= 'A' && c <= 'Z')
            key = mac ? c - 'A' + 'a' : c;
        else if (c >= '0' && c <= '9')
            key = c;
        else if (c == '"')
            key = mac ? kMacKeyQuote : kKeyQuote;  // the key that carries '
    } else if (!mac && name.size() > 1 && name[0] == 'F') {
        int n = 0;
        bool digits = true;
        for (std::size_t i = 1; i < name.size() && digits; ++i) {
            if (name[i] < '0' || name[i] > '9' || n > kFunctionKeyCount)
                digits = false;
            else
                n = n * 10 + (name[i] - '0');
        }
        if (digits && n >= 1 && n <= kFunctionKeyCount) key = kFunctionKeyBase + n;
    }
    // Names such as "PgUp" or "Slash" come from the table. A key already set by the trailing-sign
    // test is kept.
    if (key == 0 && !name.empty()) key = FindKeyByName(name, rules);
    // Modifiers with no recognised key yield 0, never a bare modifier code.
    if (key == 0) return 0;
    return key | modifiers;
}

// Negative styles count as plain. A code whose key has no name formats as empty, modifiers
// included, and JudgeCapturedShortcut relies on that.
std::string FormatShortcut(int code, int style, const core::PlatformRules& rules) {
    if (style < 0) style = ShortcutStylePlain;
    const std::string keyText = KeyText(code & kShortcutKeyMask, rules);
    if (keyText.empty()) return {};
    const bool mac = UsesMacKeyboard(rules);

    // Symbol style ignores the spacing and dash bits and always orders Control, Option, Shift,
    // Command. The Command symbol is never added under the Windows rules.
    if (style & ShortcutStyleSymbols) {
        std::string out;
        if (code & kShortcutCtrl) out += kSymbolControl;
        if (code & kShortcutAlt) out += kSymbolOption;
        if (code & kShortcutShift) out += kSymbolShift;
        if (mac && (code & kShortcutCommand)) out += kSymbolCommand;
        return out + keyText;
    }

    // Example: Ctrl|Shift|'K' with Spaced|Dash gives the separator " - " and the text "Ctrl -
    // Shift - K".
    std::string separator = (style & ShortcutStyleDash) ? "-" : "+";
    if (style & ShortcutStyleSpaced) separator = " " + separator + " ";
    struct Modifier {
        int bit;
        const char* name;
    };
    // The Windows order has no Command entry, so that bit never prints there. The macOS order puts
    // Alt before Shift.
    static constexpr Modifier kWindowsOrder[] = {
        {kShortcutCtrl, "Ctrl"}, {kShortcutShift, "Shift"}, {kShortcutAlt, "Alt"}};
    static constexpr Modifier kMacOrder[] = {
        {kShortcutCtrl, "Ctrl"}, {kShortcutAlt, "Alt"}, {kShortcutShift, "Shift"}, {kShortcutCommand, "Cmd"}};
    std::string out;
    auto add = [&](std::span<const Modifier> order) {
        for (const Modifier& m : order)
            if (code & m.bit) out += std::string(m.name) + separator;
    };
    if (mac)
        add(kMacOrder);
    else
        add(kWindowsOrder);
    return out + keyText;
}

std::string DescribeShortcut(int code, int style, const core::PlatformRules& rules) {
    // Only forwards, so both names always give the same text.
    return FormatShortcut(code, style, rules);
}

namespace {

// Translation keys. Refuse stores the key and also translates it into the message.
constexpr std::string_view kMessageReserved = "Shortcuts.Reserved";
constexpr std::string_view kMessageReservedOS = "Shortcuts.ReservedOS";
constexpr std::string_view kMessageNoModifier = "Shortcuts.NoModifier";
constexpr std::string_view kMessageNotRecognized = "Shortcuts.NotRecognized";

// Keys and modifiers that Windows keeps for itself.
constexpr int kWindowsReservedCodes[] = {
    kShortcutShift | kKeyEscape,
    kShortcutCtrl | kKeyEscape,
    kShortcutCtrl | kShortcutShift | kKeyEscape,
    kShortcutAlt | kKeyTab,
    kShortcutAlt | kShortcutShift | kKeyTab,
    kShortcutAlt | kKeyReturn,
    kShortcutAlt | kKeyEscape,
    kShortcutAlt | kKeySpace,
    kShortcutAlt | (kKeyF1 + 3),  // Alt+F4
    kShortcutCtrl | kShortcutAlt | kKeyDelete,
};

// Each entry is compared with the whole code, so Command+q is reserved but Command+Shift+q is not.
// The 'q' is lowercase because letters under the macOS rules are lowercase codes.
constexpr int kMacReservedCodes[] = {
    kShortcutCommand | 'q',
    kShortcutCommand | kMacKeyComma,
    kShortcutCommand | kMacKeySpace,
};

// Macos key codes that may stand alone: PageUp, PageDown, Home, End, Insert, F1..F12.
bool IsMacStandaloneKey(int key) {
    // The names are resolved through the macOS table on each call, so the codes always follow that
    // table.
    static constexpr std::string_view kNames[] = {"PageUp", "PageDown", "Home", "End", "Insert", "F1",
                                                  "F2",     "F3",       "F4",   "F5",  "F6",     "F7",
                                                  "F8",     "F9",       "F10",  "F11", "F12"};
    for (std::string_view name : kNames)
        if (FindKeyByName(name, core::kMacRules) == key) return true;
    return false;
}

// Why the last ValidateShortcut refused a code: the translation key and the translated
// text (with NAME = the shortcut).
struct ShortcutCheckState {
    std::string messageKey;
    std::string message;
};

// One process-wide state in a function-local static. Each Refuse overwrites it and only
// ResetShortcutCheck clears it. An accepted code leaves the previous message in place.
ShortcutCheckState& ShortcutCheck() {
    static ShortcutCheckState state;
    return state;
}

// Always returns false, so a check can end with return Refuse(...). The message shows the code in
// plain style, after any keypad folding.
bool Refuse(std::string_view key, int code, const core::PlatformRules& rules) {
    ShortcutCheckState& state = ShortcutCheck();
    state.messageKey = std::string(key);
    state.message = core::TranslateWithValue("NAME", FormatShortcut(code, ShortcutStylePlain, rules), key);
    return false;
}

// Matches a code equal to the default of any locked entry. Entries whose default is 0 are skipped,
// so an empty code never matches.
bool IsLockedDefault(const MenuDefinition* definition, int code) {
    if (!definition) return false;
    for (const MenuEntry& entry : definition->entries)
        if ((entry.flags & MenuEntryLocked) && entry.defaultShortcut != 0 && entry.defaultShortcut == code)
            return true;
    return false;
}

}  // namespace

void ResetShortcutCheck() {
    ShortcutCheck() = ShortcutCheckState{};
}

const std::string& ShortcutMessage() {
    return ShortcutCheck().message;
}

const std::string& ShortcutMessageKey() {
    return ShortcutCheck().messageKey;
}

bool ValidateShortcut(int code, int* out, const MenuDefinition* definition,
                      const core::PlatformRules& rules) {
    const bool mac = UsesMacKeyboard(rules);
    int key = code & kShortcutKeyMask;
    const int modifiers = code & kShortcutModifierMask;
    // Keypad digits fold onto digit keys under the Windows rules: keypad 5 (101) minus the offset
    // 48 gives '5' (53). Every later check and out see the folded code.
    if (!mac && key >= kKeyPad0 && key <= kKeyPad9) {
        key -= kKeypadDigitOffset;
        code = key | modifiers;
    }
    // Locked defaults are tested first, so they report Reserved even when they are also on a
    // platform list.
    if (IsLockedDefault(definition, code)) return Refuse(kMessageReserved, code, rules);

    if (mac) {
        // A code of modifiers alone reports ReservedOS under the macOS rules but NotRecognized
        // under the Windows rules.
        if (key == 0) return Refuse(kMessageReservedOS, code, rules);
        for (int reserved : kMacReservedCodes)
            if (code == reserved) return Refuse(kMessageReservedOS, code, rules);
        if (key == kMacKeyReturn || key == kMacKeyEscape) return Refuse(kMessageReserved, code, rules);
        // Shift does not count here: a plain letter or Shift+letter needs Control, Option or
        // Command unless it is a standalone key.
        if (!IsMacStandaloneKey(key) && !(modifiers & (kShortcutCtrl | kShortcutAlt | kShortcutCommand)))
            return Refuse(kMessageNoModifier, code, rules);
    } else {
        // A code of modifiers alone can never be pressed as a shortcut.
        if (key == 0) return Refuse(kMessageNotRecognized, code, rules);
        for (int reserved : kWindowsReservedCodes)
            if (code == reserved) return Refuse(kMessageReservedOS, code, rules);
        if (key == kKeyCapsLock) return Refuse(kMessageReservedOS, code, rules);
        if (key == kKeyReturn || key == kKeyEscape) return Refuse(kMessageReserved, code, rules);
        // The range 33..36 covers PageUp, PageDown, End and Home in the Windows table.
        const bool standalone =
            (key >= kKeyPageUp && key <= kKeyHome) || key == kKeyInsert || (key >= kKeyF1 && key <= kKeyF12);
        if (!standalone && !(modifiers & (kShortcutCtrl | kShortcutAlt)))
            return Refuse(kMessageNoModifier, code, rules);
    }
    // out is written only on acceptance, so ApplyShortcutOverrides can pass the same variable it
    // is validating.
    if (out) *out = code;
    return true;
}

void ApplyShortcutOverrides(MenuDefinition& definition, const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
        // Without a tab, the whole line is the mmid and the shortcut text is empty, which removes
        // the command's shortcut.
        const std::size_t tab = line.find('\t');
        std::string mmid = line.substr(0, tab);
        std::replace(mmid.begin(), mmid.end(), '_', '.');
        MenuEntry* entry = FindMenuEntry(&definition, mmid);
        if (!entry) continue;
        const std::string text = tab == std::string::npos ? std::string() : line.substr(tab + 1);
        if (text.empty()) {
            entry->shortcut = 0;
            continue;
        }
        int code = ParseShortcut(text, definition.rules);
        // Unparseable or refused text leaves the entry unchanged. A refusal still overwrites the
        // shared check message.
        if (code == 0 || !ValidateShortcut(code, &code, &definition, definition.rules)) continue;
        // A shortcut belongs to one command: the others lose it.
        for (MenuEntry& other : definition.entries)
            if (other.shortcut == code) other.shortcut = 0;
        // This is set after the sweep, which may already have cleared this entry if it held the
        // code.
        entry->shortcut = code;
    }
}

}  // namespace mainwindow
