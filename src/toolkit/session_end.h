// The ways the system ends the program from outside: the termination and hang-up
// signals (a logout, a shutdown, a closed terminal) and the loss of the connection to
// the display. Neither may end the process on the spot while the user has unsaved work.
#pragma once

namespace tk {

// The kind of event a termination or hang-up signal queues (beside the kinds of
// events.h): the system asks the program to end, as a quit by the user would.
inline constexpr int SystemQuitEvent = 13;

// The exit code of a process whose display went away.
inline constexpr int kDisplayLostExitCode = 1;

// From now on SIGTERM and SIGHUP no longer end the process: each queues an event of kind
// SystemQuitEvent for the window, which the program's loop reads like any other, and
// turns on AnswerNoticesAlone (dialogs.h), also answering a notice already showing. The
// signal handler itself only wakes the loop.
void WatchQuitSignals(int window);
void StopWatchingQuitSignals();

// Runs when the connection to the display is lost: no window may be touched any more
// (message boxes answer at once with their default); the handler saves what it can,
// then the process ends with kDisplayLostExitCode. Set once the toolkit has started;
// nullptr gives the connection's loss back to the toolkit's own handling.
using DisplayLostHandler = void (*)();
void SetDisplayLostHandler(DisplayLostHandler handler);

}  // namespace tk
