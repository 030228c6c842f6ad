// Platform rules that are plain data: the program uses its own build's flavour, and
// pure logic takes the rules as a parameter so the Windows and macOS rules are tested
// here too.
#pragma once

namespace core {

enum class PlatformFlavor { Windows, MacOS, Linux };

struct PlatformRules {
    PlatformFlavor flavor;
    char separator;            // the folder separator the platform writes
    bool acceptsForwardSlash;  // Windows also reads "/"
    bool caseInsensitivePaths; // paths compared ignoring letter case
    bool hasDriveLetters;      // "C:" and "\\server\share" paths
    const char* lineEnding;    // line end of files the program writes
};

inline constexpr PlatformRules kWindowsRules{PlatformFlavor::Windows, '\\', true, true, true, "\r\n"};
inline constexpr PlatformRules kMacRules{PlatformFlavor::MacOS, '/', false, true, false, "\n"};
inline constexpr PlatformRules kLinuxRules{PlatformFlavor::Linux, '/', false, false, false, "\n"};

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
