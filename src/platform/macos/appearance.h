// The macOS build follows the system's light or dark appearance and takes its interface
// colours from the system's named colours. Colour values are 0x00BBGGRR (red in the
// lowest byte), as everywhere in the program.
#pragma once

#include <string>

#include "platform/macos/objc_runtime.h"

namespace macplat {

// The colour the system's accent colour stands in for before macOS 10.14 had one.
inline constexpr int kFixedAccentColor = 0xD5ABAD;

// Registers an observer of the application's effective appearance (once); the
// observer only raises the flag that TakeAppearanceChanged hands over.
bool InstallAppearanceObserver();
// Whether the appearance changed since the last call (a flag, not a count).
bool TakeAppearanceChanged();

// The system colour of that name ("textColor", "systemGrayColor"...), 0 when the system
// has no such colour.
int NamedSystemColor(const std::string& name);
int WindowBackgroundColor();
// The editing component's scroll view takes the colour as its background.
void SetScrollViewBackground(macrt::Object editorView, int color);

void ResetAppearance();

}  // namespace macplat
