// The settings the program changes while it runs. Each change goes through one setter
// here; every other subsystem only reads CurrentSettings(). (Reading the settings file
// and the values stored just before the file is written fill the record on the settings
// module's own paths.)
#pragma once

#include <string>

#include "core/settings.h"

namespace core {

// Where the open and the save requesters start next time.
void RememberOpenFolder(const std::string& folder);
void RememberSaveFolder(const std::string& folder);
// The documents the next start makes active and locks for building ("": none).
void RememberSessionDocuments(const std::string& active, const std::string& mainSource);
// The language the next start loads: its file ("" = the built-in English file) and name.
void SetLanguageChoice(const std::string& file, const std::string& name);
// The zoom every editor takes while zoom matching is on.
void SetMatchZoomLevel(int level);
// Shows or hides white space and line ends; the new state.
bool ToggleShowWhitespace();
// Switches the clipboard history setting; the new state.
bool ToggleClipboardHistorySetting();
// The sizes of the log panel and the sidebar the user dragged them to.
void SetPanelSizes(int logHeight, int sidebarWidth);
// The main window's inner size while it is neither maximised nor minimised.
void SetWindowSize(int width, int height);
void SetFullscreen(bool on);
void SetShowToolbar(bool shown);
void SetLargeIcons(bool large);
// The build configuration (Debug box).
void SetDebugConfig(bool debug);
// Whether the find window reads escape sequences in its texts.
void SetFindEscapeChars(bool on);
// The warning about new-style compilers has been shown once.
void NoteNewStyleWarningShown();
// The code outline's categories (TreeCategories bits) and compact rows.
void SetTreeCategories(int categories);
bool ToggleTreeCompact();
// The pop-out help window's place and size while it is neither maximised nor
// minimised, and whether it is maximised.
void SetHelpWindowPlace(int x, int y);
void SetHelpWindowSize(int width, int height);
void SetHelpWindowMaximized(bool maximized);
// The day (tk::TodayAsNumber) the last update check was made.
void RememberUpdateCheckDay(int day);
// The settings window's choices, taken whole when it applies them.
void ReplaceUserSettings(const Settings& settings);
// The compiler executable of this build's platform (Path-Linux here), in a record or the
// current one.
std::string& CompilerPathSetting(Settings& settings);
const std::string& CompilerPathSetting(const Settings& settings);
void SetCompilerPathSetting(const std::string& path);
// Whether the toolbar comes back when full screen ends (in full screen the toolbar
// setting stays off).
void RememberToolbarBeforeFullscreen(bool shown);
// The system's button face and content colours as the appearance last read them.
void NoteSystemColors(int faceColor, int contentColor);

}  // namespace core
