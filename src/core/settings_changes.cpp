#include "core/settings_changes.h"

#include "logic/platform_rules.h"

namespace core {

void RememberOpenFolder(const std::string& folder) {
    CurrentSettings().LastOpenPath = folder;
}

void RememberSaveFolder(const std::string& folder) {
    CurrentSettings().LastSavePath = folder;
}

void RememberSessionDocuments(const std::string& active, const std::string& mainSource) {
    Settings& s = CurrentSettings();
    s.Active = active;
    s.MainSource = mainSource;
}

void SetMatchZoomLevel(int level) {
    CurrentSettings().MatchZoomLevel = level;
}

bool ToggleShowWhitespace() {
    Settings& s = CurrentSettings();
    s.ShowWhitespace = !s.ShowWhitespace;
    return s.ShowWhitespace;
}

bool ToggleClipboardHistorySetting() {
    Settings& s = CurrentSettings();
    s.ClipboardHistory = !s.ClipboardHistory;
    return s.ClipboardHistory;
}

void SetPanelSizes(int logHeight, int sidebarWidth) {
    Settings& s = CurrentSettings();
    s.LogHeight = logHeight;
    s.SidebarWidth = sidebarWidth;
}

void SetWindowSize(int width, int height) {
    Settings& s = CurrentSettings();
    s.Width = width;
    s.Height = height;
}

void SetFullscreen(bool on) {
    CurrentSettings().Fullscreen = on;
}

void SetLanguageChoice(const std::string& file, const std::string& name) {
    CurrentSettings().SelectedFile = file;
    CurrentSettings().Selected = name;
}

void SetShowToolbar(bool shown) {
    CurrentSettings().ShowToolbar = shown;
}

void SetLargeIcons(bool large) {
    CurrentSettings().LargeIcons = large;
}

void SetDebugConfig(bool debug) {
    CurrentSettings().Debug = debug;
}

void SetFindEscapeChars(bool on) {
    CurrentSettings().FindEscapeChars = on;
}

void NoteNewStyleWarningShown() {
    CurrentSettings().MX2Warned = true;
}

void SetTreeCategories(int categories) {
    CurrentSettings().TreeCategories = categories;
}

bool ToggleTreeCompact() {
    Settings& s = CurrentSettings();
    s.TreeCompact = !s.TreeCompact;
    return s.TreeCompact;
}

void SetHelpWindowPlace(int x, int y) {
    Settings& s = CurrentSettings();
    s.HelpX = x;
    s.HelpY = y;
}

void SetHelpWindowSize(int width, int height) {
    Settings& s = CurrentSettings();
    s.HelpWidth = width;
    s.HelpHeight = height;
}

void SetHelpWindowMaximized(bool maximized) {
    CurrentSettings().HelpMaximized = maximized;
}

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

void SetCompilerPathSetting(const std::string& path) {
    CompilerPathSetting(CurrentSettings()) = path;
}

}  // namespace core
