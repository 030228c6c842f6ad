/*
 * Decides where the settings file lives: in a per-user data folder built from platform
 * conventions, or in the program's own folder. LocateSettings must run first; it stores the
 * product, both folders and the choice in the shared SettingsLocation state, which
 * GetSettingsFolder, BackupSettings and CheckSettingsFolder then read. A portable marker file
 * beside the program forces the program folder; otherwise the newer of the two settings files
 * wins. CheckSettingsFolder later falls back to the user folder, once per run, when the program
 * folder cannot be written.
 */
#include "core/settings_location.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "core/settings.h"
#include "logic/paths.h"
#include "logic/text_helpers.h"
#include "logic/translations.h"
#include "toolkit/clipboard.h"
#include "toolkit/dialogs.h"
#include "toolkit/file_io.h"
#include "toolkit/file_system.h"
#include "toolkit/toolkit.h"

namespace core {
namespace {

namespace fs = std::filesystem;

constexpr const char* kMessageTitle = "Vostrel";
constexpr const char* kTranslocationMark = "/AppTranslocation/";
constexpr const char* kQuarantineCommand = "xattr -dr com.apple.quarantine ";

// An unset variable gives empty text, which the folder builders treat as absent.
std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

// Turns a name into a bundle-identifier part: "My Tool" becomes "mytool".
std::string LowerWithoutBlanks(const std::string& text) {
    std::string out;
    for (char c : ToLowerText(text))
        if (c != ' ') out += c;
    return out;
}

// Whole seconds of the file's modification time (rounded down, as the system keeps
// them); 0 for a missing file.
std::int64_t FileDate(const std::string& path) {
    const tk::FileStamp stamp = tk::ReadFileStamp(path);
    return stamp.regular ? tk::ModifiedSeconds(stamp) : 0;
}

// Returns -1 for a missing path and 0 for an empty file, so BackupSettings can require content by
// testing for more than 0.
std::int64_t FileSize(const std::string& path) {
    const tk::FileStamp stamp = tk::ReadFileStamp(path);
    return stamp.regular ? stamp.size : -1;
}

// Through the checked writer: a copy cut short by a crash must not leave a truncated
// settings file that the next start would take for a good one and copy over the backup.
// Failures are not reported; the next write or start tries again.
void CopyOver(const std::string& from, const std::string& to) {
    if (const auto bytes = tk::ReadWholeFile(from)) tk::WriteFileAtomically(to, bytes->data(), bytes->size());
}

// The two hooks of the location state come first, in this order, and after them the folder of
// tk::ProgramPath().
std::string ProgramFolderNow() {
    SettingsLocationState& loc = SettingsLocation();
    if (loc.programFolderSource) return loc.programFolderSource();
    if (loc.systemProgramFolder) return loc.systemProgramFolder();
    return PathFolder(tk::ProgramPath());
}

// Any regular file whose name matches the marker, ignoring case, counts; a folder that cannot be
// listed gives false.
bool HasPortableMarker(const std::string& folder) {
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        if (EqualsNoCase(it->path().filename().string(), kPortableMarkerName)) return true;
    }
    return false;
}

// The folder that holds the application bundle of a program path inside "X.app/".
std::string BundleFolder(const std::string& programPath) {
    // For "/Apps/Tool.app/Contents/MacOS/tool" the cut keeps "/Apps/Tool.app", and the folder of
    // that is returned; a path without ".app/" gives its own folder.
    const std::size_t app = programPath.find(".app/");
    return app == std::string::npos ? PathFolder(programPath) : PathFolder(programPath.substr(0, app + 4));
}

void WarnNotWritable(const std::string& programFolder) {
    // An empty product and company make GetUserDataFolder use the ones LocateSettings stored.
    const std::string newPath = GetUserDataFolder("", "", false);
    tk::MessageBox(
        kMessageTitle,
        TranslateWithValues("Messages.CannotSaveLocal", {{"NEWPATH", newPath}, {"PATH", programFolder}}),
        tk::MessageWarning);
}

void OfferQuarantineCommand(const std::string& programPath) {
    const std::string bundleFolder = BundleFolder(programPath);
    const std::string command = kQuarantineCommand + bundleFolder;
    const int answer = tk::MessageBox(
        kMessageTitle,
        TranslateWithValues("Messages.AppTranslocation", {{"COMMAND", command}, {"APP", bundleFolder}}),
        tk::MessageQuestion, tk::MessageYesNo);
    // Only a yes answer copies the command to the clipboard; the command itself is not run here.
    if (answer == tk::AnswerYes) tk::SetClipboardText(command);
}

}  // namespace

