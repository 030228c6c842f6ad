// The two read-only output views of the log panel (build log 2, program output 3):
// their set-up and styles, appending and styling lines, and the commands of their
// context menu. The build presents its output in them through the build's output
// record (build_view.h).
#pragma once

#include <string>
#include <vector>

#include "compile/build_output.h"

namespace mainwindow {

// Set-up when the main window creates a view: UTF-8, no margins, read-only, no undo,
// no change reports.
void SetupOutputView(int view);
// Font and colours from the settings and the colour theme (also when they change).
void StyleOutputView(int view);
void StyleOutputViews();

void ClearLogView(int view);
// Each line and a line feed, in one step, styled from its indentation to its line feed
// in its style (kOutputStyleDefault: unstyled); then the view scrolls to the end once.
void AppendLogLines(int view, const std::vector<compile::ShownLine>& lines);
// Shows the log panel's tab (0 build log, 1 program output).
void ShowLogTab(int tab);

// Context menu commands for the view last right-clicked.
void CopyLogSelection(int view);
void SelectAllLog(int view);
void ClearLogCommand(int view);
// Saves the view's text; 7 saved, 6 failed, 2 cancelled.
int SaveLogToFile(int view);
// The Save Log command: saves, then the active editor gets the focus back.
void SaveLogCommand(int view);

}  // namespace mainwindow
