// The macOS counterparts of the shell procedures: the system's "open" tool, given its
// arguments as a vector.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace macplat {

struct ShellHooks {
    // Starts a program detached (default tk::StartDetachedProcess in no particular folder).
    std::function<bool(const std::string& program, const std::vector<std::string>& args)> startProgram;
};
ShellHooks& Shell();

// Opens a document or address with the system (see platform::ShellOpenTarget).
bool OpenWithShell(const std::string& text, bool keep);
// Reveals the file or folder in the Finder. Nothing happens for "" or a missing path.
bool ShowInExplorer(const std::string& path);

}  // namespace macplat
