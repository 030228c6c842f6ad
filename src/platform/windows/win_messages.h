// The window messages and keys the Windows build handles, as Windows numbers them, apart
// from the procedures that handle them so the system side can check them against
// <windows.h> without them.
#pragma once

#include <cstdint>

namespace winplat {

// Checked against <windows.h> in win_desktop_os.cpp.
inline constexpr unsigned kMessageClose = 0x0010;
inline constexpr unsigned kMessageQueryEndSession = 0x0011;
inline constexpr unsigned kMessageEraseBackground = 0x0014;
inline constexpr unsigned kMessageSystemColorChange = 0x0015;
inline constexpr unsigned kMessageEndSession = 0x0016;
inline constexpr unsigned kMessageNonClientPaint = 0x0085;
inline constexpr unsigned kMessageKeyDown = 0x0100;
inline constexpr unsigned kMessageChar = 0x0102;
inline constexpr unsigned kMessageThemeChanged = 0x031A;
inline constexpr int kHookCodeAction = 0;
inline constexpr std::uintptr_t kKeyA = 'A';
inline constexpr std::uintptr_t kKeyL = 'L';
inline constexpr std::uintptr_t kKeyN = 'N';
inline constexpr std::uintptr_t kKeyO = 'O';
inline constexpr std::uintptr_t kKeyP = 'P';
inline constexpr std::uintptr_t kKeyS = 'S';

}  // namespace winplat
