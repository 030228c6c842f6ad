// The shortcut page: one row per listed command of the menu definition, holding the
// shortcut being edited. Changes stay in the rows until Apply; closing the window
// without applying leaves every entry's shortcut as it was.
#pragma once

#include <string_view>

namespace settingswindow {

// Rows from the menu definition (built once with the window).
void FillShortcutList();
// Every row's code and text from its entry's current shortcut (the window opens).
void ShowShortcutTexts();
// Stores every changed row's code in its unlocked entry; true when one changed.
bool CommitShortcutList();

// The user presses a new shortcut for the row (-1: the selected row). Cancelling the
// capture changes nothing.
void CaptureRowShortcut(int row);
// Empties the row (-1: the selected row).
void ClearShortcutRow(int row);
// The row takes its command's default shortcut (-1: the selected row).
void RestoreDefaultShortcut(int row);
// Every row shows its command's default shortcut.
void ResetAllShortcuts();

// The code the row of a command holds (0: none, or no such row).
int EntryRowShortcut(std::string_view mmid);
// Gives the row of a command a code as the page does (other rows with it lose it); the
// command's own shortcut changes only when the user applies.
void SetEntryRowShortcut(std::string_view mmid, int code);

}  // namespace settingswindow
