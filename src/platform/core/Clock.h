#pragma once
// Wall-clock helpers for names and messages (game waits use game time, never these).
#include <string>

namespace platform {

// The current UTC time as "20261223T063000Z", safe in file names.
std::string UtcTimestamp();

}  // namespace platform
