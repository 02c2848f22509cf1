#pragma once

namespace restore {

// TERM, INT and HUP end a command on a database only between its steps:
// what it made for itself (the reference database) goes first, then the
// process ends by that signal, as the caller expects of it.
void catchStops();
// The signal that asked the command to stop, 0 for none.
int stopSignal();
// Ends the process by the signal caught, if one was; else returns.
void endIfStopped();

} // namespace restore
