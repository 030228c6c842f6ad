// The modal dialog in which the user presses a new keyboard shortcut.
#pragma once

#include <string>

namespace mainwindow {

struct ShortcutDialogCaptions {
    std::string ok = "OK";
    std::string remove = "Remove";
    std::string cancel = "Cancel";
};
ShortcutDialogCaptions& ShortcutCaptions();
// Set after each language load from "Misc.OK", "Misc.Remove" and "Misc.Cancel".
void SetShortcutDialogCaptions(const std::string& ok, const std::string& remove, const std::string& cancel);

// Returns the chosen code: the captured one for OK (or Return, which takes the code
// held before Return was pressed), 0 for Remove, `cancelResult` for Cancel, Escape or
// closing the window.
int AskForShortcut(const std::string& title, const std::string& text, int current, int cancelResult,
                   int parentWindow);

}  // namespace mainwindow
