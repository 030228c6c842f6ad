// The help's sidebar panel: the help tab's buttons above the help view, their clicks, and
// context help, which may pop the help out into its own window.
#pragma once

namespace mainwindow {

// The sidebar's help buttons.
void HandleHelpButton(int button);
// Command 129: help for the word at the active document's caret.
void OpenContextHelp();

}  // namespace mainwindow
