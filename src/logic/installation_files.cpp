/*
 * Works out files of a compiler installation from the compiler's path and the platform flavor.
 * These are the platform name and the configuration file named after it, the installation root,
 * the makedocs tool's path and the target configuration file in a build folder. DecideTargetConfig
 * turns a request into one action, and TargetConfigMessage gives the text shown for it.
 */
#include "logic/installation_files.h"

#include <algorithm>

#include "logic/paths.h"
#include "logic/text_helpers.h"
#include "logic/translations.h"

namespace compile {

namespace {

constexpr const char* kNotYetSavedKey = "Messages.NotYetSaved";
constexpr const char* kNoTargetsKey = "Messages.NoTargets";
constexpr const char* kNoConfigFileKey = "Messages.NoConfigFile";
constexpr const char* kTargetPlaceholder = "TARGET";

constexpr const char* kBinFolderName = "bin";
constexpr const char* kNewStyleConfigPrefix = "env_";
constexpr const char* kNewStyleConfigExtension = ".txt";

}  // namespace

std::string InstallationPlatformName(const core::PlatformRules& rules) {
    // The Linux case, and any value outside the listed ones, give "linux".
    switch (rules.flavor) {
        case core::PlatformFlavor::Windows:
            return "windows";
        case core::PlatformFlavor::MacOS:
            return "macos";
        case core::PlatformFlavor::Linux:
            break;
    }
    return "linux";
}

std::string NewStyleConfigFileName(const core::PlatformRules& rules) {
    // On Windows this gives "env_windows.txt".
    return kNewStyleConfigPrefix + InstallationPlatformName(rules) + kNewStyleConfigExtension;
}

std::string InstallationRootOf(std::string_view compilerPath, const core::PlatformRules& rules) {
    // Without a compiler path there is no root.
    if (compilerPath.empty()) return "";
    const std::string folder = core::PathFolder(compilerPath, rules);
    const std::string parent = core::GetParentFolder(folder, rules);
    // "bin/<platform>/wake": the folder above the platform's is "bin".
    if (!core::EqualsNoCase(core::GetLastPathPart(folder, rules), kBinFolderName) &&
        core::EqualsNoCase(core::GetLastPathPart(parent, rules), kBinFolderName))
        return core::GetParentFolder(parent, rules);
    return parent;
}

std::string MakedocsFileName(const core::PlatformRules& rules) {
    switch (rules.flavor) {
        case core::PlatformFlavor::Windows:
            return kMakedocsNameWindows;
        case core::PlatformFlavor::MacOS:
            return kMakedocsNameMac;
        case core::PlatformFlavor::Linux:
            return kMakedocsNameLinux;
    }
    // Reached only for a flavor value outside the listed cases.
    return kMakedocsNameLinux;
}

std::string GetMakedocsPath(std::string_view compilerPath, const core::PlatformRules& rules) {
    if (compilerPath.empty()) return "";
    // Without a compiler path there is no makedocs path; otherwise the flavor's makedocs name is
    // appended to the compiler's folder.
    return core::PathFolder(compilerPath, rules) + MakedocsFileName(rules);
}

std::string FindTargetConfigFile(std::string_view buildFolder, const std::vector<std::string>& fileNames,
                                 const core::PlatformRules& rules) {
    if (buildFolder.empty()) return "";
    const std::string folder = core::EnsureTrailingBackslash(buildFolder, rules);
    // Names are tried in the order of kTargetConfigNames; the first name with any match wins, even
    // when a later name matches exactly.
    for (const char* wanted : kTargetConfigNames) {
        // An exact match is preferred over case variants of the same name.
        if (std::find(fileNames.begin(), fileNames.end(), wanted) != fileNames.end()) return folder + wanted;
        // The smallest of several case variants, so every run picks the same one.
        const std::string* variant = nullptr;
        for (const std::string& name : fileNames)
            if (core::EqualsNoCase(name, wanted) && (!variant || name < *variant)) variant = &name;
        if (variant) return folder + *variant;
    }
    return "";
}

TargetConfigDecision DecideTargetConfig(const TargetConfigRequest& request,
                                        const core::PlatformRules& rules) {
    // The checks run in this order, and the first one that fails decides the action and so the
    // message.
    if (!request.haveDocument) return {TargetConfigAction::Nothing, ""};
    if (request.documentPath.empty()) return {TargetConfigAction::NotYetSaved, ""};
    if (!request.haveTarget) return {TargetConfigAction::NoTarget, ""};
    std::string path = FindTargetConfigFile(request.buildFolder, request.buildFolderFiles, rules);
    if (path.empty()) return {TargetConfigAction::NoConfigFile, ""};
    return {TargetConfigAction::Open, std::move(path)};
}

std::string TargetConfigMessage(TargetConfigAction action, const std::string& targetDisplayName) {
    switch (action) {
        case TargetConfigAction::NotYetSaved:
            return core::Translate(kNotYetSavedKey);
        case TargetConfigAction::NoTarget:
            return core::Translate(kNoTargetsKey);
        case TargetConfigAction::NoConfigFile:
            // The target's display name takes the place of TARGET in the text.
            return core::TranslateWithValue(kTargetPlaceholder, targetDisplayName, kNoConfigFileKey);
        case TargetConfigAction::Nothing:
        case TargetConfigAction::Open:
            // Nothing and Open need no message and give an empty text.
            break;
    }
    return "";
}

}  // namespace compile
