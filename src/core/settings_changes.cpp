/*
 * Gives each run-time change of the settings its own setter, and each setter writes straight into
 * the record that EditableSettings returns. The toggles return the state they leave. A few setters
 * write the start-up values beside the record instead. The compiler path goes through one accessor
 * that picks the member for this build's platform.
 */
#include "core/settings_changes.h"

#include "core/settings_hooks.h"
#include "logic/platform_rules.h"

namespace core {

void RememberOpenFolder(const std::string& folder) {
    EditableSettings().LastOpenPath = folder;
}

void RememberSaveFolder(const std::string& folder) {
    EditableSettings().LastSavePath = folder;
}

void RememberSessionDocuments(const std::string& active, const std::string& mainSource) {
    Settings& s = EditableSettings();
    s.Active = active;
    s.MainSource = mainSource;
}

void SetMatchZoomLevel(int level) {
    EditableSettings().MatchZoomLevel = level;
}

// Toggles flip the stored value and return it, so a caller can update its menu check without
// reading the settings again.
bool ToggleShowWhitespace() {
    Settings& s = EditableSettings();
    s.ShowWhitespace = !s.ShowWhitespace;
    return s.ShowWhitespace;
}

bool ToggleClipboardHistorySetting() {
    Settings& s = EditableSettings();
    s.ClipboardHistory = !s.ClipboardHistory;
    return s.ClipboardHistory;
}

void SetPanelSizes(int logHeight, int sidebarWidth) {
    Settings& s = EditableSettings();
    s.LogHeight = logHeight;
    s.SidebarWidth = sidebarWidth;
}

void SetWindowSize(int width, int height) {
    Settings& s = EditableSettings();
    s.Width = width;
    s.Height = height;
}

void SetFullscreen(bool on) {
    EditableSettings().Fullscreen = on;
}

// Both members are set together, which keeps the file and the name of one choice paired.
void SetLanguageChoice(const std::string& file, const std::string& name) {
    EditableSettings().SelectedFile = file;
    EditableSettings().Selected = name;
}

void SetShowToolbar(bool shown) {
    EditableSettings().ShowToolbar = shown;
}

void SetLargeIcons(bool large) {
    EditableSettings().LargeIcons = large;
}

void SetDebugConfig(bool debug) {
    EditableSettings().Debug = debug;
}

void SetFindEscapeChars(bool on) {
    EditableSettings().FindEscapeChars = on;
}

void NoteNewStyleWarningShown() {
    EditableSettings().MX2Warned = true;
}

void SetTreeCategories(int categories) {
    EditableSettings().TreeCategories = categories;
}

bool ToggleTreeCompact() {
    Settings& s = EditableSettings();
    s.TreeCompact = !s.TreeCompact;
    return s.TreeCompact;
}

void SetHelpWindowPlace(int x, int y) {
    Settings& s = EditableSettings();
    s.HelpX = x;
    s.HelpY = y;
}

void SetHelpWindowSize(int width, int height) {
    Settings& s = EditableSettings();
    s.HelpWidth = width;
    s.HelpHeight = height;
}

void SetHelpWindowMaximized(bool maximized) {
    EditableSettings().HelpMaximized = maximized;
}

// PathWin on Windows and PathMac on macOS; Linux, and any flavour the switch does not list, fall
// through to PathLinux.
std::string& CompilerPathSetting(Settings& settings) {
    switch (CurrentPlatformRules().flavor) {
        case PlatformFlavor::Windows:
            return settings.PathWin;
        case PlatformFlavor::MacOS:
            return settings.PathMac;
        case PlatformFlavor::Linux:
            break;
    }
    return settings.PathLinux;
}

// The const overload reuses the selection of the other overload and only hands back a read-only
// reference.
const std::string& CompilerPathSetting(const Settings& settings) {
    return CompilerPathSetting(const_cast<Settings&>(settings));
}

void RememberUpdateCheckDay(int day) {
    EditableSettings().LastAutoUpdate = day;
}

void ReplaceUserSettings(const Settings& settings) {
    EditableSettings() = settings;
}

void SetCompilerPathSetting(const std::string& path) {
    // Writes through the returned reference, so only the member for the current platform changes.
    CompilerPathSetting(EditableSettings()) = path;
}

void RememberToolbarBeforeFullscreen(bool shown) {
    // This setter and NoteSystemColors change the start-up values, not Settings, so
    // ResetSettingsRecord alone leaves them as they are.
    EditableSettingsStartup().toolbarBeforeFullscreen = shown;
}

void NoteSystemColors(int faceColor, int contentColor) {
    SettingsStartupValues& startup = EditableSettingsStartup();
    startup.faceColor = faceColor;
    startup.contentColor = contentColor;
}

}  // namespace core