SettingsLocationState& SettingsLocation() {
    static SettingsLocationState state;
    return state;
}

void ResetSettingsLocation() {
    SettingsLocation() = SettingsLocationState{};
}

std::string WindowsUserDataFolder(const std::string& localAppData, const std::string& appData,
                                  const std::string& product, const std::string& company, bool appDataFirst) {
    // The preferred variable is used when it is set, and the other one otherwise; slashes then
    // become backslashes, and trailing backslashes are dropped before exactly one is added back.
    std::string base = appDataFirst ? (appData.empty() ? localAppData : appData)
                                    : (localAppData.empty() ? appData : localAppData);
    for (char& c : base)
        if (c == '/') c = '\\';
    while (!base.empty() && base.back() == '\\') base.pop_back();
    std::string folder = base.empty() ? std::string() : base + "\\";
    if (!company.empty()) folder += CleanFileName(company) + "\\";
    return folder + CleanFileName(product) + "\\";
}

std::string MacUserDataFolder(const std::string& home, const std::string& product, const std::string& company,
                              bool containerSystem) {
    std::string folder = EnsureTrailingBackslash(home, kMacRules);
    if (!containerSystem) {
        folder += "Library/Application Support/";
        if (!company.empty()) folder += CleanFileName(company) + "/";
        return folder + CleanFileName(product) + "/";
    }
    // In a container the folder sits under a bundle identifier: product "My Tool" with no company
    // gives com.mytool.
    std::string bundleId = "com.";
    if (!company.empty()) bundleId += LowerWithoutBlanks(company) + ".";
    bundleId += LowerWithoutBlanks(product);
    return folder + "Library/Containers/" + bundleId + "/Data/Library/Application Support/" +
           CleanFileName(product) + "/";
}

std::string LinuxConfigFolder(const std::string& xdgConfigHome, const std::string& home) {
    std::string base;
    // XDG_CONFIG_HOME counts only when it is absolute, as the XDG base directory rules require;
    // otherwise HOME/.config is used, and when neither is available the result is empty text.
    if (!xdgConfigHome.empty() && xdgConfigHome.front() == '/')
        base = xdgConfigHome;
    else if (!home.empty())
        base = EnsureTrailingBackslash(home, kLinuxRules) + ".config";
    return base.empty() ? std::string() : EnsureTrailingBackslash(base, kLinuxRules);
}

std::string LinuxUserDataFolder(const std::string& xdgConfigHome, const std::string& home,
                                const std::string& product, const std::string& company) {
    std::string folder = LinuxConfigFolder(xdgConfigHome, home);
    if (!company.empty()) folder += CleanFileName(company) + "/";
    return folder + CleanFileName(product) + "/";
}

std::string GetUserDataFolder(const std::string& product, const std::string& company, bool appDataFirst) {
    SettingsLocationState& loc = SettingsLocation();
    // An empty product takes both product and company from the stored state; a given product keeps
    // the company passed with it.
    const std::string name = product.empty() ? loc.product : product;
    const std::string firm = product.empty() ? loc.company : company;
    if (name.empty()) return {};
#if defined(_WIN32)
    return WindowsUserDataFolder(Env("LOCALAPPDATA"), Env("APPDATA"), name, firm, appDataFirst);
#elif defined(__APPLE__)
    (void)appDataFirst;
    // macOS always builds the container path here.
    return MacUserDataFolder(Env("HOME"), name, firm, true);
#else
    (void)appDataFirst;
    return LinuxUserDataFolder(Env("XDG_CONFIG_HOME"), Env("HOME"), name, firm);
#endif
}

