#include "platform/shell_text.h"

#include "core/paths.h"

namespace platform {

namespace {

constexpr std::string_view kSchemeMark = "://";
constexpr std::string_view kDefaultScheme = "http://";

}  // namespace

std::string ShellOpenTarget(std::string_view text, bool keep, const core::PlatformRules& rules) {
    if (text.empty()) return {};
    // A local path given to the opener as an address would send it to a web browser.
    if (keep || text.find(kSchemeMark) != std::string_view::npos || core::IsAbsolutePath(text, rules))
        return std::string(text);
    return std::string(kDefaultScheme) + std::string(text);
}

}  // namespace platform
