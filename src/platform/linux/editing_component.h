// The editing component (Scintilla) is linked into the Linux build with the toolkit.
#pragma once

namespace platform {

// Always true: there is no separate library to find and load.
bool LoadEditingComponent();

}  // namespace platform
