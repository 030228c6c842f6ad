/*
 * Accepts the file paths the system hands over, deletes into the Trash, and finds the folder
 * holding the program. All shared state lives in the record HandedFiles() returns. Paths from
 * HandleOpenFiles open through OpenNow once editorReady is set. Until then they collect in
 * pendingFiles, which OpenPendingFiles moves into the start-up lists and SetEditorReady(true)
 * opens directly. GetProgramFolder runs the security tool once per run, so a translocated copy
 * reports the folder it was started from.
 */
#include "platform/macos/handed_files.h"

#include <filesystem>
#include <system_error>

#include "core/settings_location.h"
#include "logic/paths.h"
#include "logic/translations.h"
#include "platform/macos/objc_runtime.h"
#include "toolkit/dialogs.h"
#include "toolkit/file_system.h"
#include "toolkit/toolkit.h"
#include "toolkit/windows.h"

namespace macplat {

namespace {

namespace fs = std::filesystem;

constexpr char kPathListSeparator = '\t';
constexpr int kMainWindow = 0;
constexpr int kSettingsWindow = 1;
constexpr int kFindReplaceWindow = 2;
constexpr const char* kSecurityTool = "/usr/bin/security";
constexpr const char* kTranslocationQuery = "translocate-original-path";
constexpr int kSecurityToolLimitMs = 10000;
constexpr std::string_view kBundleMark = ".app/";
constexpr const char* kTrashSelector = "trashItemAtURL:resultingItemURL:error:";

// An empty hook is skipped, so hooks the start-up left unset cost nothing.
void Run(const std::function<void()>& hook) {
    if (hook) hook();
}

// An empty hook counts as false.
bool Ask(const std::function<bool()>& hook) {
    return hook && hook();
}

// Missing paths and folders are refused, so only existing non-folder entries are opened or queued.
bool IsOpenableFile(const std::string& path) {
    const tk::FileStamp stamp = tk::ReadFileStamp(path);
    return stamp.exists && !stamp.folder;
}

void OpenNow(const std::vector<std::string>& paths) {
    if (paths.empty()) return;
    const platform::PlatformHooks& hooks = platform::Hooks();
    if (hooks.openFiles) hooks.openFiles(paths);
    // Settings wins over Find/Replace, and Find/Replace over the main window, so the window the
    // user is working in comes forward after the files open.
    const int window = Ask(hooks.isSettingsOpen)       ? kSettingsWindow
                       : Ask(hooks.isFindReplaceShown) ? kFindReplaceWindow
                                                       : kMainWindow;
    if (HandedFiles().hooks.bringToFront)
        HandedFiles().hooks.bringToFront(window);
    else
        tk::SetActiveWindow(window);
}

// Empty pieces are dropped. For "a\t\tb", the piece from 0 to 1 gives "a", the piece from 2 to 2
// is empty and skipped, and the piece from 3 to 4 gives "b". Empty text gives no paths.
std::vector<std::string> SplitPaths(const std::string& text) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(kPathListSeparator, start);
        if (end == std::string::npos) end = text.size();
        if (end > start) parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

enum class TrashResult { Moved, Failed, Unavailable };

// Unavailable means the manager is nil, lacks the Trash selector, or no URL could be made; the
// caller then deletes for good. Failed means the system refused.
TrashResult MoveToTrash(const std::string& path, bool folder) {
    macrt::Object manager = macrt::SendToClass<macrt::Object>("NSFileManager", "defaultManager");
    if (!macrt::FindImplementation(manager, macrt::SelectorNamed(kTrashSelector)))
        return TrashResult::Unavailable;
    macrt::Object url = macrt::SendToClass<macrt::Object>(
        "NSURL", "fileURLWithPath:isDirectory:", macrt::MakeString(path), folder ? macrt::kYes : macrt::kNo);
    if (!url) return TrashResult::Unavailable;
    // The synchronous call: its answer is whether the item is in the Trash now.
    macrt::Object error = nullptr;
    const macrt::ObjcBool moved = macrt::Send<macrt::ObjcBool>(manager, kTrashSelector, url,
                                                               static_cast<macrt::Object*>(nullptr), &error);
    return moved != macrt::kNo ? TrashResult::Moved : TrashResult::Failed;
}

// Success needs both no removal error and nothing left at the path. symlink_status looks at a link
// itself, so a link left behind counts as still present.
bool DeleteForGood(const std::string& path, bool folder) {
    std::error_code removeError;
    if (folder)
        fs::remove_all(path, removeError);
    else
        fs::remove(path, removeError);
    std::error_code lookError;
    return !removeError && !fs::exists(fs::symlink_status(path, lookError));
}

void ReportDeletion(bool folder, bool deleted) {
    if (deleted) {
        tk::MessageBox(core::kProductName,
                       core::Translate(folder ? "Messages.FolderDeleted" : "Messages.FileDeleted"),
                       tk::MessageInfo);
    } else if (folder) {
        tk::MessageBox(core::kProductName, core::Translate("Messages.FolderNotDeleted"), tk::MessageError);
    } else {
        tk::MessageBox(core::kProductName, core::Translate("Messages.FileNotDeleted"), tk::MessageInfo);
    }
}

std::string ProgramPath() {
    return HandedFiles().system.programPath ? HandedFiles().system.programPath() : tk::ProgramPath();
}

tk::CollectedOutput RunTool(const std::string& program, const std::vector<std::string>& args) {
    if (HandedFiles().system.runTool) return HandedFiles().system.runTool(program, args);
    return tk::RunAndCollectOutput(program, args, {}, kSecurityToolLimitMs);
}

// Once per run: where the system started a translocated copy from. The quarantine
// attribute that made the system translocate it is the user's to clear, not ours.
void CheckTranslocation(const std::string& executable) {
    if (HandedFiles().translocationChecked) return;
    HandedFiles().translocationChecked = true;
    const tk::CollectedOutput answer = RunTool(kSecurityTool, {kTranslocationQuery, executable});
    if (!answer.started || answer.exitCode != 0) return;
    const std::string original = ReadTranslocationAnswer(answer.output);
    const tk::FileStamp stamp = tk::ReadFileStamp(original);
    if (core::IsAbsolutePath(original, core::kMacRules) && stamp.regular && stamp.size > 0)
        HandedFiles().untranslocatedPath = original;
}

}  // namespace

void ResetHandedFiles() {
    HandedFiles() = HandedFileState{};
}

// Each path is checked when it arrives. Paths go straight to OpenNow only while editorReady is
// set, and all are opened in one call.
void HandleOpenFiles(const std::string& text) {
    std::vector<std::string> now;
    for (const std::string& path : SplitPaths(text)) {
        if (!IsOpenableFile(path)) continue;
        if (HandedFiles().editorReady)
            now.push_back(path);
        else
            HandedFiles().pendingFiles.push_back(path);
    }
    OpenNow(now);
}

void OpenPendingFiles(StartupOpenLists& lists) {
    // Open requests delivered by these events land in pendingFiles, since the editor is not ready
    // yet, so they are taken here too.
    Run(platform::Hooks().pumpEvents);
    // Each path overwrites activeFile, so the last one handed over becomes active. Any pending
    // file also clears mainSource.
    for (const std::string& path : HandedFiles().pendingFiles) {
        lists.commandLineFiles.push_back(path);
        lists.sessionFiles.push_back(path);
        lists.activeFile = path;
        lists.mainSource.clear();
    }
    HandedFiles().pendingFiles.clear();
}

void SetEditorReady(bool ready) {
    HandedFiles().editorReady = ready;
    if (!ready) return;
    std::vector<std::string> waiting;
    // The swap empties pendingFiles before opening. Files deleted or turned into folders since
    // they arrived are then dropped.
    waiting.swap(HandedFiles().pendingFiles);
    std::erase_if(waiting, [](const std::string& path) { return !IsOpenableFile(path); });
    OpenNow(waiting);
}

bool DeleteToRecycleBin(const std::string& path) {
    const tk::FileStamp stamp = tk::ReadFileStamp(path);
    // The file stamp decides between the folder and the file wording and between remove_all and
    // remove.
    if (path.empty() || !stamp.exists) return false;
    const bool folder = stamp.folder;
    const std::string name = folder ? core::GetLastPathPart(path, core::kMacRules)
                                    : core::PathFileName(path, false, core::kMacRules);
    const std::string question =
        core::TranslateWithValue("NAME", name, folder ? "Messages.DeleteFolder" : "Messages.DeleteFile");
    if (tk::MessageBox(core::kProductName, question, tk::MessageQuestion, tk::MessageYesNo) != tk::AnswerYes)
        return false;

    bool deleted = false;
    // Moved shows no message. Failed reports the failure without deleting for good. Only
    // Unavailable falls back to a permanent delete, followed by a message either way.
    switch (MoveToTrash(path, folder)) {
        case TrashResult::Moved:
            deleted = true;
            break;
        case TrashResult::Failed:
            ReportDeletion(folder, false);
            break;
        case TrashResult::Unavailable:
            deleted = DeleteForGood(path, folder);
            ReportDeletion(folder, deleted);
            break;
    }
    // The explorer and project views are refreshed only when something was actually removed.
    if (deleted) {
        Run(platform::Hooks().refreshExplorer);
        Run(platform::Hooks().refreshProjects);
    }
    return deleted;
}

std::string ReadTranslocationAnswer(const std::string& output) {
    // Only the first line counts. When it holds a TAB, the text between the first and second TAB
    // is taken, so "x\t/A/P.app\ty" gives "/A/P.app"; without a TAB the whole line is kept.
    std::string line = output.substr(0, output.find_first_of("\r\n"));
    const std::size_t tab = line.find('\t');
    if (tab != std::string::npos) {
        const std::size_t next = line.find('\t', tab + 1);
        line = line.substr(tab + 1, next == std::string::npos ? std::string::npos : next - tab - 1);
    }
    return line;
}

std::string GetProgramFolder() {
    const std::string executable = ProgramPath();
    CheckTranslocation(executable);
    const std::string& program =
        HandedFiles().untranslocatedPath.empty() ? executable : HandedFiles().untranslocatedPath;
    // Up out of the bundle (Vostrel.app/Contents/MacOS/) to the folder that holds it.
    std::string folder = core::PathFolder(program, core::kMacRules);
    // Climbs one folder per pass until no ".app/" remains anywhere in the path, so nested bundles
    // are left too.
    while (folder.find(kBundleMark) != std::string::npos)
        folder = core::GetParentFolder(folder, core::kMacRules);
    return folder;
}

HandedFileState& HandedFiles() {
    // A function-local static is created on first use and lives for the whole run.
    static HandedFileState state;
    return state;
}

}  // namespace macplat
