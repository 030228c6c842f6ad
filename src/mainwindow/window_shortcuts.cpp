/*
 * Binds menu shortcuts to the secondary windows and records each binding in the MenuDefinition, so
 * RemoveWindowShortcuts can undo exactly what was bound. InstallWindowShortcuts clears a window's
 * records, then binds File.Quit and that window's listed menu ids through AddCommandShortcut and
 * InstallShortcut. SetNumpadAlias adds or removes the keypad twin of each binding.
 */
#include "mainwindow/window_shortcuts.h"

#include <algorithm>

#include "logic/shortcut_codes.h"
#include "toolkit/shortcuts.h"
#include "toolkit/windows.h"

namespace mainwindow {

namespace {

// The keypad key that types the same as the code's key, or 0.
int KeypadKeyOf(int key) {
    // Digits map by a fixed offset. Any other key without a keypad twin gives 0, which tells
    // SetNumpadAlias to do nothing.
    if (key >= '0' && key <= '9') return key + kKeypadDigitOffset;
    if (key == kKeyPlus) return kKeyPadPlus;
    if (key == kKeyMinus) return kKeyPadMinus;
    return 0;
}

struct WindowShortcutSet {
    int window;
    std::vector<std::string_view> mmids;  // besides "File.Quit"
};

const std::vector<WindowShortcutSet>& WindowShortcutSets() {
    // Built once on first use. File.Quit is added to every window separately, so these lists hold
    // only the extra entries.
    static const std::vector<WindowShortcutSet> sets = {
        {kSettingsWindow, {}},
        {kFindReplaceWindow,
         {"File.Preferences", "Edit.FindReplace", "Edit.Replace", "Edit.FindNext", "Edit.FindPrevious"}},
        {kQuickReplaceWindow, {}},
        {kHelpWindow,
         {"File.Close", "File.Preferences", "Edit.FindReplace", "Editor.ContextHelp", "Sidebar.PopOutHelp",
          "Sidebar.HelpHome", "Sidebar.HelpOpen", "Sidebar.HelpBack", "Sidebar.HelpForward"}},
        {kFindInHelpWindow, {"File.Preferences", "Edit.FindReplace", "Edit.FindNext", "Edit.FindPrevious"}},
        {kToolEditorWindow, {}},
    };
    return sets;
}

}  // namespace

void SetNumpadAlias(const MenuDefinition& definition, int window, int code, int command, bool remove) {
    if (UsesMacKeyboard(definition.rules)) return;
    const int keypad = KeypadKeyOf(code & kShortcutKeyMask);
    if (keypad == 0) return;
    // The modifier bits are kept, so Ctrl+1 becomes Ctrl with keypad 1.
    const int alias = keypad | (code & kShortcutModifierMask);
    if (remove)
        tk::RemoveWindowShortcut(window, alias);
    else
        tk::AddWindowShortcut(window, alias, command);
}

void InstallShortcut(MenuDefinition& definition, int window, int code, int command) {
    if (code == 0 || !tk::IsWindow(window)) return;
    tk::AddWindowShortcut(window, code, command);
    SetNumpadAlias(definition, window, code, command, false);
    // Only the main code is recorded; the alias is worked out again from it on removal. Nothing is
    // recorded when the window is missing or the code is 0.
    definition.installedShortcuts.push_back(InstalledShortcut{window, code});
}

void RemoveWindowShortcuts(MenuDefinition& definition, int window, int code) {
    auto matches = [&](const InstalledShortcut& s) {
        return (window == kAllWindows || s.window == window) && (code == kAllShortcuts || s.code == code);
    };
    for (const InstalledShortcut& s : definition.installedShortcuts) {
        if (!matches(s)) continue;
        tk::RemoveWindowShortcut(s.window, s.code);
        SetNumpadAlias(definition, s.window, s.code, 0, true);
    }
    // The same predicate drops the records just unbound, so the records and the bindings stay in
    // step.
    std::erase_if(definition.installedShortcuts, matches);
}

void AddCommandShortcut(MenuDefinition& definition, int window, std::string_view mmid) {
    const MenuEntry* entry = FindMenuEntry(&definition, mmid);
    if (!entry || entry->shortcut == 0) return;
    InstallShortcut(definition, window, entry->shortcut, entry->command);
}

void InstallWindowShortcuts(MenuDefinition& definition, int window) {
    for (const WindowShortcutSet& set : WindowShortcutSets()) {
        if (window != kAllWindows && window != set.window) continue;
        if (!tk::IsWindow(set.window)) continue;
        // Clearing first keeps a re-install from binding a key twice. Windows that do not exist
        // are skipped and keep their records.
        RemoveWindowShortcuts(definition, set.window, kAllShortcuts);
        AddCommandShortcut(definition, set.window, "File.Quit");
        for (std::string_view mmid : set.mmids) AddCommandShortcut(definition, set.window, mmid);
    }
}

}  // namespace mainwindow
