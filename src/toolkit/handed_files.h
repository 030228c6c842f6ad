// Files the system asks the running program to open (the macOS Finder's double click, a
// drop on the Dock icon). The desktops here hand files to a program on its command line
// only, so on Linux the handler is never called.
#pragma once

#include <string>

namespace tk {

// Told on the GUI thread, between events, of the paths separated by TAB characters.
// nullptr: nobody is told.
using OpenFilesHandler = void (*)(const std::string& paths);
void SetOpenFilesHandler(OpenFilesHandler handler);

}  // namespace tk
