// Files the program looks for beside a language installation's compiler or in a build
// folder: the documentation builder, and the configuration file of a target's build.
// The folder contents come from the caller; nothing here reads the disk.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "logic/platform_rules.h"

namespace compile {

inline constexpr const char* kMakedocsNameWindows = "makedocs_winnt.exe";
inline constexpr const char* kMakedocsNameMac = "makedocs_macos";
inline constexpr const char* kMakedocsNameLinux = "makedocs_linux";

// The name of the platform in a new-style installation's layout: its compilers live in
// "bin/<platform>/" with their configuration "env_<platform>.txt" ("linux", "windows",
// "macos").
std::string InstallationPlatformName(const core::PlatformRules& rules = core::CurrentPlatformRules());
// "env_<platform>.txt": the configuration file a new-style compiler reads beside itself.
std::string NewStyleConfigFileName(const core::PlatformRules& rules = core::CurrentPlatformRules());
// The installation root of a compiler executable, with a trailing separator: the folder
// that holds "bin". The compiler lies in "bin/" or in "bin/<platform>/" below it; a
// compiler elsewhere counts the parent of its folder as the root. "" without a path.
std::string InstallationRootOf(std::string_view compilerPath,
                               const core::PlatformRules& rules = core::CurrentPlatformRules());

// The documentation builder's file name on the platform.
std::string MakedocsFileName(const core::PlatformRules& rules = core::CurrentPlatformRules());
// The folder of the compiler executable + the builder's name; "" without a compiler.
std::string GetMakedocsPath(std::string_view compilerPath,
                            const core::PlatformRules& rules = core::CurrentPlatformRules());

// The configuration files of a target's build folder, the first present one wins.
inline constexpr std::array<const char*, 3> kTargetConfigNames = {"config.cxs", "CONFIG.MONKEY",
                                                                  "CONFIG.TXT"};

// The first of kTargetConfigNames that the folder holds: its exact name, else a file
// whose name equals it ignoring letter case (installations are made on systems that
// ignore case); "" when none. `fileNames` are the names of the folder's files.
std::string FindTargetConfigFile(std::string_view buildFolder, const std::vector<std::string>& fileNames,
                                 const core::PlatformRules& rules = core::CurrentPlatformRules());

// What the Edit Target Configuration command does.
enum class TargetConfigAction {
    Nothing,       // no document
    NotYetSaved,   // information "Messages.NotYetSaved"
    NoTarget,      // information "Messages.NoTargets"
    Open,          // open `path` as a document
    NoConfigFile,  // information "Messages.NoConfigFile" naming the target
};
struct TargetConfigRequest {
    bool haveDocument = false;  // the main build document, else the active one
    std::string documentPath;   // "" for a document never saved
    bool haveTarget = false;    // a target is selected
    std::string targetDisplayName;
    std::string buildFolder;                    // the target build folder of the document
    std::vector<std::string> buildFolderFiles;  // the names of its files
};
struct TargetConfigDecision {
    TargetConfigAction action = TargetConfigAction::Nothing;
    std::string path;
};
TargetConfigDecision DecideTargetConfig(const TargetConfigRequest& request,
                                        const core::PlatformRules& rules = core::CurrentPlatformRules());
// The translated information for the actions that show one ("" for the others).
std::string TargetConfigMessage(TargetConfigAction action, const std::string& targetDisplayName);

}  // namespace compile
