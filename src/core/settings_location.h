// Where the settings file lives: the per-user folder or the program folder (one file
// shared by everyone who runs that copy), the ".backup" copy that brings back a lost or
// emptied file, and the one-time check that the program folder can be written.
#pragma once

#include <functional>
#include <string>

#include "logic/hook_slots.h"
#include "logic/platform_rules.h"

namespace core {

inline constexpr const char* kProductName = "Vostrel";
inline constexpr const char* kSettingsFileName = "Vostrel.ini";
inline constexpr const char* kPortableMarkerName = "portable.dat";
inline constexpr const char* kBackupSuffix = ".backup";
// The company folder level: empty except in the macOS build.
inline constexpr const char* kCompanyName =
#if defined(__APPLE__)
    "Dornhal";
#else
    "";
#endif

#define VOSTREL_SETTINGS_LOCATION_HOOKS(HOOK)                                           \
    /* The folder that holds the program as the system's own procedures find it (the */ \
    /* original place of a copy the system runs from elsewhere); set at start-up. */    \
    HOOK(std::function<std::string()>, systemProgramFolder)

struct SettingsLocationState {
    std::string product;
    std::string company;
    std::string userFolder;     // with a trailing separator; empty until located
    std::string programFolder;  // with a trailing separator
    bool useProgramFolder = false;
    bool portable = false;
    bool folderCheckDone = false;
    VOSTREL_SETTINGS_LOCATION_HOOKS(VOSTREL_DECLARE_SLOT)
    // Seams for tests (tests run as root, so file modes cannot refuse a write):
    std::function<std::string()> programFolderSource;                 // default: the program file's folder
    std::function<bool(const std::string& folder)> isFolderWritable;  // default: IsFolderWritable
};

SettingsLocationState& SettingsLocation();
// Clears the location (seams included).
void ResetSettingsLocation();

// --- The per-user folder rules, pure so that every flavour is tested here ---

// Windows: LOCALAPPDATA, else APPDATA (the other order with `appDataFirst`), "/" made
// "\", one trailing "\", then company + "\" when given, then product + "\"; names pass
// through CleanFileName. Neither variable: the relative folder product + "\".
std::string WindowsUserDataFolder(const std::string& localAppData, const std::string& appData,
                                  const std::string& product, const std::string& company, bool appDataFirst);
// macOS: up to 10.6 home + "Library/Application Support/" + company + "/" + product + "/";
// later the application container folder.
std::string MacUserDataFolder(const std::string& home, const std::string& product, const std::string& company,
                              bool containerSystem);
// Linux: the user's configuration folder, $XDG_CONFIG_HOME (when absolute) else home +
// "/.config", with a trailing "/"; "" when neither is known.
std::string LinuxConfigFolder(const std::string& xdgConfigHome, const std::string& home);
// Linux: LinuxConfigFolder, then the company and product folders.
std::string LinuxUserDataFolder(const std::string& xdgConfigHome, const std::string& home,
                                const std::string& product, const std::string& company);

// The per-user folder of this build, from the environment. An empty product takes the
// stored one (and the stored company).
std::string GetUserDataFolder(const std::string& product, const std::string& company, bool appDataFirst);

bool LocateSettings(const std::string& product, const std::string& fileName, const std::string& company,
                    bool useProgramFolder, bool appDataFirst);
// The folder in use; created with its parents when asked. Empty before LocateSettings.
std::string GetSettingsFolder(bool create);
std::string GetOtherSettingsFolder();
void SetUseProgramFolder(bool flag);
bool IsPortable();
// Keeps the ".backup" copy equal to the last good settings file, or restores a missing
// or empty settings file from it.
void BackupSettings();
// True when a test file can be made in the program folder (through the seam).
bool IsProgramFolderWritable();

// Idle task: warns once when settings are to be kept next to the program but that
// folder cannot be written, and switches to the per-user folder.
void CheckSettingsFolder();

}  // namespace core
