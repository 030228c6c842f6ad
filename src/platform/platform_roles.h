// Where the program's start-up, event loop and shut-down hand over to the procedures of
// the system it is built for. Each system's roles are one record of plain functions (the
// Linux ones in linux/, the Windows ones in windows/, the macOS ones in macos/), and the
// program calls the record of its own build. What the roles reach above the platform
// layer comes in through the hooks the application fills at start-up: each system's
// procedures read them from Hooks() where they use them and keep no copy, so every slot
// they reach is one the start-up's check sees filled.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "logic/hook_slots.h"

namespace platform {

// The lists the start-up opens, as far as the system's own open requests join them.
struct StartupOpenLists {
    std::vector<std::string> commandLineFiles;
    std::vector<std::string> sessionFiles;
    std::string activeFile;
    std::string mainSource;
};

#define VOSTREL_PLATFORM_HOOKS(HOOK)                                                       \
    /* A native close request of the main window arrived (its time is noted). */           \
    HOOK(std::function<void()>, noteCloseRequest)                                          \
    /* The system colours or the visual theme changed. */                                  \
    HOOK(std::function<void()>, noteAppearanceChanged)                                     \
    /* The user's session ends: every document is closed in quit mode (the settings are */ \
    /* written next, before the system may end the process). */                            \
    HOOK(std::function<void()>, closeAllForQuit)                                           \
    /* Files the system asks the program to open. */                                       \
    HOOK(std::function<void(const std::vector<std::string>& paths)>, openFiles)            \
    HOOK(std::function<bool()>, isSettingsOpen)                                            \
    HOOK(std::function<bool()>, isFindReplaceShown)                                        \
    /* Handles the events already queued, so the system can deliver what it holds. */      \
    HOOK(std::function<void()>, pumpEvents)                                                \
    /* After the system's own delete: the explorer lists its folder again, the projects */ \
    /* list is refreshed. */                                                               \
    HOOK(std::function<void()>, refreshExplorer)                                           \
    HOOK(std::function<void()>, refreshProjects)                                           \
    /* A help view is about to follow an address: true lets it, false means the program */ \
    /* took it (a source file opened in the editor). */                                    \
    HOOK(std::function<bool(const std::string& address)>, followHelpNavigation)

struct PlatformHooks {
    VOSTREL_PLATFORM_HOOKS(VOSTREL_DECLARE_SLOT)
};

PlatformHooks& Hooks();

// Native windows are passed as the toolkit's NativeWindowId/NativeWidgetId numbers.
struct PlatformRoles {
    // Before the settings are read: process-wide system settings and observers.
    void (*prepareProcess)();
    // Makes the editing component available; false ends the start-up.
    bool (*loadEditingComponent)();
    // The main window and its editor area exist.
    void (*mainWindowCreated)(std::uint64_t window, std::uint64_t editorArea);
    // A one-line entry the user types search texts or parameters in exists.
    void (*entryCreated)(std::uint64_t entry);
    // Puts the text in place of the entry's selection, as if typed there, and gives the
    // entry the focus; false leaves it to the toolkit's own entry.
    bool (*insertAtCaret)(std::uint64_t entry, const std::string& text);
    // An editing component exists (a document's, an output view's, the colour preview's).
    void (*editorCreated)(std::uint64_t editor);
    // An editing component's text background (its default style's) was set to the
    // colour (0x00BBGGRR).
    void (*editorBackgroundSet)(std::uint64_t editor, int color);
    // A help web view exists. True when the system's own navigation policy tells the
    // program of its navigations (followHelpNavigation), so the toolkit's must not too.
    bool (*helpViewCreated)(std::uint64_t view);
    // The system asks the program to open files (paths separated by TAB characters).
    void (*filesHandedOver)(const std::string& paths);
    // The start-up tools ran: the files the system asked to open so far join the lists.
    void (*takeEarlyOpenRequests)(StartupOpenLists& lists);
    // The start-up ended with the main window shown.
    void (*programReady)();
    // A widget event arrived; whether a help web view has the keyboard focus now.
    void (*widgetEventArrived)(bool helpViewFocused);
    // Whether the system's appearance changed since the last call (idle time).
    bool (*takeAppearanceChanged)();
    // A file requester is about to be shown.
    void (*beforeFileRequester)();
    // Deletes a file or folder of the explorer the system's way, with its question and
    // messages: whether it is gone. Nothing when the program's own delete serves.
    std::optional<bool> (*deleteToRecycleBin)(const std::string& path);
    // The folder that holds the program, with a trailing separator (where a portable
    // settings file lies).
    std::string (*programFolder)();
    // The exit begins.
    void (*programEnding)();
    // The program's windows are closed; the exit goes on.
    void (*windowsClosed)();
};

// The roles of the system this build is for.
const PlatformRoles& BuildRoles();
// The roles the program calls: the build's, unless a test put recording ones in place.
PlatformRoles& Roles();

}  // namespace platform
