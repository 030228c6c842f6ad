// The platform layer's run-time state as a whole. The hooks the program gives it, the
// roles of the build's operating system and, on Linux, the desktop shell's seams each
// keep their own record behind their own accessor (Hooks(), Roles(), DesktopShell()) in
// their own files; this puts them back to the start at once.
#pragma once

namespace platform {

void ResetPlatformState();

}  // namespace platform
