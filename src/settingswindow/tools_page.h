// The external tools page: list 135 shows a working copy of the tool list, made each time
// the window opens. Adding, editing, deleting, reordering and the check marks change the
// copy only; Apply takes it back.
#pragma once

#include "logic/external_tools.h"

namespace settingswindow {

// The copy the page edits (row i shows tool i).
compile::ToolList& ToolListCopy();
// A fresh copy of the tool list, one row per tool.
void RefillToolsList();
// Row `row` shows tool `row` of the copy anew (texts and check mark).
void ShowToolRow(int row);
// Appends a tool to the copy and its row to the list; returns the row.
int AppendToolRow(const compile::ExternalTool& tool);
// The rows' check marks into the tools' Disabled bits.
void ReadToolChecks();
// Deletes the row (-1: the selected one) and its tool from the copy.
void DeleteToolRow(int row);
// Moves the selected row up (-1) or down (1).
void MoveToolRow(int direction);
// The copy back into the tool list; whether anything changed.
bool CommitToolsList();

}  // namespace settingswindow
