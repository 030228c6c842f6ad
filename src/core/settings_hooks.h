// What the settings reader and writer need from subsystems above the core. Each
// subsystem fills its hooks at start-up; a list without hooks is kept as read and
// written back unchanged, so nothing is lost before (or without) its owner.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/settings.h"
#include "logic/hook_slots.h"

namespace core {

template <typename T>
struct SettingsListSlot {
    std::function<void(const std::vector<T>&)> load;  // given the entries read (possibly none)
    std::function<std::vector<T>()> save;             // the entries to write
    std::vector<T> kept;                              // used while no hook is set
};

struct DisplayArea {
    int x = 0, y = 0, width = 0, height = 0;
};

// The hooks of the subsystems above: LIST(entry type, name) a numbered list's pair,
// HOOK(type, name) one hook (logic/hook_slots.h).
#define VOSTREL_SETTINGS_HOOKS(LIST, HOOK)                                                      \
    LIST(std::string, helpFavorites)                                                            \
    /* RecentFileList (20) and RecentSessionList (5). */                                        \
    LIST(std::string, recentFiles)                                                              \
    LIST(std::string, recentSessions)                                                           \
    LIST(std::string, projectFolders)                                                           \
    LIST(std::string, expandedFolders)                                                          \
    /* Load gets the entries whose file exists. */                                              \
    LIST(StoredFilePosition, filePositions)                                                     \
    /* Load also (re)makes the tool tables. */                                                  \
    LIST(StoredTool, tools)                                                                     \
    LIST(StoredShortcut, shortcuts)                                                             \
    /* Compilers: the current build's path key and kind-1 entries are offered to addCompiler */ \
    /* (which finds the version again); other kinds come as read. */                            \
    HOOK(std::function<void(const std::string& path)>, addCompiler)                             \
    LIST(StoredCompiler, compilers)                                                             \
    /* The remembered target id (RememberedTarget is the build subsystem's). */                 \
    HOOK(std::function<void(const std::string& targetId)>, rememberTarget)                      \
    /* Before writing: copy the live state (window place, shown sidebar panel, debug box, */    \
    /* selected target name, explorer folder) into the settings. */                             \
    HOOK(std::function<void(Settings&)>, beforeWrite)                                           \
    /* Splitter fractions; a splitter that does not exist gives nothing and is not written. */  \
    HOOK(std::function<std::optional<double>()>, mainSplit)                                     \
    HOOK(std::function<std::optional<double>()>, sidebarSplit)                                  \
    HOOK(std::function<void(bool on)>, enableClipboardHistory)

#define VOSTREL_DECLARE_LIST_SLOT(type, name) SettingsListSlot<type> name;

struct SettingsHooks {
    VOSTREL_SETTINGS_HOOKS(VOSTREL_DECLARE_LIST_SLOT, VOSTREL_DECLARE_SLOT)
    // The files open now: no owner above reads or writes them, the documents hand them
    // to the core (HandOverSessionFiles) and the list is written as it stands.
    std::vector<std::string> sessionFiles;
    // A seam for tests, which place windows on displays of their choosing: the program
    // leaves it empty, and the toolkit's displays are used while it runs.
    std::function<std::vector<DisplayArea>()> displays;
};

SettingsHooks& SettingsHooksTable();
// Drops every hook and kept list.
void ResetSettingsHooks();

// Values the reader fills besides Settings. Other subsystems read them through
// SettingsStartup() and change the few they own through the setters of
// core/settings_changes.h; only the settings module writes EditableSettingsStartup().
struct SettingsStartupValues {
    std::string settingsFilePath;
    bool singleInstanceAtStart = false;
    std::string ellipsisText;
    int faceColor = 0;
    int contentColor = 0;
    // Normalised SourceExtensions, lower case, every name between blanks.
    std::string sourceExtensionSet;
    std::vector<std::string> commandLineFiles;
    std::vector<std::string> startupFiles;  // remembered open files and command-line files
    std::string rememberedTargetId;
    bool toolbarBeforeFullscreen = true;
    int lastSidebarPanel = 1;
};

const SettingsStartupValues& SettingsStartup();
SettingsStartupValues& EditableSettingsStartup();

// Settings to their table defaults, start-up values cleared (hooks are kept).
void ResetSettings();

}  // namespace core
