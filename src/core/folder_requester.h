// The folder requester, with the program's rules for its title, start and answer.
#pragma once

#include <string>

#include "logic/platform_rules.h"

namespace core {

// Title "Path" when empty, start folder the home folder when empty; the chosen folder
// with a trailing separator, "" when cancelled.
std::string ChooseFolder(const std::string& title, const std::string& startFolder,
                         const PlatformRules& rules = CurrentPlatformRules());

}  // namespace core
