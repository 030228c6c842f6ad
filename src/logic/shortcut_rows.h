// The shortcuts page's rows, decided without a window: one row per listed command of the
// menu definition, grouped under separator rows, each holding the shortcut being edited.
// The rows change only the page's own codes; the definition's entries take them when the
// user applies.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "logic/menu_definition.h"
#include "logic/platform_rules.h"

namespace mainwindow {

struct ShortcutRow {
    int entry = -1;  // index in the definition's entries; -1 for a separator row
    std::string label;
    int code = 0;         // the shortcut the row shows (0: none)
    bool hidden = false;  // an unlisted command edited elsewhere (the tool shortcuts)
};
using ShortcutRows = std::vector<ShortcutRow>;

// The rows in the definition's order, skipping unlisted entries. A separator row goes
// before each new menu group but the first. The label is the command's plain
// translation (without a trailing ellipsis or full stop), else its own text, else its
// mmid, prefixed with the group's menu title and " · " when that has a translation.
// Every row shows its entry's current shortcut.
ShortcutRows MakeShortcutRows(const MenuDefinition& definition);
// Every row shows its entry's current shortcut again (the window opens).
void ShowCurrentShortcuts(ShortcutRows& rows, const MenuDefinition& definition);

// The row of the command named mmid. A command the page does not list gets a hidden row
// at the end, so that its edits stay with the page's until Apply as well. -1 when the
// definition has no such command.
int FindOrAddEntryRow(ShortcutRows& rows, const MenuDefinition& definition, std::string_view mmid);

// The entry of a row, or nullptr (separator, row outside the list).
const MenuEntry* RowEntry(const ShortcutRows& rows, const MenuDefinition& definition, int row);

// Gives a row a shortcut as the page does: a locked entry accepts only its default; every
// other row showing the same (non-zero) code is emptied. Returns the rows whose code
// changed; nothing for a separator or a row outside the list.
std::vector<int> SetRowShortcut(ShortcutRows& rows, const MenuDefinition& definition, int row, int code);
// Empties a row that carries an entry, locked or not (applying skips locked rows).
bool ClearRowShortcut(ShortcutRows& rows, int row);
// The row takes its entry's default shortcut, as SetRowShortcut.
std::vector<int> RestoreRowDefault(ShortcutRows& rows, const MenuDefinition& definition, int row);
// Every listed row shows its entry's default shortcut (hidden rows keep theirs).
void ResetRowsToDefaults(ShortcutRows& rows, const MenuDefinition& definition);
// Every unlocked entry whose row holds another code takes it; true when one changed.
bool CommitShortcutRows(const ShortcutRows& rows, MenuDefinition& definition);

// What a capture dialog's answer means for a row.
enum class CaptureVerdict {
    Cancelled,      // the dialog was cancelled: nothing changes
    Removed,        // Remove: the row is emptied
    Refused,        // ValidateShortcut refused it (its message says why); ask again
    NotRecognized,  // a key without a name
    Accepted,       // `code` is the normalised shortcut to set
};
// `answer` is the dialog's result, `cancelled` the value it returns for Cancel.
CaptureVerdict JudgeCapturedShortcut(int answer, int cancelled, const MenuDefinition* definition, int& code,
                                     const core::PlatformRules& rules = core::CurrentPlatformRules());

}  // namespace mainwindow
