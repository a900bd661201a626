/*
 * Gives a parameter's value as log text; fmt writes the shortest digits that read back equal, so
 * 0.1f prints 0.1.
 */
#include "analytics/AnalyticsParameter.h"

#include <fmt/format.h>

namespace Helpers::AnalyticsManager {

std::string AnalyticsParameter::ObjectText() const {
  if (Integer) return std::to_string(*Integer);
  if (Float) return fmt::format("{}", *Float);
  if (Double) return fmt::format("{}", *Double);
  return String.value_or("");
}

}  // namespace Helpers::AnalyticsManager
