#pragma once
// A run that cannot go on to anything the player can use (the packaged content it needs is missing
// or damaged): the program says why in one error line naming the file, and the runner ends the run
// with exit code 1: at once when headless, and in a window after showing the line on the screen
// until the player closes the window or taps Close (or a minute has passed).
#include <optional>
#include <string>

namespace platform {

// Records the failure and writes `line` as an error, unless `alreadySaid` (the line went out
// through another reporter). Only the first failure of a run counts; later calls do nothing.
void FailRun(std::string line, bool alreadySaid = false);

// The line of the run's failure, or nothing while the run can go on.
std::optional<std::string> RunFailure();

// Forgets the failure (a test that runs several starts in one process).
void ClearRunFailure();

}  // namespace platform
