// The compile subsystem's run-time state as a whole. The compiler installations, the
// output record the main window fills and the builds and tool runs under way each keep
// their own record behind their own accessor (Compilers(), Output(), Builds()) in their
// own files; this puts them back to the start at once.
#pragma once

namespace compile {

// Every part back to the start, hooks included; held processes are closed.
void ResetCompileState();

}  // namespace compile
