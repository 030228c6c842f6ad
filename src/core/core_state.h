// The core's run-time state as a whole. Each part (the life cycle, the icon sets, the
// language files, the custom colours, the clipboard text, the update check, the single
// instance's watch, the settings and where they live) keeps its own record behind its own
// accessor in its own files; this puts all of them back to the start at once.
#pragma once

namespace core {

// Every part of the core's state back to the start, hooks included: a running update
// check and the single instance's watch are stopped.
void ResetCoreState();

}  // namespace core
