// Where the build shows itself in the main window: fills the build's output record with
// the log views, the status bar's message field, the choice requester, the toolbar's
// build buttons and boxes and the window's poll timer.
#pragma once

namespace mainwindow {

void InstallBuildOutput();

}  // namespace mainwindow
