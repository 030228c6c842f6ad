/*
 * Turns a build request into compiler arguments and works out where a compiler writes its build
 * folder. BuildCompilerArguments picks one of several token templates by compiler family and fills
 * the placeholders of each token. GetBuildFolder derives the folder from the document path,
 * climbing out of any build folder the document sits inside. GetTargetBuildFolder adds the
 * target's sub-folder to that result.
 */
#include "logic/build_commands.h"

#include <algorithm>

#include "logic/paths.h"
#include "logic/text_helpers.h"

namespace compile {

namespace {

using Template = std::vector<const char*>;

// One token per argument; placeholders are filled inside a token and never split it.
const Template kWakeRun = {"app",   "-run", "-apptype=%APPTYPE%", "-target=%TARGET%", "-config=%CONFIG%",
                           "%FILE%"};
const Template kWakeBuild = {"app",   "-build", "-apptype=%APPTYPE%", "-target=%TARGET%", "-config=%CONFIG%",
                             "%FILE%"};
const Template kMakeappRun = {"makeapp",          "-run",  "-apptype=%APPTYPE%", "-target=%TARGET%",
                              "-config=%CONFIG%", "%FILE%"};
const Template kMakeappBuild = {"makeapp",          "-build",           "-apptype=%APPTYPE%",
                                "-target=%TARGET%", "-config=%CONFIG%", "%FILE%"};
const Template kMakeappPlain = {"makeapp", "-target=%TARGET%", "-config=%CONFIG%", "%FILE%"};
const Template kOldStyleRun = {"-target=%TARGET%", "-config=%CONFIG%", "-run", "%FILE%"};
const Template kOldStyleBuild = {"-target=%TARGET%", "-config=%CONFIG%", "%FILE%"};

constexpr const char* kAppTypeArgument = "-apptype=%APPTYPE%";
constexpr const char* kAppType = "gui";

// Old-style compilers are chosen first, then wake, then makeapp variants that list targets. The
// plain makeapp template has no run flag, so `launch` has no effect for it.
const Template& ChooseTemplate(const BuildCommandRequest& request) {
    if (!request.newStyle) return request.launch ? kOldStyleRun : kOldStyleBuild;
    if (request.isWake) return request.launch ? kWakeRun : kWakeBuild;
    if (request.listsTargets) return request.launch ? kMakeappRun : kMakeappBuild;
    return kMakeappPlain;
}

// Only these four target rows get -apptype; other rows have the token dropped in new-style
// templates.
bool TakesAppType(int targetRow) {
    return targetRow == kTargetDesktop || targetRow == kTargetWindows || targetRow == kTargetLinux ||
           targetRow == kTargetMacOS;
}

// Replaces every placeholder of the token in one pass, so a value that itself looks
// like a placeholder stays as it is.
std::string FillToken(const std::string& token,
                      const std::vector<std::pair<std::string, std::string>>& values) {
    std::string out;
    std::size_t pos = 0;
    while (pos < token.size()) {
        bool replaced = false;
        for (const auto& [name, value] : values) {
            if (core::EqualsNoCase(std::string_view(token).substr(pos, name.size()), name)) {
                out += value;
                pos += name.size();
                replaced = true;
                break;
            }
        }
        if (!replaced) out += token[pos++];
    }
    return out;
}

}  // namespace

std::vector<std::string> BuildCompilerArguments(const BuildCommandRequest& request,
                                                const core::PlatformRules& rules) {
    std::string file = request.buildFile;
    if (rules.flavor == core::PlatformFlavor::Windows) std::replace(file.begin(), file.end(), '\\', '/');
    // New-style compilers get the configuration name in lower case; old-style ones get it
    // unchanged.
    std::string config = request.newStyle ? core::ToLowerText(BuildConfigName(request.debug))
                                          : std::string(BuildConfigName(request.debug));
    const std::vector<std::pair<std::string, std::string>> values = {
        {"%TARGET%", request.targetName}, {"%CONFIG%", config}, {"%APPTYPE%", kAppType}, {"%FILE%", file}};
    std::vector<std::string> args;
    for (const char* token : ChooseTemplate(request)) {
        if (request.newStyle && std::string(token) == kAppTypeArgument && !TakesAppType(request.targetRow))
            continue;
        args.push_back(FillToken(token, values));
    }
    return args;
}

// Only a plain blank triggers quoting. With keepEmpty true, "" comes back as "" instead of two
// double quotes.
std::string QuoteIfSpaced(const std::string& text, bool keepEmpty) {
    if (text.empty()) return keepEmpty ? text : "\"\"";
    if (text.find(' ') == std::string::npos) return text;
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') return text;
    return "\"" + text + "\"";
}

std::string FormatCommandForLog(const std::string& compilerPath, const std::vector<std::string>& args) {
    std::string line = core::PathFileName(compilerPath);
    // keepEmpty is false here, so an empty argument shows up in the log as two double quotes.
    for (const auto& arg : args) line += " " + QuoteIfSpaced(arg, false);
    return line;
}

std::string GetBuildFolder(const std::string& documentPath, bool versioned,
                           const std::string& compilerVersionText, const core::PlatformRules& rules) {
    if (documentPath.empty()) return "";
    std::string sep(1, rules.separator);
    std::string suffix = ".build";
    if (versioned) {
        // The second blank-separated word of the trimmed version text is taken up to the next
        // blank and lowercased. "x V86 y" gives ".buildv86", while a one-word text leaves the
        // suffix as ".build".
        std::string words(core::TrimBlanks(compilerVersionText));
        std::size_t blank = words.find(' ');
        std::string second = blank == std::string::npos ? "" : words.substr(blank + 1);
        second = second.substr(0, second.find(' '));
        suffix += core::ToLowerText(second);
    }
    suffix += sep;
    std::string folder = core::PathFolder(documentPath, rules);
    if (rules.acceptsForwardSlash) std::replace(folder.begin(), folder.end(), '/', rules.separator);
    std::string name = core::PathFileName(documentPath, true, rules);
    const std::string lowerSuffix = core::ToLowerText(suffix);
    // Climb out of folders a compiler made: "game.build/html5/" belongs to "game".
    while (!folder.empty() && folder.find(suffix) != std::string::npos) {
        std::string lowerFolder = core::ToLowerText(folder);
        if (lowerFolder.size() >= lowerSuffix.size() &&
            lowerFolder.compare(lowerFolder.size() - lowerSuffix.size(), lowerSuffix.size(), lowerSuffix) ==
                0) {
            std::string own = core::GetLastPathPart(folder, rules);
            name = own.substr(0, own.find('.'));
        }
        folder = core::GetParentFolder(folder, rules);
    }
    return folder + name + suffix;
}

std::string GetTargetBuildFolder(const std::string& documentPath, const TargetState& targets, int targetRow,
                                 const std::string& compilerVersionText, const core::PlatformRules& rules) {
    std::string folder =
        GetBuildFolder(documentPath, targets.compilerVersionNumber > kUnversionedBuildFolderLimit,
                       compilerVersionText, rules);
    // The base folder is returned unchanged for an empty path, when no targets are available, or
    // for a negative row. The same happens when the row's sub-folder name is empty.
    if (folder.empty() || targets.availableCount <= 0 || targetRow < 0) return folder;
    std::string sub = TargetBuildFolderName(targets, targetRow);
    return sub.empty() ? folder : folder + sub + std::string(1, rules.separator);
}

}  // namespace compile
