// The single-instance hand-over as the application sees it: started with the main
// window, and the files of a later start opened in this one.
#pragma once

namespace app {

// Starts the hand-over watch on the main window when the settings read at start-up ask
// for one instance. False when this process gave its parameters to the instance already
// running and must end at once, without writing the settings.
bool StartHandOverWatch();

// The hand-over event: the main window comes to the front and opens the existing files
// of the oldest hand-over not yet handled.
void ReceiveHandOver();

}  // namespace app
