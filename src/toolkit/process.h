// Child processes, started from an argument vector (never a shell string).
#pragma once

#include <string>
#include <vector>

namespace tk {

// Starts the program detached (it outlives us) in the working folder. True on success.
bool StartDetachedProcess(const std::string& program, const std::vector<std::string>& args,
                          const std::string& workingFolder);

}  // namespace tk
