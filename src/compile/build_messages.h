// Message boxes titled as the program's, for the build's commands and the compiler list
// alike (the compiler list sits below the rest of the build, so these stand apart).
#pragma once

#include <string>

namespace compile {

inline constexpr const char* kMessageTitle = "Vostrel";

// Yes/No question; true for Yes.
bool AskYesNo(const std::string& text);
void ShowWarning(const std::string& text);
void ShowInformation(const std::string& text);

}  // namespace compile
