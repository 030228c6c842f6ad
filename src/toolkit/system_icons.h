// The desktop's icons for files and folders, from its icon theme.
#pragma once

#include <string>

namespace tk {

// A new image of size x size with the desktop's icon for a folder or for a file: an
// existing file is asked for its own icon, any other name is taken as a type by its
// extension ("x.png"). -1 when the desktop has no icon for it (or size is not positive).
int LoadSystemFileIcon(const std::string& name, bool folder, int size);

}  // namespace tk
