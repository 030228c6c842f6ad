// The desktop's opener and file manager for the Linux build: documents and addresses go
// to the desktop's opener; a file is shown in the file manager through the freedesktop
// FileManager1 interface on the session bus, else its folder is opened; the file
// manager shows a file's properties the same way; files go to the Trash through GIO.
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

// The file manager is asked to show the properties of the file or folder (the answer
// comes later, as for ShowInExplorer); without one, the folder that holds it opens.
// Nothing happens for "" or a path where nothing exists.
bool ShowFileProperties(const std::string& path);

// Moves the file or folder to the user's Trash. False when it did not go there (no
// Trash on its file system, no permission, gone): it is then left where it was, never
// deleted for good.
bool MoveToTrash(const std::string& path);

}  // namespace platform
