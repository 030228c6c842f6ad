// What the platform layers hand to the system's opener: the same rule on every
// platform, with the path rules of the platform it runs on.
#pragma once

#include <string>
#include <string_view>

#include "core/platform_rules.h"

namespace platform {

// The text the system's opener gets for a document or address: "" for an empty text;
// the text unchanged when `keep` is set, when it holds "://" (an address or file URL)
// or when it is an absolute path by the rules; otherwise "http://" + the text (a bare
// host name such as "example.com/docs").
std::string ShellOpenTarget(std::string_view text, bool keep, const core::PlatformRules& rules);

}  // namespace platform
