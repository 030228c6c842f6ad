// The desktop's opener and file manager for the Linux build: documents and addresses go
// to the desktop's opener; a file is shown in the file manager through the freedesktop
// FileManager1 interface on the session bus, else its folder is opened.
#pragma once

#include <functional>
#include <string>

namespace platform {

struct DesktopShellHooks {
    // A bus address to use instead of the session bus (tests run a private bus).
    std::string busAddress;
    // Opens a folder with the desktop's opener (default tk::OpenWithSystem).
    std::function<bool(const std::string& folder)> openFolder;
    // Told when a request to show a file has ended: whether the file manager showed it
    // (when not, the file's folder was opened instead).
    std::function<void(bool shown)> fileRequestEnded;
};
DesktopShellHooks& DesktopShell();
void ResetDesktopShell();

// Opens a document or address with the desktop's opener (see platform::ShellOpenTarget).
bool OpenWithShell(const std::string& text, bool keep);

// A folder opens with the desktop's opener. A file: the file manager is asked to show it
// selected; the answer comes later (the program does not wait for a file manager to
// start) and when it is a refusal or none, the file's folder is opened instead.
// Nothing happens for "" or a path where nothing exists.
bool ShowInExplorer(const std::string& path);

}  // namespace platform
