#include "core/folder_requester.h"

#include <string_view>

#include "logic/paths.h"
#include "toolkit/dialogs.h"

namespace core {
namespace {

constexpr std::string_view kDefaultFolderTitle = "Path";
// The macOS folder dialog opens at the root only when given three slashes.
constexpr std::string_view kMacRootStart = "///";

}  // namespace

std::string ChooseFolder(const std::string& title, const std::string& startFolder,
                         const PlatformRules& rules) {
    std::string start = startFolder.empty() ? GetHomeFolder() : startFolder;
    if (rules.flavor == PlatformFlavor::MacOS && start == "/") start = kMacRootStart;
    const std::string chosen =
        tk::RequestFolder(title.empty() ? std::string(kDefaultFolderTitle) : title, start);
    return chosen.empty() ? std::string() : EnsureTrailingBackslash(chosen, rules);
}

}  // namespace core
