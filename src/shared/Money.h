#pragma once
// Money is a float; wherever it is shown or used as a price it is cut toward zero to an integer
// (12.9 -> 12, -2.5 -> -2), never floored.
#include <cmath>
#include <limits>

inline int TruncateTowardZero(float money) {
  if (!std::isfinite(money)) return 0;
  const float cut = std::trunc(money);
  if (cut >= static_cast<float>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (cut <= static_cast<float>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<int>(cut);
}
