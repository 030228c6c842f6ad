// The main window's run-time state as a whole. Each part keeps its own record behind its
// own accessor in its own files; this puts all of them back to the start at once.
#pragma once

namespace mainwindow {

// Every part of the main window's state back to the start, hooks included (the widgets
// themselves are the toolkit's and stay).
void ResetMainWindowState();

}  // namespace mainwindow
