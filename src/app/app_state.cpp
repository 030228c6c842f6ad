/*
 * Puts the dispatcher, the idle loop and the shut-down back to their start.
 */
#include "app/app_state.h"

#include "app/dispatcher.h"
#include "app/event_loop.h"
#include "app/shutdown.h"

namespace app {

void ResetAppState() {
    ResetDispatcher();
    ResetIdleLoop();
    ResetShutdown();
}

}  // namespace app
