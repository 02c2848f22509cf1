#pragma once

#include <functional>

namespace kit {

// A step of the user: a command with everything it does, until the program
// waits for the user again in the event loop that ran the command. A message
// box that the command shows meanwhile does not end it.

// Calls f once, when the current step ends.
void whenStepEnds(std::function<void()> f);
// Ends the current step now. For tests, which run commands one after the
// other without an event loop.
void endStep();

} // namespace kit
