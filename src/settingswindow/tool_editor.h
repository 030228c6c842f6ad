// The tool editor (window 6): edits one tool of the tools page's working copy, or makes
// a new one, with its triggers, options and the five tool shortcuts. It is a child of the
// settings window, which is disabled while it is open. OK writes into the working copy;
// tool shortcuts go into the shortcut page's rows; both reach the program only when the
// settings window applies.
#pragma once

#include "toolkit/events.h"

namespace settingswindow {

// True while window 6 is open.
bool IsToolEditorOpen();
// Opens the editor for the working copy's tool at `tool`, or for a new tool (-1); a new
// tool starts with the executable requester. Nothing while the editor is open.
void OpenToolEditor(int tool);
// Closes the editor, taking its fields into the working copy when `accept`.
void CloseToolEditor(bool accept);
// The event handler of window 6.
int HandleToolEditorEvent(const tk::ToolkitEvent& event);
// The popup menu of the macro tokens over window 6.
void ShowMacroMenu();
// The text of tool-shortcut row `slot` (0 to 4), or of all five (-1).
void ShowToolShortcutRows(int slot);
// The user presses a key for tool shortcut `slot` (0 to 4).
void AssignToolShortcut(int slot);

// Opens the tool editor for the selected row's tool, or with no row selected and
// `allowNew` for a new tool.
void EditSelectedTool(bool allowNew);

}  // namespace settingswindow
