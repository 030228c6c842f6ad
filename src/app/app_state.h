// The application's run-time state as a whole. The dispatcher, the event loop and the
// shut-down each keep their own record behind their own accessor in their own files;
// this puts all of them back to the start at once.
#pragma once

namespace app {

void ResetAppState();

}  // namespace app
