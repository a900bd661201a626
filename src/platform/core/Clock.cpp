/*
 * Formats the system clock as a UTC string of 16 characters, which fits the buffer with its
 * terminator.
 */
#include "platform/core/Clock.h"

#include <chrono>
#include <ctime>

namespace platform {

std::string UtcTimestamp() {
  std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
  return text;
}

}  // namespace platform