bool LocateSettings(const std::string& product, const std::string& fileName, const std::string& company,
                    bool useProgramFolder, bool appDataFirst) {
    if (product.empty()) return false;
    SettingsLocationState& loc = SettingsLocation();
    loc.product = product;
    loc.company = company;
    const std::string user = GetUserDataFolder(product, company, appDataFirst);
    const std::string program = ProgramFolderNow();
    // On this failure the folders stay unset, so GetSettingsFolder and GetOtherSettingsFolder keep
    // returning empty text.
    if (user.empty() || program.empty()) return false;
    loc.userFolder = user;
    loc.programFolder = EnsureTrailingBackslash(program);
    loc.useProgramFolder = useProgramFolder;
    loc.portable = HasPortableMarker(loc.programFolder);
    if (loc.portable) {
        loc.useProgramFolder = true;
    } else if (!fileName.empty()) {
        const std::int64_t userDate = FileDate(loc.userFolder + fileName);
        const std::int64_t programDate = FileDate(loc.programFolder + fileName);
        // A missing file has date 0, so an existing file beats a missing one, and equal dates,
        // including both files missing, keep the caller's choice. Example: a user file at 1000
        // seconds and a program file at 2000 select the program folder.
        if (userDate != programDate) loc.useProgramFolder = programDate > userDate;
    }
    return true;
}

std::string GetSettingsFolder(bool create) {
    SettingsLocationState& loc = SettingsLocation();
    if (loc.userFolder.empty()) return {};
    if (loc.useProgramFolder) return loc.programFolder;
    // Only the user folder is ever created here.
    if (create) CreateFolderWithParents(loc.userFolder);
    return loc.userFolder;
}

std::string GetOtherSettingsFolder() {
    SettingsLocationState& loc = SettingsLocation();
    if (loc.userFolder.empty()) return {};
    // Returns the folder that was not chosen, which LocateSettings also checked for a settings
    // file.
    return loc.useProgramFolder ? loc.userFolder : loc.programFolder;
}

void SetUseProgramFolder(bool flag) {
    SettingsLocation().useProgramFolder = flag;
}

bool IsPortable() {
    return SettingsLocation().portable;
}

void BackupSettings() {
    const std::string file = GetSettingsFolder(false) + kSettingsFileName;
    const std::string backup = file + kBackupSuffix;
    // A file with content is backed up; an empty or missing file is restored from a backup that
    // has content; when neither has content, nothing is copied.
    if (FileSize(file) > 0)
        CopyOver(file, backup);
    else if (FileSize(backup) > 0)
        CopyOver(backup, file);
}

bool IsProgramFolderWritable() {
    SettingsLocationState& loc = SettingsLocation();
    // The location state's check, when it is set, replaces the file-system check.
    if (loc.isFolderWritable) return loc.isFolderWritable(loc.programFolder);
    return IsFolderWritable(loc.programFolder);
}

void CheckSettingsFolder() {
    SettingsLocationState& loc = SettingsLocation();
    Settings& s = EditableSettings();
    // Runs at most once per process, and only while the settings ask to be saved beside the
    // program.
    if (loc.folderCheckDone || !s.SaveLocalSettings) return;
    if (!IsProgramFolderWritable()) {
        const std::string programPath = tk::ProgramPath();
        if (CurrentPlatformRules().flavor == PlatformFlavor::MacOS &&
            programPath.find(kTranslocationMark) != std::string::npos)
            OfferQuarantineCommand(programPath);
        else
            WarnNotWritable(loc.programFolder);
        // Switching off both the setting and the location choice sends later writes to the user
        // folder.
        s.SaveLocalSettings = false;
        SetUseProgramFolder(false);
    }
    // Marked done even when the folder is writable, so the check is not repeated.
    loc.folderCheckDone = true;
}

}  // namespace core
