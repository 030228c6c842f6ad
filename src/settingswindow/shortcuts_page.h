// The shortcut page: one row per command of the menu definition, holding the shortcut
// being edited. Changes stay in the rows until Apply.
#pragma once

namespace settingswindow {

// Rows from the menu definition (built once with the window).
void FillShortcutList();
// Every row's code and text from its entry's current shortcut (the window opens).
void ShowShortcutTexts();
// Stores every changed row's code in its entry; true when one changed.
bool CommitShortcutList();
// The code a row holds (0 = none), and setting it.
int RowShortcut(int row);
void SetRowShortcut(int row, int code);

}  // namespace settingswindow
