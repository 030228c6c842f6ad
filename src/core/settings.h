// The process-wide settings: one plain value per key of the settings file, named after
// the key. ReadSettings fills them once at start-up, WriteSettings stores them; every
// subsystem reads them directly. The key table in settings_keys.h drives both.
#pragma once

#include <string>
#include <vector>

namespace core {

inline constexpr int kNoSavedPlace = 65535;

// Members start zeroed; their defaults live in the key table (ResetSettings applies them).
struct Settings {
    // [Version]
    int Ver{};

    // [Window]: the main window. x and y are its absolute place (kNoSavedPlace: none);
    // they come from Display, dx and dy (or the old keys x and y).
    int x{};
    int y{};
    int dx{};
    int dy{};
    int Display{};
    int Width{};
    int Height{};
    bool Maximized{};
    bool AlwaysOnTop{};
    int SidebarPanel{};
    bool SidebarOnLeft{};
    int LogPosition{};
    bool LogAutoShow{};
    bool LogAutoHide{};
    bool LogEscapeToggle{};
    int SidebarWidth{};
    int LogHeight{};
    double MainSplit{};
    double SidebarSplit{};

    // [HelpWindow]: the pop-out help window (same key names as [Window], hence the prefix).
    int HelpX{};
    int HelpY{};
    int HelpWidth{};
    int HelpHeight{};
    bool HelpMaximized{};

    // [RecentFiles]
    bool RememberRecent{};

    // [FilePositions]
    bool RememberPositions{};

    // [Compiler]
    std::string PathWin{};    // key Path-Win
    std::string PathMac{};    // key Path-Mac
    std::string PathLinux{};  // key Path-Linux: this build's compiler executable
    std::string Target{};
    bool Debug{};
    std::string BuildCommand{};
    std::string LaunchCommand{};
    bool AutoSave{};
    bool MX2Warned{};
    bool LogErrorFiles{};
    bool BuildErrorPopup{};
    bool LogCompilerCommand{};

    // [Language]
    std::string Selected{};
    std::string SelectedFile{};

    // [Interface]
    bool FullTitlePath{};
    bool CloseButtons{};
    int TabScrollAction{};
    bool TabScrollInvert{};
    bool MiddleClickClose{};
    bool MiddleClickNew{};
    bool ChangeMarker{};
    bool SilentReload{};
    bool SingleInstance{};
    bool MatchZoom{};
    int MatchZoomLevel{};
    bool FirstColumnZero{};
    bool SaveLocalSettings{};
    std::string SourceExtensions{};
    bool ProgramLog{};
    bool ShowToolbar{};
    bool ShowThemeIcons{};
    bool Fullscreen{};  // the state now; written, never read
    bool LargeIcons{};
    bool PopoutHelp{};
    bool TreeCompact{};
    bool ExpandClasses{};
    bool ExpandInterfaces{};
    int TreeCategories{};
    bool BrowserFollow{};
    bool BrowserShowHidden{};
    std::string TabFontName{};
    int TabFontSize{};
    std::string OutlineFontName{};
    int OutlineFontSize{};
    std::string ProjectsFontName{};
    int ProjectsFontSize{};
    std::string ExplorerFontName{};
    int ExplorerFontSize{};
    std::string LogFontName{};
    int LogFontSize{};
    std::string OutputFontName{};
    int OutputFontSize{};
    std::string FontName{};
    int FontSize{};
    bool UseRealTabs{};
    int TabWidth{};
    bool WordWrap{};
    bool SyntaxHighlighting{};
    bool ShowLineNumbers{};
    bool ShowEdge{};
    int EdgeColumn{};
    bool HighlightWords{};
    bool HighlightWhole{};
    bool HighlightCase{};
    bool ShowWhitespace{};
    std::string CustomKeywords{};
    std::string CustomTypes{};
    int LexerUpdateTime{};
    bool AutoIndent{};
    bool AutoCase{};
    bool CheckForUpdates{};
    int LastAutoUpdate{};
    std::string UpdateAddress{};
    bool AutoComplete{};
    bool AutoCompleteHelp{};
    bool ContextComplete{};
    int EnterComplete{};
    bool ClipboardHistory{};
    bool FindEscapeChars{};
    bool Folding{};
    bool FoldMinimum{};
    int FoldMinLines{};
    bool RememberFolding{};
    bool LightThemeDefault{};
    std::string LightTheme{};
    bool DarkThemeDefault{};
    std::string DarkTheme{};
    bool AutoAdjustTheme{};
    std::string IconArchive{};
    std::string CustomWebsite{};
    std::string CustomForums{};

    // [Projects]
    int UpdateTime1{};
    int UpdateTime2{};
    bool SaveExpanded{};
    int ScrollState{};
    bool ShowAddButton{};
    bool ShowHiddenFiles{};

    // [Session]
    std::string LastOpenPath{};
    std::string LastSavePath{};
    std::string BrowserPath{};
    bool RememberFiles{};
    std::string Active{};
    std::string MainSource{};
};

// The settings every subsystem reads.
Settings& CurrentSettings();

}  // namespace core
