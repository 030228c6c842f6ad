// Platform rules that are plain data: the program uses its own build's flavour, and
// pure logic takes the rules as a parameter so the Windows and macOS rules are tested
// here too.
#pragma once

namespace core {

enum class PlatformFlavor { Windows, MacOS, Linux };

struct PlatformRules {
    PlatformFlavor flavor;
    char separator;             // the folder separator the platform writes
    bool acceptsForwardSlash;   // Windows also reads "/"
    bool caseInsensitivePaths;  // paths compared ignoring letter case
    bool hasDriveLetters;       // "C:" and "\\server\share" paths
    const char* lineEnding;     // line end of files the program writes
    // Default fonts of the editor and of the two log views ("" and 0: the view's own).
    const char* editorFontName;
    int editorFontSize;
    const char* logFontName;
    int logFontSize;
    // The window chrome (menus, toolbar, panels) takes the desktop theme's dark variant
    // while the program's colour theme is dark.
    bool darkChromeWithDarkTheme;
};

inline constexpr PlatformRules kWindowsRules{.flavor = PlatformFlavor::Windows,
                                             .separator = '\\',
                                             .acceptsForwardSlash = true,
                                             .caseInsensitivePaths = true,
                                             .hasDriveLetters = true,
                                             .lineEnding = "\r\n",
                                             .editorFontName = "Courier New",
                                             .editorFontSize = 10,
                                             .logFontName = "",
                                             .logFontSize = 0,
                                             .darkChromeWithDarkTheme = false};
inline constexpr PlatformRules kMacRules{.flavor = PlatformFlavor::MacOS,
                                         .separator = '/',
                                         .acceptsForwardSlash = false,
                                         .caseInsensitivePaths = true,
                                         .hasDriveLetters = false,
                                         .lineEnding = "\n",
                                         .editorFontName = "Courier New",
                                         .editorFontSize = 10,
                                         .logFontName = "",
                                         .logFontSize = 0,
                                         .darkChromeWithDarkTheme = false};
// "Courier New" is seldom installed here; "Monospace" is fontconfig's name for the
// desktop's monospace font.
inline constexpr PlatformRules kLinuxRules{.flavor = PlatformFlavor::Linux,
                                           .separator = '/',
                                           .acceptsForwardSlash = false,
                                           .caseInsensitivePaths = false,
                                           .hasDriveLetters = false,
                                           .lineEnding = "\n",
                                           .editorFontName = "Monospace",
                                           .editorFontSize = 10,
                                           .logFontName = "Monospace",
                                           .logFontSize = 10,
                                           .darkChromeWithDarkTheme = true};

// The rules of the platform this program was built for.
inline constexpr const PlatformRules& CurrentPlatformRules() {
#if defined(_WIN32)
    return kWindowsRules;
#elif defined(__APPLE__)
    return kMacRules;
#else
    return kLinuxRules;
#endif
}

}  // namespace core
