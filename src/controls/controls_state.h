// The controls' run-time state as a whole. Each control keeps its own record behind its
// own accessor in its own files; this puts all of them back to the start at once.
#pragma once

namespace controls {

// Every control freed, the hooks back to the toolkit's, the measured texts forgotten and
// the tab bars' auto-repeat stopped.
void ResetControlsState();

}  // namespace controls
