/*
 * Opens addresses and files, and reveals files, through the system's open tool. The tool starts
 * detached, or through Shell().startProgram when that seam is set. Both entry points refuse empty
 * or option-like text first.
 */
#include "platform/macos/shell_mac.h"

#include "logic/platform_rules.h"
#include "platform/shell_text.h"
#include "toolkit/file_system.h"
#include "toolkit/process.h"

namespace macplat {

namespace {

constexpr const char* kOpenTool = "/usr/bin/open";
constexpr const char* kRevealOption = "-R";

bool Start(const std::vector<std::string>& args) {
    // A set startProgram hook replaces starting the tool.
    if (Shell().startProgram) return Shell().startProgram(kOpenTool, args);
    return tk::StartDetachedProcess(kOpenTool, args, "");
}

// "open" reads a leading "-" as an option; no address or absolute path starts so.
bool IsOptionLike(const std::string& text) {
    return !text.empty() && text.front() == '-';
}

}  // namespace

bool OpenWithShell(const std::string& text, bool keep) {
    const std::string target = platform::ShellOpenTarget(text, keep, core::kMacRules);
    if (target.empty() || IsOptionLike(target)) return false;
    return Start({target});
}

bool ShowInExplorer(const std::string& path) {
    // The path must exist, and "-R" makes open reveal it in the Finder instead of opening it.
    if (path.empty() || IsOptionLike(path) || !tk::ReadFileStamp(path).exists) return false;
    return Start({kRevealOption, path});
}

ShellHooks& Shell() {
    static ShellHooks state;
    return state;
}

}  // namespace macplat
