// Context help (F1): the documentation page for the word at the caret of the active
// document, chosen through the help-index interface and shown by the main window.
#pragma once

#include "editor/context_help.h"

namespace mainwindow {

// The help the context help looks into: the documentation folder and start page of the
// current compiler's installation and whether it is a new-style one. Its index is
// empty until the help browser hands its index over through the lookup.
editor::HelpSource CurrentHelpSource();

// Without documentation only the sidebar's help tab comes forward. New-style
// documentation opens its home page with the desktop's opener; otherwise the chosen
// page is shown in the help view.
void OpenContextHelp();

}  // namespace mainwindow
